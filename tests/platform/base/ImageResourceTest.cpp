/*
 * Checks that rows of text characters, read through a legend of colours, become an image with
 * pixels and an optional transparency mask. Good input is compared pixel by pixel; bad input must
 * fail with a reason and leave the image as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/ImageResource.h"
#include "tests/support/TestSupport.h"

namespace {

// The last entry is the only transparent one. Passing a count of 2 instead of kLegend therefore
// gives a legend without transparency.
const ImagePaletteEntry s_aLegend[] = {
    {'K', RGB(0, 0, 0), FALSE},
    {'W', RGB(255, 255, 255), FALSE},
    {'.', RGB(255, 0, 0), TRUE},
};
constexpr int kLegend = 3;

TEST(ImageResourceTest, RowsBecomePixelsAndMask) {
    const char* const rows[] = {"KW.", "..K"};
    CImageResource image;
    CString strReason;
    ASSERT_TRUE(ParseImageRows(rows, 2, s_aLegend, kLegend, image, strReason)) << strReason;
    EXPECT_EQ(image.m_nWidth, 3);
    EXPECT_EQ(image.m_nHeight, 2);
    // Coordinates are column first, then row. (2, 0) is the '.' of "KW.": it keeps its legend
    // colour and is masked as well. (2, 1) is the 'K' that ends "..K".
    EXPECT_EQ(image.GetPixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(image.GetPixel(1, 0), RGB(255, 255, 255));
    EXPECT_EQ(image.GetPixel(2, 0), RGB(255, 0, 0));
    EXPECT_TRUE(image.HasMask());
    EXPECT_FALSE(image.IsTransparent(0, 0));
    EXPECT_TRUE(image.IsTransparent(2, 0));
    EXPECT_TRUE(image.IsTransparent(0, 1));
    EXPECT_FALSE(image.IsTransparent(2, 1));
}

TEST(ImageResourceTest, ALegendWithoutTransparencyGivesNoMask) {
    const char* const rows[] = {"KW"};
    CImageResource image;
    CString strReason;
    ASSERT_TRUE(ParseImageRows(rows, 1, s_aLegend, 2, image, strReason));
    EXPECT_FALSE(image.HasMask());
    EXPECT_FALSE(image.IsTransparent(0, 0));
}

TEST(ImageResourceTest, MalformedRowsAreRejectedWithAReason) {
    const char* const uneven[] = {"KW", "K"};
    const char* const unknown[] = {"KX"};
    const char* const empty[] = {""};
    // One character with two colours. The case pairs it with uneven rows, so the legend's fault
    // must be the one reported.
    const ImagePaletteEntry twice[] = {{'K', 0, FALSE}, {'K', 1, FALSE}};
    struct Case {
        const char* pszName;
        const char* const* ppRows;
        int nRows;
        const ImagePaletteEntry* pLegend;
        int nLegend;
        const char* pszReason;
    } cases[] = {
        {"no rows", nullptr, 0, s_aLegend, kLegend, "no rows"},
        {"uneven", uneven, 2, s_aLegend, kLegend, "row 2 has 1 pixels, not 2"},
        {"unknown character", unknown, 1, s_aLegend, kLegend, "row 1, column 2"},
        {"empty row", empty, 1, s_aLegend, kLegend, "row 1 is empty"},
        {"legend twice", uneven, 2, twice, 2, "twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CImageResource image;
        // A marker width that none of the inputs could produce, to show that a failed parse does
        // not write to the image.
        image.m_nWidth = 99;
        CString strReason;
        EXPECT_FALSE(ParseImageRows(c.ppRows, c.nRows, c.pLegend, c.nLegend, image, strReason));
        // Only a fragment of the reason is compared. Rows and columns in it count from 1: the 'X'
        // of "KX" is at row 1, column 2.
        EXPECT_NE(strReason.Find(c.pszReason), -1) << strReason;
        EXPECT_EQ(image.m_nWidth, 99);  // left as it was
    }
}

TEST(ImageResourceTest, SidesAreLimited) {
    // One pixel over the limit, all in a character the legend knows, so only the width can be at
    // fault.
    std::string strWide(kMaxImageSide + 1, 'K');
    const char* const rows[] = {strWide.c_str()};
    CImageResource image;
    CString strReason;
    EXPECT_FALSE(ParseImageRows(rows, 1, s_aLegend, kLegend, image, strReason));
    EXPECT_NE(strReason.Find("at most"), -1);
}

}  // namespace
