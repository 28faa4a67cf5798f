// CImportDialogInput: the import command as the user of the Specify Import
// Fields dialog. Without a display the dialog's modal run takes its input
// from this object, which does with the dialog's own controls what a person
// would: press Reset and drag each field named by --order onto its row
// (stepping to a wider record first when the row is not there yet), tick or
// clear the fields' boxes as the order says, choose the character set and
// the duplicate policy in their combo boxes, and press OK. Each action is
// one step of the modal run, planned from what the dialog shows at that
// moment; the dialog does the rest.
//
// The object borrows the dialog, which must outlive the run. UI thread only.
#pragma once

#include <vector>

#include "platform/ui/InputDriver.h"

class CImpFlds;

// One field of --order: the field (by its index in the table's field array),
// the row it goes to and its skip flag.
struct CFieldPlacementWish {
    int nField;
    int nRow;
    int nSkip;
};

class CImportDialogInput {
public:
    // bArrange: press Reset and arrange the fields as wishes say (the fields
    // not named keep the rows Reset gave them, unless a named field takes one:
    // a drag exchanges two rows). Without it the dialog's arrangement (the
    // saved order or the template's) is taken as it is. nCharSet: the combo
    // box's item to choose (CharSetANSI, CharSetDOS, CharSetMac).
    // nCharSet -1 leaves the box as the dialog chose it (from the file).
    // nHeader: 1 ticks, 0 clears the check box "First record holds column
    // names" before anything else; -1 leaves it as the dialog found the file.
    CImportDialogInput(CImpFlds& dialog, bool bArrange, std::vector<CFieldPlacementWish> wishes,
                       int nCharSet, int nHeader = -1);
    CImportDialogInput(const CImportDialogInput&) = delete;
    CImportDialogInput& operator=(const CImportDialogInput&) = delete;

    // The duplicates list's item to choose with the character set (DupAdd,
    // DupSkip, DupMerge); -1, the default, leaves the list as it is.
    void SetDuplicatePolicy(int nPolicy) { m_nDuplicatePolicy = nPolicy; }

    // True when an action could not be done as planned (a row that no record
    // reaches, a control missing); the run was then cancelled.
    bool Failed() const { return m_bFailed; }

private:
    enum Phase {
        PhaseHeader,
        PhaseReset,
        PhaseArrange,
        PhaseTick,
        PhaseCharSet,
        PhaseOK,
        PhaseDone
    };

    // The next action for the dialog as it stands, queued as a step.
    void Step();
    void Next() {
        m_input.Then([this] { Step(); });
    }
    // Queues the drag of row nFrom's label onto row nTo (both in view).
    void DragRow(int nFrom, int nTo);
    // The rows to exchange one after the other so that rows a and b trade
    // places while every other row keeps its own, each pair close enough to
    // be in view together.
    void PlanExchange(int a, int b, std::vector<std::pair<int, int>>& drags) const;
    // Scrolls both lists so that the rows nFirst to nLast show.
    void ShowRows(int nFirst, int nLast);
    // The row that holds field nField, -1 when none.
    int RowOfField(int nField) const;
    int VisibleRows() const;
    void Fail();

    CInputDriver m_input;
    CImpFlds& m_dialog;
    bool m_bArrange;
    std::vector<CFieldPlacementWish> m_wishes;
    int m_nCharSet;
    int m_nHeader;
    int m_nDuplicatePolicy = -1;
    Phase m_phase;
    size_t m_nWish = 0;
    std::vector<std::pair<int, int>> m_drags;  // exchanges still to drag, first first
    bool m_bFailed = false;
};
