/*
 * Runs an owner-data list control: it turns mouse, keyboard, timer and LVM_ messages into changes
 * to one CListViewData per window and tells the parent through WM_NOTIFY. ListViewWndProc creates
 * that state at WM_NCCREATE, looks it up for later messages and hands it to the helpers, which
 * work out the geometry afresh from the client area, the style and the row count. A change of
 * selection takes a snapshot, alters the state, and then compares and notifies through Commit. The
 * parent's code runs inside a notification and may end the window, so a helper either notifies
 * last or fetches the state again with Data before it goes on.
 */
#include "platform/ui/ListViewClass.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <memory>

#include "platform/base/CodePage.h"

#include "platform/ui/ControlMessages.h"
#include "platform/ui/Input.h"
#include "platform/ui/ListViewMessages.h"
#include "platform/ui/ListViewPaint.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RowScroll.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowStyles.h"

// Only the vertical bar has state here; a request for another bar gets null.
CScrollBarState* CListViewData::GetScrollBar(int nBar) {
    return nBar == SB_VERT ? &m_bar : nullptr;
}

namespace {

// The pointer within this many pixels of a heading's right edge sizes it.
constexpr int kSizingSlop = 3;
// Limits a drag of a heading's edge only; the column messages accept widths down to 0.
constexpr int kMinColumnWidth = 8;

// Null both when the window has no data and when its data is of another class. After a
// notification, a null here tells the caller that the list is gone.
CListViewData* Data(HWND hWnd) {
    return dynamic_cast<CListViewData*>(GetWindowData(hWnd));
}

DWORD Style(HWND hWnd) {
    return static_cast<DWORD>(GetWindowLongPtr(hWnd, GWL_STYLE));
}

// Read from the window's style at each use, so there is no cached flag to keep in step with it.
bool IsSingle(HWND hWnd) {
    return (Style(hWnd) & LVS_SINGLESEL) != 0;
}

// SendMessage is synchronous: the parent's handler has finished, with whatever it did to this
// list, before this returns its answer. pHeader must be the first member of any larger structure,
// since the parent casts the pointer back to that structure.
LRESULT Notify(HWND hWnd, NMHDR* pHeader, UINT nCode) {
    UINT nID = static_cast<UINT>(GetDlgCtrlID(hWnd));
    pHeader->hwndFrom = hWnd;
    pHeader->idFrom = nID;
    pHeader->code = nCode;
    return SendMessage(GetParent(hWnd), WM_NOTIFY, nID, reinterpret_cast<LPARAM>(pHeader));
}

// The border lies within the client area, so a bordered 200 by 100 client leaves the rectangle
// from (1, 1) to (199, 99) for the parts.
CRect InnerRect(HWND hWnd) {
    CRect rc;
    GetClientRect(hWnd, &rc);
    int nBorder = (Style(hWnd) & WS_BORDER) ? 1 : 0;
    rc.DeflateRect(nBorder, nBorder);
    return rc;
}

int HeaderHeight(HWND hWnd) {
    return (Style(hWnd) & LVS_NOCOLUMNHEADER) ? 0 : LISTVIEW_HEADER_HEIGHT;
}

// Whole rows that fit below the heading; one at least.
int FullRows(HWND hWnd) {
    CRect rc = InnerRect(hWnd);
    // A bordered client 192 pixels high has 190 inside, and 170 below the heading, which makes 10
    // rows. The division drops a partly visible row. Without the floor of one, a very low window
    // would give 0 rows and MaxTop would allow a top row past the last one.
    return std::max(1, (rc.Height() - HeaderHeight(hWnd)) / LISTVIEW_ROW_HEIGHT);
}

// Depends on the height alone, so the width the bar takes away cannot change the answer. If 10
// rows fit, the bar appears with the eleventh.
bool BarShown(HWND hWnd, const CListViewData* pData) {
    return pData->m_nCount > FullRows(hWnd);
}

// With no bar the rectangle is empty and contains no point, so OnPress falls through to the
// heading and the rows. When shown, the bar takes the full inner height, beside the heading too.
CRect BarRect(HWND hWnd, const CListViewData* pData) {
    if (!BarShown(hWnd, pData)) {
        return CRect();
    }
    CRect rc = InnerRect(hWnd);
    rc.left = std::max(rc.left, rc.right - SCROLLBAR_SIZE);
    return rc;
}

// Stops where the bar begins; the min and max keep the rectangle from turning inside out in a tiny
// window.
CRect HeaderRect(HWND hWnd, const CListViewData* pData) {
    if (HeaderHeight(hWnd) == 0) {
        return CRect();
    }
    CRect rc = InnerRect(hWnd);
    rc.bottom = std::min(rc.bottom, rc.top + HeaderHeight(hWnd));
    if (BarShown(hWnd, pData)) {
        rc.right = std::max(rc.left, rc.right - SCROLLBAR_SIZE);
    }
    return rc;
}

// The height is not rounded to whole rows, so a partly visible row at the foot belongs to this
// area and can be clicked.
CRect RowsRect(HWND hWnd, const CListViewData* pData) {
    CRect rc = InnerRect(hWnd);
    rc.top = std::min(rc.bottom, rc.top + HeaderHeight(hWnd));
    if (BarShown(hWnd, pData)) {
        rc.right = std::max(rc.left, rc.right - SCROLLBAR_SIZE);
    }
    return rc;
}

// The largest top row that still fills the page: with 25 rows and 10 that fit it is 15, showing
// rows 15 to 24. It is 0 when everything fits.
int MaxTop(HWND hWnd, const CListViewData* pData) {
    return std::max(0, pData->m_nCount - FullRows(hWnd));
}

void UpdateBar(HWND hWnd, CListViewData* pData) {
    SetRowScrollBar(pData->m_bar, hWnd, pData->m_nCount, FullRows(hWnd), pData->m_nTop);
}

// The common last step after the count, the size or the top row changes. The clamp is needed
// because a taller window lowers the limit: with 25 rows and top 15, growing from 10 to 20 visible
// rows moves the top to 5. It comes before UpdateBar so that the bar gets a valid position.
void Changed(HWND hWnd, CListViewData* pData) {
    pData->m_nTop = std::clamp(pData->m_nTop, 0, MaxTop(hWnd, pData));
    UpdateBar(hWnd, pData);
    InvalidateRect(hWnd, nullptr, TRUE);
}

// Callers may ask for a top beyond either end, as the wheel does; it is clamped here.
void SetTop(HWND hWnd, CListViewData* pData, int nTop) {
    pData->m_nTop = std::clamp(nTop, 0, MaxTop(hWnd, pData));
    Changed(hWnd, pData);
}

// Scrolls as little as it can: a row above the page becomes the top one, a row below it the last
// whole one, and a row already in full view moves nothing. Rows out of range are ignored.
void EnsureVisible(HWND hWnd, CListViewData* pData, int nRow) {
    if (nRow < 0 || nRow >= pData->m_nCount) {
        return;
    }
    int nRows = FullRows(hWnd);
    if (nRow < pData->m_nTop) {
        SetTop(hWnd, pData, nRow);
    } else if (nRow >= pData->m_nTop + nRows) {
        // With 10 visible rows and top 0, row 12 gives top 3, so rows 3 to 12 show.
        SetTop(hWnd, pData, nRow - nRows + 1);
    }
}

// What the owner is told about, copied before a change. The anchor and m_base are left out because
// a change of them alone sends no notification.
struct CSnapshot {
    CSelectionRanges sel;
    int nFocus;
};

CSnapshot Snap(const CListViewData* pData) {
    return {pData->m_sel, pData->m_nFocus};
}

// The tests for a negative row matter: without them row -1 would equal a focus of -1 and be
// reported as focused.
UINT StateOf(const CListViewData* pData, int nRow) {
    UINT nState = 0;
    if (nRow >= 0 && pData->m_sel.Contains(nRow)) {
        nState |= LVIS_SELECTED;
    }
    if (nRow >= 0 && nRow == pData->m_nFocus) {
        nState |= LVIS_FOCUSED;
    }
    return nState;
}

// Tells the owner when the selection or the focus differs from before.
void Commit(HWND hWnd, CListViewData* pData, const CSnapshot& before) {
    // Only the net change counts: a click on the row that is already focused and selected alone
    // clears and adds it again, yet sends nothing.
    if (pData->m_sel == before.sel && pData->m_nFocus == before.nFocus) {
        return;
    }
    InvalidateRect(hWnd, nullptr, TRUE);
    NMLISTVIEW nm = {};
    nm.iItem = pData->m_nFocus;
    nm.uChanged = LVIF_STATE;
    nm.uNewState = StateOf(pData, pData->m_nFocus);
    // The old state describes the row that has the focus now, not the one that had it, and carries
    // the selected bit only. A plain click on unselected row 5 reports item 5 with old state 0 and
    // new state selected and focused.
    nm.uOldState = before.sel.Contains(pData->m_nFocus) ? LVIS_SELECTED : 0;
    Notify(hWnd, &nm.hdr, LVN_ITEMCHANGED);
}

// A move of the focus to nTo as a key or a click makes it, with Shift and
// Ctrl as given.
void MoveFocus(HWND hWnd, CListViewData* pData, int nTo, bool bShift, bool bControl) {
    if (pData->m_nCount == 0) {
        return;
    }
    // Key handling relies on this clamp: Up on row 0 asks for -1, and Page Down near the end asks
    // for a row past the last.
    nTo = std::clamp(nTo, 0, pData->m_nCount - 1);
    CSnapshot before = Snap(pData);
    pData->m_nFocus = nTo;
    // With LVS_SINGLESEL the Shift and Ctrl keys make no difference: the row reached is always the
    // one selected.
    if (IsSingle(hWnd) || (!bShift && !bControl)) {
        pData->m_sel.Clear();
        pData->m_sel.Add(nTo);
        pData->m_nAnchor = nTo;
        // With the base empty, a later Ctrl+Shift range from this anchor gives the same rows as
        // Shift alone.
        pData->m_base.Clear();
    } else if (bShift) {
        // Shift extends from the anchor and does not move it: with anchor 4, Shift to 8 selects 4
        // to 8, and then Shift to 6 selects 4 to 6. With no anchor yet, the row that had the focus
        // before this move serves, which is why the snapshot is read here.
        if (pData->m_nAnchor < 0) {
            pData->m_nAnchor = before.nFocus >= 0 ? before.nFocus : nTo;
        }
        // Ctrl+Shift adds the range to what the anchor's Ctrl press left.
        pData->m_sel = bControl ? pData->m_base : CSelectionRanges();
        // After Ctrl+click on 1 and on 5 the base is {1, 5}; Ctrl+Shift+click on 8 gives 1 and 5
        // to 8, and then on 6 gives 1, 5 and 6. Starting from the base each time lets the range
        // shrink again.
        pData->m_sel.Add(pData->m_nAnchor, nTo);
    }
    // Ctrl alone moves the focus only.
    EnsureVisible(hWnd, pData, nTo);
    // Scrolling is done before the owner hears, so a handler that asks for the top row gets the
    // final one.
    Commit(hWnd, pData, before);
}

// Expects a valid row; it does no clamping of its own. In a single-selection list it either
// selects the row alone or, if it was selected, leaves nothing selected.
void ToggleRow(HWND hWnd, CListViewData* pData, int nRow) {
    CSnapshot before = Snap(pData);
    if (IsSingle(hWnd)) {
        bool bWas = pData->m_sel.Contains(nRow);
        pData->m_sel.Clear();
        if (!bWas) {
            pData->m_sel.Add(nRow);
        }
    } else {
        pData->m_sel.Toggle(nRow);
    }
    pData->m_nFocus = nRow;
    pData->m_nAnchor = nRow;
    // Taken after the toggle, so that a Ctrl+Shift range is added to the selection with this row's
    // change in it. The range includes the anchor, so a row just removed comes back with it.
    pData->m_base = pData->m_sel;
    EnsureVisible(hWnd, pData, nRow);
    Commit(hWnd, pData, before);
}

// One range covers all rows, whatever their number. The focus goes to row 0 only if there was
// none; the anchor stays, so a later Shift range still starts from the old place.
void SelectAll(HWND hWnd, CListViewData* pData) {
    if (IsSingle(hWnd) || pData->m_nCount == 0) {
        return;
    }
    CSnapshot before = Snap(pData);
    pData->m_sel.Clear();
    pData->m_sel.Add(0, pData->m_nCount - 1);
    if (pData->m_nFocus < 0) {
        pData->m_nFocus = 0;
    }
    Commit(hWnd, pData, before);
}

// Reports the focus row, so a click must have moved the focus first. Enter has no pointer position
// and passes (-1, -1).
void Activate(HWND hWnd, CListViewData* pData, CPoint pt) {
    if (pData->m_nFocus < 0) {
        return;
    }
    NMITEMACTIVATE nm = {};
    nm.iItem = pData->m_nFocus;
    nm.uNewState = StateOf(pData, pData->m_nFocus);
    nm.ptAction = pt;
    // GetKeyState sets the high bit of its SHORT while the key is down, which makes the value
    // negative.
    if (GetKeyState(VK_SHIFT) < 0) {
        nm.uKeyFlags |= 0x0002;  // LVKF_SHIFT
    }
    if (GetKeyState(VK_CONTROL) < 0) {
        nm.uKeyFlags |= 0x0004;  // LVKF_CONTROL
    }
    Notify(hWnd, &nm.hdr, LVN_ITEMACTIVATE);
}

// The movement keys only work out a target, possibly out of range, and leave the switch for the
// shared MoveFocus at the end. The other keys act and return from within it.
void OnKeyDown(HWND hWnd, CListViewData* pData, UINT nKey) {
    bool bShift = GetKeyState(VK_SHIFT) < 0;
    bool bControl = GetKeyState(VK_CONTROL) < 0;
    int nCount = pData->m_nCount;
    if (nCount == 0) {
        return;
    }
    int nFocus = pData->m_nFocus;
    int nRows = FullRows(hWnd);
    int nTo;
    switch (nKey) {
        case VK_UP:
            // Without a focus row, both Up and Down start at row 0.
            nTo = nFocus < 0 ? 0 : nFocus - 1;
            break;
        case VK_DOWN:
            nTo = nFocus < 0 ? 0 : nFocus + 1;
            break;
        // With top 20, 10 visible rows and focus 25, the first press goes to 20. The next goes to
        // 20 - 9 = 11 and scrolls there, so the page shows 11 to 20 and the old top row stays in
        // view.
        case VK_PRIOR:
            // The top visible row first, then a page further.
            nTo = nFocus != pData->m_nTop ? pData->m_nTop : nFocus - (nRows - 1);
            break;
        case VK_NEXT: {
            // The limit at the last row covers a list shorter than its page. With top 20, 10
            // visible rows and 100 in all, the bottom is 29; a press there goes on to 38, with 29
            // as the new top.
            int nBottom = std::min(nCount - 1, pData->m_nTop + nRows - 1);
            nTo = nFocus != nBottom ? nBottom : nFocus + (nRows - 1);
            break;
        }
        case VK_HOME:
            nTo = 0;
            break;
        case VK_END:
            nTo = nCount - 1;
            break;
        case VK_SPACE:
            // A space inside a typed prefix belongs to the prefix.
            if (!pData->m_strTyped.IsEmpty() &&
                GetTickCount() - pData->m_nLastTyped <= LISTVIEW_TYPEAHEAD_MS) {
                // OnChar adds the space when it comes as WM_CHAR, so the selection must stay
                // untouched here.
                return;
            }
            if (nFocus < 0) {
                return;
            }
            if (bControl) {
                ToggleRow(hWnd, pData, nFocus);
            } else {
                // The target is the row that already has the focus: Space selects it alone,
                // Shift+Space selects from the anchor up to it.
                MoveFocus(hWnd, pData, nFocus, bShift, false);
            }
            return;
        case 'A':
            // AltGr is seen as Ctrl and Alt together, so the Alt test keeps a character typed with
            // AltGr+A from selecting everything.
            if (bControl && !bShift && GetKeyState(VK_MENU) >= 0) {
                SelectAll(hWnd, pData);
            }
            return;
        case VK_RETURN:
            Activate(hWnd, pData, CPoint(-1, -1));
            return;
        default:
            return;
    }
    MoveFocus(hWnd, pData, nTo, bShift, bControl);
}

// TRUE when the text's last character still lacks bytes: a UTF-8 sequence
// or a double-byte pair that more typing will complete.
bool EndsInsideCharacter(const CString& str) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(str.GetString());
    int nLength = str.GetLength();
    if (nLength == 0) {
        return false;
    }
    if (IsUtf8AnsiPage()) {
        int i = nLength - 1;
        // Steps back over continuation bytes (10xxxxxx), three at most, to the lead byte that
        // tells the sequence's length. For C3 A9, after C3 one byte of two is there and the answer
        // is true; after A9 both are there and it is false. A stray continuation byte needs a
        // length of 1, so bad input is not waited on.
        while (i > 0 && (p[i] & 0xC0) == 0x80 && nLength - i < 4) {
            --i;
        }
        int nNeed = p[i] >= 0xF0 ? 4 : p[i] >= 0xE0 ? 3 : p[i] >= 0xC0 ? 2 : 1;
        return nLength - i < nNeed;
    }
    // A double-byte page has to be walked from the start: a trail byte can have the value of a
    // lead byte, so the last byte alone does not tell which it is.
    for (int i = 0; i < nLength;) {
        if (IsDBCSLeadByte(p[i]) && i + 1 >= nLength) {
            return true;
        }
        i += AnsiCharLength(str.GetString() + i, nLength - i);
    }
    return false;
}

