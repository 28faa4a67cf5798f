#include "platform/ui/CurrentCursor.h"

namespace {

// Stand-ins that name the system cursors; they are never dereferenced.
HCURSOR SystemCursor(int nIndex) {
    static char s_cursors[3];
    return reinterpret_cast<HCURSOR>(&s_cursors[nIndex]);
}

HCURSOR g_hCursor = nullptr;
HCURSOR g_hChosen = nullptr;
int g_nWaitCount = 0;

}  // namespace

HCURSOR LoadCursor(void* hInstance, UINT_PTR nID) {
    if (hInstance != nullptr) {
        return nullptr;
    }
    switch (nID) {
        case IDC_ARROW:
            return SystemCursor(0);
        case IDC_IBEAM:
            return SystemCursor(1);
        case IDC_WAIT:
            return SystemCursor(2);
        default:
            return nullptr;
    }
}

HCURSOR SetCursor(HCURSOR hCursor) {
    HCURSOR hOld = g_nWaitCount > 0 ? g_hChosen : g_hCursor;
    g_hChosen = hCursor;
    if (g_nWaitCount == 0 || hCursor == LoadCursor(nullptr, IDC_WAIT)) {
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
        g_hCursor = LoadCursor(nullptr, IDC_WAIT);
    }
}

void EndWaitCursor() {
    if (g_nWaitCount == 0) {
        return;
    }
    if (--g_nWaitCount == 0) {
        g_hCursor = g_hChosen;
    }
}

BOOL IsWaitCursorOn() {
    return g_nWaitCount > 0;
}
