#include "importui/FieldList.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/AfxWin.h"
#include "platform/ui/CurrentCursor.h"
#include "platform/ui/CursorIcon.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Timer.h"
#include "resources/ResourceIds.h"
#include "tests/importui/FieldListTestSupport.h"

namespace {

// Name-column and check-column x positions inside a row.
constexpr int kLabelX = 40;
constexpr int kCheckX = 8;

using FieldListInputTest = FieldListTest;

TEST_F(FieldListInputTest, AClickInTheCheckBoxClearsAndASecondTicksAgain) {
    Open(IDD_IMPORT_FIELDS, 5);
    ASSERT_EQ(0, RowField(1)->m_nSkip);
    Click(RowPoint(1, kCheckX));
    EXPECT_EQ(1, RowField(1)->m_nSkip);
    Click(RowPoint(1, kCheckX));
    EXPECT_EQ(0, RowField(1)->m_nSkip);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), RowOrder());
}

// A press in a check box, the pointer's way, and where the release happens.
struct CheckPressCase {
    const char* pszName;
    std::vector<CPoint> moves;  // (column x, row); row 5 is below the last of five
    CPoint release;
    int nSkipAfter;  // row 0's field started ticked (0)
    std::vector<int> order;
};

class FieldListCheckPressTest : public FieldListTest,
                                public testing::WithParamInterface<CheckPressCase> {};

TEST_P(FieldListCheckPressTest, BoxBehavesLikeAPushButton) {
    const CheckPressCase& c = GetParam();
    Open(IDD_IMPORT_FIELDS, 5);
    ImportFlds* pField = RowField(0);
    CRect rcLast;
    m_pDialog->m_fieldList.GetItemRect(4, &rcLast);
    auto point = [&](CPoint cell) {
        if (cell.y >= 5) {
            return CPoint(cell.x, rcLast.bottom + 4);
        }
        return RowPoint(cell.y, cell.x);
    };
    Press(RowPoint(0, kCheckX));
    EXPECT_EQ(1, pField->m_nSkip) << "the box flips at the press";
    for (CPoint cell : c.moves) {
        Move(point(cell));
    }
    Release(point(c.release));
    EXPECT_EQ(c.nSkipAfter, pField->m_nSkip);
    EXPECT_EQ(c.order, RowOrder());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldListCheckPressTest,
    testing::Values(
        CheckPressCase{"ReleasedInTheSameBox", {}, {kCheckX, 0}, 1, {0, 1, 2, 3, 4}},
        CheckPressCase{"ReleasedInAnotherRowsBox",
                       {{kCheckX, 1}, {kCheckX, 2}},
                       {kCheckX, 2},
                       0,
                       {0, 1, 2, 3, 4}},
        CheckPressCase{"ReleasedOnAnotherRowsLabel",
                       {{kCheckX, 1}, {kLabelX, 2}},
                       {kLabelX, 2},
                       0,
                       {2, 1, 0, 3, 4}},
        CheckPressCase{
            "MovedOffAndBackIn", {{kCheckX, 1}, {kCheckX, 0}}, {kCheckX, 0}, 1, {0, 1, 2, 3, 4}},
        CheckPressCase{"LeftTheRowsFromTheBox", {{kCheckX, 5}}, {kCheckX, 5}, 1, {0, 1, 2, 3, 4}},
        CheckPressCase{"LeftTheRowsFromAnotherRow",
                       {{kCheckX, 1}, {kCheckX, 5}},
                       {kCheckX, 5},
                       0,
                       {0, 1, 2, 3, 4}},
        CheckPressCase{"ReleasedOnItsOwnLabel", {{kLabelX, 0}}, {kLabelX, 0}, 0, {0, 1, 2, 3, 4}}),
    [](const testing::TestParamInfo<CheckPressCase>& info) { return info.param.pszName; });

TEST_F(FieldListInputTest, DraggingRowZeroOntoRowThreeExchangesOnlyThoseTwo) {
    Open(IDD_IMPORT_FIELDS, 5);
    Drag(0, 3);
    EXPECT_EQ((std::vector<int>{3, 1, 2, 0, 4}), RowOrder());
    // The next drag starts from that order.
    Drag(3, 4);
    EXPECT_EQ((std::vector<int>{3, 1, 2, 4, 0}), RowOrder());
    for (const auto& pField : m_fields) {
        EXPECT_EQ(0, pField->m_nSkip) << "a drag ticks or clears nothing";
    }
}

TEST_F(FieldListInputTest, DropsThatChangeNothing) {
    Open(IDD_IMPORT_FIELDS, 5);
    // On the same row.
    Press(RowPoint(2, kLabelX));
    Move(RowPoint(3, kLabelX));
    Move(RowPoint(2, kLabelX + 10));
    Release(RowPoint(2, kLabelX + 10));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), RowOrder());
    // In the check column of another field's row.
    Press(RowPoint(0, kLabelX));
    Move(RowPoint(1, kLabelX));
    Move(RowPoint(1, kCheckX));
    Release(RowPoint(1, kCheckX));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), RowOrder());
    EXPECT_EQ(0, RowField(1)->m_nSkip);
}

