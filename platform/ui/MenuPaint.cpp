/*
 * Measures and paints menus for a bar and its drop-downs, in two steps that must agree. The layout
 * functions turn a menu into one rectangle per item, in item order, and the drawing functions take
 * those rectangles back and pair them with the items by index. Both steps split item text at the
 * tab and use the dialog font, so text fits the space measured for it. No state is kept here: the
 * caller holds the rectangles and the label width, and needs a new layout after the menu changes.
 */
#include "platform/ui/MenuPaint.h"

#include <algorithm>

#include "platform/base/CString.h"
#include "platform/ui/CDC.h"
#include "platform/ui/ControlDraw.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/SysColors.h"

namespace {

constexpr int kTitlePad = 7;
constexpr int kBarLeft = 2;
constexpr int kFrame = 3;
// Room left of each label for the tick or dot, which is centred in it.
constexpr int kGutter = 20;
constexpr int kShortcutGap = 24;
// Reserved at the right of every row, even when no item opens a cascade.
constexpr int kArrowRoom = 16;
constexpr int kMinPopupWidth = 100;
constexpr UINT kLabelFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT;

// The item text before the tab, and the shortcut after it.
CString LabelOf(const CString& strText) {
    int nTab = strText.Find('\t');
    return nTab < 0 ? strText : strText.Left(nTab);
}

// Splits at the first tab, as LabelOf does: "Save\tCtrl+S" gives "Save" there and "Ctrl+S" here.
// Text without a tab has an empty shortcut.
CString ShortcutOf(const CString& strText) {
    int nTab = strText.Find('\t');
    return nTab < 0 ? CString() : strText.Mid(nTab + 1);
}

// The width of a label as drawn, its '&' marks taken out.
int LabelWidth(CDC& dc, const CString& strLabel) {
    CRect rc(0, 0, 0, 0);
    // DT_CALCRECT only sizes the rectangle and draws nothing. DT_NOPREFIX is left out so that a
    // mnemonic's '&' adds no width.
    dc.DrawText(strLabel, &rc, DT_SINGLELINE | DT_CALCRECT);
    return rc.Width();
}

bool IsGrayed(UINT nFlags) {
    return (nFlags & (MF_GRAYED | MF_DISABLED)) != 0;
}

// Layout runs outside painting, so it measures on a memory DC. The font must be the one the
// drawing functions select, or labels would not fit their rectangles.
void MeasureContext(CDC& dc) {
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(reinterpret_cast<HGDIOBJ>(GetDialogFont()));
}

// With ptMid at (10, 10) the first stroke fills columns 6 to 8 with tops 9, 10, 11, and the second
// columns 9 to 13 with tops 11 down to 7.
void DrawTick(CDC& dc, CPoint ptMid, COLORREF cr) {
    // Two strokes, two pixels thick: down to the right, then up.
    for (int i = 0; i < 3; ++i) {
        dc.FillSolidRect(ptMid.x - 4 + i, ptMid.y - 1 + i, 1, 3, cr);
    }
    for (int i = 0; i < 5; ++i) {
        dc.FillSolidRect(ptMid.x - 1 + i, ptMid.y + 1 - i, 1, 3, cr);
    }
}

void DrawDot(CDC& dc, CPoint ptMid, COLORREF cr) {
    static const int s_widths[] = {2, 4, 6, 6, 4, 2};
    for (int i = 0; i < 6; ++i) {
        dc.FillSolidRect(ptMid.x - s_widths[i] / 2, ptMid.y - 3 + i, s_widths[i], 1, cr);
    }
}

void DrawCascadeArrow(CDC& dc, CPoint ptMid, COLORREF cr) {
    for (int j = 0; j < 4; ++j) {
        // Columns 7, 5, 3 and 1 pixels high, all centred on ptMid.y, make a triangle pointing
        // right.
        dc.FillSolidRect(ptMid.x - 1 + j, ptMid.y - 3 + j, 1, 7 - 2 * j, cr);
    }
}

}  // namespace

