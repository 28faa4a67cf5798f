/*
 * Runs a button window from creation to click. WM_NCCREATE gives the window its CButtonData; later
 * messages change that record and invalidate the window, so that PaintButton shows the new state.
 * Mouse and space-key input pass through the tracking, space and pushed flags first, and a
 * completed press, or BM_CLICK, reaches Click, which updates the check and tells the parent.
 * Losing the capture or the focus clears the flags without a click. The kind of button is read
 * from the window style whenever it is needed, so a BM_SETSTYLE takes effect at once.
 */
#include "platform/ui/ButtonClass.h"

#include <memory>

#include "platform/ui/ControlDraw.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowStyles.h"

namespace {

// Keeps only the kind bits; others in the style, such as WS_GROUP, would make comparisons with the
// BS_ values fail.
UINT ButtonType(HWND hWnd) {
    return static_cast<UINT>(GetWindowLongPtr(hWnd, GWL_STYLE)) & BS_TYPEMASK;
}

// Gives null when the window has no record or one of another control class, so UncheckGroup can
// walk over mixed siblings.
CButtonData* Data(HWND hWnd) {
    return dynamic_cast<CButtonData*>(GetWindowData(hWnd));
}

void SetPushed(HWND hWnd, CButtonData* pData, bool bPushed) {
    // Redraws only on a change, since WM_MOUSEMOVE and a repeating space key ask for the same
    // state over and over.
    if (pData->m_bPushed != bPushed) {
        pData->m_bPushed = bPushed;
        InvalidateRect(hWnd, nullptr, TRUE);
    }
}

bool PointInClient(HWND hWnd, LPARAM lParam) {
    RECT rc;
    GetClientRect(hWnd, &rc);
    // The coordinates are signed: with the capture held, the pointer may be left of or above the
    // button, and -1 must not turn into 65535.
    return CRect(rc).PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) != FALSE;
}

// An automatic radio button that is checked clears the others of its group:
// the siblings from the nearest WS_GROUP control at or before it up to the
// next one.
void UncheckGroup(HWND hWnd) {
    HWND hFirst = hWnd;
    // Without any WS_GROUP control before the button, the group starts at the first sibling.
    while (!(GetWindowLongPtr(hFirst, GWL_STYLE) & WS_GROUP)) {
        HWND hPrev = GetWindow(hFirst, GW_HWNDPREV);
        if (hPrev == nullptr) {
            break;
        }
        hFirst = hPrev;
    }
    for (HWND hOther = hFirst; hOther != nullptr; hOther = GetWindow(hOther, GW_HWNDNEXT)) {
        // The first control may carry WS_GROUP itself, so it is exempt from the end test. With
        // siblings A (WS_GROUP), B, C and D (WS_GROUP), a click on C clears A and B and stops at
        // D.
        if (hOther != hFirst && (GetWindowLongPtr(hOther, GWL_STYLE) & WS_GROUP)) {
            break;
        }
        CButtonData* pOther = Data(hOther);
        if (hOther != hWnd && pOther != nullptr && ButtonType(hOther) == BS_AUTORADIOBUTTON &&
            pOther->m_nCheck != BST_UNCHECKED) {
            pOther->m_nCheck = BST_UNCHECKED;
            InvalidateRect(hOther, nullptr, TRUE);
        }
    }
}

// The button's own part of a click, then the notification. The parent's
// handler may destroy the button, so nothing touches it afterwards.
void Click(HWND hWnd) {
    CButtonData* pData = Data(hWnd);
    if (pData == nullptr) {
        return;
    }
    switch (ButtonType(hWnd)) {
        case BS_AUTOCHECKBOX:
            // An indeterminate state, which BM_SETCHECK can set, also becomes checked.
            pData->m_nCheck = pData->m_nCheck == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
            break;
        case BS_AUTO3STATE:
            // Goes from unchecked (0) to checked (1) to indeterminate (2) and back to 0.
            pData->m_nCheck = (pData->m_nCheck + 1) % 3;
            break;
        case BS_AUTORADIOBUTTON:
            pData->m_nCheck = BST_CHECKED;
            UncheckGroup(hWnd);
            break;
        // The other kinds keep their check state; the parent is only notified.
        default:
            break;
    }
    InvalidateRect(hWnd, nullptr, TRUE);
    // The check state is already updated here, so a parent that asks for it while handling
    // BN_CLICKED gets the new value.
    HWND hParent = GetParent(hWnd);
    if (hParent != nullptr) {
        SendMessage(hParent, WM_COMMAND,
                    MAKEWPARAM(static_cast<UINT>(GetDlgCtrlID(hWnd)), BN_CLICKED),
                    reinterpret_cast<LPARAM>(hWnd));
    }
}

// The default and the plain push button answer differently so that dialog code can move the
// default mark between them. A group box answers as static text and is not taken for a button.
UINT DlgCode(HWND hWnd) {
    switch (ButtonType(hWnd)) {
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON:
        case BS_OWNERDRAW:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX:
            return DLGC_STATIC;
        default:
            return DLGC_BUTTON;
    }
}

}  // namespace

