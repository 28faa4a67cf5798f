// The window model's handle and message types.
//
// An HWND names a window object that the window manager owns (see
// WindowManager.h). A handle is a number that is never given out twice in a
// process, so a handle kept past its window's destruction names nothing and
// every call on it fails quietly instead of touching freed memory. The null
// handle names no window. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"
#include "platform/ui/Geometry.h"

struct HWND__;
typedef HWND__* HWND;

// A window class's default procedure: what a window does with a message that
// no attached CWnd handles.
typedef LRESULT (*WNDPROC)(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

// One queued message.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What WM_NCCREATE and WM_CREATE carry in lParam. The texts are valid for the
// duration of those two messages only.
struct CREATESTRUCT {
    void* lpCreateParams;
    UINT nID;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    DWORD style;
    const char* lpszName;
    const char* lpszClass;
    DWORD dwExStyle;
};

#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
// The signed coordinates packed into a mouse message's lParam.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

// The help command that asks for a topic by its context number.
#define HELP_CONTEXT 0x0001L
// Help context numbers of dialogs are this base plus the template number.
#define HID_BASE_RESOURCE 0x00020000UL

FERRY_END_EXPORTS
