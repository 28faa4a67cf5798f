// The text renderer: lays out and draws texts on surfaces with pango.
//
// Every font face maps to one sans font, Liberation Sans (Debian package
// fonts-liberation2): its letters are narrow enough that the templates'
// texts, laid out for fixed dialog base units of 6 by 13 pixels, fit their
// controls. The glyphs are rendered with full hinting, grey antialiasing and
// whole-pixel metrics, through a font map of our own, so the same text gives
// the same pixels on every run with the same packages. Texts come as bytes in
// the ANSI code page (CodePage.h) and are converted to UTF-8 here; a byte
// that does not convert shows as '?'. UI thread only.
#pragma once

#include <string>

#include "platform/base/Types.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Geometry.h"

class CSurface;

// The family every face name is drawn with.
const char* GetTextFontFamily();

// The ANSI bytes as UTF-8; nCount < 0 reads up to the NUL.
std::string AnsiToUtf8(const char* pszText, int nCount);

// Where and how a text is drawn: rcClip in surface coordinates.
struct CTextTarget {
    CSurface* pSurface;
    CRect rcClip;
    COLORREF crText;
    BOOL bOpaque;  // fill each line's box with crBack first
    COLORREF crBack;
};

// The metrics of hFont (null: the dialog font).
void GetFontTextMetrics(HFONT hFont, TEXTMETRIC* pMetrics);
// The size of one line of text, no prefix processing.
CSize MeasureTextLine(HFONT hFont, const char* pszText, int nCount);
// Draws (or with DT_CALCRECT only measures) the text in rc (surface
// coordinates) as CDC::DrawText describes. Returns the text's height.
int RenderDrawText(const CTextTarget& target, HFONT hFont, const char* pszText, int nCount,
                   CRect& rc, UINT nFormat);
// Draws one line with its top-left corner at (x, y), no prefix processing.
void RenderTextOut(const CTextTarget& target, HFONT hFont, int x, int y, const char* pszText,
                   int nCount);
