/*
 * Ties a CWnd to a window, forwards its methods to the global window functions and routes messages
 * to handlers. The tie has two sides that must agree: m_hWnd here and m_pWnd in the window
 * manager's object for that handle. A message enters WindowProc, OnWndMsg looks it up in the
 * message maps and calls the handler, and what no map takes goes to DefWindowProc. The base On...
 * handlers reach the same default through Default. FromHandle leads back from a handle to an
 * object, making a wrapper when none is attached.
 */
#include "platform/ui/CWnd.h"

#include <memory>

#include "platform/ui/CDC.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CurrentCursor.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/ListViewMessages.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CWnd, CObject)

CWnd::CWnd() = default;

// Destroys the window only when the manager names this object as its CWnd. A wrapper from
// FromHandle also holds a handle but isn't named there, so its end leaves the window alone. A
// derived class whose handlers must see the destruction has to call DestroyWindow before its own
// destructor finishes.
CWnd::~CWnd() {
    CWindowObject* pObject = CWindowManager::Get().Find(m_hWnd);
    if (pObject != nullptr && pObject->m_pWnd == this) {
        // The derived parts are gone: detach first so that the destruction's
        // messages go to the class procedure, not to this half-destroyed object.
        HWND hWnd = Detach();
        ::DestroyWindow(hWnd);
    }
    m_hWnd = nullptr;
    // Done for a CWnd without a window as well, since an application may still point at an object
    // that was detached earlier.
    AfxForgetMainWnd(this);
}

HWND CWnd::GetSafeHwnd() const {
    return m_hWnd;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    CWindowObject* pObject = CWindowManager::Get().Find(hWnd);
    if (pObject == nullptr) {
        return nullptr;
    }
    // The attached object takes precedence, even if a wrapper was made before it was attached.
    if (pObject->m_pWnd != nullptr) {
        return pObject->m_pWnd;
    }
    if (!pObject->m_pWrapper) {
        // The wrapper is kept with the window's object, so later calls return the same pointer.
        // Only its m_hWnd is set; m_pWnd stays null, so the window still counts as unattached and
        // Attach can succeed.
        pObject->m_pWrapper = std::make_unique<CWnd>();
        pObject->m_pWrapper->m_hWnd = hWnd;
    }
    return pObject->m_pWrapper.get();
}

// Returns only an attached object and makes no wrapper, so null also means that the window exists
// without a CWnd of its own.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    CWindowObject* pObject = CWindowManager::Get().Find(hWnd);
    return pObject != nullptr ? pObject->m_pWnd : nullptr;
}

BOOL CWnd::Create(const char* pszClassName, const char* pszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, void* pParam) {
    return CreateEx(0, pszClassName, pszWindowName, dwStyle, rect, pParentWnd, nID, pParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, const char* pszClassName, const char* pszWindowName,
                    DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, void* pParam) {
    // One object names one window; creating over a live handle would lose track of the first.
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    CREATESTRUCT cs = {};
    cs.lpCreateParams = pParam;
    cs.nID = nID;
    cs.hwndParent = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr;
    cs.x = rect.left;
    cs.y = rect.top;
    // The rectangle holds edges but the structure wants a size: 10, 20, 110, 70 gives position 10,
    // 20 and size 100 by 50.
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.style = dwStyle;
    cs.lpszName = pszWindowName;
    cs.lpszClass = pszClassName;
    cs.dwExStyle = dwExStyle;
    return CWindowManager::Get().Create(cs, this) != nullptr;
}

BOOL CWnd::Attach(HWND hWnd) {
    CWindowObject* pObject = CWindowManager::Get().Find(hWnd);
    // Refuses if this object already has a window, if the handle is unknown, or if another CWnd
    // holds the window. Taking it over would leave that other object with a handle whose messages
    // no longer reach it.
    if (m_hWnd != nullptr || pObject == nullptr || pObject->m_pWnd != nullptr) {
        return FALSE;
    }
    pObject->m_pWnd = this;
    m_hWnd = hWnd;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    CWindowObject* pObject = CWindowManager::Get().Find(hWnd);
    // The manager's side is cleared only if it names this object, so detaching a wrapper doesn't
    // cut the tie of the real CWnd.
    if (pObject != nullptr && pObject->m_pWnd == this) {
        pObject->m_pWnd = nullptr;
    }
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!Attach(hWnd)) {
        return FALSE;
    }
    // Runs after the attachment so that an override can already use m_hWnd.
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (pParent == nullptr) {
        return FALSE;
    }
    return SubclassWindow(::GetDlgItem(pParent->GetSafeHwnd(), static_cast<int>(nID)));
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    return ::DestroyWindow(m_hWnd);
}

CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(GetSafeHwnd()));
}

CWnd* CWnd::GetOwner() const {
    return FromHandle(::GetWindow(GetSafeHwnd(), GW_OWNER));
}

CWnd* CWnd::GetDlgItem(int nID) const {
    return FromHandle(::GetDlgItem(GetSafeHwnd(), nID));
}

int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(GetSafeHwnd());
}

CWnd* CWnd::GetWindow(UINT nCmd) const {
    return FromHandle(::GetWindow(GetSafeHwnd(), nCmd));
}

BOOL CWnd::IsChild(const CWnd* pWnd) const {
    return pWnd != nullptr && ::IsChild(GetSafeHwnd(), pWnd->GetSafeHwnd());
}

void CWnd::SetWindowText(const char* pszText) {
    ::SetWindowText(GetSafeHwnd(), pszText);
}

int CWnd::GetWindowText(char* pszBuffer, int nMaxCount) const {
    return ::GetWindowText(GetSafeHwnd(), pszBuffer, nMaxCount);
}

void CWnd::GetWindowText(CString& strText) const {
    HWND hWnd = GetSafeHwnd();
    int nLength = ::GetWindowTextLength(hWnd);
    // Emptying the string keeps a caller from reading text left over from an earlier use.
    if (nLength <= 0) {
        strText.Empty();
        return;
    }
    char* pszBuffer = strText.GetBuffer(nLength);
    // The size passed includes the terminator: for 5 characters it is 6, and the buffer from
    // GetBuffer has room for both.
    LRESULT nCopied = ::SendMessage(hWnd, WM_GETTEXT, static_cast<WPARAM>(nLength) + 1,
                                    reinterpret_cast<LPARAM>(pszBuffer));
    // The count comes from whichever handler answered WM_GETTEXT. One outside 0 to nLength would
    // set a string length beyond the buffer, so it is treated as no text.
    if (nCopied < 0 || nCopied > nLength) {
        nCopied = 0;
    }
    // GetBuffer leaves the string's length open, so this has to run before strText is used again.
    strText.ReleaseBuffer(static_cast<int>(nCopied));
}

int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLength(GetSafeHwnd());
}

void CWnd::SetDlgItemText(int nID, const char* pszText) {
    ::SetDlgItemText(GetSafeHwnd(), nID, pszText);
}

int CWnd::GetDlgItemText(int nID, CString& strText) const {
    HWND hItem = ::GetDlgItem(GetSafeHwnd(), nID);
    if (hItem == nullptr) {
        strText.Empty();
        return 0;
    }
    // Goes through the control's CWnd, or a wrapper if it has none, to reuse the length handling
    // of GetWindowText. A missing control and an empty one both give 0.
    FromHandle(hItem)->GetWindowText(strText);
    return strText.GetLength();
}

int CWnd::GetDlgItemText(int nID, char* pszBuffer, int nMaxCount) const {
    return static_cast<int>(::GetDlgItemText(GetSafeHwnd(), nID, pszBuffer, nMaxCount));
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    return ::EnableWindow(GetSafeHwnd(), bEnable);
}

BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(GetSafeHwnd());
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    return ::ShowWindow(GetSafeHwnd(), nCmdShow);
}

BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(GetSafeHwnd());
}

DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(::GetWindowLongPtr(GetSafeHwnd(), GWL_STYLE));
}

DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLongPtr(GetSafeHwnd(), GWL_EXSTYLE));
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd) {
    HWND hWnd = GetSafeHwnd();
    if (!::IsWindow(hWnd)) {
        return FALSE;
    }
    DWORD dwOld = GetStyle();
    // Removal comes before addition, so a bit in both arguments ends up set. With old style 5,
    // remove 1 and add 2, the result is 6.
    DWORD dwNew = (dwOld & ~dwRemove) | dwAdd;
    // FALSE here means that nothing had to change, not that the call failed; the style isn't
    // written again.
    if (dwNew == dwOld) {
        return FALSE;
    }
    ::SetWindowLongPtr(hWnd, GWL_STYLE, static_cast<LONG_PTR>(dwNew));
    return TRUE;
}

void CWnd::GetWindowRect(RECT* pRect) const {
    ::GetWindowRect(GetSafeHwnd(), pRect);
}

void CWnd::GetClientRect(RECT* pRect) const {
    ::GetClientRect(GetSafeHwnd(), pRect);
}

void CWnd::MoveWindow(int x, int y, int cx, int cy, BOOL bRepaint) {
    ::MoveWindow(GetSafeHwnd(), x, y, cx, cy, bRepaint);
}

void CWnd::MoveWindow(const RECT& rect, BOOL bRepaint) {
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, bRepaint);
}

void CWnd::ClientToScreen(POINT* pPoint) const {
    ::ClientToScreen(GetSafeHwnd(), pPoint);
}

void CWnd::ScreenToClient(POINT* pPoint) const {
    ::ScreenToClient(GetSafeHwnd(), pPoint);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    HWND hWnd = GetSafeHwnd();
    if (!::IsWindow(hWnd)) {
        return;
    }
    bool bChild = (GetStyle() & WS_CHILD) != 0;
    // The alternate owner wins over the window's parent. If neither gives a handle, the window is
    // centred on the screen, or for a child in its parent's client area.
    HWND hCenter = pAlternateOwner != nullptr ? pAlternateOwner->GetSafeHwnd() : ::GetParent(hWnd);
    // A top-level window isn't placed over something the user can't see; a hidden centre falls
    // back to the screen.
    if (!bChild && hCenter != nullptr && !::IsWindowVisible(hCenter)) {
        hCenter = nullptr;
    }

    CRect rcWindow;
    ::GetWindowRect(hWnd, &rcWindow);
    CRect rcArea(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    CRect rcCenter = rcArea;
    if (hCenter != nullptr) {
        ::GetWindowRect(hCenter, &rcCenter);
    }
    if (bChild) {
        // A child centres within its parent's client area.
        ::GetClientRect(::GetParent(hWnd), &rcArea);
        // Another window's rectangle is in screen coordinates, but a child is positioned in its
        // parent's client coordinates. Its corner is converted and its size kept. If the centre is
        // the parent itself, the client area already read is used.
        if (hCenter != nullptr && hCenter != ::GetParent(hWnd)) {
            CPoint ptTopLeft = rcCenter.TopLeft();
            ::ScreenToClient(::GetParent(hWnd), &ptTopLeft);
            rcCenter = CRect(ptTopLeft, rcCenter.Size());
        } else {
            rcCenter = rcArea;
        }
    }
    // Half of the spare width goes to each side: a centre at left 100 and 400 wide, with a window
    // 200 wide, gives x = 200. A window larger than its centre gets a negative share and sticks
    // out evenly.
    int x = rcCenter.left + (rcCenter.Width() - rcWindow.Width()) / 2;
    int y = rcCenter.top + (rcCenter.Height() - rcWindow.Height()) / 2;
    if (!bChild) {
        // Keep a top-level window on the screen, its top-left corner first.
        if (x + rcWindow.Width() > rcArea.right) {
            x = rcArea.right - rcWindow.Width();
        }
        if (y + rcWindow.Height() > rcArea.bottom) {
            y = rcArea.bottom - rcWindow.Height();
        }
        // The left and top checks come last so that they win. On a screen 1000 wide, a window 1200
        // wide is first moved to x = -200 and then back to 0, losing its right edge instead of its
        // left.
        if (x < rcArea.left) {
            x = rcArea.left;
        }
        if (y < rcArea.top) {
            y = rcArea.top;
        }
    }
    ::MoveWindow(hWnd, x, y, rcWindow.Width(), rcWindow.Height(), TRUE);
}

void CWnd::Invalidate(BOOL bErase) {
    ::InvalidateRect(GetSafeHwnd(), nullptr, bErase);
}

void CWnd::UpdateWindow() {
    ::UpdateWindow(GetSafeHwnd());
}

void CWnd::InvalidateRect(const RECT* pRect, BOOL bErase) {
    ::InvalidateRect(GetSafeHwnd(), pRect, bErase);
}

void CWnd::ValidateRect(const RECT* pRect) {
    ::ValidateRect(GetSafeHwnd(), pRect);
}

BOOL CWnd::RedrawWindow(const RECT* pRect, UINT nFlags) {
    return ::RedrawWindow(GetSafeHwnd(), pRect, nFlags);
}

CDC* CWnd::GetDC() {
    return CDC::FromHandle(::GetDC(GetSafeHwnd()));
}

int CWnd::ReleaseDC(CDC* pDC) {
    // Pass the context obtained from GetDC of this same window; null is accepted and gives 0.
    return pDC != nullptr ? ::ReleaseDC(GetSafeHwnd(), pDC->GetSafeHdc()) : 0;
}

CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(GetSafeHwnd()));
}

CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(GetSafeHwnd()));
}

CWnd* CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}

LRESULT CWnd::SendMessage(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // The leading :: is needed, because inside the class the plain name finds this member, which
    // hides the global function.
    return ::SendMessage(GetSafeHwnd(), nMsg, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    HWND hWnd = GetSafeHwnd();
    // A CWnd with no window posts nothing, rather than a message to the thread.
    if (hWnd == nullptr) {
        return FALSE;
    }
    return ::PostMessage(hWnd, nMsg, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    return ::SendDlgItemMessage(GetSafeHwnd(), nID, nMsg, wParam, lParam);
}

// Runs the class's DoDataExchange once, with bSaveAndValidate giving the direction: TRUE moves
// control contents into members, FALSE the other way. A failed exchange is recorded in dx and
// turns the result to FALSE.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return !dx.HasFailed();
}

void CWnd::DoDataExchange(CDataExchange* /*pDX*/) {}

void CWnd::PostNcDestroy() {}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::PreTranslateMessage(MSG* /*pMsg*/) {
    return FALSE;
}

BOOL CWnd::OnChildNotify(UINT /*nMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                         LRESULT* /*pResult*/) {
    return FALSE;
}

// Exactly one of the two paths runs. A handler that also wants the default treatment has to ask
// for it, through Default or the base class's handler.
LRESULT CWnd::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (!OnWndMsg(nMsg, wParam, lParam, &lResult)) {
        lResult = DefWindowProc(nMsg, wParam, lParam);
    }
    return lResult;
}

