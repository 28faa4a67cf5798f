/*
 * Turns cursor and icon numbers into handles, each of which points to an image held in one
 * process-wide cache. Standard cursors are parsed from the character rows below and standard icons
 * are computed pixel by pixel, both on first request. Images from modules are looked up, then
 * copied into the cache by Keep, so a handle does not depend on the module's own copy. Since the
 * cache owns the images, destroying a handle releases nothing.
 */
#include "platform/ui/CursorIcon.h"

#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// Loaded images by (kind, module, number), and the standard ones by number.
// Never freed: handles stay valid for the life of the process.
struct CCache {
    // One key can hold several images. Each sits behind its own pointer, so its address, which is
    // the handle, stays put when the vector grows.
    std::map<std::tuple<int, const void*, UINT>, std::vector<std::unique_ptr<HICON__>>> loaded;
    std::map<UINT, std::unique_ptr<HICON__>> standardCursors;
    std::map<UINT, std::unique_ptr<HICON__>> standardIcons;
};

// Allocated once and never deleted, so handles still work in code that runs while static objects
// are being destroyed at exit.
CCache& Cache() {
    static CCache* s_pCache = new CCache;
    return *s_pCache;
}

// The dimensions are compared as well as the pixels, because the same run of 16 pixels could be a
// 4 by 4 or a 2 by 8 picture.
bool SameImage(const CImageResource& a, const CImageResource& b) {
    return a.m_nWidth == b.m_nWidth && a.m_nHeight == b.m_nHeight && a.m_pixels == b.m_pixels &&
           a.m_mask == b.m_mask && a.m_nHotSpotX == b.m_nHotSpotX && a.m_nHotSpotY == b.m_nHotSpotY;
}

// The handle of a copy of image; the same handle for the same image, so a
// module that is replaced by another at the same address cannot hand out a
// stale picture.
HICON Keep(int nKind, const void* pModule, UINT nID, const CImageResource& image) {
    auto& entries = Cache().loaded[std::make_tuple(nKind, pModule, nID)];
    for (const auto& pEntry : entries) {
        if (SameImage(pEntry->m_image, image)) {
            return pEntry.get();
        }
    }
    auto pNew = std::make_unique<HICON__>();
    pNew->m_image = image;
    // An image without a mask is fully opaque. Writing out one 0 per pixel gives the cached copy a
    // mask as large as its pixels.
    if (pNew->m_image.m_mask.empty()) {
        pNew->m_image.m_mask.assign(pNew->m_image.m_pixels.size(), 0);
    }
    entries.push_back(std::move(pNew));
    // pNew is empty after the move, so the handle has to be read from the vector.
    return entries.back().get();
}

// Maps each character of the rows below to a colour. The TRUE flag marks the dot as transparent,
// so its black is not meant to be seen.
const ImagePaletteEntry s_aLegend[] = {
    {'K', RGB(0, 0, 0), FALSE},       {'W', RGB(255, 255, 255), FALSE},
    {'.', RGB(0, 0, 0), TRUE},        {'B', RGB(0, 0, 255), FALSE},
    {'R', RGB(255, 0, 0), FALSE},     {'Y', RGB(255, 255, 0), FALSE},
    {'G', RGB(128, 128, 128), FALSE}, {'N', RGB(0, 0, 128), FALSE},
};

// clang-format off
const char* const s_apsArrow[] = {
    "K...........", "KK..........", "KWK.........", "KWWK........", "KWWWK.......",
    "KWWWWK......", "KWWWWWK.....", "KWWWWWWK....", "KWWWWWWWK...", "KWWWWWWWWK..",
    "KWWWWWWWWWK.", "KWWWWWWKKKKK", "KWWWKWWK....", "KWWKKWWK....", "KWK..KWWK...",
    "KK...KWWK...", "K.....KWWK..", "......KWWK..", ".......KK...",
};
const char* const s_apsWait[] = {
    "KKKKKKKKKKK", "KWWWWWWWWWK", ".KWWWWWWWK.", ".KWKWKWKWK.", "..KWKWKWK..",
    "...KWKWK...", "....KWK....", "....KWK....", "...KWWWK...", "..KWWKWWK..",
    ".KWWWWWWWK.", ".KWWKWKWWK.", "KWKWKWKWKWK", "KKKKKKKKKKK",
};
const char* const s_apsIBeam[] = {
    "KKK.KKK", "...K...", "...K...", "...K...", "...K...", "...K...", "...K...", "...K...",
    "...K...", "...K...", "...K...", "...K...", "...K...", "...K...", "KKK.KKK",
};
const char* const s_apsCross[] = {
    "....K....", "....K....", "....K....", "....K....", "KKKKKKKKK",
    "....K....", "....K....", "....K....", "....K....",
};
const char* const s_apsSizeNS[] = {
    "....K....", "...KWK...", "..KWWWK..", ".KWWWWWK.", "KKKKWKKKK", "...KWK...",
    "...KWK...", "...KWK...", "...KWK...", "...KWK...", "KKKKWKKKK", ".KWWWWWK.",
    "..KWWWK..", "...KWK...", "....K....",
};
// clang-format on