// The length of the first character when the text is that one character
// typed again and again (case aside for ASCII letters), else 0. Characters
// are the ANSI page's, so a letter typed as several bytes counts as one.
int RepeatedCharLength(const CString& str) {
    // "a" and "aA" give 1, "ab" gives 0, and a two-byte letter typed twice gives 2. The text must
    // not be empty; OnChar has just added a byte to it.
    const char* psz = str.GetString();
    int nLength = str.GetLength();
    int nFirst = AnsiCharLength(psz, nLength);
    for (int i = nFirst; i < nLength;) {
        int nChar = AnsiCharLength(psz + i, nLength - i);
        // Lengths are compared first, so memcmp reads only bytes that belong to the two
        // characters. The casts are needed because tolower is undefined for negative char values.
        bool bSame = nChar == nFirst &&
                     (nFirst == 1 ? tolower(static_cast<unsigned char>(psz[i])) ==
                                        tolower(static_cast<unsigned char>(psz[0]))
                                  : memcmp(psz + i, psz, static_cast<size_t>(nFirst)) == 0);
        if (!bSame) {
            return 0;
        }
        i += nChar;
    }
    return nFirst;
}

void OnChar(HWND hWnd, CListViewData* pData, UINT nChar) {
    // Enter, Backspace and the like also come as WM_CHAR; they are no part of a prefix.
    if (nChar < 0x20 || nChar == 0x7F || GetKeyState(VK_CONTROL) < 0 || pData->m_nCount == 0) {
        return;
    }
    DWORD nNow = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100
    // is 0x200, or 512 ms.
    if (nNow - pData->m_nLastTyped > LISTVIEW_TYPEAHEAD_MS) {
        pData->m_strTyped.Empty();
    }
    // A space that would start a prefix is a selection command, which OnKeyDown handles.
    if (pData->m_strTyped.IsEmpty() && nChar == ' ') {
        return;
    }
    pData->m_strTyped += static_cast<char>(nChar);
    pData->m_nLastTyped = nNow;
    // A copy, because the search text may be cut to one letter while m_strTyped must keep all of
    // it: "a", "a", "b" searches for "a" twice and then for "aab". It also keeps the pointer given
    // to the owner valid during the notification, whatever happens to the list.
    CString strFind = pData->m_strTyped;
    // A character typed as several bytes is looked for once it is whole.
    if (EndsInsideCharacter(strFind)) {
        return;
    }
    int nStart = pData->m_nFocus;
    if (int nRepeated = RepeatedCharLength(strFind)) {
        // A first letter, or the same letter again: on to the next row of it.
        strFind = strFind.Left(nRepeated);
        // With the focus on 4, typing "b" searches from 5, so pressing it again moves on. A longer
        // prefix such as "be" starts at the focus row itself, which keeps the focus if it still
        // matches.
        nStart = pData->m_nFocus + 1;
    }
    // Covers a list with no focus (-1) and a step past the last row.
    if (nStart < 0 || nStart >= pData->m_nCount) {
        nStart = 0;
    }
    NMLVFINDITEM nm = {};
    nm.iStart = nStart;
    nm.lvfi.flags = LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP;
    nm.lvfi.psz = strFind.GetString();
    LRESULT nFound = Notify(hWnd, &nm.hdr, LVN_ODFINDITEM);
    // The owner's handler may have ended the window or changed the count, so the answer is checked
    // against fresh state.
    if ((pData = Data(hWnd)) == nullptr || nFound < 0 || nFound >= pData->m_nCount) {
        return;
    }
    MoveFocus(hWnd, pData, static_cast<int>(nFound), false, false);
}

