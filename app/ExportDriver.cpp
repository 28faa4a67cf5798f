// Each step of a run queues input and returns; the modal run delivers it and
// asks for the next step when the queue is empty, so every step queues at
// least one event. The field list is arranged by exchanges, as a drag does:
// each brings a chosen field to its row, in order, scrolling the list with
// its own message so that both rows of a drag are on view.
#include "app/ExportDriver.h"

#include <algorithm>
#include <memory>

#include "import/ImportTypes.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowApi.h"
#include "resources/ResourceIds.h"

namespace {

// x of a point in a field row's label and in its check box.
const int kLabelX = 40;
const int kCheckX = 8;

CPoint RowPoint(HWND hList, int nRow, int x) {
    RECT rc = {};
    SendMessage(hList, LB_GETITEMRECT, nRow, reinterpret_cast<LPARAM>(&rc));
    return CPoint(x, (rc.top + rc.bottom) / 2);
}

// The number of whole rows the list shows.
int PageRows(HWND hList) {
    RECT rc = {};
    GetClientRect(hList, &rc);
    const int nHeight = static_cast<int>(SendMessage(hList, LB_GETITEMHEIGHT, 0));
    return nHeight > 0 ? std::max(1, static_cast<int>((rc.bottom - rc.top) / nHeight)) : 1;
}

std::vector<ImportFlds*> RowFields(HWND hList) {
    std::vector<ImportFlds*> rows;
    const int nCount = static_cast<int>(SendMessage(hList, LB_GETCOUNT));
    for (int i = 0; i < nCount; ++i) {
        rows.push_back(reinterpret_cast<ImportFlds*>(SendMessage(hList, LB_GETITEMDATA, i)));
    }
    return rows;
}

// Lets more than a double click's time pass, so that the next press at the
// same place is a press of its own.
void Pause(CInputDriver& input) {
    input.AdvanceClock(GetDoubleClickTime() + 1);
}

}  // namespace

BOOL ChooseFieldRows(const std::vector<CString>& labels, const FieldNameFn& fnOtherName,
                     const CString& strList, std::vector<int>& chosen, CString& strError) {
    const int nRows = static_cast<int>(labels.size());
    auto fnOther = [&](int i, bool bHeading) {
        return fnOtherName ? fnOtherName(i, bHeading) : CString();
    };
    std::vector<bool> taken(nRows, false);
    int nStart = 0;
    while (nStart <= strList.GetLength()) {
        int nComma = strList.Find(',', nStart);
        if (nComma < 0) {
            nComma = strList.GetLength();
        }
        CString strLabel = strList.Mid(nStart, nComma - nStart);
        strLabel.TrimLeft();
        strLabel.TrimRight();
        nStart = nComma + 1;
        if (strLabel.IsEmpty()) {
            strError = "--fields holds an empty label";
            return FALSE;
        }
        int nFound = -1;
        bool bAlreadyChosen = false;
        // The labels first; then the column names and the list's headings,
        // English names that every field has, labelled or not.
        for (int nPass = 0; nPass < 2 && nFound < 0; ++nPass) {
            for (int i = 0; i < nRows && nFound < 0; ++i) {
                const bool bMatch = nPass == 0 ? labels[i].CompareNoCase(strLabel) == 0
                                               : fnOther(i, false).CompareNoCase(strLabel) == 0 ||
                                                     fnOther(i, true).CompareNoCase(strLabel) == 0;
                if (bMatch && taken[i]) {
                    bAlreadyChosen = true;  // a second field may carry the same label
                } else if (bMatch) {
                    nFound = i;
                }
            }
        }
        if (nFound < 0) {
            if (bAlreadyChosen) {
                strError.Format("--fields names '%s' twice", strLabel.GetString());
                return FALSE;
            }
            CString strKnown;
            for (int i = 0; i < nRows; ++i) {
                strKnown += strKnown.IsEmpty() ? "" : ", ";
                strKnown += labels[i].IsEmpty() ? fnOther(i, false) : labels[i];
            }
            strError.Format("no field is labelled '%s'; the fields are: %s", strLabel.GetString(),
                            strKnown.GetString());
            return FALSE;
        }
        taken[nFound] = true;
        chosen.push_back(nFound);
    }
    return TRUE;
}

