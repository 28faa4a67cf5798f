/*
 * Checks the life of a dialog: building it from a template, binding its controls, running it
 * modally or modeless, ending it, and finding its owner. The fixture registers a test template and
 * puts the previous input source back afterwards. A modal test must queue its input beforehand,
 * because DoModal returns only when the run is over; the steps run inside that loop and leave
 * their findings in locals for the checks after it.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

#include "platform/base/Resource.h"
#include "platform/ui/AfxWin.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr UINT kTestTemplate = 61000;
constexpr UINT kIdLabel = 300;
constexpr UINT kIdName = 301;
constexpr UINT kIdCombo = 302;

// Each control gets WS_CHILD and WS_VISIBLE here, so callers pass only what differs. Position and
// size are in dialog units, not pixels.
CDialogItemTemplate Item(UINT nID, DialogItemKind nKind, DWORD dwStyle, const char* pszText, int x,
                         int y, int cx, int cy) {
    CDialogItemTemplate item;
    item.m_nID = nID;
    item.m_nKind = nKind;
    item.m_dwStyle = WS_CHILD | WS_VISIBLE | dwStyle;
    item.m_strText = pszText;
    item.m_nX = x;
    item.m_nY = y;
    item.m_nWidth = cx;
    item.m_nHeight = cy;
    return item;
}

// Several tests lean on details here: the item order is the expected z-order, the label is no tab
// stop so the edit gets the first focus, and without WS_VISIBLE a created dialog stays hidden
// until it is shown.
CDialogTemplate TestTemplate() {
    CDialogTemplate tpl;
    tpl.m_strCaption = "Test Dialog";
    tpl.m_nX = 10;
    tpl.m_nY = 8;
    tpl.m_nWidth = 100;
    tpl.m_nHeight = 40;
    tpl.m_strFontName = "MS Sans Serif";
    tpl.m_dwStyle = WS_POPUP | WS_CAPTION | DS_SETFONT;
    tpl.m_items.push_back(Item(kIdLabel, DlgItemStatic, SS_LEFT, "Name:", 4, 4, 30, 8));
    tpl.m_items.push_back(Item(kIdName, DlgItemEdit, WS_TABSTOP, "start", 36, 3, 60, 12));
    tpl.m_items.push_back(Item(kIdCombo, DlgItemComboBox, WS_TABSTOP, "", 36, 18, 60, 40));
    tpl.m_items.push_back(Item(IDOK, DlgItemDefPushButton, WS_TABSTOP, "OK", 4, 24, 30, 12));
    tpl.m_items.push_back(Item(IDCANCEL, DlgItemPushButton, WS_TABSTOP, "Cancel", 40, 24, 30, 12));
    return tpl;
}

// Registers the test template (with two combo items) for the fixture's life.
class CTestResources {
public:
    // The module is filled before it is registered. Its address goes into the source list, so the
    // destructor has to take it out again.
    CTestResources() : m_module("dialog-test") {
        m_module.SetDialogTemplate(kTestTemplate, TestTemplate());
        CDialogInit init;
        CDialogInitEntry entry;
        entry.m_nControlID = kIdCombo;
        entry.m_items = {"first", "second"};
        init.m_entries.push_back(entry);
        m_module.SetDialogInit(kTestTemplate, init);
        AfxAddResourceSource(&m_module);
    }
    ~CTestResources() { AfxRemoveResourceSource(&m_module); }

private:
    CResourceModule m_module;
};

class CTestDialog : public CDialog {
public:
    explicit CTestDialog(CWnd* pParent = nullptr) : CDialog(kTestTemplate, pParent) {}

    CString m_strName;
    CWnd m_nameEdit;
    int m_nInitCalls = 0;
    int m_nCancelCalls = 0;
    // Set before the dialog is created, this makes OnInitDialog end the dialog with 42.
    bool m_bEndInInit = false;
    std::function<void(CTestDialog&)> m_onInit;

    // The base class goes first: it binds the controls and writes the members into them, so
    // m_onInit gets a dialog that is ready for use. TRUE leaves the first focus to the dialog.
    BOOL OnInitDialog() override {
        ++m_nInitCalls;
        CDialog::OnInitDialog();
        if (m_onInit) {
            m_onInit(*this);
        }
        if (m_bEndInInit) {
            EndDialog(42);
        }
        return TRUE;
    }
    // The caption is read before the base class ends the dialog, so it shows which messages were
    // handled before Cancel.
    void OnCancel() override {
        ++m_nCancelCalls;
        GetWindowText(m_strTextAtCancel);
        CDialog::OnCancel();
    }
    CString m_strTextAtCancel;

protected:
    // The first exchange, during initialisation, attaches m_nameEdit to the edit control. The text
    // then goes to or from m_strName, depending on the direction held by pDX.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, kIdName, m_nameEdit);
        DDX_Text(pDX, kIdName, m_strName);
    }
};

// Posts a fixed list of messages, one batch per call.
class CScriptedInput : public CInputSource {
public:
    std::deque<std::function<void()>> m_steps;
    int m_nCalls = 0;

    // The count includes calls that find no step left. FALSE tells the modal loop that nothing
    // more will come.
    BOOL PostNextInput() override {
        ++m_nCalls;
        if (m_steps.empty()) {
            return FALSE;
        }
        // The step is removed before it runs, so one that starts a loop of its own would not meet
        // itself again at the front.
        auto step = m_steps.front();
        m_steps.pop_front();
        step();
        return TRUE;
    }
};

class DialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The old source is kept for TearDown, since tests install sources that are their own
        // locals.
        m_pPreviousInput = SetInputSource(nullptr);
    }
    void TearDown() override {
        SetInputSource(m_pPreviousInput);
        UiTest::TearDown();
    }

    // As a member this is built before SetUp runs, so the template is registered in every test of
    // the fixture.
    CTestResources m_resources;
    CInputSource* m_pPreviousInput = nullptr;
};

TEST_F(DialogTest, CreateBuildsTheDialogAndItsControlsInDialogUnits) {
    CTestDialog dlg;
    ASSERT_TRUE(dlg.Create(kTestTemplate));
    EXPECT_EQ(dlg.m_nInitCalls, 1);
    CString strText;
    dlg.GetWindowText(strText);
    EXPECT_STREQ(strText, "Test Dialog");
    EXPECT_FALSE(dlg.IsWindowVisible());  // the template has no WS_VISIBLE

    // 100 by 40 units at 6 by 13 base units: 150 by 65 pixels, at (15, 13).
    CRect rc;
    // The place is 10 * 6 / 4 = 15 and 8 * 13 / 8 = 13. The window rectangle is exactly the
    // template's size, with nothing added for the caption.
    dlg.GetWindowRect(&rc);
    EXPECT_EQ(rc, CRect(15, 13, 165, 78));

    // Template order is z-order.
    const UINT expected[] = {kIdLabel, kIdName, kIdCombo, IDOK, IDCANCEL};
    CWnd* pChild = dlg.GetWindow(GW_CHILD);
    for (UINT nID : expected) {
        ASSERT_NE(pChild, nullptr);
        EXPECT_EQ(pChild->GetDlgCtrlID(), static_cast<int>(nID));
        pChild = pChild->GetWindow(GW_HWNDNEXT);
    }
    // A null after the fifth control shows that no further child window was made.
    EXPECT_EQ(pChild, nullptr);

    dlg.GetDlgItem(kIdName)->GetWindowRect(&rc);
    // The edges are converted, not the size. Top 3 gives 4.875, so 5, and bottom 15 gives 24.375,
    // so 24: a height of 19, where 12 units converted alone would give 20.
    EXPECT_EQ(rc, CRect(15 + 54, 13 + 5, 15 + 144, 13 + 24));  // (36,3)-(96,15) in units
    char szClass[16];
    GetClassName(dlg.GetDlgItem(kIdCombo)->m_hWnd, szClass, sizeof(szClass));
    EXPECT_STREQ(szClass, "ComboBox");
    dlg.DestroyWindow();
}

TEST_F(DialogTest, OnInitDialogBindsControlsAndFocusGoesToTheFirstTabStop) {
    CTestDialog dlg;
    // Set before Create, because initialisation writes the member to the control and so replaces
    // the template's text "start".
    dlg.m_strName = "from member";
    ASSERT_TRUE(dlg.Create(kTestTemplate));
    EXPECT_EQ(dlg.m_nameEdit.m_hWnd, dlg.GetDlgItem(kIdName)->m_hWnd);
    // The permanent map must hold the member itself, not a temporary wrapper for the same window.
    EXPECT_EQ(CWnd::FromHandlePermanent(dlg.m_nameEdit.m_hWnd), &dlg.m_nameEdit);
    CString strText;
    dlg.GetDlgItemText(kIdName, strText);
    EXPECT_STREQ(strText, "from member");
    EXPECT_EQ(GetFocus(), dlg.m_nameEdit.m_hWnd);

    dlg.SetDlgItemText(kIdName, "typed");
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_STREQ(dlg.m_strName, "typed");
    dlg.DestroyWindow();
    // The control goes down with the dialog, and the bound member must not keep its dead handle.
    EXPECT_EQ(dlg.m_nameEdit.m_hWnd, nullptr);
}

TEST_F(DialogTest, AMissingTemplateMakesNoWindow) {
    CDialog dlg(61999);
    EXPECT_FALSE(dlg.Create(61999));
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.DoModal(), -1);
    // Setting a control of a dialog that has no window is harmless.
    dlg.SetDlgItemText(4033, "1");
}

TEST_F(DialogTest, OkAndCancelCommandsEndAModelessDialogThroughTheVirtuals) {
    CTestDialog dlg;
    ASSERT_TRUE(dlg.Create(kTestTemplate));
    dlg.ShowWindow(SW_SHOW);
    dlg.SetDlgItemText(kIdName, "ok pressed");
    // Sent, not posted, so the whole chain has run when it returns: the command, the exchange into
    // m_strName and the end of the dialog.
    SendMessage(dlg.GetDlgItem(IDOK)->m_hWnd, BM_CLICK);
    EXPECT_EQ(dlg.GetDialogResult(), IDOK);
    EXPECT_STREQ(dlg.m_strName, "ok pressed");
    EXPECT_FALSE(dlg.IsWindowVisible());  // ended, hidden; the caller destroys it

    // Closing the frame is Cancel.
    dlg.SendMessage(WM_CLOSE);
    // The window outlives the first ending, so it can be ended again, and the new result replaces
    // IDOK.
    EXPECT_EQ(dlg.m_nCancelCalls, 1);
    EXPECT_EQ(dlg.GetDialogResult(), IDCANCEL);
    EXPECT_TRUE(IsWindow(dlg.m_hWnd));
    dlg.DestroyWindow();
}

TEST_F(DialogTest, DoModalRunsUntilEndDialogAndGivesTheOwnerBack) {
    CWnd owner;
    ASSERT_TRUE(
        owner.CreateEx(0, WC_AFXWND, "owner", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    CTestDialog dlg(&owner);
    CScriptedInput input;
    bool bOwnerDisabledDuringRun = false;
    HWND hDialogDuringRun = nullptr;
    bool bVisibleDuringRun = false;
    HWND hOwnerDuringRun = nullptr;
    // Runs inside DoModal. Handles and flags are copied out because the window is destroyed before
    // the checks are reached.
    input.m_steps.push_back([&] {
        bOwnerDisabledDuringRun = !owner.IsWindowEnabled();
        hDialogDuringRun = dlg.m_hWnd;
        bVisibleDuringRun = dlg.IsWindowVisible() != FALSE;
        hOwnerDuringRun = GetParent(dlg.m_hWnd);
        dlg.GetDlgItem(kIdName)->SetWindowText("from script");
        // The user clicks OK, as real input would.
        HWND hOk = dlg.GetDlgItem(IDOK)->m_hWnd;
        // Both halves are needed for a click, and the release must fall inside the button, as (2,
        // 2) does.
        PostMessage(hOk, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(2, 2));
        PostMessage(hOk, WM_LBUTTONUP, 0, PointParam(2, 2));
    });
    SetInputSource(&input);

    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bOwnerDisabledDuringRun);
    EXPECT_NE(hDialogDuringRun, nullptr);
    EXPECT_TRUE(bVisibleDuringRun);
    EXPECT_EQ(hOwnerDuringRun, owner.m_hWnd);
    EXPECT_EQ(dlg.m_hWnd, nullptr);  // destroyed after the run
    EXPECT_FALSE(IsWindow(hDialogDuringRun));
    EXPECT_TRUE(owner.IsWindowEnabled());
    // The text was read into the member while the window still existed, so it remains after the
    // run.
    EXPECT_STREQ(dlg.m_strName, "from script");
    owner.DestroyWindow();
}

TEST_F(DialogTest, DoModalWithNothingMoreToComeEndsWithMinusOne) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, WC_AFXWND, "owner", 0, CRect(0, 0, 400, 300), nullptr, 0));
    CTestDialog dlg(&owner);
    EXPECT_EQ(dlg.DoModal(), -1);  // no input source
    EXPECT_TRUE(owner.IsWindowEnabled());

    // A source that claims input but posts none does not keep the run waiting.
    class CEmptyInput : public CInputSource {
    public:
        int m_nCalls = 0;
        // TRUE without a posted message counts as the end of input too. If the loop trusted the
        // answer alone it would ask for ever; one call is all that is expected.
        BOOL PostNextInput() override {
            ++m_nCalls;
            return TRUE;
        }
    } empty;
    SetInputSource(&empty);
    // The same dialog object is run a second time, so the first run must have left it fit to be
    // used again.
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(empty.m_nCalls, 1);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    owner.DestroyWindow();
}

TEST_F(DialogTest, EndDialogDuringInitialisationEndsTheRunAtOnce) {
    CTestDialog dlg;
    dlg.m_bEndInInit = true;
    CScriptedInput input;
    SetInputSource(&input);
    EXPECT_EQ(dlg.DoModal(), 42);
    // The loop must notice the ending before it asks for input, so the source is not called even
    // once.
    EXPECT_EQ(input.m_nCalls, 0);
}

TEST_F(DialogTest, PostedMessagesReachTheModalDialogInOrder) {
    CTestDialog dlg;
    // Both messages are posted before the loop starts and wait in the queue. The caption noted in
    // OnCancel is "posted" only if the text message was handled first. The text is a literal, so
    // its pointer is still valid when the message arrives.
    dlg.m_onInit = [&](CTestDialog& d) {
        d.PostMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("posted"));
        d.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_nCancelCalls, 1);
    EXPECT_STREQ(dlg.m_strTextAtCancel, "posted");
}

TEST_F(DialogTest, AModelessDialogWithoutAParentIsOwnedByTheMainWindow) {
    CWinApp app("dialog test");
    CWnd mainWnd;
    ASSERT_TRUE(
        mainWnd.CreateEx(0, WC_AFXWND, "main", WS_VISIBLE, CRect(100, 100, 500, 400), nullptr, 0));
    // Create gets a null parent below, and the application's main window is what fills the gap.
    app.m_pMainWnd = &mainWnd;
    CTestDialog dlg;
    ASSERT_TRUE(dlg.Create(kTestTemplate, nullptr));
    EXPECT_EQ(dlg.GetOwner(), &mainWnd);
    // Its place is taken from the owner's corner, then centring uses the owner.
    dlg.CenterWindow();
    CRect rcDlg, rcMain;
    dlg.GetWindowRect(&rcDlg);
    mainWnd.GetWindowRect(&rcMain);
    // The dialog is 150 by 65 and the main window 400 by 300 at (100, 100), so left is 100 + 250 /
    // 2 = 225 and top is 100 + 235 / 2 = 217, rounded down.
    EXPECT_EQ(rcDlg.left, rcMain.left + (rcMain.Width() - rcDlg.Width()) / 2);
    EXPECT_EQ(rcDlg.top, rcMain.top + (rcMain.Height() - rcDlg.Height()) / 2);
    // The owner's destruction takes the dialog with it.
    mainWnd.DestroyWindow();
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    // Destroying the main window must also clear the application's pointer, or later dialogs would
    // look for their owner in a dead window.
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

// A window made without a parent while a dialog is in use (the import's
// progress window, a message box) belongs to that dialog, the main window's
// last active popup, and is centred on it; with none in use, to the main
// window itself.
TEST_F(DialogTest, AWindowWithoutAParentBelongsToTheDialogInUse) {
    CWinApp app("dialog test");
    CWnd mainWnd;
    ASSERT_TRUE(mainWnd.CreateEx(0, WC_AFXWND, "main", 0, CRect(0, 0, 40, 30), nullptr, 0));
    app.m_pMainWnd = &mainWnd;
    CTestDialog dlg;
    CScriptedInput input;
    HWND hOwnerInRun = nullptr;
    HWND hDialog = nullptr;
    CRect rcDialog;
    CRect rcProgress;
    // The second window is made and destroyed while dlg is running, since only then is there a
    // dialog in use to own it.
    input.m_steps.push_back([&] {
        hDialog = dlg.m_hWnd;
        dlg.GetWindowRect(&rcDialog);
        CTestDialog progress;
        // A failure here leaves only this step, not the test. The Cancel below would then not be
        // posted, and DoModal would end for lack of input.
        ASSERT_TRUE(progress.Create(kTestTemplate, nullptr));
        hOwnerInRun = ::GetParent(progress.m_hWnd);
        progress.CenterWindow();
        progress.GetWindowRect(&rcProgress);
        progress.DestroyWindow();
        dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    SetInputSource(&input);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(hOwnerInRun, hDialog) << "not the hidden main window";
    // Both windows come from the same template and have the same size, so the centres match
    // exactly and no rounding has to be allowed for.
    EXPECT_EQ(rcProgress.CenterPoint(), rcDialog.CenterPoint());
    // With no popup left the main window is its own last active popup, so the next dialog without
    // a parent goes to it.
    EXPECT_EQ(::GetLastActivePopup(mainWnd.m_hWnd), mainWnd.m_hWnd) << "none in use now";
    CTestDialog later;
    ASSERT_TRUE(later.Create(kTestTemplate, nullptr));
    EXPECT_EQ(later.GetOwner(), &mainWnd);
    later.DestroyWindow();
    mainWnd.DestroyWindow();
}

TEST_F(DialogTest, ProgressWindowOfTheImportIsBuiltFromItsTemplate) {
    // The template is not part of the fixture's resources, so the test can run only where
    // something else has registered it.
    if (AfxFindDialogTemplate(4017) == nullptr) {
        GTEST_SKIP() << "template 4017 is not registered";
    }
    CDialog progress;
    ASSERT_TRUE(progress.Create(4017, nullptr));
    CString strText;
    progress.GetDlgItemText(4034, strText);
    EXPECT_STREQ(strText, "Importing record number");
    progress.GetDlgItemText(4033, strText);
    EXPECT_TRUE(strText.IsEmpty());
    progress.CenterWindow();
    progress.ShowWindow(SW_SHOW);
    progress.UpdateWindow();
    // Each number replaces the one before, so only the last, 3, is left in the control.
    for (int n = 1; n <= 3; ++n) {
        CString strNumber;
        strNumber.Format("%d", n);
        progress.SetDlgItemText(4033, strNumber);
    }
    progress.GetDlgItemText(4033, strText);
    EXPECT_STREQ(strText, "3");
    progress.DestroyWindow();
}

TEST(DialogUnitsTest, ConvertWithFixedBaseUnitsRoundingToNearest) {
    struct Case {
        int nUnits, nX, nY;
    };
    // Across it is units * 6 / 4, down units * 13 / 8, and halves go away from zero. So 1 gives
    // 1.5 and 1.625, both 2; 275 gives 412.5 and 446.875, so 413 and 447; and -4 gives -6 and
    // -6.5, so -7.
    const Case cases[] = {{0, 0, 0},   {1, 2, 2},       {2, 3, 3},   {4, 6, 7},
                          {8, 12, 13}, {275, 413, 447}, {-4, -6, -7}};
    for (const Case& c : cases) {
        EXPECT_EQ(DialogUnitsToPixelsX(c.nUnits), c.nX) << c.nUnits;
        EXPECT_EQ(DialogUnitsToPixelsY(c.nUnits), c.nY) << c.nUnits;
    }
}

}  // namespace
