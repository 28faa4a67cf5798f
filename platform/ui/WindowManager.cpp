/*
 * Owns the live windows in a map from handle to object and carries them from creation through
 * messages to destruction. Create enters a window in the map and the tree before sending its first
 * messages, Dispatch hands each message to the attached CWnd or else to the class procedure, and
 * DestroyTree takes a window down with all it owns and contains. Handlers may create or destroy
 * windows at any point, so code here keeps handles across a dispatch and looks the object up again
 * afterwards.
 */
#include "platform/ui/WindowManager.h"

#include <algorithm>

#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowStyles.h"
#include "platform/ui/render/Surface.h"

CWindowObject::~CWindowObject() {
    // The stand-in only names the window; it must not try to destroy it.
    if (m_pWrapper) {
        m_pWrapper->m_hWnd = nullptr;
    }
}

CWindowManager& CWindowManager::Get() {
    static CWindowManager* s_pManager = new CWindowManager;
    return *s_pManager;
}

// The map owns the object, so the pointer is borrowed and dies when DestroyTree erases the entry.
// Look it up again after anything that dispatches a message.
CWindowObject* CWindowManager::Find(HWND hWnd) const {
    if (hWnd == nullptr) {
        return nullptr;
    }
    auto it = m_windows.find(reinterpret_cast<UINT_PTR>(hWnd));
    return it == m_windows.end() ? nullptr : it->second.get();
}

BOOL CWindowManager::IsInputMessage(UINT nMsg) {
    return (nMsg >= WM_KEYFIRST && nMsg <= WM_KEYLAST) ||
           (nMsg >= WM_MOUSEFIRST && nMsg <= WM_MOUSELAST);
}

// Follows parents, not owners, so a dialog still gets input while the window that owns it is
// disabled. A handle that names no window yields TRUE; Dispatch has ruled that out before it asks.
BOOL CWindowManager::IsEnabledForInput(HWND hWnd) const {
    const CWindowObject* pObject = Find(hWnd);
    while (pObject != nullptr) {
        if (pObject->m_dwStyle & WS_DISABLED) {
            return FALSE;
        }
        pObject = Find(pObject->m_hParent);
    }
    return TRUE;
}

BOOL CWindowManager::IsDrawnEnabled(HWND hWnd) const {
    const CWindowObject* pObject = Find(hWnd);
    while (pObject != nullptr) {
        if (pObject->m_dwStyle & WS_DISABLED) {
            return FALSE;
        }
        const CWindowObject* pParent = Find(pObject->m_hParent);
        // The climb stops below the top-level window. A button in a disabled frame thus still
        // counts as drawn enabled, though IsEnabledForInput refuses it input; a disabled panel
        // between the two makes both answer FALSE.
        pObject = pParent != nullptr && (pParent->m_dwStyle & WS_CHILD) ? pParent : nullptr;
    }
    return TRUE;
}

HWND CWindowManager::Create(const CREATESTRUCT& cs, CWnd* pAttach) {
    WNDCLASS wc;
    if (cs.lpszClass == nullptr || !GetClassInfo(cs.lpszClass, &wc)) {
        return nullptr;
    }
    // A CWnd stands for one window at a time; attaching it again would leave the first window
    // pointing at an object that names another.
    if (pAttach != nullptr && (pAttach->m_hWnd != nullptr)) {
        return nullptr;
    }
    bool bChild = (cs.style & WS_CHILD) != 0;
    CWindowObject* pParent = Find(cs.hwndParent);
    // A window being destroyed takes no new children: they would outlive it.
    if (bChild && (pParent == nullptr || pParent->m_bDestroying)) {
        return nullptr;
    }

    auto pObject = std::make_unique<CWindowObject>();
    UINT_PTR nHandle = m_nNextHandle++;
    HWND hWnd = reinterpret_cast<HWND>(nHandle);
    pObject->m_hWnd = hWnd;
    pObject->m_nID = cs.nID;
    pObject->m_strText = cs.lpszName != nullptr ? cs.lpszName : "";
    pObject->m_strClassName = wc.lpszClassName;
    pObject->m_pfnDefProc = wc.lpfnWndProc;
    // Position and size become edges: x 10, y 20, cx 100, cy 30 give the rectangle (10, 20, 110,
    // 50).
    pObject->m_rect = CRect(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy);
    pObject->m_dwStyle = cs.style;
    pObject->m_dwExStyle = cs.dwExStyle;
    if (bChild) {
        pObject->m_hParent = cs.hwndParent;
        pParent->m_children.push_back(hWnd);
    } else {
        // An owned window is owned by its owner's top-level ancestor.
        HWND hOwner = cs.hwndParent;
        // Given a button inside a panel inside a frame, the loop steps up twice and settles on the
        // frame. A handle that names no window ends it at once, and the new window has no owner.
        while (CWindowObject* pOwner = Find(hOwner)) {
            if (pOwner->m_hParent == nullptr) {
                break;
            }
            hOwner = pOwner->m_hParent;
        }
        pObject->m_hOwner = Find(hOwner) != nullptr ? hOwner : nullptr;
        m_topLevel.insert(m_topLevel.begin(), hWnd);
    }
    // The link is made before any message goes out, so that pAttach's WindowProc already receives
    // WM_NCCREATE and WM_CREATE.
    if (pAttach != nullptr) {
        pObject->m_pWnd = pAttach;
        pAttach->m_hWnd = hWnd;
    }
    // Dispatch finds windows through the map, so the entry must exist before the first message.
    // The move leaves pObject empty from here on.
    m_windows.emplace(nHandle, std::move(pObject));

    CREATESTRUCT csCopy = cs;
    csCopy.lpszClass = wc.lpszClassName;
    // WM_NCCREATE refuses with 0, WM_CREATE with -1. The Find between them skips WM_CREATE if the
    // first handler destroyed the window. A refusal runs the full teardown, including
    // PostNcDestroy on pAttach.
    if (Dispatch(hWnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&csCopy)) == 0 ||
        (Find(hWnd) != nullptr &&
         Dispatch(hWnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&csCopy)) == -1)) {
        Destroy(hWnd);
        return nullptr;
    }
    return Find(hWnd) != nullptr ? hWnd : nullptr;
}

