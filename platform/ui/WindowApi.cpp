/*
 * Implements the window functions on top of the window manager, turning handles into CWindowObject
 * pointers through Find. Each object's rectangle is relative to its parent, so screen positions
 * come from walking up the parent links. Functions that change focus, capture, visibility,
 * enabling or geometry also send the messages that report it. A handler may destroy the window, so
 * after a send an object pointer is looked up again or no longer used.
 */
#include "platform/ui/WindowApi.h"

#include <cstring>
#include <vector>

#include "platform/ui/DialogManager.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowManager.h"
#include "platform/ui/WindowStyles.h"

namespace {

CWindowManager& Manager() {
    return CWindowManager::Get();
}

CWindowObject* Find(HWND hWnd) {
    return Manager().Find(hWnd);
}

// The screen position of the window's client origin.
CPoint ClientOrigin(const CWindowObject* pObject) {
    // A child at (10, 20) in a top-level window at (100, 50) gets (110, 70). A null object gives
    // (0, 0), which GetWindowRect relies on for windows without a parent.
    CPoint pt(0, 0);
    while (pObject != nullptr) {
        pt.Offset(pObject->m_rect.left, pObject->m_rect.top);
        pObject = Find(pObject->m_hParent);
    }
    return pt;
}

// The returned pointer refers to the parent's or the manager's own list, not a copy, so it must
// not be held across anything that creates or destroys windows.
const std::vector<HWND>* Siblings(const CWindowObject* pObject) {
    if (CWindowObject* pParent = Find(pObject->m_hParent)) {
        return &pParent->m_children;
    }
    return &Manager().GetTopLevelWindows();
}

}  // namespace

HWND CreateWindowEx(DWORD dwExStyle, const char* pszClassName, const char* pszWindowName,
                    DWORD dwStyle, int x, int y, int cx, int cy, HWND hWndParent, UINT nID,
                    void* pParam) {
    // The structure lives on this stack frame and borrows the caller's two strings, so its address
    // and those pointers must not be kept after creation.
    CREATESTRUCT cs = {};
    cs.lpCreateParams = pParam;
    cs.nID = nID;
    cs.hwndParent = hWndParent;
    cs.x = x;
    cs.y = y;
    cs.cx = cx;
    cs.cy = cy;
    cs.style = dwStyle;
    cs.lpszName = pszWindowName;
    cs.lpszClass = pszClassName;
    cs.dwExStyle = dwExStyle;
    return Manager().Create(cs, nullptr);
}

BOOL DestroyWindow(HWND hWnd) {
    return Manager().Destroy(hWnd);
}

BOOL IsWindow(HWND hWnd) {
    return Find(hWnd) != nullptr;
}

LRESULT SendMessage(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    return Manager().Dispatch(hWnd, nMsg, wParam, lParam);
}

HWND GetParent(HWND hWnd) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr) {
        return nullptr;
    }
    // A window without a parent reports its owner instead, so a non-null result does not prove
    // that hWnd is a child; IsChild follows parent links only.
    return pObject->m_hParent != nullptr ? pObject->m_hParent : pObject->m_hOwner;
}

HWND GetLastActivePopup(HWND hWnd) {
    if (Find(hWnd) == nullptr) {
        return nullptr;
    }
    // Takes the first window in list order that is visible, enabled and has a full caption, and
    // whose chain of owners leads to hWnd, at any depth. Without one, hWnd itself is the answer.
    for (HWND hTop : CWindowManager::Get().GetTopLevelWindows()) {
        const CWindowObject* pTop = Find(hTop);
        // WS_CAPTION is made of more than one bit, so it is compared as a whole; a plain bit test
        // would also accept a window that has just a border.
        if (pTop == nullptr || hTop == hWnd || !(pTop->m_dwStyle & WS_VISIBLE) ||
            (pTop->m_dwStyle & WS_DISABLED) || (pTop->m_dwStyle & WS_CAPTION) != WS_CAPTION) {
            continue;
        }
        for (const CWindowObject* pOwner = Find(pTop->m_hOwner); pOwner != nullptr;
             pOwner = Find(pOwner->m_hOwner)) {
            if (pOwner->m_hWnd == hWnd) {
                return hTop;
            }
        }
    }
    return hWnd;
}