// The row under a point of the rows' area, or -1 below the last row or
// outside.
int RowAt(HWND hWnd, const CListViewData* pData, CPoint pt) {
    CRect rcRows = RowsRect(hWnd, pData);
    if (!rcRows.PtInRect(pt)) {
        return -1;
    }
    // With top 5, a point 40 pixels below the rows' top is in row 5 + 40 / 17 = 7.
    int nRow = pData->m_nTop + (pt.y - rcRows.top) / LISTVIEW_ROW_HEIGHT;
    return nRow < pData->m_nCount ? nRow : -1;
}

// The column under x of the heading, and whether x is on its right edge.
int ColumnAt(HWND hWnd, const CListViewData* pData, int x, bool* pbEdge) {
    int nLeft = HeaderRect(hWnd, pData).left;
    for (size_t i = 0; i < pData->m_columns.size(); ++i) {
        int nRight = nLeft + pData->m_columns[i].nWidth;
        // The edge is tested before the inside, so it reaches into the next column: if the first
        // column runs from 0 to 100, x from 97 to 103 sizes it, although 101 lies in the second.
        if (std::abs(x - nRight) <= kSizingSlop) {
            *pbEdge = true;
            return static_cast<int>(i);
        }
        if (x >= nLeft && x < nRight) {
            *pbEdge = false;
            return static_cast<int>(i);
        }
        nLeft = nRight;
    }
    *pbEdge = false;
    return -1;
}

