// Image resources: the rows-of-characters parser.
#include "platform/base/ImageResource.h"

#include <cstring>
#include <utility>

// Builds an image from text in three steps: the legend is indexed by byte, the first row fixes the
// width, and then each row is measured against that width and looked up pixel by pixel. The work
// happens in a local image that is moved into out at the end, so an early return needs no undoing.
BOOL ParseImageRows(const char* const* ppszRows, int nRows, const ImagePaletteEntry* pLegend,
                    int nLegend, CImageResource& out, CString& strReason) {
    if (ppszRows == nullptr || nRows <= 0) {
        strReason = "the image has no rows";
        return FALSE;
    }
    if (nRows > kMaxImageSide) {
        strReason.Format("the image has %d rows; at most %d are allowed", nRows, kMaxImageSide);
        return FALSE;
    }
    // Index the legend by byte so that each pixel is one table look-up.
    int anEntry[256];
    // -1 marks a byte the legend lacks; 0 cannot, because it is the index of the first entry.
    for (int& n : anEntry) {
        n = -1;
    }
    BOOL bMasked = FALSE;
    for (int i = 0; i < nLegend; ++i) {
        // Plain char may be signed: byte 0xE9 would then index at -23 instead of 233.
        unsigned char ch = static_cast<unsigned char>(pLegend[i].ch);
        if (anEntry[ch] >= 0) {
            strReason.Format("the legend gives the character '%c' twice", pLegend[i].ch);
            return FALSE;
        }
        anEntry[ch] = i;
        // One transparent entry is enough to give the image a mask, even if no pixel uses it.
        if (pLegend[i].bTransparent) {
            bMasked = TRUE;
        }
    }

    // A null row counts as an empty one, so it fails a length check instead of being dereferenced.
    const char* pszFirst = ppszRows[0] != nullptr ? ppszRows[0] : "";
    size_t nWidth = std::strlen(pszFirst);
    if (nWidth == 0) {
        strReason = "row 1 is empty";
        return FALSE;
    }
    if (nWidth > static_cast<size_t>(kMaxImageSide)) {
        strReason.Format("row 1 has %zu pixels; at most %d are allowed", nWidth, kMaxImageSide);
        return FALSE;
    }

    CImageResource image;
    image.m_nWidth = static_cast<int>(nWidth);
    image.m_nHeight = nRows;
    image.m_pixels.resize(nWidth * static_cast<size_t>(nRows));
    if (bMasked) {
        image.m_mask.resize(nWidth * static_cast<size_t>(nRows));
    }
    for (int y = 0; y < nRows; ++y) {
        const char* pszRow = ppszRows[y] != nullptr ? ppszRows[y] : "";
        size_t nLength = std::strlen(pszRow);
        if (nLength != nWidth) {
            strReason.Format("row %d has %zu pixels, not %zu", y + 1, nLength, nWidth);
            return FALSE;
        }
        for (size_t x = 0; x < nWidth; ++x) {
            int nEntry = anEntry[static_cast<unsigned char>(pszRow[x])];
            if (nEntry < 0) {
                strReason.Format("row %d, column %zu: the character 0x%02X is not in the legend",
                                 y + 1, x + 1, static_cast<unsigned char>(pszRow[x]));
                return FALSE;
            }
            // Row-major position: in an image 16 wide, x = 3 and y = 2 give 2 * 16 + 3 = 35.
            size_t nPixel = static_cast<size_t>(y) * nWidth + x;
            image.m_pixels[nPixel] = pLegend[nEntry].crColour;
            if (bMasked) {
                image.m_mask[nPixel] = pLegend[nEntry].bTransparent ? 1 : 0;
            }
        }
    }
    out = std::move(image);
    return TRUE;
}
