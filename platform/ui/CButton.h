// CButton and CBitmapButton: the object side of button controls.
//
// CButton wraps a window of the "Button" class (its behaviour is the class
// procedure's, ButtonClass.h; its look is drawn by ControlDraw.h). An
// owner-drawn button (BS_OWNERDRAW) sends WM_DRAWITEM to its parent; when the
// parent leaves it unhandled, it comes back to the CButton's DrawItem.
//
// CBitmapButton is an owner-drawn button that shows one of four bitmaps by
// its state: pressed, else disabled, else focused, else normal (a missing
// pressed, focused or disabled bitmap falls back to the normal one). It owns
// its bitmaps. The window must have BS_OWNERDRAW. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/OwnerDraw.h"

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)

public:
    CButton();
    ~CButton() override;

    // A child button; dwStyle gives the BS_ kind. FALSE when creation fails.
    BOOL Create(const char* pszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID);

    int GetCheck() const;
    void SetCheck(int nCheck);
    UINT GetState() const;
    void SetState(BOOL bHighlight);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);

    // Draws an owner-drawn button; the base draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CBitmapButton : public CButton {
    DECLARE_DYNAMIC(CBitmapButton)

public:
    CBitmapButton();
    ~CBitmapButton() override;

    // Loads the four bitmaps from the resource chain (0: none). FALSE, with
    // the normal bitmap not loaded, when nIDBitmapResource is missing; a
    // missing other bitmap is left out (the normal one stands in).
    BOOL LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel = 0,
                     UINT nIDBitmapResourceFocus = 0, UINT nIDBitmapResourceDisabled = 0);
    // Resizes the button to its normal bitmap, keeping its top-left corner.
    void SizeToContent();

    // Picks the bitmap by the state in lpDIS and draws it at the item's
    // top-left corner.
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;
};

FERRY_END_EXPORTS