TEST_F(FieldListInputTest, DropOnAnEmptyRowMovesTheFieldThere) {
    Open(IDD_IMPORT_FIELDS, 5, {3});
    ASSERT_EQ((std::vector<int>{0, 1, 2, -1, 3}), RowOrder());
    Drag(1, 3);
    EXPECT_EQ((std::vector<int>{0, -1, 2, 1, 3}), RowOrder());
    // An empty row can be dragged too, and its check box cannot be ticked.
    Click(RowPoint(1, kCheckX));
    EXPECT_EQ(nullptr, RowField(1));
    Drag(1, 0);
    EXPECT_EQ((std::vector<int>{-1, 0, 2, 1, 3}), RowOrder());
}

// Held below the list, the tracking scrolls it; brought back onto the list,
// the drag drops on the row under the pointer there.
TEST_F(FieldListInputTest, ADragThatScrolledTheListDropsWhereItComesBack) {
    Open(IDD_EXPORT_FIELDS, 24);
    CFieldList& list = m_pDialog->m_fieldList;
    CRect rcClient;
    list.GetClientRect(&rcClient);
    Press(RowPoint(0, kLabelX));
    // Held below the list, the list scrolls row by row as time passes.
    CPoint below(kLabelX, rcClient.bottom + 6);
    Move(below);
    m_input.AdvanceClock(1000);
    const int nTop = list.GetTopIndex();
    ASSERT_GT(nTop, 0) << "tracking scrolled the list";
    Move(RowPoint(nTop + 2, kLabelX));
    Release(RowPoint(nTop + 2, kLabelX));
    std::vector<int> expected = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
    std::swap(expected[0], expected[nTop + 2]);
    EXPECT_EQ(expected, RowOrder());
}

// A drag let go outside the list, however far the tracking scrolled, puts
// the field nowhere: no row changes, and the press ends as any release does.
TEST_F(FieldListInputTest, ADragReleasedOutsideTheListChangesNothing) {
    Open(IDD_IMPORT_FIELDS, 33);
    CFieldList& list = m_pDialog->m_fieldList;
    CRect rcClient;
    list.GetClientRect(&rcClient);
    const std::vector<int> before = RowOrder();
    for (const CPoint& outside : {CPoint(kLabelX, rcClient.bottom + 6), CPoint(kLabelX, -6),
                                  CPoint(rcClient.right + 30, rcClient.top + 20)}) {
        Press(RowPoint(list.GetTopIndex() + 1, kLabelX));
        Move(RowPoint(list.GetTopIndex() + 3, kLabelX));
        Move(outside);
        m_input.AdvanceClock(400);
        Release(outside);
        EXPECT_EQ(before, RowOrder()) << outside.x << "," << outside.y;
        EXPECT_EQ(-1, list.GetCurSel());
        EXPECT_EQ(nullptr, CWnd::GetCapture());
    }
}

TEST_F(FieldListInputTest, ExchangeKeepsTheListScrolledWhereItWas) {
    Open(IDD_IMPORT_FIELDS, 33);
    CFieldList& fields = m_pDialog->m_fieldList;
    // Scrolled to the end by the data list, the field list follows.
    m_pDialog->m_dataList.SetTopIndex(32);
    AfxPaintPendingWindows();
    const int nTop = fields.GetTopIndex();
    ASSERT_GT(nTop, 0);
    ASSERT_EQ(nTop, m_pDialog->m_dataList.GetTopIndex());
    // The last row onto the top one.
    Drag(32, nTop);
    AfxPaintPendingWindows();
    EXPECT_EQ(32, RowFieldIndex(nTop));
    EXPECT_EQ(nTop, RowFieldIndex(32));
    EXPECT_EQ(nTop, fields.GetTopIndex());
    EXPECT_EQ(nTop, m_pDialog->m_dataList.GetTopIndex());
}

TEST_F(FieldListInputTest, HitTestsCountOnlyRowsOnView) {
    Open(IDD_EXPORT_FIELDS, 24);
    CFieldList& list = m_pDialog->m_fieldList;
    CRect rcClient;
    list.GetClientRect(&rcClient);
    list.SetTopIndex(3);
    EXPECT_EQ(3, list.CalcItemIndexFromPoint(CPoint(kLabelX, 2)));
    // Just below the list lies the rectangle of a row that is not on view.
    EXPECT_EQ(-1, list.CalcItemIndexFromPoint(CPoint(kLabelX, rcClient.bottom + 2)));
    EXPECT_EQ(-1, list.CalcItemIndexFromPoint(CPoint(kLabelX, -3)));
    EXPECT_EQ(-1, list.CalcColumnFromPoint(CPoint(-1, 5)));
    EXPECT_EQ(0, list.CalcColumnFromPoint(CPoint(17, 5)));
    EXPECT_EQ(1, list.CalcColumnFromPoint(CPoint(18, 5)));
    EXPECT_EQ(1, list.CalcColumnFromPoint(CPoint(5000, 5)));
    int nRow = 7;
    int nColumn = 7;
    CRect rect(1, 2, 3, 4);
    EXPECT_EQ(nullptr, list.GetItemDataFromPoint(CPoint(kLabelX, -3), nRow, nColumn, rect));
    EXPECT_EQ(-1, nRow);
    EXPECT_EQ(1, nColumn);
    EXPECT_EQ(CRect(1, 2, 3, 4), rect);
    EXPECT_EQ(RowField(4), list.GetItemDataFromPoint(CPoint(kCheckX, 20), nRow, nColumn, rect));
    EXPECT_EQ(4, nRow);
    EXPECT_EQ(0, nColumn);
    CRect rcRow;
    list.GetItemRect(4, &rcRow);
    EXPECT_EQ(rcRow, rect);
}

