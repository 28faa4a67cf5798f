/*
 * Plays scripted mouse, key and timer input through the message queue. The public calls build on
 * Post, which queues one raw event and pumps at once unless a step is running. PostNextInput runs
 * the stored steps in the order added, and m_nInStep marks that time so that the surrounding run
 * does the delivery.
 */
#include "platform/ui/InputDriver.h"

#include "platform/ui/ControlMessages.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowApi.h"

CInputDriver::CInputDriver() {
    ResetInputState();
    m_pPrevious = SetInputSource(this);
}

CInputDriver::~CInputDriver() {
    // Puts the earlier source back only if this driver is still installed, so a source set later
    // is not displaced.
    if (GetInputSource() == this) {
        SetInputSource(m_pPrevious);
    }
    ResetInputState();
}

CPoint CInputDriver::ToScreen(HWND hWnd, CPoint ptClient) {
    ClientToScreen(hWnd, &ptClient);
    return ptClient;
}

void CInputDriver::Post(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    PostInputEvent(nMsg, wParam, lParam);
    Deliver();
}

void CInputDriver::Deliver() {
    if (m_nInStep == 0) {
        AfxPumpMessages();
    }
}

void CInputDriver::MoveTo(CPoint pt) {
    Post(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
}

void CInputDriver::Press(CPoint pt) {
    Post(WM_LBUTTONDOWN, 0, MAKELPARAM(pt.x, pt.y));
}

void CInputDriver::Release(CPoint pt) {
    Post(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
}

// Outside a step the press is fully handled before the release is queued, so the release can reach
// another window if the press changed the layout. Inside a step both just wait in the queue.
void CInputDriver::Click(CPoint pt) {
    Press(pt);
    Release(pt);
}

void CInputDriver::DoubleClick(CPoint pt) {
    Click(pt);
    Click(pt);
}

void CInputDriver::Click(HWND hWnd) {
    RECT rc;
    GetClientRect(hWnd, &rc);
    Click(hWnd, CRect(rc).CenterPoint());
}

void CInputDriver::Wheel(CPoint pt, int nNotches) {
    MoveTo(pt);
    // The casts keep the sign within the high word: one notch towards the person is -120, stored
    // as 0xFF88.
    Post(WM_MOUSEWHEEL,
         MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(nNotches * WHEEL_DELTA))),
         MAKELPARAM(pt.x, pt.y));
}

void CInputDriver::KeyDown(UINT nVirtKey) {
    Post(WM_KEYDOWN, nVirtKey, 1);
}

void CInputDriver::KeyUp(UINT nVirtKey) {
    Post(WM_KEYUP, nVirtKey, 1);
}

void CInputDriver::Key(UINT nVirtKey, UINT nModifiers) {
    const UINT modifiers[] = {KEYMOD_SHIFT, KEYMOD_CONTROL, KEYMOD_ALT};
    const UINT keys[] = {VK_SHIFT, VK_CONTROL, VK_MENU};
    // Modifiers go down as Shift, Control, Alt and come up in reverse, so the key's own press and
    // release both see them held.
    for (int i = 0; i < 3; ++i) {
        if (nModifiers & modifiers[i]) {
            KeyDown(keys[i]);
        }
    }
    KeyDown(nVirtKey);
    KeyUp(nVirtKey);
    for (int i = 2; i >= 0; --i) {
        if (nModifiers & modifiers[i]) {
            KeyUp(keys[i]);
        }
    }
}

void CInputDriver::Type(const char* pszText) {
    for (const char* p = pszText; p != nullptr && *p != '\0'; ++p) {
        // The unsigned cast keeps a character above 0x7F from being sign-extended into a huge
        // wParam.
        Post(WM_CHAR, static_cast<unsigned char>(*p), 1);
    }
}

void CInputDriver::AdvanceClock(DWORD nMilliseconds) {
    if (m_nInStep > 0) {
        AdvanceTickCount(nMilliseconds);
        PostDueTimers();
        return;
    }
    DWORD nTarget = GetTickCount() + nMilliseconds;
    // With the clock at 1000 and a 100 ms timer due at 1100, advancing by 250 ticks at 1100 and
    // 1200 and ends at 1250. The signed differences keep the order right across a wrap of the tick
    // count.
    DWORD nDue;
    // Each due time in turn, so that a repeating timer ticks once per period.
    while (GetNextTimerDue(&nDue) && static_cast<int32_t>(nTarget - nDue) >= 0) {
        // A timer already overdue is posted without moving the clock.
        if (static_cast<int32_t>(nDue - GetTickCount()) > 0) {
            AdvanceTickCount(nDue - GetTickCount());
        }
        PostDueTimers();
        AfxPumpMessages();
    }
    AdvanceTickCount(nTarget - GetTickCount());
    PostDueTimers();
    AfxPumpMessages();
}

void CInputDriver::Then(std::function<void()> step) {
    m_steps.push_back(std::move(step));
}

BOOL CInputDriver::PostNextInput() {
    if (m_steps.empty()) {
        return FALSE;
    }
    // Taken off the queue before it runs, so a step may add steps with Then, or start a modal run
    // that asks for the next one.
    std::function<void()> step = std::move(m_steps.front());
    m_steps.pop_front();
    ++m_nInStep;
    step();
    --m_nInStep;
    return TRUE;
}
