/*
 * Turns each member call into one window message, or one scroll bar API call, and casts the answer
 * to the member's return type. The state lives in the control's window, and these objects keep no
 * copy of it. Row numbers and text pointers pass through small helpers that pack them into message
 * parameters. The list box and combo box also work the other way: an owner-drawing request enters
 * OnChildNotify, is matched to this window, and goes on to a virtual member that a derived class
 * can override.
 */
#include "platform/ui/Controls.h"

#include "platform/ui/ScrollBar.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowClass.h"

namespace {

// Leaves the window test to its callers, because the value that means failure differs between
// them: LB_ERR, CB_ERR or something else.
LRESULT Send(const CWnd* pWnd, UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessage(pWnd->GetSafeHwnd(), nMsg, wParam, lParam);
}

// Sends the pointer itself, so psz has to stay valid until the message returns.
LPARAM Text(const char* psz) {
    return reinterpret_cast<LPARAM>(psz);
}

// Widens through a signed type so that -1 keeps its meaning: on a 64-bit build it arrives as
// 0xFFFFFFFFFFFFFFFF. Going through UINT would give 0x00000000FFFFFFFF, a large row number.
WPARAM Index(int nIndex) {
    return static_cast<WPARAM>(static_cast<INT_PTR>(nIndex));
}

// A text the control reports for row nIndex, or empty when there is none.
void TextOf(const CWnd* pWnd, UINT nLenMsg, UINT nTextMsg, int nIndex, CString& rString) {
    int nLength = static_cast<int>(Send(pWnd, nLenMsg, Index(nIndex)));
    // Covers both the negative error codes and a row whose text is empty. The text message is not
    // sent in either case.
    if (nLength <= 0) {
        rString.Empty();
        return;
    }
    // An owner-drawn list without strings answers with its item data's bytes.
    int nRoom = nLength < static_cast<int>(sizeof(DWORD_PTR)) ? static_cast<int>(sizeof(DWORD_PTR))
                                                              : nLength;
    // With 8-byte item data, a reported length of 3 still gets room for 8 bytes, while a length of
    // 20 gets 20.
    char* pszBuffer = rString.GetBuffer(nRoom);
    Send(pWnd, nTextMsg, Index(nIndex), reinterpret_cast<LPARAM>(pszBuffer));
    // The length is passed explicitly because item data bytes can contain a zero anywhere, so
    // searching for a terminator could cut them short or run past them.
    rString.ReleaseBuffer(nLength);
}

// The handle whose owner-drawing request this is.
HWND RequestWindow(UINT nMsg, LPARAM lParam) {
    // lParam is cast only after the message is known: each request has its own structure, and for
    // other messages it need not be a pointer at all.
    switch (nMsg) {
        case WM_DRAWITEM:
            return reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
        case WM_COMPAREITEM:
            return reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->hwndItem;
        case WM_DELETEITEM:
            return reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem;
        // A measuring request would end here too, since its structure holds no window handle.
        // OnChildNotify therefore lets that message through without calling this function.
        default:
            return nullptr;
    }
}

}  // namespace

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_LISTBOX, "", dwStyle, rect, pParentWnd, nID);
}

int CListBox::GetCount() const {
    return static_cast<int>(Send(this, LB_GETCOUNT));
}
// LB_ERR also means that no row is selected. Answering 0 for a missing window would read as the
// first row being selected.
int CListBox::GetCurSel() const {
    return m_hWnd != nullptr ? static_cast<int>(Send(this, LB_GETCURSEL)) : LB_ERR;
}
int CListBox::SetCurSel(int nSelect) {
    return m_hWnd != nullptr ? static_cast<int>(Send(this, LB_SETCURSEL, Index(nSelect))) : LB_ERR;
}
int CListBox::GetSel(int nIndex) const {
    return static_cast<int>(Send(this, LB_GETSEL, Index(nIndex)));
}
int CListBox::GetTopIndex() const {
    return static_cast<int>(Send(this, LB_GETTOPINDEX));
}
int CListBox::SetTopIndex(int nIndex) {
    return m_hWnd != nullptr ? static_cast<int>(Send(this, LB_SETTOPINDEX, Index(nIndex))) : LB_ERR;
}
int CListBox::GetCaretIndex() const {
    return static_cast<int>(Send(this, LB_GETCARETINDEX));
}
int CListBox::SetCaretIndex(int nIndex, BOOL /*bScroll*/) {
    return m_hWnd != nullptr ? static_cast<int>(Send(this, LB_SETCARETINDEX, Index(nIndex)))
                             : LB_ERR;
}
// A failure comes back as LB_ERR widened to DWORD_PTR, all bits set, which can't be told from a
// row whose data is that same value.
DWORD_PTR CListBox::GetItemData(int nIndex) const {
    return m_hWnd != nullptr ? static_cast<DWORD_PTR>(Send(this, LB_GETITEMDATA, Index(nIndex)))
                             : static_cast<DWORD_PTR>(LB_ERR);
}
// Failure is not a null pointer here: LB_ERR becomes a pointer with all bits set, so a null test
// alone does not catch it.
void* CListBox::GetItemDataPtr(int nIndex) const {
    return reinterpret_cast<void*>(GetItemData(nIndex));
}
int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return m_hWnd != nullptr ? static_cast<int>(Send(this, LB_SETITEMDATA, Index(nIndex),
                                                     static_cast<LPARAM>(dwItemData)))
                             : LB_ERR;
}
// Stores the address as plain item data. Nothing in this class frees pData, so its owner has to
// outlive the row or release it in DeleteItem.
int CListBox::SetItemDataPtr(int nIndex, void* pData) {
    return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}
