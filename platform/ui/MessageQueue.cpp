/*
 * Holds one first-in, first-out queue shared by window messages and raw input. Posting appends at
 * the back; the pump takes entries from the front through PeekMessage and hands them to
 * DispatchMessage, which tells raw input by its reserved handle value and routes it separately.
 * Nothing here locks, so the queue and the input source belong to one thread.
 */
#include "platform/ui/MessageQueue.h"

#include <deque>

#include "platform/ui/Input.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowManager.h"

namespace {

std::deque<MSG>& Queue() {
    // Allocated on first use and never deleted, so code running during static destruction can
    // still reach the queue.
    static std::deque<MSG>* s_pQueue = new std::deque<MSG>;
    return *s_pQueue;
}

CInputSource* g_pInputSource = nullptr;

// Raw input waits in the queue under a handle that names no window; which
// window gets it is decided when its turn comes, as capture and focus then are.
HWND const kInputEventHandle = reinterpret_cast<HWND>(static_cast<UINT_PTR>(1));

bool Matches(const MSG& msg, HWND hWnd, UINT nFilterMin, UINT nFilterMax) {
    if (hWnd != nullptr && msg.hwnd != hWnd && !IsChild(hWnd, msg.hwnd)) {
        return false;
    }
    // Only two zeros switch the filter off; a range such as 0x0200 to 0 matches nothing.
    if (nFilterMin == 0 && nFilterMax == 0) {
        return true;
    }
    return msg.message >= nFilterMin && msg.message <= nFilterMax;
}

}  // namespace

BOOL PostMessage(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (hWnd != nullptr && !IsWindow(hWnd)) {
        return FALSE;
    }
    Queue().push_back(MSG{hWnd, nMsg, wParam, lParam});
    return TRUE;
}

BOOL PostInputEvent(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    Queue().push_back(MSG{kInputEventHandle, nMsg, wParam, lParam});
    return TRUE;
}

BOOL PeekMessage(MSG* pMsg, HWND hWnd, UINT nFilterMin, UINT nFilterMax, UINT nRemove) {
    std::deque<MSG>& queue = Queue();
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (Matches(*it, hWnd, nFilterMin, nFilterMax)) {
            if (pMsg != nullptr) {
                *pMsg = *it;
            }
            if (nRemove & PM_REMOVE) {
                queue.erase(it);
            }
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT DispatchMessage(const MSG* pMsg) {
    if (pMsg == nullptr || pMsg->hwnd == nullptr) {
        return 0;
    }
    if (pMsg->hwnd == kInputEventHandle) {
        return DispatchInputEvent(pMsg->message, pMsg->wParam, pMsg->lParam);
    }
    return CWindowManager::Get().Dispatch(pMsg->hwnd, pMsg->message, pMsg->wParam, pMsg->lParam);
}

int AfxPumpMessages() {
    int nDelivered = 0;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The message has already left the queue, so one for a destroyed window vanishes
        // uncounted, and a handler that pumps again cannot receive the same message twice.
        if (msg.hwnd == kInputEventHandle || IsWindow(msg.hwnd)) {
            DispatchMessage(&msg);
            ++nDelivered;
        }
    }
    return nDelivered;
}

int AfxPumpPendingInput() {
    if (g_pInputSource == nullptr || !g_pInputSource->PostPendingInput()) {
        return 0;
    }
    // Posted input joins at the back, so older messages go first and count too.
    return AfxPumpMessages();
}

int GetQueuedMessageCount() {
    return static_cast<int>(Queue().size());
}

CInputSource* SetInputSource(CInputSource* pSource) {
    CInputSource* pOld = g_pInputSource;
    g_pInputSource = pSource;
    return pOld;
}

CInputSource* GetInputSource() {
    return g_pInputSource;
}
