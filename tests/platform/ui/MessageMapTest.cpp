#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/AfxWin.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// The class procedure of the test class: records what reaches it.
std::vector<UINT> g_classProcMessages;

LRESULT RecorderProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // Recorded before the default handling, so any messages that handling sends come later in the
    // list.
    g_classProcMessages.push_back(nMsg);
    // A distinctive result, which shows that the procedure's return value gets back to the sender.
    if (nMsg == WM_APP + 7) {
        return 77;
    }
    return DefWindowProc(hWnd, nMsg, wParam, lParam);
}

const char* RecorderClass() {
    // The static's initialiser runs once per process, however many tests ask for the name.
    // Registering the same name a second time would fail.
    static bool s_bRegistered = [] {
        WNDCLASS wc = {0, &RecorderProc, "FerryTestRecorder"};
        return RegisterClass(&wc) != FALSE;
    }();
    EXPECT_TRUE(s_bRegistered);
    return "FerryTestRecorder";
}

class CBaseMapWnd : public CWnd {
public:
    std::vector<std::string> m_log;

protected:
    void OnBaseOnly() { m_log.push_back("base-only"); }
    void OnShared() { m_log.push_back("base-shared"); }
    LRESULT OnPing(WPARAM wParam, LPARAM lParam) {
        m_log.push_back("ping");
        // The sum depends on both parameters, so a lost or swapped-out one shows in the result: 40
        // and 2 must give 42.
        return static_cast<LRESULT>(wParam) + lParam;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseMapWnd, CWnd)
ON_COMMAND(100, OnBaseOnly)
ON_COMMAND(101, OnShared)
ON_MESSAGE(WM_APP + 1, OnPing)
END_MESSAGE_MAP()

class CDerivedMapWnd : public CBaseMapWnd {
public:
    bool m_bPassSetText = true;
    bool m_bPassButtonDown = true;
    // When set, OnSetText sends a message to this window in the middle of its own handling.
    HWND m_hOther = nullptr;
    CPoint m_ptLast;
    UINT m_nLastFlags = 0;
    UINT m_anKey[3] = {0, 0, 0};

    // Gives the tests a public way to call Default() while no message is being handled.
    LRESULT CallDefaultNow() { return Default(); }

protected:
    void OnDerivedShared() { m_log.push_back("derived-shared"); }
    void OnRange(UINT nID) { m_log.push_back("range " + std::to_string(nID)); }
    void OnDoubleClicked() { m_log.push_back("double-clicked"); }
    void OnLButtonDown(UINT nFlags, CPoint point) {
        m_nLastFlags = nFlags;
        m_ptLast = point;
        m_log.push_back("lbuttondown");
        if (m_bPassButtonDown) {
            // The base handler ends in the class procedure, so with the flag off the press stops
            // here.
            CBaseMapWnd::OnLButtonDown(nFlags, point);
        }
    }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
        m_anKey[0] = nChar;
        m_anKey[1] = nRepCnt;
        m_anKey[2] = nFlags;
    }
    LRESULT OnSetText(WPARAM, LPARAM) {
        m_log.push_back("settext");
        // A message sent meanwhile must not change what Default() passes on.
        if (m_hOther != nullptr) {
            ::SendMessage(m_hOther, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("other"));
        }
        // The text is stored by the default handling, so returning without Default() leaves the
        // old text in place.
        return m_bPassSetText ? Default() : FALSE;
    }
    UINT OnGetDlgCode() { return DLGC_WANTARROWS; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedMapWnd, CBaseMapWnd)
ON_COMMAND(101, OnDerivedShared)
ON_COMMAND_RANGE(200, 209, OnRange)
ON_CONTROL(BN_DOUBLECLICKED, 102, OnDoubleClicked)
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

class MessageMapTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Creating the window below can itself send messages to the class procedure, so this does
        // not promise a test an empty list.
        g_classProcMessages.clear();
        ASSERT_TRUE(m_wnd.CreateEx(0, RecorderClass(), "start", WS_OVERLAPPED,
                                   CRect(0, 0, 100, 100), nullptr, 0));
    }
    void TearDown() override {
        m_wnd.DestroyWindow();
        UiTest::TearDown();
    }
    // Packs the id into the low word and the notification code into the high word, with no control
    // handle. Code 0 is what the plain ON_COMMAND entries match.
    LRESULT Command(UINT nID, UINT nCode = 0) {
        return m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(nID, nCode), 0);
    }

    CDerivedMapWnd m_wnd;
};

TEST_F(MessageMapTest, DerivedEntryWinsAndBaseEntriesAreReachedThroughTheChain) {
    Command(101);
    Command(100);
    EXPECT_EQ(m_wnd.SendMessage(WM_APP + 1, 40, 2), 42);
    // Command 101 has an entry in both maps. The search stops at the first match, so "base-shared"
    // is missing here, while 100 and the ping are found one map further up.
    EXPECT_EQ(m_wnd.m_log, (std::vector<std::string>{"derived-shared", "base-only", "ping"}));
}

