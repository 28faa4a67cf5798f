#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/ui/AfxWin.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/ListViewClass.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

constexpr UINT kIdList = 300;

const char* const kNames[] = {"Abbott", "Baker",  "Barnes", "Carter", "Clark",  "Davis",
                              "Evans",  "Baxter", "Fisher", "Green",  "Harris", "Irwin"};

// The owner of the list: it answers the list's questions from a table of
// names (or, for a large count, from the row number) and records what the
// list tells it.
class COwnerWnd : public CWnd {
public:
    int m_nRows = 12;
    std::vector<UINT> m_codes;     // every notification code, in order
    std::vector<int> m_activated;  // LVN_ITEMACTIVATE rows
    std::vector<CString> m_finds;  // LVN_ODFINDITEM texts
    std::vector<int> m_findStarts;
    int m_nCellRequests = 0;
    int m_nHintFrom = -1;
    int m_nHintTo = -1;

    std::vector<CString> m_names;  // in place of the table when set

    CString NameOf(int nRow) const {
        if (!m_names.empty()) {
            return m_names[static_cast<size_t>(nRow)];
        }
        if (m_nRows <= 12) {
            return kNames[nRow];
        }
        CString str;
        str.Format("Row %07d", nRow);
        return str;
    }

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
        if (nMsg != WM_NOTIFY) {
            return CWnd::WindowProc(nMsg, wParam, lParam);
        }
        NMHDR* pHeader = reinterpret_cast<NMHDR*>(lParam);
        m_codes.push_back(pHeader->code);
        switch (pHeader->code) {
            case LVN_GETDISPINFO: {
                NMLVDISPINFO* pInfo = reinterpret_cast<NMLVDISPINFO*>(lParam);
                ++m_nCellRequests;
                CString str = pInfo->item.iSubItem == 0 ? NameOf(pInfo->item.iItem) : CString();
                if (pInfo->item.iSubItem == 1) {
                    str.Format("%d", pInfo->item.iItem);
                }
                strncpy(pInfo->item.pszText, str, static_cast<size_t>(pInfo->item.cchTextMax) - 1);
                return 0;
            }
            case LVN_ODCACHEHINT: {
                NMLVCACHEHINT* pHint = reinterpret_cast<NMLVCACHEHINT*>(lParam);
                m_nHintFrom = pHint->iFrom;
                m_nHintTo = pHint->iTo;
                return 0;
            }
            case LVN_ODFINDITEM: {
                NMLVFINDITEM* pFind = reinterpret_cast<NMLVFINDITEM*>(lParam);
                CString strFind = pFind->lvfi.psz;
                m_finds.push_back(strFind);
                m_findStarts.push_back(pFind->iStart);
                for (int n = 0; n < m_nRows; ++n) {
                    int i = (pFind->iStart + n) % m_nRows;
                    CString strName = NameOf(i);
                    if (strName.Left(strFind.GetLength()).CompareNoCase(strFind) == 0) {
                        return i;
                    }
                }
                return -1;
            }
            case LVN_ITEMACTIVATE:
                m_activated.push_back(reinterpret_cast<NMITEMACTIVATE*>(lParam)->iItem);
                return 0;
            default:
                return 0;
        }
    }
};

class ListViewClassTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(m_owner.CreateEx(0, WC_AFXWND, "owner", WS_VISIBLE, CRect(40, 30, 440, 330),
                                     nullptr, 0));
        // 400 by 200: a 20-pixel heading, then ten rows of 17 and a part row.
        ASSERT_TRUE(m_list.Create(WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(0, 0, 300, 202),
                                  &m_owner, kIdList));
        m_list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
        m_list.InsertColumn(1, "Number", LVCFMT_RIGHT, 80);
        m_list.SetItemCount(m_owner.m_nRows);
        AfxPaintPendingWindows();
        m_owner.m_codes.clear();
    }
    void TearDown() override {
        m_owner.DestroyWindow();
        UiTest::TearDown();
    }

    void SetRows(int nRows) {
        m_owner.m_nRows = nRows;
        m_list.SetItemCount(nRows);
    }
    // The middle of row nRow as it shows now, in the list's coordinates.
    CPoint RowPoint(int nRow) const {
        return CPoint(60, 1 + LISTVIEW_HEADER_HEIGHT +
                              (nRow - m_list.GetTopIndex()) * LISTVIEW_ROW_HEIGHT +
                              LISTVIEW_ROW_HEIGHT / 2);
    }
    void Click(int nRow, UINT nModifiers = 0) {
        if (nModifiers & KEYMOD_SHIFT) {
            m_input.KeyDown(VK_SHIFT);
        }
        if (nModifiers & KEYMOD_CONTROL) {
            m_input.KeyDown(VK_CONTROL);
        }
        m_input.Click(m_list, RowPoint(nRow));
        if (nModifiers & KEYMOD_CONTROL) {
            m_input.KeyUp(VK_CONTROL);
        }
        if (nModifiers & KEYMOD_SHIFT) {
            m_input.KeyUp(VK_SHIFT);
        }
    }
    using Ranges = std::vector<CSelectionRanges::CRange>;
    Ranges Sel() const { return m_list.GetSelection().Ranges(); }
    int Focus() const { return m_list.GetFocusItem(); }
    int Changes() const {
        int n = 0;
        for (UINT nCode : m_owner.m_codes) {
            n += nCode == LVN_ITEMCHANGED ? 1 : 0;
        }
        return n;
    }

    COwnerWnd m_owner;
    CListCtrl m_list;
    CInputDriver m_input;
};

TEST_F(ListViewClassTest, ClicksSelectAsPeopleExpect) {
    Click(2);
    EXPECT_EQ(GetFocus(), m_list.GetSafeHwnd());
    EXPECT_EQ(Sel(), (Ranges{{2, 2}}));
    Click(5, KEYMOD_SHIFT);
    EXPECT_EQ(Sel(), (Ranges{{2, 5}}));
    EXPECT_EQ(Focus(), 5);
    Click(3, KEYMOD_CONTROL);  // takes one out
    EXPECT_EQ(Sel(), (Ranges{{2, 2}, {4, 5}}));
    Click(8, KEYMOD_CONTROL);  // adds one
    EXPECT_EQ(Sel(), (Ranges{{2, 2}, {4, 5}, {8, 8}}));
    EXPECT_EQ(m_list.GetSelectedCount(), 4u);
    // Shift goes from the last Ctrl+click, and replaces; with Ctrl it adds.
    Click(9, KEYMOD_SHIFT);
    EXPECT_EQ(Sel(), (Ranges{{8, 9}}));
    Click(0, KEYMOD_CONTROL);
    Click(1, KEYMOD_CONTROL | KEYMOD_SHIFT);
    EXPECT_EQ(Sel(), (Ranges{{0, 1}, {8, 9}}));
    // A plain click starts again; one notice for each change.
    int nBefore = Changes();
    Click(7);
    EXPECT_EQ(Sel(), (Ranges{{7, 7}}));
    EXPECT_EQ(Changes(), nBefore + 1);
    Click(7);
    EXPECT_EQ(Changes(), nBefore + 1) << "the same click changes nothing";
    // Below the last row the selection goes.
    SetRows(3);
    m_input.Click(m_list, CPoint(60, 180));
    EXPECT_TRUE(Sel().empty());
    ::SetFocus(nullptr);
}

TEST_F(ListViewClassTest, DraggingSelectsTheRangeUnderThePointer) {
    m_input.Press(m_list, RowPoint(1));
    m_input.MoveTo(m_list, RowPoint(4));
    EXPECT_EQ(Sel(), (Ranges{{1, 4}}));
    m_input.MoveTo(m_list, RowPoint(3));
    m_input.Release(m_list, RowPoint(3));
    EXPECT_EQ(Sel(), (Ranges{{1, 3}}));
    EXPECT_EQ(GetCapture(), nullptr);
    // Held below the rows, the list scrolls on by itself.
    SetRows(100);
    m_input.Press(m_list, RowPoint(2));
    m_input.MoveTo(m_list, CPoint(60, 250));
    EXPECT_EQ(Sel(), (Ranges{{2, 10}}));
    m_input.AdvanceClock(5 * LISTVIEW_DRAG_INTERVAL);
    EXPECT_EQ(Sel(), (Ranges{{2, 15}}));
    EXPECT_EQ(m_list.GetTopIndex(), 6);
    m_input.Release(m_list, CPoint(60, 250));
    m_input.AdvanceClock(5 * LISTVIEW_DRAG_INTERVAL);
    EXPECT_EQ(Sel(), (Ranges{{2, 15}})) << "the release stops it";
    ::SetFocus(nullptr);
}

