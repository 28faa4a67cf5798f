/*
 * Represents GDI handles as pointers to tagged heap objects, with wrapper classes that free what
 * they created and only borrow what was attached. The wrappers' create methods refuse when an
 * object is already held, then build one and pass it to TakeOwnership. Freeing ends in FreeObject,
 * which picks the concrete type from the kind tag. Stock objects live in one shared block that is
 * never freed, and the global DeleteObject recognises them by address.
 */
#include "platform/ui/Gdi.h"

#include "platform/base/Resource.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/render/Surface.h"

HBITMAP__::HBITMAP__() : HGDIOBJ__{GdiBitmap} {}
// Defined here, where CSurface is a complete type, so that the bitmap's surface can be destroyed.
HBITMAP__::~HBITMAP__() = default;

namespace {

// Keeping the stock objects in one block lets IsStock test a single address range; a member added
// here is covered without further change.
struct CStockObjects {
    HBRUSH__ white{{GdiBrush}, FALSE, RGB(255, 255, 255)};
    HBRUSH__ ltgray{{GdiBrush}, FALSE, RGB(192, 192, 192)};
    HBRUSH__ gray{{GdiBrush}, FALSE, RGB(128, 128, 128)};
    HBRUSH__ dkgray{{GdiBrush}, FALSE, RGB(64, 64, 64)};
    HBRUSH__ black{{GdiBrush}, FALSE, RGB(0, 0, 0)};
    HBRUSH__ hollow{{GdiBrush}, TRUE, RGB(0, 0, 0)};
    HPEN__ whitePen{{GdiPen}, PS_SOLID, 1, RGB(255, 255, 255)};
    HPEN__ blackPen{{GdiPen}, PS_SOLID, 1, RGB(0, 0, 0)};
    HPEN__ nullPen{{GdiPen}, PS_NULL, 1, RGB(0, 0, 0)};
    HFONT__ dialogFont{{GdiFont}, "MS Sans Serif", -11, FW_NORMAL, FALSE, FALSE};
    HFONT__ systemFont{{GdiFont}, "System", -13, FW_BOLD, FALSE, FALSE};
};

CStockObjects& Stock() {
    // Never deleted, so stock handles stay valid even while other static objects are being
    // destroyed at exit.
    static CStockObjects* s_pStock = new CStockObjects;
    return *s_pStock;
}

bool IsStock(HGDIOBJ hObject);

}  // namespace

// Repeated calls return the same shared object. An unknown index gives null.
HGDIOBJ GetStockObject(int nObject) {
    CStockObjects& s = Stock();
    switch (nObject) {
        case WHITE_BRUSH:
            return &s.white;
        case LTGRAY_BRUSH:
            return &s.ltgray;
        case GRAY_BRUSH:
            return &s.gray;
        case DKGRAY_BRUSH:
            return &s.dkgray;
        case BLACK_BRUSH:
            return &s.black;
        case NULL_BRUSH:
            return &s.hollow;
        case WHITE_PEN:
            return &s.whitePen;
        case BLACK_PEN:
            return &s.blackPen;
        case NULL_PEN:
            return &s.nullPen;
        case ANSI_VAR_FONT:
        case DEFAULT_GUI_FONT:
            return &s.dialogFont;
        case SYSTEM_FONT:
            return &s.systemFont;
        default:
            return nullptr;
    }
}

HFONT GetDialogFont() {
    return &Stock().dialogFont;
}

namespace {

bool IsStock(HGDIOBJ hObject) {
    const char* p = reinterpret_cast<const char*>(hObject);
    const char* pBegin = reinterpret_cast<const char*>(&Stock());
    // Compares against the whole block, so it needs no list of the single objects.
    return p >= pBegin && p < pBegin + sizeof(CStockObjects);
}

// The object must be deleted as the type it was created as, so that its own members are destroyed.
// An unknown kind is left alone.
void FreeObject(HGDIOBJ hObject) {
    switch (hObject->m_nKind) {
        case GdiPen:
            delete static_cast<HPEN>(hObject);
            break;
        case GdiBrush:
            delete static_cast<HBRUSH>(hObject);
            break;
        case GdiFont:
            delete static_cast<HFONT>(hObject);
            break;
        case GdiBitmap:
            delete static_cast<HBITMAP>(hObject);
            break;
        default:
            break;
    }
}

}  // namespace

