/*
 * Checks where simulated mouse and keyboard input ends up: hit testing, capture, cursor choice,
 * double clicks, focus and modal dialogs. The fixture builds a frame with a recording child, a
 * group box and a label, and CMouseRecorder notes each mouse message before passing it on to CWnd.
 * The frame's corner is at (100, 50) on the screen, so points are written as 100 + x, 50 + y with
 * x and y in the frame's coordinates. Both recorders keep their hits for the whole test, so
 * indexes count from its first input.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/AfxWin.h"
#include "platform/ui/InputDriver.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

// Records where the mouse messages it gets land, and answers WM_SETCURSOR
// with a cursor of its own when asked to.
class CMouseRecorder : public CWnd {
public:
    struct CHit {
        UINT nMsg;
        CPoint pt;
        UINT nFlags;
    };
    std::vector<CHit> m_hits;
    int m_nSetCursor = 0;
    // While this is null the recorder leaves WM_SETCURSOR to the default handling.
    HCURSOR m_hCursor = nullptr;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
        if (nMsg >= WM_MOUSEFIRST && nMsg <= WM_MOUSELAST) {
            // The position is taken out as signed numbers, since a captured window can get points
            // left of or above itself.
            m_hits.push_back({nMsg, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)),
                              static_cast<UINT>(wParam)});
        }
        if (nMsg == WM_SETCURSOR) {
            ++m_nSetCursor;
            if (m_hCursor != nullptr) {
                SetCursor(m_hCursor);
                // TRUE ends the search for a cursor; the base class is not called, so nothing can
                // replace the one just set.
                return TRUE;
            }
        }
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }
};

class InputTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(m_frame.CreateEx(0, WC_AFXWND, "frame", WS_VISIBLE, CRect(100, 50, 400, 250),
                                     nullptr, 0));
        // A group box over two children: clicks go through the box to them.
        ASSERT_TRUE(m_child.CreateEx(0, WC_AFXWND, "", WS_CHILD | WS_VISIBLE,
                                     CRect(20, 20, 120, 80), &m_frame, 1));
        MakeChild(m_frame, WC_BUTTON, 2, BS_GROUPBOX, "Group", CRect(10, 10, 200, 150));
        MakeChild(m_frame, WC_STATIC, 3, 0, "Label", CRect(130, 20, 190, 40));
    }
    void TearDown() override {
        // The frame goes first and takes its children with it, while the recorder objects still
        // exist.
        m_frame.DestroyWindow();
        UiTest::TearDown();
    }

    CMouseRecorder m_frame;
    CMouseRecorder m_child;
    CInputDriver m_input;
};

TEST_F(InputTest, MouseInputIsHitTestedDownTheTreeAndArrivesInClientCoordinates) {
    // (30, 25) in the frame less the child's corner (20, 20) gives the (10, 5) expected below.
    m_input.Click(CPoint(100 + 30, 50 + 25));  // on the child, inside the group box
    ASSERT_EQ(m_child.m_hits.size(), 2u);
    EXPECT_EQ(m_child.m_hits[0].nMsg, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(m_child.m_hits[0].pt, CPoint(10, 5));
    EXPECT_EQ(m_child.m_hits[0].nFlags, static_cast<UINT>(MK_LBUTTON));
    // The release reports no button, because the flags tell the state after the change.
    EXPECT_EQ(m_child.m_hits[1].nFlags, 0u);
    // A label and a group box let the pointer through to their parent.
    m_input.Click(CPoint(100 + 150, 50 + 30));
    m_input.Click(CPoint(100 + 15, 50 + 100));
    // Two clicks make four messages, press and release in turn, so 0 and 2 are the presses.
    ASSERT_EQ(m_frame.m_hits.size(), 4u);
    EXPECT_EQ(m_frame.m_hits[0].pt, CPoint(150, 30));
    EXPECT_EQ(m_frame.m_hits[2].pt, CPoint(15, 100));
    // Nothing is under a point outside every window.
    m_input.Click(CPoint(5, 5));
    EXPECT_EQ(m_frame.m_hits.size(), 4u);
}

TEST_F(InputTest, TheCaptureTakesEveryMouseMessageAndNoSetCursor) {
    m_child.SetCapture();
    // The counts so far are kept, so the check below sees only what the move adds.
    int nSetCursor = m_frame.m_nSetCursor + m_child.m_nSetCursor;
    m_input.MoveTo(CPoint(100 + 250, 50 + 180));
    ASSERT_EQ(m_child.m_hits.size(), 1u);
    // (250, 180) less (20, 20): the point lies far outside the child, yet is still given in its
    // coordinates.
    EXPECT_EQ(m_child.m_hits[0].pt, CPoint(230, 160));
    EXPECT_EQ(m_frame.m_hits.size(), 0u);
    EXPECT_EQ(m_frame.m_nSetCursor + m_child.m_nSetCursor, nSetCursor);
    ReleaseCapture();
}

TEST_F(InputTest, WmSetCursorAsksTheParentFirstAndTheWaitCursorOverridesIt) {
    HCURSOR hCross = LoadStandardCursor(IDC_CROSS);
    // Only the frame has a cursor to offer, so the cross can show only if the child's default
    // handling asks its parent.
    m_frame.m_hCursor = hCross;
    m_input.MoveTo(CPoint(100 + 30, 50 + 25));
    EXPECT_EQ(GetCursor(), hCross);
    EXPECT_EQ(m_child.m_nSetCursor, 1);
    EXPECT_EQ(m_frame.m_nSetCursor, 1);  // asked by the child's default handling
    m_frame.m_hCursor = nullptr;
    // One pixel further on is a fresh move, so the windows are asked again, and with no cursor
    // offered the arrow shows.
    m_input.MoveTo(CPoint(100 + 31, 50 + 25));
    EXPECT_EQ(GetCursor(), LoadStandardCursor(IDC_ARROW));

    {
        CWaitCursor wait;
        EXPECT_EQ(GetCursor(), LoadStandardCursor(IDC_WAIT));
        // The frame now offers the cross, but the wait cursor has to stay on top of it.
        m_frame.m_hCursor = hCross;
        m_input.MoveTo(CPoint(100 + 32, 50 + 25));
        EXPECT_EQ(GetCursor(), LoadStandardCursor(IDC_WAIT));
        BeginWaitCursor();  // nested: the inner end does not end it
        EndWaitCursor();
        EXPECT_EQ(GetCursor(), LoadStandardCursor(IDC_WAIT));
    }
    // The arrow from before the wait is back, not the cross offered during it.
    EXPECT_EQ(GetCursor(), LoadStandardCursor(IDC_ARROW));
    EndWaitCursor();  // one too many changes nothing
    EXPECT_FALSE(IsWaitCursorOn());
}

TEST_F(InputTest, ASecondPressSoonAndNearIsADoubleClickOnlyWhereTheClassWantsOne) {
    HWND hButton = MakeChild(m_frame, WC_BUTTON, 4, BS_PUSHBUTTON, "B", CRect(220, 20, 280, 40));
    CMouseRecorder button;
    ASSERT_TRUE(button.SubclassWindow(hButton));
    CPoint pt(100 + 230, 50 + 30);
    m_input.DoubleClick(pt);
    // Without this gap the next click could pair with the last one and count as another double
    // click.
    m_input.AdvanceClock(GetDoubleClickTime() + 1);
    m_input.Click(pt);
    m_input.Click(CPoint(pt.x + 3, pt.y));  // soon but too far
    std::vector<UINT> presses;
    for (const auto& hit : button.m_hits) {
        if (hit.nMsg != WM_LBUTTONUP) {
            presses.push_back(hit.nMsg);
        }
    }
    // The double click gives the first two entries; the late click and the one three pixels away
    // are plain presses.
    EXPECT_EQ(presses, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN,
                                          WM_LBUTTONDOWN}));
    // A plain window's class has no double clicks.
    m_input.AdvanceClock(GetDoubleClickTime() + 1);
    m_input.DoubleClick(CPoint(100 + 30, 50 + 25));
    // Entries 0 and 1 are the first press and release, so entry 2 is the second press, still a
    // plain one.
    EXPECT_EQ(m_child.m_hits[2].nMsg, static_cast<UINT>(WM_LBUTTONDOWN));
    // The local wrapper is detached while the button lives on until TearDown.
    button.UnsubclassWindow();
}

TEST_F(InputTest, KeyStateFollowsTheKeysAndGoesToTheFocusWindow) {
    CRecordingWnd target;
    ASSERT_TRUE(
        target.CreateEx(0, WC_AFXWND, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_frame, 9));
    target.SetFocus();
    m_input.KeyDown(VK_SHIFT);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    m_input.KeyUp(VK_SHIFT);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    // Drops what creation, focus and the shift key recorded, so the list below starts with Alt.
    target.m_messages.clear();
    m_input.Key('X', KEYMOD_ALT);
    m_input.Type("a");
    // Alt and X go down as system keys, X comes up while Alt is still held, and Alt's own release
    // is a plain WM_KEYUP. Type adds only a WM_CHAR, with no key messages around it.
    EXPECT_EQ(target.m_messages,
              (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_KEYUP, WM_CHAR}));
    SetFocus(nullptr);
    target.DestroyWindow();
}

TEST_F(InputTest, AModalDialogDisablesItsOwnerSoClicksOnTheOwnerAreDropped) {
    CDialogTemplate tpl;
    tpl.m_nWidth = 40;
    tpl.m_nHeight = 20;
    tpl.m_dwStyle = WS_POPUP;
    CResourceModule module("input-test");
    module.SetDialogTemplate(61700, tpl);
    // The dialog finds its template through this source, so it must be registered before DoModal
    // and removed before the module goes out of scope.
    AfxAddResourceSource(&module);
    CDialog dlg(61700, &m_frame);
    size_t nHitsBefore = m_child.m_hits.size();
    bool bOwnerDisabled = false;
    // DoModal does not return until the dialog ends, so these steps are queued beforehand and run
    // from inside it.
    m_input.Then([&] {
        bOwnerDisabled = !m_frame.IsWindowEnabled();
        m_input.Click(CPoint(100 + 30, 50 + 70));  // the child, under nothing else
    });
    m_input.Then([&] {
        dlg.EndDialog(IDOK);
        // The empty message gives the modal loop something to fetch after EndDialog, so that it
        // can leave.
        PostMessage(dlg.GetSafeHwnd(), WM_NULL);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bOwnerDisabled);
    EXPECT_EQ(m_child.m_hits.size(), nHitsBefore);
    EXPECT_TRUE(m_frame.IsWindowEnabled());
    AfxRemoveResourceSource(&module);
}

}  // namespace
