/*
 * Drives two arrow buttons in a live dialog with simulated key input and checks that Left and
 * Right become messages posted to the parent, while other keys keep their push-button meaning. The
 * host dialog logs arrows and clicks in one list, so comparing the whole list also catches an
 * extra or misplaced event. Because the arrows are posted, a test has to pump the queue before it
 * reads the log. The last test leaves the dialog out and uses a lone top-level button.
 */
#include "importui/ArrowButton.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/AfxWin.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Timer.h"
#include "resources/ResourceIds.h"
#include "tests/support/TestSupport.h"

namespace {

// The import dialog's template with its two arrow buttons bound, recording
// the arrow messages and clicks it gets, in order.
class CArrowHostDialog : public CDialog {
public:
    CArrowHostDialog() : CDialog(IDD_IMPORT_FIELDS) {}
    // The window must go here, while the buttons and the log still exist: members are destroyed
    // before the CDialog destructor runs.
    ~CArrowHostDialog() override { DestroyWindow(); }

    BOOL OnInitDialog() override {
        m_btnNext.SubclassDlgItem(IDC_NEXT_BUTTON, this);
        m_btnPrev.SubclassDlgItem(IDC_PREV_BUTTON, this);
        CDialog::OnInitDialog();
        m_btnPrev.LoadBitmaps(IDB_PREV_NORMAL, IDB_PREV_PRESSED, IDB_PREV_FOCUSED,
                              IDB_PREV_DISABLED);
        m_btnNext.LoadBitmaps(IDB_NEXT_NORMAL, IDB_NEXT_PRESSED, IDB_NEXT_FOCUSED,
                              IDB_NEXT_DISABLED);
        // SizeToContent takes the size from the loaded bitmap and applies it to the subclassed
        // window, so it has to follow both steps.
        m_btnPrev.SizeToContent();
        m_btnNext.SizeToContent();
        return TRUE;
    }

    CArrowButton m_btnNext;
    CArrowButton m_btnPrev;
    std::vector<CString> m_events;
    // Set while the key message is being handled by the button.
    bool m_bInKey = false;

protected:
    LRESULT OnRightArrow(WPARAM wParam, LPARAM lParam) {
        Record("right", wParam, lParam);
        return 0;
    }
    LRESULT OnLeftArrow(WPARAM wParam, LPARAM lParam) {
        Record("left", wParam, lParam);
        return 0;
    }
    void OnNext() { m_events.push_back("next clicked"); }
    void OnPrev() { m_events.push_back("prev clicked"); }

    DECLARE_MESSAGE_MAP()

private:
    void Record(const char* pszName, WPARAM wParam, LPARAM lParam) {
        CString str(pszName);
        // Both parameters are expected to be zero. Any other value logs "right with parameters",
        // which fails a comparison with plain "right".
        if (wParam != 0 || lParam != 0) {
            str += " with parameters";
        }
        m_events.push_back(str);
    }
};

BEGIN_MESSAGE_MAP(CArrowHostDialog, CDialog)
ON_BN_CLICKED(IDC_NEXT_BUTTON, OnNext)
ON_BN_CLICKED(IDC_PREV_BUTTON, OnPrev)
ON_MESSAGE(WM_LEFTARROW, OnLeftArrow)
ON_MESSAGE(WM_RIGHTARROW, OnRightArrow)
END_MESSAGE_MAP()

class ArrowButtonTest : public testing::Test {
protected:
    void SetUp() override {
        ResetInputState();
        m_pDialog = std::make_unique<CArrowHostDialog>();
        ASSERT_TRUE(m_pDialog->Create(IDD_IMPORT_FIELDS));
        m_pDialog->ShowWindow(SW_SHOW);
        // Drains what creating and showing the dialog queued, since a test may peek at the
        // dialog's queue and expect the arrow message first.
        AfxPumpMessages();
    }
    void TearDown() override {
        m_pDialog.reset();
        AfxPumpMessages();
        ResetInputState();
    }

    // A key pressed and released as the user's keyboard gives it.
    static void Key(UINT nVirtKey) {
        // In lParam the low word is the repeat count, 1. On release, bit 30 says the key was down
        // before and bit 31 that it is going up, which gives 0xC0000001.
        DispatchInputEvent(WM_KEYDOWN, nVirtKey, 1);
        DispatchInputEvent(WM_KEYUP, nVirtKey, 1 | (1u << 30) | (1u << 31));
    }

