/*
 * Drives a vertical scroll bar with simulated presses, moves and clock steps, and checks what it
 * asks of its parent. Input goes to the bar, the bar sends WM_VSCROLL, and CScrollingParent notes
 * the request and sets the new position, so a test can check both the request list and the
 * position. The fixture builds the parent before the bar and then sets range and page, on which
 * the expected numbers depend.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/ui/AfxWin.h"
#include "platform/ui/InputDriver.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

// Moves its bar as each request asks, and notes the requests.
class CScrollingParent : public CWnd {
public:
    std::vector<std::pair<UINT, UINT>> m_requests;  // code, position
    CScrollBar m_bar;

protected:
    // The bar asks and this handler moves it: without the SetScrollPos at the end, line and page
    // requests would leave the position where it was. The thumb codes carry their target in nPos;
    // the others work from the present position.
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pBar) {
        m_requests.emplace_back(nSBCode, nPos);
        EXPECT_EQ(pBar->GetSafeHwnd(), m_bar.GetSafeHwnd());
        int nNew = m_bar.GetScrollPos();
        switch (nSBCode) {
            case SB_LINEUP:
                --nNew;
                break;
            case SB_LINEDOWN:
                ++nNew;
                break;
            case SB_PAGEUP:
                nNew -= 10;
                break;
            case SB_PAGEDOWN:
                nNew += 10;
                break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION:
                nNew = static_cast<int>(nPos);
                break;
            default:
                break;
        }
        // No bounds are checked here, as the bar clamps: a line up at 0 passes -1 and stays at 0.
        // SB_ENDSCROLL passes the position unchanged.
        m_bar.SetScrollPos(nNew);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CScrollingParent, CWnd)
ON_WM_VSCROLL()
END_MESSAGE_MAP()

using Requests = std::vector<std::pair<UINT, UINT>>;

class ScrollBarTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(
            m_parent.CreateEx(0, WC_AFXWND, "", WS_VISIBLE, CRect(0, 0, 100, 200), nullptr, 0));
        // 16 by 116: two arrows of 16, a track of 84.
        ASSERT_TRUE(m_parent.m_bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(10, 10, 26, 126),
                                          &m_parent, 7));
        // The highest position is 99 - 10 + 1 = 90, where the last page ends exactly at 99.
        SCROLLINFO si = {sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
        m_parent.m_bar.SetScrollInfo(&si);
    }
    void TearDown() override {
        // The window must go before the base TearDown, which compares the window count with the
        // one from SetUp.
        m_parent.DestroyWindow();
        UiTest::TearDown();
    }
    HWND Bar() const { return m_parent.m_bar.GetSafeHwnd(); }
    int Pos() const { return m_parent.m_bar.GetScrollPos(); }

    CScrollingParent m_parent;
    CInputDriver m_input;
};

TEST_F(ScrollBarTest, ThePositionStaysWithinTheRangeLessThePage) {
    struct Case {
        int nPos;
        int nKept;
    };
    const Case cases[] = {{-5, 0}, {50, 50}, {90, 90}, {91, 90}, {500, 90}};
    for (const Case& c : cases) {
        m_parent.m_bar.SetScrollPos(c.nPos);
        EXPECT_EQ(Pos(), c.nKept) << c.nPos;
    }
    SCROLLINFO si = {sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(m_parent.m_bar.GetScrollInfo(&si, SIF_ALL));
    EXPECT_EQ(si.nMax, 99);
    EXPECT_EQ(si.nPage, 10u);
}

TEST_F(ScrollBarTest, AHeldArrowRepeatsAndTheReleaseEndsTheScroll) {
    m_input.Press(Bar(), CPoint(8, 110));
    EXPECT_EQ(Pos(), 1);
    m_input.AdvanceClock(299);
    EXPECT_EQ(Pos(), 1);  // a click asks for one line only
    // The first repeat comes 300 ms after the press and the next ones 50 ms apart, so 300, 350 and
    // 400 add three lines: 1 becomes 4.
    m_input.AdvanceClock(1 + 50 * 2);
    EXPECT_EQ(Pos(), 4);
    m_input.MoveTo(Bar(), CPoint(50, 110));  // off the arrow: the repeat pauses
    m_input.AdvanceClock(200);
    EXPECT_EQ(Pos(), 4);
    m_input.Release(Bar(), CPoint(50, 110));
    EXPECT_EQ(m_parent.m_requests.back(), std::make_pair(static_cast<UINT>(SB_ENDSCROLL), 0u));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBarTest, APressInTheTrackPagesUntilTheThumbReachesThePointer) {
    m_input.Press(Bar(), CPoint(8, 90));
    // Paging stops by itself long before the time is up. At 80 the thumb starts about 67 pixels
    // into the track, at y 83, and its 8 pixels cover the pointer at 90; at 70 it would end near
    // 83.
    m_input.AdvanceClock(2000);
    m_input.Release(Bar(), CPoint(8, 90));
    EXPECT_EQ(Pos(), 80);
    std::vector<UINT> codes;
    for (auto [nCode, nPos] : m_parent.m_requests) {
        codes.push_back(nCode);
    }
    EXPECT_EQ(codes,
              (std::vector<UINT>{SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN,
                                 SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN, SB_ENDSCROLL}));
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndTheReleaseGivesThePosition) {
    // The thumb is 8 high at the top of the track (84 * 10 / 100).
    m_input.Press(Bar(), CPoint(8, 19));
    // The thumb can travel 84 - 8 = 76 pixels over 90 positions, so 38 pixels give 38 * 90 / 76 =
    // 45.
    m_input.MoveTo(Bar(), CPoint(8, 19 + 38));
    EXPECT_EQ(Pos(), 45);
    m_input.MoveTo(Bar(), CPoint(8, 500));
    m_input.Release(Bar(), CPoint(8, 500));
    EXPECT_EQ(Pos(), 90);
    EXPECT_EQ(
        m_parent.m_requests,
        (Requests{
            {SB_THUMBTRACK, 45}, {SB_THUMBTRACK, 90}, {SB_THUMBPOSITION, 90}, {SB_ENDSCROLL, 0}}));
}

TEST_F(ScrollBarTest, ADisabledBarOrOneWhoseRangeFitsItsPageAsksForNothing) {
    m_parent.m_bar.EnableWindow(FALSE);
    m_input.Click(Bar(), CPoint(8, 110));
    m_parent.m_bar.EnableWindow(TRUE);
    // SIF_RANGE leaves the page at 10, and the 6 values of 0 to 5 fit in it, so even an enabled
    // bar has nowhere to scroll.
    SCROLLINFO si = {sizeof(SCROLLINFO), SIF_RANGE, 0, 5, 0, 0, 0};
    m_parent.m_bar.SetScrollInfo(&si);
    m_input.Click(Bar(), CPoint(8, 110));
    EXPECT_TRUE(m_parent.m_requests.empty());
}

}  // namespace