namespace {

// Finds the entry for a message, searching the given map first and then its bases. The first match
// ends the search, so a derived class's entry hides a base entry for the same message. For
// WM_COMMAND, wParam 0x0003012C splits into code 3 and ID 300.
const MESSAGEMAP_ENTRY* FindEntry(const MESSAGEMAP* pMap, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    UINT nCode = HIWORD(wParam);
    UINT nID = LOWORD(wParam);
    if (nMsg == WM_NOTIFY) {
        // A notification names its code and sender in its header.
        const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(lParam);
        // Without a header there is no code or sender to compare, so the message counts as
        // unhandled.
        if (pHeader == nullptr) {
            return nullptr;
        }
        nCode = pHeader->code;
        nID = static_cast<UINT>(pHeader->idFrom);
    } else if (nMsg == WM_COMMAND && lParam == 0 && nCode == 1) {
        // An accelerator's command (1, from no control) reaches the same
        // ON_COMMAND handler as the menu's (0).
        nCode = 0;
    }
    for (; pMap != nullptr;
         pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
        // The table carries no count; only an entry with MsgSig_End stops the loop, so each table
        // must finish with one.
        for (const MESSAGEMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->nSig != MsgSig_End;
             ++pEntry) {
            if (pEntry->nMessage != nMsg) {
                continue;
            }
            // Only commands and notifications are compared by code and ID; other messages match by
            // number alone. Both ends of the ID range are included: an entry for 100 to 110 takes
            // 110 but not 111.
            if ((nMsg == WM_COMMAND || nMsg == WM_NOTIFY) &&
                (pEntry->nCode != nCode || nID < pEntry->nID || nID > pEntry->nLastID)) {
                continue;
            }
            return pEntry;
        }
    }
    return nullptr;
}

}  // namespace

BOOL CWnd::OnWndMsg(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const MESSAGEMAP_ENTRY* pEntry = FindEntry(GetMessageMap(), nMsg, wParam, lParam);
    if (pEntry == nullptr) {
        return FALSE;
    }
    const MessageHandler& pfn = pEntry->pfn;
    LRESULT lResult = 0;
    // The signature tells which member of pfn to call and how wParam and lParam unpack into its
    // arguments, so an entry's signature must agree with its handler's type. A new signature needs
    // a case here. Handlers without a return value leave the result at 0.
    switch (pEntry->nSig) {
        case MsgSig_lwl:
            lResult = (this->*pfn.pfn_lwl)(wParam, lParam);
            break;
        case MsgSig_vv:
            (this->*pfn.pfn_vv)();
            break;
        case MsgSig_vu:
            (this->*pfn.pfn_vu)(LOWORD(wParam));
            break;
        // The coordinates are extracted as signed, so a point left of or above the origin stays
        // negative: a low word of 0xFFFF becomes -1, not 65535.
        case MsgSig_vupt:
            (this->*pfn.pfn_vupt)(static_cast<UINT>(wParam),
                                  CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
            break;
        case MsgSig_vuuu:
            (this->*pfn.pfn_vuuu)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
            break;
        case MsgSig_uv:
            lResult = static_cast<LRESULT>((this->*pfn.pfn_uv)());
            break;
        // The window in wParam reaches the handler as a CWnd, possibly a wrapper, or as null when
        // the handle names no known window.
        case MsgSig_bWuu:
            lResult = (this->*pfn.pfn_bWuu)(FromHandle(reinterpret_cast<HWND>(wParam)),
                                            LOWORD(lParam), HIWORD(lParam));
            break;
        case MsgSig_vW:
            (this->*pfn.pfn_vW)(FromHandle(reinterpret_cast<HWND>(wParam)));
            break;
        case MsgSig_vb:
            (this->*pfn.pfn_vb)(static_cast<BOOL>(wParam));
            break;
        case MsgSig_vbu:
            (this->*pfn.pfn_vbu)(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
            break;
        // The casts to short restore the sign of each half of lParam, which LOWORD and HIWORD
        // drop.
        case MsgSig_vuii:
            (this->*pfn.pfn_vuii)(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)),
                                  static_cast<short>(HIWORD(lParam)));
            break;
        case MsgSig_iCS:
            lResult = (this->*pfn.pfn_iCS)(reinterpret_cast<CREATESTRUCT*>(lParam));
            break;
        case MsgSig_vt:
            (this->*pfn.pfn_vt)(static_cast<UINT_PTR>(wParam));
            break;
        case MsgSig_vuuW:
            // A window's own bar names no control.
            (this->*pfn.pfn_vuuW)(LOWORD(wParam), HIWORD(wParam),
                                  lParam != 0 ? reinterpret_cast<CScrollBar*>(
                                                    FromHandle(reinterpret_cast<HWND>(lParam)))
                                              : nullptr);
            break;
        // This handler returns nothing itself; it writes its answer through the second argument,
        // which starts at 0.
        case MsgSig_vNMHDRpl:
            (this->*pfn.pfn_vNMHDRpl)(reinterpret_cast<NMHDR*>(lParam), &lResult);
            break;
        default:
            // An unknown signature is reported as unhandled, so WindowProc still gives the message
            // its default treatment.
            return FALSE;
    }
    if (pResult != nullptr) {
        *pResult = lResult;
    }
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // Looked up on each call, because a handler may have destroyed or detached the window in the
    // meantime; the answer is then 0. The procedure called is the one stored with the window, not
    // WindowProc, so the message doesn't come round again.
    CWindowObject* pObject = CWindowManager::Get().Find(m_hWnd);
    if (pObject == nullptr) {
        return 0;
    }
    return CallWindowProc(pObject->m_pfnDefProc, m_hWnd, nMsg, wParam, lParam);
}

