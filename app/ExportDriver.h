// The export command's hands on the export dialogs: it runs CExpFileDialog
// and CExpFlds on the headless window model with the command line as their
// input, filling their controls and pressing their buttons through the input
// driver as a person at the keyboard and mouse would. Everything the export
// does is the dialogs' own doing. One thread.
#pragma once

#include <vector>

#include "export/ExpFileDialog.h"
#include "export/ExpFlds.h"
#include "platform/base/CString.h"

// Types strFile into the name box, chooses row nType of "Expor&t as:", picks
// "&Currently selected records" when bSelected, and presses "E&xport".
// Returns the dialog's DoModal result: IDOK when it took the name, -1 when
// it stayed open (it refused the name and the input ran out).
INT_PTR RunExportFileDialog(CExpFileDialog& dialog, const CString& strFile, int nType,
                            bool bSelected);

// Runs the Specify Export Fields dialog. With pstrFields null every field
// stays ticked in table order; otherwise the rows whose labels pstrFields
// lists (comma-separated, without regard to case) are dragged to the top in
// that order and every other row's box is cleared. Then OK is pressed. On a
// label that names no row, or one named twice, Cancel is pressed instead:
// bBadFields becomes true and strError says why. Returns DoModal's result.
INT_PTR RunExportFieldsDialog(CExpFlds& dialog, const CString* pstrFields, CString& strError,
                              bool& bBadFields);

// The labels of strList as row indices of labels. On failure says why in
// strError (the message the command prints) and returns FALSE.
BOOL ChooseFieldRows(const std::vector<CString>& labels, const CString& strList,
                     std::vector<int>& chosen, CString& strError);