struct CStandardRows {
    UINT nID;
    const char* const* ppszRows;
    int nRows;
    int nHotX;
    int nHotY;
};

// Fills two fields of CStandardRows, the row pointer and the row count. It needs a real array:
// with a pointer, sizeof would give a wrong count.
#define ROWS(a) a, static_cast<int>(sizeof(a) / sizeof(a[0]))
// The last two numbers are the hot spot, counted from the top left. The arrow's is its tip at (0,
// 0); the others use their middle, such as (3, 7) in the 7 by 15 I-beam. IDC_NO shares the arrow's
// picture.
const CStandardRows s_aCursors[] = {
    {IDC_ARROW, ROWS(s_apsArrow), 0, 0},   {IDC_WAIT, ROWS(s_apsWait), 5, 7},
    {IDC_IBEAM, ROWS(s_apsIBeam), 3, 7},   {IDC_CROSS, ROWS(s_apsCross), 4, 4},
    {IDC_SIZENS, ROWS(s_apsSizeNS), 4, 7}, {IDC_NO, ROWS(s_apsArrow), 0, 0},
};
#undef ROWS

// A 32 by 32 icon: a disc (or a triangle) of one colour with a mark drawn
// from a 5 by 9 pattern in the middle.
CImageResource MakeIcon(UINT nID) {
    CImageResource image;
    image.m_nWidth = 32;
    image.m_nHeight = 32;
    image.m_pixels.assign(32 * 32, RGB(0, 0, 0));
    // Starts wholly transparent (1); the loop below clears the mask to 0 where the body covers a
    // pixel.
    image.m_mask.assign(32 * 32, 1);
    COLORREF crBody = RGB(0, 0, 255);
    COLORREF crMark = RGB(255, 255, 255);
    bool bTriangle = false;
    // clang-format off
    static const char* const s_apsInfo[] = {"..W..", ".....", ".WW..", "..W..", "..W..", "..W..", "..W..", "..W..", ".WWW."};
    static const char* const s_apsBang[] = {"..W..", ".WWW.", ".WWW.", ".WWW.", "..W..", "..W..", ".....", "..W..", ".WWW."};
    static const char* const s_apsQuery[] = {".WWW.", "W...W", "....W", "...W.", "..W..", "..W..", ".....", "..W..", "..W.."};
    static const char* const s_apsHand[] = {"W...W", "W...W", ".W.W.", ".W.W.", "..W..", ".W.W.", ".W.W.", "W...W", "W...W"};
    // clang-format on
    const char* const* ppszMark = s_apsInfo;
    // IDI_ASTERISK has no case of its own and keeps the defaults set above: a blue disc with a
    // white mark from s_apsInfo.
    switch (nID) {
        case IDI_EXCLAMATION:
            crBody = RGB(255, 255, 0);
            crMark = RGB(0, 0, 0);
            ppszMark = s_apsBang;
            bTriangle = true;
            break;
        case IDI_QUESTION:
            ppszMark = s_apsQuery;
            break;
        case IDI_HAND:
            crBody = RGB(255, 0, 0);
            ppszMark = s_apsHand;
            break;
        case IDI_APPLICATION:
            crBody = RGB(128, 128, 128);
            ppszMark = s_apsInfo;
            break;
        default:
            break;
    }
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            bool bInside = false;
            bool bEdge = false;
            if (bTriangle) {
                // Apex at (15.5, 2), base at y = 29.
                double dHalf = (y - 2) * 0.55;
                // Measures from the pixel's centre to the icon's middle line at 16. At y = 29
                // dHalf is 14.85, so x = 1 to 30 is filled, and that whole row is black edge.
                double dx = x + 0.5 - 16.0;
                bInside = y >= 2 && y <= 29 && dx >= -dHalf && dx <= dHalf;
                bEdge = bInside && (y == 29 || dx < -dHalf + 1.3 || dx > dHalf - 1.3);
            } else {
                double dx = x + 0.5 - 16.0, dy = y + 0.5 - 16.0;
                double d2 = dx * dx + dy * dy;
                // The squared distance avoids a square root. In row 16 the disc covers x = 2 to
                // 29, and the ring beyond radius 13.3 is just the pixels at 2 and 29.
                bInside = d2 <= 14.5 * 14.5;
                bEdge = bInside && d2 > 13.3 * 13.3;
            }
            if (bInside) {
                size_t n = static_cast<size_t>(y) * 32 + x;
                image.m_mask[n] = 0;
                image.m_pixels[n] = bEdge ? RGB(0, 0, 0) : crBody;
            }
        }
    }
    // The mark, each pattern pixel 2 by 2, centred.
    int y0 = bTriangle ? 11 : 7;
    // The mark covers x = 11 to 20, and y = 7 to 24 on a disc or 11 to 28 on the triangle, just
    // above its black base row. It stays inside the body, so the mask needs no change.
    for (int j = 0; j < 9; ++j) {
        for (int i = 0; i < 5; ++i) {
            if (ppszMark[j][i] != 'W') {
                continue;
            }
            // The low bit of k steps right and the high bit steps down. On a disc, pattern column
            // 2 of row 0 fills x = 15 and 16 at y = 7 and 8.
            for (int k = 0; k < 4; ++k) {
                int x = 11 + i * 2 + (k & 1);
                int y = y0 + j * 2 + (k >> 1);
                image.m_pixels[static_cast<size_t>(y) * 32 + x] = crMark;
            }
        }
    }
    return image;
}

}  // namespace

