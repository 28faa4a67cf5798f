// The Export To File dialog is given its input as a person types it: each
// step of a run queues input and returns; the modal run delivers it and asks
// for the next step when the queue is empty, so every step queues at least
// one event. The Specify Export Fields dialog is arranged through its own
// operations (the ones its list's mouse handlers call): each exchange brings
// a chosen field to its row, in order.
#include "app/ExportDriver.h"

#include <algorithm>
#include <memory>

#include "import/ImportTypes.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowApi.h"
#include "resources/ResourceIds.h"

namespace {

// The first row not yet taken whose field strLabel names: by its label first;
// then by its column name or the list's heading, English names that every
// field has, labelled or not. Returns -1 when none is free; bAlreadyChosen
// then says whether a taken row matched.
int FindFieldRow(const std::vector<CString>& labels, const FieldNameFn& fnOther,
                 const std::vector<bool>& taken, const CString& strLabel, bool& bAlreadyChosen) {
    const int nRows = static_cast<int>(labels.size());
    int nFound = -1;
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
    return nFound;
}

// "A, B, ...": each field by its label, or its column name when unlabelled.
CString KnownFieldsText(const std::vector<CString>& labels, const FieldNameFn& fnOther) {
    CString strKnown;
    for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
        strKnown += strKnown.IsEmpty() ? "" : ", ";
        strKnown += labels[i].IsEmpty() ? fnOther(i, false) : labels[i];
    }
    return strKnown;
}

// Brings each chosen field to its row, in order, by an exchange, and ticks
// those rows only. Returns the fields in the order they now stand.
std::vector<const ImportFlds*> ArrangeChosenRows(CExpFlds& shown,
                                                 const std::vector<const ImportFlds*>& rows,
                                                 const std::vector<int>& chosen) {
    std::vector<const ImportFlds*> wanted;
    for (int i = 0; i < static_cast<int>(chosen.size()); ++i) {
        const ImportFlds* pField = rows[chosen[i]];
        wanted.push_back(pField);
        for (int j = i; j < shown.GetRowCount(); ++j) {
            if (shown.GetRowField(j) == pField) {
                shown.ExchangeRows(i, j);
                break;
            }
        }
    }
    for (int nRow = 0; nRow < shown.GetRowCount(); ++nRow) {
        shown.SetRowSkip(nRow, nRow < static_cast<int>(wanted.size()) ? 0 : 1);
    }
    return wanted;
}

// Whether the dialog's rows stand as asked: the wanted fields first, ticked,
// and every other row there and unticked. What OK writes must be what the
// command line asked for.
bool RowsStandAsAsked(CExpFlds& shown, size_t nRows, const std::vector<const ImportFlds*>& wanted) {
    bool bAsAsked = shown.GetRowCount() == static_cast<int>(nRows);
    for (int i = 0; bAsAsked && i < shown.GetRowCount(); ++i) {
        const ImportFlds* pNow = shown.GetRowField(i);
        const bool bWanted = i < static_cast<int>(wanted.size());
        bAsAsked = pNow != nullptr && (!bWanted || pNow == wanted[i]) &&
                   pNow->m_nSkip == (bWanted ? 0 : 1);
    }
    return bAsAsked;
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
        bool bAlreadyChosen = false;
        const int nFound = FindFieldRow(labels, fnOther, taken, strLabel, bAlreadyChosen);
        if (nFound < 0) {
            if (bAlreadyChosen) {
                strError.Format("--fields names '%s' twice", strLabel.GetString());
                return FALSE;
            }
            strError.Format("no field is labelled '%s'; the fields are: %s", strLabel.GetString(),
                            KnownFieldsText(labels, fnOther).GetString());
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
    // Keys only, as a person at the keyboard gives them: each label's and
    // button's mnemonic, then the text.
    input.Then([&] {
        // "File &name:" hands the focus to the name box.
        input.Key('N', KEYMOD_ALT);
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
        // "&Currently selected records".
        input.Then([&] { input.Key('C', KEYMOD_ALT); });
    }
    // "E&xport".
    input.Then([&] { input.Key('X', KEYMOD_ALT); });
    return dialog.DoModal();
}

INT_PTR RunExportFieldsDialog(CExpFlds& dialog, const CString* pstrFields,
                              const FieldNameFn& fnOtherName, CString& strError, bool& bBadFields) {
    bBadFields = false;
    // Everything is done through the dialog's operations once it is shown;
    // the run then has OK or Cancel waiting in its queue.
    dialog.SetOnShown([&](CExpFlds& shown) {
        auto fnPress = [&](UINT nID) { PostMessage(shown.GetSafeHwnd(), WM_COMMAND, nID, 0); };
        if (pstrFields == nullptr) {
            fnPress(IDOK);
            return;
        }
        std::vector<const ImportFlds*> rows;  // the rows as the dialog opened
        std::vector<CString> labels;
        for (int i = 0; i < shown.GetRowCount(); ++i) {
            rows.push_back(shown.GetRowField(i));
            labels.push_back(rows.back() != nullptr ? rows.back()->m_strLabel : CString());
        }
        std::vector<int> chosen;
        // The dialog opens in table order: row i holds field i.
        if (!ChooseFieldRows(labels, fnOtherName, *pstrFields, chosen, strError)) {
            bBadFields = true;
            fnPress(IDCANCEL);
            return;
        }
        const std::vector<const ImportFlds*> wanted = ArrangeChosenRows(shown, rows, chosen);
        // The arrangement is checked before it is confirmed.
        if (!RowsStandAsAsked(shown, rows.size(), wanted)) {
            strError = "the Specify Export Fields dialog did not take the field order";
            fnPress(IDCANCEL);
            return;
        }
        fnPress(IDOK);
    });
    return dialog.DoModal();
}