// Without a window lpRect is left untouched, so check the result before using the rectangle.
int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const {
    return m_hWnd != nullptr ? static_cast<int>(Send(this, LB_GETITEMRECT, Index(nIndex),
                                                     reinterpret_cast<LPARAM>(lpRect)))
                             : LB_ERR;
}
// The answer packs the row in its low word and the outside flag in its high word: 0x00010004 means
// row 4, with the point outside. Only 16 bits carry the row, so numbers above 65535 do not fit.
UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
    LRESULT lResult = Send(this, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    // A missing window has to count as outside, or a zero answer would look like a hit on row 0.
    bOutside = m_hWnd == nullptr || HIWORD(lResult) != 0;
    return LOWORD(lResult);
}
int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
    return m_hWnd != nullptr
               ? static_cast<int>(Send(this, LB_SETITEMHEIGHT, Index(nIndex), cyItemHeight))
               : LB_ERR;
}
int CListBox::GetItemHeight(int nIndex) const {
    return static_cast<int>(Send(this, LB_GETITEMHEIGHT, Index(nIndex)));
}
// No buffer size travels with the message, so the caller must provide room for GetTextLen bytes
// and the terminator. For an owner-drawn list without strings, it needs room for a DWORD_PTR.
int CListBox::GetText(int nIndex, char* pszBuffer) const {
    return m_hWnd != nullptr ? static_cast<int>(Send(this, LB_GETTEXT, Index(nIndex),
                                                     reinterpret_cast<LPARAM>(pszBuffer)))
                             : LB_ERR;
}
// Sizes the buffer itself, and leaves rString empty when the row has no text or doesn't exist.
void CListBox::GetText(int nIndex, CString& rString) const {
    TextOf(this, LB_GETTEXTLEN, LB_GETTEXT, nIndex, rString);
}
int CListBox::GetTextLen(int nIndex) const {
    return m_hWnd != nullptr ? static_cast<int>(Send(this, LB_GETTEXTLEN, Index(nIndex))) : LB_ERR;
}
int CListBox::AddString(const char* pszItem) {
    return m_hWnd != nullptr ? static_cast<int>(Send(this, LB_ADDSTRING, 0, Text(pszItem)))
                             : LB_ERR;
}
int CListBox::InsertString(int nIndex, const char* pszItem) {
    return m_hWnd != nullptr
               ? static_cast<int>(Send(this, LB_INSERTSTRING, Index(nIndex), Text(pszItem)))
               : LB_ERR;
}
int CListBox::DeleteString(UINT nIndex) {
    return m_hWnd != nullptr ? static_cast<int>(Send(this, LB_DELETESTRING, nIndex)) : LB_ERR;
}
void CListBox::ResetContent() {
    Send(this, LB_RESETCONTENT);
}
// The search starts after nStartAfter, so -1 begins it at the first row; Index keeps that value
// intact.
int CListBox::FindString(int nStartAfter, const char* pszItem) const {
    return m_hWnd != nullptr
               ? static_cast<int>(Send(this, LB_FINDSTRING, Index(nStartAfter), Text(pszItem)))
               : LB_ERR;
}
int CListBox::FindStringExact(int nIndexStart, const char* pszFind) const {
    return m_hWnd != nullptr
               ? static_cast<int>(Send(this, LB_FINDSTRINGEXACT, Index(nIndexStart), Text(pszFind)))
               : LB_ERR;
}
int CListBox::SelectString(int nStartAfter, const char* pszItem) {
    return m_hWnd != nullptr
               ? static_cast<int>(Send(this, LB_SELECTSTRING, Index(nStartAfter), Text(pszItem)))
               : LB_ERR;
}
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// 0 means that two rows rank equal, so a sorted owner-drawn list needs an override to get any
// order from this call.
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) {
    return 0;
}
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}

