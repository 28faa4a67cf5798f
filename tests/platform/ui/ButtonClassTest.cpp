/*
 * Sends mouse, key and button messages straight to button windows and checks what their parent
 * hears. Each button is a child of m_parent; a click comes back as a command that the message map
 * routes to OnButton, which appends the id to m_clicks. The tests then compare that list, along
 * with capture, focus and pushed state, with what the input should have caused. Tests that press a
 * button and keep it alive drop the focus again at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/AfxWin.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// A parent that counts the clicks of its buttons by id.
class CClickParent : public CWnd {
public:
    // Keeps order and repeats, so two clicks on button 5 read as {5, 5} and a doubled notification
    // would be noticed.
    std::vector<UINT> m_clicks;
    bool m_bDestroyOnClick = false;

protected:
    void OnButton(UINT nID) {
        // Recorded before the window may go, so the id is kept even when the click destroys the
        // parent.
        m_clicks.push_back(nID);
        if (m_bDestroyOnClick) {
            DestroyWindow();
        }
    }
    DECLARE_MESSAGE_MAP()
};

// Only ids 1 to 99 are counted; a test button with a higher id would seem never to click.
BEGIN_MESSAGE_MAP(CClickParent, CWnd)
ON_COMMAND_RANGE(1, 99, OnButton)
END_MESSAGE_MAP()

class ButtonClassTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(m_parent.CreateEx(0, WC_AFXWND, "", 0, CRect(0, 0, 200, 100), nullptr, 0));
    }
    void TearDown() override {
        // After the test in which the click destroys the parent, m_hWnd is already null when this
        // runs.
        m_parent.DestroyWindow();
        UiTest::TearDown();
    }
    // The button is 50 by 20 pixels. In its own coordinates (5, 5) lies inside and (70, 5) lies
    // past the right edge.
    HWND Button(UINT nID, DWORD dwStyle = BS_PUSHBUTTON) {
        return MakeChild(m_parent, WC_BUTTON, nID, dwStyle, "OK", CRect(10, 10, 60, 30));
    }
    static void Press(HWND hButton, int x, int y) {
        SendMessage(hButton, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(x, y));
    }
    static void Release(HWND hButton, int x, int y) {
        // The wParam is 0 because the left button is no longer down once it has been released.
        SendMessage(hButton, WM_LBUTTONUP, 0, PointParam(x, y));
    }

    CClickParent m_parent;
};

TEST_F(ButtonClassTest, PressAndReleaseOverTheButtonClicksIt) {
    HWND hButton = Button(1);
    Press(hButton, 5, 5);
    EXPECT_EQ(GetCapture(), hButton);
    EXPECT_EQ(GetFocus(), hButton);
    EXPECT_TRUE(SendMessage(hButton, BM_GETSTATE) & BST_PUSHED);
    Release(hButton, 6, 6);
    EXPECT_EQ(m_parent.m_clicks, std::vector<UINT>{1});
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(SendMessage(hButton, BM_GETSTATE) & BST_PUSHED);
    SetFocus(nullptr);
}

TEST_F(ButtonClassTest, MovingOffBeforeTheReleaseClicksNothing) {
    HWND hButton = Button(2);
    Press(hButton, 5, 5);
    // Leaving with the mouse button held takes the pushed look away. The release at the same place
    // must then send nothing.
    SendMessage(hButton, WM_MOUSEMOVE, MK_LBUTTON, PointParam(70, 5));
    EXPECT_FALSE(SendMessage(hButton, BM_GETSTATE) & BST_PUSHED);
    Release(hButton, 70, 5);
    EXPECT_TRUE(m_parent.m_clicks.empty());

    // Back over the button before the release, it clicks again.
    Press(hButton, 5, 5);
    SendMessage(hButton, WM_MOUSEMOVE, MK_LBUTTON, PointParam(70, 5));
    SendMessage(hButton, WM_MOUSEMOVE, MK_LBUTTON, PointParam(4, 4));
    Release(hButton, 4, 4);
    // One entry, not two: the first press of this test ended outside and added nothing.
    EXPECT_EQ(m_parent.m_clicks, std::vector<UINT>{2});
    SetFocus(nullptr);
}

TEST_F(ButtonClassTest, ADisabledButtonTakesNoClickOfAnyKind) {
    HWND hButton = Button(3);
    EnableWindow(hButton, FALSE);
    Press(hButton, 5, 5);
    Release(hButton, 5, 5);
    SendMessage(hButton, WM_KEYDOWN, VK_SPACE, 0);
    SendMessage(hButton, WM_KEYUP, VK_SPACE, 0);
    // The click message is refused like the mouse and the keys, so code cannot click a disabled
    // button this way either.
    SendMessage(hButton, BM_CLICK);
    EXPECT_TRUE(m_parent.m_clicks.empty());
    EXPECT_EQ(GetCapture(), nullptr);

    EnableWindow(hButton, TRUE);
    SendMessage(hButton, BM_CLICK);
    EXPECT_EQ(m_parent.m_clicks, std::vector<UINT>{3});
}

TEST_F(ButtonClassTest, SpaceKeyClicksOnItsRelease) {
    HWND hButton = Button(4);
    SendMessage(hButton, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(m_parent.m_clicks.empty());
    SendMessage(hButton, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(m_parent.m_clicks, std::vector<UINT>{4});
    // Other keys do nothing to a push button.
    SendMessage(hButton, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessage(hButton, WM_KEYUP, VK_RIGHT, 0);
    // Still the one click of the space key.
    EXPECT_EQ(m_parent.m_clicks.size(), 1u);
}

TEST_F(ButtonClassTest, AutomaticCheckBoxTogglesAndGroupBoxIgnoresClicks) {
    HWND hCheck = Button(5, BS_AUTOCHECKBOX);
    HWND hGroup = Button(6, BS_GROUPBOX);
    EXPECT_EQ(SendMessage(hCheck, BM_GETCHECK), BST_UNCHECKED);
    SendMessage(hCheck, BM_CLICK);
    EXPECT_EQ(SendMessage(hCheck, BM_GETCHECK), BST_CHECKED);
    SendMessage(hCheck, BM_CLICK);
    EXPECT_EQ(SendMessage(hCheck, BM_GETCHECK), BST_UNCHECKED);
    SendMessage(hGroup, BM_CLICK);
    Press(hGroup, 5, 5);
    Release(hGroup, 5, 5);
    // Both entries come from the check box. The group box, id 6, ignored the click message as well
    // as the mouse.
    EXPECT_EQ(m_parent.m_clicks, (std::vector<UINT>{5, 5}));
}

TEST_F(ButtonClassTest, DialogCodesSayWhatKindOfButtonItIs) {
    EXPECT_EQ(SendMessage(Button(7, BS_DEFPUSHBUTTON), WM_GETDLGCODE),
              DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessage(Button(8, BS_PUSHBUTTON), WM_GETDLGCODE),
              DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    EXPECT_EQ(SendMessage(Button(9, BS_GROUPBOX), WM_GETDLGCODE), DLGC_STATIC);
}

TEST_F(ButtonClassTest, AParentDestroyedByTheClickLeavesNoDanglingState) {
    HWND hButton = Button(10);
    // The parent and its button go away inside the release handling, so the button code must not
    // touch its window after notifying the parent.
    m_parent.m_bDestroyOnClick = true;
    Press(hButton, 5, 5);
    Release(hButton, 5, 5);
    EXPECT_EQ(m_parent.m_clicks, std::vector<UINT>{10});
    EXPECT_FALSE(IsWindow(hButton));
    EXPECT_EQ(m_parent.m_hWnd, nullptr);
}

}  // namespace
