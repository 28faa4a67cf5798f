/*
 * Drives a drop-down combo box with simulated mouse and keyboard input and checks its selection,
 * the state of its list and the notifications its parent gets. The fixture opens a dialog with
 * three items in the box, subclasses the box and keeps the handle of its separate list window,
 * which the tests query directly. The dialog records the codes it receives, and Codes() returns
 * them in order of arrival. One test swaps in a dialog of its own that draws the items.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/ui/AfxWin.h"
#include "platform/ui/ComboBoxClass.h"
#include "tests/platform/ui/ControlTestSupport.h"

namespace {

constexpr UINT kIdCombo = 300;
constexpr UINT kIdOther = 301;

// The character-set box of the import dialog: a drop-down list of three
// items from the template's initial data, 110 by 54 units.
CDialogTemplate ComboTemplate(DWORD dwExtra = 0) {
    CDialogTemplate tpl = ControlTemplate(200, 120);
    // The 54 units of height cover the face and the dropped list together.
    tpl.m_items.push_back(ControlItem(kIdCombo, DlgItemComboBox,
                                      CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL | dwExtra, "", 4,
                                      4, 110, 54));
    // Starts at x 130, past the combo box's right edge at 4 + 110 = 114, so the dropped list does
    // not cover it.
    tpl.m_items.push_back(
        ControlItem(kIdOther, DlgItemPushButton, WS_TABSTOP, "Other", 130, 4, 40, 14));
    return tpl;
}

CDialogInit ComboItems() {
    CDialogInit init;
    CDialogInitEntry entry;
    entry.m_nControlID = kIdCombo;
    // The order fixes the row numbers used by the tests: 0, 1 and 2.
    entry.m_items = {"Windows (ANSI)", "DOS", "Macintosh"};
    init.m_entries.push_back(entry);
    return init;
}

class ComboBoxClassTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        CDialogInit init = ComboItems();
        Open(ComboTemplate(), &init);
        ASSERT_TRUE(m_combo.SubclassDlgItem(kIdCombo, &m_dlg));
        m_hList = GetComboBoxList(m_combo);
    }
    void TearDown() override {
        // Detach m_combo while its window still exists; the base TearDown destroys the dialog.
        m_combo.UnsubclassWindow();
        ControlTest::TearDown();
    }
    // The middle of row nRow of the dropped list, on the screen.
    CPoint ListRow(int nRow) const {
        CRect rc;
        SendMessage(m_hList, LB_GETITEMRECT, static_cast<WPARAM>(nRow),
                    reinterpret_cast<LPARAM>(&rc));
        // The item rectangle is in the list's client coordinates, while the input driver is given
        // screen points.
        return CInputDriver::ToScreen(m_hList, rc.CenterPoint());
    }
    // The record begins with CBN_SETFOCUS, as the box gets the focus when the dialog is shown,
    // before a test does anything.
    std::vector<UINT> Codes() const { return m_dlg.CodesOf(kIdCombo); }

    CComboBox m_combo;
    HWND m_hList = nullptr;
};

TEST_F(ComboBoxClassTest, TheTemplatesItemsFillItAndItsTextIsTheChosenItem) {
    EXPECT_EQ(m_combo.GetCount(), 3);
    EXPECT_EQ(m_combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(m_combo.SetCurSel(2), 2);
    CString strText;
    m_combo.GetWindowText(strText);
    EXPECT_STREQ(strText, "Macintosh");
    m_combo.GetLBText(1, strText);
    EXPECT_STREQ(strText, "DOS");
    EXPECT_EQ(m_combo.GetLBTextLen(0), 14);
    // The window is cut to its face; the list drops below it.
    CRect rcCombo, rcDropped;
    m_combo.GetWindowRect(&rcCombo);
    m_combo.GetDroppedControlRect(&rcDropped);
    EXPECT_EQ(rcCombo.Height(), 21);
    // Both edges, units 58 and 4, are converted and then subtracted, since converting 54 units at
    // once could round to a different pixel count.
    EXPECT_EQ(rcDropped.Height(), DialogUnitsToPixelsY(4 + 54) - DialogUnitsToPixelsY(4));
    m_combo.ResetContent();
    EXPECT_EQ(m_combo.GetCount(), 0);
    EXPECT_EQ(m_combo.GetWindowTextLength(), 0);
    // No message reached the parent for changes made by the program.
    EXPECT_EQ(Codes(), std::vector<UINT>{CBN_SETFOCUS});
}

TEST_F(ComboBoxClassTest, AClickDropsTheListAndAClickOnARowChoosesIt) {
    m_combo.SetCurSel(0);
    m_input.Click(m_combo);
    EXPECT_TRUE(m_combo.GetDroppedState());
    EXPECT_TRUE(IsWindowVisible(m_hList));
    EXPECT_EQ(GetCapture(), m_hList);
    EXPECT_EQ(GetFocus(), m_combo.GetSafeHwnd());
    // The selection follows the pointer; the click chooses.
    m_input.MoveTo(ListRow(1));
    EXPECT_EQ(SendMessage(m_hList, LB_GETCURSEL), 1);
    m_input.Click(ListRow(2));
    EXPECT_FALSE(m_combo.GetDroppedState());
    EXPECT_FALSE(IsWindowVisible(m_hList));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(m_combo.GetCurSel(), 2);
    // The order matters: the closing is reported before the change, and CBN_SELENDOK comes last.
    EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELCHANGE,
                                          CBN_SELENDOK}));
}

TEST_F(ComboBoxClassTest, PressingOnTheFaceAndReleasingOnARowChoosesIt) {
    // The button stays down from the face to the row, so one drag opens the list and chooses.
    m_input.Press(m_combo, CPoint(10, 10));
    m_input.MoveTo(ListRow(1));
    m_input.Release(ListRow(1));
    EXPECT_FALSE(m_combo.GetDroppedState());
    EXPECT_EQ(m_combo.GetCurSel(), 1);
}

TEST_F(ComboBoxClassTest, AClickOutsideTheListClosesItWithoutAChoice) {
    m_combo.SetCurSel(0);
    m_input.Click(m_combo);
    // Moves the list's highlight to row 2, so the check for 0 below proves that closing throws the
    // highlight away.
    m_input.MoveTo(ListRow(2));
    m_input.Click(m_dlg.GetDlgItem(kIdOther)->GetSafeHwnd());
    EXPECT_FALSE(m_combo.GetDroppedState());
    EXPECT_EQ(m_combo.GetCurSel(), 0);
    // The click that closed the list went nowhere else.
    EXPECT_TRUE(m_dlg.m_commands.empty());
    EXPECT_EQ(Codes(),
              (std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELENDCANCEL}));
}

TEST_F(ComboBoxClassTest, KeysChooseDirectlyOrThroughTheDroppedList) {
    struct Case {
        UINT nKey;
        UINT nModifiers;
        int nSel;
        bool bDropped;
    };
    // Each step starts from the state the one before left, so the order counts. While the list is
    // open the selection follows its highlight: F4 opens at 2, Up moves to 1, and Escape closes
    // and goes back to 2. Enter and F4 close and keep the row reached.
    const Case cases[] = {
        {VK_DOWN, 0, 0, false},
        {VK_DOWN, 0, 1, false},
        {VK_END, 0, 2, false},
        {VK_F4, 0, 2, true},
        {VK_UP, 0, 1, true},
        {VK_ESCAPE, 0, 2, false},
        {VK_DOWN, KEYMOD_ALT, 2, true},
        {VK_HOME, 0, 0, true},
        {VK_RETURN, 0, 0, false},
        {VK_UP, KEYMOD_ALT, 0, true},
        {VK_DOWN, 0, 1, true},
        {VK_F4, 0, 1, false},
    };
    int nStep = 0;
    for (const Case& c : cases) {
        m_input.Key(c.nKey, c.nModifiers);
        EXPECT_EQ(m_combo.GetCurSel(), c.nSel) << "step " << nStep;
        EXPECT_EQ(m_combo.GetDroppedState() != FALSE, c.bDropped) << "step " << nStep;
        ++nStep;
    }
    std::vector<UINT> codes = Codes();
    // Three direct changes, and two through the list (Enter at the top
    // changed nothing; F4 chose row 1).
    EXPECT_EQ(std::count(codes.begin(), codes.end(), static_cast<UINT>(CBN_SELCHANGE)), 5);
    // The list is closed at row 1 here; a lower-case letter still finds "Macintosh".
    m_input.Type("m");
    EXPECT_EQ(m_combo.GetCurSel(), 2);
}

// A parent that draws the items of an owner-drawn combo box and sets their height.
class COwnerDrawDialog : public CRecordingDialog {
public:
    std::vector<DRAWITEMSTRUCT> m_drawn;
    UINT m_nMeasuredType = 0;

protected:
    LRESULT OnDrawItem(WPARAM, LPARAM lParam) {
        // Copied, because the structure at lParam is only good while the message is handled.
        m_drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    LRESULT OnMeasureItem(WPARAM, LPARAM lParam) {
        auto* pMis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        m_nMeasuredType = pMis->CtlType;
        // The height goes back to the control through the same structure; the test reads 18 with
        // CB_GETITEMHEIGHT.
        pMis->itemHeight = 18;
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
// CRecordingDialog::WindowProc passes what it records on to CDialog, so the handlers mapped here
// still run.
BEGIN_MESSAGE_MAP(COwnerDrawDialog, CRecordingDialog)
ON_MESSAGE(WM_DRAWITEM, OnDrawItem)
ON_MESSAGE(WM_MEASUREITEM, OnMeasureItem)
END_MESSAGE_MAP()

TEST_F(ComboBoxClassTest, AnOwnerDrawnComboBoxHasItsFaceAndRowsDrawnByItsParent) {
    // The fixture's box and dialog go first, since the test needs a parent that answers the
    // owner-draw messages.
    m_combo.UnsubclassWindow();
    m_dlg.DestroyWindow();
    COwnerDrawDialog dlg;
    // No initial items are passed, so Open leaves those that SetUp stored under the same template
    // ID. CBS_HASSTRINGS makes the box keep the strings themselves.
    Open(dlg, ComboTemplate(CBS_OWNERDRAWFIXED | CBS_HASSTRINGS));
    HWND hCombo = Ctl(kIdCombo);
    EXPECT_EQ(dlg.m_nMeasuredType, static_cast<UINT>(ODT_COMBOBOX));
    EXPECT_EQ(SendMessage(hCombo, CB_GETITEMHEIGHT, 0), 18);
    SendMessage(hCombo, CB_RESETCONTENT);  // the template's items are still there
    SendMessage(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
    SendMessage(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b"));
    SendMessage(hCombo, CB_SETITEMDATA, 1, 42);
    SendMessage(hCombo, CB_SETCURSEL, 1);
    AfxPaintPendingWindows();
    ASSERT_FALSE(dlg.m_drawn.empty());
    // The last drawing shows the final state, with item 1 chosen. This refers into m_drawn, so it
    // must not be used after the clear() below.
    const DRAWITEMSTRUCT& face = dlg.m_drawn.back();
    EXPECT_EQ(face.CtlType, static_cast<UINT>(ODT_COMBOBOX));
    EXPECT_EQ(face.hwndItem, hCombo);
    EXPECT_EQ(face.itemID, 1u);
    EXPECT_EQ(face.itemData, 42u);
    EXPECT_TRUE(face.itemState & ODS_COMBOBOXEDIT);
    EXPECT_TRUE(face.itemState & ODS_FOCUS);

    dlg.m_drawn.clear();
    m_input.Key(VK_F4);
    AfxPaintPendingWindows();
    std::vector<UINT> rows;
    for (const DRAWITEMSTRUCT& dis : dlg.m_drawn) {
        // ODS_COMBOBOXEDIT marks the face; what is left are rows of the list, which still name the
        // combo box as their control.
        if (!(dis.itemState & ODS_COMBOBOXEDIT)) {
            EXPECT_EQ(dis.hwndItem, hCombo);
            EXPECT_EQ(dis.CtlID, kIdCombo);
            rows.push_back(dis.itemID);
        }
    }
    // A row may be drawn more than once, and unique() drops only neighbouring duplicates, so sort
    // first.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    EXPECT_EQ(rows, (std::vector<UINT>{0, 1}));
    m_input.Key(VK_ESCAPE);
}

TEST_F(ComboBoxClassTest, TheDroppedListIsDrawnBelowTheFace) {
    m_combo.SetCurSel(1);
    m_input.Click(m_combo);
    AfxPaintPendingWindows();
    CString strPath = CString(FERRY_BINARY_DIR) + "/combobox-dropped.png";
    // The picture is for looking at; only the saving is checked.
    EXPECT_TRUE(AfxSaveWindowImage(m_hList, strPath));
    CRect rcRow;
    SendMessage(m_hList, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcRow));
    // Near the row's right edge, clear of the short text "DOS", the pixel shows the bare highlight
    // of the chosen row.
    EXPECT_EQ(AfxGetWindowPixel(m_hList, rcRow.right - 3, rcRow.top + 2),
              GetSysColor(COLOR_HIGHLIGHT));
    m_input.Key(VK_ESCAPE);
    AfxPaintPendingWindows();
    strPath = CString(FERRY_BINARY_DIR) + "/combobox-closed.png";
    EXPECT_TRUE(AfxSaveWindowImage(m_dlg.GetSafeHwnd(), strPath));
}

}  // namespace