TEST_F(FieldListInputTest, HitTestsOnAnEmptyListFindNothing) {
    Open(IDD_EXPORT_FIELDS, 0);
    CFieldList& list = m_pDialog->m_fieldList;
    int nRow = 0;
    int nColumn = 0;
    CRect rect;
    EXPECT_EQ(-1, list.CalcItemIndexFromPoint(CPoint(kLabelX, 5)));
    EXPECT_EQ(nullptr, list.GetItemDataFromPoint(CPoint(kLabelX, 5), nRow, nColumn, rect));
    EXPECT_EQ(-1, nRow);
    // A press and release on it do nothing but hand the focus back.
    Click(CPoint(kCheckX, 5));
    Click(CPoint(kLabelX, 5));
}

TEST_F(FieldListInputTest, ACancelledPressNoLongerFollowsThePointer) {
    Open(IDD_IMPORT_FIELDS, 5);
    ImportFlds* pField = RowField(0);
    Press(RowPoint(0, kCheckX));
    ASSERT_EQ(1, pField->m_nSkip);
    // Something takes the mouse away (a window that pops up, say).
    m_pDialog->m_fieldList.SendMessage(WM_CANCELMODE);
    ASSERT_EQ(nullptr, GetCapture());
    Move(RowPoint(1, kCheckX));
    Move(RowPoint(0, kCheckX));
    Move(RowPoint(2, kLabelX));
    EXPECT_EQ(1, pField->m_nSkip);
    Release(RowPoint(2, kLabelX));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), RowOrder());
}

TEST_F(FieldListInputTest, DataListScrollBarScrollsTheFieldList) {
    Open(IDD_IMPORT_FIELDS, 33);
    CDataList& data = m_pDialog->m_dataList;
    CFieldList& fields = m_pDialog->m_fieldList;
    // Three clicks on the scroll bar's down arrow, at the bottom right.
    CRect rcData;
    data.GetWindowRect(&rcData);
    CPoint arrow(rcData.right - 4, rcData.bottom - 4);
    for (int i = 0; i < 3; ++i) {
        m_input.Click(arrow);
        m_input.AdvanceClock(GetDoubleClickTime() + 1);
    }
    AfxPaintPendingWindows();
    ASSERT_EQ(3, data.GetTopIndex());
    EXPECT_EQ(3, fields.GetTopIndex());
}

// Every way of scrolling one list of the pair scrolls the other to the same
// top row at once, before anything is painted.
TEST_F(FieldListInputTest, TheWheelAndTheKeysOverEitherListScrollBoth) {
    Open(IDD_IMPORT_FIELDS, 33);
    CDataList& data = m_pDialog->m_dataList;
    CFieldList& fields = m_pDialog->m_fieldList;
    auto fnTops = [&]() { return std::make_pair(fields.GetTopIndex(), data.GetTopIndex()); };
    m_input.Wheel(fields.GetSafeHwnd(), RowPoint(2, kLabelX), -1);
    EXPECT_EQ(std::make_pair(3, 3), fnTops()) << "a notch down over the field list";
    AfxPaintPendingWindows();
    EXPECT_EQ(std::make_pair(3, 3), fnTops()) << "and after painting";
    CRect rcData;
    data.GetClientRect(&rcData);
    m_input.Wheel(data.GetSafeHwnd(), rcData.CenterPoint(), -2);
    EXPECT_EQ(std::make_pair(9, 9), fnTops()) << "two notches down over the data list";
    CRect rcFields;
    fields.GetClientRect(&rcFields);
    m_input.Wheel(fields.GetSafeHwnd(), rcFields.CenterPoint(), 1);
    EXPECT_EQ(std::make_pair(6, 6), fnTops()) << "a notch up over the field list";
    data.SetFocus();
    m_input.Key(VK_END);
    EXPECT_EQ(data.GetTopIndex(), fields.GetTopIndex()) << "End in the data list";
    EXPECT_GT(fields.GetTopIndex(), 6);
    m_input.Key(VK_HOME);
    EXPECT_EQ(std::make_pair(0, 0), fnTops()) << "Home in the data list";
    fields.SetFocus();
    m_input.Key(VK_END);
    EXPECT_EQ(fields.GetTopIndex(), data.GetTopIndex()) << "End in the field list";
    EXPECT_GT(data.GetTopIndex(), 0);
    ::SetFocus(nullptr);
}

TEST_F(FieldListInputTest, DragThatScrollsTheFieldListScrollsTheDataList) {
    Open(IDD_IMPORT_FIELDS, 33);
    CFieldList& fields = m_pDialog->m_fieldList;
    CRect rcClient;
    fields.GetClientRect(&rcClient);
    Press(RowPoint(0, kLabelX));
    CPoint below(kLabelX, rcClient.bottom + 6);
    Move(below);
    m_input.AdvanceClock(500);
    AfxPaintPendingWindows();
    ASSERT_GT(fields.GetTopIndex(), 0);
    EXPECT_EQ(fields.GetTopIndex(), m_pDialog->m_dataList.GetTopIndex());
    Release(below);
    AfxPaintPendingWindows();
    EXPECT_EQ(fields.GetTopIndex(), m_pDialog->m_dataList.GetTopIndex());
}

