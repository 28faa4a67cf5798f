// The window functions in the original platform's manner, over the window
// manager: creation and destruction, the tree, text, state, geometry, focus,
// capture, sending and painting. (Posting and the queue are in
// MessageQueue.h.)
//
// Every function takes any handle: one that names no window (null, or a window
// destroyed since) makes it fail quietly with the result it documents, never
// touch freed memory. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <memory>

#include "platform/base/Types.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/WinDef.h"

class CWindowData;

// Creates a window of a registered class. A child (WS_CHILD) needs a valid
// hWndParent and takes its position in the parent's client coordinates; for a
// top-level window hWndParent becomes the owner (its top-level ancestor) and
// the position is on the screen. pParam arrives as CREATESTRUCT's
// lpCreateParams. On success returns the handle; null on failure.
HWND CreateWindowEx(DWORD dwExStyle, const char* pszClassName, const char* pszWindowName,
                    DWORD dwStyle, int x, int y, int cx, int cy, HWND hWndParent, UINT nID,
                    void* pParam = nullptr);
// See CWindowManager::Destroy. Returns FALSE for a handle that names no window.
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);

// Delivers the message at once through the dispatch point and returns the
// handler's result; 0 for a handle that names no window.
LRESULT SendMessage(HWND hWnd, UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0);

// The parent of a child; the owner of a top-level window; null otherwise.
HWND GetParent(HWND hWnd);
// The window in the given relation (GW_ in WindowStyles.h), or null.
HWND GetWindow(HWND hWnd, UINT nCmd);
// The topmost visible, enabled window with a caption that hWnd owns,
// directly or through other owned windows (the dialog a person is working
// in); hWnd itself when it owns none; null when hWnd names no window.
HWND GetLastActivePopup(HWND hWnd);
BOOL IsChild(HWND hWndParent, HWND hWnd);
// The first child of hDlg, in z-order, whose id is nID; null when none.
HWND GetDlgItem(HWND hDlg, int nID);
// The window's id, or 0.
int GetDlgCtrlID(HWND hWnd);
// Copies the class name, terminated, into at most nMaxCount bytes. Returns
// the bytes copied without the NUL; 0 on failure.
int GetClassName(HWND hWnd, char* pszBuffer, int nMaxCount);

// Text goes through WM_SETTEXT and WM_GETTEXT, so a window's own handling of
// them is honoured. GetWindowText copies at most nMaxCount - 1 bytes and a
// NUL; it returns the bytes copied (0 when nMaxCount < 1 or on failure).
BOOL SetWindowText(HWND hWnd, const char* pszText);
int GetWindowText(HWND hWnd, char* pszBuffer, int nMaxCount);
int GetWindowTextLength(HWND hWnd);
// The same on the child of hDlg with id nID; FALSE or 0 when there is none.
BOOL SetDlgItemText(HWND hDlg, int nID, const char* pszText);
UINT GetDlgItemText(HWND hDlg, int nID, char* pszBuffer, int nMaxCount);
LRESULT SendDlgItemMessage(HWND hDlg, int nID, UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0);

// Sets or clears WS_DISABLED. Disabling first sends WM_CANCELMODE (which
// releases a capture); a change sends WM_ENABLE. Returns nonzero when the
// window was disabled before, 0 when it was enabled or on failure.
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
// The window's own state; a disabled parent also keeps input from it (see
// CWindowManager::IsEnabledForInput).
BOOL IsWindowEnabled(HWND hWnd);
// SW_HIDE clears WS_VISIBLE, every other command sets it; a change sends
// WM_SHOWWINDOW. Returns nonzero when the window was visible before.
BOOL ShowWindow(HWND hWnd, int nCmdShow);
// TRUE when the window and every parent above it have WS_VISIBLE.
BOOL IsWindowVisible(HWND hWnd);

#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_ID (-12)
#define GWLP_USERDATA (-21)
// Style, extended style, id or user data; 0 for another index or on failure.
// Setting returns the previous value. Setting the style changes the bits
// only: no message is sent (EnableWindow and ShowWindow send theirs).
LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex);
LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR lValue);

// Rectangles in pixels. The client area is the whole window (windows have no
// frame yet), so the client rectangle is (0, 0, width, height). A window's
// rectangle is given on the screen.
BOOL GetWindowRect(HWND hWnd, RECT* pRect);
BOOL GetClientRect(HWND hWnd, RECT* pRect);
// Moves and sizes; x and y are in the parent's client coordinates for a
// child. Sends WM_MOVE and WM_SIZE when they change.
BOOL MoveWindow(HWND hWnd, int x, int y, int cx, int cy, BOOL bRepaint = TRUE);
BOOL ClientToScreen(HWND hWnd, POINT* pPoint);
BOOL ScreenToClient(HWND hWnd, POINT* pPoint);

// The keyboard focus. SetFocus sends WM_KILLFOCUS to the old focus window
// (wParam: the new one) and WM_SETFOCUS to the new (wParam: the old one);
// null removes the focus. Returns the previous focus window; null also when
// hWnd names no window (nothing changes then).
HWND SetFocus(HWND hWnd);
HWND GetFocus();
// The mouse capture. The window that loses it gets WM_CAPTURECHANGED (lParam:
// the new holder). SetCapture returns the previous holder.
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();

// Adds pRect (client coordinates; null: the whole client) to the window's
// update area; bErase asks for WM_ERASEBKGND before the paint. See Paint.h.
BOOL InvalidateRect(HWND hWnd, const RECT* pRect, BOOL bErase);
// Sends WM_PAINT at once to the window and to its visible descendants that
// need paint, parents first; hidden windows are skipped. See Paint.h.
BOOL UpdateWindow(HWND hWnd);

// The class procedure's own data for the window (see CWindowData), or null;
// the window object owns it. Setting replaces and deletes the old data; for a
// handle that names no window the data is deleted.
CWindowData* GetWindowData(HWND hWnd);
void SetWindowData(HWND hWnd, std::unique_ptr<CWindowData> pData);

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
// The screen's width or height; 0 for another index.
int GetSystemMetrics(int nIndex);
// Sets the screen that top-level windows are placed and centred on (1024 by
// 768 unless set).
void SetScreenSize(int cx, int cy);

FERRY_END_EXPORTS