TEST_F(ListViewClassTest, KeysMoveTheFocusAndSelect) {
    m_list.SetFocus();
    struct CStep {
        UINT nKey;
        UINT nModifiers;
        int nFocus;
        Ranges sel;
    };
    // Ten whole rows show, top row 0.
    const CStep steps[] = {
        {VK_DOWN, 0, 1, {{1, 1}}},
        {VK_DOWN, KEYMOD_SHIFT, 2, {{1, 2}}},
        {VK_END, KEYMOD_SHIFT, 11, {{1, 11}}},
        {VK_HOME, 0, 0, {{0, 0}}},
        {VK_NEXT, 0, 9, {{9, 9}}},  // the bottom visible row first
        {VK_NEXT, 0, 11, {{11, 11}}},
        {VK_PRIOR, 0, 2, {{2, 2}}},  // the top visible row (now 2) first
        {VK_PRIOR, 0, 0, {{0, 0}}},
        {VK_DOWN, KEYMOD_CONTROL, 1, {{0, 0}}},  // Ctrl moves the focus only
        {VK_DOWN, KEYMOD_CONTROL, 2, {{0, 0}}},
        {VK_SPACE, KEYMOD_CONTROL, 2, {{0, 0}, {2, 2}}},
        {VK_SPACE, KEYMOD_CONTROL, 2, {{0, 0}}},
        {VK_SPACE, 0, 2, {{2, 2}}},
        {'A', KEYMOD_CONTROL, 2, {{0, 11}}},
        {VK_UP, 0, 1, {{1, 1}}},
    };
    for (const CStep& step : steps) {
        m_input.Key(step.nKey, step.nModifiers);
        EXPECT_EQ(Focus(), step.nFocus) << "key " << step.nKey;
        EXPECT_EQ(Sel(), step.sel) << "key " << step.nKey;
    }
    m_input.Key(VK_RETURN);
    EXPECT_EQ(m_owner.m_activated, (std::vector<int>{1}));
    m_input.DoubleClick(m_list, RowPoint(4));
    EXPECT_EQ(m_owner.m_activated, (std::vector<int>{1, 4}));
    EXPECT_EQ(Sel(), (Ranges{{4, 4}}));
    ::SetFocus(nullptr);
}

TEST_F(ListViewClassTest, TypedLettersAskTheOwnerForTheRow) {
    m_list.SetFocus();
    m_input.Type("b");
    EXPECT_EQ(Focus(), 1);  // Baker
    m_input.Type("a");
    EXPECT_EQ(Focus(), 1) << "\"ba\": Baker still fits";
    m_input.Type("x");
    EXPECT_EQ(Focus(), 7);  // "bax": Baxter
    EXPECT_EQ(Sel(), (Ranges{{7, 7}}));
    EXPECT_EQ(m_owner.m_finds, (std::vector<CString>{"b", "ba", "bax"}));
    // After a pause typing starts again; the same letter again cycles.
    m_input.AdvanceClock(LISTVIEW_TYPEAHEAD_MS + 1);
    m_input.Type("c");
    EXPECT_EQ(Focus(), 3);  // Carter
    m_input.Type("c");
    EXPECT_EQ(Focus(), 4);  // Clark
    m_input.Type("c");
    EXPECT_EQ(Focus(), 3);  // round to Carter again
    m_input.AdvanceClock(LISTVIEW_TYPEAHEAD_MS + 1);
    m_input.Type("q");  // nobody: nothing moves
    EXPECT_EQ(Focus(), 3);
    ::SetFocus(nullptr);
}

TEST_F(ListViewClassTest, ALetterOfSeveralBytesIsOneLetter) {
    SetCodePagePair(65001, 850);
    m_owner.m_names = {"Eric", "\xC3\x89va", "Ilse", "\xC3\x89mile", "Ida"};
    SetRows(5);
    m_list.SetFocus();
    m_input.Type("\xC3\x89");  // É, typed as its two bytes
    EXPECT_EQ(Focus(), 1);
    m_input.Type("\xC3\x89");  // the same letter again: the next of it
    EXPECT_EQ(Focus(), 3);
    EXPECT_EQ(m_owner.m_finds, (std::vector<CString>{"\xC3\x89", "\xC3\x89"}))
        << "a half letter is not looked for";
    m_input.AdvanceClock(LISTVIEW_TYPEAHEAD_MS + 1);
    m_input.Type("i");
    EXPECT_EQ(Focus(), 4);  // Ida
    m_input.Type("I");      // case aside the same letter: round to Ilse
    EXPECT_EQ(Focus(), 2);
    ::SetFocus(nullptr);
    ResetCodePagePairForTesting();
}