// The keyboard works the row with the focus rectangle: the arrow keys move
// the rectangle, Space ticks or clears the box, Ctrl or Alt with Up or Down
// exchanges the row with its neighbour as a one-row drag would, and the
// rectangle goes with the row. At the ends nothing moves.
TEST_F(FieldListInputTest, TheKeysTickAndMoveTheFocusedRow) {
    Open(IDD_IMPORT_FIELDS, 5, {3});
    CFieldList& list = m_pDialog->m_fieldList;
    list.SetFocus();
    const struct {
        UINT nKey;
        UINT nModifiers;
        std::vector<int> order;
        int nCaret;
        std::vector<int> skips;  // the fields' flags, field 0 first
        const char* pszWhat;
    } steps[] = {
        {VK_SPACE, 0, {0, 1, 2, -1, 3}, 0, {1, 0, 0, 0}, "Space clears row 0's box"},
        {VK_SPACE, 0, {0, 1, 2, -1, 3}, 0, {0, 0, 0, 0}, "and ticks it again"},
        {VK_DOWN, KEYMOD_CONTROL, {1, 0, 2, -1, 3}, 1, {0, 0, 0, 0}, "Ctrl+Down"},
        {VK_DOWN, KEYMOD_ALT, {1, 2, 0, -1, 3}, 2, {0, 0, 0, 0}, "Alt+Down"},
        {VK_DOWN, KEYMOD_CONTROL, {1, 2, -1, 0, 3}, 3, {0, 0, 0, 0}, "onto the empty row"},
        {VK_UP, KEYMOD_ALT, {1, 2, 0, -1, 3}, 2, {0, 0, 0, 0}, "Alt+Up"},
        {VK_DOWN, 0, {1, 2, 0, -1, 3}, 3, {0, 0, 0, 0}, "Down moves the rectangle only"},
        {VK_SPACE, 0, {1, 2, 0, -1, 3}, 3, {0, 0, 0, 0}, "Space on an empty row"},
        {VK_UP, KEYMOD_CONTROL, {1, 2, -1, 0, 3}, 2, {0, 0, 0, 0}, "the empty row moves too"},
        {VK_END, 0, {1, 2, -1, 0, 3}, 4, {0, 0, 0, 0}, "End"},
        {VK_DOWN, KEYMOD_CONTROL, {1, 2, -1, 0, 3}, 4, {0, 0, 0, 0}, "nothing below the last"},
        {VK_SPACE, 0, {1, 2, -1, 0, 3}, 4, {0, 0, 0, 1}, "Space on the last row"},
        {VK_HOME, 0, {1, 2, -1, 0, 3}, 0, {0, 0, 0, 1}, "Home"},
        {VK_UP, KEYMOD_ALT, {1, 2, -1, 0, 3}, 0, {0, 0, 0, 1}, "nothing above the first"},
    };
    for (const auto& step : steps) {
        m_input.Key(step.nKey, step.nModifiers);
        EXPECT_EQ(step.order, RowOrder()) << step.pszWhat;
        EXPECT_EQ(step.nCaret, list.GetCaretIndex()) << step.pszWhat;
        std::vector<int> skips;
        for (int nRow = 0; nRow < list.GetCount(); ++nRow) {
            if (RowField(nRow) != nullptr) {
                skips.resize(4);
                skips[RowFieldIndex(nRow)] = RowField(nRow)->m_nSkip;
            }
        }
        EXPECT_EQ(step.skips, skips) << step.pszWhat;
        EXPECT_EQ(list.GetSafeHwnd(), ::GetFocus()) << step.pszWhat;
    }
    ::SetFocus(nullptr);
}

// A field moved by the keys past the rows on view takes the lists along,
// and the focus rectangle is drawn around it there.
TEST_F(FieldListInputTest, AFieldMovedByTheKeysStaysOnView) {
    Open(IDD_IMPORT_FIELDS, 33);
    CFieldList& list = m_pDialog->m_fieldList;
    list.SetFocus();
    for (int i = 0; i < 15; ++i) {
        m_input.Key(VK_DOWN, KEYMOD_CONTROL);
    }
    EXPECT_EQ(0, RowFieldIndex(15));
    EXPECT_EQ(15, list.GetCaretIndex());
    const int nTop = list.GetTopIndex();
    EXPECT_GT(nTop, 0);
    EXPECT_EQ(nTop, m_pDialog->m_dataList.GetTopIndex());
    CRect rcRow;
    list.GetItemRect(15, &rcRow);
    CRect rcClient;
    list.GetClientRect(&rcClient);
    EXPECT_LE(rcRow.bottom, rcClient.bottom) << "row 15 is on view";
    int nInk = 0;
    for (int x = 20; x < 40; ++x) {
        nInk += ListPixel(x, rcRow.top) != ::GetSysColor(COLOR_WINDOW) ? 1 : 0;
    }
    EXPECT_GE(nInk, 8) << "a dotted rectangle around the moved field";
    ::SetFocus(nullptr);
}