HWND GetWindow(HWND hWnd, UINT nCmd) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr) {
        return nullptr;
    }
    if (nCmd == GW_CHILD) {
        return pObject->m_children.empty() ? nullptr : pObject->m_children.front();
    }
    if (nCmd == GW_OWNER) {
        return pObject->m_hOwner;
    }
    // The child and owner queries are answered above because they need no sibling list. If hWnd is
    // not found in the list, nIndex ends at its size.
    const std::vector<HWND>& siblings = *Siblings(pObject);
    size_t nIndex = 0;
    while (nIndex < siblings.size() && siblings[nIndex] != hWnd) {
        ++nIndex;
    }
    switch (nCmd) {
        case GW_HWNDFIRST:
            return siblings.empty() ? nullptr : siblings.front();
        case GW_HWNDLAST:
            return siblings.empty() ? nullptr : siblings.back();
        case GW_HWNDNEXT:
            return nIndex + 1 < siblings.size() ? siblings[nIndex + 1] : nullptr;
        // The upper bound matters when hWnd was not found: without it, the last sibling would be
        // returned as the previous one.
        case GW_HWNDPREV:
            return nIndex > 0 && nIndex < siblings.size() ? siblings[nIndex - 1] : nullptr;
        default:
            return nullptr;
    }
}

BOOL IsChild(HWND hWndParent, HWND hWnd) {
    if (Find(hWndParent) == nullptr) {
        return FALSE;
    }
    CWindowObject* pObject = Find(hWnd);
    // The walk compares parents, never hWnd itself, so a window is not its own child. Owners are
    // not followed, so an owned popup does not count either.
    while (pObject != nullptr && pObject->m_hParent != nullptr) {
        if (pObject->m_hParent == hWndParent) {
            return TRUE;
        }
        pObject = Find(pObject->m_hParent);
    }
    return FALSE;
}

HWND GetDlgItem(HWND hDlg, int nID) {
    CWindowObject* pObject = Find(hDlg);
    if (pObject == nullptr) {
        return nullptr;
    }
    // Searches direct children only, and the first with a matching id wins. The cast lets a
    // negative id such as -1 match its unsigned stored form.
    for (HWND hChild : pObject->m_children) {
        CWindowObject* pChild = Find(hChild);
        if (pChild != nullptr && pChild->m_nID == static_cast<UINT>(nID)) {
            return hChild;
        }
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd) {
    CWindowObject* pObject = Find(hWnd);
    return pObject != nullptr ? static_cast<int>(pObject->m_nID) : 0;
}

int GetClassName(HWND hWnd, char* pszBuffer, int nMaxCount) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr || pszBuffer == nullptr || nMaxCount < 1) {
        return 0;
    }
    int nCopy = pObject->m_strClassName.GetLength();
    // nMaxCount includes the terminator: "ScrollBar" with a buffer of 5 is cut to "Scro" and the
    // result is 4.
    if (nCopy > nMaxCount - 1) {
        nCopy = nMaxCount - 1;
    }
    memcpy(pszBuffer, pObject->m_strClassName.GetString(), static_cast<size_t>(nCopy));
    pszBuffer[nCopy] = '\0';
    return nCopy;
}

BOOL SetWindowText(HWND hWnd, const char* pszText) {
    if (Find(hWnd) == nullptr) {
        return FALSE;
    }
    // The text goes through the window's own message handling, so a window that handles WM_SETTEXT
    // decides what is stored and whether the call succeeds.
    return SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(pszText)) != 0;
}

int GetWindowText(HWND hWnd, char* pszBuffer, int nMaxCount) {
    if (pszBuffer == nullptr || nMaxCount < 1) {
        return 0;
    }
    // Terminating the buffer first leaves the caller an empty string when the window does not
    // exist or its handler writes nothing.
    pszBuffer[0] = '\0';
    if (Find(hWnd) == nullptr) {
        return 0;
    }
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                        reinterpret_cast<LPARAM>(pszBuffer)));
}

