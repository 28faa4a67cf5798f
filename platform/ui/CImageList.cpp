/*
 * Cuts bitmap strips into cells of one fixed size, keeps each cell as its own bitmap with its mask
 * colour, and draws a cell by index. A Create must succeed before Add, which divides the strip by
 * the size set there. DeleteImageList clears images and size, so the list can be created again.
 */
#include "platform/ui/CImageList.h"

#include "platform/ui/CDC.h"
#include "platform/ui/render/Surface.h"

CImageList::CImageList() = default;

CImageList::~CImageList() {
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT /*nFlags*/, int /*nInitial*/, int /*nGrow*/) {
    // A live list refuses a second Create, as its images are already cut to the old size that Draw
    // relies on.
    if (m_bCreated || cx < 1 || cy < 1) {
        return FALSE;
    }
    m_cx = cx;
    m_cy = cy;
    m_bCreated = true;
    return TRUE;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
    if (m_bCreated || cx < 1) {
        return FALSE;
    }
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(nBitmapID)) {
        return FALSE;
    }
    // The cell height is the bitmap's full height. If this Create fails, Add returns -1 and the
    // result is FALSE.
    Create(cx, bitmap.GetSize().cy, ILC_MASK, 0, nGrow);
    if (Add(&bitmap, crMask) < 0) {
        DeleteImageList();
        return FALSE;
    }
    return TRUE;
}

int CImageList::Add(CBitmap* pBitmap, COLORREF crMask) {
    if (!m_bCreated || pBitmap == nullptr || static_cast<HBITMAP>(*pBitmap) == nullptr) {
        return -1;
    }
    CSize size = pBitmap->GetSize();
    // Leftover columns are dropped: a strip 70 wide with m_cx 16 gives 4 images and ignores the
    // last 6 columns.
    int nCount = size.cx / m_cx;
    if (nCount < 1) {
        return -1;
    }
    int nFirst = GetImageCount();
    for (int n = 0; n < nCount; ++n) {
        auto pImage = std::make_unique<Image>();
        // Kept per image, so strips with different mask colours can share one list.
        pImage->crMask = crMask;
        pImage->bitmap.CreateBitmap(m_cx, m_cy);
        CSurface& dst = *static_cast<HBITMAP>(pImage->bitmap)->m_pSurface;
        for (int y = 0; y < m_cy; ++y) {
            for (int x = 0; x < m_cx; ++x) {
                COLORREF cr = pBitmap->GetPixel(n * m_cx + x, y);
                // A bitmap lower than the list leaves its missing rows clear.
                dst.SetPixel(x, y, cr == CLR_INVALID ? crMask : cr);
            }
        }
        m_images.push_back(std::move(pImage));
    }
    return nFirst;
}

BOOL CImageList::DeleteImageList() {
    if (!m_bCreated) {
        return FALSE;
    }
    m_images.clear();
    m_cx = 0;
    m_cy = 0;
    m_bCreated = false;
    return TRUE;
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT /*nStyle*/) {
    if (pDC == nullptr || nImage < 0 || nImage >= GetImageCount()) {
        return FALSE;
    }
    const Image& image = *m_images[static_cast<size_t>(nImage)];
    return pDC->DrawBitmap(pt.x, pt.y, image.bitmap, 0, 0, m_cx, m_cy, image.crMask);
}
