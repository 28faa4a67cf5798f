/*
 * Keeps the table that ties a class name to a procedure and a style, and supplies the message
 * handling that classes fall back on. CWindowManager::Create looks a class up through GetClassInfo
 * and copies its procedure into the new window, so the table is not consulted again when messages
 * are dispatched. DefWindowProc works on the CWindowObject that the manager finds for the handle,
 * and may send a message on to the parent, whose handler can run before the child's own default is
 * applied.
 */
#include "platform/ui/WindowClass.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/ui/ButtonClass.h"
#include "platform/ui/ComboBoxClass.h"
#include "platform/ui/ControlDraw.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/CurrentCursor.h"
#include "platform/ui/EditClass.h"
#include "platform/ui/ListBoxClass.h"
#include "platform/ui/ListViewClass.h"
#include "platform/ui/ListViewMessages.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Messages.h"
#include "platform/ui/OwnerDraw.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowManager.h"
#include "platform/ui/WindowStyles.h"

namespace {

// One row of the table. strName holds its own copy of the name, so a caller's WNDCLASS need not
// outlive the registration; bBuiltIn makes UnregisterClass refuse the row.
struct CClassEntry {
    CString strName;
    WNDPROC pfnProc;
    UINT nStyle;
    bool bBuiltIn;
};

LRESULT StaticWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_GETDLGCODE) {
        return DLGC_STATIC;
    }
    if (nMsg == WM_NCHITTEST) {
        // A label lets the pointer through to what lies below it.
        return HTTRANSPARENT;
    }
    LRESULT lResult = 0;
    // A true result means the message was dealt with and lResult holds the answer; anything else
    // falls through to the default handling, which is where the label's text is stored.
    if (StaticDrawingProc(hWnd, nMsg, wParam, lParam, &lResult)) {
        return lResult;
    }
    return DefWindowProc(hWnd, nMsg, wParam, lParam);
}

// The lambda runs once, on the first call, so the built-in names are taken before RegisterClass
// can add any. The vector is never deleted and therefore stays usable while static objects are
// destroyed at exit.
std::vector<CClassEntry>& Registry() {
    static std::vector<CClassEntry>* s_pRegistry = [] {
        auto* pRegistry = new std::vector<CClassEntry>;
        pRegistry->push_back({WC_BUTTON, &ButtonWndProc, CS_DBLCLKS, true});
        pRegistry->push_back({WC_STATIC, &StaticWndProc, 0, true});
        pRegistry->push_back({WC_EDIT, &EditWndProc, CS_DBLCLKS, true});
        pRegistry->push_back({WC_LISTBOX, &ListBoxWndProc, CS_DBLCLKS, true});
        pRegistry->push_back({WC_COMBOBOX, &ComboBoxWndProc, CS_DBLCLKS, true});
        pRegistry->push_back({WC_SCROLLBAR, &ScrollBarWndProc, CS_DBLCLKS, true});
        pRegistry->push_back({WC_LISTVIEW, &ListViewWndProc, CS_DBLCLKS, true});
        pRegistry->push_back({WC_MENUBAR, &MenuBarWndProc, 0, true});
        pRegistry->push_back({WC_MENUPOPUP, &MenuPopupWndProc, 0, true});
        pRegistry->push_back({WC_DIALOG, &DefDlgProc, 0, true});
        pRegistry->push_back({WC_AFXWND, &DefWindowProc, 0, true});
        return pRegistry;
    }();
    return *s_pRegistry;
}

