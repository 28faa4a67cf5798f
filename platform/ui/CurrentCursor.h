// The cursor in use, and the wait cursor (the images are CursorIcon.h's).
//
// SetCursor chooses the shape the pointer shows; windows choose it in
// answer to WM_SETCURSOR, which the input point sends before each mouse
// message when no window holds the capture (so while one does, the pointer
// keeps the shape it had at the press). While the wait cursor is on
// (BeginWaitCursor, counted, so that nested uses balance), the pointer shows
// it whatever the windows choose, and no WM_SETCURSOR is sent. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"
#include "platform/ui/CursorIcon.h"
#include "platform/ui/WinDef.h"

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
    // Kept for callers that restore it after a message box; while the wait
    // cursor is on, nothing else can take its place, so there is nothing to do.
    void Restore() {}
};

FERRY_END_EXPORTS
