// The window manager: it owns every window object and delivers every message.
//
// A window object (CWindowObject) is what an HWND names: its class and default
// procedure, its parent and its children in z-order (the top one first; a new
// child goes to the bottom, so creation order is z-order and tab order), its
// id, text, rectangle, style bits (WS_DISABLED and WS_VISIBLE are its enabled
// and visible states), the per-class data of its class procedure, and the CWnd
// attached to it, if any. The manager owns the objects; a CWnd only refers to
// one through its handle. Top-level windows (no WS_CHILD) have no parent; the
// window given at creation becomes their owner, and destroying an owner
// destroys the windows it owns first.
//
// Dispatch() is the one point through which every message reaches a window,
// sent or posted: it drops mouse and keyboard input aimed at a window that is
// disabled or has a disabled parent, then gives the message to the attached
// CWnd's WindowProc, or to the class's default procedure when none is
// attached. The manager also keeps the focus and capture windows and the size
// of the screen that top-level windows are placed on.
//
// Process-wide, UI thread only. The programming interface is the free
// functions of WindowApi.h and the CWnd class; this header is for the pieces
// of the platform that build on the manager (classes, dialogs, input).
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/WinDef.h"

class CWnd;
class CScrollBarState;
class CSurface;

// A window class procedure's own state for one window (a button's check
// state, a list box's rows). Owned by the window object; deleted with it.
class CWindowData {
public:
    virtual ~CWindowData() = default;
    // The state of the window's scroll bar nBar (SB_VERT, SB_HORZ, or SB_CTL
    // for a scroll bar control), or null when it has none.
    virtual CScrollBarState* GetScrollBar(int /*nBar*/) { return nullptr; }
};

class CWindowObject {
public:
    CWindowObject() = default;
    ~CWindowObject();
    CWindowObject(const CWindowObject&) = delete;
    CWindowObject& operator=(const CWindowObject&) = delete;

    HWND m_hWnd = nullptr;
    HWND m_hParent = nullptr;      // child windows only
    HWND m_hOwner = nullptr;       // top-level windows only
    std::vector<HWND> m_children;  // z-order, top first
    UINT m_nID = 0;
    CString m_strText;
    CString m_strClassName;
    WNDPROC m_pfnDefProc = nullptr;
    // In the parent's client coordinates for a child, on the screen otherwise.
    CRect m_rect;
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;
    LONG_PTR m_lUserData = 0;
    CWnd* m_pWnd = nullptr;  // attached; not owned
    // The stand-in that CWnd::FromHandle gives for a window with no CWnd
    // attached. Owned; it lives as long as the window.
    std::unique_ptr<CWnd> m_pWrapper;
    std::unique_ptr<CWindowData> m_pData;
    bool m_bDestroying = false;
    bool m_bNeedsPaint = true;
    // Painting (Paint.h): the update area in client coordinates (empty
    // while m_bNeedsPaint means the whole client), whether the background
    // is to be erased first, and a top-level window's image.
    CRect m_rcUpdate;
    bool m_bEraseNeeded = true;
    std::unique_ptr<CSurface> m_pSurface;
};

class CWindowManager {
public:
    // The process's manager. It is never destroyed, so that windows still
    // alive at exit do not outlive it.
    static CWindowManager& Get();

    // Creates a window as CreateWindowEx describes. pAttach, when not null, is
    // attached before WM_NCCREATE so that its message map sees the creation.
    // On success returns the new handle; returns null when the class is not
    // registered, a child has no valid parent, or WM_NCCREATE answers FALSE or
    // WM_CREATE answers -1 (the half-made window is destroyed again).
    HWND Create(const CREATESTRUCT& cs, CWnd* pAttach);
    // Destroys the window, the windows it owns and its children: WM_DESTROY
    // goes to a window before its children, WM_NCDESTROY after them. A CWnd
    // attached to a destroyed window is detached and its PostNcDestroy is
    // called. Returns FALSE for a handle that names no window or one already
    // being destroyed.
    BOOL Destroy(HWND hWnd);

    // The window object of hWnd, or null when it names none.
    CWindowObject* Find(HWND hWnd) const;
    // The one dispatch point (see the header comment). Returns the handler's
    // result, or 0 when the handle names no window or input is dropped.
    LRESULT Dispatch(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    // The message being dispatched innermost, for CWnd::Default(); all zero
    // outside any dispatch.
    const MSG& GetCurrentMessage() const { return m_currentMsg; }

    // TRUE when the window and every parent above it are enabled.
    BOOL IsEnabledForInput(HWND hWnd) const;
    // TRUE when the window and every parent below its top-level window are
    // enabled: whether a control looks enabled. A dialog disabled under a
    // modal box takes no input but keeps its controls' looks.
    BOOL IsDrawnEnabled(HWND hWnd) const;
    static BOOL IsInputMessage(UINT nMsg);

    HWND GetFocus() const { return m_hFocus; }
    void SetFocusWindow(HWND hWnd) { m_hFocus = hWnd; }
    HWND GetCapture() const { return m_hCapture; }
    void SetCaptureWindow(HWND hWnd) { m_hCapture = hWnd; }

    // Top-level windows in z-order, the top one first.
    const std::vector<HWND>& GetTopLevelWindows() const { return m_topLevel; }
    int GetWindowCount() const { return static_cast<int>(m_windows.size()); }

    CSize GetScreenSize() const { return m_sizeScreen; }
    void SetScreenSize(int cx, int cy) { m_sizeScreen = CSize(cx, cy); }

private:
    CWindowManager() = default;
    void DestroyTree(HWND hWnd);
    void Unlink(CWindowObject* pObject);

    std::unordered_map<UINT_PTR, std::unique_ptr<CWindowObject>> m_windows;
    std::vector<HWND> m_topLevel;
    UINT_PTR m_nNextHandle = 0x1000;
    HWND m_hFocus = nullptr;
    HWND m_hCapture = nullptr;
    MSG m_currentMsg = {};
    CSize m_sizeScreen = CSize(1024, 768);
};
