// CImportDialogInput: what the import command's options ask of the Specify
// Import Fields dialog, done through the dialog's own operations (the ones
// its mouse and key handlers call). Before the run it ticks or clears the
// box "First record holds column names", chooses the character set and the
// duplicate policy; when the dialog is shown, before anything is drawn, it
// presses Reset and exchanges rows until each field named by --order stands
// on its row (stepping to a wider record first when the row is not there
// yet), sets the fields' ticks as the order says and checks the result.
// Headless it then presses OK; on the desktop the person goes on from there.
//
// The object borrows the dialog, which must outlive the run. UI thread only.
#pragma once

#include <vector>

#include "platform/base/CString.h"

class CImpFlds;

// One field of --order: the field (by its index in the table's field array),
// the row it goes to and its skip flag.
struct CFieldPlacementWish {
    int nField;
    int nRow;
    int nSkip;
};

// What the command line asks of the dialog.
struct CImportDialogChoices {
    // Press Reset and arrange the fields as wishes say (the fields not named
    // keep the rows Reset gave them, unless a named field takes one: an
    // exchange trades two rows). Without it the dialog's arrangement (the
    // saved order or the template's) is taken as it is.
    bool bArrange = false;
    std::vector<CFieldPlacementWish> wishes;
    // The character set to choose (CharSetANSI, CharSetDOS, CharSetMac,
    // CharSetUTF8, or CharSetNamed for the set strCharSetName names); -1
    // leaves the dialog's own choice (from the file).
    int nCharSet = -1;
    CString strCharSetName;
    // 1 ticks, 0 clears the header box; -1 leaves it as the dialog found
    // the file.
    int nHeader = -1;
    // The duplicates list's choice (DupAdd, DupSkip, DupMerge); -1 leaves it.
    int nDuplicatePolicy = -1;
};

class CImportDialogInput {
public:
    // Applies what can be applied before the run at once, and has the rest
    // done when the dialog is shown; bPressOK presses OK then (headless).
    CImportDialogInput(CImpFlds& dialog, CImportDialogChoices choices, bool bPressOK);
    CImportDialogInput(const CImportDialogInput&) = delete;
    CImportDialogInput& operator=(const CImportDialogInput&) = delete;

    // True when the arrangement could not be made as asked (a row that no
    // record reaches); the run was then cancelled.
    bool Failed() const { return m_bFailed; }
    // True when the rows were arranged as --order says.
    bool Arranged() const { return m_bArranged; }

private:
    // Runs when the dialog is shown: the arrangement, the ticks, and OK or
    // Cancel when headless.
    void OnShown(CImpFlds& dialog);
    // The arrangement and the ticks; false when one cannot be made.
    bool Arrange(CImpFlds& dialog) const;

    CImportDialogChoices m_choices;
    bool m_bPressOK;
    bool m_bFailed = false;
    bool m_bArranged = false;
};