// Tries the bar, the heading and the rows in that order, and a press on one part never reaches the
// next.
void OnPress(HWND hWnd, CListViewData* pData, CPoint pt, UINT nFlags, bool bDouble) {
    if (GetFocus() != hWnd) {
        SetFocus(hWnd);
        // SetFocus brings WM_SETFOCUS, which notifies the parent, before it returns.
        if ((pData = Data(hWnd)) == nullptr) {
            return;
        }
    }
    CRect rcBar = BarRect(hWnd, pData);
    if (rcBar.PtInRect(pt)) {
        // Sends later moves and the release to the bar until the press ends. The point is kept so
        // that a bar timer has a position even before the first move.
        pData->m_bBarPressed = true;
        pData->m_ptLast = pt;
        SetCapture(hWnd);
        ScrollBarPress(hWnd, pData->m_bar, rcBar, pt, OwnBarSender(hWnd));
        return;
    }
    if (HeaderRect(hWnd, pData).PtInRect(pt)) {
        bool bEdge = false;
        int nColumn = ColumnAt(hWnd, pData, pt.x, &bEdge);
        if (nColumn >= 0 && bEdge) {
            pData->m_nSizing = nColumn;
            int nLeft = HeaderRect(hWnd, pData).left;
            for (int i = 0; i < nColumn; ++i) {
                nLeft += pData->m_columns[static_cast<size_t>(i)].nWidth;
            }
            // Stays fixed during the drag, because only the width of this column changes and the
            // ones before it do not move.
            pData->m_nSizingLeft = nLeft;
            SetCapture(hWnd);
        } else if (nColumn >= 0) {
            // Sent at the press, not the release; iItem is -1 because no row is meant.
            NMLISTVIEW nm = {};
            nm.iItem = -1;
            nm.iSubItem = nColumn;
            nm.ptAction = pt;
            Notify(hWnd, &nm.hdr, LVN_COLUMNCLICK);
        }
        return;
    }
    bool bShift = (nFlags & MK_SHIFT) != 0;
    bool bControl = (nFlags & MK_CONTROL) != 0;
    int nRow = RowAt(hWnd, pData, pt);
    if (nRow < 0) {
        if (!bShift && !bControl && RowsRect(hWnd, pData).PtInRect(pt)) {
            // Only the selection goes; the focus and the anchor stay, so the keyboard goes on from
            // the same row.
            CSnapshot before = Snap(pData);
            pData->m_sel.Clear();
            Commit(hWnd, pData, before);
        }
        return;
    }
    if (bControl && !bShift) {
        ToggleRow(hWnd, pData, nRow);
    } else {
        MoveFocus(hWnd, pData, nRow, bShift, bControl);
        if ((pData = Data(hWnd)) == nullptr) {
            return;
        }
        if (!bShift && !bControl && !bDouble && !IsSingle(hWnd)) {
            // The press has just set the anchor, which DragTo extends from. Capture keeps the
            // moves coming when the pointer leaves the window, which scrolling while dragging
            // needs.
            pData->m_bTracking = true;
            SetCapture(hWnd);
        }
    }
    // The row under the pointer has the focus by now, so Activate reports that row.
    if (bDouble && (pData = Data(hWnd)) != nullptr) {
        Activate(hWnd, pData, pt);
    }
}

