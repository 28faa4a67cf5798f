/*
 * Checks that UpdateData carries values both ways between a dialog's controls and its int members:
 * FALSE writes the members to the controls, TRUE reads the controls back. Each test opens the same
 * template, changes one side by message, click or assignment, calls UpdateData and looks at the
 * other side.
 */
#include <gtest/gtest.h>

#include "platform/ui/AfxWin.h"
#include "tests/platform/ui/ControlTestSupport.h"

namespace {

enum : UINT { kIdAll = 4029, kIdSelected = 4031, kIdAfter = 4040, kIdCombo = 4050 };

// The range group of the export file dialog: two automatic radio buttons,
// the first starting the group, then a button that starts the next one.
CDialogTemplate RangeTemplate() {
    CDialogTemplate tpl = ControlTemplate(220, 60);
    tpl.m_items.push_back(ControlItem(kIdAll, DlgItemRadioButton,
                                      BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "&All", 50, 10,
                                      34, 10));
    tpl.m_items.push_back(ControlItem(kIdSelected, DlgItemRadioButton,
                                      BS_AUTORADIOBUTTON | WS_TABSTOP,
                                      "&Currently selected records", 90, 10, 100, 10));
    tpl.m_items.push_back(ControlItem(kIdAfter, DlgItemRadioButton,
                                      BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "Other group", 10,
                                      30, 50, 10));
    tpl.m_items.push_back(
        ControlItem(kIdCombo, DlgItemComboBox, CBS_DROPDOWNLIST | WS_TABSTOP, "", 90, 30, 60, 40));
    return tpl;
}

class CRangeDialog : public CRecordingDialog {
public:
    // -1 stands for no choice in both members. Opening the dialog writes it to the controls, so
    // the first test starts with nothing checked in the group.
    int m_nRange = -1;
    int m_nChoice = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        // Only the first button's id is passed. The group runs from there to the next control with
        // WS_GROUP, so kIdAll is 0, kIdSelected is 1 and kIdAfter is outside.
        DDX_Radio(pDX, kIdAll, m_nRange);
        DDX_CBIndex(pDX, kIdCombo, m_nChoice);
    }
};

class DataExchangeTest : public ControlTest {};

TEST_F(DataExchangeTest, RadioGroupsExchangeTheIndexOfTheCheckedButton) {
    CRangeDialog dlg;
    Open(dlg, RangeTemplate());
    EXPECT_EQ(SendMessage(Ctl(kIdAll), BM_GETCHECK), BST_UNCHECKED);  // -1 clears the group
    EXPECT_EQ(SendMessage(Ctl(kIdSelected), BM_GETCHECK), BST_UNCHECKED);
    // If the group ran on past its end, this button would be read back as 2 instead of -1.
    SendMessage(Ctl(kIdAfter), BM_SETCHECK, BST_CHECKED);
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_nRange, -1);  // the next group does not count

    m_input.Click(Ctl(kIdSelected));
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_nRange, 1);
    m_input.Click(Ctl(kIdAll));
    EXPECT_EQ(SendMessage(Ctl(kIdSelected), BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(Ctl(kIdAfter), BM_GETCHECK),
              BST_CHECKED);  // another group keeps its check
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_nRange, 0);

    dlg.m_nRange = 1;
    EXPECT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(SendMessage(Ctl(kIdAll), BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(Ctl(kIdSelected), BM_GETCHECK), BST_CHECKED);
}

TEST_F(DataExchangeTest, AComboBoxExchangesItsSelectedIndex) {
    CRangeDialog dlg;
    Open(dlg, RangeTemplate());
    // The rows must be there before index 1 is written, since an empty list has nothing to select.
    for (const char* psz : {"a", "b"}) {
        SendMessage(Ctl(kIdCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(psz));
    }
    dlg.m_nChoice = 1;
    EXPECT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(SendMessage(Ctl(kIdCombo), CB_GETCURSEL), 1);
    SendMessage(Ctl(kIdCombo), CB_SETCURSEL, 0);
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_nChoice, 0);
}

}  // namespace
