/*
 * Turns each raw event into a message for one window. DispatchInputEvent sorts by message:
 * DispatchMouse finds its window by capture or hit testing, and DispatchKey starts from the focus
 * window but lets menus, accelerators and the dialog manager consume the key first. Both update
 * the shared key table before they choose a window, so the MK_ flags, the Alt rules and
 * GetKeyState agree on what is held even when no window takes the event.
 */
#include "platform/ui/Input.h"

#include <cstdlib>
#include <cstring>

#include "platform/ui/CWnd.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/CurrentCursor.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowManager.h"
#include "platform/ui/WindowStyles.h"

namespace {

// One byte per virtual key, mouse buttons included: 0x80 while held, 0x01 flipped by each new
// press.
BYTE g_keyState[256];
CPoint g_ptCursor;

// The left press that may begin a double click. A null hWnd matches no target, so after a clear
// the next press counts as a first one.
struct CLastPress {
    HWND hWnd = nullptr;
    DWORD nTime = 0;
    CPoint pt;
};
CLastPress g_lastPress;
// True once another key has gone down or up while Alt was held; it decides how Alt's own release
// is reported.
bool g_bAltCombined = false;

// The double-click rectangle is 4 by 4 pixels around the first press.
constexpr int kDoubleClickSlop = 2;

bool IsHeld(int nVirtKey) {
    return (g_keyState[nVirtKey & 0xFF] & 0x80) != 0;
}

void SetHeld(int nVirtKey, bool bHeld) {
    BYTE& state = g_keyState[nVirtKey & 0xFF];
    if (bHeld) {
        // Only the change from up to down flips the toggle bit, so repeated key-downs of a held
        // key leave it alone. From 0x00 a press gives 0x81, a repeat 0x81, the release 0x01 and
        // the next press 0x80.
        if (!(state & 0x80)) {
            state ^= 0x01;
        }
        state |= 0x80;
    } else {
        state &= static_cast<BYTE>(~0x80);
    }
}

// The generic key also follows its left and right forms' state.
UINT MouseFlags() {
    UINT nFlags = 0;
    if (IsHeld(VK_LBUTTON)) {
        nFlags |= MK_LBUTTON;
    }
    if (IsHeld(VK_RBUTTON)) {
        nFlags |= MK_RBUTTON;
    }
    if (IsHeld(VK_SHIFT)) {
        nFlags |= MK_SHIFT;
    }
    if (IsHeld(VK_CONTROL)) {
        nFlags |= MK_CONTROL;
    }
    return nFlags;
}

// A class whose name or description cannot be fetched counts as having no double clicks.
bool ClassHasDoubleClicks(HWND hWnd) {
    char szClass[64];
    WNDCLASS wc;
    return GetClassName(hWnd, szClass, sizeof(szClass)) > 0 && GetClassInfo(szClass, &wc) &&
           (wc.style & CS_DBLCLKS) != 0;
}

// The child of pObject (in its client coordinates) that takes the point, or
// null.
HWND HitChild(HWND hParent, CPoint ptClient) {
    CWindowObject* pParent = CWindowManager::Get().Find(hParent);
    if (pParent == nullptr) {
        return nullptr;
    }
    // A copy, because WM_NCHITTEST runs window code that may create or destroy children during the
    // loop. Each handle is looked up again for the same reason.
    std::vector<HWND> children = pParent->m_children;
    for (HWND hChild : children) {
        CWindowObject* pChild = CWindowManager::Get().Find(hChild);
        if (pChild == nullptr || !(pChild->m_dwStyle & WS_VISIBLE) ||
            !pChild->m_rect.PtInRect(ptClient)) {
            continue;
        }
        // A child's m_rect is compared in the parent's client coordinates, but WM_NCHITTEST
        // carries a screen point.
        CPoint ptScreen = ptClient;
        ClientToScreen(hParent, &ptScreen);
        LRESULT nHit = SendMessage(hChild, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
        if (nHit == HTTRANSPARENT) {
            continue;
        }
        return hChild;
    }
    return nullptr;
}

// Climbs the parent links to the window without a parent. Gives null when hWnd or a parent on the
// way is not found.
HWND TopLevelOf(HWND hWnd) {
    CWindowObject* pObject = CWindowManager::Get().Find(hWnd);
    while (pObject != nullptr && pObject->m_hParent != nullptr) {
        pObject = CWindowManager::Get().Find(pObject->m_hParent);
    }
    return pObject != nullptr ? pObject->m_hWnd : nullptr;
}

LRESULT DispatchMouse(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    CPoint ptScreen(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    g_ptCursor = ptScreen;
    // The button state changes before a target is sought, so a release over no window still clears
    // the button. MouseFlags therefore reports MK_LBUTTON with the press but not with the release.
    switch (nMsg) {
        case WM_LBUTTONDOWN:
            SetHeld(VK_LBUTTON, true);
            break;
        case WM_LBUTTONUP:
            SetHeld(VK_LBUTTON, false);
            break;
        case WM_RBUTTONDOWN:
            SetHeld(VK_RBUTTON, true);
            break;
        case WM_RBUTTONUP:
            SetHeld(VK_RBUTTON, false);
            break;
        default:
            break;
    }
    CWindowManager& manager = CWindowManager::Get();
    HWND hTarget = manager.GetCapture();
    if (hTarget == nullptr) {
        hTarget = WindowFromPoint(ptScreen);
        if (hTarget == nullptr) {
            return 0;
        }
        // A wait cursor stays as it is, so the window is not asked. A disabled window is asked
        // with HTERROR in place of HTCLIENT.
        if (!IsWaitCursorOn()) {
            WORD nHit = manager.IsEnabledForInput(hTarget) ? HTCLIENT : static_cast<WORD>(HTERROR);
            SendMessage(hTarget, WM_SETCURSOR, reinterpret_cast<WPARAM>(hTarget),
                        MAKELPARAM(nHit, nMsg));
            // The WM_SETCURSOR handler may have destroyed the window.
            if (!IsWindow(hTarget)) {
                return 0;
            }
        }
    }
    if (nMsg == WM_LBUTTONDOWN) {
        DWORD nNow = GetTickCount();
        // After a press at (100, 100) at tick 1000, one at (102, 99) at tick 1500 is a double
        // click: the gap of 500 and the distance of 2 are both still allowed. The unsigned
        // subtraction stays right when the tick count wraps to 0.
        bool bDouble = g_lastPress.hWnd == hTarget &&
                       nNow - g_lastPress.nTime <= GetDoubleClickTime() &&
                       std::abs(ptScreen.x - g_lastPress.pt.x) <= kDoubleClickSlop &&
                       std::abs(ptScreen.y - g_lastPress.pt.y) <= kDoubleClickSlop &&
                       ClassHasDoubleClicks(hTarget);
        if (bDouble) {
            nMsg = WM_LBUTTONDBLCLK;
            // Forgetting the pair makes a third quick press a plain WM_LBUTTONDOWN, not a second
            // double click.
            g_lastPress = CLastPress();
        } else {
            g_lastPress.hWnd = hTarget;
            g_lastPress.nTime = nNow;
            g_lastPress.pt = ptScreen;
        }
    }
    if (nMsg == WM_MOUSEWHEEL) {
        // The wheel keeps its turn and its point on the screen; a window that
        // does not scroll passes it to its parent.
        return manager.Dispatch(hTarget, nMsg, MAKEWPARAM(MouseFlags(), HIWORD(wParam)), lParam);
    }
    // With a capture the pointer may be outside the window, so these coordinates can be negative;
    // receivers must read them as signed 16-bit values.
    CPoint ptClient = ptScreen;
    ScreenToClient(hTarget, &ptClient);
    return manager.Dispatch(hTarget, nMsg, MouseFlags(), MAKELPARAM(ptClient.x, ptClient.y));
}

// Offers the key to the objects of the focus window and its parents.
bool PreTranslate(HWND hTarget, MSG* pMsg) {
    // Goes from the target outwards and stops after the first window without WS_CHILD, so the
    // owner of a dialog or popup is not offered the key.
    for (HWND hWnd = hTarget; hWnd != nullptr && IsWindow(hWnd);) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg)) {
            return true;
        }
        if (!(GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD)) {
            break;
        }
        hWnd = GetParent(hWnd);
    }
    return false;
}