TEST_F(FieldListInputTest, CursorShowsTheColumnUnderThePointer) {
    Open(IDD_IMPORT_FIELDS, 3);
    CRect rcLast;
    m_pDialog->m_fieldList.GetItemRect(2, &rcLast);
    Move(RowPoint(1, kCheckX));
    EXPECT_EQ(AfxLoadCursor(IDCUR_CHECK), GetCursor());
    Move(RowPoint(1, kLabelX));
    EXPECT_EQ(AfxLoadCursor(IDCUR_MOVE), GetCursor());
    Move(CPoint(kLabelX, rcLast.bottom + 10));
    EXPECT_NE(AfxLoadCursor(IDCUR_MOVE), GetCursor());
    EXPECT_NE(AfxLoadCursor(IDCUR_CHECK), GetCursor());
    // While a press holds the mouse the shape stays that of the press.
    Move(RowPoint(0, kLabelX));
    Press(RowPoint(0, kLabelX));
    Move(RowPoint(2, kCheckX));
    EXPECT_EQ(AfxLoadCursor(IDCUR_MOVE), GetCursor());
    Release(RowPoint(2, kCheckX));
}

}  // namespace

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

using FieldListDrawTest = FieldListTest;

}  // namespace

class FieldListPixelTest : public FieldListTest {
protected:
    CRect Row(int nRow) {
        CRect rect;
        m_pDialog->m_fieldList.GetItemRect(nRow, &rect);
        return rect;
    }
    // The columns of row nRow between x0 and x1 that show anything but the
    // window colour.
    std::vector<int> Ink(int nRow, int x0, int x1) {
        CRect rc = Row(nRow);
        std::vector<int> columns;
        for (int x = x0; x < x1; ++x) {
            for (int y = rc.top; y < rc.bottom; ++y) {
                if (ListPixel(x, y) != m_crWindow) {
                    columns.push_back(x);
                    break;
                }
            }
        }
        return columns;
    }
    COLORREF m_crWindow = GetSysColor(COLOR_WINDOW);
};

// While a label is dragged, the label of the row a release would exchange
// with shows in the highlight colours: none on the pressed row, over a check box or
// outside the list; below the last row (on the list) it stays on the row
// the tracking selected, which is the row the release then takes.
TEST_F(FieldListPixelTest, TheDropMarkFramesTheRowThatWouldTakeTheField) {
    Open(IDD_EXPORT_FIELDS, 5);
    const COLORREF crMark = GetSysColor(COLOR_HIGHLIGHT);
    auto fnMarked = [&]() {
        std::vector<int> rows;
        for (int nRow = 0; nRow < 5; ++nRow) {
            const CRect rc = Row(nRow);
            if (ListPixel(30, rc.top + 1) == crMark && ListPixel(30, rc.bottom - 2) == crMark &&
                ListPixel(rc.right - 3, rc.top + 2) == crMark &&
                ListPixel(rc.right - 2, rc.top + 8) == crMark) {
                rows.push_back(nRow);
            }
        }
        return rows;
    };
    CRect rcClient;
    m_pDialog->m_fieldList.GetClientRect(&rcClient);
    Press(RowPoint(0, kLabelX));
    EXPECT_EQ(std::vector<int>{}, fnMarked()) << "the pressed row";
    Move(RowPoint(3, kLabelX));
    EXPECT_EQ(std::vector<int>{3}, fnMarked()) << "over row 3's label";
    Move(RowPoint(3, kCheckX));
    EXPECT_EQ(std::vector<int>{}, fnMarked()) << "over a check box";
    Move(CPoint(rcClient.right + 20, RowPoint(3, kLabelX).y));
    EXPECT_EQ(std::vector<int>{}, fnMarked()) << "outside the list";
    Move(RowPoint(2, kLabelX));
    Move(CPoint(kLabelX, Row(4).bottom + 10));
    ASSERT_LT(Row(4).bottom + 10, rcClient.bottom) << "the list has room below its rows";
    EXPECT_EQ(std::vector<int>{2}, fnMarked()) << "below the last row: the tracking's row";
    Release(CPoint(kLabelX, Row(4).bottom + 10));
    EXPECT_EQ((std::vector<int>{2, 1, 0, 3, 4}), RowOrder());
    EXPECT_EQ(std::vector<int>{}, fnMarked()) << "gone with the release";
}

TEST_F(FieldListPixelTest, CheckBoxesAreDrawnAtTheLeftWithRedTransparent) {
    Open(IDD_IMPORT_FIELDS, 3);
    RowField(1)->m_nSkip = 1;
    m_pDialog->m_fieldList.Invalidate();
    // Column 0 of the client area is the list's border; the rows start at 1.
    CRect rc0 = Row(0);
    CRect rc1 = Row(1);
    for (int nRow : {0, 1}) {
        CRect rc = Row(nRow);
        // The strip's red border shows the list's background.
        for (CPoint pt :
             {CPoint(1, 0), CPoint(1, 1), CPoint(15, 15), CPoint(14, 8), CPoint(8, 0)}) {
            EXPECT_EQ(m_crWindow, ListPixel(pt.x, rc.top + pt.y))
                << nRow << " " << pt.x << "," << pt.y;
        }
        // The black frame from (2, 2) to (13, 13), white inside.
        EXPECT_EQ(kBlack, ListPixel(2, rc.top + 2));
        EXPECT_EQ(kBlack, ListPixel(13, rc.top + 13));
        EXPECT_EQ(kBlack, ListPixel(8, rc.top + 2));
        EXPECT_EQ(kWhite, ListPixel(3, rc.top + 3));
        for (int x = rc.left; x < 18; ++x) {
            for (int y = rc.top; y < rc.bottom; ++y) {
                ASSERT_NE(RGB(255, 0, 0), ListPixel(x, y)) << "red is transparent";
            }
        }
    }
    // Row 0 is ticked (image 1), row 1's field is skipped (image 0).
    EXPECT_EQ(kBlack, ListPixel(5, rc0.top + 7));
    EXPECT_EQ(kBlack, ListPixel(11, rc0.top + 5));
    EXPECT_EQ(kWhite, ListPixel(5, rc1.top + 7));
    EXPECT_EQ(kWhite, ListPixel(11, rc1.top + 5));
}

