// CDC: a device context, the one way to draw.
//
// A CDC draws onto an image (a surface of the renderer): the image of a
// top-level window, which its children share, or a bitmap selected into a
// memory context. Coordinates are in pixels from the context's origin (a
// window's client corner); everything drawn is clipped to the context's clip
// rectangle (the paint area of a CPaintDC, the client area of a CClientDC,
// the bitmap of a memory context) and to whatever IntersectClipRect narrowed
// it to. Rectangles exclude their right and bottom edges, as in Geometry.h.
//
// A context holds selected objects (pen, brush, font, bitmap) by handle and
// does not own them: they must outlive their selection. SelectObject returns
// the object that was selected before as a CGdiObject of the right class; for
// an object selected by handle that is a wrapper owned by the context, valid
// while the context lives, so "pOld = dc.SelectObject(&font); ...;
// dc.SelectObject(pOld);" works as usual. Texts are bytes in the ANSI code
// page (CodePage.h), double-byte 932 included; they are converted for the
// renderer at the call. Drawing on a context with no image does nothing and
// reports failure. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <memory>

#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/OwnerDraw.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WinDef.h"

class CWnd;
class CSurface;
struct CDCState;
struct HICON__;
typedef HICON__* HICON;

class CDC : public CObject {
public:
    CDC();
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // This context as a handle (for DRAWITEMSTRUCT and WM_ERASEBKGND), and
    // back. FromHandle of null is null.
    HDC GetSafeHdc() const;
    operator HDC() const { return GetSafeHdc(); }  // NOLINT: implicit, as the class library's
    static CDC* FromHandle(HDC hDC);

    // Makes this a memory context: it draws into the bitmap that SelectObject
    // puts in (nothing until then). pDC is not used. FALSE when this context
    // already draws somewhere.
    BOOL CreateCompatibleDC(CDC* pDC);
    // Drops the image and the selections. FALSE when there was nothing.
    BOOL DeleteDC();
    // Points the context at surface (not owned; it must outlive the
    // drawing), origin ptOrigin in the surface, clipped to rcClip (surface
    // coordinates). For the painting code and the renderer's tests.
    void AttachSurface(CSurface* pSurface, CPoint ptOrigin, const CRect& rcClip);
    CSurface* GetSurface() const;

    // Selections. Each returns the object selected before (see the header
    // comment), or null on failure (a null argument).
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    // Makes the bitmap this memory context's image.
    CBitmap* SelectObject(CBitmap* pBitmap);
    HGDIOBJ SelectObject(HGDIOBJ hObject);
    // A stock object (Gdi.h); returns the previous one of its kind.
    CGdiObject* SelectStockObject(int nIndex);
    HPEN GetCurrentPen() const;
    HBRUSH GetCurrentBrush() const;
    HFONT GetCurrentFont() const;