LRESULT DispatchKey(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_KEYDOWN || nMsg == WM_KEYUP) {
        int nVirtKey = static_cast<int>(wParam & 0xFF);
        bool bDown = nMsg == WM_KEYDOWN;
        // Read before SetHeld, so that it tells whether Alt was down before this event.
        bool bAltHeld = IsHeld(VK_MENU);
        SetHeld(nVirtKey, bDown);
        // Alt down, F down, F up, Alt up arrive as WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP,
        // WM_KEYUP. Alt pressed and released alone ends in WM_SYSKEYUP instead.
        if (nVirtKey == VK_MENU) {
            // Alt released after another key ends a combination: a plain key-up.
            nMsg = bDown ? WM_SYSKEYDOWN : g_bAltCombined ? WM_KEYUP : WM_SYSKEYUP;
            g_bAltCombined = false;
        } else if (bAltHeld) {
            g_bAltCombined = true;
            nMsg = bDown ? WM_SYSKEYDOWN : WM_SYSKEYUP;
        }
    } else if (nMsg == WM_CHAR && IsHeld(VK_MENU)) {
        nMsg = WM_SYSCHAR;
    }
    CWindowManager& manager = CWindowManager::Get();
    HWND hTarget = manager.GetFocus();
    if (hTarget == nullptr) {
        for (HWND hTop : manager.GetTopLevelWindows()) {
            if (IsWindowVisible(hTop)) {
                hTarget = hTop;
                break;
            }
        }
        if (hTarget == nullptr) {
            return 0;
        }
    }
    // Carries the message after the Alt conversion. The final Dispatch uses the local values, so a
    // handler's changes to msg do not reach the window.
    MSG msg{hTarget, nMsg, wParam, lParam};
    HWND hTop = TopLevelOf(hTarget);
    // An open menu takes every key; then come accelerators, the dialog
    // manager (a control's mnemonic wins over a menu title's), and the keys
    // that make the menu bar active.
    if (MenuTranslateKey(hTop, &msg, FALSE)) {
        return 0;
    }
    // Asked only after an open menu has had the key. A disabled top-level window skips the
    // accelerators, dialog keys and menu bar keys below.
    bool bEnabled = manager.IsEnabledForInput(hTop) != FALSE;
    if (bEnabled && PreTranslate(hTarget, &msg)) {
        return 0;
    }
    if (IsDialogWindow(hTop) && bEnabled && IsDialogMessage(hTop, &msg)) {
        return 0;
    }
    if (bEnabled && MenuTranslateKey(hTop, &msg, TRUE)) {
        return 0;
    }
    return manager.Dispatch(hTarget, nMsg, wParam, lParam);
}

}  // namespace

