// Pixel checks of the drawing primitives, on a memory context over a small
// white bitmap.
#include <gtest/gtest.h>

#include "platform/ui/CDC.h"
#include "platform/ui/SysColors.h"
#include "tests/support/TestSupport.h"

namespace {

// The background colour. Ink() takes every other colour as drawn, so a test that draws in white
// would see nothing.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

class CDCTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_bitmap.CreateBitmap(kWidth, kHeight));
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        // Even the first selection returns an object, as a new memory context already holds a
        // default bitmap.
        ASSERT_NE(m_dc.SelectObject(&m_bitmap), nullptr);
        Clear();
    }
    void Clear() { m_dc.FillSolidRect(0, 0, kWidth, kHeight, kWhite); }

    // The smallest rectangle holding every pixel that is not white; empty
    // when there is none.
    CRect Ink() const {
        // Starts inside out, so the first drawn pixel sets all four sides. The + 1 keeps right and
        // bottom exclusive: a lone pixel at (5, 5) gives (5, 5, 6, 6). With nothing drawn the
        // rectangle stays inverted and counts as empty.
        CRect rc(kWidth, kHeight, 0, 0);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (m_bitmap.GetPixel(x, y) != kWhite) {
                    rc.left = std::min<LONG>(rc.left, x);
                    rc.top = std::min<LONG>(rc.top, y);
                    rc.right = std::max<LONG>(rc.right, x + 1);
                    rc.bottom = std::max<LONG>(rc.bottom, y + 1);
                }
            }
        }
        return rc.IsRectEmpty() ? CRect() : rc;
    }
    // Exact matches only; a blended shade of the colour, as at the edge of a smoothed glyph, is
    // not counted.
    int CountOf(COLORREF cr) const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                n += m_bitmap.GetPixel(x, y) == cr;
            }
        }
        return n;
    }

    static constexpr int kWidth = 120;
    static constexpr int kHeight = 40;
    // Stands before m_dc, so the context is destroyed first, while the bitmap selected into it
    // still exists.
    CBitmap m_bitmap;
    CDC m_dc;
};

TEST_F(CDCTest, FillRectCoversTheRectangleWithoutItsRightAndBottomEdges) {
    CBrush brush(kRed);
    CRect rc(10, 5, 20, 9);
    m_dc.FillRect(&rc, &brush);
    EXPECT_EQ(Ink(), rc);
    // 10 columns by 4 rows. With the right and bottom edges included it would be 11 by 5, or 55.
    EXPECT_EQ(CountOf(kRed), 40);
}

TEST_F(CDCTest, FrameRectDrawsOnePixelInside) {
    CBrush brush(kBlack);
    CRect rc(2, 3, 8, 7);
    m_dc.FrameRect(&rc, &brush);
    EXPECT_EQ(Ink(), rc);
    // The rectangle is 6 by 4: two full rows of 6, and the 2 pixels left in each side column, 16
    // in all.
    EXPECT_EQ(CountOf(kBlack), 2 * 6 + 2 * 2);
    EXPECT_EQ(m_bitmap.GetPixel(4, 5), kWhite);
}

TEST_F(CDCTest, LineToLeavesTheEndPointOut) {
    m_dc.MoveTo(3, 4);
    m_dc.LineTo(9, 4);
    // Pixels 3 to 8 are drawn and 9 is not, yet the current position moves on to 9. A following
    // LineTo therefore starts on the pixel left out here.
    EXPECT_EQ(Ink(), CRect(3, 4, 9, 5));
    EXPECT_EQ(m_dc.GetCurrentPosition(), CPoint(9, 4));
}

TEST_F(CDCTest, ClipAndOriginLimitWhatIsDrawn) {
    m_dc.SetViewportOrg(10, 10);
    // Read in logical units after the origin has moved, so 0 to 5 means pixels 10 to 15. The fill
    // below reaches well past that on every side, so only the clip can stop it.
    m_dc.IntersectClipRect(0, 0, 5, 5);
    m_dc.FillSolidRect(-20, -20, 100, 100, kRed);
    EXPECT_EQ(Ink(), CRect(10, 10, 15, 15));
}

TEST_F(CDCTest, SaveAndRestoreBringBackColoursAndClip) {
    m_dc.SetTextColor(kRed);
    // The returned level names this saved state. Changes made from here on are undone by restoring
    // it.
    int nLevel = m_dc.SaveDC();
    m_dc.SetTextColor(kBlack);
    m_dc.IntersectClipRect(0, 0, 1, 1);
    ASSERT_TRUE(m_dc.RestoreDC(nLevel));
    EXPECT_EQ(m_dc.GetTextColor(), kRed);
    CRect rc;
    m_dc.GetClipBox(&rc);
    EXPECT_EQ(rc, CRect(0, 0, kWidth, kHeight));
    // Restoring has used the level up, so a second attempt finds nothing to go back to.
    EXPECT_FALSE(m_dc.RestoreDC(nLevel));
}

