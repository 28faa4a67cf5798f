/*
 * Paints list boxes, combo boxes, edits and scroll bars from the state their window classes keep.
 * Each window painter pairs BeginPaint with EndPaint on every path and draws only if its class's
 * data is found. Owner-drawn rows and faces go out through SendDrawItem, whose receiver may change
 * or destroy windows, so the list painter looks its data up again afterwards. DrawScrollBar serves
 * both the list box's own bar and the standalone control. MeasureDialogText uses the dialog font
 * that the painters select.
 */
#include "platform/ui/ControlPaint.h"

#include <algorithm>

#include "platform/base/CString.h"
#include "platform/ui/CDC.h"
#include "platform/ui/ComboBoxClass.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/EditClass.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/ListBoxClass.h"
#include "platform/ui/Messages.h"
#include "platform/ui/OwnerDraw.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowManager.h"
#include "platform/ui/WindowStyles.h"

namespace {

// DT_NOPREFIX makes an ampersand in an item or in typed text show as itself.
constexpr UINT kRowText = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT;
constexpr int kTextIndent = 2;

DWORD Style(HWND hWnd) {
    return static_cast<DWORD>(GetWindowLongPtr(hWnd, GWL_STYLE));
}

bool Enabled(HWND hWnd) {
    return CWindowManager::Get().IsDrawnEnabled(hWnd) != FALSE;
}

// Stacks strips of 7, 5, 3 and 1 pixels; bForward means down or right. With the centre at (8, 8),
// the down arrow fills rows 7 to 10 and its widest strip covers columns 5 to 11. The opposite
// direction fills the same rows in reverse.
void DrawArrow(CDC& dc, const CRect& rc, bool bVertical, bool bForward, COLORREF cr) {
    CPoint ptMid = rc.CenterPoint();
    for (int j = 0; j < 4; ++j) {
        if (bVertical) {
            int y = bForward ? ptMid.y - 1 + j : ptMid.y + 2 - j;
            dc.FillSolidRect(ptMid.x - 3 + j, y, 7 - 2 * j, 1, cr);
        } else {
            int x = bForward ? ptMid.x - 1 + j : ptMid.x + 2 - j;
            dc.FillSolidRect(x, ptMid.y - 3 + j, 1, 7 - 2 * j, cr);
        }
    }
}

void DrawButtonFace(CDC& dc, CRect rc, bool bPressed) {
    dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    if (bPressed) {
        dc.FrameRect(&rc, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        dc.DrawEdge(&rc, EDGE_RAISED, BF_RECT);
    }
}

// Sets both colours first, since the row's text may have left the highlight or grey colour in the
// context. They are not put back, so a caller that draws text afterwards sets its own.
void FocusRect(CDC& dc, const CRect& rc) {
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc.SetBkColor(GetSysColor(COLOR_WINDOW));
    dc.DrawFocusRect(&rc);
}

// One owner-drawing request, clipped to its item.
void SendDrawItem(CDC& dc, HWND hOwner, const DRAWITEMSTRUCT& dis) {
    // Saving and restoring undoes the clip together with whatever the owner selects or sets in the
    // context, so the next row starts clean.
    int nSaved = dc.SaveDC();
    dc.IntersectClipRect(dis.rcItem);
    // The owner gets a pointer it can write through, so it is given a copy and the caller's
    // structure stays as it was.
    DRAWITEMSTRUCT copy = dis;
    SendMessage(hOwner, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&copy));
    dc.RestoreDC(nSaved);
}

}  // namespace

