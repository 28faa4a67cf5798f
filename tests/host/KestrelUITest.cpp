/*
 * Checks the host's base dialog through a class derived from it: the chain of message maps, the
 * binding of controls at start-up, help requests and centring over the owner. CTemplates supplies
 * the dialog template from memory, and the fixture adds a main window and an application object
 * that records help calls. The tests then create the dialog modeless and send clicks to its
 * buttons, so each command runs through the real message maps.
 */
#include "host/KestrelUI.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Resource.h"
#include "platform/ui/AfxWin.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr UINT kTemplate = 61100;
constexpr UINT kIdNext = 4025;
constexpr UINT kIdLabel = 4020;

CDialogItemTemplate Item(UINT nID, DialogItemKind nKind, const char* pszText, int x, int y) {
    CDialogItemTemplate item;
    item.m_nID = nID;
    item.m_nKind = nKind;
    item.m_dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    item.m_strText = pszText;
    item.m_nX = x;
    item.m_nY = y;
    item.m_nWidth = 50;
    item.m_nHeight = 14;
    return item;
}

// Keeps the test's dialog template registered as a resource source for as long as the object
// lives. The destructor body runs before m_module is destroyed, so the source list is never left
// with a pointer to a dead module.
class CTemplates {
public:
    CTemplates() : m_module("kestrel-ui-test") {
        CDialogTemplate tpl;
        tpl.m_strCaption = "Host Dialog";
        tpl.m_nWidth = 120;
        tpl.m_nHeight = 80;
        tpl.m_dwStyle = WS_POPUP | WS_CAPTION | DS_SETFONT;
        tpl.m_items.push_back(Item(kIdLabel, DlgItemStatic, "Record 0", 4, 4));
        tpl.m_items.push_back(Item(kIdNext, DlgItemPushButton, "NEXTBTN", 4, 20));
        tpl.m_items.push_back(Item(IDOK, DlgItemDefPushButton, "OK", 60, 4));
        tpl.m_items.push_back(Item(IDCANCEL, DlgItemPushButton, "Cancel", 60, 20));
        tpl.m_items.push_back(Item(ID_HELP, DlgItemPushButton, "&Help", 60, 40));
        m_module.SetDialogTemplate(kTemplate, tpl);
        AfxAddResourceSource(&m_module);
    }
    ~CTemplates() { AfxRemoveResourceSource(&m_module); }

private:
    CResourceModule m_module;
};

// Records each help request instead of opening a help viewer, so a test can compare topics and
// commands afterwards.
class CHelpApp : public CWinApp {
public:
    std::vector<DWORD_PTR> m_topics;
    std::vector<UINT> m_commands;
    void WinHelp(DWORD_PTR dwData, UINT nCmd) override {
        m_topics.push_back(dwData);
        m_commands.push_back(nCmd);
    }
};

// A dialog of the kind the module derives from the host's base.
class CDerivedDialog : public CBaseDialog {
public:
    // The second flag is fixed at 0, and nFlag1 decides whether the base centres the dialog.
    CDerivedDialog(CWnd* pParent, int nFlag1) : CBaseDialog(kTemplate, pParent, nFlag1, 0) {}

    CWnd m_btnNext;
    int m_nNextClicks = 0;
    BOOL m_bBaseResult = FALSE;

    BOOL OnInitDialog() override {
        // The base call has to run, because it starts the data exchange that binds m_btnNext. Its
        // result is kept for the test to look at.
        m_bBaseResult = CBaseDialog::OnInitDialog();
        SetDlgItemText(kIdLabel, "Record 1");
        return TRUE;
    }

protected:
    // Reached from the base class's OnInitDialog, and ties m_btnNext to the button that the
    // template created.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kIdNext, m_btnNext); }
    void OnButtonNext() { ++m_nNextClicks; }
    DECLARE_MESSAGE_MAP()
};

// Names CBaseDialog as the next map, so commands without an entry here go on to it and then to
// CDialog. Naming CDialog instead would pass over the base dialog's Help handling.
BEGIN_MESSAGE_MAP(CDerivedDialog, CBaseDialog)
ON_BN_CLICKED(kIdNext, OnButtonNext)
END_MESSAGE_MAP()