// Receives the requests its parent reflects and passes them to the matching virtual. TRUE means
// the request was dealt with here, FALSE that it was not meant for this object.
BOOL CListBox::OnChildNotify(UINT nMsg, WPARAM, LPARAM lParam, LRESULT* pResult) {
    if (lParam == 0) {
        return FALSE;
    }
    // For unrelated messages RequestWindow gives null, which differs from a live window's handle,
    // so they are refused here. If m_hWnd is null as well, the default case below refuses them.
    if (nMsg != WM_MEASUREITEM && RequestWindow(nMsg, lParam) != m_hWnd) {
        return FALSE;
    }
    // TRUE is the answer for drawing, measuring and deleting. Comparing replaces it, because there
    // the number itself carries the order.
    LRESULT lResult = TRUE;
    switch (nMsg) {
        case WM_DRAWITEM:
            DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
            break;
        case WM_MEASUREITEM:
            MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
            break;
        case WM_COMPAREITEM:
            lResult = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
            break;
        case WM_DELETEITEM:
            DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
            break;
        default:
            return FALSE;
    }
    if (pResult != nullptr) {
        *pResult = lResult;
    }
    return TRUE;
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_COMBOBOX, "", dwStyle, rect, pParentWnd, nID);
}

int CComboBox::GetCount() const {
    return static_cast<int>(Send(this, CB_GETCOUNT));
}
int CComboBox::GetCurSel() const {
    return m_hWnd != nullptr ? static_cast<int>(Send(this, CB_GETCURSEL)) : CB_ERR;
}
int CComboBox::SetCurSel(int nSelect) {
    return m_hWnd != nullptr ? static_cast<int>(Send(this, CB_SETCURSEL, Index(nSelect))) : CB_ERR;
}
// As in the list box, CB_ERR is widened to all bits set and looks the same as item data of that
// value.
DWORD_PTR CComboBox::GetItemData(int nIndex) const {
    return m_hWnd != nullptr ? static_cast<DWORD_PTR>(Send(this, CB_GETITEMDATA, Index(nIndex)))
                             : static_cast<DWORD_PTR>(CB_ERR);
}
int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return m_hWnd != nullptr ? static_cast<int>(Send(this, CB_SETITEMDATA, Index(nIndex),
                                                     static_cast<LPARAM>(dwItemData)))
                             : CB_ERR;
}
// The caller sizes pszText from GetLBTextLen, plus the terminator; the CString overload does this
// by itself.
int CComboBox::GetLBText(int nIndex, char* pszText) const {
    return m_hWnd != nullptr ? static_cast<int>(Send(this, CB_GETLBTEXT, Index(nIndex),
                                                     reinterpret_cast<LPARAM>(pszText)))
                             : CB_ERR;
}
void CComboBox::GetLBText(int nIndex, CString& rString) const {
    TextOf(this, CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex, rString);
}
int CComboBox::GetLBTextLen(int nIndex) const {
    return m_hWnd != nullptr ? static_cast<int>(Send(this, CB_GETLBTEXTLEN, Index(nIndex)))
                             : CB_ERR;
}
int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
    return m_hWnd != nullptr
               ? static_cast<int>(Send(this, CB_SETITEMHEIGHT, Index(nIndex), cyItemHeight))
               : CB_ERR;
}
int CComboBox::GetItemHeight(int nIndex) const {
    return static_cast<int>(Send(this, CB_GETITEMHEIGHT, Index(nIndex)));
}
void CComboBox::ShowDropDown(BOOL bShowIt) {
    Send(this, CB_SHOWDROPDOWN, static_cast<WPARAM>(bShowIt));
}
BOOL CComboBox::GetDroppedState() const {
    return static_cast<BOOL>(Send(this, CB_GETDROPPEDSTATE));
}
void CComboBox::GetDroppedControlRect(LPRECT lprect) const {
    Send(this, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(lprect));
}
int CComboBox::AddString(const char* pszString) {
    return m_hWnd != nullptr ? static_cast<int>(Send(this, CB_ADDSTRING, 0, Text(pszString)))
                             : CB_ERR;
}
int CComboBox::InsertString(int nIndex, const char* pszString) {
    return m_hWnd != nullptr
               ? static_cast<int>(Send(this, CB_INSERTSTRING, Index(nIndex), Text(pszString)))
               : CB_ERR;
}
int CComboBox::DeleteString(UINT nIndex) {
    return m_hWnd != nullptr ? static_cast<int>(Send(this, CB_DELETESTRING, nIndex)) : CB_ERR;
}
void CComboBox::ResetContent() {
    Send(this, CB_RESETCONTENT);
}
int CComboBox::FindString(int nStartAfter, const char* pszString) const {
    return m_hWnd != nullptr
               ? static_cast<int>(Send(this, CB_FINDSTRING, Index(nStartAfter), Text(pszString)))
               : CB_ERR;
}
int CComboBox::FindStringExact(int nIndexStart, const char* pszFind) const {
    return m_hWnd != nullptr
               ? static_cast<int>(Send(this, CB_FINDSTRINGEXACT, Index(nIndexStart), Text(pszFind)))
               : CB_ERR;
}
int CComboBox::SelectString(int nStartAfter, const char* pszString) {
    return m_hWnd != nullptr
               ? static_cast<int>(Send(this, CB_SELECTSTRING, Index(nStartAfter), Text(pszString)))
               : CB_ERR;
}
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) {
    return 0;
}
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

