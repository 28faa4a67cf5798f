/*
 * Checks a list box through its messages, its CListBox wrapper and simulated input: row storage
 * and sorting, scrolling, selection, notices and drawing. OpenList opens a dialog, fixes the row
 * height at 16 and fills in numbered rows; six whole rows then show, and most expected numbers
 * follow from that. RowPoint turns a row into a point for m_input, and the dialog collects the
 * notices. Small subclasses of the list or dialog stand in where a test needs an answer from the
 * control or its parent; wrappers attached to the list are detached before they go out of scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/ui/AfxWin.h"
#include "platform/ui/ListBoxClass.h"
#include "tests/platform/ui/ControlTestSupport.h"

namespace {

constexpr UINT kIdList = 100;
constexpr UINT kIdOther = 101;
constexpr int kRowHeight = 16;

// A list of 80 by 66 units (120 by 107 pixels): inside its border 6 whole
// rows of 16 pixels and part of a seventh.
CDialogTemplate ListTemplate(DWORD dwListStyle) {
    CDialogTemplate tpl = ControlTemplate();
    tpl.m_items.push_back(ControlItem(kIdList, DlgItemListBox, WS_BORDER | WS_TABSTOP | dwListStyle,
                                      "", 4, 4, 80, 66));
    // A second tab stop after the list; the list comes first and so gets the focus when the dialog
    // opens.
    tpl.m_items.push_back(
        ControlItem(kIdOther, DlgItemPushButton, WS_TABSTOP, "Other", 100, 4, 40, 14));
    return tpl;
}

class ListBoxClassTest : public ControlTest {
protected:
    void OpenList(DWORD dwStyle, int nRows) {
        Open(ListTemplate(dwStyle));
        m_hList = Ctl(kIdList);
        ASSERT_NE(m_hList, nullptr);
        // The height is fixed before rows go in, so that the tests can work out positions from
        // kRowHeight.
        SendMessage(m_hList, LB_SETITEMHEIGHT, 0, kRowHeight);
        for (int i = 0; i < nRows; ++i) {
            CString strRow;
            strRow.Format("row %02d", i);
            SendMessage(m_hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strRow.GetString()));
        }
    }
    // The middle of row nRow as it shows now, in the list's coordinates.
    CPoint RowPoint(int nRow, int x = 30) const {
        // The top row is read on each call, so the point is good only until the list scrolls. With
        // the top at 0, row 4 gives 1 + 64 + 8 = 73; a row out of view gives a point outside the
        // list.
        int nTop = static_cast<int>(SendMessage(m_hList, LB_GETTOPINDEX));
        return CPoint(x, 1 + (nRow - nTop) * kRowHeight + kRowHeight / 2);
    }
    // LB_ERR, which is -1, means that no row is selected.
    int Sel() const { return static_cast<int>(SendMessage(m_hList, LB_GETCURSEL)); }
    int Top() const { return static_cast<int>(SendMessage(m_hList, LB_GETTOPINDEX)); }

    HWND m_hList = nullptr;
};

TEST_F(ListBoxClassTest, RowsAreAddedInsertedDeletedAndSortedByText) {
    OpenList(LBS_SORT | LBS_NOTIFY, 0);
    const char* texts[] = {"pear", "Apple", "fig", "apple"};
    for (const char* psz : texts) {
        SendMessage(m_hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(psz));
    }
    // Inserting never sorts.
    EXPECT_EQ(SendMessage(m_hList, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("zz")), 1);
    CListBox list;
    ASSERT_TRUE(list.SubclassWindow(m_hList));
    std::vector<CString> rows;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString strRow;
        list.GetText(i, strRow);
        rows.push_back(strRow);
    }
    // Sorting gives Apple, apple, fig, pear; "zz" then goes in at 1 as asked, though its text
    // would put it last.
    EXPECT_EQ(rows, (std::vector<CString>{"Apple", "zz", "apple", "fig", "pear"}));
    EXPECT_EQ(list.GetTextLen(4), 4);

    // The number marks "fig", so the checks below can tell that its data and the selection move
    // with the row.
    list.SetItemData(3, 77);
    list.SetCurSel(3);
    EXPECT_EQ(list.DeleteString(1), 4);  // the rows after it move up, selection too
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(list.GetItemData(2), 77u);
    // The answer of a deletion is the count of rows left, 3 here, not an index.
    EXPECT_EQ(list.DeleteString(2), 3);  // the selected row goes: nothing is selected
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    list.UnsubclassWindow();
}

TEST_F(ListBoxClassTest, BadIndexesAnswerLbErr) {
    OpenList(0, 3);
    // A real rectangle is passed, so LB_GETITEMRECT can fail only because of its index.
    RECT rc;
    struct Case {
        UINT nMsg;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT lExpected;
    };
    // With three rows the valid indexes are 0 to 2. Inserting is tried at 4, because 3 would mean
    // adding at the end. Row heights of 0 and 256 lie just outside the accepted range.
    const Case cases[] = {
        {LB_GETTEXTLEN, 3, 0, LB_ERR},
        {LB_GETITEMDATA, static_cast<WPARAM>(-1), 0, LB_ERR},
        {LB_SETITEMDATA, 5, 1, LB_ERR},
        {LB_DELETESTRING, 3, 0, LB_ERR},
        {LB_INSERTSTRING, 4, reinterpret_cast<LPARAM>("x"), LB_ERR},
        {LB_SETCURSEL, 3, 0, LB_ERR},
        {LB_SETCURSEL, static_cast<WPARAM>(-1), 0, LB_ERR},  // clears, and says so with LB_ERR
        {LB_SETTOPINDEX, 3, 0, LB_ERR},
        {LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&rc), LB_ERR},
        {LB_SETITEMHEIGHT, 0, 0, LB_ERR},
        {LB_SETITEMHEIGHT, 0, 256, LB_ERR},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessage(m_hList, c.nMsg, c.wParam, c.lParam), c.lExpected)
            << std::hex << c.nMsg;
    }
    // None of the refused calls added or removed a row.
    EXPECT_EQ(SendMessage(m_hList, LB_GETCOUNT), 3);
}

TEST_F(ListBoxClassTest, RowRectanglesAndHitsFollowTheTopRow) {
    OpenList(WS_VSCROLL, 10);
    CListBox list;
    ASSERT_TRUE(list.SubclassWindow(m_hList));
    CRect rc;
    ASSERT_EQ(list.GetItemRect(2, &rc), LB_OKAY);
    // Inside the border, left of the scroll bar the ten rows need.
    EXPECT_EQ(rc, CRect(1, 1 + 2 * kRowHeight, 120 - 1 - SCROLLBAR_SIZE, 1 + 3 * kRowHeight));
    // The top stops where the last row is at the bottom.
    EXPECT_EQ(list.SetTopIndex(9), LB_OKAY);
    // Ten rows less the six that show leave 4 as the highest top row, so asking for 9 stops there.
    EXPECT_EQ(list.GetTopIndex(), 4);
    list.GetItemRect(2, &rc);
    // A row scrolled out of view still has a rectangle: row 2 is two rows above the top, at 1 - 32
    // = -31.
    EXPECT_EQ(rc.top, 1 - 2 * kRowHeight);
    // Starts as TRUE, so the FALSE expected below must come from the call.
    BOOL bOutside = TRUE;
    // y is 20, which falls in the second row showing: top 4 plus 1 is row 5.
    EXPECT_EQ(list.ItemFromPoint(CPoint(10, 1 + kRowHeight + 3), bOutside), 5u);
    EXPECT_FALSE(bOutside);
    // Row 9 ends at y 97, so nothing is under the point; the nearest row is answered and the flag
    // tells that it was missed.
    EXPECT_EQ(list.ItemFromPoint(CPoint(10, 106), bOutside), 9u);  // the part row below
    EXPECT_TRUE(bOutside);
    list.UnsubclassWindow();
}

TEST_F(ListBoxClassTest, AnOwnerDrawnListWithoutStringsKeepsThePointerAsItemData) {
    OpenList(LBS_OWNERDRAWFIXED, 0);
    // Static, so the pointer kept by the list stays valid for as long as the list does.
    static const char s_szLabel[] = "label";
    SendMessage(m_hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s_szLabel));
    EXPECT_EQ(SendMessage(m_hList, LB_GETITEMDATA, 0), reinterpret_cast<LRESULT>(s_szLabel));
    // Without strings there is no text to measure, and the length answered is the size of the item
    // data.
    EXPECT_EQ(SendMessage(m_hList, LB_GETTEXTLEN, 0), static_cast<LRESULT>(sizeof(DWORD_PTR)));
}

TEST_F(ListBoxClassTest, APressSelectsTheSelectionFollowsAndTheReleaseNotifiesOnce) {
    OpenList(LBS_NOTIFY, 5);
    m_input.Press(m_hList, RowPoint(1));
    EXPECT_EQ(Sel(), 1);
    EXPECT_EQ(GetFocus(), m_hList);
    EXPECT_EQ(GetCapture(), m_hList);
    m_input.MoveTo(m_hList, RowPoint(3, 500));  // beside the list, the row is by height
    EXPECT_EQ(Sel(), 3);
    // The selection has moved twice by now, but no LBN_SELCHANGE goes out while the button is
    // held.
    EXPECT_TRUE(m_dlg.CodesOf(kIdList) == std::vector<UINT>{LBN_SETFOCUS});
    m_input.Release(m_hList, RowPoint(3, 500));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(m_dlg.CodesOf(kIdList), (std::vector<UINT>{LBN_SETFOCUS, LBN_SELCHANGE}));

    // A click on the selected row changes nothing and says nothing; a double
    // click says so after its release.
    m_dlg.m_notices.clear();
    m_input.Click(m_hList, RowPoint(3));
    // Moves the clock on so that the next press cannot pair with the click before it.
    m_input.AdvanceClock(1000);
    m_input.DoubleClick(m_hList, RowPoint(2));
    // The first click of the pair moves the selection from 3 to 2 and gives LBN_SELCHANGE; the
    // second gives only LBN_DBLCLK.
    EXPECT_EQ(m_dlg.CodesOf(kIdList), (std::vector<UINT>{LBN_SELCHANGE, LBN_DBLCLK}));
}

TEST_F(ListBoxClassTest, WithoutNotifyTheParentHearsNothing) {
    OpenList(0, 5);
    m_input.Click(m_hList, RowPoint(2));
    // A key as well as a click changes the selection, so both paths are tried without LBS_NOTIFY.
    m_input.Key(VK_DOWN);
    EXPECT_EQ(Sel(), 3);
    EXPECT_TRUE(m_dlg.CodesOf(kIdList).empty());
}

TEST_F(ListBoxClassTest, HoldingThePointerBelowScrollsRowByRowAndSelectsTheRowComingIntoView) {
    OpenList(LBS_NOTIFY, 10);
    m_input.Press(m_hList, RowPoint(4));
    m_input.MoveTo(m_hList, CPoint(30, 140));  // below the list
    // Leaving the list scrolls one row at once, before any timer tick; the last whole row is then
    // 1 + 5 = 6.
    EXPECT_EQ(Top(), 1);
    EXPECT_EQ(Sel(), 6);
    m_input.AdvanceClock(LISTBOX_TRACK_INTERVAL * 2);
    // Two ticks scroll two more rows, and the selection stays on the last whole row.
    EXPECT_EQ(Top(), 3);
    EXPECT_EQ(Sel(), 8);
    // Only one of the five ticks can still scroll, as the top cannot go past 10 - 6 = 4.
    m_input.AdvanceClock(LISTBOX_TRACK_INTERVAL * 5);  // it stops at the last row
    EXPECT_EQ(Top(), 4);
    EXPECT_EQ(Sel(), 9);

    // Above the list it goes back up.
    m_input.MoveTo(m_hList, CPoint(30, -20));
    // The same immediate step upwards; the row coming into view is now the top one, so it is
    // selected.
    EXPECT_EQ(Top(), 3);
    EXPECT_EQ(Sel(), 3);
    m_input.AdvanceClock(LISTBOX_TRACK_INTERVAL);
    EXPECT_EQ(Top(), 2);
    m_input.Release(m_hList, CPoint(30, -20));
    EXPECT_EQ(Sel(), 2);
    // The release stops the timer.
    m_input.AdvanceClock(LISTBOX_TRACK_INTERVAL * 3);
    EXPECT_EQ(Top(), 2);
    // The whole drag, down and back up, counts as one change.
    EXPECT_EQ(m_dlg.CodesOf(kIdList), (std::vector<UINT>{LBN_SETFOCUS, LBN_SELCHANGE}));
}

TEST_F(ListBoxClassTest, KeysMoveTheSelectionAndKeepItInView) {
    OpenList(LBS_NOTIFY, 20);
    // The focus is set without a click, so no row is selected and the first VK_DOWN picks row 0.
    SetFocus(m_hList);
    struct Case {
        UINT nKey;
        int nSel;
        int nTop;
    };
    // Six whole rows show; a page is five.
    const Case cases[] = {{VK_DOWN, 0, 0},  {VK_DOWN, 1, 0},   {VK_NEXT, 6, 1},    {VK_NEXT, 11, 6},
                          {VK_END, 19, 14}, {VK_DOWN, 19, 14}, {VK_PRIOR, 14, 14}, {VK_UP, 13, 13},
                          {VK_HOME, 0, 0},  {VK_UP, 0, 0}};
    // The list scrolls only as far as needed: going from row 1 to 6 moves the top to 1, so that 6
    // is the last whole row. VK_PRIOR from 19 reaches 14, which is already the top, and VK_UP then
    // pulls the top along to 13.
    int nStep = 0;
    for (const Case& c : cases) {
        m_input.Key(c.nKey);
        EXPECT_EQ(Sel(), c.nSel) << "step " << nStep;
        EXPECT_EQ(Top(), c.nTop) << "step " << nStep;
        ++nStep;
    }
    // One notice per change; the keys that changed nothing sent none.
    std::vector<UINT> codes = m_dlg.CodesOf(kIdList);
    // Ten keys were pressed; VK_DOWN on the last row and VK_UP on the first changed nothing, which
    // leaves eight.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), static_cast<UINT>(LBN_SELCHANGE)), 8);
    m_input.Type("r");  // the next row starting with the letter
    // Every row starts with "r", so the answer shows that the search begins after the selected row
    // 0.
    EXPECT_EQ(Sel(), 1);
}

// The parent of a list that wants the keyboard decides first.
class CVKeyDialog : public CRecordingDialog {
public:
    // What the parent tells the list: -1 for the default action, -2 for no action, or a row from
    // which the default action starts.
    LRESULT m_nAnswer = -1;
    std::vector<UINT> m_keys;

protected:
    LRESULT OnVKeyToItem(WPARAM wParam, LPARAM) {
        // The low word holds the key; recording it shows that the parent was asked even when the
        // list then did nothing.
        m_keys.push_back(LOWORD(wParam));
        return m_nAnswer;
    }
    DECLARE_MESSAGE_MAP()
};
// Without this entry the handler would not be called and the list would not get m_nAnswer.
BEGIN_MESSAGE_MAP(CVKeyDialog, CRecordingDialog)
ON_MESSAGE(WM_VKEYTOITEM, OnVKeyToItem)
END_MESSAGE_MAP()

TEST_F(ListBoxClassTest, AListThatWantsTheKeyboardAsksItsParentFirst) {
    CVKeyDialog dlg;
    Open(dlg, ListTemplate(LBS_WANTKEYBOARDINPUT));
    HWND hList = Ctl(kIdList);
    for (const char* psz : {"a", "b", "c", "d"}) {
        SendMessage(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(psz));
    }
    SetFocus(hList);
    m_input.Key(VK_DOWN);
    // With the answer -1 the list acts as usual, and VK_DOWN without a selection picks row 0.
    EXPECT_EQ(SendMessage(hList, LB_GETCURSEL), 0);
    dlg.m_nAnswer = -2;  // handled: the list does nothing
    m_input.Key(VK_DOWN);
    EXPECT_EQ(SendMessage(hList, LB_GETCURSEL), 0);
    dlg.m_nAnswer = 1;  // the default action from row 1
    m_input.Key(VK_DOWN);
    // The selection was on row 0, but the answer put the start at row 1, so VK_DOWN ends on 2.
    EXPECT_EQ(SendMessage(hList, LB_GETCURSEL), 2);
    EXPECT_EQ(dlg.m_keys, (std::vector<UINT>{VK_DOWN, VK_DOWN, VK_DOWN}));
}

TEST_F(ListBoxClassTest, ItsScrollBarScrollsByLinePageAndThumb) {
    OpenList(WS_VSCROLL, 30);
    CRect rcBar = GetListBoxBarRect(m_hList);
    ASSERT_FALSE(rcBar.IsRectEmpty());
    // Four pixels above the bar's bottom edge, inside the arrow that scrolls down.
    CPoint ptDown(rcBar.CenterPoint().x, rcBar.bottom - 4);
    m_input.Click(m_hList, ptDown);
    EXPECT_EQ(Top(), 1);
    // Held, the arrow repeats on a timer.
    m_input.Press(m_hList, ptDown);
    // The press scrolls at once from 1 to 2; the repeats come at 300, 350 and 400 milliseconds and
    // bring the top to 5.
    m_input.AdvanceClock(300 + 50 * 2);
    m_input.Release(m_hList, ptDown);
    EXPECT_EQ(Top(), 5);
    m_input.Click(m_hList,
                  CPoint(rcBar.CenterPoint().x, rcBar.bottom - SCROLLBAR_SIZE - 2));  // the track
    // A click on the track moves a page, which is five rows, one less than the six that show.
    EXPECT_EQ(Top(), 10);
    // Dragging the thumb to the bottom shows the last rows.
    SCROLLINFO si = {sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(m_hList, SB_VERT, &si));
    // The range ends at the last row's index, not at the count. With a page of 6 the highest
    // position is 29 - 6 + 1 = 24, where the thumb drag ends.
    EXPECT_EQ(si.nMax, 29);
    EXPECT_EQ(si.nPage, 6u);
    EXPECT_EQ(si.nPos, 10);
    // The layout is worked out from the list's own scroll data after the clicks, so the press
    // lands on the thumb where it stands now.
    CScrollBarLayout layout =
        LayoutScrollBar(*GetWindowData(m_hList)->GetScrollBar(SB_VERT), rcBar);
    m_input.Press(m_hList, layout.rcThumb.CenterPoint());
    // y 300 is far below the bar, so the thumb is held at the end of its track.
    m_input.MoveTo(m_hList, CPoint(layout.rcThumb.CenterPoint().x, 300));
    EXPECT_EQ(Top(), 24);
    m_input.Release(m_hList, CPoint(layout.rcThumb.CenterPoint().x, 300));
    EXPECT_EQ(Top(), 24);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Sel(), LB_ERR);  // the bar selects nothing
}

TEST_F(ListBoxClassTest, TheScrollBarShowsWhenNeededOrAlwaysWithDisableNoScroll) {
    struct Case {
        DWORD dwStyle;
        int nRows;
        bool bBar;
    };
    // Six rows just fit and a seventh calls for the bar. LBS_DISABLENOSCROLL keeps the bar even
    // for an empty list, but has no effect without WS_VSCROLL.
    const Case cases[] = {{WS_VSCROLL, 6, false},
                          {WS_VSCROLL, 7, true},
                          {WS_VSCROLL | LBS_DISABLENOSCROLL, 0, true},
                          {LBS_DISABLENOSCROLL, 20, false}};
    for (const Case& c : cases) {
        CRecordingDialog dlg;
        Open(dlg, ListTemplate(c.dwStyle), nullptr);
        HWND hList = Ctl(kIdList);
        SendMessage(hList, LB_SETITEMHEIGHT, 0, kRowHeight);
        for (int i = 0; i < c.nRows; ++i) {
            SendMessage(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("r"));
        }
        EXPECT_EQ(!GetListBoxBarRect(hList).IsRectEmpty(), c.bBar) << c.nRows;
        // 119 is the width of 120 less the right border; a bar takes its own width off the rows as
        // well.
        EXPECT_EQ(GetListBoxRowsRect(hList).right, c.bBar ? 119 - SCROLLBAR_SIZE : 119) << c.nRows;
        // Closes this dialog before the next pass opens another with the same control ids.
        dlg.DestroyWindow();
    }
}

// A list whose own press handler runs first and then the list's handling.
class CCountingList : public CListBox {
public:
    // -2 is neither a row nor LB_ERR, so a handler that never ran cannot pass for one that found
    // no selection.
    int m_nSelBeforeBase = -2;
    int m_nSelAfterBase = -2;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point) {
        m_nSelBeforeBase = GetCurSel();
        // The base call does the selecting, so the selection is read before and after it.
        CListBox::OnLButtonDown(nFlags, point);
        m_nSelAfterBase = GetCurSel();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCountingList, CListBox)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST_F(ListBoxClassTest, ASubclassHandlerRunsTheListsOwnHandlingThroughDefault) {
    OpenList(0, 4);
    CCountingList list;
    ASSERT_TRUE(list.SubclassDlgItem(kIdList, &m_dlg));
    m_input.Press(m_hList, RowPoint(2));
    EXPECT_EQ(list.m_nSelBeforeBase, LB_ERR);
    EXPECT_EQ(list.m_nSelAfterBase, 2);
    // The capture shows that the list's own press handling ran in full, not just the selection.
    EXPECT_EQ(GetCapture(), m_hList);
    m_input.Release(m_hList, RowPoint(2));
    list.UnsubclassWindow();
}

// A parent that sets the row height of owner-drawn lists.
class CMeasuringDialog : public CRecordingDialog {
public:
    UINT m_nType = 0;

protected:
    LRESULT OnMeasureItem(WPARAM, LPARAM lParam) {
        auto* pMis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        m_nType = pMis->CtlType;
        // The answer goes back through the structure the message points to; the list reads the
        // height from there.
        pMis->itemHeight = 20;
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMeasuringDialog, CRecordingDialog)
ON_MESSAGE(WM_MEASUREITEM, OnMeasureItem)
END_MESSAGE_MAP()

TEST_F(ListBoxClassTest, AnOwnerDrawnListAsksItsParentForTheRowHeightOnce) {
    CMeasuringDialog dlg;
    // The question comes while the dialog is being opened, so the parent must already have its
    // handler by then.
    Open(dlg, ListTemplate(LBS_OWNERDRAWFIXED));
    EXPECT_EQ(dlg.m_nType, static_cast<UINT>(ODT_LISTBOX));
    // No LB_SETITEMHEIGHT was sent in this test, so the 20 can only be the parent's answer.
    EXPECT_EQ(SendMessage(Ctl(kIdList), LB_GETITEMHEIGHT), 20);
}

}  // namespace

namespace {

// Records the drawing requests that reach it.
class CDrawnList : public CListBox {
public:
    struct CDrawn {
        UINT nItem;
        UINT nAction;
        UINT nState;
        CRect rc;
    };
    std::vector<CDrawn> m_drawn;
    // The fields are copied, because the structure is good only for the length of the call.
    void DrawItem(LPDRAWITEMSTRUCT pDis) override {
        m_drawn.push_back({pDis->itemID, pDis->itemAction, pDis->itemState, pDis->rcItem});
    }
};

TEST_F(ListBoxClassTest, OwnerDrawnRowsReachTheControlsDrawItemWithTheirState) {
    OpenList(LBS_OWNERDRAWFIXED | WS_VSCROLL, 0);
    CDrawnList list;
    // Attached before the first paint, so the drawing requests reach DrawItem from the start.
    ASSERT_TRUE(list.SubclassDlgItem(kIdList, &m_dlg));
    ASSERT_EQ(GetFocus(), m_hList);  // the first tab stop
    AfxPaintPendingWindows();
    ASSERT_EQ(list.m_drawn.size(), 1u);  // the empty list shows its focus
    // An item of -1 stands for no row: there is nothing to draw but the focus.
    EXPECT_EQ(list.m_drawn[0].nItem, static_cast<UINT>(-1));
    EXPECT_EQ(list.m_drawn[0].nAction, static_cast<UINT>(ODA_FOCUS));

    for (int i = 0; i < 8; ++i) {
        list.AddString(nullptr);
    }
    m_input.Click(m_hList, RowPoint(1));
    // Forgets the drawing done up to now, so that only the next paint is counted.
    list.m_drawn.clear();
    AfxPaintPendingWindows();
    // Six whole rows show; the part row below is left out.
    ASSERT_EQ(list.m_drawn.size(), 6u);
    // The top row is 0, so an entry's index is its row: row 1 was clicked, and row 2 has no state.
    EXPECT_EQ(list.m_drawn[1].nState, static_cast<UINT>(ODS_SELECTED | ODS_FOCUS));
    EXPECT_EQ(list.m_drawn[2].nState, 0u);
    // Row 2 starts at 1 + 2 * 16 = 33; eight rows need the scroll bar, so the right edge is short
    // by its width.
    EXPECT_EQ(list.m_drawn[2].rc, CRect(1, 33, 119 - SCROLLBAR_SIZE, 49));
    list.UnsubclassWindow();
}

TEST_F(ListBoxClassTest, APlainListShowsItsSelectionAndScrollBar) {
    OpenList(WS_VSCROLL | LBS_NOTIFY, 9);
    m_input.Click(m_hList, RowPoint(2));
    AfxPaintPendingWindows();
    CRect rcRow;
    SendMessage(m_hList, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rcRow));
    // The selected row's background is the highlight colour; another row's is the window's.
    EXPECT_EQ(AfxGetWindowPixel(m_hList, rcRow.right - 3, rcRow.top + 3),
              GetSysColor(COLOR_HIGHLIGHT));
    // One row height further down is row 3, which is not selected; the point near the right edge
    // stays clear of the short text.
    EXPECT_EQ(AfxGetWindowPixel(m_hList, rcRow.right - 3, rcRow.top + 3 + kRowHeight),
              GetSysColor(COLOR_WINDOW));
    CString strPath = CString(FERRY_BINARY_DIR) + "/listbox-plain.png";
    EXPECT_TRUE(AfxSaveWindowImage(m_dlg.GetSafeHwnd(), strPath));
}

}  // namespace

namespace {

// Sorts its rows by item data and notes the rows it is told are deleted.
class CSortedList : public CListBox {
public:
    std::vector<DWORD_PTR> m_deleted;
    int CompareItem(LPCOMPAREITEMSTRUCT pCis) override {
        // The values are compared rather than subtracted, since they are unsigned and 10 - 20
        // would wrap to a huge number.
        return pCis->itemData1 < pCis->itemData2 ? -1 : pCis->itemData1 > pCis->itemData2 ? 1 : 0;
    }
    // Only the item data is noted, so the order of the entries shows the order in which rows were
    // deleted.
    void DeleteItem(LPDELETEITEMSTRUCT pDis) override { m_deleted.push_back(pDis->itemData); }
};

TEST_F(ListBoxClassTest, ASortedOwnerDrawnListWithoutStringsAsksTheControlWhereARowGoes) {
    OpenList(LBS_OWNERDRAWFIXED | LBS_SORT, 0);
    CSortedList list;
    // Must come before the rows are added, as each insertion asks CompareItem where the row goes.
    ASSERT_TRUE(list.SubclassDlgItem(kIdList, &m_dlg));
    for (DWORD_PTR n : {30u, 10u, 20u, 10u}) {
        // The number travels as the pointer argument; a list without strings keeps it as item data
        // and never reads it as text.
        list.AddString(reinterpret_cast<const char*>(n));
    }
    std::vector<DWORD_PTR> rows;
    for (int i = 0; i < list.GetCount(); ++i) {
        rows.push_back(list.GetItemData(i));
    }
    EXPECT_EQ(rows, (std::vector<DWORD_PTR>{10, 10, 20, 30}));
    list.DeleteString(2);
    list.ResetContent();
    // DeleteString removes 20, and ResetContent then reports the remaining rows from the last to
    // the first: 30, 10, 10.
    EXPECT_EQ(list.m_deleted, (std::vector<DWORD_PTR>{20, 30, 10, 10}));
    list.UnsubclassWindow();
}

}  // namespace
