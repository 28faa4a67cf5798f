/*
 * Checks how the keyboard works a dialog: Tab, arrows, Enter, Escape and mnemonic letters. The
 * fixture opens one template with a label, an edit, a radio group, a check box, a list and three
 * push buttons. The tests feed keys and clicks through m_input, then read the focus, the check
 * states, the button styles and the commands that m_dlg has recorded.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/AfxWin.h"
#include "tests/platform/ui/ControlTestSupport.h"

namespace {

enum : UINT {
    kIdLabel = 200,
    kIdName = 201,
    kIdAlpha = 210,
    kIdBeta = 211,
    kIdGamma = 212,
    kIdCheck = 220,
    kIdList = 230,
    kIdReset = 240,
};

// The order of the items is part of what is tested: Tab follows it, a label's mnemonic goes to the
// item after it, and WS_GROUP on kIdAlpha and kIdCheck bounds the three radio buttons for the
// arrow keys. Moving or inserting an item changes the expected results below.
CDialogTemplate KeyboardTemplate() {
    CDialogTemplate tpl = ControlTemplate(220, 120);
    tpl.m_items.push_back(ControlItem(kIdLabel, DlgItemStatic, 0, "&Name:", 4, 4, 30, 8));
    tpl.m_items.push_back(ControlItem(kIdName, DlgItemEdit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                                      "", 36, 3, 60, 12));
    tpl.m_items.push_back(ControlItem(kIdAlpha, DlgItemRadioButton,
                                      BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "&Alpha", 4, 20,
                                      40, 10));
    tpl.m_items.push_back(ControlItem(kIdBeta, DlgItemRadioButton, BS_AUTORADIOBUTTON | WS_TABSTOP,
                                      "&Beta", 4, 32, 40, 10));
    // Gamma has no WS_TABSTOP, so Tab passes it by while it is unchecked; only the arrows, or
    // being the checked button of its group, bring the focus here.
    tpl.m_items.push_back(
        ControlItem(kIdGamma, DlgItemRadioButton, BS_AUTORADIOBUTTON, "Gamma", 4, 44, 40, 10));
    tpl.m_items.push_back(ControlItem(kIdCheck, DlgItemCheckBox,
                                      BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, "&Check", 4, 58, 40,
                                      10));
    tpl.m_items.push_back(ControlItem(kIdList, DlgItemListBox, WS_GROUP | WS_TABSTOP | WS_BORDER,
                                      "", 60, 20, 60, 40));
    tpl.m_items.push_back(ControlItem(IDOK, DlgItemDefPushButton,
                                      BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, "OK", 150, 4, 50,
                                      14));
    tpl.m_items.push_back(
        ControlItem(IDCANCEL, DlgItemPushButton, WS_TABSTOP, "Cancel", 150, 22, 50, 14));
    tpl.m_items.push_back(
        ControlItem(kIdReset, DlgItemPushButton, WS_TABSTOP, "&Reset", 150, 40, 50, 14));
    return tpl;
}

class DialogManagerTest : public ControlTest {
protected:
    // The list box can be filled only once the dialog is open. Its rows give the arrow keys
    // something to move through.
    void SetUp() override {
        ControlTest::SetUp();
        Open(KeyboardTemplate());
        for (const char* psz : {"one", "two", "three"}) {
            SendMessage(Ctl(kIdList), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(psz));
        }
    }
    UINT FocusID() const { return static_cast<UINT>(GetDlgCtrlID(GetFocus())); }
    // The button kind is a value in the low style bits, not a single flag, so it is masked out and
    // compared whole.
    bool IsDefault(UINT nID) const {
        return (GetWindowLongPtr(Ctl(nID), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    }
    LRESULT Checked(UINT nID) const { return SendMessage(Ctl(nID), BM_GETCHECK); }
};

TEST_F(DialogManagerTest, TabAndShiftTabWalkTheTabStopsAndWrap) {
    EXPECT_EQ(FocusID(), kIdName);  // the first tab stop
    // With no radio button checked, Alpha and Beta are both stops. The last step wraps from Reset
    // to the edit, where the walk began.
    const UINT forward[] = {kIdAlpha, kIdBeta,  kIdCheck, kIdList,
                            IDOK,     IDCANCEL, kIdReset, kIdName};
    for (UINT nID : forward) {
        m_input.Key(VK_TAB);
        EXPECT_EQ(FocusID(), nID);
    }
    m_input.Key(VK_TAB, KEYMOD_SHIFT);
    EXPECT_EQ(FocusID(), kIdReset);
    // A disabled or hidden control is passed over.
    EnableWindow(Ctl(IDCANCEL), FALSE);
    // Going back from Reset, Cancel would be next; since it is disabled the focus goes on to OK.
    m_input.Key(VK_TAB, KEYMOD_SHIFT);
    EXPECT_EQ(FocusID(), static_cast<UINT>(IDOK));
}

TEST_F(DialogManagerTest, TabbingIntoARadioGroupLandsOnItsCheckedButton) {
    // Tab from the edit would reach Alpha first. The checked button stands in for its group, even
    // though Gamma is no tab stop itself.
    SendMessage(Ctl(kIdGamma), BM_SETCHECK, BST_CHECKED);
    m_input.Key(VK_TAB);
    EXPECT_EQ(FocusID(), kIdGamma);
}

TEST_F(DialogManagerTest, ArrowKeysMoveWithinTheGroupAndCheckTheRadioButtonTheyReach) {
    m_input.Click(Ctl(kIdAlpha));
    EXPECT_EQ(Checked(kIdAlpha), BST_CHECKED);
    m_input.Key(VK_DOWN);
    EXPECT_EQ(FocusID(), kIdBeta);
    EXPECT_EQ(Checked(kIdBeta), BST_CHECKED);
    EXPECT_EQ(Checked(kIdAlpha), BST_UNCHECKED);
    // From Beta the first press reaches Gamma and the second wraps to Alpha. Up then wraps the
    // other way, back to Gamma.
    m_input.Key(VK_RIGHT);
    m_input.Key(VK_RIGHT);  // wraps within the group, not into the check box
    EXPECT_EQ(FocusID(), kIdAlpha);
    m_input.Key(VK_UP);
    EXPECT_EQ(FocusID(), kIdGamma);
    EXPECT_EQ(Checked(kIdGamma), BST_CHECKED);
    EXPECT_EQ(Checked(kIdCheck), BST_UNCHECKED);
    // A control that wants the arrows keeps them.
    SetFocus(Ctl(kIdList));
    // The first press selects row 0 and the second row 1, while the focus stays on the list.
    m_input.Key(VK_DOWN);
    m_input.Key(VK_DOWN);
    EXPECT_EQ(FocusID(), kIdList);
    EXPECT_EQ(SendMessage(Ctl(kIdList), LB_GETCURSEL), 1);
}

TEST_F(DialogManagerTest, EnterPressesTheDefaultOrTheFocusedPushButtonAndEscapeCancels) {
    // The focus is still on the edit, so Enter falls to the default button, OK. The dialog only
    // records the command and stays open for the keys that follow.
    m_input.Key(VK_RETURN);
    SetFocus(Ctl(kIdReset));
    m_input.Key(VK_RETURN);
    m_input.Key(VK_ESCAPE);
    EXPECT_EQ(m_dlg.m_commands, (std::vector<UINT>{IDOK, kIdReset, IDCANCEL}));
    // A disabled Cancel button keeps Escape from cancelling.
    EnableWindow(Ctl(IDCANCEL), FALSE);
    m_input.Key(VK_ESCAPE);
    EXPECT_EQ(m_dlg.m_commands.size(), 3u);
}

TEST_F(DialogManagerTest, TheDefaultButtonsBorderFollowsTheFocus) {
    struct Case {
        UINT nFocus;
        UINT nDefault;
    };
    // A focused push button wears the default border itself; with the focus elsewhere it returns
    // to IDOK. The order matters: the list comes right after Reset, which shows that Reset gives
    // the border back.
    const Case cases[] = {
        {kIdName, IDOK}, {IDCANCEL, IDCANCEL}, {kIdReset, kIdReset}, {kIdList, IDOK}};
    for (const Case& c : cases) {
        m_input.Click(Ctl(c.nFocus));
        EXPECT_EQ(FocusID(), c.nFocus);
        for (UINT nButton :
             {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), static_cast<UINT>(kIdReset)}) {
            EXPECT_EQ(IsDefault(nButton), nButton == c.nDefault) << c.nFocus << " " << nButton;
        }
    }
    // DM_SETDEFID moves the default itself.
    m_dlg.SendMessage(DM_SETDEFID, kIdReset);
    EXPECT_EQ(LOWORD(m_dlg.SendMessage(DM_GETDEFID)), kIdReset);
    EXPECT_TRUE(IsDefault(kIdReset));
    EXPECT_FALSE(IsDefault(IDOK));
    // The edit is no push button, so Enter here shows which button the dialog now holds as its
    // default.
    SetFocus(Ctl(kIdName));
    m_input.Key(VK_RETURN);
    EXPECT_EQ(m_dlg.m_commands.back(), kIdReset);
}

TEST_F(DialogManagerTest, MnemonicsPickTheirControls) {
    m_input.Key('B', KEYMOD_ALT);  // a radio button: focused and checked
    EXPECT_EQ(FocusID(), kIdBeta);
    EXPECT_EQ(Checked(kIdBeta), BST_CHECKED);
    m_input.Key('N', KEYMOD_ALT);  // a label: the control after it
    EXPECT_EQ(FocusID(), kIdName);
    m_input.Key('R', KEYMOD_ALT);  // a push button: clicked
    // Checking Beta by its letter sends a command too, while the label's letter only moves the
    // focus and leaves no entry.
    EXPECT_EQ(m_dlg.m_commands, (std::vector<UINT>{kIdBeta, kIdReset}));
    // Without Alt, a letter is a mnemonic only where the focus takes no text.
    m_input.Type("c");
    EXPECT_EQ(Checked(kIdCheck), BST_UNCHECKED);
    CString strName;
    m_dlg.GetDlgItemText(kIdName, strName);
    EXPECT_STREQ(strName, "c");
    // A push button takes no text, so the same letter that was typed into the edit above now picks
    // the check box.
    SetFocus(Ctl(IDOK));
    m_input.Type("c");
    EXPECT_EQ(Checked(kIdCheck), BST_CHECKED);
    EXPECT_EQ(FocusID(), kIdCheck);
}

// A button that keeps the arrow keys, as the record-scanning buttons do.
class CArrowKeeper : public CButton {
public:
    std::vector<UINT> m_keys;

protected:
    // The answer names the arrows alone. It leaves out the bits that mark a push button, and it
    // does not ask for Enter, which therefore stays with the dialog.
    UINT OnGetDlgCode() { return DLGC_WANTARROWS; }
    void OnKeyDown(UINT nChar, UINT, UINT) { m_keys.push_back(nChar); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CArrowKeeper, CButton)
ON_WM_GETDLGCODE()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

TEST_F(DialogManagerTest, AControlThatAsksForTheArrowsGetsThemAndEnterStillGoesToTheDefault) {
    CArrowKeeper keeper;
    // The Reset button keeps its window and place in the dialog; from here on its messages go
    // through the map of CArrowKeeper first.
    ASSERT_TRUE(keeper.SubclassDlgItem(kIdReset, &m_dlg));
    keeper.SetFocus();
    m_input.Key(VK_RIGHT);
    m_input.Key(VK_LEFT);
    m_input.Key(VK_RETURN);
    EXPECT_EQ(keeper.m_keys, (std::vector<UINT>{VK_RIGHT, VK_LEFT}));
    EXPECT_EQ(FocusID(), kIdReset);
    // It does not call itself a push button, so Enter presses the default.
    EXPECT_EQ(m_dlg.m_commands, std::vector<UINT>{IDOK});
    // The keeper is a local and dies before the fixture's dialog does, so it must let go of the
    // button's window first.
    keeper.UnsubclassWindow();
}

TEST_F(DialogManagerTest, KeysForADisabledDialogReachNothing) {
    // The controls themselves stay enabled; disabling the dialog window alone has to stop both the
    // command and the text.
    EnableWindow(m_dlg.GetSafeHwnd(), FALSE);
    m_input.Key(VK_RETURN);
    m_input.Type("x");
    EXPECT_TRUE(m_dlg.m_commands.empty());
    EXPECT_EQ(GetWindowTextLength(Ctl(kIdName)), 0);
}

}  // namespace