// Follows the same route as CListBox::OnChildNotify. It is repeated because the four virtuals are
// declared separately in each class, not in a common base, so a change to one routine usually
// belongs in both.
BOOL CComboBox::OnChildNotify(UINT nMsg, WPARAM, LPARAM lParam, LRESULT* pResult) {
    if (lParam == 0) {
        return FALSE;
    }
    // The measuring structure names no window, so the handle comparison has to be skipped for it.
    if (nMsg != WM_MEASUREITEM && RequestWindow(nMsg, lParam) != m_hWnd) {
        return FALSE;
    }
    LRESULT lResult = TRUE;
    switch (nMsg) {
        case WM_DRAWITEM:
            DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
            break;
        case WM_MEASUREITEM:
            MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
            break;
        case WM_COMPAREITEM:
            lResult = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
            break;
        case WM_DELETEITEM:
            DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
            break;
        default:
            return FALSE;
    }
    if (pResult != nullptr) {
        *pResult = lResult;
    }
    return TRUE;
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_EDIT, "", dwStyle, rect, pParentWnd, nID);
}
// Both ends can be -1. The start goes through Index, while the end is a signed int that keeps its
// sign when it widens to LPARAM.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL /*bNoScroll*/) {
    Send(this, EM_SETSEL, Index(nStartChar), nEndChar);
}
// Gets both ends at full 32-bit width through pointers. The locals start at 0, so the outputs are
// defined even if nothing writes to them.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    DWORD nStart = 0;
    DWORD nEnd = 0;
    Send(this, EM_GETSEL, reinterpret_cast<WPARAM>(&nStart), reinterpret_cast<LPARAM>(&nEnd));
    nStartChar = static_cast<int>(nStart);
    nEndChar = static_cast<int>(nEnd);
}
// Packs the start in the low word and the end in the high word: 0x00050002 is a selection from 2
// to 5. Positions above 65535 need the other overload.
DWORD CEdit::GetSel() const {
    return static_cast<DWORD>(Send(this, EM_GETSEL));
}
void CEdit::ReplaceSel(const char* pszNewText, BOOL bCanUndo) {
    Send(this, EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), Text(pszNewText));
}
void CEdit::SetLimitText(UINT nMax) {
    Send(this, EM_LIMITTEXT, nMax);
}
UINT CEdit::GetLimitText() const {
    return static_cast<UINT>(Send(this, EM_GETLIMITTEXT));
}
BOOL CEdit::GetModify() const {
    return static_cast<BOOL>(Send(this, EM_GETMODIFY));
}
void CEdit::SetModify(BOOL bModified) {
    Send(this, EM_SETMODIFY, static_cast<WPARAM>(bModified));
}

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_SCROLLBAR, "", dwStyle, rect, pParentWnd, nID);
}
// SB_CTL says that m_hWnd is itself the scroll bar, not a window with a bar along its edge. The
// other scroll members pass it for the same reason.
int CScrollBar::GetScrollPos() const {
    return ::GetScrollPos(m_hWnd, SB_CTL);
}
int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw) {
    return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw);
}
void CScrollBar::GetScrollRange(int* pMinPos, int* pMaxPos) const {
    ::GetScrollRange(m_hWnd, SB_CTL, pMinPos, pMaxPos);
}
void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) {
    ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw);
}
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
    if (m_hWnd == nullptr || lpScrollInfo == nullptr) {
        return FALSE;
    }
    ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
    // The API answers with a scroll position, where 0 is a valid value, so its result can't serve
    // as the success flag.
    return TRUE;
}
BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask) {
    if (lpScrollInfo == nullptr) {
        return FALSE;
    }
    // Replaces whatever mask the caller left in the structure; nMask alone selects the fields to
    // fetch.
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
}
