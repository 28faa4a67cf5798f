/*
 * Turns each list operation into an LVM_ message sent to m_hWnd and casts the answer back to the
 * caller's type. Rows, columns and selection live with the window, so nothing is cached here and
 * each getter asks again. Structures and range sets travel as addresses inside the message, which
 * works because a sent message is answered before SendMessage returns. Create must succeed before
 * the other calls have a window to reach.
 */
#include "platform/ui/CListCtrl.h"

#include "platform/ui/ListViewClass.h"
#include "platform/ui/WindowApi.h"

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The styles are or-ed in, so a caller can't leave them out: rows are drawn as a report and
    // their contents come from the owner.
    return CWnd::Create(WC_LISTVIEW, "", dwStyle | WS_CHILD | LVS_REPORT | LVS_OWNERDATA, rect,
                        pParentWnd, nID);
}

BOOL CListCtrl::SetItemCountEx(int nItems, DWORD dwFlags) {
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETITEMCOUNT, static_cast<WPARAM>(nItems),
                                           static_cast<LPARAM>(dwFlags)));
}

int CListCtrl::GetItemCount() const {
    return static_cast<int>(::SendMessage(m_hWnd, LVM_GETITEMCOUNT));
}

int CListCtrl::InsertColumn(int nCol, const char* pszHeading, int nFormat, int nWidth) {
    LVCOLUMN column = {};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = pszHeading;
    column.fmt = nFormat;
    // A negative width leaves LVCF_WIDTH out of the mask, so the list view doesn't take cx = 0 as
    // a requested width.
    if (nWidth >= 0) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    // Column indexes start at 0, so a missing window has to be reported as -1 to be told apart
    // from a first column.
    if (m_hWnd == nullptr) {
        return -1;
    }
    return static_cast<int>(::SendMessage(m_hWnd, LVM_INSERTCOLUMN, static_cast<WPARAM>(nCol),
                                          reinterpret_cast<LPARAM>(&column)));
}

BOOL CListCtrl::DeleteColumn(int nCol) {
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_DELETECOLUMN, static_cast<WPARAM>(nCol)));
}

int CListCtrl::GetColumnWidth(int nCol) const {
    return static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol)));
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    // MAKELPARAM keeps the low 16 bits of cx: 300 arrives as 300, while -1 arrives as 65535.
    return static_cast<BOOL>(
        ::SendMessage(m_hWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0)));
}

int CListCtrl::GetColumnCount() const {
    // Reads the column array of the window's own data instead of sending a message. The cast gives
    // null when there is no such data or it belongs to another kind of window, and the count is
    // then 0.
    CListViewData* pData = dynamic_cast<CListViewData*>(GetWindowData(m_hWnd));
    return pData != nullptr ? static_cast<int>(pData->m_columns.size()) : 0;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    LVITEM item = {};
    item.mask = LVIF_STATE;
    // Bits in nMask are the ones to change and nState holds their new values: LVIS_SELECTED in
    // both selects the row, while nState 0 with the same mask deselects it.
    item.state = nState;
    item.stateMask = nMask;
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(nItem),
                                           reinterpret_cast<LPARAM>(&item)));
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    return static_cast<UINT>(::SendMessage(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(nItem),
                                           static_cast<LPARAM>(nMask)));
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    return static_cast<int>(
        ::SendMessage(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0)));
}

UINT CListCtrl::GetSelectedCount() const {
    return static_cast<UINT>(::SendMessage(m_hWnd, LVM_GETSELECTEDCOUNT));
}

CSelectionRanges CListCtrl::GetSelection() const {
    CSelectionRanges selection;
    ::SendMessage(m_hWnd, LVM_GETSELRANGES, 0, reinterpret_cast<LPARAM>(&selection));
    return selection;
}

void CListCtrl::SetSelection(const CSelectionRanges& selection) {
    ::SendMessage(m_hWnd, LVM_SETSELRANGES, 0, reinterpret_cast<LPARAM>(&selection));
}

void CListCtrl::SelectAll() {
    SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
}

int CListCtrl::GetFocusItem() const {
    // Starting from -1 puts the search before the first row, so row 0 is examined too.
    return GetNextItem(-1, LVNI_FOCUSED);
}

void CListCtrl::SetFocusItem(int nItem) {
    // Scrolls only when the list accepted the new focus, so a refused row leaves the view where it
    // was.
    if (SetItemState(nItem, LVIS_FOCUSED, LVIS_FOCUSED)) {
        EnsureVisible(nItem);
    }
}

int CListCtrl::GetSelectionMark() const {
    return static_cast<int>(::SendMessage(m_hWnd, LVM_GETSELECTIONMARK));
}

int CListCtrl::SetSelectionMark(int nIndex) {
    return static_cast<int>(
        ::SendMessage(m_hWnd, LVM_SETSELECTIONMARK, 0, static_cast<LPARAM>(nIndex)));
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) {
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem),
                                           static_cast<LPARAM>(bPartialOK)));
}

int CListCtrl::GetTopIndex() const {
    return static_cast<int>(::SendMessage(m_hWnd, LVM_GETTOPINDEX));
}

int CListCtrl::GetCountPerPage() const {
    return static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOUNTPERPAGE));
}

BOOL CListCtrl::GetItemRect(int nItem, RECT* pRect) const {
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(nItem),
                                           reinterpret_cast<LPARAM>(pRect)));
}

int CListCtrl::HitTest(CPoint pt) const {
    LVHITTESTINFO info = {};
    info.pt = pt;
    return static_cast<int>(::SendMessage(m_hWnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CListCtrl::RedrawItems(int nFirst, int nLast) {
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_REDRAWITEMS, static_cast<WPARAM>(nFirst),
                                           static_cast<LPARAM>(nLast)));
}