TEST_F(CDCTest, FocusRectDrawnTwiceLeavesThePixelsAsTheyWere) {
    // A pattern underneath, so an inversion cannot hide by chance.
    for (int x = 0; x < kWidth; x += 3) {
        // Every third column gets its own colour and the two between stay white. An inversion that
        // went wrong would show on both kinds.
        m_dc.FillSolidRect(x, 0, 1, kHeight, RGB(x, 255 - x, 128));
    }
    std::vector<COLORREF> before;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Stored row by row, so the pixel (x, y) is at index y * kWidth + x; (4, 4) is at 484.
            before.push_back(m_bitmap.GetPixel(x, y));
        }
    }
    CRect rc(4, 4, 31, 17);
    m_dc.DrawFocusRect(&rc);
    EXPECT_NE(m_bitmap.GetPixel(4, 4), before[4 * kWidth + 4]);      // dotted, starting on
    EXPECT_EQ(m_bitmap.GetPixel(10, 10), before[10 * kWidth + 10]);  // inside untouched
    // The frame is drawn by inverting, so drawing it again at the same place is how it is removed.
    m_dc.DrawFocusRect(&rc);
    size_t i = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x, ++i) {
            // ASSERT stops at the first difference; EXPECT could report up to 4800 pixels.
            ASSERT_EQ(m_bitmap.GetPixel(x, y), before[i]) << x << "," << y;
        }
    }
}

TEST_F(CDCTest, DrawTextAlignsInItsRectangle) {
    struct Case {
        UINT nFormat;
        int nExpectedLeft;   // -1: not checked
        int nExpectedRight;  // -1: not checked
    };
    const CRect rc(10, 0, 110, 40);
    const Case cases[] = {
        {DT_LEFT | DT_SINGLELINE, 10, -1},
        {DT_RIGHT | DT_SINGLELINE, -1, 110},
        {DT_CENTER | DT_SINGLELINE, -1, -1},
    };
    for (const Case& c : cases) {
        Clear();
        // DrawText takes the rectangle by pointer and may change it, so each case works on a copy.
        CRect rcText = rc;
        m_dc.DrawText("HIH", -1, &rcText, c.nFormat | DT_VCENTER);
        CRect ink = Ink();
        ASSERT_FALSE(ink.IsRectEmpty());
        // Glyphs carry a pixel or two of side bearing.
        if (c.nExpectedLeft >= 0) {
            EXPECT_NEAR(ink.left, c.nExpectedLeft, 2) << c.nFormat;
        }
        if (c.nExpectedRight >= 0) {
            EXPECT_NEAR(ink.right, c.nExpectedRight, 2) << c.nFormat;
        }
        // Only the centred case tests anything here: its middle must be near 60, halfway between
        // 10 and 110. For the other two the expected value is the measured one itself.
        EXPECT_NEAR((ink.left + ink.right) / 2,
                    c.nFormat & DT_CENTER ? 60 : (ink.left + ink.right) / 2, 2);
        // Vertically centred: capitals sit about in the middle of 40 pixels.
        EXPECT_NEAR((ink.top + ink.bottom) / 2, 20, 3) << c.nFormat;
    }
}

TEST_F(CDCTest, DrawTextClipsToItsRectangleUnlessTold) {
    CRect rc(10, 5, 30, 25);
    m_dc.DrawText("Wide wide wide text", -1, &rc, DT_SINGLELINE);
    CRect ink = Ink();
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 30);
    EXPECT_GE(ink.top, 5);
    // Ink() looks at the whole bitmap, so the clipped text has to go before the unclipped one is
    // measured.
    Clear();
    m_dc.DrawText("Wide wide wide text", -1, &rc, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(Ink().right, 30);
}

TEST_F(CDCTest, EndEllipsisKeepsACutLineInside) {
    CRect rc(0, 0, 50, 20);
    m_dc.DrawText("A rather long line of text", -1, &rc, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(Ink().right, 50);
    CRect rcCalc(0, 0, 50, 20);
    // Measures the same text without an ellipsis. More than 50 proves that the line above really
    // had to be cut.
    m_dc.DrawText("A rather long line of text", -1, &rcCalc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_GT(rcCalc.Width(), 50);
}

TEST_F(CDCTest, PrefixUnderlinesTheNextCharacterAndADoubleAmpersandIsOne) {
    // Returns every pixel together with the ink box, so two texts can be compared as whole
    // pictures and not only by their extent.
    auto draw = [this](const char* pszText, UINT nFormat) {
        Clear();
        CRect rc(0, 0, kWidth, kHeight);
        m_dc.DrawText(pszText, -1, &rc, nFormat | DT_SINGLELINE);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                pixels.push_back(m_bitmap.GetPixel(x, y));
            }
        }
        return std::make_pair(pixels, Ink());
    };
    auto plain = draw("HE", DT_NOPREFIX);  // no descenders
    auto marked = draw("&HE", 0);
    // The same letters, plus an underline below them.
    EXPECT_EQ(marked.second.left, plain.second.left);
    EXPECT_GT(marked.second.bottom, plain.second.bottom);
    // The hidden form removes the ampersand but draws no line, so not one pixel may differ from
    // the plain text.
    EXPECT_EQ(draw("&HE", DT_HIDEPREFIX).first, plain.first);
    EXPECT_EQ(draw("a&&b", 0).first, draw("a&b", DT_NOPREFIX).first);
}

