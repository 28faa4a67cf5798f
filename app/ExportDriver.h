// The export command's hands on the export dialogs: it runs CExpFileDialog
// and CExpFlds on the headless window model with the command line as their
// input, filling their controls and pressing their buttons through the input
// driver as a person at the keyboard and mouse would. Everything the export
// does is the dialogs' own doing. One thread.
#pragma once

#include <functional>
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

// Other names of field nIndex, which --fields also takes: its column name
// (bHeading false) or its list heading; empty for none.
typedef std::function<CString(int nIndex, bool bHeading)> FieldNameFn;

// Runs the Specify Export Fields dialog. With pstrFields null every field
// stays ticked in table order; otherwise the rows that pstrFields names
// (comma-separated labels, else column names or headings, without regard to
// case) are dragged to the top in that order and every other row's box is
// cleared. Then OK is pressed. On a name that names no row, or one named
// twice, Cancel is pressed instead: bBadFields becomes true and strError
// says why. Returns DoModal's result.
INT_PTR RunExportFieldsDialog(CExpFlds& dialog, const CString* pstrFields,
                              const FieldNameFn& fnOtherName, CString& strError, bool& bBadFields);

// The names of strList as row indices: labels[i] is row i's label, and row i
// holds field i. On failure says why in strError (the message the command
// prints) and returns FALSE.
BOOL ChooseFieldRows(const std::vector<CString>& labels, const FieldNameFn& fnOtherName,
                     const CString& strList, std::vector<int>& chosen, CString& strError);