int GetWindowTextLength(HWND hWnd) {
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetDlgItemText(HWND hDlg, int nID, const char* pszText) {
    // A missing control gives a null handle, for which SetWindowText returns FALSE.
    return SetWindowText(GetDlgItem(hDlg, nID), pszText);
}

UINT GetDlgItemText(HWND hDlg, int nID, char* pszBuffer, int nMaxCount) {
    return static_cast<UINT>(GetWindowText(GetDlgItem(hDlg, nID), pszBuffer, nMaxCount));
}

LRESULT SendDlgItemMessage(HWND hDlg, int nID, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    return SendMessage(GetDlgItem(hDlg, nID), nMsg, wParam, lParam);
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr) {
        return FALSE;
    }
    // The result is the earlier disabled state, not success: FALSE means that the window was
    // enabled or does not exist.
    bool bWasDisabled = (pObject->m_dwStyle & WS_DISABLED) != 0;
    if (bWasDisabled == !bEnable) {
        return bWasDisabled;
    }
    if (!bEnable) {
        // Sent while the window is still enabled, so that it can end a capture or a press in
        // progress before input stops. The handler may destroy the window, hence the second
        // lookup.
        SendMessage(hWnd, WM_CANCELMODE, 0, 0);
        if ((pObject = Find(hWnd)) == nullptr) {
            return bWasDisabled;
        }
        pObject->m_dwStyle |= WS_DISABLED;
    } else {
        pObject->m_dwStyle &= ~WS_DISABLED;
    }
    InvalidateRect(hWnd, nullptr, TRUE);
    SendMessage(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return bWasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd) {
    CWindowObject* pObject = Find(hWnd);
    return pObject != nullptr && !(pObject->m_dwStyle & WS_DISABLED);
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr) {
        return FALSE;
    }
    bool bWasVisible = (pObject->m_dwStyle & WS_VISIBLE) != 0;
    // Every command other than SW_HIDE just shows the window; no other difference between commands
    // is kept. The result is the earlier visibility, as with the disabled state in EnableWindow.
    bool bShow = nCmdShow != SW_HIDE;
    if (bWasVisible == bShow) {
        return bWasVisible;
    }
    // The message goes out before the style changes, so its handler still sees the old visibility.
    // The object must be found again before the bit is written.
    SendMessage(hWnd, WM_SHOWWINDOW, bShow ? TRUE : FALSE, 0);
    if ((pObject = Find(hWnd)) == nullptr) {
        return bWasVisible;
    }
    if (bShow) {
        pObject->m_dwStyle |= WS_VISIBLE;
        InvalidateRect(hWnd, nullptr, TRUE);
    } else {
        pObject->m_dwStyle &= ~WS_VISIBLE;
        // What the child covered shows its parent again.
        InvalidateRect(pObject->m_hParent, &pObject->m_rect, TRUE);
    }
    return bWasVisible;
}

BOOL IsWindowVisible(HWND hWnd) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr) {
        return FALSE;
    }
    // One hidden ancestor makes the window invisible even though its own WS_VISIBLE bit is set.
    // Owners are not examined.
    while (pObject != nullptr) {
        if (!(pObject->m_dwStyle & WS_VISIBLE)) {
            return FALSE;
        }
        pObject = Find(pObject->m_hParent);
    }
    return TRUE;
}

LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr) {
        return 0;
    }
    switch (nIndex) {
        case GWL_STYLE:
            return static_cast<LONG_PTR>(pObject->m_dwStyle);
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(pObject->m_dwExStyle);
        case GWL_ID:
            return static_cast<LONG_PTR>(pObject->m_nID);
        case GWLP_USERDATA:
            return pObject->m_lUserData;
        default:
            return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR lValue) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr) {
        return 0;
    }
    // Read before the switch overwrites it. A result of 0 may be a genuine old value, an unknown
    // index or a missing window, so callers cannot tell these apart.
    LONG_PTR lOld = GetWindowLongPtr(hWnd, nIndex);
    switch (nIndex) {
        case GWL_STYLE:
            // Only the stored bits change: nothing is sent or repainted, unlike ShowWindow and
            // EnableWindow, which do both when they change the state.
            pObject->m_dwStyle = static_cast<DWORD>(lValue);
            break;
        case GWL_EXSTYLE:
            pObject->m_dwExStyle = static_cast<DWORD>(lValue);
            break;
        case GWL_ID:
            pObject->m_nID = static_cast<UINT>(lValue);
            break;
        case GWLP_USERDATA:
            pObject->m_lUserData = lValue;
            break;
        default:
            return 0;
    }
    return lOld;
}