TEST_F(FieldListPixelTest, LabelStopsFivePixelsShortOfTheRightEdge) {
    Open(IDD_IMPORT_FIELDS, 2);
    RowField(0)->m_strLabel = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    RowField(1)->m_strLabel = "Short";
    // Without the focus the list shows no focus rectangle on its first row.
    m_pDialog->SetFocus();
    m_pDialog->m_fieldList.Invalidate();
    CRect rc = Row(0);
    std::vector<int> ink = Ink(0, 18, rc.right);
    ASSERT_FALSE(ink.empty());
    EXPECT_LT(ink.back(), rc.right - 5) << "nothing in the last five pixels";
    EXPECT_GE(ink.back(), rc.right - 8) << "the text runs up to the clip";
    EXPECT_GE(ink.front(), 18);
    std::vector<int> shortInk = Ink(1, 18, rc.right);
    ASSERT_FALSE(shortInk.empty());
    EXPECT_LT(shortInk.back(), rc.right - 20);
}

TEST_F(FieldListPixelTest, AnAmpersandIsShownAsItself) {
    Open(IDD_IMPORT_FIELDS, 2);
    RowField(0)->m_strLabel = "R&D";
    RowField(1)->m_strLabel = "RD";
    m_pDialog->m_fieldList.Invalidate();
    CRect rc = Row(0);
    std::vector<int> withAmpersand = Ink(0, 18, rc.right);
    std::vector<int> without = Ink(1, 18, rc.right);
    ASSERT_FALSE(withAmpersand.empty());
    ASSERT_FALSE(without.empty());
    // "R&D" is "RD" with a character between, not "RD" with D underlined.
    EXPECT_GT(withAmpersand.back() - withAmpersand.front(), without.back() - without.front() + 3);
}

TEST_F(FieldListPixelTest, SelectionHasNoColourAndFocusRectangleComesAndGoes) {
    Open(IDD_IMPORT_FIELDS, 3);
    CRect rc = Row(1);
    std::vector<COLORREF> before;
    for (int x = 0; x < rc.right; ++x) {
        before.push_back(ListPixel(x, rc.top + 8));
    }
    auto FocusEdgeInk = [&] {
        int n = 0;
        for (int x = 18; x < rc.right; ++x) {
            n += ListPixel(x, rc.top) != m_crWindow ? 1 : 0;
            n += ListPixel(x, rc.bottom - 1) != m_crWindow ? 1 : 0;
        }
        return n;
    };
    ASSERT_EQ(0, FocusEdgeInk());
    // Pressed, row 1 is selected and has the focus.
    Press(RowPoint(1, 60));
    ASSERT_EQ(1, m_pDialog->m_fieldList.GetCurSel());
    EXPECT_GT(FocusEdgeInk(), 10) << "a dotted rectangle around the label";
    EXPECT_EQ(m_crWindow, ListPixel(rc.right - 2, rc.top + 8)) << "no selection colour";
    EXPECT_EQ(m_crWindow, ListPixel(16, rc.top + 8));
    // Dotted: inverted pixels alternate along the top edge.
    int nInverted = 0;
    for (int x = 20; x < 40; ++x) {
        nInverted += ListPixel(x, rc.top) != m_crWindow ? 1 : 0;
    }
    EXPECT_GE(nInverted, 8);
    EXPECT_LE(nInverted, 12);
    Release(RowPoint(1, 60));
    // The focus went to the dialog: drawn once more, the rectangle is gone.
    EXPECT_EQ(0, FocusEdgeInk());
    for (int x = 0; x < rc.right; ++x) {
        EXPECT_EQ(before[x], ListPixel(x, rc.top + 8)) << x;
    }
}

