/*
 * Turns text in the ANSI code page into pixels or sizes by way of Pango and cairo. Measuring and
 * drawing take the same path: the bytes become UTF-8, the font handle becomes a small key that
 * finds a cached description, and a fresh layout is made on the one shared context, so measured
 * and drawn text use the same font settings. Drawing then walks the layout line by line and paints
 * into the surface's own memory. The context, the descriptions and the code page converter are
 * static and unlocked, so calls must not overlap between threads.
 */
#include "platform/ui/render/TextRenderer.h"

#include <iconv.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/ui/render/Surface.h"

namespace {

constexpr const char* kFamily = "Liberation Sans";
// The dialog font's size: 8 points at 96 pixels per inch.
constexpr int kDefaultPixelSize = 11;

PangoContext* NewContext() {
    // A font map of our own, so that nothing another part of the process
    // sets on the default one changes our glyphs.
    PangoFontMap* pMap = pango_cairo_font_map_new();
    PangoContext* pContext = pango_font_map_create_context(pMap);
    // The context holds its own reference to the map, so the map lives on after this one is
    // dropped.
    g_object_unref(pMap);
    cairo_font_options_t* pOptions = cairo_font_options_create();
    cairo_font_options_set_antialias(pOptions, CAIRO_ANTIALIAS_GRAY);
    // Full hinting, hinted metrics and rounded glyph positions together put glyphs on whole
    // pixels, so the advance of a character does not depend on where in the line it stands.
    cairo_font_options_set_hint_style(pOptions, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(pOptions, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_subpixel_order(pOptions, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    pango_cairo_context_set_font_options(pContext, pOptions);
    cairo_font_options_destroy(pOptions);
    pango_cairo_context_set_resolution(pContext, 96.0);
    pango_context_set_round_glyph_positions(pContext, TRUE);
    return pContext;
}

// Made once and kept for the life of the process, as the font libraries
// keep their own caches (the CI's leak check knows them: .ci/lsan.supp).
PangoContext* Context() {
    static PangoContext* s_pContext = NewContext();
    return s_pContext;
}

// Holds just what changes the font description. Underlining is left out because SetAttributes adds
// it to each layout instead.
struct FontKey {
    int nPixelSize;
    bool bBold;
    bool bItalic;
    bool operator<(const FontKey& o) const {
        return std::tie(nPixelSize, bBold, bItalic) < std::tie(o.nPixelSize, o.bBold, o.bItalic);
    }
};

// Reduces a font handle to pixel size, bold and italic. A null handle gives the default size,
// upright and not bold; a height of 0 keeps the default size but still takes weight and slant from
// the font.
FontKey KeyOf(HFONT hFont) {
    FontKey key{kDefaultPixelSize, false, false};
    if (hFont == nullptr) {
        return key;
    }
    if (hFont->m_nHeight < 0) {
        // A negative height is the character height itself, so -11 gives 11 pixels.
        key.nPixelSize = -hFont->m_nHeight;
    } else if (hFont->m_nHeight > 0) {
        // A cell height includes the internal leading: about an eighth.
        key.nPixelSize = std::max(1, (hFont->m_nHeight * 7 + 4) / 8);
    }
    key.nPixelSize = std::min(key.nPixelSize, 400);
    key.bBold = hFont->m_nWeight >= 600;
    key.bItalic = hFont->m_bItalic != FALSE;
    return key;
}

std::map<FontKey, PangoFontDescription*>& Descriptions() {
    // The map is never deleted, so no destructor runs at exit while other static objects might
    // still draw text.
    static auto* s_pCache = new std::map<FontKey, PangoFontDescription*>;
    return *s_pCache;
}

// Finds the description for the key, or builds and caches it. The cache owns the result and drops
// no entry, so the pointer stays good and callers must not free it.
const PangoFontDescription* Description(const FontKey& key) {
    std::map<FontKey, PangoFontDescription*>& s_cache = Descriptions();
    auto it = s_cache.find(key);
    if (it != s_cache.end()) {
        return it->second;
    }
    PangoFontDescription* pDesc = pango_font_description_new();
    pango_font_description_set_family(pDesc, kFamily);
    // An absolute size is in device units, here pixels times PANGO_SCALE, so the context's
    // resolution does not change it.
    pango_font_description_set_absolute_size(pDesc, key.nPixelSize * PANGO_SCALE);
    pango_font_description_set_weight(pDesc, key.bBold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(pDesc, key.bItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    s_cache.emplace(key, pDesc);
    return pDesc;
}

struct LayoutDeleter {
    void operator()(PangoLayout* p) const { g_object_unref(p); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

// Makes a layout on the shared context; the layout copies the description, so the cached one stays
// untouched.
LayoutPtr NewLayout(HFONT hFont) {
    LayoutPtr pLayout(pango_layout_new(Context()));
    pango_layout_set_font_description(pLayout.get(), Description(KeyOf(hFont)));
    return pLayout;
}

// Takes the prefix marks out of a UTF-8 text: "&&" is one '&', "&x" is x
// marked. Returns the byte ranges of the marked characters in the result.
std::string StripPrefixes(const std::string& strIn, std::vector<std::pair<int, int>>& marks,
                          bool bKeepMarks) {
    std::string strOut;
    strOut.reserve(strIn.size());
    for (size_t i = 0; i < strIn.size(); ++i) {
        if (strIn[i] != '&') {
            strOut += strIn[i];
            continue;
        }
        // Checked before stepping on, since the code below reads the byte after the mark.
        if (i + 1 >= strIn.size()) {
            break;  // a lone mark at the end shows nothing
        }
        ++i;
        if (strIn[i] == '&') {
            strOut += '&';
            continue;
        }
        // The lead byte gives the length of the UTF-8 character, so that a marked character of
        // several bytes is copied and underlined whole.
        size_t nLen = 1;
        unsigned char c = static_cast<unsigned char>(strIn[i]);
        if (c >= 0xF0) {
            nLen = 4;
        } else if (c >= 0xE0) {
            nLen = 3;
        } else if (c >= 0xC0) {
            nLen = 2;
        }
        // Keeps a character cut off at the end of the text from reaching past it.
        nLen = std::min(nLen, strIn.size() - i);
        // Offsets count bytes of the output, not the input: "Save && &Exit" becomes "Save & Exit"
        // with the range 7 to 8 for the E. Without bKeepMarks the marks are still removed, but
        // nothing is recorded to underline.
        if (bKeepMarks) {
            marks.emplace_back(static_cast<int>(strOut.size()),
                               static_cast<int>(strOut.size() + nLen));
        }
        strOut.append(strIn, i, nLen);
        // The loop's own increment steps over the last byte.
        i += nLen - 1;
    }
    return strOut;
}

void SetAttributes(PangoLayout* pLayout, HFONT hFont,
                   const std::vector<std::pair<int, int>>& marks) {
    PangoAttrList* pList = pango_attr_list_new();
    if (hFont != nullptr && hFont->m_bUnderline) {
        // A new attribute spans the whole text until its indices are set, which is what an
        // underlined font needs. The list takes ownership of each attribute inserted.
        pango_attr_list_insert(pList, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    }
    for (const auto& mark : marks) {
        PangoAttribute* pAttr = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        pAttr->start_index = static_cast<guint>(mark.first);
        pAttr->end_index = static_cast<guint>(mark.second);
        pango_attr_list_insert(pList, pAttr);
    }
    pango_layout_set_attributes(pLayout, pList);
    // The layout has its own reference to the list by now.
    pango_attr_list_unref(pList);
}

int PixelsOf(int nPango) {
    // Rounds to the nearest pixel, a half going up: 1536 Pango units are 1.5 pixels and give 2.
    return PANGO_PIXELS(nPango);
}

// Ties a cairo context to a surface's pixels for one scope, clipped to rcClip. The surface must
// not be resized or destroyed while this object lives, because the view points straight into its
// memory.
struct CairoTarget {
    cairo_surface_t* pView = nullptr;
    cairo_t* cr = nullptr;

    CairoTarget(CSurface& surface, const CRect& rcClip) {
        pView = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(surface.GetData()), CAIRO_FORMAT_RGB24,
            surface.GetWidth(), surface.GetHeight(), surface.GetStride());
        cr = cairo_create(pView);
        cairo_rectangle(cr, rcClip.left, rcClip.top, rcClip.Width(), rcClip.Height());
        cairo_clip(cr);
    }
    ~CairoTarget() {
        cairo_destroy(cr);
        cairo_surface_flush(pView);
        cairo_surface_destroy(pView);
    }
    void SetColour(COLORREF crColour) {
        cairo_set_source_rgb(cr, GetRValue(crColour) / 255.0, GetGValue(crColour) / 255.0,
                             GetBValue(crColour) / 255.0);
    }
};

}  // namespace

const char* GetTextFontFamily() {
    return kFamily;
}

// Converts nCount bytes, or up to the terminating zero when nCount is negative. Null gives an
// empty string. Bytes that cannot be converted become '?' instead of failing the call.
std::string AnsiToUtf8(const char* pszText, int nCount) {
    if (pszText == nullptr) {
        return std::string();
    }
    size_t nIn = nCount < 0 ? std::strlen(pszText) : static_cast<size_t>(nCount);
    // Plain ASCII is the same in every supported page.
    bool bAscii = std::all_of(pszText, pszText + nIn,
                              [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (bAscii) {
        return std::string(pszText, nIn);
    }
    static UINT s_nPage = 0;
    static iconv_t s_cd = reinterpret_cast<iconv_t>(-1);
    UINT nPage = GetAnsiCodePage();
    // The converter is kept between calls and reopened when the code page changes. The page is
    // remembered even if opening fails, so a failed open is not tried again for each text.
    if (nPage != s_nPage) {
        if (s_cd != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(s_cd);
        }
        // Under UTF-8 the text goes as it is, an ill-formed byte as '?'.
        s_cd = iconv_open("UTF-8", nPage == 65001 ? "UTF-8" : nPage == 932 ? "CP932" : "CP1252");
        s_nPage = nPage;
    }
    std::string strOut;
    if (s_cd == reinterpret_cast<iconv_t>(-1)) {
        for (size_t i = 0; i < nIn; ++i) {
            strOut += static_cast<unsigned char>(pszText[i]) < 0x80 ? pszText[i] : '?';
        }
        return strOut;
    }
    // Clears any shift state left by an earlier call, since the converter is shared.
    iconv(s_cd, nullptr, nullptr, nullptr, nullptr);
    char* pIn = const_cast<char*>(pszText);
    size_t nLeft = nIn;
    // The loop takes every error for a bad byte, a full buffer included, so the buffer has to be
    // large enough for the whole result: four bytes is the longest UTF-8 character.
    std::vector<char> buffer(nIn * 4 + 8);
    while (nLeft > 0) {
        char* pOut = buffer.data();
        size_t nOut = buffer.size();
        size_t r = iconv(s_cd, &pIn, &nLeft, &pOut, &nOut);
        // Whatever was converted before an error is kept. Under UTF-8 the bytes 'A', 0xFF, 'B' add
        // "A", then '?', and the next round adds "B".
        strOut.append(buffer.data(), static_cast<size_t>(pOut - buffer.data()));
        if (r == static_cast<size_t>(-1)) {
            // A byte with no character (or a lead byte cut off) shows as '?'.
            strOut += '?';
            // Skipping one byte guarantees progress, so the loop ends on any input.
            ++pIn;
            --nLeft;
            iconv(s_cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return strOut;
}

// Fills the metrics from Pango's ascent and descent and from measured letters. It calls
// MeasureTextLine, which calls back here for empty text; the strings passed below must therefore
// never be empty, or the two would recurse without end.
void GetFontTextMetrics(HFONT hFont, TEXTMETRIC* pMetrics) {
    if (pMetrics == nullptr) {
        return;
    }
    FontKey key = KeyOf(hFont);
    PangoFontMetrics* pMetricsPango =
        pango_context_get_metrics(Context(), Description(key), pango_language_from_string("en"));
    int nAscent = PixelsOf(pango_font_metrics_get_ascent(pMetricsPango));
    int nDescent = PixelsOf(pango_font_metrics_get_descent(pMetricsPango));
    pango_font_metrics_unref(pMetricsPango);
    *pMetrics = TEXTMETRIC{};
    pMetrics->tmAscent = nAscent;
    pMetrics->tmDescent = nDescent;
    // The sum of the two rounded parts, so that ascent plus descent always equals the height.
    pMetrics->tmHeight = nAscent + nDescent;
    pMetrics->tmInternalLeading = std::max(0, pMetrics->tmHeight - key.nPixelSize);
    pMetrics->tmExternalLeading = 0;
    // The average of the letters, as dialog base units are measured.
    static const char* const s_pszLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    CSize size = MeasureTextLine(hFont, s_pszLetters, 52);
    // Halving after the division by 26 rounds the average over 52 letters: a width of 338 gives
    // 13, then 14 / 2 = 7.
    pMetrics->tmAveCharWidth = (size.cx / 26 + 1) / 2;
    pMetrics->tmMaxCharWidth = MeasureTextLine(hFont, "W", 1).cx;
    pMetrics->tmWeight = key.bBold ? FW_BOLD : FW_NORMAL;
}

// Measures the text as one line, line breaks included. An '&' counts as an ordinary character,
// because no prefix marks are taken out here.
CSize MeasureTextLine(HFONT hFont, const char* pszText, int nCount) {
    std::string strText = AnsiToUtf8(pszText, nCount);
    LayoutPtr pLayout = NewLayout(hFont);
    pango_layout_set_single_paragraph_mode(pLayout.get(), TRUE);
    pango_layout_set_text(pLayout.get(), strText.data(), static_cast<int>(strText.size()));
    PangoRectangle logical;
    pango_layout_get_pixel_extents(pLayout.get(), nullptr, &logical);
    TEXTMETRIC tm;
    // Empty text has no width but still takes the font's line height.
    if (strText.empty()) {
        GetFontTextMetrics(hFont, &tm);
        return CSize(0, tm.tmHeight);
    }
    return CSize(logical.width, logical.height);
}

// Lays out the text once and then measures or draws it. With DT_CALCRECT only rc is changed and
// nothing is drawn; otherwise rc is left as it was. Either way the result is the height of the
// text, not the bottom of where it was placed.
int RenderDrawText(const CTextTarget& target, HFONT hFont, const char* pszText, int nCount,
                   CRect& rc, UINT nFormat) {
    std::string strText = AnsiToUtf8(pszText, nCount);
    std::vector<std::pair<int, int>> marks;
    if (!(nFormat & DT_NOPREFIX)) {
        // Runs after the conversion because Pango wants the marked ranges as byte offsets into the
        // UTF-8 text.
        strText = StripPrefixes(strText, marks, !(nFormat & DT_HIDEPREFIX));
    }
    bool bSingle = (nFormat & DT_SINGLELINE) != 0;
    LayoutPtr pLayout = NewLayout(hFont);
    PangoLayout* pL = pLayout.get();
    pango_layout_set_single_paragraph_mode(pL, bSingle ? TRUE : FALSE);
    pango_layout_set_text(pL, strText.data(), static_cast<int>(strText.size()));
    SetAttributes(pL, hFont, marks);
    // A width of -1 means no limit to Pango, so a rectangle turned inside out must not pass a
    // negative value on.
    int nWidth = std::max(0, rc.Width());
    if ((nFormat & DT_WORDBREAK) && !bSingle) {
        pango_layout_set_width(pL, nWidth * PANGO_SCALE);
        pango_layout_set_wrap(pL, PANGO_WRAP_WORD);
        // The height limit is left off when measuring, so DT_CALCRECT reports the full wrapped
        // text and not a shortened one.
        if ((nFormat & DT_END_ELLIPSIS) && !(nFormat & DT_CALCRECT)) {
            // Pango reads a negative height as a number of lines; holding it to 1 pixel or more
            // keeps it a height.
            pango_layout_set_height(pL, std::max(1, rc.Height()) * PANGO_SCALE);
            pango_layout_set_ellipsize(pL, PANGO_ELLIPSIZE_END);
        }
    } else if (nFormat & DT_END_ELLIPSIS) {
        pango_layout_set_width(pL, nWidth * PANGO_SCALE);
        pango_layout_set_ellipsize(pL, PANGO_ELLIPSIZE_END);
    }

    TEXTMETRIC tm;
    GetFontTextMetrics(hFont, &tm);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(pL, nullptr, &logical);
    int nHeight = strText.empty() ? tm.tmHeight : logical.height;
    if (nFormat & DT_CALCRECT) {
        int nTextWidth = strText.empty() ? 0 : logical.width;
        // The edge that the alignment holds stays put: the right one, the middle or the left one.
        // Centred text 41 wide in 10 to 110 has its middle at 60 and gives 40 to 81.
        if (nFormat & DT_RIGHT) {
            rc.left = rc.right - nTextWidth;
        } else if (nFormat & DT_CENTER) {
            int nMid = rc.left + rc.Width() / 2;
            rc.left = nMid - nTextWidth / 2;
            rc.right = rc.left + nTextWidth;
        } else {
            rc.right = rc.left + nTextWidth;
        }
        rc.bottom = rc.top + nHeight;
        return nHeight;
    }

    int yTop = rc.top;
    if (bSingle && (nFormat & DT_VCENTER)) {
        // In a height of 20, text 13 high starts 3 below the top. Text taller than rc gets a
        // negative offset and sticks out above and below.
        yTop = rc.top + (rc.Height() - nHeight) / 2;
    } else if (bSingle && (nFormat & DT_BOTTOM)) {
        yTop = rc.bottom - nHeight;
    }
    CRect rcClip = target.rcClip;
    if (!(nFormat & DT_NOCLIP)) {
        rcClip.IntersectRect(rcClip, rc);
    }
    // Without a surface or a visible area the caller still gets the height.
    if (target.pSurface == nullptr || rcClip.IsRectEmpty()) {
        return nHeight;
    }

    CairoTarget out(*target.pSurface, rcClip);
    PangoLayoutIter* pIter = pango_layout_get_iter(pL);
    do {
        PangoLayoutLine* pLine = pango_layout_iter_get_line_readonly(pIter);
        PangoRectangle lineRect;
        pango_layout_iter_get_line_extents(pIter, nullptr, &lineRect);
        // The first argument rounds outwards, so the box covers the whole line and the background
        // leaves no partly covered edge.
        pango_extents_to_pixels(&lineRect, nullptr);
        int nLineWidth = lineRect.width;
        // Each line is aligned by its own width here, as the layout itself is never given an
        // alignment.
        int x = rc.left;
        if (nFormat & DT_RIGHT) {
            x = rc.right - nLineWidth;
        } else if (nFormat & DT_CENTER) {
            x = rc.left + (rc.Width() - nLineWidth) / 2;
        }
        int y = yTop + lineRect.y;
        // The background goes down before the glyphs and covers just the line's box, not the whole
        // of rc.
        if (target.bOpaque && nLineWidth > 0) {
            out.SetColour(target.crBack);
            cairo_rectangle(out.cr, x, y, nLineWidth, lineRect.height);
            cairo_fill(out.cr);
        }
        // Rounded to a whole pixel so that the hinted glyphs sit on a pixel row.
        int nBaseline = yTop + PixelsOf(pango_layout_iter_get_baseline(pIter));
        out.SetColour(target.crText);
        cairo_move_to(out.cr, x - lineRect.x, nBaseline);
        pango_cairo_show_layout_line(out.cr, pLine);
    } while (pango_layout_iter_next_line(pIter));
    pango_layout_iter_free(pIter);
    return nHeight;
}

void RenderTextOut(const CTextTarget& target, HFONT hFont, int x, int y, const char* pszText,
                   int nCount) {
    // Only the left and top matter: with these flags the text is neither wrapped, shortened,
    // aligned nor clipped to rc, so the target's own clip is the one limit. The large extent just
    // keeps the rectangle from being empty.
    CRect rc(x, y, x + 32767, y + 32767);
    CTextTarget clipped = target;
    RenderDrawText(clipped, hFont, pszText, nCount, rc, DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP);
}
