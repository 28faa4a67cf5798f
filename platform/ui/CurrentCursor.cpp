/*
 * Keeps the cursor shown apart from the one the windows last chose, so that a counted wait cursor
 * can cover that choice and give it back at the end.
 */
#include "platform/ui/CurrentCursor.h"

namespace {

HCURSOR g_hCursor = nullptr;
// What the windows chose while the wait cursor showed.
HCURSOR g_hChosen = nullptr;
int g_nWaitCount = 0;

}  // namespace

HCURSOR SetCursor(HCURSOR hCursor) {
    HCURSOR hOld = g_nWaitCount > 0 ? g_hChosen : g_hCursor;
    g_hChosen = hCursor;
    if (g_nWaitCount == 0) {
        g_hCursor = hCursor;
    }
    return hOld;
}

HCURSOR GetCursor() {
    return g_hCursor;
}

void BeginWaitCursor() {
    if (g_nWaitCount++ == 0) {
        g_hChosen = g_hCursor;
        g_hCursor = LoadStandardCursor(IDC_WAIT);
    }
}

void EndWaitCursor() {
    // An unmatched End is ignored, so the count never drops below zero.
    if (g_nWaitCount == 0) {
        return;
    }
    if (--g_nWaitCount == 0) {
        g_hCursor = g_hChosen;
    }
}

BOOL IsWaitCursorOn() {
    return g_nWaitCount > 0 ? TRUE : FALSE;
}