TEST_F(CDCTest, WordBreakWrapsAndCalcRectMeasures) {
    // The height starts at 0. Measuring keeps the width as the limit for wrapping and lets the
    // bottom grow to the height needed.
    CRect rc(0, 0, 60, 0);
    int nHeight = m_dc.DrawText("one two three four five", -1, &rc, DT_WORDBREAK | DT_CALCRECT);
    TEXTMETRIC tm;
    ASSERT_TRUE(m_dc.GetTextMetrics(&tm));
    EXPECT_GE(nHeight, 2 * tm.tmHeight);
    EXPECT_LE(rc.Width(), 60);
    // The top is 0, so the returned height and the bottom edge have to agree.
    EXPECT_EQ(rc.Height(), nHeight);
    EXPECT_EQ(Ink(), CRect());  // measuring draws nothing
}

TEST_F(CDCTest, TextMetricsOfTheDialogFont) {
    TEXTMETRIC tm;
    ASSERT_TRUE(m_dc.GetTextMetrics(&tm));
    // Ranges, not exact values. No font is selected in the fixture, so these are the metrics a new
    // context starts with.
    EXPECT_GT(tm.tmAveCharWidth, 3);
    EXPECT_LE(tm.tmAveCharWidth, 6);
    EXPECT_GE(tm.tmHeight, 11);
    EXPECT_LE(tm.tmHeight, 14);
    EXPECT_EQ(m_dc.GetTextExtent("").cx, 0);
    EXPECT_GT(m_dc.GetTextExtent("WW").cx, m_dc.GetTextExtent("W").cx);
}

TEST_F(CDCTest, OpaqueTextFillsItsBoxTransparentDoesNot) {
    m_dc.SetBkColor(kRed);
    m_dc.SetBkMode(OPAQUE);
    m_dc.TextOut(5, 5, "x");
    EXPECT_GT(CountOf(kRed), 0);
    Clear();
    m_dc.SetBkColor(kRed);
    m_dc.SetBkMode(TRANSPARENT);
    m_dc.TextOut(5, 5, "x");
    // The cleared bitmap and the glyph hold no pure red, so any red pixel would have to come from
    // the background box.
    EXPECT_EQ(CountOf(kRed), 0);
}

TEST_F(CDCTest, BitBltCopiesFromAnotherContext) {
    CBitmap source;
    ASSERT_TRUE(source.CreateBitmap(4, 4));
    CDC dcSource;
    dcSource.CreateCompatibleDC(nullptr);
    dcSource.SelectObject(&source);
    dcSource.FillSolidRect(0, 0, 4, 4, kRed);
    ASSERT_TRUE(m_dc.BitBlt(20, 10, 4, 4, &dcSource, 0, 0, SRCCOPY));
    EXPECT_EQ(Ink(), CRect(20, 10, 24, 14));
    // Without a source context a plain copy has nothing to read and reports failure.
    EXPECT_FALSE(m_dc.BitBlt(0, 0, 4, 4, nullptr, 0, 0, SRCCOPY));
}

TEST_F(CDCTest, SunkenEdgeUsesTheShadowOnTopAndTheHighlightBelow) {
    CRect rc(0, 0, 10, 10);
    m_dc.FillSolidRect(&rc, kRed);
    m_dc.DrawEdge(&rc, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    EXPECT_EQ(m_bitmap.GetPixel(3, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(m_bitmap.GetPixel(3, 9), GetSysColor(COLOR_BTNHIGHLIGHT));
    // The sunken edge is two pixels wide on each side, and BF_ADJUST shrinks the rectangle to what
    // is left inside it.
    EXPECT_EQ(rc, CRect(2, 2, 8, 8));
    // The flags do not ask for the middle to be filled, so the red from before shows through.
    EXPECT_EQ(m_bitmap.GetPixel(4, 4), kRed);
}

TEST_F(CDCTest, AContextWithNoImageDrawsNothing) {
    // Never given a device or a bitmap. Each call reports this in its own way: an invalid colour,
    // a height of 0, FALSE or ERROR.
    CDC dc;
    CRect rc(0, 0, 5, 5);
    EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);
    EXPECT_EQ(dc.DrawText("x", -1, &rc, 0), 0);
    EXPECT_FALSE(dc.TextOut(0, 0, "x"));
    EXPECT_EQ(dc.GetClipBox(&rc), ERROR);
}

}  // namespace
