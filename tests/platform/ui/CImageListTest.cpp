/*
 * Checks that an image list cut from one bitmap resource draws a chosen image with its mask colour
 * left out, and that it refuses a second Create, an unknown resource ID and an image index past
 * the end.
 */
#include <gtest/gtest.h>

#include "platform/base/Resource.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CImageList.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBack = RGB(0, 128, 128);

TEST(CImageListTest, DrawsOneImageWithItsMaskColourTransparent) {
    // Two 2 by 2 images: the first black with one red pixel, the second red.
    CImageResource strip;
    strip.m_nWidth = 4;
    strip.m_nHeight = 2;
    // The pixels run row by row across both images, so image 0 is columns 0 and 1: red and black
    // above, black and black below.
    strip.m_pixels = {kRed, kBlack, kRed, kRed, kBlack, kBlack, kRed, kRed};
    CResourceModule module("test");
    module.SetImage(ImgBitmap, 7, strip);
    AfxAddResourceSource(&module);

    CImageList list;
    ASSERT_TRUE(list.Create(7, 2, 8, kRed));
    EXPECT_EQ(list.GetImageCount(), 2);
    EXPECT_FALSE(list.Create(7, 2, 8, kRed));  // made once

    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(4, 4));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 4, 4, kBack);
    ASSERT_TRUE(list.Draw(&dc, 0, CPoint(1, 1), ILD_TRANSPARENT));
    EXPECT_EQ(bitmap.GetPixel(1, 1), kBack);  // the red key shows what lies under it
    EXPECT_EQ(bitmap.GetPixel(2, 1), kBlack);
    EXPECT_EQ(bitmap.GetPixel(1, 2), kBlack);
    EXPECT_EQ(bitmap.GetPixel(0, 0), kBack);
    EXPECT_EQ(bitmap.GetPixel(3, 3), kBack);
    // Images are numbered from 0, so 2 is one past the last.
    EXPECT_FALSE(list.Draw(&dc, 2, CPoint(0, 0), ILD_NORMAL));

    CImageList missing;
    EXPECT_FALSE(missing.Create(8, 2, 8, kRed));
    AfxRemoveAllResourceSources(&module);
}

}  // namespace