TEST_F(ListViewClassTest, AMillionRowsCostOnlyWhatShows) {
    SetRows(1000000);
    m_list.SetFocus();
    m_input.Key('A', KEYMOD_CONTROL);
    EXPECT_EQ(m_list.GetSelectedCount(), 1000000u);
    EXPECT_EQ(Sel(), (Ranges{{0, 999999}}));
    m_input.Key(VK_END);
    EXPECT_EQ(Focus(), 999999);
    EXPECT_EQ(m_list.GetTopIndex(), 1000000 - m_list.GetCountPerPage());
    m_owner.m_nCellRequests = 0;
    AfxPaintPendingWindows();
    // Eleven rows show (ten whole and a part), two columns each.
    EXPECT_LE(m_owner.m_nCellRequests, 2 * (m_list.GetCountPerPage() + 1));
    EXPECT_GT(m_owner.m_nCellRequests, 0);
    EXPECT_EQ(m_owner.m_nHintTo, 999999);
    // Shift+Home from the last row: the whole list again, still one range.
    m_input.Key(VK_HOME, KEYMOD_SHIFT);
    EXPECT_EQ(Sel(), (Ranges{{0, 999999}}));
    ::SetFocus(nullptr);
}

TEST_F(ListViewClassTest, TheSelectionSurvivesARefreshAndCanBeSet) {
    Click(3);
    Click(9, KEYMOD_SHIFT);
    // The owner reloads: fewer rows now; what still exists stays selected.
    SetRows(6);
    EXPECT_EQ(Sel(), (Ranges{{3, 5}}));
    EXPECT_EQ(Focus(), 5);
    CSelectionRanges kept;
    kept.Add(0);
    kept.Add(4, 40);
    int nBefore = Changes();
    m_list.SetSelection(kept);
    EXPECT_EQ(Sel(), (Ranges{{0, 0}, {4, 5}}));
    EXPECT_EQ(Changes(), nBefore + 1);
    // Reading it back one row at a time, as code written for the original does.
    std::vector<int> rows;
    for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0;
         i = m_list.GetNextItem(i, LVNI_SELECTED)) {
        rows.push_back(i);
    }
    EXPECT_EQ(rows, (std::vector<int>{0, 4, 5}));
    m_list.SetItemState(4, 0, LVIS_SELECTED);
    EXPECT_EQ(m_list.GetItemState(5, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
    EXPECT_EQ(m_list.GetItemState(4, LVIS_SELECTED), 0u);
    m_list.SetFocusItem(2);
    EXPECT_EQ(Focus(), 2);
    ::SetFocus(nullptr);
}

TEST_F(ListViewClassTest, TheScrollBarAndTheWheelScroll) {
    SetRows(100);
    CRect rcBar = GetListViewBarRect(m_list);
    ASSERT_FALSE(rcBar.IsRectEmpty());
    m_input.Click(m_list, CPoint(rcBar.CenterPoint().x, rcBar.bottom - 4));  // the down arrow
    EXPECT_EQ(m_list.GetTopIndex(), 1);
    CPoint ptScreen = CInputDriver::ToScreen(m_list, CPoint(60, 100));
    PostInputEvent(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(ptScreen.x, ptScreen.y));
    AfxPumpMessages();
    EXPECT_EQ(m_list.GetTopIndex(), 4);
    ::SetFocus(nullptr);
}

TEST_F(ListViewClassTest, ItDrawsHeadingsRowsAndTheFocus) {
    Click(1);
    Click(2, KEYMOD_SHIFT);
    AfxPaintPendingWindows();
    CRect rcRow;
    m_list.GetItemRect(1, &rcRow);
    EXPECT_EQ(AfxGetWindowPixel(m_list, rcRow.right - 3, rcRow.top + 3),
              GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(AfxGetWindowPixel(m_list, rcRow.right - 3, rcRow.top - 3), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(AfxGetWindowPixel(m_list, 5, 5), GetSysColor(COLOR_BTNFACE));  // the heading
    // The focus rectangle stands on row 2 (it inverts the highlight).
    m_list.GetItemRect(2, &rcRow);
    EXPECT_NE(AfxGetWindowPixel(m_list, rcRow.left, rcRow.bottom - 1),
              GetSysColor(COLOR_HIGHLIGHT));
    // Without the focus the selection shows in the button face.
    ::SetFocus(nullptr);
    AfxPaintPendingWindows();
    EXPECT_EQ(AfxGetWindowPixel(m_list, rcRow.right - 3, rcRow.top + 3),
              GetSysColor(COLOR_BTNFACE));
}

TEST_F(ListViewClassTest, HeadingsAreClickedAndSized) {
    CRect rcHeader = GetListViewHeaderRect(m_list);
    m_input.Click(m_list, CPoint(200, rcHeader.CenterPoint().y));
    EXPECT_NE(std::find(m_owner.m_codes.begin(), m_owner.m_codes.end(), LVN_COLUMNCLICK),
              m_owner.m_codes.end());
    // The edge between the columns, at 1 + 150.
    m_input.Press(m_list, CPoint(151, rcHeader.CenterPoint().y));
    m_input.MoveTo(m_list, CPoint(121, rcHeader.CenterPoint().y));
    m_input.Release(m_list, CPoint(121, rcHeader.CenterPoint().y));
    EXPECT_EQ(m_list.GetColumnWidth(0), 120);
    EXPECT_EQ(GetCapture(), nullptr);
    ::SetFocus(nullptr);
}

// ON_NOTIFY reaches a handler by code and id.
class CMappedOwner : public CWnd {
public:
    int m_nActivated = -1;

protected:
    void OnActivate(NMHDR* pHeader, LRESULT* pResult) {
        m_nActivated = reinterpret_cast<NMITEMACTIVATE*>(pHeader)->iItem;
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMappedOwner, CWnd)
ON_NOTIFY(LVN_ITEMACTIVATE, kIdList, OnActivate)
END_MESSAGE_MAP()

TEST_F(ListViewClassTest, NotificationsReachMessageMapEntries) {
    CMappedOwner owner;
    ASSERT_TRUE(
        owner.CreateEx(0, WC_AFXWND, "mapped", WS_VISIBLE, CRect(500, 30, 700, 230), nullptr, 0));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(0, 0, 200, 200), &owner, kIdList));
    list.InsertColumn(0, "Name");
    list.SetItemCount(3);
    // The focus shows on the first row when the list gets the focus.
    list.SetFocus();
    m_input.Key(VK_DOWN);
    m_input.Key(VK_RETURN);
    EXPECT_EQ(owner.m_nActivated, 1);
    ::SetFocus(nullptr);
    owner.DestroyWindow();
}

// A dialog holding a list: it records the list's activations besides the
// commands.
class CListDialog : public CRecordingDialog {
public:
    std::vector<int> m_activated;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
        if (nMsg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_ITEMACTIVATE) {
            m_activated.push_back(reinterpret_cast<NMITEMACTIVATE*>(lParam)->iItem);
        }
        return CRecordingDialog::WindowProc(nMsg, wParam, lParam);
    }
};

TEST_F(ListViewClassTest, EnterInADialogActivatesTheRowNotTheDefaultButton) {
    CDialogTemplate tpl = ControlTemplate();
    tpl.m_items.push_back(
        ControlItem(IDOK, DlgItemDefPushButton, WS_TABSTOP, "OK", 140, 4, 40, 14));
    CListDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(tpl));
    dlg.ShowWindow(SW_SHOW);
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | WS_TABSTOP, CRect(4, 4, 200, 150), &dlg, kIdList));
    list.InsertColumn(0, "Name");
    list.SetItemCount(5);
    list.SetFocus();
    m_input.Key(VK_DOWN);
    m_input.Key(VK_RETURN);
    EXPECT_EQ(dlg.m_activated, (std::vector<int>{1}));
    EXPECT_TRUE(dlg.m_commands.empty());
    // With nothing to activate, Enter is the dialog's again.
    list.SetItemCount(0);
    m_input.Key(VK_RETURN);
    EXPECT_EQ(dlg.m_commands, (std::vector<UINT>{IDOK}));
    ::SetFocus(nullptr);
    dlg.DestroyWindow();
}

}  // namespace
