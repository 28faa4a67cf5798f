// The cursor in use, and the wait cursor.
//
// SetCursor chooses the shape the pointer shows; windows choose it in
// answer to WM_SETCURSOR, which the input point sends before each mouse
// message when no window holds the capture (so while one does, the pointer
// keeps the shape it had at the press). While the wait cursor is on
// (BeginWaitCursor, counted, so that nested uses balance), the pointer shows
// it whatever the windows choose, and no WM_SETCURSOR is sent. UI thread only.
#pragma once

#include "platform/base/Types.h"
#include "platform/ui/WinDef.h"

#ifndef FERRY_HCURSOR_DEFINED
#define FERRY_HCURSOR_DEFINED
struct HCURSOR__;
typedef HCURSOR__* HCURSOR;
#endif

// The system's cursors, by the numbers LoadCursor takes with no module.
#define IDC_ARROW 32512
#define IDC_IBEAM 32513
#define IDC_WAIT 32514

// A system cursor (hInstance null, nID one of the IDC_ numbers); null for
// another number.
HCURSOR LoadCursor(void* hInstance, UINT_PTR nID);
// Makes hCursor the one in use and returns the previous one. While the wait
// cursor is on, the choice is remembered and shown when it goes off.
HCURSOR SetCursor(HCURSOR hCursor);
// The cursor the pointer shows now.
HCURSOR GetCursor();

// Counted: the wait cursor shows from the first Begin until the matching End.
void BeginWaitCursor();
void EndWaitCursor();
BOOL IsWaitCursorOn();

// Shows the wait cursor for its lifetime.
class CWaitCursor {
public:
    CWaitCursor() { BeginWaitCursor(); }
    ~CWaitCursor() { EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Shows it again after something (a message box) changed the shape.
    void Restore() { SetCursor(LoadCursor(nullptr, IDC_WAIT)); }
};
