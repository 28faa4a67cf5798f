/*
 * Draws a list view from its CListViewData and asks the parent window for the cell texts as it
 * goes. PaintListView works from the frame through the heading and the rows to the scroll bar;
 * PaintHeader draws the heading and Send carries the notifications. Send runs the parent's code in
 * the middle of painting, so the data is fetched again through Data before each row, after each
 * cell's answer and before the scroll bar. A data pointer kept across Send may be stale.
 */
#include "platform/ui/ListViewPaint.h"

#include <algorithm>

#include "platform/base/CString.h"
#include "platform/ui/CDC.h"
#include "platform/ui/ControlPaint.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/ListViewClass.h"
#include "platform/ui/ListViewMessages.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowStyles.h"

namespace {

constexpr int kCellIndent = 4;
constexpr UINT kCellText = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

// Just the low two bits count. A value of 3 matches no LVCFMT_ constant and falls to the left, as
// LVCFMT_LEFT does.
UINT AlignOf(int nFormat) {
    switch (nFormat & 0x3) {
        case LVCFMT_RIGHT:
            return DT_RIGHT;
        case LVCFMT_CENTER:
            return DT_CENTER;
        default:
            return DT_LEFT;
    }
}

CListViewData* Data(HWND hWnd) {
    return dynamic_cast<CListViewData*>(GetWindowData(hWnd));
}

// Sent, not posted: the parent has answered by the time this returns, so pHeader may sit on the
// caller's stack and the answer is read from the same structure.
void Send(HWND hWnd, NMHDR* pHeader, UINT nCode) {
    UINT nID = static_cast<UINT>(GetDlgCtrlID(hWnd));
    pHeader->hwndFrom = hWnd;
    pHeader->idFrom = nID;
    pHeader->code = nCode;
    SendMessage(GetParent(hWnd), WM_NOTIFY, nID, reinterpret_cast<LPARAM>(pHeader));
}

// Lays the titles side by side and cuts them at the bar's right edge. With widths 100 and 80 in a
// bar from 0 to 150, the second button spans 100 to 150 and the loop ends; in a bar 300 wide, a
// blank button fills 180 to 300.
void PaintHeader(CDC& dc, const CListViewData& data, const CRect& rcHeader) {
    if (rcHeader.IsRectEmpty()) {
        return;
    }
    int nLeft = rcHeader.left;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    for (const CListViewData::CColumn& column : data.m_columns) {
        CRect rc(nLeft, rcHeader.top, std::min<int>(nLeft + column.nWidth, rcHeader.right),
                 rcHeader.bottom);
        nLeft += column.nWidth;
        if (rc.IsRectEmpty()) {
            continue;
        }
        CRect rcFace = rc;
        dc.FillSolidRect(&rcFace, GetSysColor(COLOR_BTNFACE));
        dc.DrawEdge(&rcFace, EDGE_RAISED, BF_RECT);
        CRect rcText = rc;
        rcText.DeflateRect(kCellIndent, 0);
        dc.DrawText(column.strText, &rcText, kCellText | AlignOf(column.nFormat));
        if (nLeft >= rcHeader.right) {
            break;
        }
    }
    if (nLeft < rcHeader.right) {
        CRect rc(nLeft, rcHeader.top, rcHeader.right, rcHeader.bottom);
        dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
        dc.DrawEdge(&rc, EDGE_RAISED, BF_RECT);
    }
}

}  // namespace