CGdiObject::~CGdiObject() {
    DeleteObject();
}

// Returns TRUE only when an object was really freed. A borrowed one is just let go, which gives
// FALSE although the wrapper is empty afterwards.
BOOL CGdiObject::DeleteObject() {
    if (m_hObject == nullptr) {
        return FALSE;
    }
    BOOL bOwned = m_bOwned;
    if (m_bOwned) {
        FreeObject(m_hObject);
    }
    m_hObject = nullptr;
    m_bOwned = false;
    return bOwned;
}

// Borrows the handle: the caller still has to keep it alive and free it. Refused while another
// object is held, which would otherwise be lost.
BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    if (m_hObject != nullptr || hObject == nullptr) {
        return FALSE;
    }
    m_hObject = hObject;
    m_bOwned = false;
    return TRUE;
}

// Ownership goes with the handle. If the wrapper had created the object, the caller must now free
// it.
HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ hObject = m_hObject;
    m_hObject = nullptr;
    m_bOwned = false;
    return hObject;
}

// Overwrites the held pointer without freeing it, so callers first make sure that the wrapper is
// empty.
void CGdiObject::TakeOwnership(HGDIOBJ hObject) {
    m_hObject = hObject;
    m_bOwned = true;
}

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColour) {
    CreatePen(nPenStyle, nWidth, crColour);
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColour) {
    if (m_hObject != nullptr) {
        return FALSE;
    }
    // The scope operator is needed because the member of the same name hides the global function.
    TakeOwnership(::CreatePen(nPenStyle, nWidth, crColour));
    return TRUE;
}

CBrush::CBrush(COLORREF crColour) {
    CreateSolidBrush(crColour);
}

BOOL CBrush::CreateSolidBrush(COLORREF crColour) {
    if (m_hObject != nullptr) {
        return FALSE;
    }
    TakeOwnership(::CreateSolidBrush(crColour));
    return TRUE;
}

BOOL CFont::CreateFont(int nHeight, int /*nWidth*/, int /*nEscapement*/, int /*nOrientation*/,
                       int nWeight, BYTE bItalic, BYTE bUnderline, BYTE /*cStrikeOut*/,
                       BYTE /*nCharSet*/, BYTE /*nOutPrecision*/, BYTE /*nClipPrecision*/,
                       BYTE /*nQuality*/, BYTE /*nPitchAndFamily*/, const char* pszFacename) {
    if (m_hObject != nullptr) {
        return FALSE;
    }
    // Only height, weight, italic, underline and face name are kept. A weight of 0 becomes
    // FW_NORMAL and a null face name an empty one.
    auto* pFont = new HFONT__{{GdiFont},
                              pszFacename != nullptr ? pszFacename : "",
                              nHeight,
                              nWeight == 0 ? FW_NORMAL : nWeight,
                              bItalic ? TRUE : FALSE,
                              bUnderline ? TRUE : FALSE};
    TakeOwnership(pFont);
    return TRUE;
}

