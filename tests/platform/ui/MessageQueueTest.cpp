#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/AfxWin.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using MessageQueueTest = UiTest;

// Logs WM_APP messages by their wParam; on wParam 1 it posts 3 and sends 2,
// so the order shows what runs at once and what waits.
class CQueueWnd : public CWnd {
public:
    std::vector<WPARAM> m_log;

protected:
    LRESULT OnApp(WPARAM wParam, LPARAM) {
        m_log.push_back(wParam);
        if (wParam == 1) {
            // Posted before the send below, yet logged after it: wParam 1 leaves the log as 1, 2,
            // 3.
            PostMessage(WM_APP, 3);
            SendMessage(WM_APP, 2);
        }
        return static_cast<LRESULT>(wParam) * 10;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CQueueWnd, CWnd)
ON_MESSAGE(WM_APP, OnApp)
END_MESSAGE_MAP()

class QueueFixture : public MessageQueueTest {
protected:
    void SetUp() override {
        // The base takes its window count first, so m_wnd is not part of it.
        MessageQueueTest::SetUp();
        ASSERT_TRUE(m_wnd.CreateEx(0, WC_AFXWND, "", 0, CRect(0, 0, 5, 5), nullptr, 0));
    }
    void TearDown() override {
        // Must come before the base teardown, which expects the window count from before m_wnd was
        // created.
        m_wnd.DestroyWindow();
        MessageQueueTest::TearDown();
    }
    CQueueWnd m_wnd;
};

TEST_F(QueueFixture, SendDispatchesAtOncePostWaitsForThePump) {
    EXPECT_EQ(m_wnd.SendMessage(WM_APP, 5), 50);
    EXPECT_EQ(m_wnd.m_log, std::vector<WPARAM>{5});

    EXPECT_TRUE(m_wnd.PostMessage(WM_APP, 6));
    EXPECT_TRUE(m_wnd.PostMessage(WM_APP, 7));
    EXPECT_EQ(m_wnd.m_log.size(), 1u);
    EXPECT_EQ(GetQueuedMessageCount(), 2);

    EXPECT_EQ(AfxPumpMessages(), 2);
    EXPECT_EQ(m_wnd.m_log, (std::vector<WPARAM>{5, 6, 7}));
    EXPECT_EQ(GetQueuedMessageCount(), 0);
}

TEST_F(QueueFixture, MessagesPostedWhileHandlingRunAfterTheHandlerInTheSamePump) {
    m_wnd.PostMessage(WM_APP, 1);
    // Two, although three messages are handled: 1 and 3 pass through the queue, while 2 is sent
    // straight to the handler.
    EXPECT_EQ(AfxPumpMessages(), 2);
    EXPECT_EQ(m_wnd.m_log, (std::vector<WPARAM>{1, 2, 3}));
}

TEST_F(QueueFixture, AMessageForAWindowDestroyedBeforeItsTurnIsDropped) {
    CQueueWnd other;
    ASSERT_TRUE(other.CreateEx(0, WC_AFXWND, "", 0, CRect(0, 0, 5, 5), nullptr, 0));
    other.PostMessage(WM_APP, 8);
    m_wnd.PostMessage(WM_APP, 9);
    other.DestroyWindow();
    // Only 9 is counted; the message for the destroyed window is neither delivered nor counted.
    EXPECT_EQ(AfxPumpMessages(), 1);
    EXPECT_TRUE(other.m_log.empty());
    EXPECT_EQ(m_wnd.m_log, std::vector<WPARAM>{9});
}

TEST_F(QueueFixture, PeekFiltersByWindowAndRangeAndCanLeaveTheMessage) {
    HWND hChild = MakeChild(m_wnd, WC_STATIC, 1);
    PostMessage(hChild, WM_APP + 2, 1, 0);
    m_wnd.PostMessage(WM_APP, 2);
    MSG msg;
    // The child's message is WM_APP + 2, outside the range, and the parent's WM_APP does not pass
    // a filter on the child.
    EXPECT_FALSE(PeekMessage(&msg, hChild, WM_APP, WM_APP, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessage(&msg, m_wnd, WM_APP, WM_APP, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, m_wnd.m_hWnd);
    EXPECT_EQ(GetQueuedMessageCount(), 2);
    // The parent's filter takes its children's messages too.
    ASSERT_TRUE(PeekMessage(&msg, m_wnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, hChild);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP + 2));
    EXPECT_EQ(GetQueuedMessageCount(), 1);
    AfxPumpMessages();
    DestroyWindow(hChild);
}

TEST_F(QueueFixture, AThreadMessageIsQueuedAndDeliveredToNobody) {
    EXPECT_TRUE(PostMessage(nullptr, WM_APP, 4));
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(DispatchMessage(&msg), 0);
    EXPECT_TRUE(m_wnd.m_log.empty());
}

TEST_F(QueueFixture, InputSourceIsInstalledAndReplaced) {
    class CNoInput : public CInputSource {
    public:
        BOOL PostNextInput() override { return FALSE; }
    } source;
    // The old source has to go back before this local one leaves scope, or the installed pointer
    // would dangle.
    CInputSource* pOld = SetInputSource(&source);
    EXPECT_EQ(GetInputSource(), &source);
    EXPECT_EQ(SetInputSource(pOld), &source);
}

}  // namespace
