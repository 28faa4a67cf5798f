/*
 * Keeps an image as one vector of 32-bit words and draws into it in two ways. Single pixels and
 * filled or inverted rectangles are written straight into the vector, once their coordinates are
 * checked or clipped against the current size. Ellipses and PNG output go through cairo, which
 * gets a short-lived view of the same memory, so nothing has to be copied back. Such a view holds
 * a bare pointer into the vector, so it must be gone before a resize replaces the pixels.
 */
#include "platform/ui/render/Surface.h"

#include <cairo.h>

#include <algorithm>

CSurface::CSurface(int cx, int cy, COLORREF crFill) {
    Resize(cx, cy, crFill);
}

COLORREF CSurface::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_cx || y >= m_cy) {
        return 0xFFFFFFFFu;
    }
    return ToColour(m_pixels[static_cast<size_t>(y) * m_cx + x]);
}

void CSurface::SetPixel(int x, int y, COLORREF crColour) {
    if (x < 0 || y < 0 || x >= m_cx || y >= m_cy) {
        return;
    }
    m_pixels[static_cast<size_t>(y) * m_cx + x] = ToPixel(crColour);
}

void CSurface::FillRect(const CRect& rc, COLORREF crColour) {
    CRect rcDraw;
    // Clipping first is what lets the loops below index rows without further checks; right and
    // bottom are exclusive.
    if (!rcDraw.IntersectRect(rc, GetBounds())) {
        return;
    }
    uint32_t px = ToPixel(crColour);
    for (int y = rcDraw.top; y < rcDraw.bottom; ++y) {
        uint32_t* pRow = &m_pixels[static_cast<size_t>(y) * m_cx];
        std::fill(pRow + rcDraw.left, pRow + rcDraw.right, px);
    }
}

void CSurface::InvertRect(const CRect& rc) {
    CRect rcDraw;
    if (!rcDraw.IntersectRect(rc, GetBounds())) {
        return;
    }
    for (int y = rcDraw.top; y < rcDraw.bottom; ++y) {
        uint32_t* pRow = &m_pixels[static_cast<size_t>(y) * m_cx];
        for (int x = rcDraw.left; x < rcDraw.right; ++x) {
            // Flips the three colour bytes and leaves the top byte alone, so a second call on the
            // same rectangle restores it: 0x00FF8000 becomes 0x00007FFF and back.
            pRow[x] ^= 0x00FFFFFFu;
        }
    }
}

void CSurface::Resize(int cx, int cy, COLORREF crFill) {
    if (cx < 1 || cy < 1 || cx > kMaxSide || cy > kMaxSide) {
        cx = 0;
        cy = 0;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(cx) * cy, ToPixel(crFill));
    // Going from 100 by 50 to 80 by 60 keeps 80 columns of 50 rows. If the old or the new image is
    // empty, nKeepY is 0 and no row is touched.
    int nKeepX = std::min(cx, m_cx);
    int nKeepY = std::min(cy, m_cy);
    for (int y = 0; y < nKeepY; ++y) {
        std::copy_n(&m_pixels[static_cast<size_t>(y) * m_cx], nKeepX,
                    &pixels[static_cast<size_t>(y) * cx]);
    }
    // The old buffer dies with the local vector, so a pointer taken from GetData before this call
    // must not be used after it.
    m_pixels.swap(pixels);
    m_cx = cx;
    m_cy = cy;
}

namespace {

// A cairo view of the surface's pixels; the caller destroys it.
cairo_surface_t* CairoView(CSurface& surface) {
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(surface.GetData()),
                                               CAIRO_FORMAT_RGB24, surface.GetWidth(),
                                               surface.GetHeight(), surface.GetStride());
}

void SetColour(cairo_t* cr, COLORREF crColour) {
    cairo_set_source_rgb(cr, GetRValue(crColour) / 255.0, GetGValue(crColour) / 255.0,
                         GetBValue(crColour) / 255.0);
}

}  // namespace

BOOL SaveSurfacePng(const CSurface& surface, const char* pszPath, CString& strReason) {
    if (surface.IsEmpty() || pszPath == nullptr) {
        strReason = "there is no image to save";
        return FALSE;
    }
    // The writer only reads the pixels.
    cairo_surface_t* pView = CairoView(const_cast<CSurface&>(surface));
    cairo_status_t status = cairo_surface_write_to_png(pView, pszPath);
    cairo_surface_destroy(pView);
    if (status != CAIRO_STATUS_SUCCESS) {
        strReason.Format("cannot write %s: %s", pszPath, cairo_status_to_string(status));
        return FALSE;
    }
    return TRUE;
}

void DrawSurfaceEllipse(CSurface& surface, const CRect& rcClip, const CRect& rc, BOOL bNoPen,
                        COLORREF crPen, int nPenWidth, BOOL bNoFill, COLORREF crFill) {
    CRect rcDraw;
    if (surface.IsEmpty() || rc.IsRectEmpty() ||
        !rcDraw.IntersectRect(rcClip, surface.GetBounds())) {
        return;
    }
    cairo_surface_t* pView = CairoView(surface);
    cairo_t* cr = cairo_create(pView);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(cr, rcDraw.left, rcDraw.top, rcDraw.Width(), rcDraw.Height());
    cairo_clip(cr);
    if (nPenWidth < 1) {
        nPenWidth = 1;
    }
    // A stroke lies half on each side of its path, so the path is drawn in by half the pen: in a
    // box 20 wide a pen of 2 gives a radius of 9, and the line covers 8 to 10.
    double dInset = bNoPen ? 0.0 : nPenWidth / 2.0;
    double cx = (rc.Width() - 2 * dInset) / 2.0;
    double cy = (rc.Height() - 2 * dInset) / 2.0;
    if (cx > 0 && cy > 0) {
        cairo_save(cr);
        cairo_translate(cr, rc.left + rc.Width() / 2.0, rc.top + rc.Height() / 2.0);
        cairo_scale(cr, cx, cy);
        cairo_arc(cr, 0, 0, 1, 0, 6.283185307179586);
        // The path survives the restore but the scaling does not; otherwise the pen would be
        // stretched along with the unit circle.
        cairo_restore(cr);
        if (!bNoFill) {
            SetColour(cr, crFill);
            cairo_fill_preserve(cr);
        }
        if (!bNoPen) {
            SetColour(cr, crPen);
            cairo_set_line_width(cr, nPenWidth);
            cairo_stroke(cr);
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(pView);
    cairo_surface_destroy(pView);
}
