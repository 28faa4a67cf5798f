/*
 * Draws on a CSurface through a context whose handle is the CDC object's own address. The surface
 * comes from AttachSurface, directly or when a bitmap is selected into a memory context; until
 * then, drawing does nothing or reports failure. Callers pass logical coordinates: the methods add
 * Origin() to reach the surface and limit the result to a clip kept in surface coordinates.
 * Selected objects, colours, viewport, clip and line position share one CDCState, which SaveDC
 * copies from and RestoreDC writes back to.
 */
#include "platform/ui/CDC.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/ui/CursorIcon.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/render/Surface.h"
#include "platform/ui/render/TextRenderer.h"

// One SaveDC level. The surface, its base origin and the selected bitmap are not part of it, so a
// restore leaves those as they are.
struct CDCSaved {
    HPEN hPen;
    HBRUSH hBrush;
    HFONT hFont;
    COLORREF crText;
    COLORREF crBack;
    int nBkMode;
    CPoint ptViewport;
    CRect rcClip;
    CPoint ptCurrent;
};

struct CDCState {
    // A bare pointer, not owned: the surface must stay alive as long as the context draws on it.
    // In a memory context it belongs to the selected bitmap.
    CSurface* pSurface = nullptr;
    // Set by CreateCompatibleDC; bitmaps can be selected only while it is true.
    bool bMemory = false;
    CPoint ptBase;      // the context's origin in the surface
    CPoint ptViewport;  // moved from there by the viewport calls
    CRect rcBaseClip;   // surface coordinates
    CRect rcClip;
    HPEN hPen = nullptr;
    HBRUSH hBrush = nullptr;
    HFONT hFont = nullptr;
    HBITMAP hBitmap = nullptr;
    COLORREF crText = RGB(0, 0, 0);
    COLORREF crBack = RGB(255, 255, 255);
    int nBkMode = OPAQUE;
    // Kept in logical coordinates, so a viewport move between MoveTo and LineTo shifts the start
    // of the line as well.
    CPoint ptCurrent;
    std::vector<CDCSaved> saves;
    // The wrappers SelectObject hands back for objects selected by handle.
    std::vector<std::unique_ptr<CGdiObject>> wrappers;

    // With ptBase at (100, 50) and the viewport at (-10, 0), the logical point (15, 5) lands on
    // (105, 55) of the surface.
    CPoint Origin() const { return ptBase + ptViewport; }
    CRect ToSurface(const RECT& rc) const {
        CRect r(rc);
        r.OffsetRect(Origin());
        return r;
    }
};