LRESULT CWnd::Default() {
    const MSG& msg = CWindowManager::Get().GetCurrentMessage();
    // The manager's current message may belong to another window, for instance when a handler is
    // called directly. Passing it on would give this window a message that wasn't meant for it.
    if (m_hWnd == nullptr || msg.hwnd != m_hWnd) {
        return 0;
    }
    // Uses the message as it arrived, so values a handler changed in its own arguments have no
    // effect here.
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

const MESSAGEMAP* CWnd::GetThisMessageMap() {
    // The root of the map chain: no handlers, just the end mark, and no base, which is what
    // finishes the search in FindEntry.
    static const MESSAGEMAP_ENTRY s_entries[] = {{0, 0, 0, 0, MsgSig_End, {.pfn_vv = nullptr}}};
    static const MESSAGEMAP s_messageMap = {nullptr, &s_entries[0]};
    return &s_messageMap;
}

const MESSAGEMAP* CWnd::GetMessageMap() const {
    return GetThisMessageMap();
}

// Like the handlers below, ignores its arguments and lets Default replay the message in progress.
// An override that calls it with a different point still gets the default action for the original
// one.
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
UINT CWnd::OnGetDlgCode() {
    // Handlers with a result must hand back what Default returned, since OnWndMsg makes it the
    // answer to the message.
    return static_cast<UINT>(Default());
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnEnable(BOOL) {
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
int CWnd::OnCreate(CREATESTRUCT*) {
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
void CWnd::OnClose() {
    Default();
}
void CWnd::OnSysColorChange() {
    Default();
}
void CWnd::OnCancelMode() {
    Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {
    Default();
}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {
    Default();
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* pReserved) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, pReserved);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return ::KillTimer(m_hWnd, nIDEvent);
}

void CWnd::BeginWaitCursor() {
    ::BeginWaitCursor();
}

void CWnd::EndWaitCursor() {
    ::EndWaitCursor();
}

void CWnd::RestoreWaitCursor() {
    // While the wait cursor is on nothing else can show (CurrentCursor.h).
}

void CWnd::CheckRadioButton(int nIDFirst, int nIDLast, int nIDCheck) {
    ::CheckRadioButton(m_hWnd, nIDFirst, nIDLast, nIDCheck);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
    ::CheckDlgButton(m_hWnd, nIDButton, nCheck);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    return ::IsDlgButtonChecked(m_hWnd, nIDButton);
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    // A null pWndCtl passes a null handle, meaning no control to start from. The result may be a
    // temporary wrapper if the control found has no CWnd attached.
    return FromHandle(
        ::GetNextDlgTabItem(m_hWnd, pWndCtl != nullptr ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return FromHandle(
        ::GetNextDlgGroupItem(m_hWnd, pWndCtl != nullptr ? pWndCtl->m_hWnd : nullptr, bPrevious));
}
