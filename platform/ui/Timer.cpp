/*
 * Keeps a list of running timers and a tick counter that only AdvanceTickCount changes.
 * PostDueTimers compares each entry's due time with the counter, so a caller advances the clock
 * first and posts afterwards. Due times wrap with the counter, and are therefore compared by
 * signed difference.
 */
#include "platform/ui/Timer.h"

#include <vector>

#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowApi.h"

namespace {

struct CTimerEntry {
    HWND hWnd;
    UINT_PTR nID;
    DWORD nPeriod;
    DWORD nDue;
};

std::vector<CTimerEntry>& Timers() {
    // The list is allocated once and not deleted, so it stays usable while other static objects
    // are being destroyed.
    static std::vector<CTimerEntry>* s_pTimers = new std::vector<CTimerEntry>;
    return *s_pTimers;
}

DWORD g_nTickCount = 0;

// Wrapping time comparison, so that the clock may run past 2^32.
bool IsDue(DWORD nDue, DWORD nNow) {
    // A due time of 0x10 set just before the wrap is not due at 0xFFFFFFF0 (difference -32) and is
    // due at 0x10 (difference 0). This holds while the two times are less than 2^31 ms apart.
    return static_cast<int32_t>(nNow - nDue) >= 0;
}

}  // namespace

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse, void* /*pReserved*/) {
    if (!IsWindow(hWnd)) {
        return 0;
    }
    if (nIDEvent == 0) {
        nIDEvent = 1;
    }
    DWORD nPeriod = nElapse == 0 ? 1 : nElapse;
    for (CTimerEntry& entry : Timers()) {
        // Restarting in place keeps one entry for a window and id, which lets KillTimer stop at
        // its first match.
        if (entry.hWnd == hWnd && entry.nID == nIDEvent) {
            entry.nPeriod = nPeriod;
            entry.nDue = g_nTickCount + nPeriod;
            return nIDEvent;
        }
    }
    Timers().push_back({hWnd, nIDEvent, nPeriod, g_nTickCount + nPeriod});
    return nIDEvent;
}

BOOL KillTimer(HWND hWnd, UINT_PTR nIDEvent) {
    std::vector<CTimerEntry>& timers = Timers();
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->hWnd == hWnd && it->nID == nIDEvent) {
            timers.erase(it);
            // A tick that is already queued must not arrive after the stop.
            MSG msg;
            std::vector<MSG> kept;
            // The filter cannot name a timer id, so other timers' ticks come out too. They are
            // posted again only after the loop; posting them inside it would make it find them
            // again without end.
            while (PeekMessage(&msg, hWnd, WM_TIMER, WM_TIMER, PM_REMOVE)) {
                if (msg.wParam != nIDEvent || msg.hwnd != hWnd) {
                    kept.push_back(msg);
                }
            }
            for (const MSG& keep : kept) {
                PostMessage(keep.hwnd, keep.message, keep.wParam, keep.lParam);
            }
            return TRUE;
        }
    }
    return FALSE;
}

DWORD GetTickCount() {
    return g_nTickCount;
}

void AdvanceTickCount(DWORD nMilliseconds) {
    g_nTickCount += nMilliseconds;
}

BOOL GetNextTimerDue(DWORD* pTime) {
    bool bAny = false;
    DWORD nBest = 0;
    for (const CTimerEntry& entry : Timers()) {
        if (!IsWindow(entry.hWnd)) {
            continue;
        }
        // nBest means nothing until a first entry is taken, so bAny is tested before the
        // comparison.
        if (!bAny || static_cast<int32_t>(entry.nDue - nBest) < 0) {
            nBest = entry.nDue;
            bAny = true;
        }
    }
    if (bAny && pTime != nullptr) {
        *pTime = nBest;
    }
    return bAny ? TRUE : FALSE;
}

int PostDueTimers() {
    std::vector<CTimerEntry>& timers = Timers();
    int nPosted = 0;
    for (size_t i = 0; i < timers.size();) {
        CTimerEntry& entry = timers[i];
        if (!IsWindow(entry.hWnd)) {
            // The next entry slides into slot i, so i must not advance here.
            timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (IsDue(entry.nDue, g_nTickCount)) {
            // Counting from now, not from the old due time, folds missed periods into one tick:
            // with a period of 100 due at 100 and the clock at 350, one message is posted and the
            // next is due at 450.
            entry.nDue = g_nTickCount + entry.nPeriod;
            PostMessage(entry.hWnd, WM_TIMER, entry.nID, 0);
            ++nPosted;
        }
        ++i;
    }
    return nPosted;
}