// The flag is true only while the timer runs, so this can be called at any time, drag or not.
void StopDragTimer(HWND hWnd, CListViewData* pData) {
    if (pData->m_bDragTimer) {
        pData->m_bDragTimer = false;
        KillTimer(hWnd, LISTVIEW_DRAG_TIMER_ID);
    }
}

// Extends the dragged range to the row under pt; held above or below the
// rows, a row further at each move and at each tick of the drag timer.
void DragTo(HWND hWnd, CListViewData* pData, CPoint pt) {
    if (pData->m_nCount == 0) {
        return;
    }
    CRect rcRows = RowsRect(hWnd, pData);
    int nRow;
    bool bOutside = true;
    if (pt.y < rcRows.top) {
        nRow = pData->m_nTop - 1;
    } else if (pt.y >= rcRows.top + FullRows(hWnd) * LISTVIEW_ROW_HEIGHT) {
        // With top 5 and 10 whole rows, this asks for row 15 and EnsureVisible scrolls by one to
        // top 6. A partly visible row counts as below, so the pointer need not leave the window to
        // scroll.
        nRow = pData->m_nTop + FullRows(hWnd);
    } else {
        nRow = pData->m_nTop + (pt.y - rcRows.top) / LISTVIEW_ROW_HEIGHT;
        bOutside = false;
    }
    // A mouse held still sends no moves, so the timer keeps the list scrolling. It is started once
    // on leaving the rows, not at each move, which would restart its interval.
    if (bOutside && !pData->m_bDragTimer) {
        pData->m_bDragTimer = true;
        SetTimer(hWnd, LISTVIEW_DRAG_TIMER_ID, LISTVIEW_DRAG_INTERVAL);
    } else if (!bOutside) {
        StopDragTimer(hWnd, pData);
    }
    // At either end of the list the row asked for does not exist, and the range simply stops at
    // the first or last one.
    nRow = std::clamp(nRow, 0, pData->m_nCount - 1);
    CSnapshot before = Snap(pData);
    pData->m_sel.Clear();
    // Rebuilt from the anchor each time, so dragging back shrinks the range: from anchor 3 to 8
    // and back to 5 leaves 3 to 5.
    pData->m_sel.Add(pData->m_nAnchor, nRow);
    pData->m_nFocus = nRow;
    EnsureVisible(hWnd, pData, nRow);
    Commit(hWnd, pData, before);
}

void OnMove(HWND hWnd, CListViewData* pData, CPoint pt) {
    // Kept for the bar and drag timers, whose messages carry no position.
    pData->m_ptLast = pt;
    if (pData->m_bBarPressed) {
        ScrollBarMove(hWnd, pData->m_bar, BarRect(hWnd, pData), pt, OwnBarSender(hWnd));
        return;
    }
    // The upper bound matters because a message can delete columns while one is being sized.
    if (pData->m_nSizing >= 0 && pData->m_nSizing < static_cast<int>(pData->m_columns.size())) {
        // With the column's left edge at 101, a pointer at 181 gives a width of 80; at 103 it
        // gives the minimum of 8, not 2.
        int nWidth = std::max(kMinColumnWidth, pt.x - pData->m_nSizingLeft);
        pData->m_columns[static_cast<size_t>(pData->m_nSizing)].nWidth = nWidth;
        InvalidateRect(hWnd, nullptr, TRUE);
        return;
    }
    if (pData->m_bTracking) {
        DragTo(hWnd, pData, pt);
    }
}

void EndPress(HWND hWnd, CListViewData* pData, CPoint pt) {
    StopDragTimer(hWnd, pData);
    // The press flags are cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once;
    // with m_bBarPressed still set, that handler would release the bar a first time and the code
    // below a second. The local copy remembers what was pressed.
    bool bBar = pData->m_bBarPressed;
    pData->m_bBarPressed = false;
    pData->m_bTracking = false;
    pData->m_nSizing = -1;
    if (GetCapture() == hWnd) {
        ReleaseCapture();
    }
    if (bBar && (pData = Data(hWnd)) != nullptr) {
        ScrollBarRelease(hWnd, pData->m_bar, BarRect(hWnd, pData), pt, OwnBarSender(hWnd));
    }
}