// The pointer refers into the vector, where adding or removing a class can move the rows, so use
// it at once and do not keep it.
CClassEntry* FindClass(const char* pszName) {
    if (pszName == nullptr) {
        return nullptr;
    }
    for (CClassEntry& entry : Registry()) {
        if (entry.strName.CompareNoCase(pszName) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

// The tests run left to right: the null checks must come before the name is read and looked up. As
// the lookup ignores case, registering "BUTTON" fails because "Button" is already there.
BOOL RegisterClass(const WNDCLASS* pWndClass) {
    if (pWndClass == nullptr || pWndClass->lpfnWndProc == nullptr ||
        pWndClass->lpszClassName == nullptr || pWndClass->lpszClassName[0] == '\0' ||
        FindClass(pWndClass->lpszClassName) != nullptr) {
        return FALSE;
    }
    Registry().push_back(
        {pWndClass->lpszClassName, pWndClass->lpfnWndProc, pWndClass->style, false});
    return TRUE;
}

BOOL UnregisterClass(const char* pszClassName) {
    std::vector<CClassEntry>& registry = Registry();
    for (auto it = registry.begin(); it != registry.end(); ++it) {
        if (it->strName.CompareNoCase(pszClassName) == 0) {
            if (it->bBuiltIn) {
                return FALSE;
            }
            // Erasing invalidates the iterator, so the loop must not go on after this.
            registry.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

// On failure *pWndClass is left untouched. The name handed back is the registered spelling: asking
// for "edit" yields "Edit", which Create then stores in the window.
BOOL GetClassInfo(const char* pszClassName, WNDCLASS* pWndClass) {
    const CClassEntry* pEntry = FindClass(pszClassName);
    if (pEntry == nullptr || pWndClass == nullptr) {
        return FALSE;
    }
    pWndClass->style = pEntry->nStyle;
    pWndClass->lpfnWndProc = pEntry->pfnProc;
    pWndClass->lpszClassName = pEntry->strName.GetString();
    return TRUE;
}

LRESULT CallWindowProc(WNDPROC pfnProc, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    return pfnProc != nullptr ? pfnProc(hWnd, nMsg, wParam, lParam) : 0;
}

// pObject is good only until a call that can run other handlers, since one of them may destroy the
// window. The cases below therefore read what they need from it before such a call and do not use
// it afterwards.
LRESULT DefWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    CWindowManager& manager = CWindowManager::Get();
    CWindowObject* pObject = manager.Find(hWnd);
    if (pObject == nullptr) {
        return 0;
    }
    switch (nMsg) {
        case WM_NCCREATE:
            // Create treats 0 here as a refusal and destroys the window, so this message cannot
            // share the default answer.
            return TRUE;
        case WM_SETTEXT: {
            const char* pszText = reinterpret_cast<const char*>(lParam);
            pObject->m_strText = pszText != nullptr ? pszText : "";
            // A control shows its text; a top-level window's is its caption,
            // which lies outside the client area.
            if (pObject->m_dwStyle & WS_CHILD) {
                InvalidateRect(hWnd, nullptr, TRUE);
            }
            return TRUE;
        }
        case WM_GETTEXT: {
            char* pszBuffer = reinterpret_cast<char*>(lParam);
            if (pszBuffer == nullptr || wParam == 0) {
                return 0;
            }
            WPARAM nLength = static_cast<WPARAM>(pObject->m_strText.GetLength());
            // One byte is kept for the NUL. With the text "Ferry" (5 bytes) and wParam 4, 3 bytes
            // are copied and 3 is returned; with wParam 10 all 5 are. The test for 0 above keeps
            // the unsigned wParam - 1 from wrapping to a huge count.
            WPARAM nCopy = nLength < wParam - 1 ? nLength : wParam - 1;
            memcpy(pszBuffer, pObject->m_strText.GetString(), nCopy);
            pszBuffer[nCopy] = '\0';
            return static_cast<LRESULT>(nCopy);
        }
        case WM_GETTEXTLENGTH:
            return pObject->m_strText.GetLength();
        case WM_CLOSE:
            DestroyWindow(hWnd);
            return 0;
        case WM_MOUSEWHEEL:
            // A parent that also leaves the wheel to this procedure passes it on in turn, so it
            // climbs until some window handles it or a window without a parent answers 0. An owner
            // is not asked.
            return pObject->m_hParent != nullptr
                       ? SendMessage(pObject->m_hParent, nMsg, wParam, lParam)
                       : 0;
        case WM_CANCELMODE:
            // A window disabled (a modal dialog coming up) or cancelled
            // leaves its open menu too.
            EndMenuOf(hWnd);
            // Only the window's own capture is given up; one held by another window stays.
            if (manager.GetCapture() == hWnd) {
                ReleaseCapture();
            }
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // Nothing is drawn, but the pair is needed: it validates the update area, which would
            // otherwise keep asking for a paint.
            BeginPaint(hWnd, &ps);
            EndPaint(hWnd, &ps);
            return 0;
            case WM_NCHITTEST:
                return HTCLIENT;
            case WM_SETCURSOR: {
                // The parent may choose the cursor for its children.
                HWND hParent = pObject->m_hParent;
                // A parent using this default asks its own parent first, so the question climbs
                // the tree before any arrow is set. A nonzero answer stops the handling at every
                // level below, leaving the chosen cursor alone.
                if (hParent != nullptr && SendMessage(hParent, WM_SETCURSOR, wParam, lParam) != 0) {
                    return TRUE;
                }
                // The low word is the hit-test code. The cast to short restores the sign: HTERROR
                // is -2 in Win32, which LOWORD yields as 65534 and would never match.
                if (static_cast<short>(LOWORD(lParam)) == HTCLIENT ||
                    static_cast<short>(LOWORD(lParam)) == HTERROR) {
                    SetCursor(LoadStandardCursor(IDC_ARROW));
                }
                return FALSE;
            }
            case WM_VKEYTOITEM:
            case WM_CHARTOITEM:
                // The list's own handling of the key.
                return -1;
        }
        case WM_ERASEBKGND:
            return AfxEraseBackground(hWnd, reinterpret_cast<HDC>(wParam));
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_COMPAREITEM:
        case WM_DELETEITEM: {
            // What the parent left unhandled goes to the control's own object.
            LRESULT lResult = 0;
            // lResult stays 0 if no object takes the message, which is the same answer as for an
            // unhandled one.
            AfxReflectOwnerDraw(hWnd, nMsg, wParam, lParam, &lResult);
            return lResult;
        }
        default:
            return 0;
    }
}