    std::unique_ptr<CArrowHostDialog> m_pDialog;
};

TEST_F(ArrowButtonTest, RightArrowOnThePreviousButtonPostsToTheParentAfterTheKey) {
    // Right is pressed on the Previous button, so the message has to follow the key and not the
    // button that has the focus.
    m_pDialog->m_btnPrev.SetFocus();
    DispatchInputEvent(WM_KEYDOWN, VK_RIGHT, 1);
    // Posted, not sent: nothing has reached the dialog while the key ran.
    EXPECT_TRUE(m_pDialog->m_events.empty());
    EXPECT_EQ(m_pDialog->m_btnPrev.GetSafeHwnd(), ::GetFocus()) << "the arrow moved no focus";
    MSG msg;
    // PM_NOREMOVE leaves the message queued for the pump below. Taking it out here would lose
    // "right" from the final list.
    ASSERT_TRUE(PeekMessage(&msg, m_pDialog->GetSafeHwnd(), 0, 0, PM_NOREMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_RIGHTARROW), msg.message);
    AfxPumpMessages();
    DispatchInputEvent(WM_KEYUP, VK_RIGHT, 1 | (1u << 30) | (1u << 31));
    Key(VK_LEFT);
    AfxPumpMessages();
    EXPECT_EQ((std::vector<CString>{"right", "left"}), m_pDialog->m_events);
}

TEST_F(ArrowButtonTest, EitherButtonForwardsBothArrows) {
    m_pDialog->m_btnNext.SetFocus();
    Key(VK_LEFT);
    Key(VK_RIGHT);
    AfxPumpMessages();
    EXPECT_EQ((std::vector<CString>{"left", "right"}), m_pDialog->m_events);
}

TEST_F(ArrowButtonTest, OtherKeysGetThePushButtonsHandling) {
    m_pDialog->m_btnNext.SetFocus();
    Key(VK_SPACE);
    AfxPumpMessages();
    EXPECT_EQ((std::vector<CString>{"next clicked"}), m_pDialog->m_events);
    // Up and down are the button's too (it asked for the arrows), and a push
    // button does nothing with them.
    Key(VK_UP);
    Key(VK_DOWN);
    AfxPumpMessages();
    // The log is not cleared between the steps: the one entry is still the click from Space.
    EXPECT_EQ(1u, m_pDialog->m_events.size());
    EXPECT_EQ(m_pDialog->m_btnNext.GetSafeHwnd(), ::GetFocus());
}

TEST_F(ArrowButtonTest, AsksTheDialogManagerForTheArrowsOnly) {
    // The whole code is compared, not just one bit, so an added flag such as DLGC_BUTTON would
    // fail here too.
    EXPECT_EQ(static_cast<LRESULT>(DLGC_WANTARROWS),
              m_pDialog->m_btnNext.SendMessage(WM_GETDLGCODE));
}

TEST_F(ArrowButtonTest, CarriesItsRunTimeClass) {
    const CRuntimeClass* pClass = m_pDialog->m_btnNext.GetRuntimeClass();
    EXPECT_STREQ("CArrowButton", pClass->m_lpszClassName);
    ASSERT_NE(nullptr, pClass->m_pBaseClass);
    EXPECT_STREQ("CBitmapButton", pClass->m_pBaseClass->m_lpszClassName);
    // With no factory function the class can be identified at run time but not created through its
    // CRuntimeClass, so CreateObject returns null.
    EXPECT_EQ(nullptr, pClass->m_pfnCreateObject);
    EXPECT_EQ(nullptr, pClass->CreateObject());
    EXPECT_TRUE(m_pDialog->m_btnNext.IsKindOf(RUNTIME_CLASS(CWnd)));
}

TEST(ArrowButtonNoParentTest, AButtonWithoutAParentPostsNothing) {
    CArrowButton button;
    // A top-level button with no owner: no parent of either kind.
    ASSERT_TRUE(button.CreateEx(0, WC_BUTTON, "lone", WS_POPUP | WS_VISIBLE | BS_OWNERDRAW,
                                CRect(0, 0, 17, 18), nullptr, 5));
    ASSERT_EQ(nullptr, button.GetParent());
    AfxPumpMessages();
    button.SetFocus();
    // Sent straight to the button, the key never enters the queue, so the count below sees only
    // what the handler itself posted.
    button.SendMessage(WM_KEYDOWN, VK_RIGHT, 1);
    button.SendMessage(WM_KEYDOWN, VK_LEFT, 1);
    EXPECT_EQ(0, GetQueuedMessageCount());
    ::SetFocus(nullptr);
    button.DestroyWindow();
}

}  // namespace
