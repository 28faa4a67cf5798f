/*
 * Checks window timers against a simulated clock. CTickingWnd notes the timer and the time at each
 * WM_TIMER, and Ticks gives those times relative to the start of the test. Time moves in two ways:
 * the input driver's AdvanceClock delivers ticks as it goes, while AdvanceTickCount moves the
 * clock alone and needs PostDueTimers and then a message pump.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/ui/AfxWin.h"
#include "platform/ui/InputDriver.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

// Notes the clock at each of its ticks, by timer.
class CTickingWnd : public CWnd {
public:
    std::vector<std::pair<UINT_PTR, DWORD>> m_ticks;
    bool m_bStopFirst = false;

protected:
    void OnTimer(UINT_PTR nIDEvent) {
        // The time is read inside the handler, so a tick delivered late would show its late time.
        m_ticks.emplace_back(nIDEvent, GetTickCount());
        if (m_bStopFirst && nIDEvent == 1) {
            KillTimer(1);
        }
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTickingWnd, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

using TickList = std::vector<std::pair<UINT_PTR, DWORD>>;

class TimerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(m_wnd.CreateEx(0, WC_AFXWND, "", 0, CRect(0, 0, 10, 10), nullptr, 0));
        // Taken after creation, so that expected times count from 0 whatever the clock shows.
        m_nStart = GetTickCount();
    }
    void TearDown() override {
        m_wnd.DestroyWindow();
        UiTest::TearDown();
    }
    std::vector<std::pair<UINT_PTR, DWORD>> Ticks() const {
        std::vector<std::pair<UINT_PTR, DWORD>> ticks;
        for (auto [nID, nTime] : m_wnd.m_ticks) {
            ticks.emplace_back(nID, nTime - m_nStart);
        }
        return ticks;
    }

    CTickingWnd m_wnd;
    CInputDriver m_input;
    DWORD m_nStart = 0;
};

TEST_F(TimerTest, TimersTickAtTheirPeriodsInTheOrderTheyFallDue) {
    EXPECT_EQ(m_wnd.SetTimer(1, 30), 1u);
    EXPECT_EQ(m_wnd.SetTimer(2, 50), 2u);
    m_input.AdvanceClock(100);
    EXPECT_EQ(Ticks(), (TickList{{1, 30}, {2, 50}, {1, 60}, {1, 90}, {2, 100}}));
    // Restarting takes the new period from now; stopping ends the ticks.
    m_wnd.m_ticks.clear();
    m_wnd.SetTimer(1, 15);
    EXPECT_TRUE(m_wnd.KillTimer(2));
    EXPECT_FALSE(m_wnd.KillTimer(2));
    // The clock stands at 100, so a period of 15 falls due at 115 and 130; the next, 145, lies
    // beyond 140.
    m_input.AdvanceClock(40);
    EXPECT_EQ(Ticks(), (TickList{{1, 115}, {1, 130}}));
}

TEST_F(TimerTest, ATimerStoppedInItsOwnTickOrWithItsWindowTicksNoMore) {
    m_wnd.m_bStopFirst = true;
    m_wnd.SetTimer(1, 10);
    // Without the stop inside the handler, ten ticks would fall in these 100 ms.
    m_input.AdvanceClock(100);
    EXPECT_EQ(Ticks(), (TickList{{1, 10}}));
    EXPECT_EQ(SetTimer(nullptr, 1, 10), 0u);

    CTickingWnd other;
    ASSERT_TRUE(other.CreateEx(0, WC_AFXWND, "", 0, CRect(0, 0, 10, 10), nullptr, 0));
    other.SetTimer(5, 10);
    other.DestroyWindow();
    m_input.AdvanceClock(100);
    EXPECT_TRUE(other.m_ticks.empty());
    // Nothing is due at all: timer 1 stopped itself, and timer 5 went with its window.
    EXPECT_FALSE(GetNextTimerDue(nullptr));
}

TEST_F(TimerTest, AModalRunTicksItsTimersWhenIdle) {
    // Without the driver's clock steps, a tick waits for the idle step.
    m_wnd.SetTimer(3, 20);
    AdvanceTickCount(20);
    EXPECT_TRUE(m_wnd.m_ticks.empty());
    EXPECT_EQ(PostDueTimers(), 1);
    AfxPumpMessages();
    EXPECT_EQ(Ticks(), (TickList{{3, 20}}));
    // Many periods passed make one tick, not many.
    AdvanceTickCount(200);
    // Ten periods of 20 ms have passed, yet one message is posted, and a second call at the same
    // time posts none.
    EXPECT_EQ(PostDueTimers(), 1);
    EXPECT_EQ(PostDueTimers(), 0);
    AfxPumpMessages();
    m_wnd.KillTimer(3);
}

}  // namespace