void PaintListView(HWND hWnd) {
    PAINTSTRUCT ps;
    CDC* pDC = CDC::FromHandle(BeginPaint(hWnd, &ps));
    CListViewData* pData = Data(hWnd);
    // BeginPaint has already run, so this early way out needs its EndPaint too.
    if (pDC == nullptr || pData == nullptr) {
        EndPaint(hWnd, &ps);
        return;
    }
    CDC& dc = *pDC;
    DWORD dwStyle = static_cast<DWORD>(GetWindowLongPtr(hWnd, GWL_STYLE));
    bool bEnabled = IsWindowEnabled(hWnd) != FALSE;
    bool bFocus = GetFocus() == hWnd;
    CRect rcClient;
    GetClientRect(hWnd, &rcClient);
    if (dwStyle & WS_BORDER) {
        dc.FrameRect(&rcClient, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    HGDIOBJ hOldFont = dc.SelectObject(reinterpret_cast<HGDIOBJ>(GetDialogFont()));
    PaintHeader(dc, *pData, GetListViewHeaderRect(hWnd));

    CRect rcRows = GetListViewRowsRect(hWnd);
    dc.FillSolidRect(&rcRows, GetSysColor(COLOR_WINDOW));
    int nTop = pData->m_nTop;
    // Rounded up so that a partly visible last row counts: with rows 20 high, an area of 90 gives
    // (90 + 19) / 20 = 5.
    int nShown = (rcRows.Height() + LISTVIEW_ROW_HEIGHT - 1) / LISTVIEW_ROW_HEIGHT;
    int nEnd = std::min(pData->m_nCount, nTop + nShown);
    // Only the rows the paint area reaches are asked for.
    CRect rcPaint(ps.rcPaint);
    // The offset is negative when the paint area starts in the heading, hence the limit at nTop.
    // With rows 20 high, an area from 45 to 85 below the top of the rows gives nTop + 2 here and
    // an end of nTop + 5, so rows nTop + 2 to nTop + 4 are drawn.
    int nFirst = std::max(nTop, nTop + (rcPaint.top - rcRows.top) / LISTVIEW_ROW_HEIGHT);
    int nLast = std::min(
        nEnd, nTop + (rcPaint.bottom - rcRows.top + LISTVIEW_ROW_HEIGHT - 1) / LISTVIEW_ROW_HEIGHT);
    if (nFirst < nLast) {
        NMLVCACHEHINT hint = {};
        hint.iFrom = nFirst;
        // nLast is one past the last row, while iTo is inclusive.
        hint.iTo = nLast - 1;
        Send(hWnd, &hint.hdr, LVN_ODCACHEHINT);
    }
    char szText[LISTVIEW_MAX_CELL_TEXT];
    for (int i = nFirst; i < nLast && (pData = Data(hWnd)) != nullptr; ++i) {
        CRect rcRow(rcRows.left, rcRows.top + (i - nTop) * LISTVIEW_ROW_HEIGHT, rcRows.right,
                    rcRows.top + (i - nTop + 1) * LISTVIEW_ROW_HEIGHT);
        rcRow.IntersectRect(rcRow, rcRows);
        bool bSelected = pData->m_sel.Contains(i);
        bool bFocusRow = bFocus && i == pData->m_nFocus;
        COLORREF crText = GetSysColor(COLOR_WINDOWTEXT);
        // Tested first, so a disabled list shows gray text and no fill for its selected rows.
        if (!bEnabled) {
            crText = GetSysColor(COLOR_GRAYTEXT);
        } else if (bSelected && bFocus) {
            dc.FillSolidRect(&rcRow, GetSysColor(COLOR_HIGHLIGHT));
            crText = GetSysColor(COLOR_HIGHLIGHTTEXT);
        } else if (bSelected) {
            dc.FillSolidRect(&rcRow, GetSysColor(COLOR_BTNFACE));
        }
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(crText);
        int nLeft = rcRows.left;
        size_t nColumns = pData->m_columns.size();
        for (size_t c = 0; c < nColumns; ++c) {
            // Width and format are copied before Send, since the column may be gone afterwards.
            int nWidth = pData->m_columns[c].nWidth;
            int nFormat = pData->m_columns[c].nFormat;
            CRect rcCell(nLeft, rcRow.top, nLeft + nWidth, rcRow.bottom);
            nLeft += nWidth;
            if (rcCell.left >= rcRow.right) {
                break;
            }
            NMLVDISPINFO info = {};
            // A parent that leaves the cell unanswered gets a blank one, not the text of the cell
            // before.
            szText[0] = '\0';
            info.item.mask = LVIF_TEXT;
            info.item.iItem = i;
            info.item.iSubItem = static_cast<int>(c);
            info.item.pszText = szText;
            info.item.cchTextMax = sizeof(szText);
            Send(hWnd, &info.hdr, LVN_GETDISPINFO);
            szText[sizeof(szText) - 1] = '\0';
            // nColumns was read before the parent ran. If the window or the number of columns has
            // changed, the rest of the row is given up.
            if ((pData = Data(hWnd)) == nullptr || nColumns != pData->m_columns.size()) {
                break;
            }
            // The owner may point at a text of its own instead of copying.
            const char* pszShown = info.item.pszText != nullptr ? info.item.pszText : "";
            CRect rcText = rcCell;
            rcText.right = std::min(rcText.right, rcRow.right);
            rcText.DeflateRect(kCellIndent, 0);
            dc.DrawText(pszShown, -1, &rcText, kCellText | AlignOf(nFormat));
        }
        if (bFocusRow) {
            // The text colour may still be the row's highlight or gray one.
            dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
            dc.SetBkColor(GetSysColor(COLOR_WINDOW));
            dc.DrawFocusRect(&rcRow);
        }
    }
    if ((pData = Data(hWnd)) != nullptr) {
        // An empty list has no focus row, so the place of the first row shows the focus instead.
        if (bFocus && pData->m_nCount == 0) {
            CRect rcRow(rcRows.left, rcRows.top, rcRows.right, rcRows.top + LISTVIEW_ROW_HEIGHT);
            dc.DrawFocusRect(&rcRow);
        }
        DrawScrollBar(dc, pData->m_bar, GetListViewBarRect(hWnd));
    }
    dc.SelectObject(hOldFont);
    EndPaint(hWnd, &ps);
}
