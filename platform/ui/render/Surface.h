// CSurface: an RGB image that device contexts draw into.
//
// The pixels are kept in the renderer's own layout (one 32-bit word per
// pixel, 0x00RRGGBB, rows top first, no padding), so the text and shape
// renderers can draw on them in place. The surface owns its pixels. Every
// call clips to the image; coordinates are the surface's own. Top-level
// windows and bitmaps each own one. UI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/ui/Geometry.h"

class CSurface {
public:
    // The largest side a surface may have.
    static constexpr int kMaxSide = 16384;

    // A cx by cy image filled with crFill; a side outside 1..kMaxSide makes
    // an empty (0 by 0) surface.
    CSurface(int cx, int cy, COLORREF crFill = 0);

    int GetWidth() const { return m_cx; }
    int GetHeight() const { return m_cy; }
    CRect GetBounds() const { return CRect(0, 0, m_cx, m_cy); }
    BOOL IsEmpty() const { return m_cx == 0 || m_cy == 0; }

    // The colour at (x, y), or CLR_INVALID (0xFFFFFFFF) outside.
    COLORREF GetPixel(int x, int y) const;
    // Outside the image nothing happens.
    void SetPixel(int x, int y, COLORREF crColour);
    // rc is clipped to the image.
    void FillRect(const CRect& rc, COLORREF crColour);
    void InvertRect(const CRect& rc);
    // Sets the new size; the old pixels stay in the top-left corner, the rest
    // is crFill.
    void Resize(int cx, int cy, COLORREF crFill);

    // The renderer's view of the pixels.
    uint32_t* GetData() { return m_pixels.data(); }
    const uint32_t* GetData() const { return m_pixels.data(); }
    int GetStride() const { return m_cx * 4; }

    static uint32_t ToPixel(COLORREF cr) {
        return (static_cast<uint32_t>(GetRValue(cr)) << 16) |
               (static_cast<uint32_t>(GetGValue(cr)) << 8) | GetBValue(cr);
    }
    static COLORREF ToColour(uint32_t px) {
        return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
    }

private:
    int m_cx = 0;
    int m_cy = 0;
    std::vector<uint32_t> m_pixels;
};

// Saves the surface as a PNG file. Returns FALSE with the reason in
// strReason when it is empty or the file cannot be written.
BOOL SaveSurfacePng(const CSurface& surface, const char* pszPath, CString& strReason);

// The ellipse that fits rc (surface coordinates), clipped to rcClip: filled
// with crFill unless bNoFill, then outlined nPenWidth pixels wide in crPen
// unless bNoPen. Drawn without antialiasing, so only whole colours appear.
void DrawSurfaceEllipse(CSurface& surface, const CRect& rcClip, const CRect& rc, BOOL bNoPen,
                        COLORREF crPen, int nPenWidth, BOOL bNoFill, COLORREF crFill);