LRESULT ButtonWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_NCCREATE) {
        SetWindowData(hWnd, std::make_unique<CButtonData>());
        return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
    CButtonData* pData = Data(hWnd);
    // Messages that come before WM_NCCREATE has stored the record get default handling, as
    // everything below uses pData.
    if (pData == nullptr) {
        return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
    bool bGroupBox = ButtonType(hWnd) == BS_GROUPBOX;
    switch (nMsg) {
        case WM_GETDLGCODE:
            return DlgCode(hWnd);
        case WM_NCHITTEST:
            // A group box frames other controls; the pointer reaches them.
            return bGroupBox ? HTTRANSPARENT : HTCLIENT;
        case WM_PAINT:
            PaintButton(hWnd);
            return 0;
        case WM_ERASEBKGND:
            // A group box frames what lies inside it and keeps it.
            if (bGroupBox) {
                return 1;
            }
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
        case WM_SETFOCUS:
        case WM_ENABLE:
            // The focus rectangle and the grey text come and go.
            InvalidateRect(hWnd, nullptr, TRUE);
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (bGroupBox) {
                return 0;
            }
            pData->m_bTracking = true;
            SetCapture(hWnd);
            SetFocus(hWnd);
            // SetFocus runs handlers of other windows, which may destroy this button, so the
            // record is fetched again before it is written.
            if ((pData = Data(hWnd)) != nullptr) {
                SetPushed(hWnd, pData, true);
            }
            return 0;
        case WM_MOUSEMOVE:
            if (pData->m_bTracking && GetCapture() == hWnd) {
                SetPushed(hWnd, pData, PointInClient(hWnd, lParam));
            }
            return 0;
        case WM_LBUTTONUP: {
            if (!pData->m_bTracking) {
                return 0;
            }
            // Decided first, because the next lines clear m_bPushed, and so does the
            // WM_CAPTURECHANGED that releasing the capture can bring.
            bool bClick = pData->m_bPushed && PointInClient(hWnd, lParam);
            pData->m_bTracking = false;
            SetPushed(hWnd, pData, false);
            if (GetCapture() == hWnd) {
                ReleaseCapture();
            }
            if (bClick) {
                Click(hWnd);
            }
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && !bGroupBox) {
                pData->m_bSpaceDown = true;
                SetPushed(hWnd, pData, true);
            }
            return 0;
        case WM_KEYUP:
            // A release counts only if the key also went down here: space pressed elsewhere and
            // released after the focus arrives clicks nothing.
            if (wParam == VK_SPACE && pData->m_bSpaceDown) {
                pData->m_bSpaceDown = false;
                SetPushed(hWnd, pData, false);
                Click(hWnd);
            }
            return 0;
        case WM_CAPTURECHANGED:
        case WM_CANCELMODE:
        case WM_KILLFOCUS:
            if (nMsg == WM_KILLFOCUS) {
                InvalidateRect(hWnd, nullptr, TRUE);
            }
            // Abandons a press in progress; with both flags cleared, a later release of the mouse
            // or the key does not click.
            pData->m_bTracking = false;
            pData->m_bSpaceDown = false;
            SetPushed(hWnd, pData, false);
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
        case BM_CLICK:
            // BM_CLICK is sent directly and skips the input path that drops clicks for disabled
            // windows, so the test is made here.
            if (!bGroupBox && CWindowManager::Get().IsEnabledForInput(hWnd)) {
                Click(hWnd);
            }
            return 0;
        case BM_GETCHECK:
            return pData->m_nCheck;
        case BM_SETCHECK:
            // Changes this button alone. Clearing the rest of a radio group happens only in Click.
            pData->m_nCheck = static_cast<int>(wParam) & 3;
            InvalidateRect(hWnd, nullptr, TRUE);
            return 0;
        case BM_GETSTATE:
            // The check sits in the low two bits with the flags above it: checked, pushed and
            // focused together give 1 | 4 | 8 = 13.
            return pData->m_nCheck | (pData->m_bPushed ? BST_PUSHED : 0) |
                   (GetFocus() == hWnd ? BST_FOCUS : 0);
        case BM_SETSTATE:
            SetPushed(hWnd, pData, wParam != 0);
            return 0;
        case BM_SETSTYLE: {
            DWORD dwStyle = static_cast<DWORD>(GetWindowLongPtr(hWnd, GWL_STYLE));
            // Replaces the low word, which holds the BS_ bits, and keeps the WS_ bits above it:
            // 0x50010000 with a wParam of 1 becomes 0x50010001.
            dwStyle = (dwStyle & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFFu);
            SetWindowLongPtr(hWnd, GWL_STYLE, static_cast<LONG_PTR>(dwStyle));
            if (lParam != 0) {
                InvalidateRect(hWnd, nullptr, TRUE);
            }
            return 0;
        }
        default:
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
}