BOOL CFont::CreatePointFont(int nPointSize, const char* pszFaceName) {
    // Tenths of a point at 96 pixels per inch, rounded to the nearest pixel.
    int nPixels = (nPointSize * 96 + 360) / 720;
    // The negative height asks for the character height rather than the cell height. A size of 80,
    // 8 points, gives (7680 + 360) / 720 = 11 and so a height of -11.
    return CreateFont(-nPixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, pszFaceName);
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
    if (m_hObject != nullptr) {
        return FALSE;
    }
    const CImageResource* pImage = AfxFindBitmap(nIDResource);
    // Sizes below 1 are refused before a surface is made from them.
    if (pImage == nullptr || pImage->m_nWidth < 1 || pImage->m_nHeight < 1) {
        return FALSE;
    }
    auto* pBitmap = new HBITMAP__;
    pBitmap->m_pSurface = std::make_unique<CSurface>(pImage->m_nWidth, pImage->m_nHeight);
    for (int y = 0; y < pImage->m_nHeight; ++y) {
        for (int x = 0; x < pImage->m_nWidth; ++x) {
            // The pixels are copied, so drawing into the bitmap does not alter the resource.
            pBitmap->m_pSurface->SetPixel(x, y, pImage->GetPixel(x, y));
        }
    }
    TakeOwnership(pBitmap);
    return TRUE;
}

BOOL CBitmap::CreateBitmap(int cx, int cy) {
    // The size is checked before anything is allocated, so a refused call leaves the wrapper empty
    // and usable for another try.
    if (m_hObject != nullptr || cx < 1 || cy < 1 || cx > CSurface::kMaxSide ||
        cy > CSurface::kMaxSide) {
        return FALSE;
    }
    auto* pBitmap = new HBITMAP__;
    pBitmap->m_pSurface = std::make_unique<CSurface>(cx, cy);
    TakeOwnership(pBitmap);
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* /*pDC*/, int cx, int cy) {
    // The DC plays no part: bitmaps made here share one format, which GetBitmap reports as 32 bits
    // a pixel.
    return CreateBitmap(cx, cy);
}

// The structure is cleared first, so fields not set below, the pointer to the bits among them,
// read as zero.
int CBitmap::GetBitmap(BITMAP* pBitmap) const {
    HBITMAP hBitmap = *this;
    if (hBitmap == nullptr || pBitmap == nullptr) {
        return FALSE;
    }
    *pBitmap = BITMAP{};
    pBitmap->bmWidth = hBitmap->m_pSurface->GetWidth();
    pBitmap->bmHeight = hBitmap->m_pSurface->GetHeight();
    pBitmap->bmWidthBytes = hBitmap->m_pSurface->GetStride();
    pBitmap->bmPlanes = 1;
    pBitmap->bmBitsPixel = 32;
    return TRUE;
}

CSize CBitmap::GetSize() const {
    HBITMAP hBitmap = *this;
    if (hBitmap == nullptr) {
        return CSize(0, 0);
    }
    return CSize(hBitmap->m_pSurface->GetWidth(), hBitmap->m_pSurface->GetHeight());
}

COLORREF CBitmap::GetPixel(int x, int y) const {
    HBITMAP hBitmap = *this;
    // CLR_INVALID stands for a wrapper without a bitmap.
    return hBitmap != nullptr ? hBitmap->m_pSurface->GetPixel(x, y) : CLR_INVALID;
}

HPEN CreatePen(int nPenStyle, int nWidth, COLORREF crColour) {
    // A width below 1 becomes 1, so a pen asked for with width 0 still draws one pixel.
    return new HPEN__{{GdiPen}, nPenStyle, nWidth < 1 ? 1 : nWidth, crColour};
}

HBRUSH CreateSolidBrush(COLORREF crColour) {
    return new HBRUSH__{{GdiBrush}, FALSE, crColour};
}

// Stock objects and system-colour brushes report TRUE although nothing is freed, so callers can
// delete any handle without asking where it came from. Objects still owned by a wrapper must not
// be passed, or the wrapper would free them a second time.
BOOL DeleteObject(HGDIOBJ hObject) {
    if (hObject == nullptr) {
        return FALSE;
    }
    if (!IsStock(hObject)) {
        // System-colour brushes live in their own table and are not ours to free.
        if (!IsSysColorBrush(hObject)) {
            FreeObject(hObject);
        }
    }
    return TRUE;
}