    // Text colours and background. Each setter returns the old value.
    COLORREF SetTextColor(COLORREF crColour);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF crColour);
    COLORREF GetBkColor() const;
    int SetBkMode(int nBkMode);  // TRANSPARENT or OPAQUE
    int GetBkMode() const;

    // Saves the selections, colours, origin, clip and position; returns the
    // level (1 for the first save), 0 on failure. RestoreDC(n) goes back to
    // level n (-1: the last save) and drops the saves above it; FALSE for a
    // level that was not saved.
    int SaveDC();
    BOOL RestoreDC(int nSavedDC);

    // Narrows the clip to its overlap with rc (context coordinates). Returns
    // NULLREGION when nothing is left, else SIMPLEREGION; ERROR with no image.
    int IntersectClipRect(const RECT& rc);
    int IntersectClipRect(int x1, int y1, int x2, int y2);
    // The clip in context coordinates; returns as IntersectClipRect does.
    int GetClipBox(RECT* pRect) const;
    // Moves the origin by (dx, dy) pixels; returns the old offset from the
    // context's base origin.
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint SetViewportOrg(int x, int y);
    CPoint GetViewportOrg() const;

    // Areas. FillRect paints with the brush (a hollow brush paints nothing);
    // FrameRect draws a one-pixel border inside the rectangle.
    void FillRect(const RECT* pRect, CBrush* pBrush);
    void FillRect(const RECT* pRect, HBRUSH hBrush);
    void FillSolidRect(const RECT* pRect, COLORREF crColour);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF crColour);
    void FrameRect(const RECT* pRect, CBrush* pBrush);
    void FrameRect(const RECT* pRect, HBRUSH hBrush);
    // Outline with the pen, inside with the brush, as the original: the
    // outline's pixels run from (x1, y1) to (x2 - 1, y2 - 1).
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(const RECT* pRect);
    // The ellipse that fits the rectangle, outlined and filled the same way.
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(const RECT* pRect);
    // Inverts every pixel of the rectangle (a second call restores it).
    void InvertRect(const RECT* pRect);
    // A dotted one-pixel frame drawn by inverting every other pixel, so
    // that drawing it twice leaves the pixels as they were.
    void DrawFocusRect(const RECT* pRect);
    // Two-colour frame: top and left in crTopLeft, bottom and right in
    // crBottomRight, one pixel wide.
    void Draw3dRect(const RECT* pRect, COLORREF crTopLeft, COLORREF crBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF crTopLeft, COLORREF crBottomRight);
    // The 3-D edges in the system colours (EDGE_ and BF_ in Gdi.h); with
    // BF_ADJUST *pRect shrinks to the inside; BF_MIDDLE fills it with the
    // button face.
    BOOL DrawEdge(RECT* pRect, UINT nEdge, UINT nFlags);

    // Lines with the pen, from the current position; LineTo draws up to the
    // end point, leaving the end point itself out, and moves there.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT pt);
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT pt);
    CPoint GetCurrentPosition() const;

    COLORREF SetPixel(int x, int y, COLORREF crColour);
    // The pixel at (x, y), or CLR_INVALID outside the clip or with no image.
    COLORREF GetPixel(int x, int y) const;

    // Text with the selected font (the dialog font when none was selected).
    // nCount < 0: up to the NUL. DrawText lays the text out in *pRect by
    // nFormat (DT_ in Gdi.h): alignment, vertical centring of a single line,
    // word breaks, an ellipsis at the end of a cut line, and unless
    // DT_NOPREFIX an '&' makes the next character underlined ("&&" shows
    // one '&'; DT_HIDEPREFIX drops the marks without underlining). It clips
    // to *pRect unless DT_NOCLIP. With DT_CALCRECT it draws nothing and sets
    // pRect's right and bottom to fit the text. Returns the height of the
    // text, 0 on failure.
    int DrawText(const char* pszText, int nCount, RECT* pRect, UINT nFormat);
    int DrawText(const CString& strText, RECT* pRect, UINT nFormat);
    // The text's top-left corner at (x, y); no prefix processing. OPAQUE
    // fills its box with the background colour first.
    BOOL TextOut(int x, int y, const char* pszText, int nCount);
    BOOL TextOut(int x, int y, const CString& strText);
    // Size of one line of the text, without prefix processing.
    CSize GetTextExtent(const char* pszText, int nCount) const;
    CSize GetTextExtent(const CString& strText) const;
    BOOL GetTextMetrics(TEXTMETRIC* pMetrics) const;

    // Copies cx by cy pixels from pSrcDC at (xSrc, ySrc) to (x, y). dwRop:
    // SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, DSTINVERT, BLACKNESS or
    // WHITENESS (the last three need no source). FALSE on failure.
    BOOL BitBlt(int x, int y, int cx, int cy, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    // Draws the icon (or cursor image) with its mask at (x, y).
    BOOL DrawIcon(int x, int y, HICON hIcon);
    BOOL DrawIcon(POINT pt, HICON hIcon);
    // Draws a bitmap; where it has crTransparent (CLR_NONE: nowhere) the
    // context shows through. For image lists and bitmap buttons.
    BOOL DrawBitmap(int x, int y, HBITMAP hBitmap, int xSrc, int ySrc, int cx, int cy,
                    COLORREF crTransparent = CLR_NONE);

private:
    std::unique_ptr<CDCState> m_pState;
};

// The context of a window's paint: the constructor runs BeginPaint (the
// erase of the background included), the destructor EndPaint.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
};

// A context on a window's whole client area, outside any paint; drawing
// lands in the window's image at once.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
};

FERRY_END_EXPORTS