LRESULT CWindowManager::Dispatch(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr) {
        return 0;
    }
    if (IsInputMessage(nMsg) && !IsEnabledForInput(hWnd)) {
        return 0;
    }
    // Nested sends each see their own message in Default(); the outer one is
    // restored when they return.
    MSG saved = m_currentMsg;
    m_currentMsg = MSG{hWnd, nMsg, wParam, lParam};
    LRESULT lResult;
    // The handler may destroy the window, so pObject is not touched once either call has been
    // made.
    if (pObject->m_pWnd != nullptr) {
        lResult = pObject->m_pWnd->WindowProc(nMsg, wParam, lParam);
    } else {
        lResult = CallWindowProc(pObject->m_pfnDefProc, hWnd, nMsg, wParam, lParam);
    }
    m_currentMsg = saved;
    return lResult;
}

BOOL CWindowManager::Destroy(HWND hWnd) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr || pObject->m_bDestroying) {
        return FALSE;
    }
    DestroyTree(hWnd);
    return TRUE;
}

// Order: owned windows, WM_DESTROY, children, WM_NCDESTROY, then the object itself. A parent's
// WM_DESTROY handler can therefore still reach its children. The m_bDestroying flag, set first,
// makes a nested DestroyWindow on the same window fail instead of starting over.
void CWindowManager::DestroyTree(HWND hWnd) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr || pObject->m_bDestroying) {
        return;
    }
    pObject->m_bDestroying = true;

    // Owned windows go first, as they cannot outlive their owner.
    std::vector<HWND> owned;
    // The handles are gathered first because each DestroyTree removes entries from m_topLevel,
    // which would upset a loop running over it.
    for (HWND hTop : m_topLevel) {
        CWindowObject* pTop = Find(hTop);
        if (pTop != nullptr && pTop->m_hOwner == hWnd) {
            owned.push_back(hTop);
        }
    }
    for (HWND hOwned : owned) {
        DestroyTree(hOwned);
    }

    if (m_hCapture == hWnd) {
        m_hCapture = nullptr;
    }
    if (m_hFocus == hWnd) {
        m_hFocus = nullptr;
    }
    Dispatch(hWnd, WM_DESTROY, 0, 0);

    // A handler may have destroyed children already; walk a copy.
    pObject = Find(hWnd);
    if (pObject == nullptr) {
        return;
    }
    std::vector<HWND> children = pObject->m_children;
    for (HWND hChild : children) {
        DestroyTree(hChild);
    }

    Dispatch(hWnd, WM_NCDESTROY, 0, 0);

    pObject = Find(hWnd);
    if (pObject == nullptr) {
        return;
    }
    CWnd* pWnd = pObject->m_pWnd;
    if (pWnd != nullptr) {
        pObject->m_pWnd = nullptr;
        pWnd->m_hWnd = nullptr;
    }
    // Cleared a second time, since handlers run since the first clearing may have given this
    // window the capture or the focus again.
    if (m_hCapture == hWnd) {
        m_hCapture = nullptr;
    }
    if (m_hFocus == hWnd) {
        m_hFocus = nullptr;
    }
    // Must come before the erase, which frees pObject.
    Unlink(pObject);
    m_windows.erase(reinterpret_cast<UINT_PTR>(hWnd));

    if (pWnd != nullptr) {
        // The application must not keep naming a main window that is gone.
        AfxForgetMainWnd(pWnd);
        // Comes last, with the window already out of the map and the CWnd's handle null, because
        // an override may delete the CWnd. Nothing may use pWnd after it.
        pWnd->PostNcDestroy();
    }
}

// Covers both kinds of window: a top-level one has no parent to find, and for a child the removal
// from m_topLevel matches nothing.
void CWindowManager::Unlink(CWindowObject* pObject) {
    HWND hWnd = pObject->m_hWnd;
    if (CWindowObject* pParent = Find(pObject->m_hParent)) {
        auto& siblings = pParent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hWnd), siblings.end());
    }
    m_topLevel.erase(std::remove(m_topLevel.begin(), m_topLevel.end(), hWnd), m_topLevel.end());
}