// RowScrollTarget answers whether the scroll code asks for a new top row; if not, nothing is
// redrawn.
void OnVScroll(HWND hWnd, CListViewData* pData, int nCode, int nPos) {
    int nTop = 0;
    if (RowScrollTarget(nCode, nPos, pData->m_nTop, FullRows(hWnd), MaxTop(hWnd, pData), nTop)) {
        SetTop(hWnd, pData, nTop);
    }
}

// A focus or anchor past the new end moves to the last row: focus 8 with a new count of 5 becomes
// 4, and with a count of 0 it becomes -1, meaning none. The row that gets the focus this way is
// not selected. A negative count is taken as 0.
void SetCount(HWND hWnd, CListViewData* pData, int nCount) {
    pData->m_nCount = std::max(0, nCount);
    pData->m_sel.Trim(pData->m_nCount);
    pData->m_base.Trim(pData->m_nCount);
    if (pData->m_nFocus >= pData->m_nCount) {
        pData->m_nFocus = pData->m_nCount - 1;
    }
    if (pData->m_nAnchor >= pData->m_nCount) {
        pData->m_nAnchor = pData->m_nCount - 1;
    }
    Changed(hWnd, pData);
}

// Only the bits named in stateMask change, and row -1 stands for all rows. The anchor is left
// alone and nothing is scrolled into view; LVM_ENSUREVISIBLE does that.
LRESULT SetItemState(HWND hWnd, CListViewData* pData, int nRow, const LVITEM* pItem) {
    if (pItem == nullptr || nRow < -1 || nRow >= pData->m_nCount) {
        return FALSE;
    }
    CSnapshot before = Snap(pData);
    if (pItem->stateMask & LVIS_SELECTED) {
        bool bSelect = (pItem->state & LVIS_SELECTED) != 0;
        // A single-selection list cannot select all rows, so that request changes nothing, while
        // deselecting all works in both kinds.
        if (nRow < 0) {
            if (bSelect && !IsSingle(hWnd) && pData->m_nCount > 0) {
                pData->m_sel.Add(0, pData->m_nCount - 1);
            } else if (!bSelect) {
                pData->m_sel.Clear();
            }
        } else if (bSelect) {
            if (IsSingle(hWnd)) {
                pData->m_sel.Clear();
            }
            pData->m_sel.Add(nRow);
        } else {
            pData->m_sel.Remove(nRow);
        }
    }
    if ((pItem->stateMask & LVIS_FOCUSED) && nRow >= 0) {
        if (pItem->state & LVIS_FOCUSED) {
            pData->m_nFocus = nRow;
        } else if (pData->m_nFocus == nRow) {
            // Taking the focus from a row that does not have it leaves the real focus row alone.
            pData->m_nFocus = -1;
        }
    }
    Commit(hWnd, pData, before);
    return TRUE;
}

// Looks strictly after nStart, so a caller starts with -1 and passes each answer back until it
// gets -1. With rows 2 and 5 selected, the answers are 2, 5 and -1.
LRESULT GetNextItem(const CListViewData* pData, int nStart, UINT nFlags) {
    if (nFlags & LVNI_FOCUSED) {
        int nFocus = pData->m_nFocus;
        // The focus row is found once only: passing it back as the start gives -1 and ends the
        // caller's loop.
        if (nFocus <= nStart || nFocus < 0) {
            return -1;
        }
        return ((nFlags & LVNI_SELECTED) && !pData->m_sel.Contains(nFocus)) ? -1 : nFocus;
    }
    if (nFlags & LVNI_SELECTED) {
        int nNext = pData->m_sel.NextFrom(nStart + 1);
        return nNext >= 0 && nNext < pData->m_nCount ? nNext : -1;
    }
    return nStart + 1 < pData->m_nCount ? nStart + 1 : -1;
}

// A position past the end appends, and the index really used is returned. Fields not named in the
// mask keep the defaults of CColumn, such as a width of 100.
LRESULT InsertColumn(HWND hWnd, CListViewData* pData, int nAt, const LVCOLUMN* pColumn) {
    if (pColumn == nullptr || nAt < 0) {
        return -1;
    }
    nAt = std::min(nAt, static_cast<int>(pData->m_columns.size()));
    CListViewData::CColumn column;
    if ((pColumn->mask & LVCF_TEXT) && pColumn->pszText != nullptr) {
        column.strText = pColumn->pszText;
    }
    if (pColumn->mask & LVCF_WIDTH) {
        column.nWidth = std::max(0, pColumn->cx);
    }
    if (pColumn->mask & LVCF_FMT) {
        column.nFormat = pColumn->fmt;
    }
    pData->m_columns.insert(pData->m_columns.begin() + nAt, column);
    InvalidateRect(hWnd, nullptr, TRUE);
    return nAt;
}

LRESULT SetColumn(HWND hWnd, CListViewData* pData, int nAt, const LVCOLUMN* pColumn) {
    if (pColumn == nullptr || nAt < 0 || nAt >= static_cast<int>(pData->m_columns.size())) {
        return FALSE;
    }
    CListViewData::CColumn& column = pData->m_columns[static_cast<size_t>(nAt)];
    if (pColumn->mask & LVCF_TEXT) {
        // A null text with LVCF_TEXT set empties the heading; InsertColumn has no old text to
        // clear and skips it.
        column.strText = pColumn->pszText != nullptr ? pColumn->pszText : "";
    }
    if (pColumn->mask & LVCF_WIDTH) {
        column.nWidth = std::max(0, pColumn->cx);
    }
    if (pColumn->mask & LVCF_FMT) {
        column.nFormat = pColumn->fmt;
    }
    InvalidateRect(hWnd, nullptr, TRUE);
    return TRUE;
}

// The row need not be in view: with top 5, row 3 lies 34 pixels above the rows' area.
CRect RowRect(HWND hWnd, const CListViewData* pData, int nRow) {
    CRect rcRows = RowsRect(hWnd, pData);
    int nTop = rcRows.top + (nRow - pData->m_nTop) * LISTVIEW_ROW_HEIGHT;
    return CRect(rcRows.left, nTop, rcRows.right, nTop + LISTVIEW_ROW_HEIGHT);
}

}  // namespace

