// CImageList: a row of equal-sized images cut from one bitmap, drawn one at a
// time, with one colour of the bitmap taken as transparent.
//
// Create cuts the bitmap into images of the given width; the list copies the
// pixels and owns them until DeleteImageList or its destructor. Draw puts one
// image at a point: where the image has the mask colour the context's pixels
// show through (with ILD_NORMAL and ILD_TRANSPARENT alike, as a masked list
// with no background colour draws on the original platform). UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <vector>

#include "platform/base/CObject.h"
#include "platform/base/Types.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Geometry.h"

class CDC;

#define ILD_NORMAL 0x0000u
#define ILD_TRANSPARENT 0x0001u
#define ILC_MASK 0x0001u
#define ILC_COLOR4 0x0004u

class CImageList : public CObject {
public:
    CImageList();
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // Images of width cx from bitmap nBitmapID of the resource chain, as
    // many as fit across it; crMask is the transparent colour (CLR_NONE:
    // none). nGrow is how much the list grows when images are added. FALSE
    // when the list already exists, the bitmap is missing, or cx < 1.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    // An empty list of cx by cy images.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // Adds the images of the bitmap (cut by the list's width) with crMask as
    // their transparent colour; returns the index of the first, -1 on failure.
    int Add(CBitmap* pBitmap, COLORREF crMask);
    BOOL DeleteImageList();
    // TRUE once Create succeeded and until DeleteImageList.
    BOOL IsCreated() const { return m_bCreated; }
    operator BOOL() const { return m_bCreated; }  // NOLINT: as the class library's handle test

    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    CSize GetImageSize() const { return CSize(m_cx, m_cy); }
    // Draws image nImage with its top-left corner at pt. FALSE for a bad
    // index or context.
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);

private:
    struct Image {
        CBitmap bitmap;
        COLORREF crMask;
    };
    std::vector<std::unique_ptr<Image>> m_images;
    int m_cx = 0;
    int m_cy = 0;
    bool m_bCreated = false;
};

FERRY_END_EXPORTS
