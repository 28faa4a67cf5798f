#include "app/ImportDialogInput.h"

#include <algorithm>
#include <utility>

#include "import/GetImportFields.h"
#include "importui/ImpFlds.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowApi.h"
#include "resources/ResourceIds.h"

namespace {

// Where a press on a row's label and a click in its check box land.
const int kLabelX = 40;
const int kCheckX = 8;

}  // namespace

CImportDialogInput::CImportDialogInput(CImpFlds& dialog, bool bArrange,
                                       std::vector<CFieldPlacementWish> wishes, int nCharSet,
                                       int nHeader)
    : m_dialog(dialog),
      m_bArrange(bArrange),
      m_wishes(std::move(wishes)),
      m_nCharSet(nCharSet),
      m_nHeader(nHeader),
      m_phase(PhaseHeader) {
    Next();
}

void CImportDialogInput::Fail() {
    m_bFailed = true;
    m_phase = PhaseDone;
    if (HWND hDlg = m_dialog.GetSafeHwnd()) {
        ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    }
}

int CImportDialogInput::VisibleRows() const {
    HWND hFields = ::GetDlgItem(m_dialog.GetSafeHwnd(), IDC_FIELD_LIST);
    RECT rc{};
    ::GetClientRect(hFields, &rc);
    const int nHeight = static_cast<int>(::SendMessage(hFields, LB_GETITEMHEIGHT, 0, 0));
    return nHeight > 0 ? (rc.bottom - rc.top) / nHeight : 0;
}

int CImportDialogInput::RowOfField(int nField) const {
    const CGetImportFields* pEngine = m_dialog.GetImportFields();
    const ImportFlds* pField = pEngine != nullptr ? pEngine->GetField(nField) : nullptr;
    HWND hFields = ::GetDlgItem(m_dialog.GetSafeHwnd(), IDC_FIELD_LIST);
    const int nCount = static_cast<int>(::SendMessage(hFields, LB_GETCOUNT, 0, 0));
    for (int i = 0; pField != nullptr && i < nCount; ++i) {
        if (::SendMessage(hFields, LB_GETITEMDATA, i, 0) == reinterpret_cast<LRESULT>(pField)) {
            return i;
        }
    }
    return -1;
}

void CImportDialogInput::ShowRows(int nFirst, int nLast) {
    HWND hDlg = m_dialog.GetSafeHwnd();
    HWND hFields = ::GetDlgItem(hDlg, IDC_FIELD_LIST);
    const int nTop = static_cast<int>(::SendMessage(hFields, LB_GETTOPINDEX, 0, 0));
    if (nFirst >= nTop && nLast < nTop + VisibleRows()) {
        return;
    }
    // The data list has the scroll bar; the field list follows it.
    ::SendDlgItemMessage(hDlg, IDC_DATA_LIST, LB_SETTOPINDEX, nFirst, 0);
    ::SendMessage(hFields, LB_SETTOPINDEX, nFirst, 0);
}

void CImportDialogInput::PlanExchange(int a, int b, std::vector<std::pair<int, int>>& drags) const {
    const int nReach = VisibleRows() - 1;
    if (std::abs(a - b) <= nReach) {
        drags.emplace_back(a, b);
        return;
    }
    // Through a row in reach: a and c trade, c and b trade, a and c trade
    // back, which leaves c as it was.
    const int c = a + (b > a ? nReach : -nReach);
    drags.emplace_back(a, c);
    PlanExchange(c, b, drags);
    drags.emplace_back(a, c);
}

void CImportDialogInput::DragRow(int nFrom, int nTo) {
    ShowRows(std::min(nFrom, nTo), std::max(nFrom, nTo));
    HWND hFields = ::GetDlgItem(m_dialog.GetSafeHwnd(), IDC_FIELD_LIST);
    auto rowPoint = [hFields](int nRow) {
        RECT rc{};
        ::SendMessage(hFields, LB_GETITEMRECT, nRow, reinterpret_cast<LPARAM>(&rc));
        return CPoint(kLabelX, (rc.top + rc.bottom) / 2);
    };
    m_input.Press(hFields, rowPoint(nFrom));
    const int nStep = nTo > nFrom ? 1 : -1;
    for (int i = nFrom; i != nTo; i += nStep) {
        m_input.MoveTo(hFields, rowPoint(i + nStep));
    }
    m_input.Release(hFields, rowPoint(nTo));
    // So that the next press is not taken for the second half of a double click.
    m_input.AdvanceClock(GetDoubleClickTime() + 1);
}