TEST_F(MessageMapTest, CommandEntriesMatchIdRangeAndNotificationCode) {
    struct Case {
        UINT nID;
        UINT nCode;
        const char* pszExpected;  // null: no handler runs
    };
    const Case cases[] = {
        {200, 0, "range 200"},
        {209, 0, "range 209"},
        {210, 0, nullptr},  // one past the range
        {199, 0, nullptr},
        {102, BN_DOUBLECLICKED, "double-clicked"},
        {102, BN_CLICKED, nullptr},  // the entry wants another code
        {100, BN_DOUBLECLICKED, nullptr},
        {100, 1, "base-only"},  // an accelerator's command is the menu's
    };
    for (const Case& c : cases) {
        m_wnd.m_log.clear();
        Command(c.nID, c.nCode);
        if (c.pszExpected == nullptr) {
            EXPECT_TRUE(m_wnd.m_log.empty()) << c.nID << "/" << c.nCode;
        } else {
            EXPECT_EQ(m_wnd.m_log, std::vector<std::string>{c.pszExpected})
                << c.nID << "/" << c.nCode;
        }
    }
}

TEST_F(MessageMapTest, HandlersGetTheirArgumentsUnpacked) {
    // The cast keeps the low 16 bits, so -5 travels as 0xFFFB. The unpacking must extend the sign,
    // or the handler would get 65531.
    m_wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(static_cast<WORD>(-5), 7));
    EXPECT_EQ(m_wnd.m_ptLast, CPoint(-5, 7));
    EXPECT_EQ(m_wnd.m_nLastFlags, static_cast<UINT>(MK_LBUTTON | MK_SHIFT));

    // The low word is the repeat count, 3, and the high word the key flags, 0x14D.
    m_wnd.SendMessage(WM_KEYDOWN, VK_RIGHT, MAKELPARAM(3, 0x14D));
    EXPECT_EQ(m_wnd.m_anKey[0], static_cast<UINT>(VK_RIGHT));
    EXPECT_EQ(m_wnd.m_anKey[1], 3u);
    EXPECT_EQ(m_wnd.m_anKey[2], 0x14Du);

    EXPECT_EQ(m_wnd.SendMessage(WM_GETDLGCODE), DLGC_WANTARROWS);
}

TEST_F(MessageMapTest, UnhandledMessagesGoToTheClassProcedure) {
    g_classProcMessages.clear();
    // Neither map has an entry for this message, so it falls through to the class procedure.
    EXPECT_EQ(m_wnd.SendMessage(WM_APP + 7), 77);
    EXPECT_EQ(g_classProcMessages, std::vector<UINT>{WM_APP + 7});

    // A handled message does not reach it unless the handler passes it on.
    g_classProcMessages.clear();
    Command(100);
    EXPECT_TRUE(g_classProcMessages.empty());
}

TEST_F(MessageMapTest, DefaultPassesTheMessageBeingHandledToTheClass) {
    // OnSetText returns what Default() gave it, so TRUE comes from the default handling.
    EXPECT_EQ(m_wnd.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("kept")), TRUE);
    CString strText;
    m_wnd.GetWindowText(strText);
    EXPECT_STREQ(strText, "kept");

    m_wnd.m_bPassSetText = false;
    // The handler runs but does not call Default(), so the text from before survives.
    m_wnd.SetWindowText("swallowed");
    m_wnd.GetWindowText(strText);
    EXPECT_STREQ(strText, "kept");
}

TEST_F(MessageMapTest, DefaultIsNotConfusedByAMessageSentFromTheHandler) {
    HWND hOther = CreateWindowEx(0, WC_AFXWND, "", 0, 0, 0, 10, 10, nullptr, 0);
    m_wnd.m_hOther = hOther;
    // The handler sends "other" to the second window before it calls Default(). If Default() used
    // the most recent message instead of the one being handled here, this window would end up with
    // "other" as well.
    m_wnd.SetWindowText("mine");
    char szText[16];
    GetWindowText(hOther, szText, sizeof(szText));
    EXPECT_STREQ(szText, "other");
    CString strText;
    m_wnd.GetWindowText(strText);
    EXPECT_STREQ(strText, "mine");
    // Cleared before the window goes, so a later WM_SETTEXT would not be sent to a dead handle.
    m_wnd.m_hOther = nullptr;
    DestroyWindow(hOther);
}

TEST_F(MessageMapTest, BaseHandlerOfAStandardMessageRunsTheClassHandling) {
    g_classProcMessages.clear();
    m_wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(1, 1));
    // Exactly one entry: the handler passes the press on once, through its base class.
    EXPECT_EQ(g_classProcMessages, std::vector<UINT>{WM_LBUTTONDOWN});

    g_classProcMessages.clear();
    m_wnd.m_bPassButtonDown = false;
    m_wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(1, 1));
    EXPECT_TRUE(g_classProcMessages.empty());
}

TEST_F(MessageMapTest, DefaultOutsideTheHandlingOfAMessageDoesNothing) {
    g_classProcMessages.clear();
    // With no current message there is nothing to pass on, so the result is 0 and the class
    // procedure is not called.
    EXPECT_EQ(m_wnd.CallDefaultNow(), 0);
    EXPECT_TRUE(g_classProcMessages.empty());
}

TEST_F(MessageMapTest, AWindowWithoutAnAttachedObjectUsesItsClassProcedureAlone) {
    HWND hWnd = CreateWindowEx(0, RecorderClass(), "", 0, 0, 0, 10, 10, nullptr, 0);
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(SendMessage(hWnd, WM_APP + 7), 77);
    // Command 100 has an entry in CBaseMapWnd, but this window has no object and so no map. The
    // command ends in the default handling, which returns 0.
    EXPECT_EQ(SendMessage(hWnd, WM_COMMAND, 100, 0), 0);
    DestroyWindow(hWnd);
}

}  // namespace