INT_PTR RunExportFileDialog(CExpFileDialog& dialog, const CString& strFile, int nType,
                            bool bSelected) {
    CInputDriver input;
    input.Then([&] {
        HWND hName = GetDlgItem(dialog.GetSafeHwnd(), IDC_FILEDLG_NAME_EDIT);
        input.Click(hName, CPoint(2, 2));
        input.Key(VK_HOME);
        input.Key(VK_END, KEYMOD_SHIFT);
        input.Type(strFile);
    });
    input.Then([&] {
        // "Expor&t as:" hands the focus to the type box.
        input.Key('T', KEYMOD_ALT);
        input.Key(VK_HOME);
        for (int i = 0; i < nType; ++i) {
            input.Key(VK_DOWN);
        }
    });
    if (bSelected) {
        input.Then([&] { input.Click(GetDlgItem(dialog.GetSafeHwnd(), IDC_RANGE_SELECTED)); });
    }
    input.Then([&] { input.Click(GetDlgItem(dialog.GetSafeHwnd(), IDOK)); });
    return dialog.DoModal();
}

INT_PTR RunExportFieldsDialog(CExpFlds& dialog, const CString* pstrFields,
                              const FieldNameFn& fnOtherName, CString& strError, bool& bBadFields) {
    bBadFields = false;
    CInputDriver input;
    std::vector<ImportFlds*> rows;    // the rows as the dialog opened
    std::vector<ImportFlds*> wanted;  // the chosen fields, in order
    auto fnList = [&] { return GetDlgItem(dialog.GetSafeHwnd(), IDC_EXPORT_FIELD_LIST); };
    auto fnPress = [&](UINT nID) { input.Click(GetDlgItem(dialog.GetSafeHwnd(), nID)); };

    input.Then([&] {
        HWND hList = fnList();
        rows = RowFields(hList);
        if (pstrFields == nullptr) {
            fnPress(IDOK);
            return;
        }
        std::vector<CString> labels;
        for (ImportFlds* pField : rows) {
            labels.push_back(pField ? pField->m_strLabel : CString());
        }
        std::vector<int> chosen;
        // The dialog opens in table order: row i holds field i.
        if (!ChooseFieldRows(labels, fnOtherName, *pstrFields, chosen, strError)) {
            bBadFields = true;
            fnPress(IDCANCEL);
            return;
        }
        // Plan the drags on a copy of the rows: each exchanges two rows on view.
        std::vector<ImportFlds*> plan = rows;
        const int nReach = std::max(1, PageRows(hList) - 1);
        std::vector<std::pair<int, int>> exchanges;
        for (int i = 0; i < static_cast<int>(chosen.size()); ++i) {
            ImportFlds* pField = rows[chosen[i]];
            wanted.push_back(pField);
            int j = static_cast<int>(std::find(plan.begin(), plan.end(), pField) - plan.begin());
            while (j - i > nReach) {
                exchanges.emplace_back(j - nReach, j);
                std::swap(plan[j - nReach], plan[j]);
                j -= nReach;
            }
            if (j != i) {
                exchanges.emplace_back(i, j);
                std::swap(plan[i], plan[j]);
            }
        }
        for (const auto& exchange : exchanges) {
            input.Then([&, exchange] {
                HWND hList = fnList();
                Pause(input);
                SendMessage(hList, LB_SETTOPINDEX, exchange.first);
                input.Press(hList, RowPoint(hList, exchange.second, kLabelX));
                input.MoveTo(hList, RowPoint(hList, exchange.first, kLabelX));
                input.Release(hList, RowPoint(hList, exchange.first, kLabelX));
            });
        }
        for (int nRow = static_cast<int>(chosen.size()); nRow < static_cast<int>(rows.size());
             ++nRow) {
            input.Then([&, nRow] {
                HWND hList = fnList();
                Pause(input);
                SendMessage(hList, LB_SETTOPINDEX, nRow);
                input.Click(hList, RowPoint(hList, nRow, kCheckX));
            });
        }
        input.Then([&] {
            // The arrangement is checked before it is confirmed: what OK
            // writes must be what the command line asked for.
            const std::vector<ImportFlds*> now = RowFields(fnList());
            bool bAsAsked = now.size() == rows.size();
            for (size_t i = 0; bAsAsked && i < now.size(); ++i) {
                const bool bWanted = i < wanted.size();
                bAsAsked = now[i] != nullptr && (!bWanted || now[i] == wanted[i]) &&
                           now[i]->m_nSkip == (bWanted ? 0 : 1);
            }
            if (!bAsAsked) {
                strError = "the Specify Export Fields dialog did not take the field order";
                fnPress(IDCANCEL);
                return;
            }
            fnPress(IDOK);
        });
        // This step itself must give the run something to deliver.
        input.MoveTo(hList, CPoint(kLabelX, 1));
    });
    return dialog.DoModal();
}
