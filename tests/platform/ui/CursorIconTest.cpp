/*
 * Checks how cursors and icons are found and what image lies behind each handle. A cursor id is
 * looked up in the registered resource sources or, with a null module, among the standard cursors;
 * GetCursorImage then turns the handle back into size, mask and hot spot for the tests to read.
 */
#include <gtest/gtest.h>

#include "platform/base/Resource.h"
#include "platform/ui/CursorIcon.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(CursorIconTest, ACursorFromTheResourcesKeepsItsImageAndHotSpot) {
    CImageResource image;
    image.m_nWidth = 2;
    image.m_nHeight = 1;
    // Both pixels are black, so only the mask tells them apart: its 1 belongs to x = 1, the pixel
    // that IsTransparent(1, 0) asks about below.
    image.m_pixels = {RGB(0, 0, 0), RGB(0, 0, 0)};
    image.m_mask = {0, 1};
    image.m_nHotSpotX = 1;
    CResourceModule module("test");
    module.SetImage(ImgCursor, 9124, image);
    AfxAddResourceSource(&module);

    HCURSOR hCursor = AfxLoadCursor(9124);
    ASSERT_NE(hCursor, nullptr);
    EXPECT_EQ(AfxLoadCursor(9124), hCursor);  // shared, like a resource
    EXPECT_EQ(LoadCursor(&module, 9124), LoadCursor(&module, 9124));
    const CImageResource* pImage = GetCursorImage(hCursor);
    EXPECT_EQ(pImage->m_nHotSpotX, 1);
    EXPECT_TRUE(pImage->IsTransparent(1, 0));
    EXPECT_EQ(AfxLoadCursor(9125), nullptr);
    // The registered module is a local, so it must leave the source list before the test returns.
    AfxRemoveAllResourceSources(&module);
}

TEST(CursorIconTest, TheStandardCursorsAndIconsExist) {
    for (UINT nID : {IDC_ARROW, IDC_WAIT, IDC_IBEAM, IDC_CROSS, IDC_SIZENS}) {
        HCURSOR hCursor = LoadCursor(nullptr, nID);
        ASSERT_NE(hCursor, nullptr) << nID;
        const CImageResource* pImage = GetCursorImage(hCursor);
        EXPECT_LT(pImage->m_nHotSpotX, pImage->m_nWidth);
        EXPECT_LT(pImage->m_nHotSpotY, pImage->m_nHeight);
    }
    EXPECT_EQ(LoadStandardCursor(1), nullptr);
    for (UINT nID : {IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
        HICON hIcon = LoadIcon(nullptr, nID);
        ASSERT_NE(hIcon, nullptr) << nID;
        EXPECT_EQ(GetCursorImage(hIcon)->m_nWidth, 32);
        // A round or pointed shape: its corners are transparent.
        EXPECT_TRUE(GetCursorImage(hIcon)->IsTransparent(0, 0));
    }
}

}  // namespace
