// CInputDriver: input as a person gives it, for tests and for the headless
// command, entering through the one input point (Input.h) exactly as a live
// display's events do.
//
// Each call queues raw events (PostInputEvent). Called directly, the driver
// then delivers everything queued (AfxPumpMessages), so the effects are there
// when it returns. The driver is also an input source (MessageQueue.h): steps
// added with Then run one per request of a modal run, and inside a step the
// driver only queues, leaving the delivery to the run. It installs itself as
// the input source for its lifetime, and forgets held keys and buttons at
// both ends. Points are on the screen, or in a window's client coordinates
// with the overloads that take the window. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <deque>
#include <functional>

#include "platform/base/Types.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WinDef.h"

// Modifier keys held around a key (Key's nModifiers).
#define KEYMOD_SHIFT 0x1u
#define KEYMOD_CONTROL 0x2u
#define KEYMOD_ALT 0x4u

class CInputDriver : public CInputSource {
public:
    CInputDriver();
    ~CInputDriver() override;
    CInputDriver(const CInputDriver&) = delete;
    CInputDriver& operator=(const CInputDriver&) = delete;

    // The left mouse button and the pointer.
    void MoveTo(CPoint ptScreen);
    void Press(CPoint ptScreen);
    void Release(CPoint ptScreen);
    void Click(CPoint ptScreen);
    void DoubleClick(CPoint ptScreen);
    void MoveTo(HWND hWnd, CPoint ptClient) { MoveTo(ToScreen(hWnd, ptClient)); }
    void Press(HWND hWnd, CPoint ptClient) { Press(ToScreen(hWnd, ptClient)); }
    void Release(HWND hWnd, CPoint ptClient) { Release(ToScreen(hWnd, ptClient)); }
    void Click(HWND hWnd, CPoint ptClient) { Click(ToScreen(hWnd, ptClient)); }
    void DoubleClick(HWND hWnd, CPoint ptClient) { DoubleClick(ToScreen(hWnd, ptClient)); }
    // Clicks the middle of the window.
    void Click(HWND hWnd);
    // Turns the wheel by nNotches with the pointer at a point (positive: away
    // from the person, which scrolls up).
    void Wheel(CPoint ptScreen, int nNotches);
    void Wheel(HWND hWnd, CPoint ptClient, int nNotches) {
        Wheel(ToScreen(hWnd, ptClient), nNotches);
    }

    // Keys by virtual-key code. Key presses and releases nVirtKey with the
    // modifiers held around it; KeyDown and KeyUp give one half each.
    void Key(UINT nVirtKey, UINT nModifiers = 0);
    void KeyDown(UINT nVirtKey);
    void KeyUp(UINT nVirtKey);
    // Each character of pszText as WM_CHAR (typed text; no key codes).
    void Type(const char* pszText);

    // Moves the clock forward by nMilliseconds. Called directly, every timer
    // that falls due on the way ticks at its time, in order, and what the
    // ticks cause is delivered; inside a step the clock moves at once and
    // each due timer ticks once.
    void AdvanceClock(DWORD nMilliseconds);

    // A step for a modal run (see the header comment).
    void Then(std::function<void()> step);
    BOOL PostNextInput() override;
    bool HasSteps() const { return !m_steps.empty(); }

    static CPoint ToScreen(HWND hWnd, CPoint ptClient);

private:
    void Post(UINT nMsg, WPARAM wParam, LPARAM lParam);
    void Deliver();

    std::deque<std::function<void()>> m_steps;
    int m_nInStep = 0;
    CInputSource* m_pPrevious = nullptr;
};

FERRY_END_EXPORTS