namespace {

// The state owns the wrapper, so the returned pointer holds until DeleteDC or the end of the CDC.
// Later additions do not disturb it: a growing vector moves the unique_ptrs, not the objects they
// point to.
template <class T>
T* Wrap(CDCState& s, HGDIOBJ hObject) {
    if (hObject == nullptr) {
        return nullptr;
    }
    auto pWrapper = std::make_unique<T>();
    pWrapper->Attach(hObject);
    T* p = pWrapper.get();
    s.wrappers.push_back(std::move(pWrapper));
    return p;
}

// Accepts the corners in either order: (10, 8, 2, 3) becomes (2, 3, 10, 8).
CRect Normalised(int x1, int y1, int x2, int y2) {
    return CRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

}  // namespace

CDC::CDC() : m_pState(std::make_unique<CDCState>()) {
    // The stock objects make the context usable before anything is selected. DeleteDC repeats
    // these lines, so a changed default belongs in both places.
    m_pState->hPen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    m_pState->hBrush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    m_pState->hFont = GetDialogFont();
}

CDC::~CDC() = default;

HDC CDC::GetSafeHdc() const {
    return reinterpret_cast<HDC>(const_cast<CDC*>(this));
}

CDC* CDC::FromHandle(HDC hDC) {
    // A plain cast with no lookup: it works only for a handle from GetSafeHdc, and only while that
    // CDC lives. Null stays null.
    return reinterpret_cast<CDC*>(hDC);
}

BOOL CDC::CreateCompatibleDC(CDC* /*pDC*/) {
    // A context that already has a surface or is a memory context is refused. A new memory context
    // has no surface until a bitmap is selected into it.
    if (m_pState->pSurface != nullptr || m_pState->bMemory) {
        return FALSE;
    }
    m_pState->bMemory = true;
    return TRUE;
}

BOOL CDC::DeleteDC() {
    bool bHad = m_pState->pSurface != nullptr || m_pState->bMemory;
    // Replacing the whole state also drops the saved levels and the wrappers, so pointers returned
    // by earlier SelectObject calls end here.
    m_pState = std::make_unique<CDCState>();
    m_pState->hPen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    m_pState->hBrush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    m_pState->hFont = GetDialogFont();
    return bHad;
}

void CDC::AttachSurface(CSurface* pSurface, CPoint ptOrigin, const CRect& rcClip) {
    CDCState& s = *m_pState;
    s.pSurface = pSurface;
    s.ptBase = ptOrigin;
    // The viewport and the clip start afresh, while selected objects, colours and saved levels
    // carry over.
    s.ptViewport = CPoint(0, 0);
    CRect rc;
    if (pSurface != nullptr) {
        // Cutting the clip to the surface's bounds means that a pixel inside this clip also lies
        // on the surface.
        rc.IntersectRect(rcClip, pSurface->GetBounds());
    }
    s.rcBaseClip = rc;
    s.rcClip = rc;
}

CSurface* CDC::GetSurface() const {
    return m_pState->pSurface;
}

CPen* CDC::SelectObject(CPen* pPen) {
    // An empty wrapper is refused and the current pen stays. The context keeps just the handle and
    // reads it when drawing, so the pen has to exist for as long as it is selected.
    if (pPen == nullptr || pPen->m_hObject == nullptr) {
        return nullptr;
    }
    HGDIOBJ hOld = m_pState->hPen;
    m_pState->hPen = static_cast<HPEN>(pPen->m_hObject);
    return Wrap<CPen>(*m_pState, hOld);
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
    if (pBrush == nullptr || pBrush->m_hObject == nullptr) {
        return nullptr;
    }
    HGDIOBJ hOld = m_pState->hBrush;
    m_pState->hBrush = static_cast<HBRUSH>(pBrush->m_hObject);
    return Wrap<CBrush>(*m_pState, hOld);
}

CFont* CDC::SelectObject(CFont* pFont) {
    if (pFont == nullptr || pFont->m_hObject == nullptr) {
        return nullptr;
    }
    HGDIOBJ hOld = m_pState->hFont;
    m_pState->hFont = static_cast<HFONT>(pFont->m_hObject);
    return Wrap<CFont>(*m_pState, hOld);
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    if (pBitmap == nullptr || pBitmap->m_hObject == nullptr) {
        return nullptr;
    }
    // Null means refusal here; a successful selection returns a wrapper even when there was no
    // earlier bitmap.
    if (!m_pState->bMemory) {
        return nullptr;
    }
    HGDIOBJ hOld = SelectObject(pBitmap->m_hObject);
    // The first bitmap replaces none: the caller still gets an object back
    // (an empty one), as success.
    auto pWrapper = std::make_unique<CBitmap>();
    pWrapper->Attach(hOld);
    CBitmap* p = pWrapper.get();
    m_pState->wrappers.push_back(std::move(pWrapper));
    return p;
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) {
    if (hObject == nullptr) {
        return nullptr;
    }
    CDCState& s = *m_pState;
    HGDIOBJ hOld = nullptr;
    // The object's own kind picks the slot it replaces, so one call serves pens, brushes, fonts
    // and bitmaps.
    switch (hObject->m_nKind) {
        case GdiPen:
            hOld = s.hPen;
            s.hPen = static_cast<HPEN>(hObject);
            break;
        case GdiBrush:
            hOld = s.hBrush;
            s.hBrush = static_cast<HBRUSH>(hObject);
            break;
        case GdiFont:
            hOld = s.hFont;
            s.hFont = static_cast<HFONT>(hObject);
            break;
        case GdiBitmap: {
            if (!s.bMemory) {
                return nullptr;
            }
            hOld = s.hBitmap;
            s.hBitmap = static_cast<HBITMAP>(hObject);
            CSurface* pSurface = s.hBitmap->m_pSurface.get();
            // Selecting a bitmap points the context at the bitmap's own surface, with the origin
            // at (0, 0). Viewport and clip changes made for the previous bitmap are lost.
            AttachSurface(pSurface, CPoint(0, 0), pSurface->GetBounds());
            break;
        }
        default:
            return nullptr;
    }
    // Also null for the first bitmap of a memory context, as there was none before it.
    return hOld;
}

CGdiObject* CDC::SelectStockObject(int nIndex) {
    HGDIOBJ hStock = GetStockObject(nIndex);
    if (hStock == nullptr) {
        return nullptr;
    }
    HGDIOBJ hOld = SelectObject(hStock);
    // The replaced object has the same kind as the stock object that took its slot, so the stock
    // kind selects the wrapper type.
    switch (hStock->m_nKind) {
        case GdiPen:
            return Wrap<CPen>(*m_pState, hOld);
        case GdiBrush:
            return Wrap<CBrush>(*m_pState, hOld);
        default:
            return Wrap<CFont>(*m_pState, hOld);
    }
}

HPEN CDC::GetCurrentPen() const {
    return m_pState->hPen;
}
HBRUSH CDC::GetCurrentBrush() const {
    return m_pState->hBrush;
}
HFONT CDC::GetCurrentFont() const {
    return m_pState->hFont;
}

COLORREF CDC::SetTextColor(COLORREF crColour) {
    return std::exchange(m_pState->crText, crColour);
}
COLORREF CDC::GetTextColor() const {
    return m_pState->crText;
}
COLORREF CDC::SetBkColor(COLORREF crColour) {
    return std::exchange(m_pState->crBack, crColour);
}
COLORREF CDC::GetBkColor() const {
    return m_pState->crBack;
}
int CDC::SetBkMode(int nBkMode) {
    // An unknown mode returns 0 and leaves the current one in force.
    if (nBkMode != TRANSPARENT && nBkMode != OPAQUE) {
        return 0;
    }
    return std::exchange(m_pState->nBkMode, nBkMode);
}
int CDC::GetBkMode() const {
    return m_pState->nBkMode;
}

int CDC::SaveDC() {
    CDCState& s = *m_pState;
    s.saves.push_back(CDCSaved{s.hPen, s.hBrush, s.hFont, s.crText, s.crBack, s.nBkMode,
                               s.ptViewport, s.rcClip, s.ptCurrent});
    // The level is the depth after the push, so the first save returns 1. RestoreDC accepts this
    // number.
    return static_cast<int>(s.saves.size());
}

BOOL CDC::RestoreDC(int nSavedDC) {
    CDCState& s = *m_pState;
    // Negative numbers count back from the newest level: with three saved, -1 gives 3 + 1 - 1 = 3
    // and -3 gives 1. Zero fails the range test below.
    int nLevel = nSavedDC < 0 ? static_cast<int>(s.saves.size()) + 1 + nSavedDC : nSavedDC;
    if (nLevel < 1 || nLevel > static_cast<int>(s.saves.size())) {
        return FALSE;
    }
    // A copy, not a reference, because the resize destroys the element.
    const CDCSaved saved = s.saves[static_cast<size_t>(nLevel - 1)];
    // Drops the restored level and those above it: restoring level 2 of 3 leaves one.
    s.saves.resize(static_cast<size_t>(nLevel - 1));
    s.hPen = saved.hPen;
    s.hBrush = saved.hBrush;
    s.hFont = saved.hFont;
    s.crText = saved.crText;
    s.crBack = saved.crBack;
    s.nBkMode = saved.nBkMode;
    s.ptViewport = saved.ptViewport;
    s.rcClip = saved.rcClip;
    s.ptCurrent = saved.ptCurrent;
    return TRUE;
}

int CDC::IntersectClipRect(const RECT& rc) {
    CDCState& s = *m_pState;
    if (s.pSurface == nullptr) {
        return ERROR;
    }
    CRect rcNew;
    // The clip can only shrink here; RestoreDC or a new AttachSurface widens it. As it is held in
    // surface coordinates, later viewport moves do not shift it.
    rcNew.IntersectRect(s.rcClip, s.ToSurface(rc));
    s.rcClip = rcNew;
    return rcNew.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
    return IntersectClipRect(CRect(x1, y1, x2, y2));
}

int CDC::GetClipBox(RECT* pRect) const {
    const CDCState& s = *m_pState;
    if (s.pSurface == nullptr) {
        return ERROR;
    }
    CRect rc = s.rcClip;
    // The clip is turned back into the caller's coordinates; an empty one has no position to
    // convert.
    if (!rc.IsRectEmpty()) {
        rc.OffsetRect(-s.Origin().x, -s.Origin().y);
    }
    if (pRect != nullptr) {
        *pRect = rc;
    }
    return rc.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    CPoint ptOld = m_pState->ptViewport;
    // Affects later drawing only: the clip and the pixels already drawn stay where they are.
    m_pState->ptViewport.Offset(dx, dy);
    return ptOld;
}

CPoint CDC::SetViewportOrg(int x, int y) {
    return std::exchange(m_pState->ptViewport, CPoint(x, y));
}

CPoint CDC::GetViewportOrg() const {
    return m_pState->ptViewport;
}

namespace {

// Fills rc (surface coordinates) within the clip.
void FillClipped(CDCState& s, const CRect& rc, COLORREF cr) {
    CRect rcDraw;
    if (s.pSurface != nullptr && rcDraw.IntersectRect(rc, s.rcClip)) {
        s.pSurface->FillRect(rcDraw, cr);
    }
}

// Takes surface coordinates, so callers add Origin() first.
void PlotClipped(CDCState& s, int x, int y, COLORREF cr) {
    if (s.pSurface != nullptr && s.rcClip.PtInRect(CPoint(x, y))) {
        s.pSurface->SetPixel(x, y, cr);
    }
}

void InvertClipped(CDCState& s, int x, int y) {
    if (s.pSurface != nullptr && s.rcClip.PtInRect(CPoint(x, y))) {
        COLORREF cr = s.pSurface->GetPixel(x, y);
        // Flips the three colour bytes and leaves the top one alone: 0x00C0C0C0 becomes
        // 0x003F3F3F, and a second pass restores it.
        s.pSurface->SetPixel(x, y, cr ^ 0x00FFFFFFu);
    }
}

}  // namespace

void CDC::FillRect(const RECT* pRect, HBRUSH hBrush) {
    // A brush marked m_bNull paints nothing, and that is not an error.
    if (pRect == nullptr || hBrush == nullptr || hBrush->m_bNull) {
        return;
    }
    FillClipped(*m_pState, m_pState->ToSurface(*pRect), hBrush->m_crColour);
}

void CDC::FillRect(const RECT* pRect, CBrush* pBrush) {
    FillRect(pRect, pBrush != nullptr ? static_cast<HBRUSH>(*pBrush) : nullptr);
}

void CDC::FillSolidRect(const RECT* pRect, COLORREF crColour) {
    if (pRect != nullptr) {
        FillClipped(*m_pState, m_pState->ToSurface(*pRect), crColour);
    }
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF crColour) {
    CRect rc(x, y, x + cx, y + cy);
    FillSolidRect(&rc, crColour);
}

void CDC::FrameRect(const RECT* pRect, HBRUSH hBrush) {
    if (pRect == nullptr || hBrush == nullptr || hBrush->m_bNull) {
        return;
    }
    CRect rc = m_pState->ToSurface(*pRect);
    // Needed because the one-pixel strips have a fixed thickness: a rectangle of zero width would
    // still get a visible column.
    if (rc.IsRectEmpty()) {
        return;
    }
    COLORREF cr = hBrush->m_crColour;
    FillClipped(*m_pState, CRect(rc.left, rc.top, rc.right, rc.top + 1), cr);
    FillClipped(*m_pState, CRect(rc.left, rc.bottom - 1, rc.right, rc.bottom), cr);
    FillClipped(*m_pState, CRect(rc.left, rc.top, rc.left + 1, rc.bottom), cr);
    FillClipped(*m_pState, CRect(rc.right - 1, rc.top, rc.right, rc.bottom), cr);
}

void CDC::FrameRect(const RECT* pRect, CBrush* pBrush) {
    FrameRect(pRect, pBrush != nullptr ? static_cast<HBRUSH>(*pBrush) : nullptr);
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) {
    CDCState& s = *m_pState;
    if (s.pSurface == nullptr) {
        return FALSE;
    }
    CRect rc = Normalised(x1, y1, x2, y2);
    bool bPen = s.hPen != nullptr && s.hPen->m_nStyle != PS_NULL;
    // A pen of width 0 still draws one pixel. Without a pen the width is 0, which lets the fill
    // reach the edges.
    int nWidth = bPen ? std::max(1, s.hPen->m_nWidth) : 0;
    CRect rcInside = rc;
    // The border lies inside the rectangle: for (0, 0, 10, 10) and a width of 2, the fill covers 2
    // to 7 and the strips take 0 to 1 and 8 to 9.
    rcInside.DeflateRect(nWidth, nWidth);
    if (s.hBrush != nullptr && !s.hBrush->m_bNull && !rcInside.IsRectEmpty()) {
        // rcInside is still in logical coordinates because FillRect adds the origin itself; the
        // strips below go straight to FillClipped and need converting first.
        FillRect(&rcInside, s.hBrush);
    }
    if (bPen) {
        CRect rcS = s.ToSurface(rc);
        COLORREF cr = s.hPen->m_crColour;
        FillClipped(s, CRect(rcS.left, rcS.top, rcS.right, rcS.top + nWidth), cr);
        FillClipped(s, CRect(rcS.left, rcS.bottom - nWidth, rcS.right, rcS.bottom), cr);
        FillClipped(s, CRect(rcS.left, rcS.top, rcS.left + nWidth, rcS.bottom), cr);
        FillClipped(s, CRect(rcS.right - nWidth, rcS.top, rcS.right, rcS.bottom), cr);
    }
    return TRUE;
}

BOOL CDC::Rectangle(const RECT* pRect) {
    return pRect != nullptr && Rectangle(pRect->left, pRect->top, pRect->right, pRect->bottom);
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) {
    CDCState& s = *m_pState;
    if (s.pSurface == nullptr) {
        return FALSE;
    }
    CRect rc = s.ToSurface(Normalised(x1, y1, x2, y2));
    bool bNoPen = s.hPen == nullptr || s.hPen->m_nStyle == PS_NULL;
    bool bNoFill = s.hBrush == nullptr || s.hBrush->m_bNull;
    // The flags tell the renderer which parts to leave out. The substitute colours and width keep
    // a null pen or brush from being dereferenced.
    DrawSurfaceEllipse(*s.pSurface, s.rcClip, rc, bNoPen, bNoPen ? 0 : s.hPen->m_crColour,
                       bNoPen ? 1 : s.hPen->m_nWidth, bNoFill, bNoFill ? 0 : s.hBrush->m_crColour);
    return TRUE;
}

BOOL CDC::Ellipse(const RECT* pRect) {
    return pRect != nullptr && Ellipse(pRect->left, pRect->top, pRect->right, pRect->bottom);
}

void CDC::InvertRect(const RECT* pRect) {
    CDCState& s = *m_pState;
    CRect rcDraw;
    if (pRect != nullptr && s.pSurface != nullptr &&
        rcDraw.IntersectRect(s.ToSurface(*pRect), s.rcClip)) {
        s.pSurface->InvertRect(rcDraw);
    }
}

void CDC::DrawFocusRect(const RECT* pRect) {
    CDCState& s = *m_pState;
    if (pRect == nullptr || s.pSurface == nullptr) {
        return;
    }
    CRect rc = s.ToSurface(*pRect);
    if (rc.IsRectEmpty()) {
        return;
    }
    // Every other pixel along the border, counted on the surface's grid, so
    // adjacent focus frames line up; each pixel is inverted exactly once.
    for (int x = rc.left; x < rc.right; ++x) {
        // For a surface rectangle (0, 0, 5, 3) this inverts x = 0, 2 and 4 in rows 0 and 2, and
        // the side columns add nothing. Drawing the same frame again removes it.
        if (((x + rc.top) & 1) == 0) {
            InvertClipped(s, x, rc.top);
        }
        // In a frame one pixel high, the top and bottom rows are the same, and a second inversion
        // would undo the first. The right column has a like test for a frame one pixel wide.
        if (rc.bottom - 1 > rc.top && ((x + rc.bottom - 1) & 1) == 0) {
            InvertClipped(s, x, rc.bottom - 1);
        }
    }
    // Leaves out the first and last rows, whose corners the loop above has handled.
    for (int y = rc.top + 1; y < rc.bottom - 1; ++y) {
        if (((rc.left + y) & 1) == 0) {
            InvertClipped(s, rc.left, y);
        }
        if (rc.right - 1 > rc.left && ((rc.right - 1 + y) & 1) == 0) {
            InvertClipped(s, rc.right - 1, y);
        }
    }
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF crTopLeft, COLORREF crBottomRight) {
    // The top and left strips stop one pixel short and the other two run the full length, so the
    // top-right and bottom-left corners take crBottomRight. With x = 0 and cx = 10 the top strip
    // covers 0 to 8.
    FillSolidRect(x, y, cx - 1, 1, crTopLeft);
    FillSolidRect(x, y, 1, cy - 1, crTopLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, crBottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, crBottomRight);
}

void CDC::Draw3dRect(const RECT* pRect, COLORREF crTopLeft, COLORREF crBottomRight) {
    if (pRect != nullptr) {
        Draw3dRect(pRect->left, pRect->top, pRect->right - pRect->left, pRect->bottom - pRect->top,
                   crTopLeft, crBottomRight);
    }
}

BOOL CDC::DrawEdge(RECT* pRect, UINT nEdge, UINT nFlags) {
    if (pRect == nullptr || m_pState->pSurface == nullptr) {
        return FALSE;
    }
    CRect rc(*pRect);
    // Each border is one ring: outer first, then inner.
    struct Ring {
        // The first two fields are the nEdge bits that ask for the ring; the others are system
        // colour indexes for its top-left and bottom-right sides.
        UINT nRaised;
        UINT nSunken;
        int nRaisedTL, nRaisedBR, nSunkenTL, nSunkenBR;
    };
    const Ring rings[2] = {
        {BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNSHADOW,
         COLOR_BTNHIGHLIGHT},
        {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_3DDKSHADOW,
         COLOR_3DLIGHT},
    };
    for (const Ring& ring : rings) {
        // -1 marks a ring that nEdge does not ask for, as 0 is a valid colour index. If both bits
        // of a ring are set, raised wins.
        int nTL = -1, nBR = -1;
        if (nEdge & ring.nRaised) {
            nTL = ring.nRaisedTL;
            nBR = ring.nRaisedBR;
        } else if (nEdge & ring.nSunken) {
            nTL = ring.nSunkenTL;
            nBR = ring.nSunkenBR;
        }
        if (nTL < 0 || rc.IsRectEmpty()) {
            continue;
        }
        COLORREF crTL = GetSysColor(nTL);
        COLORREF crBR = GetSysColor(nBR);
        if (nFlags & BF_TOP) {
            FillSolidRect(rc.left, rc.top, rc.Width() - 1, 1, crTL);
        }
        if (nFlags & BF_LEFT) {
            FillSolidRect(rc.left, rc.top, 1, rc.Height() - 1, crTL);
        }
        if (nFlags & BF_BOTTOM) {
            FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, crBR);
        }
        if (nFlags & BF_RIGHT) {
            FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), crBR);
        }
        // Only the sides that were drawn move inwards, so the next ring sits directly against
        // them. With both rings and all four sides, (0, 0, 20, 20) shrinks to (1, 1, 19, 19) and
        // then to (2, 2, 18, 18).
        if (nFlags & BF_LEFT) {
            ++rc.left;
        }
        if (nFlags & BF_TOP) {
            ++rc.top;
        }
        if (nFlags & BF_RIGHT) {
            --rc.right;
        }
        if (nFlags & BF_BOTTOM) {
            --rc.bottom;
        }
    }
    if ((nFlags & BF_MIDDLE) && !rc.IsRectEmpty()) {
        FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    }
    // Hands the caller the area left inside the border.
    if (nFlags & BF_ADJUST) {
        *pRect = rc;
    }
    return TRUE;
}