void CImportDialogInput::Step() {
    HWND hDlg = m_dialog.GetSafeHwnd();
    const CGetImportFields* pEngine = m_dialog.GetImportFields();
    if (hDlg == nullptr || pEngine == nullptr || VisibleRows() < 2) {
        Fail();
        return;
    }
    HWND hFields = ::GetDlgItem(hDlg, IDC_FIELD_LIST);
    for (;;) {
        switch (m_phase) {
            case PhaseHeader: {
                m_phase = m_bArrange ? PhaseReset : PhaseCharSet;
                const bool bTicked =
                    ::SendDlgItemMessage(hDlg, IDC_HEADER_ROW, BM_GETCHECK, 0, 0) == BST_CHECKED;
                if (m_nHeader >= 0 && bTicked != (m_nHeader != 0)) {
                    m_input.Click(::GetDlgItem(hDlg, IDC_HEADER_ROW));
                    Next();
                    return;
                }
                break;
            }
            case PhaseReset:
                m_input.Click(::GetDlgItem(hDlg, IDC_RESET_ORDER));
                m_phase = PhaseArrange;
                Next();
                return;

            case PhaseArrange: {
                if (!m_drags.empty()) {
                    const std::pair<int, int> drag = m_drags.front();
                    m_drags.erase(m_drags.begin());
                    DragRow(drag.first, drag.second);
                    Next();
                    return;
                }
                if (m_nWish >= m_wishes.size()) {
                    m_phase = PhaseTick;
                    m_nWish = 0;
                    break;
                }
                const CFieldPlacementWish& wish = m_wishes[m_nWish];
                const int nRow = RowOfField(wish.nField);
                if (nRow < 0) {
                    Fail();
                    return;
                }
                if (nRow == wish.nRow) {
                    ++m_nWish;
                    break;
                }
                const int nCount = static_cast<int>(::SendMessage(hFields, LB_GETCOUNT, 0, 0));
                if (wish.nRow >= nCount) {
                    // The row comes with a wider record: step on to the next one.
                    HWND hNext = ::GetDlgItem(hDlg, IDC_NEXT_BUTTON);
                    if (!::IsWindowEnabled(hNext)) {
                        Fail();
                        return;
                    }
                    m_input.Click(hNext);
                    Next();
                    return;
                }
                PlanExchange(nRow, wish.nRow, m_drags);
                break;
            }

            case PhaseTick: {
                if (m_nWish >= m_wishes.size()) {
                    m_phase = PhaseCharSet;
                    break;
                }
                const CFieldPlacementWish& wish = m_wishes[m_nWish++];
                const ImportFlds* pField = pEngine->GetField(wish.nField);
                const int nRow = RowOfField(wish.nField);
                if (pField == nullptr || nRow < 0) {
                    Fail();
                    return;
                }
                if ((pField->m_nSkip != 0) == (wish.nSkip != 0)) {
                    break;
                }
                ShowRows(nRow, nRow);
                RECT rc{};
                ::SendMessage(hFields, LB_GETITEMRECT, nRow, reinterpret_cast<LPARAM>(&rc));
                m_input.Click(hFields, CPoint(kCheckX, (rc.top + rc.bottom) / 2));
                m_input.AdvanceClock(GetDoubleClickTime() + 1);
                Next();
                return;
            }

            case PhaseCharSet:
                // What the arrangement came to is checked before anything is written.
                for (const CFieldPlacementWish& wish : m_wishes) {
                    const ImportFlds* pField = pEngine->GetField(wish.nField);
                    if (pField == nullptr || RowOfField(wish.nField) != wish.nRow ||
                        (pField->m_nSkip != 0) != (wish.nSkip != 0)) {
                        Fail();
                        return;
                    }
                }
                if (m_nCharSet >= 0) {
                    ::SendDlgItemMessage(hDlg, IDC_CHARSET_COMBO, CB_SETCURSEL, m_nCharSet, 0);
                }
                if (m_nDuplicatePolicy >= 0 &&
                    ::SendDlgItemMessage(hDlg, IDC_DUPLICATES_COMBO, CB_SETCURSEL,
                                         m_nDuplicatePolicy, 0) == CB_ERR) {
                    Fail();
                    return;
                }
                m_phase = PhaseOK;
                break;

            case PhaseOK:
                m_input.Click(::GetDlgItem(hDlg, IDOK));
                m_phase = PhaseDone;
                return;

            case PhaseDone:
                return;
        }
    }
}
