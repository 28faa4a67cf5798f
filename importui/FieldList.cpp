#include "importui/FieldList.h"

#include "import/ImportTypes.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CurrentCursor.h"
#include "platform/ui/Input.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/WindowApi.h"
#include "resources/ResourceIds.h"

namespace {

// The check column runs from x 0 to 17; the name column starts here.
constexpr int kNameColumnLeft = 18;
// The label stops this far short of the row's right edge.
constexpr int kLabelRightMargin = 5;
// Width of one check-box image; the strip holds two.
constexpr int kImageSize = 16;
constexpr int kImageGrowth = 8;
constexpr COLORREF kImageMask = RGB(255, 0, 0);
constexpr int kEmptyBoxImage = 0;
constexpr int kTickedBoxImage = 1;
constexpr UINT kLabelFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

}  // namespace

BEGIN_MESSAGE_MAP(CFieldList, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_KEYDOWN()
ON_MESSAGE(WM_SYSKEYDOWN, OnSysKeyDown)
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_WM_DESTROY()
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CFieldList::CFieldList() {
    m_crText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_crBack = ::GetSysColor(COLOR_WINDOW);
    m_crMark = ::GetSysColor(COLOR_HIGHLIGHT);
    m_crMarkText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_brBack.CreateSolidBrush(m_crBack);
    m_imageList.Create(IDB_CHECK_BOXES, kImageSize, kImageGrowth, kImageMask);
    m_hCheckCursor = AfxLoadCursor(IDCUR_CHECK);
    m_hMoveCursor = AfxLoadCursor(IDCUR_MOVE);
}

CFieldList::~CFieldList() {
    m_imageList.DeleteImageList();
    m_brBack.DeleteObject();
}

void CFieldList::AlignDataList() {
    if (m_pDataList == nullptr || m_pDataList->GetSafeHwnd() == nullptr) {
        return;
    }
    int nTop = GetTopIndex();
    if (m_pDataList->GetTopIndex() != nTop) {
        m_pDataList->SetTopIndex(nTop);
    }
}

LRESULT CFieldList::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (m_bInWindowProc) {
        return CListBox::WindowProc(nMsg, wParam, lParam);
    }
    m_bInWindowProc = true;
    const int nTop = GetTopIndex();
    const LRESULT lResult = CListBox::WindowProc(nMsg, wParam, lParam);
    if (GetSafeHwnd() != nullptr && GetTopIndex() != nTop) {
        AlignDataList();
    }
    // The pointer, the tracking's timer and the end of a press all move the
    // place a drop would land.
    if (GetSafeHwnd() != nullptr && (m_bTracking || m_nMarkRow >= 0)) {
        UpdateDropMark();
    }
    m_bInWindowProc = false;
    return lResult;
}

void CFieldList::CalcColumnWidths() {
    // An empty list has no top row; its client area stands in for it.
    CRect rect;
    GetClientRect(&rect);
    CRect rcTop;
    if (GetCount() > 0 && GetItemRect(GetTopIndex(), &rcTop) != LB_ERR) {
        rect = rcTop;
    }
    m_nColumnWidth = rect.right - kNameColumnLeft;
}

int CFieldList::CalcColumnFromPoint(const CPoint& point) {
    CalcColumnWidths();
    if (point.x < 0) {
        return -1;
    }
    return point.x < kNameColumnLeft ? 0 : 1;
}

int CFieldList::CalcItemIndexFromPoint(const CPoint& point) {
    int nCount = GetCount();
    if (nCount <= 0) {
        return -1;
    }
    // Rows scrolled out of view below have rectangles past the client area;
    // a point there (a drag held below the list) must not find them.
    CRect rcClient;
    GetClientRect(&rcClient);
    if (!rcClient.PtInRect(point)) {
        return -1;
    }
    int nTop = GetTopIndex();
    for (int i = nTop < 0 ? 0 : nTop; i < nCount; ++i) {
        CRect rect;
        if (GetItemRect(i, &rect) == LB_ERR || rect.top >= rcClient.bottom) {
            break;
        }
        if (rect.PtInRect(point)) {
            return i;
        }
    }
    return -1;
}

