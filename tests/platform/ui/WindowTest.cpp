/*
 * Exercises the window model through both its handle functions and CWnd: the window tree, texts,
 * states, input, destruction, geometry, focus, capture and painting. CRecordingWnd and
 * CDestroyLogWnd log messages in order, so many tests clear the log after setup and then compare
 * it whole. Each test must leave no window, queued message, focus or capture behind, as the UiTest
 * fixture checks on the way out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/AfxWin.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using WindowTest = UiTest;

// Records the destruction messages of every window it is attached to, in one
// shared log, and can delete itself after its window is gone.
class CDestroyLogWnd : public CWnd {
public:
    // The log is held by reference and written to even in the destructor, so it must be declared
    // before the objects that use it.
    CDestroyLogWnd(std::vector<std::string>& log, const char* pszName, bool bSelfDelete = false)
        : m_log(log), m_strName(pszName), m_bSelfDelete(bSelfDelete) {}
    ~CDestroyLogWnd() override { m_log.push_back(m_strName + " deleted"); }

protected:
    // The entry is made before the base class handles the message, so the log shows the order in
    // which messages arrive.
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
        if (nMsg == WM_DESTROY) {
            m_log.push_back(m_strName + " destroy");
        } else if (nMsg == WM_NCDESTROY) {
            m_log.push_back(m_strName + " ncdestroy");
        }
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }
    // Runs after WM_NCDESTROY. With bSelfDelete the object must come from new, and nothing may
    // touch its members after the delete.
    void PostNcDestroy() override {
        m_log.push_back(m_strName + " postncdestroy");
        if (m_bSelfDelete) {
            delete this;
        }
    }

private:
    std::vector<std::string>& m_log;
    std::string m_strName;
    bool m_bSelfDelete;
};

// A new child goes to the end of its siblings, so GW_HWNDNEXT walks them in creation order, and an
// id used twice finds the earlier child.
TEST_F(WindowTest, ChildrenKeepCreationOrderAsZOrderAndAreFoundById) {
    HWND hFrame = MakeFrame();
    HWND hA = MakeChild(hFrame, WC_STATIC, 10);
    HWND hB = MakeChild(hFrame, WC_BUTTON, 11);
    HWND hC = MakeChild(hFrame, WC_EDIT, 10);  // a second control with id 10

    EXPECT_EQ(GetWindow(hFrame, GW_CHILD), hA);
    EXPECT_EQ(GetWindow(hA, GW_HWNDNEXT), hB);
    EXPECT_EQ(GetWindow(hB, GW_HWNDNEXT), hC);
    EXPECT_EQ(GetWindow(hC, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(hC, GW_HWNDPREV), hB);
    EXPECT_EQ(GetWindow(hB, GW_HWNDLAST), hC);
    EXPECT_EQ(GetParent(hB), hFrame);
    EXPECT_TRUE(IsChild(hFrame, hC));
    EXPECT_EQ(GetDlgItem(hFrame, 10), hA);  // the first in z-order
    EXPECT_EQ(GetDlgItem(hFrame, 11), hB);
    EXPECT_EQ(GetDlgItem(hFrame, 12), nullptr);
    EXPECT_EQ(GetDlgCtrlID(hB), 11);
    char szClass[16];
    // The result is the length without the terminating null: 6 for "Button".
    EXPECT_EQ(GetClassName(hB, szClass, sizeof(szClass)), 6);
    EXPECT_STREQ(szClass, "Button");

    DestroyWindow(hFrame);
    EXPECT_FALSE(IsWindow(hA));
    EXPECT_FALSE(IsWindow(hC));
}

TEST_F(WindowTest, ChildTextThroughSetDlgItemTextAndGetDlgItemText) {
    // No DestroyWindow is needed here: the destructor of frame destroys the window and its child
    // before TearDown counts windows.
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, WC_AFXWND, "frame", 0, CRect(0, 0, 200, 100), nullptr, 0));
    MakeChild(frame, WC_STATIC, 4033, 0, "initial");

    CString strText;
    EXPECT_EQ(frame.GetDlgItemText(4033, strText), 7);
    EXPECT_STREQ(strText, "initial");

    frame.SetDlgItemText(4033, "12");
    EXPECT_EQ(frame.GetDlgItemText(4033, strText), 2);
    EXPECT_STREQ(strText, "12");

    // Null sets the empty text; a missing control changes nothing and reads empty.
    frame.SetDlgItemText(4033, nullptr);
    EXPECT_EQ(frame.GetDlgItemText(4033, strText), 0);
    frame.SetDlgItemText(9999, "lost");
    // Filled beforehand to show that a failed read clears the string rather than leaving the old
    // text.
    strText = "stale";
    EXPECT_EQ(frame.GetDlgItemText(9999, strText), 0);
    EXPECT_TRUE(strText.IsEmpty());

    // Texts are bytes: high bytes survive.
    frame.SetDlgItemText(4033, "\x82\xA0\xE9");
    frame.GetDlgItemText(4033, strText);
    EXPECT_STREQ(strText, "\x82\xA0\xE9");
}

TEST_F(WindowTest, GetWindowTextNeverWritesPastTheBuffer) {
    HWND hWnd = MakeFrame("abcdef");
    struct Case {
        int nMax;
        int nExpected;
        const char* pszExpected;
    };
    // nMax counts the terminating null: 6 leaves room for 5 characters, "abcde". The result is the
    // number of characters copied, not the full length of the text.
    const Case cases[] = {
        {1, 0, ""}, {2, 1, "a"}, {6, 5, "abcde"}, {7, 6, "abcdef"}, {50, 6, "abcdef"}};
    for (const Case& c : cases) {
        char szBuffer[64];
        memset(szBuffer, 'X', sizeof(szBuffer));
        EXPECT_EQ(GetWindowText(hWnd, szBuffer, c.nMax), c.nExpected) << c.nMax;
        EXPECT_STREQ(szBuffer, c.pszExpected) << c.nMax;
        // The byte just past the limit must keep its fill, which also shows that a short text is
        // not padded out to nMax.
        EXPECT_EQ(szBuffer[c.nMax], 'X') << c.nMax;
    }
    // With a size of 0 there is no room even for the terminating null, so nothing is written.
    char chUntouched = 'X';
    EXPECT_EQ(GetWindowText(hWnd, &chUntouched, 0), 0);
    EXPECT_EQ(chUntouched, 'X');
    DestroyWindow(hWnd);
}

// EnableWindow returns whether the window was disabled before, and ShowWindow whether it was
// visible before; neither reports success.
TEST_F(WindowTest, EnableAndShowReportThePreviousStateAndSendTheirMessages) {
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, WC_AFXWND, "", 0, CRect(0, 0, 10, 10), nullptr, 0));
    wnd.m_messages.clear();

    EXPECT_TRUE(wnd.IsWindowEnabled());
    EXPECT_FALSE(wnd.EnableWindow(FALSE));  // was enabled
    EXPECT_FALSE(wnd.IsWindowEnabled());
    EXPECT_TRUE(wnd.EnableWindow(FALSE));  // was disabled; no change, no message
    EXPECT_TRUE(wnd.EnableWindow(TRUE));
    // Disabling sends WM_CANCELMODE and then WM_ENABLE, enabling sends WM_ENABLE alone, and the
    // repeated disable adds nothing.
    EXPECT_EQ(wnd.m_messages, (std::vector<UINT>{WM_CANCELMODE, WM_ENABLE, WM_ENABLE}));

    wnd.m_messages.clear();
    EXPECT_FALSE(wnd.IsWindowVisible());
    EXPECT_FALSE(wnd.ShowWindow(SW_SHOW));
    EXPECT_TRUE(wnd.IsWindowVisible());
    EXPECT_TRUE(wnd.ShowWindow(SW_SHOWNORMAL));
    EXPECT_TRUE(wnd.ShowWindow(SW_HIDE));
    // One message for the show and one for the hide; SW_SHOWNORMAL on a window already visible
    // sends none.
    EXPECT_EQ(wnd.m_messages, (std::vector<UINT>{WM_SHOWWINDOW, WM_SHOWWINDOW}));
}

TEST_F(WindowTest, AChildIsVisibleOnlyWhenEveryParentIs) {
    HWND hFrame = MakeFrame();
    HWND hPanel = MakeChild(hFrame, WC_STATIC, 1);
    HWND hLeaf = MakeChild(hPanel, WC_STATIC, 2);
    EXPECT_FALSE(IsWindowVisible(hLeaf));  // the frame is hidden
    // Showing the frame is enough, as MakeChild gives both children WS_VISIBLE; each query takes
    // the parents' state into account.
    ShowWindow(hFrame, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(hLeaf));
    ShowWindow(hPanel, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(hLeaf));
    DestroyWindow(hFrame);
}

TEST_F(WindowTest, DisabledWindowsDropMouseAndKeyboardInputAtTheDispatchPoint) {
    HWND hFrame = MakeFrame();
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.Create(WC_AFXWND, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20),
                           CWnd::FromHandle(hFrame), 5));
    const UINT input[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_MOUSEWHEEL,
                          WM_KEYDOWN,     WM_KEYUP,     WM_CHAR,      WM_SYSKEYDOWN};
    const UINT other[] = {WM_SETTEXT, WM_COMMAND, WM_APP, WM_PAINT};

    struct Case {
        const char* pszWhat;
        HWND hDisable;
    };
    const Case cases[] = {{"window disabled", wnd.m_hWnd}, {"parent disabled", hFrame}};
    for (const Case& c : cases) {
        EnableWindow(c.hDisable, FALSE);
        // Cleared after the disabling, which itself sends messages to the window.
        wnd.m_messages.clear();
        for (UINT nMsg : input) {
            wnd.SendMessage(nMsg, 0, 0);
            // Input is both sent and posted, so that neither way gets round the check; the pump
            // below delivers the posted half while the window is still disabled.
            PostMessage(wnd.m_hWnd, nMsg, 0, 0);
        }
        AfxPumpMessages();
        EXPECT_TRUE(wnd.m_messages.empty()) << c.pszWhat;
        for (UINT nMsg : other) {
            wnd.SendMessage(nMsg, 0, 0);
        }
        EXPECT_EQ(wnd.m_messages.size(), std::size(other)) << c.pszWhat;
        EnableWindow(c.hDisable, TRUE);
    }

    // Enabling the window again has logged messages too, so the count of input starts afresh.
    wnd.m_messages.clear();
    for (UINT nMsg : input) {
        wnd.SendMessage(nMsg, 0, 0);
    }
    EXPECT_EQ(wnd.m_messages.size(), std::size(input));
    wnd.DestroyWindow();
    DestroyWindow(hFrame);
}

TEST_F(WindowTest, DestructionRunsParentFirstThenChildrenAndDetachesTheObjects) {
    std::vector<std::string> log;
    CDestroyLogWnd parent(log, "parent");
    ASSERT_TRUE(parent.CreateEx(0, WC_AFXWND, "", 0, CRect(0, 0, 50, 50), nullptr, 0));
    // Made with new because it deletes itself during the parent's destruction; pChild must not be
    // used after that.
    auto* pChild = new CDestroyLogWnd(log, "child", true);
    ASSERT_TRUE(pChild->Create(WC_STATIC, "", WS_CHILD, CRect(0, 0, 5, 5), &parent, 1));
    // Kept aside because destruction sets m_hWnd to null.
    HWND hParent = parent.m_hWnd;

    EXPECT_TRUE(parent.DestroyWindow());
    // WM_DESTROY goes down from parent to child, but WM_NCDESTROY reaches the parent only once the
    // child is entirely gone. "parent deleted" is missing because that object lives until the test
    // ends.
    EXPECT_EQ(log, (std::vector<std::string>{"parent destroy", "child destroy", "child ncdestroy",
                                             "child postncdestroy", "child deleted",
                                             "parent ncdestroy", "parent postncdestroy"}));
    EXPECT_EQ(parent.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(hParent));
    EXPECT_FALSE(parent.DestroyWindow());
}

TEST_F(WindowTest, DestroyingAnOwnerDestroysTheWindowsItOwnsFirst) {
    std::vector<std::string> log;
    CDestroyLogWnd owner(log, "owner");
    ASSERT_TRUE(owner.CreateEx(0, WC_AFXWND, "", 0, CRect(0, 0, 50, 50), nullptr, 0));
    HWND hChild = MakeChild(owner, WC_STATIC, 1);
    CDestroyLogWnd popup(log, "popup");
    // A popup owned through a child is owned by the child's top-level window.
    ASSERT_TRUE(
        popup.CreateEx(0, WC_AFXWND, "", WS_POPUP, CRect(0, 0, 5, 5), CWnd::FromHandle(hChild), 0));
    EXPECT_EQ(GetParent(popup.m_hWnd), owner.m_hWnd);
    EXPECT_EQ(popup.GetOwner(), &owner);

    owner.DestroyWindow();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "popup destroy");
    // The popup object outlives its window and is merely detached from it.
    EXPECT_EQ(popup.m_hWnd, nullptr);
}

TEST_F(WindowTest, AHandleOfADestroyedWindowNamesNothing) {
    HWND hWnd = MakeFrame("gone");
    DestroyWindow(hWnd);
    // Created after the destruction, when a reused handle would be most likely to turn up; with
    // reuse, the calls below would act on this window.
    HWND hNew = MakeFrame("new");
    EXPECT_NE(hNew, hWnd);  // handles are not reused
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(SendMessage(hWnd, WM_GETTEXTLENGTH), 0);
    EXPECT_FALSE(SetWindowText(hWnd, "x"));
    EXPECT_FALSE(EnableWindow(hWnd, FALSE));
    EXPECT_FALSE(DestroyWindow(hWnd));
    EXPECT_FALSE(PostMessage(hWnd, WM_APP));
    EXPECT_EQ(CWnd::FromHandle(hWnd), nullptr);
    EXPECT_EQ(GetDlgItem(hWnd, 1), nullptr);
    DestroyWindow(hNew);
}

// A CWnd with no window answers with zero, null or FALSE, and its setters do nothing. For
// SetWindowText and SetDlgItemText the check is just that the calls return.
TEST_F(WindowTest, AnObjectWithoutAWindowFailsQuietly) {
    CWnd wnd;
    CString strText = "stale";
    wnd.SetWindowText("x");
    wnd.GetWindowText(strText);
    EXPECT_TRUE(strText.IsEmpty());
    EXPECT_EQ(wnd.GetDlgItem(1), nullptr);
    EXPECT_EQ(wnd.GetParent(), nullptr);
    EXPECT_FALSE(wnd.IsWindowEnabled());
    EXPECT_FALSE(wnd.PostMessage(WM_APP));
    EXPECT_EQ(wnd.SendMessage(WM_APP), 0);
    EXPECT_FALSE(wnd.DestroyWindow());
    wnd.SetDlgItemText(4033, "1");
}

TEST_F(WindowTest, FromHandleGivesTheAttachedObjectOrAStandInThatLivesWithTheWindow) {
    HWND hFrame = MakeFrame();
    HWND hButton = MakeChild(hFrame, WC_BUTTON, 7);
    // No object is attached to the button yet, so FromHandle supplies one and gives the same one
    // when asked again. FromHandlePermanent reports attached objects only, hence its null.
    CWnd* pStandIn = CWnd::FromHandle(hButton);
    ASSERT_NE(pStandIn, nullptr);
    EXPECT_EQ(pStandIn->m_hWnd, hButton);
    EXPECT_EQ(CWnd::FromHandle(hButton), pStandIn);
    EXPECT_EQ(CWnd::FromHandlePermanent(hButton), nullptr);

    CWnd button;
    EXPECT_TRUE(button.SubclassWindow(hButton));
    EXPECT_EQ(CWnd::FromHandle(hButton), &button);
    EXPECT_EQ(CWnd::FromHandle(hFrame)->GetDlgItem(7), &button);
    CWnd other;
    EXPECT_FALSE(other.Attach(hButton));  // one object per window
    EXPECT_EQ(button.Detach(), hButton);
    EXPECT_TRUE(IsWindow(hButton));  // detaching destroys nothing
    DestroyWindow(hFrame);
}

TEST_F(WindowTest, DeletingAnAttachedObjectDestroysItsWindow) {
    // Declared outside the block, as the handle is needed after the object is gone.
    HWND hWnd;
    {
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, WC_AFXWND, "", 0, CRect(0, 0, 5, 5), nullptr, 0));
        hWnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(hWnd));
}

TEST_F(WindowTest, CreationFailsForUnknownClassesAndOrphanChildren) {
    // Three ways to fail: a class name nobody registered, WS_CHILD without a parent, and a null
    // class name.
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, 0), nullptr);
    EXPECT_EQ(CreateWindowEx(0, WC_STATIC, "", WS_CHILD, 0, 0, 1, 1, nullptr, 0), nullptr);
    CWnd wnd;
    EXPECT_FALSE(wnd.Create(nullptr, "", 0, CRect(), nullptr, 0));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

class CRefuseCreateWnd : public CWnd {
protected:
    // A result of -1 from OnCreate refuses the creation, so CreateEx fails and leaves the object
    // without a window.
    int OnCreate(CREATESTRUCT*) { return -1; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRefuseCreateWnd, CWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(WindowTest, WindowRefusingCreationIsDestroyedAgain) {
    CRefuseCreateWnd wnd;
    EXPECT_FALSE(wnd.CreateEx(0, WC_AFXWND, "", 0, CRect(0, 0, 5, 5), nullptr, 0));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

TEST_F(WindowTest, GeometryIsKeptInParentCoordinatesAndMappedToTheScreen) {
    HWND hFrame = MakeFrame();  // at (10, 20), 300 by 200
    HWND hChild = MakeChild(hFrame, WC_STATIC, 1, 0, "", CRect(5, 6, 25, 16));
    CRect rc;
    GetWindowRect(hChild, &rc);
    // The child's corner (5, 6) plus the frame's (10, 20) gives (15, 26). The frame takes no room
    // for a border or caption, so its client area starts at its corner.
    EXPECT_EQ(rc, CRect(15, 26, 35, 36));
    GetClientRect(hChild, &rc);
    EXPECT_EQ(rc, CRect(0, 0, 20, 10));
    CPoint pt(1, 2);
    ClientToScreen(hChild, &pt);
    EXPECT_EQ(pt, CPoint(16, 28));
    // Screen point (16, 28) less the frame's (10, 20) is (6, 8).
    ScreenToClient(hFrame, &pt);
    EXPECT_EQ(pt, CPoint(6, 8));

    SetScreenSize(800, 600);
    CWnd::FromHandle(hFrame)->CenterWindow();
    GetWindowRect(hFrame, &rc);
    // (800 - 300) / 2 = 250 across and (600 - 200) / 2 = 200 down.
    EXPECT_EQ(rc, CRect(250, 200, 550, 400));
    // The screen size is not tied to this window, so 800 by 600 must not carry over to later
    // tests.
    SetScreenSize(1024, 768);
    DestroyWindow(hFrame);
}

TEST_F(WindowTest, FocusAndCaptureTellTheWindowsThatLoseAndGainThem) {
    CRecordingWnd a, b;
    ASSERT_TRUE(a.CreateEx(0, WC_AFXWND, "", 0, CRect(0, 0, 5, 5), nullptr, 0));
    ASSERT_TRUE(b.CreateEx(0, WC_AFXWND, "", 0, CRect(0, 0, 5, 5), nullptr, 0));
    a.m_messages.clear();
    b.m_messages.clear();

    EXPECT_EQ(a.SetFocus(), nullptr);
    EXPECT_EQ(b.SetFocus(), &a);
    EXPECT_EQ(CWnd::GetFocus(), &b);
    EXPECT_EQ(a.m_messages, (std::vector<UINT>{WM_SETFOCUS, WM_KILLFOCUS}));
    EXPECT_EQ(b.m_messages, std::vector<UINT>{WM_SETFOCUS});

    a.m_messages.clear();
    a.SetCapture();
    b.SetCapture();
    // Taking the capture sends the new holder nothing; the one that loses it gets
    // WM_CAPTURECHANGED.
    EXPECT_EQ(a.m_messages, std::vector<UINT>{WM_CAPTURECHANGED});
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);

    // A destroyed window gives up both.
    b.SetCapture();
    // b has held the focus since its SetFocus above, so it holds both at this point.
    b.DestroyWindow();
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    a.DestroyWindow();
}

TEST_F(WindowTest, DisablingTheCaptureHolderReleasesTheCapture) {
    HWND hWnd = MakeFrame();
    SetCapture(hWnd);
    // A disabled window gets no mouse input, so it must not go on holding the capture.
    EnableWindow(hWnd, FALSE);
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(hWnd);
}

TEST_F(WindowTest, UpdateWindowPaintsVisibleWindowsThatNeedIt) {
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, WC_AFXWND, "", 0, CRect(0, 0, 5, 5), nullptr, 0));
    wnd.m_messages.clear();
    wnd.UpdateWindow();
    EXPECT_TRUE(wnd.m_messages.empty());  // hidden
    wnd.ShowWindow(SW_SHOW);
    wnd.UpdateWindow();
    wnd.UpdateWindow();  // nothing new to paint
    wnd.Invalidate();
    wnd.UpdateWindow();
    // Paints are counted because the log also holds the message from ShowWindow. Showing and
    // Invalidate each call for one paint, which makes 2.
    size_t nPaints = 0;
    for (UINT nMsg : wnd.m_messages) {
        nPaints += nMsg == WM_PAINT;
    }
    EXPECT_EQ(nPaints, 2u);
}

}  // namespace