std::vector<CRect> LayoutMenuBar(HMENU hMenu, int nHeight) {
    std::vector<CRect> titles;
    const std::vector<CMenuItemInfo>* pItems = AfxGetMenuItems(hMenu);
    if (pItems == nullptr) {
        return titles;
    }
    CDC dc;
    MeasureContext(dc);
    int x = kBarLeft;
    for (const CMenuItemInfo& item : *pItems) {
        // A separator still gets a rectangle, as a narrow gap, because the index of a rectangle
        // must equal the index of its item.
        int nWidth = (item.nFlags & MF_SEPARATOR)
                         ? kTitlePad
                         : LabelWidth(dc, LabelOf(item.strText)) + 2 * kTitlePad;
        titles.emplace_back(x, 1, x + nWidth, nHeight - 2);
        x += nWidth;
    }
    return titles;
}

// Needs two passes: the widest label and shortcut must be known before any row can be placed,
// since all rows share one width. A null item list gives no rectangles and a minimal empty frame.
CSize LayoutMenuPopup(HMENU hMenu, std::vector<CRect>* pItems, int* pnLabelWidth) {
    pItems->clear();
    const std::vector<CMenuItemInfo>* pMenuItems = AfxGetMenuItems(hMenu);
    if (pMenuItems == nullptr) {
        *pnLabelWidth = 0;
        return CSize(kMinPopupWidth, 2 * kFrame);
    }
    CDC dc;
    MeasureContext(dc);
    int nLabel = 0;
    int nShortcut = 0;
    for (const CMenuItemInfo& item : *pMenuItems) {
        if (item.nFlags & MF_SEPARATOR) {
            continue;
        }
        nLabel = std::max(nLabel, LabelWidth(dc, LabelOf(item.strText)));
        CString strShortcut = ShortcutOf(item.strText);
        if (!strShortcut.IsEmpty()) {
            // Shortcuts are drawn with DT_NOPREFIX, so an '&' in one is a visible character and is
            // measured as such.
            nShortcut = std::max(nShortcut, dc.GetTextExtent(strShortcut).cx);
        }
    }
    // For a label of 60 and a shortcut of 40 this is 20 + 60 + 64 + 16 = 160, and 166 with both
    // frames. The gap is added only when some item has a shortcut.
    int nWidth = kGutter + nLabel + (nShortcut > 0 ? kShortcutGap + nShortcut : 0) + kArrowRoom;
    nWidth = std::max(kMinPopupWidth, nWidth + 2 * kFrame);
    int y = kFrame;
    for (const CMenuItemInfo& item : *pMenuItems) {
        int nHeight = (item.nFlags & MF_SEPARATOR) ? MENU_SEPARATOR_HEIGHT : MENU_ITEM_HEIGHT;
        pItems->emplace_back(kFrame, y, nWidth - kFrame, y + nHeight);
        y += nHeight;
    }
    *pnLabelWidth = nLabel;
    // Two items around a separator end at y = 3 + 19 + 9 + 19 = 50, so the height is 53.
    return CSize(nWidth, y + kFrame);
}

