/*
 * Turns method calls on a button object into BM_ messages, so the check, pushed and style state
 * stays with the window and CButton keeps no copy. Owner drawing runs the other way: a WM_DRAWITEM
 * handed back to the control enters OnChildNotify, which calls the virtual DrawItem. CBitmapButton
 * overrides that to draw one of its bitmaps, and draws nothing until LoadBitmaps has filled the
 * normal one.
 */
#include "platform/ui/CButton.h"

#include "platform/ui/CDC.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowClass.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)

CButton::CButton() = default;
CButton::~CButton() = default;

BOOL CButton::Create(const char* pszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                     UINT nID) {
    return CWnd::Create(WC_BUTTON, pszCaption, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

int CButton::GetCheck() const {
    return static_cast<int>(::SendMessage(GetSafeHwnd(), BM_GETCHECK, 0, 0));
}

void CButton::SetCheck(int nCheck) {
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
}

UINT CButton::GetState() const {
    return static_cast<UINT>(::SendMessage(GetSafeHwnd(), BM_GETSTATE, 0, 0));
}

void CButton::SetState(BOOL bHighlight) {
    // Changes the pressed look only; no click or notification follows.
    SendMessage(BM_SETSTATE, static_cast<WPARAM>(bHighlight), 0);
}

UINT CButton::GetButtonStyle() const {
    // Returns the whole low word, so mask it with BS_TYPEMASK before comparing it with a kind.
    return static_cast<UINT>(GetStyle() & 0xFFFFu);
}

void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) {
    SendMessage(BM_SETSTYLE, nStyle, bRedraw);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT /*lpDrawItemStruct*/) {}

BOOL CButton::OnChildNotify(UINT nMsg, WPARAM /*wParam*/, LPARAM lParam, LRESULT* pResult) {
    if (nMsg != WM_DRAWITEM || lParam == 0) {
        return FALSE;
    }
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    // The item is reported as drawn even when the empty base DrawItem ran.
    if (pResult != nullptr) {
        *pResult = TRUE;
    }
    return TRUE;
}

IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

CBitmapButton::CBitmapButton() = default;
CBitmapButton::~CBitmapButton() = default;

BOOL CBitmapButton::LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel,
                                UINT nIDBitmapResourceFocus, UINT nIDBitmapResourceDisabled) {
    // Emptying all four first keeps an optional image of an earlier set from surviving into the
    // new one.
    m_bitmap.DeleteObject();
    m_bitmapSel.DeleteObject();
    m_bitmapFocus.DeleteObject();
    m_bitmapDisabled.DeleteObject();
    if (!m_bitmap.LoadBitmap(nIDBitmapResource)) {
        return FALSE;
    }
    // A missing optional image is not a failure: the normal one stands in.
    if (nIDBitmapResourceSel != 0) {
        m_bitmapSel.LoadBitmap(nIDBitmapResourceSel);
    }
    if (nIDBitmapResourceFocus != 0) {
        m_bitmapFocus.LoadBitmap(nIDBitmapResourceFocus);
    }
    if (nIDBitmapResourceDisabled != 0) {
        m_bitmapDisabled.LoadBitmap(nIDBitmapResourceDisabled);
    }
    return TRUE;
}

void CBitmapButton::SizeToContent() {
    CSize size = m_bitmap.GetSize();
    HWND hWnd = GetSafeHwnd();
    if (hWnd == nullptr || size.cx == 0) {
        return;
    }
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    CPoint pt = rc.TopLeft();
    HWND hParent = ::GetParent(hWnd);
    // GetWindowRect gives screen coordinates, but MoveWindow places a child in its parent's client
    // coordinates. Other windows keep the screen position.
    if (GetStyle() & WS_CHILD) {
        ::ScreenToClient(hParent, &pt);
    }
    ::MoveWindow(hWnd, pt.x, pt.y, size.cx, size.cy, TRUE);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (lpDIS == nullptr || static_cast<HBITMAP>(m_bitmap) == nullptr) {
        return;
    }
    CBitmap* pBitmap = &m_bitmap;
    UINT nState = lpDIS->itemState;
    // An image that is not loaded lets the next test run: pressed and focused without m_bitmapSel
    // shows m_bitmapFocus.
    if ((nState & ODS_SELECTED) && static_cast<HBITMAP>(m_bitmapSel) != nullptr) {
        pBitmap = &m_bitmapSel;
    } else if ((nState & ODS_DISABLED) && static_cast<HBITMAP>(m_bitmapDisabled) != nullptr) {
        pBitmap = &m_bitmapDisabled;
    } else if ((nState & ODS_FOCUS) && static_cast<HBITMAP>(m_bitmapFocus) != nullptr) {
        pBitmap = &m_bitmapFocus;
    }
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CSize size = pBitmap->GetSize();
    pDC->DrawBitmap(lpDIS->rcItem.left, lpDIS->rcItem.top, *pBitmap, 0, 0, size.cx, size.cy);
}
