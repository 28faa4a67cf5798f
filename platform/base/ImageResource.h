// Image resources: the pixels of a bitmap, a cursor or an icon, and the
// parser that makes them from rows of characters.
//
// A CImageResource is plain data: a width and height in pixels, one RGB colour
// per pixel (row by row, top row first), an optional transparency mask, and
// for a cursor its hot spot. Bitmaps carry no mask: the code that draws them
// names their transparent colour (pure red for the module's check-box strip).
// Cursors and icons carry a mask, one byte per pixel, 1 where the pixel is
// transparent.
//
// The module's images are written in its source as rows of characters, one
// character per pixel, with a legend that maps each character to a colour or
// to "transparent" (ParseImageRows). Images are owned by the resource module
// that holds them (Resource.h). UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Types.h"

// The kinds of image resource; each kind has its own numbers (bitmap 123 and
// cursor 123 are different resources).
enum ImageResourceKind {
    ImgBitmap,
    ImgCursor,
    ImgIcon,
};

class CImageResource {
public:
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<COLORREF> m_pixels;  // m_nWidth * m_nHeight, row-major
    std::vector<BYTE> m_mask;        // empty, or one byte per pixel: 1 transparent
    int m_nHotSpotX = 0;             // cursors only
    int m_nHotSpotY = 0;

    // The colour at (x, y); x and y must lie inside the image.
    COLORREF GetPixel(int x, int y) const {
        return m_pixels[static_cast<size_t>(y) * m_nWidth + x];
    }
    // TRUE where the mask makes (x, y) transparent; always FALSE without a mask.
    BOOL IsTransparent(int x, int y) const {
        return !m_mask.empty() && m_mask[static_cast<size_t>(y) * m_nWidth + x] != 0;
    }
    BOOL HasMask() const { return !m_mask.empty(); }
};

// One character of a legend. A transparent entry gives a masked pixel whose
// colour is crColour (so a bitmap's red key can also be written as a colour).
struct ImagePaletteEntry {
    char ch;
    COLORREF crColour;
    BOOL bTransparent;
};

// The largest width and height ParseImageRows accepts.
constexpr int kMaxImageSide = 256;

// Parses nRows rows of characters (each NUL-terminated, all of one length)
// into out, each character looked up in the legend of nLegend entries.
// The image gets a mask when the legend has a transparent entry. On success
// returns TRUE and replaces out (the hot spot is set to 0, 0). On failure
// returns FALSE, leaves out unchanged and puts the reason in strReason: no
// rows, rows of different lengths, a side over kMaxImageSide, a character the
// legend lacks, or a legend that gives one character twice.
BOOL ParseImageRows(const char* const* ppszRows, int nRows, const ImagePaletteEntry* pLegend,
                    int nLegend, CImageResource& out, CString& strReason);

FERRY_END_EXPORTS