TEST_F(FieldListPixelTest, SystemColourChangeLeavesTheOldColoursUntilReopened) {
    Open(IDD_IMPORT_FIELDS, 3);
    CRect rc = Row(0);
    const COLORREF crOldText = GetSysColor(COLOR_WINDOWTEXT);
    const int anIndex[] = {COLOR_WINDOW, COLOR_WINDOWTEXT};
    const COLORREF acrNew[] = {RGB(0, 0, 128), RGB(255, 255, 0)};
    ASSERT_TRUE(SetSysColors(2, anIndex, acrNew));
    m_pDialog->m_fieldList.Invalidate();
    EXPECT_EQ(m_crWindow, ListPixel(rc.right - 2, rc.top + 8));
    EXPECT_EQ(m_crWindow, ListPixel(16, rc.top + 8));
    std::vector<int> ink = Ink(0, 18, rc.right);
    ASSERT_FALSE(ink.empty());
    bool bOldText = false;
    for (int x : ink) {
        for (int y = rc.top; y < rc.bottom; ++y) {
            EXPECT_NE(acrNew[1], ListPixel(x, y));
            bOldText = bOldText || ListPixel(x, y) == crOldText;
        }
    }
    EXPECT_TRUE(bOldText);
    // Opened again, the list reads the new colours.
    Open(IDD_IMPORT_FIELDS, 3);
    EXPECT_EQ(acrNew[0], ListPixel(rc.right - 2, rc.top + 8));
}

TEST_F(FieldListPixelTest, ScreenshotOfTheLinkedLists) {
    Open(IDD_IMPORT_FIELDS, 33, {26, 27});
    const char* const apszLabels[] = {"Last Name", "First Name", "Title",  "Company", "Work",
                                      "Home",      "Fax",        "E-Mail", "Mobile",  "Address",
                                      "City",      "State",      "Zip",    "Country", "R&D notes"};
    for (int i = 0; i < 15; ++i) {
        RowField(i)->m_strLabel = apszLabels[i];
        RowField(i)->m_nSkip = i % 4 == 3 ? 1 : 0;
    }
    Drag(0, 2);
    // Scrolled by the data list, the field list follows.
    m_pDialog->m_dataList.SetTopIndex(5);
    AfxPaintPendingWindows();
    ASSERT_EQ(5, m_pDialog->m_fieldList.GetTopIndex());
    CString strReason;
    ASSERT_TRUE(AfxSaveWindowImage(m_pDialog->GetSafeHwnd(), FERRY_BINARY_DIR "/field-lists.png",
                                   &strReason))
        << strReason.GetString();
}

namespace {

// Rows drawn by hand into a bitmap, with exactly the drawing requests a list
// box makes, so each action and state can be shown on its own.
class FieldListDrawItemTest : public FieldListTest {
protected:
    static constexpr COLORREF kMarker = RGB(0, 128, 0);

    void SetUp() override {
        FieldListTest::SetUp();
        Open(IDD_IMPORT_FIELDS, 3, {2});
        CRect rcClient;
        m_pDialog->m_fieldList.GetClientRect(&rcClient);
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateBitmap(rcClient.Width(), rcClient.Height()));
        m_pOldBitmap = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(&rcClient, kMarker);
    }
    void TearDown() override {
        m_dc.SelectObject(m_pOldBitmap);
        FieldListTest::TearDown();
    }

    CRect Row(int nRow) {
        CRect rect;
        m_pDialog->m_fieldList.GetItemRect(nRow, &rect);
        return rect;
    }
    void Draw(int nRow, UINT nAction, UINT nState) {
        CFieldList& list = m_pDialog->m_fieldList;
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTBOX;
        dis.CtlID = static_cast<UINT>(list.GetDlgCtrlID());
        dis.itemID = static_cast<UINT>(nRow);
        dis.itemAction = nAction;
        dis.itemState = nState;
        dis.hwndItem = list.GetSafeHwnd();
        dis.hDC = m_dc.GetSafeHdc();
        dis.rcItem = Row(nRow < 0 ? 0 : nRow);
        dis.itemData = nRow < 0 ? 0 : list.GetItemData(nRow);
        list.DrawItem(&dis);
    }
    std::vector<COLORREF> RowPixels(int nRow) {
        CRect rc = Row(nRow);
        std::vector<COLORREF> pixels;
        for (int y = rc.top; y < rc.bottom; ++y) {
            for (int x = rc.left; x < rc.right; ++x) {
                pixels.push_back(m_dc.GetPixel(x, y));
            }
        }
        return pixels;
    }
    // Pixels of the row's label-area edge that are not the window colour.
    int FocusEdgeInk(int nRow) {
        CRect rc = Row(nRow);
        int n = 0;
        for (int x = 18; x < rc.right; ++x) {
            n += m_dc.GetPixel(x, rc.top) != m_crWindow ? 1 : 0;
            n += m_dc.GetPixel(x, rc.bottom - 1) != m_crWindow ? 1 : 0;
        }
        return n;
    }

    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    COLORREF m_crWindow = GetSysColor(COLOR_WINDOW);
};

