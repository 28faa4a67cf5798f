// Painting: what needs drawing, when it is drawn, and the images it lands in.
//
// Each window keeps an update rectangle (the union of what was invalidated,
// in client coordinates) and whether its background must be erased first.
// Painting happens when the queue is idle (a modal run paints before it
// waits for input; AfxPaintPendingWindows does the same for other loops) or
// at once by UpdateWindow and RedrawWindow: each visible window that needs it
// gets WM_PAINT, a parent before its children, and children from the bottom
// of the z-order up, so the top one ends on top. Whatever a window paints
// over makes the windows above it in that area paint again. A window's
// WM_PAINT handler calls BeginPaint (or makes a CPaintDC), which sends
// WM_ERASEBKGND when the background must be erased and validates the window;
// a handler that does not leaves the default handling to do both.
//
// Each top-level window renders into its own image, as large as its client
// area and owned by the window; a child draws into its top-level window's
// image, clipped to itself and to every parent above it. A hidden window is
// not painted, and nothing is drawn for windows hidden behind others on the
// screen (each top-level image is whole). UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/OwnerDraw.h"
#include "platform/ui/WinDef.h"

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;   // TRUE when WM_ERASEBKGND was not answered nonzero
    RECT rcPaint;  // the area to paint, client coordinates
};

// Starts a window's paint: returns a context clipped to the update area (the
// whole client when nothing was invalidated), after WM_ERASEBKGND when an
// erase is due, and validates the window. Null for a handle that names no
// window. The context lives until EndPaint.
HDC BeginPaint(HWND hWnd, PAINTSTRUCT* pPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* pPaint);

// InvalidateRect (declared in WindowApi.h) adds pRect (null: the whole
// client) to the update area, and to the children's under it; bErase asks
// for WM_ERASEBKGND first.
// The default handling of WM_ERASEBKGND: fills the context's clip with the
// window class's background (the button face for dialogs, buttons and
// statics; the window colour for the rest). Returns 1.
LRESULT AfxEraseBackground(HWND hWnd, HDC hDC);

// Removes pRect (null: everything) from the update area.
BOOL ValidateRect(HWND hWnd, const RECT* pRect);
// The update area's bounds in *pRect (may be null); TRUE when it is not
// empty. bErase is not used.
BOOL GetUpdateRect(HWND hWnd, RECT* pRect, BOOL bErase = FALSE);

#define RDW_INVALIDATE 0x0001u
#define RDW_INTERNALPAINT 0x0002u
#define RDW_ERASE 0x0004u
#define RDW_VALIDATE 0x0008u
#define RDW_NOERASE 0x0020u
#define RDW_NOCHILDREN 0x0040u
#define RDW_ALLCHILDREN 0x0080u
#define RDW_UPDATENOW 0x0100u
#define RDW_ERASENOW 0x0200u
#define RDW_FRAME 0x0400u
// Invalidates (RDW_INVALIDATE, RDW_ERASE) or validates (RDW_VALIDATE)
// pRect (null: the client), then paints at once with RDW_UPDATENOW or
// RDW_ERASENOW. Children are always included. FALSE for a bad handle.
BOOL RedrawWindow(HWND hWnd, const RECT* pRect = nullptr, UINT nFlags = RDW_INVALIDATE | RDW_ERASE);

// A context on the window's whole client area outside any paint (as
// CClientDC), for measuring text or drawing at once. Null for a bad handle.
// Every GetDC needs its ReleaseDC, which frees the context and returns 1 (0
// for a context GetDC did not make).
HDC GetDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);

// The live display's hook: called with the top-level window whose image
// UpdateWindow has just painted into, so that the display can show it at
// once (a progress window paints outside any modal run). Null for none.
// Returns the previous hook.
typedef void (*AFX_PRESENT_HOOK)(HWND hTopLevel);
AFX_PRESENT_HOOK AfxSetPresentHook(AFX_PRESENT_HOOK pfnHook);

// Paints every visible top-level window that needs it. Returns how many
// windows got WM_PAINT.
int AfxPaintPendingWindows();

// The image of hWnd's top-level window, as last painted (painting what is
// pending first): the colour at (x, y) of hWnd's client area, or CLR_INVALID
// outside the window or its image. For tests.
COLORREF AfxGetWindowPixel(HWND hWnd, int x, int y);
// Saves the image of hWnd's top-level window as a PNG file, after painting
// what is pending. Returns FALSE with the reason in *pstrReason (may be null)
// when there is no such window or the file cannot be written.
BOOL AfxSaveWindowImage(HWND hWnd, const char* pszPath, CString* pstrReason = nullptr);

FERRY_END_EXPORTS
