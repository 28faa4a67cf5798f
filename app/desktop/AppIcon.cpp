#include "app/desktop/AppIcon.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "platform/base/Resource.h"
#include "resources/ResourceIds.h"

namespace {

constexpr int kGrid = 32;  // the icon is drawn on this grid, then resampled

constexpr uint32_t kClear = 0x00000000;

uint32_t Opaque(COLORREF cr) {
    return 0xFF000000u | (static_cast<uint32_t>(GetRValue(cr)) << 16) |
           (static_cast<uint32_t>(GetGValue(cr)) << 8) | GetBValue(cr);
}

struct CGrid {
    std::array<uint32_t, kGrid * kGrid> px{};
    void Set(int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < kGrid && y < kGrid) {
            px[static_cast<size_t>(y) * kGrid + x] = c;
        }
    }
    void Fill(int x0, int y0, int x1, int y1, uint32_t c) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                Set(x, y, c);
            }
        }
    }
    // Copies the part (sx, sy, cx, cy) of a module image to (x, y); a masked
    // pixel, or one of the colour crKey, stays as it was.
    void Blit(const CImageResource& image, int sx, int sy, int cx, int cy, int x, int y,
              COLORREF crKey = 0xFFFFFFFF) {
        for (int j = 0; j < cy; ++j) {
            for (int i = 0; i < cx; ++i) {
                if (sx + i >= image.m_nWidth || sy + j >= image.m_nHeight) {
                    continue;
                }
                const COLORREF cr = image.GetPixel(sx + i, sy + j);
                if (image.IsTransparent(sx + i, sy + j) || cr == crKey) {
                    continue;
                }
                Set(x + i, y + j, Opaque(cr));
            }
        }
    }
};

// The 32-pixel picture: a white card with a black edge, a blue band and
// grey lines of text, the module's ticked check box on it, and the
// next-record button at its lower right, where the records go out.
bool DrawGrid(CGrid& grid) {
    const CImageResource* pChecks = AfxFindBitmap(IDB_CHECK_BOXES);
    const CImageResource* pNext = AfxFindBitmap(IDB_NEXT_NORMAL);
    if (pChecks == nullptr || pNext == nullptr) {
        return false;
    }
    grid.px.fill(kClear);
    const uint32_t kBlack = Opaque(RGB(0, 0, 0));
    const uint32_t kWhite = Opaque(RGB(255, 255, 255));
    const uint32_t kNavy = Opaque(RGB(0, 0, 128));
    const uint32_t kGrey = Opaque(RGB(128, 128, 128));
    grid.Fill(1, 1, 29, 25, kBlack);
    grid.Fill(2, 2, 28, 24, kWhite);
    grid.Fill(2, 2, 28, 6, kNavy);
    for (const int y : {9, 12}) {
        grid.Fill(18, y, 26, y + 1, kGrey);
    }
    // The ticked box, the second 16-pixel image of the strip, its red key clear.
    grid.Blit(*pChecks, 16, 0, 16, 16, 2, 7, RGB(255, 0, 0));
    grid.Blit(*pNext, 0, 0, pNext->m_nWidth, pNext->m_nHeight, kGrid - pNext->m_nWidth,
              kGrid - pNext->m_nHeight);
    return true;
}

// Resamples the grid to nSize: whole multiples and halves pixel for pixel,
// other sizes by the area each target pixel covers (colours weighted by
// their alpha), so lines stay where they are.
std::vector<uint32_t> Resample(const CGrid& grid, int nSize) {
    std::vector<uint32_t> out(static_cast<size_t>(nSize) * nSize);
    const double dScale = static_cast<double>(kGrid) / nSize;
    for (int y = 0; y < nSize; ++y) {
        for (int x = 0; x < nSize; ++x) {
            const double x0 = x * dScale, x1 = (x + 1) * dScale;
            const double y0 = y * dScale, y1 = (y + 1) * dScale;
            double a = 0, r = 0, g = 0, b = 0, area = 0;
            for (int sy = static_cast<int>(y0); sy < kGrid && sy < y1; ++sy) {
                const double hy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                for (int sx = static_cast<int>(x0); sx < kGrid && sx < x1; ++sx) {
                    const double wx = std::min<double>(sx + 1, x1) - std::max<double>(sx, x0);
                    const double w = wx * hy;
                    const uint32_t p = grid.px[static_cast<size_t>(sy) * kGrid + sx];
                    const double pa = ((p >> 24) & 0xFF) / 255.0;
                    a += w * pa;
                    r += w * pa * ((p >> 16) & 0xFF);
                    g += w * pa * ((p >> 8) & 0xFF);
                    b += w * pa * (p & 0xFF);
                    area += w;
                }
            }
            uint32_t px = 0;
            if (a > 0) {
                const auto ch = [](double v) {
                    return static_cast<uint32_t>(std::clamp(v + 0.5, 0.0, 255.0));
                };
                px = ch(a / area * 255.0) << 24 | ch(r / a) << 16 | ch(g / a) << 8 | ch(b / a);
            }
            out[static_cast<size_t>(y) * nSize + x] = px;
        }
    }
    return out;
}