ImportFlds* CFieldList::GetItemDataFromPoint(const CPoint& point, int& nRow, int& nColumn,
                                             CRect& rect) {
    nRow = CalcItemIndexFromPoint(point);
    nColumn = CalcColumnFromPoint(point);
    if (nRow == -1 || nRow >= GetCount()) {
        return nullptr;
    }
    GetItemRect(nRow, &rect);
    return reinterpret_cast<ImportFlds*>(GetItemData(nRow));
}

void CFieldList::DrawItem(DRAWITEMSTRUCT* pDrawItemStruct) {
    AlignDataList();
    CalcColumnWidths();

    CDC* pDC = CDC::FromHandle(pDrawItemStruct->hDC);
    if (pDC == nullptr) {
        return;
    }
    const CRect rcItem(pDrawItemStruct->rcItem);
    const CRect rcCheck(rcItem.left, rcItem.top, kNameColumnLeft, rcItem.bottom);
    const CRect rcLabel(kNameColumnLeft, rcItem.top, rcItem.right, rcItem.bottom);
    ImportFlds* pField = reinterpret_cast<ImportFlds*>(pDrawItemStruct->itemData);
    const UINT nAction = pDrawItemStruct->itemAction;
    const bool bRepaint = (nAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0;

    // The row a drag would drop on shows its label in the highlight colours.
    const bool bMarked = static_cast<int>(pDrawItemStruct->itemID) == m_nMarkRow;
    if (bRepaint && pField != nullptr) {
        pDC->SetTextColor(bMarked ? m_crMarkText : m_crText);
        int nOldMode = pDC->SetBkMode(TRANSPARENT);
        pDC->SetBkColor(m_crBack);
        pDC->FillRect(&rcCheck, &m_brBack);
        m_imageList.Draw(pDC, pField->m_nSkip == 0 ? kTickedBoxImage : kEmptyBoxImage,
                         CPoint(0, rcItem.top), ILD_TRANSPARENT);
        if (bMarked) {
            pDC->FillSolidRect(&rcLabel, m_crMark);
        } else {
            pDC->FillRect(&rcLabel, &m_brBack);
        }
        CRect rcText(kNameColumnLeft, rcItem.top,
                     m_nColumnWidth + kNameColumnLeft - kLabelRightMargin, rcItem.bottom);
        pDC->DrawText(pField->m_strLabel, &rcText, kLabelFormat);
        pDC->SetBkMode(nOldMode);
    } else if (bRepaint && static_cast<int>(pDrawItemStruct->itemID) >= 0) {
        // An empty row is wiped too, so that the focus rectangle below is
        // inverted from a known state rather than toggled off by a repaint
        // of a row that already shows it.
        pDC->FillRect(&rcItem, &m_brBack);
        if (bMarked) {
            pDC->FillSolidRect(&rcLabel, m_crMark);
        }
    }

    // The focus rectangle inverts: drawn once it shows, drawn again it goes.
    const bool bFocus = (pDrawItemStruct->itemState & ODS_FOCUS) != 0;
    if (bFocus || (nAction & ODA_FOCUS) != 0) {
        pDC->DrawFocusRect(&rcLabel);
    }
}

int CFieldList::CompareItem(COMPAREITEMSTRUCT* /*pCompareItemStruct*/) {
    return 0;
}

void CFieldList::RedrawRow(int nItem) {
    CRect rect;
    if (GetItemRect(nItem, &rect) != LB_ERR) {
        InvalidateRect(&rect, TRUE);
    }
}

void CFieldList::EndLostPress() {
    m_bTracking = 0;
    m_bRowDrag = 0;
    m_nDragItem = -1;
    m_nDragColumn = -1;
}

int CFieldList::DropRowAt(const CPoint& point, int& nColumn) {
    nColumn = -1;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (m_bRowDrag && !rcClient.PtInRect(point)) {
        // A person reads a drop outside the list as letting go of the
        // field, not as sending it to the row the tracking reached.
        return -1;
    }
    int nRow = -1;
    CRect rect;
    ImportFlds* pDrop = GetItemDataFromPoint(point, nRow, nColumn, rect);
    if (pDrop == nullptr && m_bRowDrag) {
        // Over an empty row, or below the last one: where the tracking left
        // the selection.
        nRow = GetCurSel();
        nColumn = 1;
    }
    return nRow;
}

void CFieldList::UpdateDropMark() {
    int nMark = -1;
    if (m_bTracking && m_bRowDrag && GetCapture() == this) {
        int nColumn = -1;
        const int nRow = DropRowAt(GetCursorClientPos(), nColumn);
        if (nRow >= 0 && nRow < GetCount() && nRow != m_nDragItem && nColumn == 1) {
            nMark = nRow;
        }
    }
    if (nMark != m_nMarkRow) {
        const int nOld = m_nMarkRow;
        m_nMarkRow = nMark;
        if (nOld >= 0) {
            RedrawRow(nOld);
        }
        if (nMark >= 0) {
            RedrawRow(nMark);
        }
    }
}

CPoint CFieldList::GetCursorClientPos() const {
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    return point;
}

void CFieldList::OnLButtonDown(UINT nFlags, CPoint point) {
    // A press always starts a new gesture, even if an earlier one lost its
    // capture without a release.
    m_bTracking = 0;
    m_bRowDrag = 0;

    CRect rect;
    ImportFlds* pField = GetItemDataFromPoint(point, m_nDragItem, m_nDragColumn, rect);
    if (m_nDragItem != -1 && m_nDragItem < GetCount()) {
        if (m_nDragColumn == 0) {
            if (pField != nullptr) {
                m_nSavedSkip = pField->m_nSkip;
                pField->m_nSkip = m_nSavedSkip == 0 ? 1 : 0;
                InvalidateRect(&rect, TRUE);
                SetCapture();
                m_bTracking = 1;
            }
        } else if (m_nDragColumn == 1) {
            SetCapture();
            m_bTracking = 1;
            m_bRowDrag = 1;
        } else {
            m_nDragColumn = -1;
        }
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CFieldList::OnMouseMove(UINT nFlags, CPoint point) {
    CWnd::OnMouseMove(nFlags, point);
    if (!m_bTracking) {
        return;
    }
    // Without the capture the button is no longer known to be held (the
    // press was cancelled): the box must not follow a hovering pointer.
    if (GetCapture() != this) {
        EndLostPress();
        return;
    }
    int nRow = -1;
    int nColumn = -1;
    CRect rect;
    GetItemDataFromPoint(point, nRow, nColumn, rect);
    if (nRow == -1 || nColumn == -1 || m_nDragColumn != 0) {
        return;
    }
    if (m_nDragItem < 0 || m_nDragItem >= GetCount()) {
        return;
    }
    ImportFlds* pField = reinterpret_cast<ImportFlds*>(GetItemData(m_nDragItem));
    if (pField == nullptr) {
        return;
    }
    const int nFlipped = m_nSavedSkip == 0 ? 1 : 0;
    if (nRow == m_nDragItem && nColumn == 0) {
        if (pField->m_nSkip == m_nSavedSkip) {
            pField->m_nSkip = nFlipped;
            RedrawRow(m_nDragItem);
        }
    } else if (pField->m_nSkip != m_nSavedSkip) {
        pField->m_nSkip = m_nSavedSkip;
        RedrawRow(m_nDragItem);
    }
}

void CFieldList::OnLButtonUp(UINT nFlags, CPoint point) {
    // Whether the press still holds the mouse, read before the list's own
    // handling ends its tracking and releases it.
    const bool bHeld = GetCapture() == this;
    CWnd::OnLButtonUp(nFlags, point);

    const int nSource = m_nDragItem;
    int nDropColumn = -1;
    const int nDropRow = DropRowAt(point, nDropColumn);

    m_bRowDrag = 0;
    m_nDragItem = -1;
    m_nDragColumn = -1;

    if (m_bTracking) {
        const int nCount = GetCount();
        if (bHeld && nDropRow != nSource && nDropColumn == 1 && nDropRow >= 0 &&
            nDropRow < nCount && nSource >= 0 && nSource < nCount) {
            ExchangeRows(nSource, nDropRow);
        }
        if (GetCapture() == this) {
            ::ReleaseCapture();
        }
        m_bTracking = 0;
    }

    SetCurSel(-1);
    if (CWnd* pParent = GetParent()) {
        pParent->SetFocus();
    }
}

void CFieldList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_SPACE && ToggleFocusedRow()) {
        return;
    }
    if ((nChar == VK_UP || nChar == VK_DOWN) && ::GetKeyState(VK_CONTROL) < 0 &&
        MoveFocusedRow(nChar == VK_UP ? -1 : 1)) {
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

LRESULT CFieldList::OnSysKeyDown(WPARAM wParam, LPARAM /*lParam*/) {
    if ((wParam == VK_UP || wParam == VK_DOWN) && MoveFocusedRow(wParam == VK_UP ? -1 : 1)) {
        return 0;
    }
    return Default();
}

BOOL CFieldList::ToggleFocusedRow() {
    if (m_bTracking) {
        return FALSE;
    }
    const int nRow = GetCaretIndex();
    auto* pField =
        nRow >= 0 && nRow < GetCount() ? reinterpret_cast<ImportFlds*>(GetItemData(nRow)) : nullptr;
    if (pField != nullptr) {
        SetRowSkip(nRow, pField->m_nSkip == 0 ? 1 : 0);
    }
    return TRUE;
}

BOOL CFieldList::MoveFocusedRow(int nBy) {
    if (m_bTracking) {
        return FALSE;
    }
    const int nRow = GetCaretIndex();
    const int nTo = nRow + nBy;
    if (nRow < 0 || nRow >= GetCount() || nTo < 0 || nTo >= GetCount()) {
        return TRUE;
    }
    ExchangeRows(nRow, nTo);
    // The selection moves too, so that the arrow keys go on from the row
    // that moved; the selection itself has no look.
    SetCurSel(nTo);
    return TRUE;
}

BOOL CFieldList::ExchangeRows(int nRowA, int nRowB) {
    const int nCount = GetCount();
    if (nRowA < 0 || nRowA >= nCount || nRowB < 0 || nRowB >= nCount) {
        return FALSE;
    }
    if (nRowA == nRowB) {
        return TRUE;
    }
    // Each row keeps its place and takes the other's field.
    const DWORD_PTR dwA = GetItemData(nRowA);
    const DWORD_PTR dwB = GetItemData(nRowB);
    SetItemData(nRowA, dwB);
    SetItemData(nRowB, dwA);
    RedrawRow(nRowA);
    RedrawRow(nRowB);
    return TRUE;
}

BOOL CFieldList::SetRowSkip(int nRow, int nSkip) {
    if (nRow < 0 || nRow >= GetCount()) {
        return FALSE;
    }
    auto* pField = reinterpret_cast<ImportFlds*>(GetItemData(nRow));
    if (pField == nullptr) {
        return FALSE;
    }
    if (pField->m_nSkip != nSkip) {
        pField->m_nSkip = nSkip;
        RedrawRow(nRow);
    }
    return TRUE;
}

BOOL CFieldList::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT nMessage) {
    int nRow = -1;
    int nColumn = -1;
    CRect rect;
    GetItemDataFromPoint(GetCursorClientPos(), nRow, nColumn, rect);
    if (nRow != -1 && nRow < GetCount()) {
        if (nColumn == 0) {
            ::SetCursor(m_hCheckCursor);
            return TRUE;
        }
        if (nColumn == 1) {
            ::SetCursor(m_hMoveCursor);
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, nMessage);
}

void CFieldList::OnDestroy() {
    CWnd::OnDestroy();
}

void CFieldList::OnSysColorChange() {
    // The colours and the brush were read once, at construction, and stay.
    CWnd::OnSysColorChange();
}
