// Drawing objects: pens, brushes, fonts and bitmaps, their handles, and the
// constants of the drawing calls.
//
// A handle (HPEN, HBRUSH, HFONT, HBITMAP; HGDIOBJ for any of them) points at
// the object's description. The C++ objects (CPen, CBrush, CFont, CBitmap)
// own the description they create and free it in DeleteObject or their
// destructor; a handle kept past that names freed memory, as on the original
// platform, so a device context must not hold an object that is deleted
// (select the old one back first). Stock objects (GetStockObject) and the
// system-colour brushes (SysColors.h) belong to the platform and are never
// freed. A bitmap's pixels live in an image of the renderer (render/), which
// this header does not show. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <memory>

#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/ui/Geometry.h"

class CSurface;

// What kind of object a handle names.
enum GdiObjectKind {
    GdiPen = 1,
    GdiBrush,
    GdiFont,
    GdiBitmap,
};

struct HGDIOBJ__ {
    int m_nKind;
};
typedef HGDIOBJ__* HGDIOBJ;

struct HPEN__ : HGDIOBJ__ {
    int m_nStyle;  // PS_SOLID, PS_DOT, PS_NULL
    int m_nWidth;  // pixels; 0 counts as 1
    COLORREF m_crColour;
};
typedef HPEN__* HPEN;

struct HBRUSH__ : HGDIOBJ__ {
    BOOL m_bNull;  // a hollow brush paints nothing
    COLORREF m_crColour;
};
typedef HBRUSH__* HBRUSH;

// A font as the drawing calls choose it. Every face name is drawn with the
// platform's one dialog font (see render/TextRenderer.h); the height, weight,
// slant and underline are honoured.
struct HFONT__ : HGDIOBJ__ {
    CString m_strFaceName;
    int m_nHeight;  // as the original: < 0 the character height in pixels, > 0 the cell height
    int m_nWeight;  // FW_NORMAL 400, FW_BOLD 700
    BOOL m_bItalic;
    BOOL m_bUnderline;
};
typedef HFONT__* HFONT;

struct HBITMAP__ : HGDIOBJ__ {
    HBITMAP__();
    ~HBITMAP__();
    std::unique_ptr<CSurface> m_pSurface;  // never null once made
};
typedef HBITMAP__* HBITMAP;

// Pen styles.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5

// Font weights.
#define FW_NORMAL 400
#define FW_BOLD 700

// Stock objects (GetStockObject).
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

// The platform's own object of that number, or null for another number.
HGDIOBJ GetStockObject(int nObject);
// The font that dialogs and their controls draw with: "MS Sans Serif" 8
// points (11 pixels).
HFONT GetDialogFont();

// The colour that marks "no colour" (a failed GetPixel).
#define CLR_INVALID 0xFFFFFFFFu
#define CLR_NONE 0xFFFFFFFFu

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// Raster operations of BitBlt.
#define SRCCOPY 0x00CC0020u
#define SRCAND 0x008800C6u
#define SRCPAINT 0x00EE0086u
#define SRCINVERT 0x00660046u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// DrawText formats.
#define DT_TOP 0x00000000u
#define DT_LEFT 0x00000000u
#define DT_CENTER 0x00000001u
#define DT_RIGHT 0x00000002u
#define DT_VCENTER 0x00000004u
#define DT_BOTTOM 0x00000008u
#define DT_WORDBREAK 0x00000010u
#define DT_SINGLELINE 0x00000020u
#define DT_EXPANDTABS 0x00000040u
#define DT_NOCLIP 0x00000100u
#define DT_CALCRECT 0x00000400u
#define DT_NOPREFIX 0x00000800u
#define DT_HIDEPREFIX 0x00100000u
#define DT_END_ELLIPSIS 0x00008000u

// DrawEdge edges and borders.
#define BDR_RAISEDOUTER 0x0001u
#define BDR_SUNKENOUTER 0x0002u
#define BDR_RAISEDINNER 0x0004u
#define BDR_SUNKENINNER 0x0008u
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001u
#define BF_TOP 0x0002u
#define BF_RIGHT 0x0004u
#define BF_BOTTOM 0x0008u
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_MIDDLE 0x0800u
#define BF_ADJUST 0x2000u

// Results of the clipping calls.
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2

struct TEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
};

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;
};

// The base of the C++ drawing objects: it owns the handle it made.
class CGdiObject : public CObject {
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Frees the object this one made. Returns FALSE when there was none (or
    // the handle was only attached).
    BOOL DeleteObject();
    // Wraps a handle without taking it over (a stock object, a system brush).
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();

protected:
    // Takes over a new object made by the subclass.
    void TakeOwnership(HGDIOBJ hObject);

private:
    bool m_bOwned = false;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColour);
    // FALSE when the object already holds a pen.
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColour);
    operator HPEN() const {
        return static_cast<HPEN>(m_hObject);
    }  // NOLINT: as the class library's
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColour);
    // FALSE when the object already holds a brush.
    BOOL CreateSolidBrush(COLORREF crColour);
    // A brush of the system colour's value now (it does not follow later
    // changes; GetSysColorBrush's brushes do).
    BOOL CreateSysColorBrush(int nIndex);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }  // NOLINT
};

class CFont : public CGdiObject {
public:
    // The fourteen values of the original call; only the height, weight,
    // italic, underline and face name are used. FALSE when the object
    // already holds a font.
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                    BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                    BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily,
                    const char* pszFacename);
    // nPointSize in tenths of a point, at 96 pixels per inch.
    BOOL CreatePointFont(int nPointSize, const char* pszFaceName);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }  // NOLINT
};

class CBitmap : public CGdiObject {
public:
    // Bitmap nIDResource from the resource chain. FALSE when the chain has
    // no such bitmap or the object already holds one.
    BOOL LoadBitmap(UINT nIDResource);
    // A bitmap of cx by cy pixels, all black. FALSE for a side < 1 or over
    // 16384, or when the object already holds one. pDC is not used.
    BOOL CreateCompatibleBitmap(class CDC* pDC, int cx, int cy);
    BOOL CreateBitmap(int cx, int cy);
    // Fills *pBitmap with the size (bits are not exposed). Returns FALSE
    // with no bitmap.
    int GetBitmap(BITMAP* pBitmap) const;
    CSize GetSize() const;
    // The pixel at (x, y), or CLR_INVALID outside or with no bitmap.
    COLORREF GetPixel(int x, int y) const;
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }  // NOLINT
};

// The free-function forms, for code that holds handles.
HPEN CreatePen(int nPenStyle, int nWidth, COLORREF crColour);
HBRUSH CreateSolidBrush(COLORREF crColour);
// Frees an object made by CreatePen or CreateSolidBrush. Stock objects and
// system brushes are left alone (TRUE). FALSE for null.
BOOL DeleteObject(HGDIOBJ hObject);

FERRY_END_EXPORTS
