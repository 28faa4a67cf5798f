/*
 * Paints the static and button classes, and gives other controls a plain framed look.
 * StaticDrawingProc serves the statics: WM_NCCREATE attaches the data object that WM_CREATE, the
 * icon messages and PaintStatic later fetch through GetWindowData. PaintButton chooses a painter
 * by the type bits of the style and holds the one BeginPaint and EndPaint pair around it. Text is
 * drawn through DrawControlText, which puts back the text colour and background mode it changes.
 */
#include "platform/ui/ControlDraw.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/base/CString.h"
#include "platform/ui/ButtonClass.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/CursorIcon.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowManager.h"
#include "platform/ui/WindowStyles.h"

namespace {

// Readers fetch this with dynamic_cast, so a window without data, or with data of another class,
// counts as having no icon. The handle is stored but not freed here; STM_SETICON hands the
// replaced one back to its sender.
class CStaticData : public CWindowData {
public:
    HICON m_hIcon = nullptr;
};

DWORD StyleOf(HWND hWnd) {
    return static_cast<DWORD>(GetWindowLongPtr(hWnd, GWL_STYLE));
}

// Reads the text from the window object itself, so painting sends no WM_GETTEXT. A handle the
// manager does not know gives an empty string.
CString TextOf(HWND hWnd) {
    CWindowObject* pObject = CWindowManager::Get().Find(hWnd);
    return pObject != nullptr ? pObject->m_strText : CString();
}

bool Enabled(HWND hWnd) {
    return CWindowManager::Get().IsDrawnEnabled(hWnd) != FALSE;
}

// Types other than the icon and the three text alignments draw nothing, yet still pass through
// BeginPaint and EndPaint.
void PaintStatic(HWND hWnd) {
    PAINTSTRUCT ps;
    CDC* pDC = CDC::FromHandle(BeginPaint(hWnd, &ps));
    DWORD dwStyle = StyleOf(hWnd);
    CRect rc;
    GetClientRect(hWnd, &rc);
    UINT nType = dwStyle & SS_TYPEMASK;
    if (nType == SS_ICON) {
        auto* pData = dynamic_cast<CStaticData*>(GetWindowData(hWnd));
        if (pData != nullptr && pData->m_hIcon != nullptr) {
            pDC->DrawIcon(0, 0, pData->m_hIcon);
        }
    } else if (nType == SS_LEFT || nType == SS_CENTER || nType == SS_RIGHT) {
        // DT_LEFT is zero, so SS_LEFT needs no branch of its own below.
        UINT nFormat = DT_WORDBREAK | DT_EXPANDTABS;
        if (nType == SS_CENTER) {
            nFormat |= DT_CENTER;
        } else if (nType == SS_RIGHT) {
            nFormat |= DT_RIGHT;
        }
        // Without this flag DrawText takes an ampersand as the mark of an underlined letter; with
        // it "R&D" shows as written.
        if (dwStyle & SS_NOPREFIX) {
            nFormat |= DT_NOPREFIX;
        }
        DrawControlText(*pDC, TextOf(hWnd).GetString(), rc, nFormat, Enabled(hWnd),
                        GetSysColor(COLOR_WINDOWTEXT));
    }
    EndPaint(hWnd, &ps);
}

// The button's check box or radio glyph in the 13 by 13 square at (x, y).
void DrawCheckGlyph(CDC& dc, int x, int y, bool bRadio, int nCheck, bool bPushed, bool bEnabled) {
    COLORREF crInside =
        (bPushed || !bEnabled) ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW);
    COLORREF crMark = bEnabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
    if (!bRadio) {
        CRect rcBox(x, y, x + 13, y + 13);
        // BF_ADJUST shrinks rcBox past the two-pixel edge, so the 13 by 13 square leaves 9 by 9
        // for the fill, from x + 2 up to x + 11.
        dc.DrawEdge(&rcBox, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        dc.FillSolidRect(&rcBox, crInside);
        if (nCheck != 0) {
            // A tick three pixels thick: down from (3, 5) to (5, 7), up to (9, 3).
            COLORREF cr = nCheck == BST_INDETERMINATE ? GetSysColor(COLOR_GRAYTEXT) : crMark;
            // The strokes meet without a gap: i = 2 takes the first branch and gives row 7, i = 3
            // takes the second and gives 7 - 1 = 6. The three-pixel strips reach down to row 9,
            // still inside the box's edge.
            for (int i = 0; i < 7; ++i) {
                int xi = x + 3 + i;
                int yi = i < 3 ? y + 5 + i : y + 7 - (i - 2);
                dc.FillSolidRect(xi, yi, 1, 3, cr);
            }
        }
        return;
    }
    // The round glyph: shadowed ring, light ring, the inside, and the dot.
    CPen penShadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen penLight(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CBrush brInside(crInside);
    CPen* pOldPen = dc.SelectObject(&penLight);
    CBrush* pOldBrush = dc.SelectObject(&brInside);
    // This ellipse fills the inside and is one pixel larger than the shadow ring drawn next from
    // the same corner, so the highlight stays visible at the lower right. The null brush then
    // keeps the second ellipse to its outline.
    dc.Ellipse(x, y, x + 12, y + 12);
    dc.SelectObject(&penShadow);
    CBrush* pHollow = dynamic_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
    (void)pHollow;  // the old brush is restored below
    dc.Ellipse(x, y, x + 11, y + 11);
    if (nCheck != 0) {
        CBrush brDot(crMark);
        CPen penDot(PS_SOLID, 1, crMark);
        dc.SelectObject(&brDot);
        dc.SelectObject(&penDot);
        dc.Ellipse(x + 4, y + 4, x + 8, y + 8);
        // The dot's pen and brush are destroyed at the end of this block, so the original objects
        // must be back in the context before that.
        dc.SelectObject(pOldPen);
        dc.SelectObject(pOldBrush);
        return;
    }
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldBrush);
}

// Leaves the whole look to the parent; without a parent nothing is drawn. The structure can live
// on the stack because SendMessage returns only after the parent has handled it. A null pData
// counts as not pushed.
void PaintOwnerDrawButton(HWND hWnd, CDC& dc, const CRect& rc, const CButtonData* pData) {
    HWND hParent = GetParent(hWnd);
    if (hParent == nullptr) {
        return;
    }
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hWnd));
    dis.itemID = 0;
    // Every paint asks for the entire button, so a change of focus or of the pushed state arrives
    // as a full redraw with new itemState bits.
    dis.itemAction = ODA_DRAWENTIRE;
    if (pData != nullptr && pData->m_bPushed) {
        dis.itemState |= ODS_SELECTED;
    }
    if (GetFocus() == hWnd) {
        dis.itemState |= ODS_FOCUS;
    }
    if (!Enabled(hWnd)) {
        dis.itemState |= ODS_DISABLED;
    }
    dis.hwndItem = hWnd;
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = rc;
    SendMessage(hParent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// rc is a copy because the default button's frame shrinks it for all later steps. A 75 by 23
// default button goes on with (1, 1, 74, 22), and its focus rectangle becomes (4, 4, 71, 19).
void PaintPushButton(HWND hWnd, CDC& dc, CRect rc, const CButtonData* pData, bool bDefault) {
    bool bPushed = pData != nullptr && pData->m_bPushed;
    bool bFocus = GetFocus() == hWnd;
    dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    if (bDefault) {
        CBrush brFrame(GetSysColor(COLOR_WINDOWFRAME));
        dc.FrameRect(&rc, &brFrame);
        rc.DeflateRect(1, 1);
    }
    if (bPushed) {
        CBrush brShadow(GetSysColor(COLOR_BTNSHADOW));
        dc.FrameRect(&rc, &brShadow);
    } else {
        CRect rcEdge = rc;
        dc.DrawEdge(&rcEdge, EDGE_RAISED, BF_RECT);
    }
    CRect rcText = rc;
    if (bPushed) {
        // The caption moves with the push, while the focus rectangle below is taken from rc and
        // stays in place.
        rcText.OffsetRect(1, 1);
    }
    DrawControlText(dc, TextOf(hWnd).GetString(), rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                    Enabled(hWnd), GetSysColor(COLOR_BTNTEXT));
    if (bFocus) {
        CRect rcFocus = rc;
        rcFocus.DeflateRect(3, 3);
        dc.DrawFocusRect(&rcFocus);
    }
}

void PaintCheckOrRadio(HWND hWnd, CDC& dc, const CRect& rc, const CButtonData* pData, bool bRadio) {
    int nCheck = pData != nullptr ? pData->m_nCheck : 0;
    bool bPushed = pData != nullptr && pData->m_bPushed;
    bool bEnabled = Enabled(hWnd);
    // A multi-line box wraps its text from the top, its glyph beside the first line.
    const bool bMultiLine = (StyleOf(hWnd) & BS_MULTILINE) != 0;
    // Centres the 13-pixel glyph: a height of 20 puts it (20 - 13) / 2 = 3 pixels down. In a box
    // lower than the glyph the offset turns negative and the glyph starts above the top.
    int yGlyph = bMultiLine ? rc.top + 1 : rc.top + (rc.Height() - 13) / 2;
    DrawCheckGlyph(dc, rc.left, yGlyph, bRadio, nCheck, bPushed, bEnabled);
    // The text starts after the 13 pixels of the glyph and a gap of four.
    CRect rcText(rc.left + 17, rc.top, rc.right, rc.bottom);
    CString strText = TextOf(hWnd);
    DrawControlText(dc, strText.GetString(), rcText,
                    bMultiLine ? DT_LEFT | DT_WORDBREAK : DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                    bEnabled, GetSysColor(COLOR_BTNTEXT));
    if (GetFocus() == hWnd && !strText.IsEmpty()) {
        // Around the text as it is laid out: every wrapped line from the top
        // of a multi-line box, the one line centred otherwise.
        CRect rcFocus = rcText;
        // DT_CALCRECT draws nothing; it rewrites rcFocus to the size of the text. The flags must
        // match those of the drawing above, or the frame would not fit the wrapped lines.
        dc.DrawText(strText, &rcFocus,
                    bMultiLine ? DT_LEFT | DT_WORDBREAK | DT_CALCRECT
                               : DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        int nHeight = rcFocus.Height();
        // The measured rectangle starts at the top, so a single line has to be centred again: 13
        // pixels of text in a height of 20 start 3 pixels down.
        rcFocus.top = bMultiLine ? rcText.top : rcText.top + (rcText.Height() - nHeight) / 2;
        rcFocus.bottom = rcFocus.top + nHeight;
        rcFocus.InflateRect(1, 0);
        // Text measured from 17 to 57 is widened to 16 and 58, then to 59 on the right, but not
        // past the control. The intersection also trims text that is taller than the control.
        rcFocus.right = std::min<LONG>(rcFocus.right + 1, rc.right);
        rcFocus.IntersectRect(rcFocus, rc);
        dc.DrawFocusRect(&rcFocus);
    }
}

void PaintGroupBox(HWND hWnd, CDC& dc, const CRect& rc) {
    CString strText = TextOf(hWnd);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    // The top line of the frame runs through the middle of the caption: a text height of 13 puts
    // it 6 pixels down.
    int yLine = rc.top + tm.tmHeight / 2;
    // An etched frame: a shadow line with a highlight line inside it.
    CRect rcFrame(rc.left, yLine, rc.right, rc.bottom);
    // Both rectangles are one pixel smaller than the frame and the second is offset by one, so
    // together they just fill it: at a width of 100 they cover columns 0 to 98 and 1 to 99.
    dc.Draw3dRect(rcFrame.left, rcFrame.top, rcFrame.Width() - 1, rcFrame.Height() - 1,
                  GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
    dc.Draw3dRect(rcFrame.left + 1, rcFrame.top + 1, rcFrame.Width() - 1, rcFrame.Height() - 1,
                  GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNHIGHLIGHT));
    if (strText.IsEmpty()) {
        return;
    }
    CRect rcText(rc.left + 8, rc.top, rc.right - 8, rc.top + tm.tmHeight);
    CRect rcCalc = rcText;
    dc.DrawText(strText, &rcCalc, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    // The caption interrupts the frame, with a pixel or two either side.
    CRect rcGap(rcText.left - 2, rc.top, std::min<LONG>(rcCalc.right + 2, rc.right), rcText.bottom);
    // Has to come after the frame, which it cuts, and before the caption, which is drawn
    // transparently over it. The rest of the inside is not painted here.
    dc.FillSolidRect(&rcGap, GetSysColor(COLOR_BTNFACE));
    DrawControlText(dc, strText.GetString(), rcText, DT_LEFT | DT_SINGLELINE, Enabled(hWnd),
                    GetSysColor(COLOR_BTNTEXT));
}

}  // namespace

// rc is taken by value, so the shifted drawing does not disturb the caller's rectangle. Null or
// empty text returns before the context is touched.
void DrawControlText(CDC& dc, const char* pszText, RECT rc, UINT nFormat, BOOL bEnabled,
                     COLORREF crText) {
    if (pszText == nullptr || pszText[0] == '\0') {
        return;
    }
    // In opaque mode the grey pass would cover the highlight drawn before it with its background.
    int nOldMode = dc.SetBkMode(TRANSPARENT);
    COLORREF crOld = dc.GetTextColor();
    if (bEnabled) {
        dc.SetTextColor(crText);
        dc.DrawText(pszText, -1, &rc, nFormat);
    } else {
        // Embossed: a highlight one pixel down and right, the grey on top.
        RECT rcLight = rc;
        rcLight.left += 1;
        rcLight.top += 1;
        rcLight.right += 1;
        rcLight.bottom += 1;
        dc.SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
        dc.DrawText(pszText, -1, &rcLight, nFormat);
        dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
        dc.DrawText(pszText, -1, &rc, nFormat);
    }
    dc.SetTextColor(crOld);
    dc.SetBkMode(nOldMode);
}

// FALSE means the caller goes on with its own handling, even where work was done here, as at
// creation; *pResult is then left unset.
BOOL StaticDrawingProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (nMsg) {
        case WM_NCCREATE: {
            auto pData = std::make_unique<CStaticData>();
            const auto* pCreate = reinterpret_cast<const CREATESTRUCT*>(lParam);
            // For an icon static the creation parameter is the icon's number, not a pointer to
            // anything; zero leaves the icon null.
            if (pCreate != nullptr && (pCreate->style & SS_TYPEMASK) == SS_ICON &&
                pCreate->lpCreateParams != nullptr) {
                UINT nIcon =
                    static_cast<UINT>(reinterpret_cast<uintptr_t>(pCreate->lpCreateParams));
                pData->m_hIcon = AfxLoadIcon(nIcon);
            }
            // Ownership passes to the window here, so the icon has to be set before this call.
            // Statics of every type get the object, which lets STM_SETICON store a handle in any
            // of them.
            SetWindowData(hWnd, std::move(pData));
            return FALSE;  // the common handling goes on
        }
        case WM_CREATE: {
            // An icon static takes the size of its icon, whatever the
            // template gave it.
            auto* pData = dynamic_cast<CStaticData*>(GetWindowData(hWnd));
            const CImageResource* pImage =
                pData != nullptr ? GetCursorImage(pData->m_hIcon) : nullptr;
            if (pImage != nullptr) {
                CWindowObject* pObject = CWindowManager::Get().Find(hWnd);
                MoveWindow(hWnd, pObject->m_rect.left, pObject->m_rect.top, pImage->m_nWidth,
                           pImage->m_nHeight, TRUE);
            }
            return FALSE;
        }
        // Answers with the previous handle, null if there was none. The window is resized only
        // when it is an SS_ICON static and the new icon has an image; otherwise it keeps its size.
        case STM_SETICON: {
            auto* pData = dynamic_cast<CStaticData*>(GetWindowData(hWnd));
            HICON hOld = pData != nullptr ? pData->m_hIcon : nullptr;
            if (pData != nullptr) {
                pData->m_hIcon = reinterpret_cast<HICON>(wParam);
                const CImageResource* pImage = GetCursorImage(pData->m_hIcon);
                CWindowObject* pObject = CWindowManager::Get().Find(hWnd);
                if (pImage != nullptr && (StyleOf(hWnd) & SS_TYPEMASK) == SS_ICON) {
                    MoveWindow(hWnd, pObject->m_rect.left, pObject->m_rect.top, pImage->m_nWidth,
                               pImage->m_nHeight, TRUE);
                }
                // Done whether or not the window was resized, because a null icon or one of equal
                // size changes the picture too. The erase matters: PaintStatic draws the icon
                // without clearing behind it.
                InvalidateRect(hWnd, nullptr, TRUE);
            }
            *pResult = reinterpret_cast<LRESULT>(hOld);
            return TRUE;
        }
        case STM_GETICON: {
            auto* pData = dynamic_cast<CStaticData*>(GetWindowData(hWnd));
            *pResult = reinterpret_cast<LRESULT>(pData != nullptr ? pData->m_hIcon : nullptr);
            return TRUE;
        }
        case WM_PAINT:
            PaintStatic(hWnd);
            *pResult = 0;
            return TRUE;
        default:
            return FALSE;
    }
}

// Button data may be missing; the painters then draw the control unpushed and unchecked. An early
// return in a painter still comes back to the EndPaint here.
void PaintButton(HWND hWnd) {
    PAINTSTRUCT ps;
    CDC* pDC = CDC::FromHandle(BeginPaint(hWnd, &ps));
    CRect rc;
    GetClientRect(hWnd, &rc);
    const auto* pData = dynamic_cast<const CButtonData*>(GetWindowData(hWnd));
    switch (StyleOf(hWnd) & BS_TYPEMASK) {
        case BS_OWNERDRAW:
            PaintOwnerDrawButton(hWnd, *pDC, rc, pData);
            break;
        case BS_DEFPUSHBUTTON:
            PaintPushButton(hWnd, *pDC, rc, pData, true);
            break;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            PaintCheckOrRadio(hWnd, *pDC, rc, pData, false);
            break;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            PaintCheckOrRadio(hWnd, *pDC, rc, pData, true);
            break;
        case BS_GROUPBOX:
            PaintGroupBox(hWnd, *pDC, rc);
            break;
        // Plain push buttons land here, and so does any type not named above.
        default:
            PaintPushButton(hWnd, *pDC, rc, pData, false);
            break;
    }
    EndPaint(hWnd, &ps);
}

void PaintFramedControl(HWND hWnd) {
    PAINTSTRUCT ps;
    CDC* pDC = CDC::FromHandle(BeginPaint(hWnd, &ps));
    CRect rc;
    GetClientRect(hWnd, &rc);
    CWindowObject* pObject = CWindowManager::Get().Find(hWnd);
    bool bCombo = pObject != nullptr && pObject->m_strClassName.CompareNoCase(WC_COMBOBOX) == 0;
    DWORD dwStyle = StyleOf(hWnd);
    if (bCombo) {
        // Only the closed field shows: as high as an edit box.
        rc.bottom = std::min<LONG>(rc.bottom, rc.top + 21);
    }
    COLORREF crInside = Enabled(hWnd) ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE);
    CRect rcInside = rc;
    pDC->DrawEdge(&rcInside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    pDC->FillSolidRect(&rcInside, crInside);
    // This bar is a picture of fixed parts: two arrows on a plain track, with no thumb and no
    // scroll position.
    if (bCombo || (dwStyle & WS_VSCROLL)) {
        int cxButton = 16;
        CRect rcBar(rcInside.right - cxButton, rcInside.top, rcInside.right, rcInside.bottom);
        if (!bCombo) {
            pDC->FillSolidRect(&rcBar, GetSysColor(COLOR_3DLIGHT));
        }
        // The drop button, or the two arrow buttons of a scroll bar.
        int nButtons = bCombo ? 1 : 2;
        for (int i = 0; i < nButtons; ++i) {
            // The upper button hangs from the top and the lower one stands on the bottom: a bar
            // from 2 to 62 gets buttons at 2 to 18 and 46 to 62. A combo box's single button is
            // then stretched to the full height of the field.
            CRect rcButton(rcBar.left, i == 0 ? rcBar.top : rcBar.bottom - 16, rcBar.right,
                           i == 0 ? rcBar.top + std::min<LONG>(16, rcBar.Height()) : rcBar.bottom);
            if (bCombo) {
                rcButton.bottom = rcBar.bottom;
            }
            CRect rcEdge = rcButton;
            pDC->DrawEdge(&rcEdge, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
            // A small black triangle: down for the combo and the lower
            // button, up for the upper one.
            bool bDown = bCombo || i == 1;
            CPoint ptMid = rcButton.CenterPoint();
            COLORREF crArrow = GetSysColor(COLOR_BTNTEXT);
            // Four strips of 7, 5, 3 and 1 pixels form the arrow. Both directions use the same
            // four rows, from ptMid.y - 1 to ptMid.y + 2, filled in opposite order.
            for (int j = 0; j < 4; ++j) {
                int y = bDown ? ptMid.y - 1 + j : ptMid.y + 2 - j;
                pDC->FillSolidRect(ptMid.x - 3 + j, y, 7 - 2 * j, 1, crArrow);
            }
        }
    }
    EndPaint(hWnd, &ps);
}
