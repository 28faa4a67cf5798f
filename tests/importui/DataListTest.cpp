/*
 * Checks how the data list paints its rows and how it shares its scroll position with the field
 * list. The first fixture reads pixels from the list's real window; the second hands DrawItem
 * requests built by hand and looks at a bitmap. In both, Ink reduces a row to the x positions that
 * hold drawing, so text widths can be compared without knowing the font. Everything reaches the
 * lists through the dialog, so Open has to come before any row helper.
 */
#include "importui/DataList.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/AfxWin.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "resources/ResourceIds.h"
#include "tests/importui/FieldListTestSupport.h"

namespace {

class DataListTest : public FieldListTest {
protected:
    CRect DataRow(int nRow) {
        CRect rect;
        m_pDialog->m_dataList.GetItemRect(nRow, &rect);
        return rect;
    }
    COLORREF DataPixel(int x, int y) {
        // Pending painting is done first, so that the pixel shows the list after the latest change
        // or Invalidate.
        AfxPaintPendingWindows();
        return AfxGetWindowPixel(m_pDialog->m_dataList.GetSafeHwnd(), x, y);
    }
    // The columns of the data list's row that differ from the pixel at its
    // right end.
    std::vector<int> Ink(int nRow) {
        CRect rc = DataRow(nRow);
        // The background is sampled at the row's right end, so the text must stop short of it;
        // otherwise blank columns would count as ink.
        COLORREF crBack = DataPixel(rc.right - 1, rc.top + 1);
        std::vector<int> columns;
        for (int x = rc.left; x < rc.right; ++x) {
            for (int y = rc.top; y < rc.bottom; ++y) {
                if (DataPixel(x, y) != crBack) {
                    columns.push_back(x);
                    // One differing pixel is enough. Each column is listed once, from left to
                    // right, so back() minus front() is the text's span: columns 3, 4 and 7 give
                    // 4.
                    break;
                }
            }
        }
        return columns;
    }
    void SetText(int nRow, const char* pszText) {
        CDataList& data = m_pDialog->m_dataList;
        // A list box has no call to replace a string, so the row is deleted and inserted again at
        // the same index, which leaves the other rows where they were.
        data.DeleteString(nRow);
        data.InsertString(nRow, pszText);
    }
};

TEST_F(DataListTest, AnAmpersandIsShownAsItself) {
    Open(IDD_IMPORT_FIELDS, 2);
    SetText(0, "R&D");
    SetText(1, "RD");
    std::vector<int> withAmpersand = Ink(0);
    std::vector<int> without = Ink(1);
    ASSERT_FALSE(withAmpersand.empty());
    ASSERT_FALSE(without.empty());
    // Taken as a prefix, the ampersand would vanish and both spans would be about equal. The
    // margin of 3 rules that out: if "RD" spans 14, "R&D" must span at least 18.
    EXPECT_GT(withAmpersand.back() - withAmpersand.front(), without.back() - without.front() + 3);
}

TEST_F(DataListTest, ASelectedRowLooksLikeAnyOther) {
    Open(IDD_IMPORT_FIELDS, 3);
    CRect rc = DataRow(1);
    std::vector<COLORREF> before;
    for (int x = rc.left; x < rc.right; ++x) {
        for (int y = rc.top; y < rc.bottom; ++y) {
            before.push_back(DataPixel(x, y));
        }
    }
    CPoint point(rc.left + 30, rc.top + 8);
    m_pDialog->m_dataList.ClientToScreen(&point);
    m_input.Click(point);
    // Without a real selection and focus, the comparison below would pass and prove nothing.
    ASSERT_EQ(1, m_pDialog->m_dataList.GetCurSel());
    ASSERT_EQ(m_pDialog->m_dataList.GetSafeHwnd(), ::GetFocus());
    size_t i = 0;
    // The loops must run in the same order as those that filled the vector, because i only counts
    // along.
    for (int x = rc.left; x < rc.right; ++x) {
        for (int y = rc.top; y < rc.bottom; ++y) {
            ASSERT_EQ(before[i++], DataPixel(x, y)) << x << "," << y;
        }
    }
    ::SetFocus(nullptr);
}

TEST_F(DataListTest, AnEmptyListWithTheFocusDrawsNothing) {
    Open(IDD_IMPORT_FIELDS, 0);
    CRect rc = DataRow(0);
    // Read before the list gets the focus, this is the colour to compare with after the repaint.
    COLORREF crBack = DataPixel(rc.left + 2, rc.top + 2);
    m_pDialog->m_dataList.SetFocus();
    m_pDialog->m_dataList.Invalidate();
    for (int x = rc.left; x < rc.right; ++x) {
        EXPECT_EQ(crBack, DataPixel(x, rc.top)) << x;
    }
    ::SetFocus(nullptr);
}

TEST_F(DataListTest, EitherListAlignsThePartnerAndALoneListAlignsNothing) {
    Open(IDD_IMPORT_FIELDS, 33);
    CFieldList& fields = m_pDialog->m_fieldList;
    CDataList& data = m_pDialog->m_dataList;
    // Setting either top row brings the other along at once.
    fields.SetTopIndex(5);
    EXPECT_EQ(5, data.GetTopIndex());
    data.SetTopIndex(4);
    EXPECT_EQ(4, fields.GetTopIndex());
    // Pulled apart behind the links' back, each Align brings its partner to itself.
    auto fnApart = [&](int nFields, int nData) {
        fields.SetDataList(nullptr);
        data.SetFieldList(nullptr);
        fields.SetTopIndex(nFields);
        data.SetTopIndex(nData);
        fields.SetDataList(&data);
        data.SetFieldList(&fields);
    };
    fnApart(5, 0);
    data.AlignFieldList();
    EXPECT_EQ(0, fields.GetTopIndex());
    fnApart(7, 0);
    fields.AlignDataList();
    EXPECT_EQ(7, data.GetTopIndex());
    // So does drawing a row.
    fnApart(2, 6);
    // The list being drawn leads: the data list at 6 pulls the field list up from 2.
    data.Invalidate();
    AfxPaintPendingWindows();
    EXPECT_EQ(6, fields.GetTopIndex());
    // Unlinked, nothing follows.
    data.SetFieldList(nullptr);
    fields.SetDataList(nullptr);
    data.SetTopIndex(9);
    // Painting aligns linked lists, so it is run here too, to show that it no longer does so. The
    // 6 is left over from the step before.
    AfxPaintPendingWindows();
    EXPECT_EQ(6, fields.GetTopIndex());
}

}  // namespace