BOOL GetWindowRect(HWND hWnd, RECT* pRect) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr || pRect == nullptr) {
        return FALSE;
    }
    CRect rc(pObject->m_rect);
    // The stored rectangle is in the parent's client coordinates, so it is shifted by the parent's
    // origin, not the window's own, which would count its position twice.
    CPoint ptParent = ClientOrigin(Find(pObject->m_hParent));
    rc.OffsetRect(ptParent);
    *pRect = rc;
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, RECT* pRect) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr || pRect == nullptr) {
        return FALSE;
    }
    *pRect = CRect(0, 0, pObject->m_rect.Width(), pObject->m_rect.Height());
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int cx, int cy, BOOL bRepaint) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr) {
        return FALSE;
    }
    if (cx < 0) {
        cx = 0;
    }
    if (cy < 0) {
        cy = 0;
    }
    // The old rectangle is needed after the overwrite, both to repaint what the window uncovered
    // in its parent and to decide which messages to send.
    CRect rcOld = pObject->m_rect;
    pObject->m_rect = CRect(x, y, x + cx, y + cy);
    if (bRepaint) {
        InvalidateRect(hWnd, nullptr, TRUE);
        if (rcOld != pObject->m_rect) {
            InvalidateRect(pObject->m_hParent, &rcOld, TRUE);
        }
    }
    // Moving a 50 by 20 window from (10, 10) to (30, 10) sends WM_MOVE alone. From here on only
    // local values are used, because the WM_MOVE handler may destroy the window before the size
    // check.
    if (rcOld.left != x || rcOld.top != y) {
        SendMessage(hWnd, WM_MOVE, 0, MAKELPARAM(x, y));
    }
    if (rcOld.Width() != cx || rcOld.Height() != cy) {
        SendMessage(hWnd, WM_SIZE, 0, MAKELPARAM(cx, cy));
    }
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, POINT* pPoint) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr || pPoint == nullptr) {
        return FALSE;
    }
    CPoint ptOrigin = ClientOrigin(pObject);
    pPoint->x += ptOrigin.x;
    pPoint->y += ptOrigin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, POINT* pPoint) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr || pPoint == nullptr) {
        return FALSE;
    }
    CPoint ptOrigin = ClientOrigin(pObject);
    pPoint->x -= ptOrigin.x;
    pPoint->y -= ptOrigin.y;
    return TRUE;
}

HWND SetFocus(HWND hWnd) {
    CWindowManager& manager = Manager();
    HWND hOld = manager.GetFocus();
    // Null is allowed and takes the focus away from every window; a handle that names no window
    // leaves the focus as it was.
    if (hWnd != nullptr && Find(hWnd) == nullptr) {
        return nullptr;
    }
    if (hOld == hWnd) {
        return hOld;
    }
    // The focus is switched before anything is sent, so a WM_KILLFOCUS handler that asks for it
    // already sees the new window.
    manager.SetFocusWindow(hWnd);
    if (hOld != nullptr) {
        SendMessage(hOld, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    }
    // The loser's handler may have moved the focus elsewhere; then the new
    // window does not get it after all.
    if (hWnd != nullptr && manager.GetFocus() == hWnd) {
        // The dialog code is told before the window itself, so its update comes ahead of whatever
        // the WM_SETFOCUS handler does.
        DialogFocusChanged(hWnd);
        SendMessage(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(hOld), 0);
    }
    return hOld;
}

HWND GetFocus() {
    return Manager().GetFocus();
}

HWND SetCapture(HWND hWnd) {
    CWindowManager& manager = Manager();
    HWND hOld = manager.GetCapture();
    if (hWnd != nullptr && Find(hWnd) == nullptr) {
        return nullptr;
    }
    manager.SetCaptureWindow(hWnd);
    // The old holder is told after the switch, with the new holder in lParam. Capturing again for
    // the same window sends nothing.
    if (hOld != nullptr && hOld != hWnd) {
        SendMessage(hOld, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    }
    return hOld;
}

BOOL ReleaseCapture() {
    CWindowManager& manager = Manager();
    HWND hOld = manager.GetCapture();
    // Cleared before the message is sent, so a WM_CAPTURECHANGED handler that calls ReleaseCapture
    // again finds no holder and does not recurse.
    manager.SetCaptureWindow(nullptr);
    if (hOld != nullptr) {
        SendMessage(hOld, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture() {
    return Manager().GetCapture();
}

CWindowData* GetWindowData(HWND hWnd) {
    CWindowObject* pObject = Find(hWnd);
    // The window object keeps ownership; the pointer is good only until the window is destroyed or
    // SetWindowData replaces the data.
    return pObject != nullptr ? pObject->m_pData.get() : nullptr;
}

void SetWindowData(HWND hWnd, std::unique_ptr<CWindowData> pData) {
    if (CWindowObject* pObject = Find(hWnd)) {
        // Assigning frees the earlier data, so pointers from GetWindowData become invalid. When
        // hWnd names no window, the new data is freed on return.
        pObject->m_pData = std::move(pData);
    }
}

int GetSystemMetrics(int nIndex) {
    // The size comes from the manager, so a later SetScreenSize shows at once. Other metrics give
    // 0.
    CSize size = Manager().GetScreenSize();
    switch (nIndex) {
        case SM_CXSCREEN:
            return size.cx;
        case SM_CYSCREEN:
            return size.cy;
        default:
            return 0;
    }
}

void SetScreenSize(int cx, int cy) {
    Manager().SetScreenSize(cx, cy);
}