// ---- A PNG writer: stored (uncompressed) deflate blocks are enough for
// icons of at most 256 KiB of pixels, and need no library. ----

uint32_t Crc32(const unsigned char* p, size_t n, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> s_table = [] {
        std::array<uint32_t, 256> table{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            table[i] = c;
        }
        return table;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc = s_table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

void PutBig32(std::string& out, uint32_t n) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((n >> shift) & 0xFF);
    }
}

void PutChunk(std::string& out, const char* pszType, const std::string& data) {
    PutBig32(out, static_cast<uint32_t>(data.size()));
    const std::string strTyped = std::string(pszType, 4) + data;
    out += strTyped;
    PutBig32(out, Crc32(reinterpret_cast<const unsigned char*>(strTyped.data()), strTyped.size()));
}

}  // namespace

std::vector<uint32_t> DrawAppIcon(int nSize) {
    CGrid grid;
    if (nSize <= 0 || !DrawGrid(grid)) {
        return {};
    }
    return Resample(grid, nSize);
}

BOOL WriteIconPng(const char* pszPath, int nSize, const std::vector<uint32_t>& pixels,
                  CString& strReason) {
    if (nSize <= 0 || pixels.size() != static_cast<size_t>(nSize) * nSize) {
        strReason = "no pixels to write";
        return FALSE;
    }
    // The filtered rows: a 0 (no filter) before each row's RGBA bytes.
    std::string strRaw;
    for (int y = 0; y < nSize; ++y) {
        strRaw += '\0';
        for (int x = 0; x < nSize; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * nSize + x];
            strRaw += static_cast<char>((p >> 16) & 0xFF);
            strRaw += static_cast<char>((p >> 8) & 0xFF);
            strRaw += static_cast<char>(p & 0xFF);
            strRaw += static_cast<char>((p >> 24) & 0xFF);
        }
    }
    std::string strZlib = "\x78\x01";
    uint32_t s1 = 1, s2 = 0;  // Adler-32
    for (const char ch : strRaw) {
        s1 = (s1 + static_cast<unsigned char>(ch)) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    for (size_t nAt = 0; nAt < strRaw.size() || nAt == 0; nAt += 65535) {
        const size_t n = std::min<size_t>(65535, strRaw.size() - nAt);
        const bool bLast = nAt + n >= strRaw.size();
        strZlib += static_cast<char>(bLast ? 1 : 0);
        strZlib += static_cast<char>(n & 0xFF);
        strZlib += static_cast<char>(n >> 8);
        strZlib += static_cast<char>(~n & 0xFF);
        strZlib += static_cast<char>((~n >> 8) & 0xFF);
        strZlib.append(strRaw, nAt, n);
        if (bLast) {
            break;
        }
    }
    PutBig32(strZlib, s2 << 16 | s1);
    std::string strPng = "\x89PNG\r\n\x1A\n";
    std::string strHeader;
    PutBig32(strHeader, static_cast<uint32_t>(nSize));
    PutBig32(strHeader, static_cast<uint32_t>(nSize));
    strHeader += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no interlace
    PutChunk(strPng, "IHDR", strHeader);
    PutChunk(strPng, "IDAT", strZlib);
    PutChunk(strPng, "IEND", std::string());
    FILE* pFile = fopen(pszPath, "wb");
    if (pFile == nullptr) {
        strReason.Format("cannot create %s", pszPath);
        return FALSE;
    }
    const bool bWritten = fwrite(strPng.data(), 1, strPng.size(), pFile) == strPng.size();
    if (fclose(pFile) != 0 || !bWritten) {
        strReason.Format("cannot write %s", pszPath);
        return FALSE;
    }
    return TRUE;
}