void DrawMenuBarContents(CDC& dc, const CRect& rcClient, HMENU hMenu,
                         const std::vector<CRect>& titles, int nHot) {
    dc.FillSolidRect(&rcClient, GetSysColor(COLOR_MENU));
    dc.FillSolidRect(rcClient.left, rcClient.bottom - 1, rcClient.Width(), 1,
                     GetSysColor(COLOR_BTNSHADOW));
    const std::vector<CMenuItemInfo>* pItems = AfxGetMenuItems(hMenu);
    if (pItems == nullptr) {
        return;
    }
    HGDIOBJ hOldFont = dc.SelectObject(reinterpret_cast<HGDIOBJ>(GetDialogFont()));
    dc.SetBkMode(TRANSPARENT);
    // The items are read afresh while the rectangles come from an earlier layout, so the loop
    // stops at the shorter of the two.
    for (size_t i = 0; i < pItems->size() && i < titles.size(); ++i) {
        const CMenuItemInfo& item = (*pItems)[i];
        if (item.nFlags & MF_SEPARATOR) {
            continue;
        }
        CRect rc = titles[i];
        // The signed comparison lets an nHot of -1 match no title.
        bool bHot = static_cast<int>(i) == nHot;
        if (bHot) {
            dc.FillSolidRect(&rc, GetSysColor(COLOR_HIGHLIGHT));
        }
        CRect rcText = rc;
        rcText.left += kTitlePad;
        CString strLabel = LabelOf(item.strText);
        if (IsGrayed(item.nFlags)) {
            DrawControlText(dc, strLabel, rcText, kLabelFormat, bHot, GetSysColor(COLOR_GRAYTEXT));
        } else {
            dc.SetTextColor(GetSysColor(bHot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
            dc.DrawText(strLabel, &rcText, kLabelFormat);
        }
    }
    dc.SelectObject(hOldFont);
}

void DrawMenuPopupContents(CDC& dc, const CRect& rcClient, HMENU hMenu,
                           const std::vector<CRect>& items, int nLabelWidth, int nHot) {
    CRect rcFrame = rcClient;
    dc.FillSolidRect(&rcFrame, GetSysColor(COLOR_MENU));
    dc.DrawEdge(&rcFrame, EDGE_RAISED, BF_RECT);
    const std::vector<CMenuItemInfo>* pItems = AfxGetMenuItems(hMenu);
    if (pItems == nullptr) {
        return;
    }
    HGDIOBJ hOldFont = dc.SelectObject(reinterpret_cast<HGDIOBJ>(GetDialogFont()));
    dc.SetBkMode(TRANSPARENT);
    for (size_t i = 0; i < pItems->size() && i < items.size(); ++i) {
        const CMenuItemInfo& item = (*pItems)[i];
        CRect rc = items[i];
        if (item.nFlags & MF_SEPARATOR) {
            // In a 9 pixel row the dark line falls at top + 3 and the light one just below it,
            // giving an etched groove.
            int y = rc.top + rc.Height() / 2 - 1;
            dc.FillSolidRect(rc.left + 1, y, rc.Width() - 2, 1, GetSysColor(COLOR_BTNSHADOW));
            dc.FillSolidRect(rc.left + 1, y + 1, rc.Width() - 2, 1,
                             GetSysColor(COLOR_BTNHIGHLIGHT));
            continue;
        }
        bool bHot = static_cast<int>(i) == nHot;
        bool bGrayed = IsGrayed(item.nFlags);
        if (bHot) {
            dc.FillSolidRect(&rc, GetSysColor(COLOR_HIGHLIGHT));
        }
        COLORREF crText = GetSysColor(bHot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        // Gray wins over the highlight colour, so a marked item that cannot be chosen still looks
        // unavailable.
        if (bGrayed) {
            crText = GetSysColor(COLOR_GRAYTEXT);
        }
        CPoint ptMark(rc.left + kGutter / 2, rc.top + rc.Height() / 2);
        if (item.nFlags & MF_CHECKED) {
            // The radio flag only picks the shape; without MF_CHECKED no mark is drawn.
            if (item.nFlags & MFT_RADIOCHECK) {
                DrawDot(dc, ptMark, crText);
            } else {
                DrawTick(dc, ptMark, crText);
            }
        }
        CRect rcLabel(rc.left + kGutter, rc.top, rc.left + kGutter + nLabelWidth + 1, rc.bottom);
        // Starts where the label box ends and is aligned right, so shortcuts line up at their
        // right ends and the gap stays on their left.
        CRect rcShortcut(rcLabel.right, rc.top, rc.right - kArrowRoom, rc.bottom);
        CString strLabel = LabelOf(item.strText);
        CString strShortcut = ShortcutOf(item.strText);
        // Grey text stays flat on the highlight, embossed elsewhere.
        if (bGrayed && !bHot) {
            DrawControlText(dc, strLabel, rcLabel, kLabelFormat, FALSE, crText);
            DrawControlText(dc, strShortcut, rcShortcut, kLabelFormat | DT_RIGHT | DT_NOPREFIX,
                            FALSE, crText);
        } else {
            dc.SetTextColor(crText);
            dc.DrawText(strLabel, &rcLabel, kLabelFormat);
            dc.DrawText(strShortcut, &rcShortcut, kLabelFormat | DT_RIGHT | DT_NOPREFIX);
        }
        if (item.nFlags & MF_POPUP) {
            DrawCascadeArrow(dc, CPoint(rc.right - kArrowRoom / 2, ptMark.y), crText);
        }
    }
    dc.SelectObject(hOldFont);
}