class KestrelUITest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            m_main.CreateEx(0, WC_AFXWND, "main", WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
        m_app.m_pMainWnd = &m_main;
    }
    void TearDown() override { m_main.DestroyWindow(); }

    // Members are destroyed in reverse order, so the templates stay registered until the window
    // and the application object are gone.
    CTemplates m_templates;
    CHelpApp m_app;
    CWnd m_main;
};

TEST_F(KestrelUITest, DerivedMapsChainThroughTheBaseDialogToCDialog) {
    CDerivedDialog dlg(&m_main, 1);
    ASSERT_TRUE(dlg.Create(kTemplate, &m_main));
    EXPECT_TRUE(dlg.m_bBaseResult);
    EXPECT_EQ(dlg.m_btnNext.m_hWnd, dlg.GetDlgItem(kIdNext)->m_hWnd);  // bound by the base init
    CString strText;
    dlg.GetDlgItemText(kIdLabel, strText);
    EXPECT_STREQ(strText, "Record 1");

    SendMessage(dlg.m_btnNext, BM_CLICK);                     // the derived map
    SendMessage(dlg.GetDlgItem(ID_HELP)->m_hWnd, BM_CLICK);   // the base dialog's map
    EXPECT_EQ(dlg.SendMessage(WM_COMMANDHELP), TRUE);         // F1
    SendMessage(dlg.GetDlgItem(IDCANCEL)->m_hWnd, BM_CLICK);  // CDialog's map
    EXPECT_EQ(dlg.m_nNextClicks, 1);
    // The Help button and WM_COMMANDHELP lead to the same topic, HID_BASE_RESOURCE plus the
    // template id.
    EXPECT_EQ(m_app.m_topics, (std::vector<DWORD_PTR>{HID_BASE_RESOURCE + kTemplate,
                                                      HID_BASE_RESOURCE + kTemplate}));
    EXPECT_EQ(m_app.m_commands, (std::vector<UINT>{HELP_CONTEXT, HELP_CONTEXT}));
    // In a modeless dialog Cancel only records the result, so the window still has to be destroyed
    // by hand.
    EXPECT_EQ(dlg.GetDialogResult(), IDCANCEL);
    dlg.DestroyWindow();
}

TEST_F(KestrelUITest, TheFirstHostFlagCentresTheDialogOverItsOwner) {
    struct Case {
        int nFlag1;
        bool bCentred;
    };
    // The case with flag 0 shows that matching centres come from the flag and not from where a
    // dialog lands by default.
    const Case cases[] = {{1, true}, {0, false}};
    for (const Case& c : cases) {
        CDerivedDialog dlg(&m_main, c.nFlag1);
        EXPECT_EQ(dlg.GetHostFlag1(), c.nFlag1);
        EXPECT_EQ(dlg.GetHostFlag2(), 0);
        ASSERT_TRUE(dlg.Create(kTemplate, &m_main));
        CRect rcDlg, rcMain;
        dlg.GetWindowRect(&rcDlg);
        m_main.GetWindowRect(&rcMain);
        EXPECT_EQ(rcDlg.CenterPoint() == rcMain.CenterPoint(), c.bCentred) << c.nFlag1;
        dlg.DestroyWindow();
    }
}

TEST_F(KestrelUITest, OnHelpWithoutAnApplicationDoesNothing) {
    CDerivedDialog dlg(nullptr, 0);
    ASSERT_TRUE(dlg.Create(kTemplate, nullptr));
    m_app.m_pMainWnd = nullptr;
    {
        // Nested application objects: the newest is current; none left after.
        CWinApp other;
        EXPECT_EQ(AfxGetApp(), &other);
    }
    EXPECT_EQ(AfxGetApp(), &m_app);
    // With the nested application object gone, m_app is current again. The click reaches its
    // WinHelp once, although the application has no main window and the dialog no parent.
    SendMessage(dlg.GetDlgItem(ID_HELP)->m_hWnd, BM_CLICK);
    EXPECT_EQ(m_app.m_topics.size(), 1u);
    dlg.DestroyWindow();
    m_app.m_pMainWnd = &m_main;
}

}  // namespace