LRESULT DispatchInputEvent(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg >= WM_MOUSEFIRST && nMsg <= WM_MOUSELAST) {
        return DispatchMouse(nMsg, wParam, lParam);
    }
    if (nMsg == WM_KEYDOWN || nMsg == WM_KEYUP || nMsg == WM_CHAR) {
        return DispatchKey(nMsg, wParam, lParam);
    }
    return 0;
}

// A held key with its toggle bit set gives 0x8001, which is -32767 as a short; once released it
// gives 1.
short GetKeyState(int nVirtKey) {
    BYTE state = g_keyState[nVirtKey & 0xFF];
    return static_cast<short>((state & 0x80 ? 0x8000 : 0) | (state & 0x01));
}

// The same table serves both calls, so a key still waiting in the queue does not show here either.
short GetAsyncKeyState(int nVirtKey) {
    return GetKeyState(nVirtKey);
}

BOOL GetCursorPos(POINT* pPoint) {
    if (pPoint == nullptr) {
        return FALSE;
    }
    *pPoint = g_ptCursor;
    return TRUE;
}

// Toggle bits are cleared as well, but the pointer's last position stays.
void ResetInputState() {
    memset(g_keyState, 0, sizeof(g_keyState));
    g_lastPress = CLastPress();
    g_bAltCombined = false;
}

// Looks one level down only, unlike WindowFromPoint, and may send WM_NCHITTEST to the children.
HWND ChildWindowFromPoint(HWND hParent, POINT ptClient) {
    RECT rc;
    if (!GetClientRect(hParent, &rc) || !CRect(rc).PtInRect(ptClient)) {
        return nullptr;
    }
    HWND hChild = HitChild(hParent, ptClient);
    return hChild != nullptr ? hChild : hParent;
}

HWND WindowFromPoint(POINT ptScreen) {
    CWindowManager& manager = CWindowManager::Get();
    std::vector<HWND> tops = manager.GetTopLevelWindows();
    for (HWND hTop : tops) {
        CWindowObject* pTop = manager.Find(hTop);
        if (pTop == nullptr || !(pTop->m_dwStyle & WS_VISIBLE) ||
            !pTop->m_rect.PtInRect(ptScreen)) {
            continue;
        }
        HWND hWnd = hTop;
        // Goes one level deeper each time, converting the screen point afresh for each parent,
        // until no child takes it. The top-level window itself is not sent WM_NCHITTEST.
        for (;;) {
            CPoint ptClient = ptScreen;
            ScreenToClient(hWnd, &ptClient);
            HWND hChild = HitChild(hWnd, ptClient);
            if (hChild == nullptr) {
                return hWnd;
            }
            hWnd = hChild;
        }
    }
    return nullptr;
}

UINT GetDoubleClickTime() {
    return 500;
}