namespace {

// Rows drawn by hand into a bitmap, as the list box asks for them.
class DataListDrawItemTest : public FieldListTest {
protected:
    // The bitmap is filled with this colour first, so a pixel of any other colour was put there by
    // DrawItem.
    static constexpr COLORREF kMarker = RGB(0, 128, 0);

    void SetUp() override {
        FieldListTest::SetUp();
        Open(IDD_IMPORT_FIELDS, 2);
        CRect rcClient;
        m_pDialog->m_dataList.GetClientRect(&rcClient);
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        // The bitmap is as large as the client area, so rectangles from GetItemRect serve
        // unchanged as bitmap coordinates.
        ASSERT_TRUE(m_bitmap.CreateBitmap(rcClient.Width(), rcClient.Height()));
        m_pOldBitmap = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(&rcClient, kMarker);
    }
    void TearDown() override {
        // The bitmap must leave the context first. m_bitmap is declared after m_dc and so is
        // destroyed before it, and a bitmap cannot be deleted while still selected.
        m_dc.SelectObject(m_pOldBitmap);
        FieldListTest::TearDown();
    }
    CRect Row(int nRow) {
        CRect rect;
        m_pDialog->m_dataList.GetItemRect(nRow, &rect);
        return rect;
    }
    void Draw(int nRow, UINT nAction, UINT nState) {
        CDataList& list = m_pDialog->m_dataList;
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTBOX;
        // Row -1 becomes 0xFFFFFFFF, the item number a list box gives when it has no row to draw.
        // The rectangle is then that of row 0, where the test looks for stray drawing.
        dis.itemID = static_cast<UINT>(nRow);
        dis.itemAction = nAction;
        dis.itemState = nState;
        dis.hwndItem = list.GetSafeHwnd();
        dis.hDC = m_dc.GetSafeHdc();
        dis.rcItem = Row(nRow < 0 ? 0 : nRow);
        list.DrawItem(&dis);
    }
    // The columns of the row holding a pixel other than the marker.
    std::vector<int> Ink(int nRow) {
        CRect rc = Row(nRow);
        std::vector<int> columns;
        for (int x = rc.left; x < rc.right; ++x) {
            for (int y = rc.top; y < rc.bottom; ++y) {
                if (m_dc.GetPixel(x, y) != kMarker) {
                    columns.push_back(x);
                    break;
                }
            }
        }
        return columns;
    }

    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
};

TEST_F(DataListDrawItemTest, TextInTheContextsColoursWithItsAmpersand) {
    CDataList& list = m_pDialog->m_dataList;
    list.ResetContent();
    list.AddString("R&D");
    list.AddString("RD");
    m_dc.SetTextColor(RGB(0, 0, 255));
    // With an opaque background the text would fill its whole cell, and Ink would measure that
    // instead of the glyphs.
    m_dc.SetBkMode(TRANSPARENT);
    // Row 0 is drawn as selected and focused and row 1 as plain, so any special look would show up
    // on row 0.
    Draw(0, ODA_DRAWENTIRE, ODS_SELECTED | ODS_FOCUS);
    Draw(1, ODA_DRAWENTIRE, 0);
    std::vector<int> withAmpersand = Ink(0);
    std::vector<int> without = Ink(1);
    ASSERT_FALSE(withAmpersand.empty());
    ASSERT_FALSE(without.empty());
    EXPECT_GT(withAmpersand.back() - withAmpersand.front(), without.back() - without.front() + 3);
    // No fill, no selection look, no focus rectangle: only the text's
    // pixels changed.
    CRect rc = Row(0);
    bool bBlue = false;
    for (int x : withAmpersand) {
        for (int y = rc.top; y < rc.bottom; ++y) {
            COLORREF cr = m_dc.GetPixel(x, y);
            // One strongly blue pixel is enough. The marker, RGB(0, 128, 0), fails on both blue
            // and green.
            bBlue = bBlue || (GetBValue(cr) > 200 && GetRValue(cr) < 60 && GetGValue(cr) < 60);
        }
    }
    EXPECT_TRUE(bBlue) << "the context's text colour";
    EXPECT_EQ(kMarker, m_dc.GetPixel(rc.right - 2, rc.top));
    EXPECT_EQ(kMarker, m_dc.GetPixel(rc.left, rc.top));
    EXPECT_EQ(kMarker, m_dc.GetPixel(rc.right - 2, rc.bottom - 1));
}

TEST_F(DataListDrawItemTest, NoRowDrawsNothing) {
    m_pDialog->m_dataList.ResetContent();
    // This is the request an empty list box makes when it gets the focus.
    Draw(-1, ODA_FOCUS, ODS_FOCUS);
    CRect rc = Row(0);
    for (int x = rc.left; x < rc.right; ++x) {
        for (int y = rc.top; y < rc.bottom; ++y) {
            ASSERT_EQ(kMarker, m_dc.GetPixel(x, y)) << x << "," << y;
        }
    }
}

}  // namespace