// Answers from the cache when it can, otherwise parses the rows and caches the result. An unknown
// number gives null.
HCURSOR LoadStandardCursor(UINT nID) {
    auto& cursors = Cache().standardCursors;
    auto it = cursors.find(nID);
    if (it != cursors.end()) {
        return it->second.get();
    }
    for (const CStandardRows& row : s_aCursors) {
        if (row.nID != nID) {
            continue;
        }
        auto pCursor = std::make_unique<HICON__>();
        CString strReason;
        if (!ParseImageRows(row.ppszRows, row.nRows, s_aLegend,
                            static_cast<int>(sizeof(s_aLegend) / sizeof(s_aLegend[0])),
                            pCursor->m_image, strReason)) {
            // Nothing has been cached at this point, so a later call parses the rows again.
            return nullptr;
        }
        pCursor->m_image.m_nHotSpotX = row.nHotX;
        pCursor->m_image.m_nHotSpotY = row.nHotY;
        // Taken before the move below, which leaves pCursor empty.
        HCURSOR hCursor = pCursor.get();
        cursors.emplace(nID, std::move(pCursor));
        return hCursor;
    }
    return nullptr;
}

HICON LoadStandardIcon(UINT nID) {
    // Refuses numbers outside the standard range, because MakeIcon would draw its default picture
    // for them.
    if (nID < IDI_APPLICATION || nID > IDI_ASTERISK) {
        return nullptr;
    }
    auto& icons = Cache().standardIcons;
    auto it = icons.find(nID);
    if (it != icons.end()) {
        return it->second.get();
    }
    auto pIcon = std::make_unique<HICON__>();
    pIcon->m_image = MakeIcon(nID);
    HICON hIcon = pIcon.get();
    icons.emplace(nID, std::move(pIcon));
    return hIcon;
}

// A null module selects the standard cursors, not a search through modules; AfxLoadCursor does the
// lookup that names no module.
HCURSOR LoadCursor(HINSTANCE hInstance, UINT nID) {
    if (hInstance == nullptr) {
        return LoadStandardCursor(nID);
    }
    const CImageResource* pImage = hInstance->FindImage(ImgCursor, nID);
    return pImage != nullptr ? Keep(ImgCursor, hInstance, nID, *pImage) : nullptr;
}

HCURSOR AfxLoadCursor(UINT nID) {
    const CImageResource* pImage = AfxFindCursor(nID);
    // The key holds no module, so images with the same number from different modules share one
    // entry, and SameImage tells them apart.
    return pImage != nullptr ? Keep(ImgCursor, nullptr, nID, *pImage) : nullptr;
}

HICON LoadIcon(HINSTANCE hInstance, UINT nID) {
    if (hInstance == nullptr) {
        return LoadStandardIcon(nID);
    }
    const CImageResource* pImage = hInstance->FindImage(ImgIcon, nID);
    return pImage != nullptr ? Keep(ImgIcon, hInstance, nID, *pImage) : nullptr;
}

HICON AfxLoadIcon(UINT nID) {
    const CImageResource* pImage = AfxFindIcon(nID);
    return pImage != nullptr ? Keep(ImgIcon, nullptr, nID, *pImage) : nullptr;
}

// Frees nothing, because other callers may hold the same cached handle. The result only tells
// whether the handle was non-null.
BOOL DestroyCursor(HCURSOR hCursor) {
    return hCursor != nullptr;
}

BOOL DestroyIcon(HICON hIcon) {
    return hIcon != nullptr;
}

// The pointer leads into the cached image, so the caller must not free it.
const CImageResource* GetCursorImage(HCURSOR hCursor) {
    return hCursor != nullptr ? &hCursor->m_image : nullptr;
}