void DrawScrollBar(CDC& dc, const CScrollBarState& bar, const CRect& rcBar) {
    // Lets a caller pass the bar's rectangle without first testing whether there is a bar.
    if (rcBar.IsRectEmpty()) {
        return;
    }
    CScrollBarLayout layout = LayoutScrollBar(bar, rcBar);
    dc.FillSolidRect(&rcBar, GetSysColor(COLOR_3DLIGHT));
    bool bCan = bar.CanScroll();
    COLORREF crArrow = GetSysColor(bCan ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    // Both conditions are needed: m_nPressed names the part being held, and once m_bPressedInside
    // is false the button is drawn raised again although it is still held.
    DrawButtonFace(dc, layout.rcLineUp, bar.m_nPressed == SbLineUp && bar.m_bPressedInside);
    DrawArrow(dc, layout.rcLineUp, bar.m_bVertical, false, crArrow);
    DrawButtonFace(dc, layout.rcLineDown, bar.m_nPressed == SbLineDown && bar.m_bPressedInside);
    DrawArrow(dc, layout.rcLineDown, bar.m_bVertical, true, crArrow);
    if (bar.m_nPressed == SbPageUp && bar.m_bPressedInside) {
        dc.FillSolidRect(&layout.rcPageUp, GetSysColor(COLOR_3DDKSHADOW));
    }
    if (bar.m_nPressed == SbPageDown && bar.m_bPressedInside) {
        dc.FillSolidRect(&layout.rcPageDown, GetSysColor(COLOR_3DDKSHADOW));
    }
    // An empty thumb rectangle leaves the arrows and the track alone. The thumb has no pressed
    // look.
    if (!layout.rcThumb.IsRectEmpty()) {
        DrawButtonFace(dc, layout.rcThumb, false);
    }
}

void PaintListBox(HWND hWnd) {
    PAINTSTRUCT ps;
    CDC* pDC = CDC::FromHandle(BeginPaint(hWnd, &ps));
    CListBoxData* pData = dynamic_cast<CListBoxData*>(GetWindowData(hWnd));
    if (pDC == nullptr || pData == nullptr) {
        EndPaint(hWnd, &ps);
        return;
    }
    CDC& dc = *pDC;
    DWORD dwStyle = Style(hWnd);
    bool bEnabled = Enabled(hWnd);
    CRect rcClient;
    GetClientRect(hWnd, &rcClient);
    if (dwStyle & WS_BORDER) {
        dc.FrameRect(&rcClient, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    CRect rcRows = GetListBoxRowsRect(hWnd);
    dc.FillSolidRect(&rcRows, GetSysColor(COLOR_WINDOW));
    HGDIOBJ hOldFont = dc.SelectObject(reinterpret_cast<HGDIOBJ>(GetDialogFont()));

    bool bOwnerDraw = (dwStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    HWND hCombo = pData->m_hCombo;
    // A drop-down sends its requests to its combo box and names that as the control, with its id
    // and type. An ordinary list box asks its parent and names itself.
    HWND hOwner = hCombo != nullptr ? hCombo : GetParent(hWnd);
    HWND hItem = hCombo != nullptr ? hCombo : hWnd;
    UINT nID = static_cast<UINT>(GetDlgCtrlID(hItem));
    UINT nType = hCombo != nullptr ? ODT_COMBOBOX : ODT_LISTBOX;
    // A drop-down shows its selection, not a focus of its own.
    bool bFocus = GetFocus() == hWnd;
    int nCount = static_cast<int>(pData->m_items.size());
    // The lower limit of one keeps the divisions below from dividing by zero.
    int nHeight = std::max(1, pData->m_nItemHeight);
    // LBS_NOINTEGRALHEIGHT rounds up so that a cut-off last row is drawn too: 50 pixels of
    // 16-pixel rows give 65 / 16 = 4 rows, against 3 without the style. Otherwise at least one row
    // is shown, however low the box.
    int nShown = (dwStyle & LBS_NOINTEGRALHEIGHT) ? (rcRows.Height() + nHeight - 1) / nHeight
                                                  : std::max(1, rcRows.Height() / nHeight);
    for (int i = pData->m_nTop; i < nCount && i < pData->m_nTop + nShown; ++i) {
        CRect rcItem(rcRows.left, rcRows.top + (i - pData->m_nTop) * nHeight, rcRows.right,
                     rcRows.top + (i - pData->m_nTop + 1) * nHeight);
        // Cuts a partial row to the visible area: the fourth row of that example, 48 to 64, ends
        // at 50.
        rcItem.IntersectRect(rcItem, rcRows);
        bool bSelected = i == pData->m_nSel;
        bool bFocusRow = bFocus && i == pData->m_nCaret;
        if (bOwnerDraw) {
            UINT nState = (bSelected ? ODS_SELECTED : 0) | (bFocusRow ? ODS_FOCUS : 0) |
                          (bEnabled ? 0 : ODS_DISABLED);
            DRAWITEMSTRUCT dis = {
                nType,           nID,    static_cast<UINT>(i),
                ODA_DRAWENTIRE,  nState, hItem,
                dc.GetSafeHdc(), rcItem, pData->m_items[static_cast<size_t>(i)].nData};
            // Set before the context is saved, so the owner starts with these colours. They are
            // the same for a selected row; the owner learns of the selection from ODS_SELECTED.
            dc.SetTextColor(GetSysColor(bEnabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
            dc.SetBkColor(GetSysColor(COLOR_WINDOW));
            dc.SetBkMode(OPAQUE);
            SendDrawItem(dc, hOwner, dis);
            // The owner may have destroyed the list.
            if ((pData = dynamic_cast<CListBoxData*>(GetWindowData(hWnd))) == nullptr) {
                break;
            }
            continue;
        }
        if (bSelected) {
            dc.FillSolidRect(&rcItem, GetSysColor(COLOR_HIGHLIGHT));
        }
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(!bEnabled   ? COLOR_GRAYTEXT
                                    : bSelected ? COLOR_HIGHLIGHTTEXT
                                                : COLOR_WINDOWTEXT));
        CRect rcText = rcItem;
        rcText.left += kTextIndent;
        dc.DrawText(pData->m_items[static_cast<size_t>(i)].strText, &rcText, kRowText);
        if (bFocusRow) {
            FocusRect(dc, rcItem);
        }
    }
    // An empty list has no row to carry the focus, so the place of the first row shows it. An
    // owner is told with item -1 and ODA_FOCUS.
    if (pData != nullptr && nCount == 0 && bFocus) {
        CRect rcItem(rcRows.left, rcRows.top, rcRows.right, rcRows.top + nHeight);
        if (bOwnerDraw) {
            DRAWITEMSTRUCT dis = {nType,           nID,       static_cast<UINT>(-1),
                                  ODA_FOCUS,       ODS_FOCUS, hItem,
                                  dc.GetSafeHdc(), rcItem,    0};
            SendDrawItem(dc, hOwner, dis);
        } else {
            FocusRect(dc, rcItem);
        }
    }
    // Looked up afresh because the message for an empty list also runs the owner's code. After a
    // break in the loop this finds nothing and skips the bar, but the font is still put back.
    if ((pData = dynamic_cast<CListBoxData*>(GetWindowData(hWnd))) != nullptr) {
        DrawScrollBar(dc, pData->m_bar, GetListBoxBarRect(hWnd));
    }
    dc.SelectObject(hOldFont);
    EndPaint(hWnd, &ps);
}

void PaintComboBox(HWND hWnd) {
    PAINTSTRUCT ps;
    CDC* pDC = CDC::FromHandle(BeginPaint(hWnd, &ps));
    CComboBoxData* pData = dynamic_cast<CComboBoxData*>(GetWindowData(hWnd));
    if (pDC == nullptr || pData == nullptr) {
        EndPaint(hWnd, &ps);
        return;
    }
    CDC& dc = *pDC;
    bool bEnabled = Enabled(hWnd);
    CRect rc;
    GetClientRect(hWnd, &rc);
    // BF_ADJUST moves rc inside the edge, and the button and field below are measured from that
    // smaller rectangle.
    dc.DrawEdge(&rc, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    dc.FillSolidRect(&rc, GetSysColor(bEnabled ? COLOR_WINDOW : COLOR_BTNFACE));
    CRect rcButton = GetComboBoxButtonRect(hWnd);
    rcButton.top = rc.top;
    rcButton.bottom = rc.bottom;
    rcButton.right = rc.right;
    // On a face narrower than SCROLLBAR_SIZE the button stops at the left edge instead of running
    // over it.
    rcButton.left = std::max(rc.left, rc.right - SCROLLBAR_SIZE);
    DrawButtonFace(dc, rcButton, pData->m_bDropped);
    DrawArrow(dc, rcButton, true, true, GetSysColor(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));

    CRect rcField(rc.left + 1, rc.top + 1, rcButton.left - 1, rc.bottom - 1);
    HWND hList = pData->m_hList;
    // The hidden list holds the selection; with nothing chosen it answers LB_ERR, which is -1.
    int nSel = static_cast<int>(SendMessage(hList, LB_GETCURSEL));
    // While the list is down the face drops its focus look.
    bool bFocus = GetFocus() == hWnd && !pData->m_bDropped;
    HGDIOBJ hOldFont = dc.SelectObject(reinterpret_cast<HGDIOBJ>(GetDialogFont()));
    if (Style(hWnd) & CBS_OWNERDRAWFIXED) {
        UINT nID = static_cast<UINT>(GetDlgCtrlID(hWnd));
        UINT nState = ODS_COMBOBOXEDIT | (bFocus ? ODS_SELECTED | ODS_FOCUS : 0) |
                      (bEnabled ? 0 : ODS_DISABLED);
        // Item data is asked for only when something is chosen; otherwise the owner gets item -1
        // with data 0.
        DWORD_PTR nData = nSel >= 0 ? static_cast<DWORD_PTR>(SendMessage(hList, LB_GETITEMDATA,
                                                                         static_cast<WPARAM>(nSel)))
                                    : 0;
        DRAWITEMSTRUCT dis = {ODT_COMBOBOX,    nID,     static_cast<UINT>(nSel),
                              ODA_DRAWENTIRE,  nState,  hWnd,
                              dc.GetSafeHdc(), rcField, nData};
        SendDrawItem(dc, GetParent(hWnd), dis);
    } else {
        if (bFocus) {
            dc.FillSolidRect(&rcField, GetSysColor(COLOR_HIGHLIGHT));
        }
        // Longer text is cut to 255 characters, as the last place is for the terminator.
        char szText[256];
        GetWindowText(hWnd, szText, sizeof(szText));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(!bEnabled ? COLOR_GRAYTEXT
                                    : bFocus  ? COLOR_HIGHLIGHTTEXT
                                              : COLOR_WINDOWTEXT));
        CRect rcText = rcField;
        rcText.left += kTextIndent;
        dc.DrawText(szText, -1, &rcText, kRowText);
        if (bFocus) {
            FocusRect(dc, rcField);
        }
    }
    dc.SelectObject(hOldFont);
    EndPaint(hWnd, &ps);
}

void PaintEdit(HWND hWnd) {
    PAINTSTRUCT ps;
    CDC* pDC = CDC::FromHandle(BeginPaint(hWnd, &ps));
    CEditData* pData = dynamic_cast<CEditData*>(GetWindowData(hWnd));
    if (pDC == nullptr || pData == nullptr) {
        EndPaint(hWnd, &ps);
        return;
    }
    CDC& dc = *pDC;
    DWORD dwStyle = Style(hWnd);
    bool bEnabled = Enabled(hWnd);
    CRect rc;
    GetClientRect(hWnd, &rc);
    // Read-only and disabled edits share the grey background, but only a disabled one gets grey
    // text.
    COLORREF crBack =
        GetSysColor(bEnabled && !(dwStyle & ES_READONLY) ? COLOR_WINDOW : COLOR_BTNFACE);
    if (dwStyle & WS_BORDER) {
        dc.FrameRect(&rc, GetSysColorBrush(COLOR_WINDOWFRAME));
        rc.DeflateRect(1, 1);
    }
    dc.FillSolidRect(&rc, crBack);
    CWindowObject* pObject = CWindowManager::Get().Find(hWnd);
    CString strText = pObject != nullptr ? pObject->m_strText : CString();
    CRect rcText = GetEditTextRect(hWnd);
    int nSaved = dc.SaveDC();
    dc.IntersectClipRect(rcText);
    HGDIOBJ hOldFont = dc.SelectObject(reinterpret_cast<HGDIOBJ>(GetDialogFont()));
    // m_nScroll counts the characters hidden on the left. Capping it at the length keeps pszShown
    // inside the string, at worst on its terminator.
    int nScroll = std::min(pData->m_nScroll, strText.GetLength());
    const char* pszShown = strText.GetString() + nScroll;
    int nShown = strText.GetLength() - nScroll;
    bool bFocus = GetFocus() == hWnd;
    // The anchor may lie on either side of the caret, and both are counted from the first shown
    // character. With anchor 8, caret 3 and scroll 5 the selection runs from max(3 - 5, 0) = 0 to
    // 8 - 5 = 3.
    int nSelStart = std::max(std::min(pData->m_nAnchor, pData->m_nCaret) - nScroll, 0);
    int nSelEnd = std::max(std::max(pData->m_nAnchor, pData->m_nCaret) - nScroll, 0);
    if ((bFocus || (dwStyle & ES_NOHIDESEL)) && nSelEnd > nSelStart) {
        int x1 = rcText.left + MeasureText(hWnd, pszShown, nSelStart);
        int x2 = rcText.left + MeasureText(hWnd, pszShown, std::min(nSelEnd, nShown));
        dc.FillSolidRect(x1, rcText.top, x2 - x1, rcText.Height(), GetSysColor(COLOR_HIGHLIGHT));
    }
    dc.SetBkMode(TRANSPARENT);
    // The selected part in the highlight text colour, the rest plainly.
    dc.SetTextColor(GetSysColor(bEnabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    CRect rcLine = rcText;
    dc.DrawText(pszShown, nShown, &rcLine, kRowText);
    // Draws the selected characters a second time, exactly over the first, starting at the
    // measured width of the text before them. A disabled edit skips this and keeps its grey text
    // on the highlight.
    if ((bFocus || (dwStyle & ES_NOHIDESEL)) && nSelEnd > nSelStart && bEnabled) {
        int x1 = rcText.left + MeasureText(hWnd, pszShown, nSelStart);
        CRect rcSel(x1, rcText.top, rcText.right, rcText.bottom);
        dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc.DrawText(pszShown + nSelStart, std::min(nSelEnd, nShown) - nSelStart, &rcSel, kRowText);
    }
    if (bFocus) {
        // The clamp holds a caret that is scrolled out on the left at the left edge, and one
        // beyond the text at its end.
        int xCaret = rcText.left +
                     MeasureText(hWnd, pszShown, std::clamp(pData->m_nCaret - nScroll, 0, nShown));
        dc.FillSolidRect(xCaret, rcText.top + 2, 1, rcText.Height() - 4,
                         GetSysColor(COLOR_WINDOWTEXT));
    }
    dc.SelectObject(hOldFont);
    // Lifts the clip to the text rectangle set above.
    dc.RestoreDC(nSaved);
    EndPaint(hWnd, &ps);
}

void PaintScrollBarControl(HWND hWnd) {
    PAINTSTRUCT ps;
    CDC* pDC = CDC::FromHandle(BeginPaint(hWnd, &ps));
    CWindowData* pData = GetWindowData(hWnd);
    CScrollBarState* pBar = pData != nullptr ? pData->GetScrollBar(SB_CTL) : nullptr;
    // Without a context or bar state nothing is drawn, but the paint is still ended.
    if (pDC != nullptr && pBar != nullptr) {
        CRect rc;
        GetClientRect(hWnd, &rc);
        DrawScrollBar(*pDC, *pBar, rc);
    }
    EndPaint(hWnd, &ps);
}

int MeasureDialogText(HWND /*hWnd*/, const char* pszText, int nLength) {
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr)) {
        // With no context to measure in, six pixels a character is the estimate: ten characters
        // give 60.
        return nLength * 6;
    }
    // The font is not swapped back, because the context is local and goes when the function
    // returns.
    dc.SelectObject(reinterpret_cast<HGDIOBJ>(GetDialogFont()));
    return dc.GetTextExtent(pszText, nLength).cx;
}