// A window without list data gives an empty rectangle, here and in the two functions below.
CRect GetListViewHeaderRect(HWND hList) {
    CListViewData* pData = Data(hList);
    return pData != nullptr ? HeaderRect(hList, pData) : CRect();
}

CRect GetListViewRowsRect(HWND hList) {
    CListViewData* pData = Data(hList);
    return pData != nullptr ? RowsRect(hList, pData) : CRect();
}

CRect GetListViewBarRect(HWND hList) {
    CListViewData* pData = Data(hList);
    return pData != nullptr ? BarRect(hList, pData) : CRect();
}

LRESULT ListViewWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_NCCREATE) {
        // Made this early so that WM_CREATE and the first WM_SIZE find it. The few messages that
        // come before it get the default handling below.
        SetWindowData(hWnd, std::make_unique<CListViewData>());
        return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
    CListViewData* pData = Data(hWnd);
    if (pData == nullptr) {
        return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
    CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // Read as signed so that a -1 sent in wParam stays -1: it means all rows for LVM_SETITEMSTATE
    // and the start for LVM_GETNEXTITEM.
    int nIndex = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (nMsg) {
        case WM_CREATE:
        case WM_SIZE:
        case WM_ENABLE:
            // A new size changes how many rows fit, so the top row and the bar are worked out
            // again.
            Changed(hWnd, pData);
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
        case WM_PAINT:
            PaintListView(hWnd);
            return 0;
        case WM_ERASEBKGND:
            // The paint covers the whole window.
            return 1;
        case WM_GETDLGCODE: {
            // Enter activates the focus row rather than pressing a dialog's
            // default button.
            const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
            // lParam is null when the question is not about one message. Without a focus row Enter
            // is not claimed and can still press the default button.
            bool bEnter = pMsg != nullptr && pMsg->message == WM_KEYDOWN &&
                          pMsg->wParam == VK_RETURN && pData->m_nFocus >= 0;
            return DLGC_WANTARROWS | DLGC_WANTCHARS | (bEnter ? DLGC_WANTMESSAGE : 0);
        }
        case WM_SETFOCUS: {
            // The focus rectangle needs a row to stand on.
            if (pData->m_nFocus < 0 && pData->m_nCount > 0) {
                // The first selected row takes the focus, or row 0 when nothing is selected. The
                // selection itself does not change.
                pData->m_nFocus = std::max(0, pData->m_sel.NextFrom(0));
            }
            InvalidateRect(hWnd, nullptr, TRUE);
            NMHDR nm = {};
            Notify(hWnd, &nm, NM_SETFOCUS);
            return 0;
        }
        case WM_KILLFOCUS: {
            InvalidateRect(hWnd, nullptr, TRUE);
            NMHDR nm = {};
            Notify(hWnd, &nm, NM_KILLFOCUS);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            OnPress(hWnd, pData, pt, static_cast<UINT>(wParam), nMsg == WM_LBUTTONDBLCLK);
            return 0;
        case WM_MOUSEMOVE:
            OnMove(hWnd, pData, pt);
            return 0;
        case WM_LBUTTONUP:
            EndPress(hWnd, pData, pt);
            return 0;
        case WM_TIMER:
            if (wParam == SCROLLBAR_TIMER_ID) {
                ScrollBarTimer(hWnd, pData->m_bar, BarRect(hWnd, pData), pData->m_ptLast,
                               OwnBarSender(hWnd));
            } else if (wParam == LISTVIEW_DRAG_TIMER_ID) {
                if (pData->m_bTracking) {
                    // Repeats the last known pointer position, which extends the range by a row
                    // while it is still outside.
                    DragTo(hWnd, pData, pData->m_ptLast);
                } else {
                    StopDragTimer(hWnd, pData);
                }
            }
            return 0;
        case WM_CAPTURECHANGED:
        case WM_CANCELMODE:
            // lParam of WM_CAPTURECHANGED is the window that gains the capture; if that is this
            // list, nothing was lost and the press goes on. WM_CANCELMODE names no window and
            // always ends it.
            if (reinterpret_cast<HWND>(lParam) != hWnd || nMsg == WM_CANCELMODE) {
                StopDragTimer(hWnd, pData);
                pData->m_bTracking = false;
                pData->m_nSizing = -1;
                if (pData->m_bBarPressed) {
                    pData->m_bBarPressed = false;
                    ScrollBarRelease(hWnd, pData->m_bar, BarRect(hWnd, pData), pData->m_ptLast,
                                     OwnBarSender(hWnd));
                }
            }
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
        case WM_KEYDOWN:
            OnKeyDown(hWnd, pData, static_cast<UINT>(wParam));
            return 0;
        case WM_CHAR:
            OnChar(hWnd, pData, static_cast<UINT>(wParam));
            return 0;
        case WM_MOUSEWHEEL: {
            // One notch up is +120 and gives -3 rows. A finer wheel may send 40, which gives -1,
            // or 30, which rounds to 0 and goes to the default handling, as does a list with
            // nothing to scroll.
            int nRows = -3 * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
            if (nRows == 0 || MaxTop(hWnd, pData) == 0) {
                return DefWindowProc(hWnd, nMsg, wParam, lParam);
            }
            SetTop(hWnd, pData, pData->m_nTop + nRows);
            return 1;
        }
        case WM_VSCROLL:
            // A null lParam means the window's own bar; otherwise it would be the handle of a
            // scroll bar control.
            if (lParam == 0) {
                OnVScroll(hWnd, pData, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
            }
            return 0;

        case LVM_SETITEMCOUNT:
            SetCount(hWnd, pData, nIndex);
            return TRUE;
        case LVM_GETITEMCOUNT:
            return pData->m_nCount;
        case LVM_INSERTCOLUMN:
            return InsertColumn(hWnd, pData, nIndex, reinterpret_cast<const LVCOLUMN*>(lParam));
        case LVM_SETCOLUMN:
            return SetColumn(hWnd, pData, nIndex, reinterpret_cast<const LVCOLUMN*>(lParam));
        case LVM_DELETECOLUMN:
            if (nIndex < 0 || nIndex >= static_cast<int>(pData->m_columns.size())) {
                return FALSE;
            }
            pData->m_columns.erase(pData->m_columns.begin() + nIndex);
            InvalidateRect(hWnd, nullptr, TRUE);
            return TRUE;
        case LVM_GETCOLUMNWIDTH:
            if (nIndex < 0 || nIndex >= static_cast<int>(pData->m_columns.size())) {
                return 0;
            }
            return pData->m_columns[static_cast<size_t>(nIndex)].nWidth;
        case LVM_SETCOLUMNWIDTH:
            if (nIndex < 0 || nIndex >= static_cast<int>(pData->m_columns.size())) {
                return FALSE;
            }
            // The low word is read as signed, so a width of -1 becomes 0 and not 65535.
            pData->m_columns[static_cast<size_t>(nIndex)].nWidth =
                std::max(0, static_cast<int>(static_cast<short>(LOWORD(lParam))));
            InvalidateRect(hWnd, nullptr, TRUE);
            return TRUE;
        case LVM_GETNEXTITEM:
            return GetNextItem(pData, nIndex, static_cast<UINT>(LOWORD(lParam)));
        case LVM_SETITEMSTATE:
            return SetItemState(hWnd, pData, nIndex, reinterpret_cast<const LVITEM*>(lParam));
        case LVM_GETITEMSTATE:
            if (nIndex < 0 || nIndex >= pData->m_nCount) {
                return 0;
            }
            return StateOf(pData, nIndex) & static_cast<UINT>(lParam);
        case LVM_GETSELECTEDCOUNT:
            return static_cast<LRESULT>(std::min<long long>(pData->m_sel.Count(), INT_MAX));
        case LVM_GETSELECTIONMARK:
            return pData->m_nAnchor;
        case LVM_SETSELECTIONMARK: {
            int nOld = pData->m_nAnchor;
            int nMark = static_cast<int>(lParam);
            // A mark out of range means no anchor, and the next Shift range then starts from the
            // focus row.
            pData->m_nAnchor = nMark >= -1 && nMark < pData->m_nCount ? nMark : -1;
            // The base belonged to the old anchor; left in place, it would be added to the next
            // Ctrl+Shift range.
            pData->m_base.Clear();
            return nOld;
        }
        case LVM_SETSELRANGES: {
            const CSelectionRanges* pRanges = reinterpret_cast<const CSelectionRanges*>(lParam);
            if (pRanges == nullptr) {
                return FALSE;
            }
            // Replaces the whole selection in one step with one notification at most, where
            // setting rows singly could send one for each. The focus and the anchor stay.
            CSnapshot before = Snap(pData);
            pData->m_sel = *pRanges;
            pData->m_sel.Trim(pData->m_nCount);
            // A single-selection list keeps the lowest row given: rows 3 to 6 become row 3.
            if (IsSingle(hWnd) && pData->m_sel.Count() > 1) {
                int nFirst = pData->m_sel.NextFrom(0);
                pData->m_sel.Clear();
                pData->m_sel.Add(nFirst);
            }
            pData->m_base.Clear();
            Commit(hWnd, pData, before);
            return TRUE;
        }
        case LVM_GETSELRANGES: {
            CSelectionRanges* pRanges = reinterpret_cast<CSelectionRanges*>(lParam);
            if (pRanges == nullptr) {
                return FALSE;
            }
            *pRanges = pData->m_sel;
            return TRUE;
        }
        case LVM_ENSUREVISIBLE:
            if (nIndex < 0 || nIndex >= pData->m_nCount) {
                return FALSE;
            }
            EnsureVisible(hWnd, pData, nIndex);
            return TRUE;
        case LVM_GETTOPINDEX:
            return pData->m_nTop;
        case LVM_GETCOUNTPERPAGE:
            return FullRows(hWnd);
        case LVM_GETROWHEIGHT:
            return LISTVIEW_ROW_HEIGHT;
        case LVM_GETHEADERHEIGHT:
            return HeaderHeight(hWnd);
        case LVM_REDRAWITEMS: {
            // Cuts the range to what shows. The last row is top plus whole rows, one more than
            // fit, to take in a partly visible one: with top 5 and 10 whole rows, a request for 0
            // to 8 redraws 5 to 8, and one for 12 to 40 redraws 12 to 15.
            int nFirst = std::max(nIndex, pData->m_nTop);
            int nLast = std::min(static_cast<int>(lParam), pData->m_nTop + FullRows(hWnd));
            if (nFirst <= nLast) {
                CRect rc = RowRect(hWnd, pData, nFirst);
                rc.bottom = RowRect(hWnd, pData, nLast).bottom;
                InvalidateRect(hWnd, &rc, TRUE);
            }
            return TRUE;
        }
        case LVM_UPDATE:
            InvalidateRect(hWnd, nullptr, TRUE);
            return TRUE;
        case LVM_GETITEMRECT: {
            RECT* pRect = reinterpret_cast<RECT*>(lParam);
            if (pRect == nullptr || nIndex < 0 || nIndex >= pData->m_nCount) {
                return FALSE;
            }
            *pRect = RowRect(hWnd, pData, nIndex);
            return TRUE;
        }
        case LVM_HITTEST: {
            LVHITTESTINFO* pInfo = reinterpret_cast<LVHITTESTINFO*>(lParam);
            if (pInfo == nullptr) {
                return -1;
            }
            // Only the rows are tested, so a point on the heading or the bar gives -1, and
            // iSubItem is 0 whatever the column.
            int nRow = RowAt(hWnd, pData, CPoint(pInfo->pt));
            pInfo->iItem = nRow;
            pInfo->iSubItem = 0;
            pInfo->flags = nRow >= 0 ? LVHT_ONITEM : LVHT_NOWHERE;
            return nRow;
        }
        default:
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
}