TEST_F(FieldListDrawItemTest, BoxImagesAtTheLeftWithRedShowingTheBackground) {
    RowField(1)->m_nSkip = 1;
    Draw(0, ODA_DRAWENTIRE, 0);
    Draw(1, ODA_DRAWENTIRE, 0);
    for (int nRow : {0, 1}) {
        CRect rc = Row(nRow);
        // The row starts inside the list's border; the box image at x 0
        // reaches over it with its transparent edge.
        for (int y = rc.top; y < rc.bottom; ++y) {
            for (int x = rc.left; x < 18; ++x) {
                ASSERT_NE(RGB(255, 0, 0), m_dc.GetPixel(x, y)) << x << "," << y;
                ASSERT_NE(kMarker, m_dc.GetPixel(x, y)) << x << "," << y;
            }
        }
        EXPECT_EQ(m_crWindow, m_dc.GetPixel(rc.left, rc.top));
        EXPECT_EQ(m_crWindow, m_dc.GetPixel(1, rc.top + 1));
        EXPECT_EQ(m_crWindow, m_dc.GetPixel(15, rc.top + 15));
        EXPECT_EQ(m_crWindow, m_dc.GetPixel(17, rc.top + 8));
        EXPECT_EQ(kBlack, m_dc.GetPixel(2, rc.top + 2));
        EXPECT_EQ(kBlack, m_dc.GetPixel(13, rc.top + 13));
        EXPECT_EQ(kWhite, m_dc.GetPixel(3, rc.top + 3));
    }
    // Row 0's field takes part: the ticked box; row 1's is skipped: empty.
    EXPECT_EQ(kBlack, m_dc.GetPixel(5, Row(0).top + 7));
    EXPECT_EQ(kBlack, m_dc.GetPixel(11, Row(0).top + 5));
    EXPECT_EQ(kWhite, m_dc.GetPixel(5, Row(1).top + 7));
    EXPECT_EQ(kWhite, m_dc.GetPixel(11, Row(1).top + 5));
}

TEST_F(FieldListDrawItemTest, LabelIsClippedFivePixelsShortOfTheRightEdge) {
    RowField(0)->m_strLabel = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    Draw(0, ODA_DRAWENTIRE, 0);
    CRect rc = Row(0);
    int nLastInk = -1;
    for (int x = 18; x < rc.right; ++x) {
        for (int y = rc.top; y < rc.bottom; ++y) {
            COLORREF cr = m_dc.GetPixel(x, y);
            ASSERT_NE(kMarker, cr) << "the label area is filled";
            if (cr != m_crWindow) {
                nLastInk = x;
            }
        }
    }
    EXPECT_LT(nLastInk, rc.right - 5);
    EXPECT_GE(nLastInk, rc.right - 8);
}

TEST_F(FieldListDrawItemTest, SelectionChangesNothing) {
    Draw(0, ODA_DRAWENTIRE, 0);
    std::vector<COLORREF> plain = RowPixels(0);
    Draw(0, ODA_SELECT, ODS_SELECTED);
    EXPECT_EQ(plain, RowPixels(0));
    Draw(0, ODA_DRAWENTIRE, ODS_SELECTED);
    EXPECT_EQ(plain, RowPixels(0));
}

TEST_F(FieldListDrawItemTest, FocusRectangleIsDrawnAndRemovedByInversion) {
    Draw(1, ODA_DRAWENTIRE, 0);
    std::vector<COLORREF> plain = RowPixels(1);
    ASSERT_EQ(0, FocusEdgeInk(1));
    Draw(1, ODA_FOCUS, ODS_FOCUS);
    EXPECT_GT(FocusEdgeInk(1), 10);
    // The dotted line inverts every other pixel.
    CRect rc = Row(1);
    int nInverted = 0;
    for (int x = 20; x < 40; ++x) {
        COLORREF cr = m_dc.GetPixel(x, rc.top);
        EXPECT_TRUE(cr == m_crWindow || cr == (~m_crWindow & 0xFFFFFFu)) << x;
        nInverted += cr != m_crWindow ? 1 : 0;
    }
    EXPECT_EQ(10, nInverted);
    // Losing the focus draws it once more: gone.
    Draw(1, ODA_FOCUS, 0);
    EXPECT_EQ(plain, RowPixels(1));
    // A full repaint of the focused row shows it once.
    Draw(1, ODA_DRAWENTIRE, ODS_FOCUS | ODS_SELECTED);
    EXPECT_GT(FocusEdgeInk(1), 10);
    Draw(1, ODA_FOCUS, ODS_SELECTED);
    EXPECT_EQ(plain, RowPixels(1));
}

TEST_F(FieldListDrawItemTest, EmptyRowShowsOnlyTheBackgroundAndItsFocus) {
    Draw(2, ODA_DRAWENTIRE, 0);
    std::vector<COLORREF> blank = RowPixels(2);
    for (COLORREF cr : blank) {
        ASSERT_EQ(m_crWindow, cr);
    }
    Draw(2, ODA_FOCUS, ODS_FOCUS);
    EXPECT_GT(FocusEdgeInk(2), 10);
    // Repainted while it has the focus, the row shows the rectangle once,
    // rather than inverting it away.
    Draw(2, ODA_SELECT, ODS_SELECTED | ODS_FOCUS);
    EXPECT_GT(FocusEdgeInk(2), 10);
    Draw(2, ODA_FOCUS, 0);
    EXPECT_EQ(blank, RowPixels(2));
}

TEST_F(FieldListDrawItemTest, EmptyListWithTheFocusDrawsOnlyTheRectangle) {
    m_pDialog->m_fieldList.ResetContent();
    CRect rc = Row(0);
    Draw(-1, ODA_FOCUS, ODS_FOCUS);
    EXPECT_EQ(kMarker, m_dc.GetPixel(8, rc.top + 8)) << "no box, no fill";
    int nInk = 0;
    for (int x = 18; x < 30; ++x) {
        nInk += m_dc.GetPixel(x, rc.top) != kMarker ? 1 : 0;
    }
    EXPECT_EQ(6, nInk) << "a dotted rectangle";
}

}  // namespace