CPoint CDC::MoveTo(int x, int y) {
    return std::exchange(m_pState->ptCurrent, CPoint(x, y));
}

CPoint CDC::MoveTo(POINT pt) {
    return MoveTo(pt.x, pt.y);
}

BOOL CDC::LineTo(int x, int y) {
    CDCState& s = *m_pState;
    if (s.pSurface == nullptr) {
        return FALSE;
    }
    CPoint ptFrom = s.ptCurrent;
    // The position moves even when the pen draws nothing, so the next LineTo still starts at the
    // right point.
    s.ptCurrent = CPoint(x, y);
    if (s.hPen == nullptr || s.hPen->m_nStyle == PS_NULL) {
        return TRUE;
    }
    // Bresenham from the current position to the end, the end left out.
    CPoint o = s.Origin();
    int x0 = ptFrom.x + o.x, y0 = ptFrom.y + o.y, x1 = x + o.x, y1 = y + o.y;
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // From (0, 0) to (3, 1), err starts at 3 - 1 = 2 and the loop plots (0, 0), (1, 0) and (2, 1).
    // The point (3, 1) is left for a following line to draw.
    int err = dx + dy;
    int nWidth = std::max(1, s.hPen->m_nWidth);
    // Dots and dashes look alike: every second step is skipped, and the count starts again with
    // each call.
    bool bDotted = s.hPen->m_nStyle == PS_DOT || s.hPen->m_nStyle == PS_DASH;
    int nStep = 0;
    while (x0 != x1 || y0 != y1) {
        if (!bDotted || (nStep & 1) == 0) {
            if (nWidth == 1) {
                PlotClipped(s, x0, y0, s.hPen->m_crColour);
            } else {
                // A thick pen stamps a square around each point: width 3 covers x0 - 1 to x0 + 1,
                // width 2 covers x0 - 1 and x0.
                int nHalf = nWidth / 2;
                FillClipped(s,
                            CRect(x0 - nHalf, y0 - nHalf, x0 - nHalf + nWidth, y0 - nHalf + nWidth),
                            s.hPen->m_crColour);
            }
        }
        ++nStep;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    return TRUE;
}

BOOL CDC::LineTo(POINT pt) {
    return LineTo(pt.x, pt.y);
}

CPoint CDC::GetCurrentPosition() const {
    return m_pState->ptCurrent;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColour) {
    CDCState& s = *m_pState;
    CPoint pt = CPoint(x, y) + s.Origin();
    if (s.pSurface == nullptr || !s.rcClip.PtInRect(pt)) {
        return CLR_INVALID;
    }
    s.pSurface->SetPixel(pt.x, pt.y, crColour);
    return crColour;
}

COLORREF CDC::GetPixel(int x, int y) const {
    const CDCState& s = *m_pState;
    CPoint pt = CPoint(x, y) + s.Origin();
    // Reading obeys the clip as drawing does, so CLR_INVALID may also mean a surface pixel that is
    // clipped away.
    if (s.pSurface == nullptr || !s.rcClip.PtInRect(pt)) {
        return CLR_INVALID;
    }
    return s.pSurface->GetPixel(pt.x, pt.y);
}

int CDC::DrawText(const char* pszText, int nCount, RECT* pRect, UINT nFormat) {
    CDCState& s = *m_pState;
    if (pRect == nullptr || pszText == nullptr) {
        return 0;
    }
    // DT_CALCRECT only measures, so it works on a context that has no surface yet.
    if (s.pSurface == nullptr && !(nFormat & DT_CALCRECT)) {
        return 0;
    }
    CRect rc = s.ToSurface(*pRect);
    CTextTarget target{s.pSurface, s.rcClip, s.crText, s.nBkMode == OPAQUE, s.crBack};
    int nHeight = RenderDrawText(target, s.hFont, pszText, nCount, rc, nFormat);
    // The measured rectangle comes back in surface coordinates, so the origin is taken off again.
    // Without DT_CALCRECT the caller's rectangle is not written.
    if (nFormat & DT_CALCRECT) {
        rc.OffsetRect(-s.Origin().x, -s.Origin().y);
        *pRect = rc;
    }
    return nHeight;
}

int CDC::DrawText(const CString& strText, RECT* pRect, UINT nFormat) {
    return DrawText(strText.GetString(), strText.GetLength(), pRect, nFormat);
}

BOOL CDC::TextOut(int x, int y, const char* pszText, int nCount) {
    CDCState& s = *m_pState;
    if (s.pSurface == nullptr || pszText == nullptr) {
        return FALSE;
    }
    CPoint pt = CPoint(x, y) + s.Origin();
    CTextTarget target{s.pSurface, s.rcClip, s.crText, s.nBkMode == OPAQUE, s.crBack};
    RenderTextOut(target, s.hFont, pt.x, pt.y, pszText, nCount);
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const CString& strText) {
    return TextOut(x, y, strText.GetString(), strText.GetLength());
}

CSize CDC::GetTextExtent(const char* pszText, int nCount) const {
    // Depends on the selected font, not on a surface, so text can be measured before one is
    // attached.
    return MeasureTextLine(m_pState->hFont, pszText != nullptr ? pszText : "", nCount);
}

CSize CDC::GetTextExtent(const CString& strText) const {
    return GetTextExtent(strText.GetString(), strText.GetLength());
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* pMetrics) const {
    if (pMetrics == nullptr) {
        return FALSE;
    }
    GetFontTextMetrics(m_pState->hFont, pMetrics);
    return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int cx, int cy, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
    CDCState& s = *m_pState;
    if (s.pSurface == nullptr || cx <= 0 || cy <= 0) {
        return FALSE;
    }
    // These three codes work on the destination alone, so pSrcDC may be null for them.
    bool bNeedsSource = dwRop != BLACKNESS && dwRop != WHITENESS && dwRop != DSTINVERT;
    const CSurface* pSrc = nullptr;
    CPoint ptSrcOrigin;
    if (bNeedsSource) {
        if (pSrcDC == nullptr || pSrcDC->m_pState->pSurface == nullptr) {
            return FALSE;
        }
        pSrc = pSrcDC->m_pState->pSurface;
        ptSrcOrigin = pSrcDC->m_pState->Origin();
    }
    // Any other raster code is refused before a pixel is changed.
    if (dwRop != SRCCOPY && dwRop != SRCAND && dwRop != SRCPAINT && dwRop != SRCINVERT &&
        bNeedsSource) {
        return FALSE;
    }
    // Copy through a buffer, so a blit within one surface reads the old pixels.
    std::vector<COLORREF> source;
    if (pSrc != nullptr) {
        // The cast comes before the multiplication, so the product is formed in size_t and not in
        // int.
        source.resize(static_cast<size_t>(cx) * cy);
        for (int j = 0; j < cy; ++j) {
            for (int i = 0; i < cx; ++i) {
                // Reads the source surface directly: the source context's origin applies, its clip
                // does not.
                source[static_cast<size_t>(j) * cx + i] =
                    pSrc->GetPixel(xSrc + ptSrcOrigin.x + i, ySrc + ptSrcOrigin.y + j);
            }
        }
    }
    CPoint o = s.Origin();
    for (int j = 0; j < cy; ++j) {
        for (int i = 0; i < cx; ++i) {
            int xd = x + o.x + i, yd = y + o.y + j;
            if (!s.rcClip.PtInRect(CPoint(xd, yd))) {
                continue;
            }
            COLORREF crDst = s.pSurface->GetPixel(xd, yd);
            // Codes without a source carry 0 here, which gets past the CLR_INVALID test below.
            COLORREF crSrc = pSrc != nullptr ? source[static_cast<size_t>(j) * cx + i] : 0;
            if (crSrc == CLR_INVALID) {
                continue;  // outside the source
            }
            COLORREF cr = crDst;
            switch (dwRop) {
                case SRCCOPY:
                    cr = crSrc;
                    break;
                // SRCAND followed by SRCPAINT gives a masked copy: a white mask pixel keeps the
                // destination and black in the picture then adds nothing, while a black mask pixel
                // clears it to 0 so that the picture's colour shows.
                case SRCAND:
                    cr = crSrc & crDst;
                    break;
                case SRCPAINT:
                    cr = crSrc | crDst;
                    break;
                case SRCINVERT:
                    cr = crSrc ^ crDst;
                    break;
                case DSTINVERT:
                    cr = crDst ^ 0x00FFFFFFu;
                    break;
                case BLACKNESS:
                    cr = RGB(0, 0, 0);
                    break;
                case WHITENESS:
                    cr = RGB(255, 255, 255);
                    break;
                default:
                    break;
            }
            s.pSurface->SetPixel(xd, yd, cr);
        }
    }
    return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
    CDCState& s = *m_pState;
    const CImageResource* pImage = GetCursorImage(hIcon);
    if (s.pSurface == nullptr || pImage == nullptr) {
        return FALSE;
    }
    CPoint o = s.Origin();
    for (int j = 0; j < pImage->m_nHeight; ++j) {
        for (int i = 0; i < pImage->m_nWidth; ++i) {
            // The image is drawn at its own size with (x, y) as its top-left corner, and a
            // transparent pixel leaves the background as it is.
            if (!pImage->IsTransparent(i, j)) {
                PlotClipped(s, x + o.x + i, y + o.y + j, pImage->GetPixel(i, j));
            }
        }
    }
    return TRUE;
}

BOOL CDC::DrawIcon(POINT pt, HICON hIcon) {
    return DrawIcon(pt.x, pt.y, hIcon);
}

BOOL CDC::DrawBitmap(int x, int y, HBITMAP hBitmap, int xSrc, int ySrc, int cx, int cy,
                     COLORREF crTransparent) {
    CDCState& s = *m_pState;
    if (s.pSurface == nullptr || hBitmap == nullptr) {
        return FALSE;
    }
    // Takes the pixels from the bitmap's own surface, so the bitmap need not be selected into a
    // memory context. Unlike BitBlt, it writes each pixel as soon as it is read, without a buffer.
    const CSurface& src = *hBitmap->m_pSurface;
    CPoint o = s.Origin();
    for (int j = 0; j < cy; ++j) {
        for (int i = 0; i < cx; ++i) {
            COLORREF cr = src.GetPixel(xSrc + i, ySrc + j);
            // Points outside the bitmap are skipped, so cx and cy may exceed its size. CLR_NONE
            // switches the transparent colour off; otherwise only an exact match is left out, and
            // a shade one step away is drawn.
            if (cr == CLR_INVALID || (crTransparent != CLR_NONE && cr == crTransparent)) {
                continue;
            }
            PlotClipped(s, x + o.x + i, y + o.y + j, cr);
        }
    }
    return TRUE;
}
