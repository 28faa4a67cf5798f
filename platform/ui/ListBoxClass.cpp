/*
 * Runs a single-selection list control from its window messages. ListBoxWndProc fetches the
 * window's state and hands the message to helpers that edit rows, work out geometry, track the
 * mouse, or answer keys and searches. Inserting, deleting and scrolling end in Changed, which
 * brings the top row, the scroll bar and the picture into line. Select only updates state, and the
 * mouse and key handlers report the change through Notify. A message sent to the owner can run
 * code that destroys the list, which is why helpers look the state up again with Data afterwards.
 * WM_NCCREATE has to come first, because it attaches that state.
 */
#include "platform/ui/ListBoxClass.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "platform/ui/ControlMessages.h"
#include "platform/ui/ControlPaint.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/OwnerDraw.h"
#include "platform/ui/RowScroll.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowStyles.h"

// Only the vertical bar exists, so other values of nBar give null. The pointer leads into this
// object and must not outlive it.
CScrollBarState* CListBoxData::GetScrollBar(int nBar) {
    return nBar == SB_VERT ? &m_bar : nullptr;
}

namespace {

// Null covers both a window without data and data of another control type, so callers need a
// single test.
CListBoxData* Data(HWND hWnd) {
    return dynamic_cast<CListBoxData*>(GetWindowData(hWnd));
}

DWORD Style(HWND hWnd) {
    return static_cast<DWORD>(GetWindowLongPtr(hWnd, GWL_STYLE));
}

bool IsOwnerDraw(HWND hWnd) {
    return (Style(hWnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

// Decides which half of a row counts: strText when true, nData when false. The style is read on
// each call, so changing these bits while rows exist changes how the stored rows are read.
bool HasStrings(HWND hWnd) {
    return !IsOwnerDraw(hWnd) || (Style(hWnd) & LBS_HASSTRINGS) != 0;
}

// The signed result lets callers compare with -1 and subtract: an empty list gives 0 - 1 = -1
// instead of wrapping round.
int Count(const CListBoxData* pData) {
    return static_cast<int>(pData->m_items.size());
}

// The window that gets notifications and drawing requests, the id and the
// handle they name, and the kind of control they describe.
struct COwner {
    HWND hOwner;
    HWND hItem;
    UINT nID;
    UINT nType;
};

// A drop-down names its combo box as both receiver and item, so the owner sees ODT_COMBOBOX
// requests. A plain list sends to its parent and names itself.
COwner OwnerOf(HWND hWnd, const CListBoxData* pData) {
    if (pData->m_hCombo != nullptr) {
        return {pData->m_hCombo, pData->m_hCombo, static_cast<UINT>(GetDlgCtrlID(pData->m_hCombo)),
                ODT_COMBOBOX};
    }
    return {GetParent(hWnd), hWnd, static_cast<UINT>(GetDlgCtrlID(hWnd)), ODT_LISTBOX};
}

// Looks the state up itself, so it may be called after a send that could have destroyed the list.
// A drop-down reports even without LBS_NOTIFY. The receiver runs before this returns, so a
// caller's older pData must not be used afterwards.
void Notify(HWND hWnd, int nCode) {
    CListBoxData* pData = Data(hWnd);
    if (pData == nullptr) {
        return;
    }
    if (pData->m_hCombo == nullptr && !(Style(hWnd) & LBS_NOTIFY)) {
        return;
    }
    COwner owner = OwnerOf(hWnd, pData);
    // A drop-down list reports to its combo box under its own handle.
    SendMessage(owner.hOwner, WM_COMMAND,
                MAKEWPARAM(pData->m_hCombo != nullptr ? 0 : owner.nID, static_cast<WORD>(nCode)),
                reinterpret_cast<LPARAM>(hWnd));
}

int BorderOf(HWND hWnd) {
    return (Style(hWnd) & WS_BORDER) ? 1 : 0;
}

CRect InnerRect(HWND hWnd) {
    CRect rc;
    GetClientRect(hWnd, &rc);
    int nBorder = BorderOf(hWnd);
    rc.DeflateRect(nBorder, nBorder);
    return rc;
}

// Counts whole rows only: 100 pixels with 13-pixel rows give 7, and the last 9 pixels are ignored.
// The result is at least 1, even in a window shorter than a row, so paging and scrolling still
// move.
int FullRows(HWND hWnd, const CListBoxData* pData) {
    int nRows = InnerRect(hWnd).Height() / std::max(1, pData->m_nItemHeight);
    return std::max(1, nRows);
}

bool BarShown(HWND hWnd, const CListBoxData* pData) {
    DWORD dwStyle = Style(hWnd);
    if (!(dwStyle & WS_VSCROLL)) {
        return false;
    }
    // FullRows measures InnerRect, not RowsRect. RowsRect itself asks BarShown, so using it here
    // would recurse without end; the bar takes width only, so the row count does not depend on it.
    return (dwStyle & LBS_DISABLENOSCROLL) || Count(pData) > FullRows(hWnd, pData);
}

CRect RowsRect(HWND hWnd, const CListBoxData* pData) {
    CRect rc = InnerRect(hWnd);
    if (BarShown(hWnd, pData)) {
        // In a list narrower than the bar the rows shrink to zero width instead of getting a right
        // edge left of the left one. BarRect uses the same limit, so the two areas meet without
        // overlapping.
        rc.right = std::max(rc.left, rc.right - SCROLLBAR_SIZE);
    }
    return rc;
}

CRect BarRect(HWND hWnd, const CListBoxData* pData) {
    if (!BarShown(hWnd, pData)) {
        return CRect();
    }
    CRect rc = InnerRect(hWnd);
    rc.left = std::max(rc.left, rc.right - SCROLLBAR_SIZE);
    return rc;
}

// The highest top row that leaves no gap below: 20 rows with 7 fitting give 13, which shows rows
// 13 to 19. It is 0 when all rows fit.
int MaxTop(HWND hWnd, const CListBoxData* pData) {
    return std::max(0, Count(pData) - FullRows(hWnd, pData));
}

void UpdateBar(HWND hWnd, CListBoxData* pData) {
    SetRowScrollBar(pData->m_bar, hWnd, Count(pData), FullRows(hWnd, pData), pData->m_nTop);
}

// Call this after a change to the row count, row height or window size. The clamp comes first
// because UpdateBar passes m_nTop on: with 7 rows fitting, going from 20 rows to 19 moves a top of
// 13 to 12.
void Changed(HWND hWnd, CListBoxData* pData) {
    pData->m_nTop = std::clamp(pData->m_nTop, 0, MaxTop(hWnd, pData));
    UpdateBar(hWnd, pData);
    InvalidateRect(hWnd, nullptr, TRUE);
}

// Takes tops outside the range and clamps them, so callers can pass m_nTop - 1 at the very top.
// The bar and the picture are refreshed even when the top stays the same.
void SetTop(HWND hWnd, CListBoxData* pData, int nTop) {
    nTop = std::clamp(nTop, 0, MaxTop(hWnd, pData));
    if (nTop != pData->m_nTop) {
        pData->m_nTop = nTop;
    }
    Changed(hWnd, pData);
}

// Scrolls as little as possible: with 7 rows fitting and top 0, row 9 gives top 3, showing rows 3
// to 9. A negative index, as from a cleared selection, leaves the list where it is.
void EnsureVisible(HWND hWnd, CListBoxData* pData, int nIndex) {
    if (nIndex < 0) {
        return;
    }
    int nRows = FullRows(hWnd, pData);
    if (nIndex < pData->m_nTop) {
        SetTop(hWnd, pData, nIndex);
    } else if (nIndex >= pData->m_nTop + nRows) {
        SetTop(hWnd, pData, nIndex - nRows + 1);
    }
}

// An index past the end clears the selection. Clearing leaves the caret where it was, so the
// keyboard can resume from there. This neither scrolls nor notifies; callers do both where needed.
void Select(HWND hWnd, CListBoxData* pData, int nIndex) {
    if (nIndex >= Count(pData)) {
        nIndex = -1;
    }
    if (nIndex != pData->m_nSel) {
        pData->m_nSel = nIndex;
        InvalidateRect(hWnd, nullptr, TRUE);
    }
    if (nIndex >= 0 && nIndex != pData->m_nCaret) {
        pData->m_nCaret = nIndex;
        InvalidateRect(hWnd, nullptr, TRUE);
    }
}

int CompareText(const CString& a, const CString& b) {
    return a.CompareNoCase(b);
}

// Where a new row goes in a sorted list: after every row it does not sort before.
int SortedPosition(HWND hWnd, CListBoxData* pData, const CListBoxData::CItem& item) {
    bool bStrings = HasStrings(hWnd);
    COwner owner = OwnerOf(hWnd, pData);
    int nCount = Count(pData);
    // Stops at the first row that sorts after the new one: "b" put into "a", "B", "c" compares
    // greater, equal, then less, and lands at 2. This relies on the rows already being in order,
    // which LB_INSERTSTRING does not preserve.
    for (int i = 0; i < nCount; ++i) {
        int nOrder;
        if (bStrings) {
            nOrder = CompareText(item.strText, pData->m_items[static_cast<size_t>(i)].strText);
        } else {
            // The new row is the first item, with index -1 because it has no place yet. A negative
            // answer therefore puts it before row i.
            COMPAREITEMSTRUCT cis = {owner.nType,
                                     owner.nID,
                                     owner.hItem,
                                     static_cast<UINT>(-1),
                                     item.nData,
                                     static_cast<UINT>(i),
                                     pData->m_items[static_cast<size_t>(i)].nData,
                                     0};
            nOrder = static_cast<int>(SendMessage(owner.hOwner, WM_COMPAREITEM, owner.nID,
                                                  reinterpret_cast<LPARAM>(&cis)));
            // The handler may have destroyed the list. The 0 is then not used as a position, since
            // Insert makes the same test and answers LB_ERR.
            if ((pData = Data(hWnd)) == nullptr) {
                return 0;
            }
        }
        if (nOrder < 0) {
            return i;
        }
    }
    return nCount;
}

// Returns the row's final index or LB_ERR. With bSorted the position is computed and the passed
// nIndex is ignored. HasStrings decides whether lParam is text, with null stored as an empty
// string, or a value kept in nData.
LRESULT Insert(HWND hWnd, CListBoxData* pData, int nIndex, LPARAM lParam, bool bSorted) {
    CListBoxData::CItem item;
    if (HasStrings(hWnd)) {
        const char* pszText = reinterpret_cast<const char*>(lParam);
        item.strText = pszText != nullptr ? pszText : "";
    } else {
        item.nData = static_cast<DWORD_PTR>(lParam);
    }
    if (bSorted) {
        nIndex = SortedPosition(hWnd, pData, item);
        if ((pData = Data(hWnd)) == nullptr) {
            return LB_ERR;
        }
    }
    // Any negative index appends, and so does one equal to the count; anything larger is refused.
    if (nIndex < 0) {
        nIndex = Count(pData);
    }
    if (nIndex > Count(pData)) {
        return LB_ERR;
    }
    pData->m_items.insert(pData->m_items.begin() + nIndex, item);
    // Keeps the same row selected: with row 2 selected, an insertion at 2 moves the selection to
    // 3. No selection, -1, stays as it is because nIndex is not negative here.
    if (pData->m_nSel >= nIndex) {
        ++pData->m_nSel;
    }
    // The count already includes the new row, so the first row of an empty list leaves the caret
    // at 0 instead of pushing it past the end.
    if (pData->m_nCaret >= nIndex && Count(pData) > 1) {
        ++pData->m_nCaret;
    }
    Changed(hWnd, pData);
    return nIndex;
}

// Must run while the row is still in m_items, because the message carries its nData. The index has
// to be valid, and callers must fetch pData again afterwards.
void SendDeleteItem(HWND hWnd, CListBoxData* pData, int nIndex) {
    if (!IsOwnerDraw(hWnd)) {
        return;
    }
    COwner owner = OwnerOf(hWnd, pData);
    DELETEITEMSTRUCT dis = {owner.nType, owner.nID, static_cast<UINT>(nIndex), owner.hItem,
                            pData->m_items[static_cast<size_t>(nIndex)].nData};
    SendMessage(owner.hOwner, WM_DELETEITEM, owner.nID, reinterpret_cast<LPARAM>(&dis));
}

LRESULT Delete(HWND hWnd, CListBoxData* pData, int nIndex) {
    if (nIndex < 0 || nIndex >= Count(pData)) {
        return LB_ERR;
    }
    SendDeleteItem(hWnd, pData, nIndex);
    // The WM_DELETEITEM handler may destroy the list or remove rows itself, so both the state and
    // the index are checked again before the erase.
    if ((pData = Data(hWnd)) == nullptr || nIndex >= Count(pData)) {
        return LB_ERR;
    }
    pData->m_items.erase(pData->m_items.begin() + nIndex);
    // Deleting the selected row clears the selection rather than passing it to a neighbour, and no
    // notification is sent.
    if (pData->m_nSel == nIndex) {
        pData->m_nSel = -1;
    } else if (pData->m_nSel > nIndex) {
        --pData->m_nSel;
    }
    // The count is already the reduced one. With the caret on row 4 of 5, deleting row 4 leaves 4
    // rows, so the caret moves to 3; in an emptied list it stays at 0.
    if (pData->m_nCaret > nIndex || pData->m_nCaret >= Count(pData)) {
        pData->m_nCaret = std::max(0, pData->m_nCaret - 1);
    }
    Changed(hWnd, pData);
    return Count(pData);
}

void Reset(HWND hWnd, CListBoxData* pData) {
    // Goes from the last row to the first, so each reported index is the row's position at that
    // moment and the remaining rows keep theirs.
    while (!pData->m_items.empty()) {
        int nLast = Count(pData) - 1;
        SendDeleteItem(hWnd, pData, nLast);
        if ((pData = Data(hWnd)) == nullptr) {
            return;
        }
        // The handler may have emptied the list already, and pop_back on an empty vector is
        // undefined.
        if (!pData->m_items.empty()) {
            pData->m_items.pop_back();
        }
    }
    pData->m_nSel = -1;
    pData->m_nCaret = 0;
    pData->m_nTop = 0;
    Changed(hWnd, pData);
}

// The row under a point, by its height alone; -1 outside the rows.
int RowAt(HWND hWnd, const CListBoxData* pData, CPoint pt) {
    CRect rcRows = RowsRect(hWnd, pData);
    // Needed before the division, which rounds toward zero: a point 5 pixels above the rows would
    // otherwise count as the top row.
    if (pt.y < rcRows.top || pData->m_nItemHeight <= 0) {
        return -1;
    }
    // With top 5 and 13-pixel rows, a point 30 pixels down gives 5 + 2 = 7. A point below the
    // window can still yield a row, so callers check the bounds first.
    int nRow = pData->m_nTop + (pt.y - rcRows.top) / pData->m_nItemHeight;
    return nRow < Count(pData) ? nRow : -1;
}

// -1 above the whole rows, 1 below them, 0 beside or on them.
int OutsideDirection(HWND hWnd, const CListBoxData* pData, CPoint pt) {
    CRect rcRows = RowsRect(hWnd, pData);
    if (pt.y < rcRows.top) {
        return -1;
    }
    // The part row at the bottom counts as below only while the list can still scroll: with 7 rows
    // of 13 pixels in 100, that is from pixel 91 on. The smaller of the two bottoms matters when a
    // single row is taller than the window.
    int nBottom = rcRows.top + FullRows(hWnd, pData) * pData->m_nItemHeight;
    if (pt.y >= std::min<int>(nBottom, rcRows.bottom) && pData->m_nTop < MaxTop(hWnd, pData)) {
        return 1;
    }
    if (pt.y >= rcRows.bottom) {
        return 1;
    }
    return 0;
}

// One step of the scrolling while the pointer is held outside the rows.
void TrackStep(HWND hWnd, CListBoxData* pData, int nDirection) {
    if (Count(pData) == 0) {
        return;
    }
    // Scrolls first, then selects the row at the edge, so the selection is always in view.
    // Downwards, top 4 with 7 rows fitting gives min(11, 20) - 1 = 10 in a list of 20. At either
    // end the top stays put and the edge row is selected.
    if (nDirection < 0) {
        SetTop(hWnd, pData, pData->m_nTop - 1);
        Select(hWnd, pData, pData->m_nTop);
    } else {
        SetTop(hWnd, pData, pData->m_nTop + 1);
        int nLast = std::min(pData->m_nTop + FullRows(hWnd, pData), Count(pData)) - 1;
        Select(hWnd, pData, nLast);
    }
}

void StopTrackTimer(HWND hWnd, CListBoxData* pData) {
    if (pData->m_bTrackTimer) {
        pData->m_bTrackTimer = false;
        KillTimer(hWnd, LISTBOX_TRACK_TIMER_ID);
    }
}

void TrackTo(HWND hWnd, CListBoxData* pData, CPoint pt, bool bButtonHeld) {
    // Kept because WM_TIMER brings no pointer position; the timer tests this point again at each
    // tick.
    pData->m_ptLast = pt;
    int nDirection = OutsideDirection(hWnd, pData, pt);
    if (nDirection == 0) {
        StopTrackTimer(hWnd, pData);
        int nRow = RowAt(hWnd, pData, pt);
        if (nRow >= 0) {
            Select(hWnd, pData, nRow);
        }
        return;
    }
    if (!bButtonHeld || !pData->m_bTracking || GetCapture() != hWnd) {
        return;
    }
    // Entering the area above or below scrolls at once; the timer keeps it going.
    if (!pData->m_bTrackTimer || pData->m_nTrackDirection != nDirection) {
        // Reached only on entry or when the side changes. Further moves on the same side do
        // nothing, so the timer sets the pace and not the amount of pointer movement.
        pData->m_bTrackTimer = true;
        pData->m_nTrackDirection = nDirection;
        SetTimer(hWnd, LISTBOX_TRACK_TIMER_ID, LISTBOX_TRACK_INTERVAL);
        TrackStep(hWnd, pData, nDirection);
    }
}

void EndTracking(HWND hWnd, CListBoxData* pData) {
    pData->m_bTracking = false;
    StopTrackTimer(hWnd, pData);
}

void OnPress(HWND hWnd, CListBoxData* pData, CPoint pt, bool bDouble) {
    if (pData->m_hCombo != nullptr) {
        CRect rcClient;
        GetClientRect(hWnd, &rcClient);
        if (!rcClient.PtInRect(pt)) {
            Notify(hWnd, LBN_COMBO_CANCEL);
            return;
        }
    }
    CRect rcBar = BarRect(hWnd, pData);
    if (rcBar.PtInRect(pt)) {
        // Sends the following moves and the release to the scroll bar instead of row tracking. The
        // bar is tested before the rows so that a press on it does not select one.
        pData->m_bBarPressed = true;
        pData->m_ptLast = pt;
        SetCapture(hWnd);
        ScrollBarPress(hWnd, pData->m_bar, rcBar, pt, OwnBarSender(hWnd));
        return;
    }
    // A drop-down leaves the focus alone. For a plain list, SetFocus can run handlers that destroy
    // it, hence the second lookup.
    if (pData->m_hCombo == nullptr) {
        SetFocus(hWnd);
        if ((pData = Data(hWnd)) == nullptr) {
            return;
        }
    }
    pData->m_bTracking = true;
    pData->m_bDoubleClick = bDouble;
    // Saved before TrackTo selects the pressed row; OnRelease compares with it to decide on
    // LBN_SELCHANGE.
    pData->m_nSelAtPress = pData->m_nSel;
    SetCapture(hWnd);
    TrackTo(hWnd, pData, pt, true);
}

void OnRelease(HWND hWnd, CListBoxData* pData, CPoint pt) {
    if (pData->m_bBarPressed) {
        // Cleared before ReleaseCapture, so a WM_CAPTURECHANGED caused by it does not call
        // ScrollBarRelease a second time.
        pData->m_bBarPressed = false;
        if (GetCapture() == hWnd && pData->m_hCombo == nullptr) {
            ReleaseCapture();
        }
        if ((pData = Data(hWnd)) != nullptr) {
            ScrollBarRelease(hWnd, pData->m_bar, BarRect(hWnd, pData), pt, OwnBarSender(hWnd));
        }
        return;
    }
    if (pData->m_hCombo != nullptr) {
        // The flag lasts for one release and suppresses only the cancel: a release over a row
        // still chooses that row.
        bool bIgnore = pData->m_bIgnoreNextRelease;
        pData->m_bIgnoreNextRelease = false;
        EndTracking(hWnd, pData);
        CRect rcClient;
        GetClientRect(hWnd, &rcClient);
        if (rcClient.PtInRect(pt) && RowAt(hWnd, pData, pt) >= 0) {
            Notify(hWnd, LBN_COMBO_CHOSEN);
        } else if (!bIgnore && !rcClient.PtInRect(pt)) {
            Notify(hWnd, LBN_COMBO_CANCEL);
        }
        return;
    }
    if (!pData->m_bTracking) {
        return;
    }
    // Both answers are taken now because the state may be gone once notifications start.
    bool bChanged = pData->m_nSel != pData->m_nSelAtPress;
    bool bDouble = pData->m_bDoubleClick;
    EndTracking(hWnd, pData);
    if (GetCapture() == hWnd) {
        ReleaseCapture();
    }
    if (bChanged) {
        Notify(hWnd, LBN_SELCHANGE);
    }
    // The LBN_SELCHANGE handler may have destroyed the list.
    if (bDouble && IsWindow(hWnd)) {
        Notify(hWnd, LBN_DBLCLK);
    }
}

void OnKey(HWND hWnd, CListBoxData* pData, UINT nKey) {
    int nCount = Count(pData);
    int nAnswered = -1;
    if ((Style(hWnd) & LBS_WANTKEYBOARDINPUT) && pData->m_hCombo == nullptr) {
        LRESULT nAnswer =
            SendMessage(GetParent(hWnd), WM_VKEYTOITEM, MAKEWPARAM(nKey, pData->m_nCaret),
                        reinterpret_cast<LPARAM>(hWnd));
        if ((pData = Data(hWnd)) == nullptr || nAnswer == -2) {
            return;
        }
        nCount = Count(pData);
        // The count was read again because the parent may have changed the rows. An answer outside
        // them falls back to the default action.
        if (nAnswer >= 0 && nAnswer < nCount) {
            nAnswered = static_cast<int>(nAnswer);
        }
    }
    if (nCount == 0) {
        return;
    }
    // With no selection, up and down select the caret row itself instead of stepping from it: with
    // caret 3, down gives 3, while from a selected row 3 it gives 4.
    int nFrom = nAnswered >= 0 ? nAnswered : pData->m_nSel;
    // One row less than a full page, so a row of the old page stays visible: 7 rows fitting move
    // by 6.
    int nPage = std::max(1, FullRows(hWnd, pData) - 1);
    int nTo;
    switch (nKey) {
        case VK_UP:
            nTo = nFrom < 0 ? pData->m_nCaret : nFrom - 1;
            break;
        case VK_DOWN:
            nTo = nFrom < 0 ? pData->m_nCaret : nFrom + 1;
            break;
        case VK_PRIOR:
            nTo = (nFrom < 0 ? pData->m_nCaret : nFrom) - nPage;
            break;
        case VK_NEXT:
            nTo = (nFrom < 0 ? pData->m_nCaret : nFrom) + nPage;
            break;
        case VK_HOME:
            nTo = 0;
            break;
        case VK_END:
            nTo = nCount - 1;
            break;
        default:
            return;
    }
    nTo = std::clamp(nTo, 0, nCount - 1);
    EnsureVisible(hWnd, pData, nTo);
    // At either end the clamp can give the row already selected; it is scrolled into view but not
    // reported.
    if (nTo != pData->m_nSel) {
        Select(hWnd, pData, nTo);
        Notify(hWnd, LBN_SELCHANGE);
    }
}

int FindString(const CListBoxData* pData, int nAfter, const char* pszText, bool bExact) {
    int nCount = Count(pData);
    if (pszText == nullptr || nCount == 0) {
        return LB_ERR;
    }
    CString strFind(pszText);
    int nLength = strFind.GetLength();
    for (int n = 1; n <= nCount; ++n) {
        // Starts after nAfter, wraps round and tests nAfter last: 5 rows with nAfter 3 are tried
        // as 4, 0, 1, 2, 3. A negative nAfter starts at row 0.
        int i = ((nAfter < 0 ? -1 : nAfter) + n) % nCount;
        const CString& strText = pData->m_items[static_cast<size_t>(i)].strText;
        if (bExact ? strText.CompareNoCase(strFind) == 0
                   : (strText.GetLength() >= nLength &&
                      strText.Left(nLength).CompareNoCase(strFind) == 0)) {
            return i;
        }
    }
    return LB_ERR;
}

void OnChar(HWND hWnd, CListBoxData* pData, UINT nChar) {
    if (!HasStrings(hWnd) || nChar < 0x20) {
        return;
    }
    char szPrefix[2] = {static_cast<char>(nChar), '\0'};
    // Searching after the selection makes a repeated letter step through the matching rows. With
    // no selection, caret - 1 makes the caret row the first one tried.
    int nFound = FindString(pData, pData->m_nSel >= 0 ? pData->m_nSel : pData->m_nCaret - 1,
                            szPrefix, false);
    if (nFound >= 0 && nFound != pData->m_nSel) {
        EnsureVisible(hWnd, pData, nFound);
        Select(hWnd, pData, nFound);
        Notify(hWnd, LBN_SELCHANGE);
    }
}

void OnVScroll(HWND hWnd, CListBoxData* pData, int nCode, int nPos) {
    int nTop = 0;
    if (RowScrollTarget(nCode, nPos, pData->m_nTop, FullRows(hWnd, pData), MaxTop(hWnd, pData),
                        nTop)) {
        SetTop(hWnd, pData, nTop);
    }
}

void MeasureRows(HWND hWnd, CListBoxData* pData) {
    if (!(Style(hWnd) & LBS_OWNERDRAWFIXED)) {
        return;
    }
    COwner owner = OwnerOf(hWnd, pData);
    // Starts with the current height, so an owner that does not answer leaves it unchanged.
    // Answers outside 1 to 255 are ignored, the same range LB_SETITEMHEIGHT accepts.
    MEASUREITEMSTRUCT mis = {
        owner.nType, owner.nID, 0, 0, static_cast<UINT>(pData->m_nItemHeight), 0};
    SendMessage(owner.hOwner, WM_MEASUREITEM, owner.nID, reinterpret_cast<LPARAM>(&mis));
    if ((pData = Data(hWnd)) != nullptr && mis.itemHeight > 0 && mis.itemHeight <= 255) {
        pData->m_nItemHeight = static_cast<int>(mis.itemHeight);
    }
}

// A null buffer asks for the size only. Otherwise the caller must provide room for the text and
// its terminator, or for one DWORD_PTR when the list has no strings. The returned text length
// leaves out the terminator.
LRESULT CopyText(const CListBoxData* pData, HWND hWnd, int nIndex, char* pszBuffer) {
    if (nIndex < 0 || nIndex >= Count(pData)) {
        return LB_ERR;
    }
    const CListBoxData::CItem& item = pData->m_items[static_cast<size_t>(nIndex)];
    if (!HasStrings(hWnd)) {
        if (pszBuffer != nullptr) {
            memcpy(pszBuffer, &item.nData, sizeof(item.nData));
        }
        return sizeof(item.nData);
    }
    if (pszBuffer != nullptr) {
        memcpy(pszBuffer, item.strText.GetString(),
               static_cast<size_t>(item.strText.GetLength()) + 1);
    }
    return item.strText.GetLength();
}

}  // namespace

// Has no effect until WM_NCCREATE has attached the list's state.
void SetListBoxCombo(HWND hList, HWND hCombo) {
    if (CListBoxData* pData = Data(hList)) {
        pData->m_hCombo = hCombo;
    }
}

CRect GetListBoxRowsRect(HWND hList) {
    CListBoxData* pData = Data(hList);
    return pData != nullptr ? RowsRect(hList, pData) : CRect();
}

CRect GetListBoxBarRect(HWND hList) {
    CListBoxData* pData = Data(hList);
    return pData != nullptr ? BarRect(hList, pData) : CRect();
}

LRESULT ListBoxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_NCCREATE) {
        SetWindowData(hWnd, std::make_unique<CListBoxData>());
        return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
    CListBoxData* pData = Data(hWnd);
    if (pData == nullptr) {
        return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
    // Both are decoded for every message but mean something only where the message carries a point
    // or an index. The signed cast keeps a wParam of -1 as -1.
    CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    int nIndex = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (nMsg) {
        case WM_CREATE:
            // The row height must be known first, because Changed derives the page and the highest
            // top row from it.
            MeasureRows(hWnd, pData);
            if ((pData = Data(hWnd)) != nullptr) {
                Changed(hWnd, pData);
            }
            return 0;
        case WM_SIZE:
        case WM_ENABLE:
            // A taller window can lower the top row: with 20 rows and top 13, going from 7 to 10
            // fitting rows gives top 10.
            Changed(hWnd, pData);
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
        case WM_PAINT:
            PaintListBox(hWnd);
            return 0;
        case WM_ERASEBKGND:
            // The paint covers the whole window.
            return 1;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
            InvalidateRect(hWnd, nullptr, TRUE);
            Notify(hWnd, LBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            InvalidateRect(hWnd, nullptr, TRUE);
            Notify(hWnd, LBN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            OnPress(hWnd, pData, pt, nMsg == WM_LBUTTONDBLCLK);
            return 0;
        case WM_MOUSEMOVE:
            if (pData->m_bBarPressed) {
                pData->m_ptLast = pt;
                ScrollBarMove(hWnd, pData->m_bar, BarRect(hWnd, pData), pt, OwnBarSender(hWnd));
            } else if (pData->m_bTracking && GetCapture() == hWnd) {
                TrackTo(hWnd, pData, pt, (wParam & MK_LBUTTON) != 0);
            } else if (pData->m_hCombo != nullptr) {
                // An open drop-down follows the pointer without a press.
                pData->m_ptLast = pt;
                CRect rcClient;
                GetClientRect(hWnd, &rcClient);
                if (rcClient.PtInRect(pt) && RowAt(hWnd, pData, pt) >= 0) {
                    Select(hWnd, pData, RowAt(hWnd, pData, pt));
                }
            }
            return 0;
        case WM_LBUTTONUP:
            OnRelease(hWnd, pData, pt);
            return 0;
        case WM_TIMER:
            if (wParam == SCROLLBAR_TIMER_ID) {
                ScrollBarTimer(hWnd, pData->m_bar, BarRect(hWnd, pData), pData->m_ptLast,
                               OwnBarSender(hWnd));
            } else if (wParam == LISTBOX_TRACK_TIMER_ID) {
                // The direction is worked out again each tick because scrolling changes it: with
                // the pointer on the part row it becomes 0 once the last page is reached, and the
                // timer stops.
                int nDirection =
                    pData->m_bTracking ? OutsideDirection(hWnd, pData, pData->m_ptLast) : 0;
                if (nDirection == 0) {
                    StopTrackTimer(hWnd, pData);
                } else {
                    TrackStep(hWnd, pData, nDirection);
                }
            }
            return 0;
        case WM_CAPTURECHANGED:
        case WM_CANCELMODE:
            // Capture passing to the list itself does not end the tracking. When tracking does end
            // here, the selection stays where it was dragged and no LBN_SELCHANGE is sent.
            if (reinterpret_cast<HWND>(lParam) != hWnd || nMsg == WM_CANCELMODE) {
                EndTracking(hWnd, pData);
                if (pData->m_bBarPressed) {
                    pData->m_bBarPressed = false;
                    ScrollBarRelease(hWnd, pData->m_bar, BarRect(hWnd, pData), pData->m_ptLast,
                                     OwnBarSender(hWnd));
                }
            }
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
        case WM_KEYDOWN:
            OnKey(hWnd, pData, static_cast<UINT>(wParam));
            return 0;
        case WM_CHAR:
            OnChar(hWnd, pData, static_cast<UINT>(wParam));
            return 0;
        case WM_MOUSEWHEEL: {
            // Three rows a notch, as desktops scroll lists.
            int nRows = -3 * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
            // A full notch up, 120, gives -3 rows. A small delta such as 30 gives -90 / 120 = 0
            // and goes to DefWindowProc, as does the wheel over a list with nothing to scroll.
            if (nRows == 0 || MaxTop(hWnd, pData) == 0) {
                return DefWindowProc(hWnd, nMsg, wParam, lParam);
            }
            SetTop(hWnd, pData, pData->m_nTop + nRows);
            return 1;
        }
        case WM_VSCROLL:
            // A nonzero lParam names a separate scroll bar control, so only the list's own bar
            // scrolls the rows.
            if (lParam == 0) {
                OnVScroll(hWnd, pData, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
            }
            return 0;
        case WM_DESTROY:
            // No WM_DELETEITEM now: the parent may be half destroyed itself.
            pData->m_items.clear();
            EndTracking(hWnd, pData);
            return DefWindowProc(hWnd, nMsg, wParam, lParam);

        case LB_ADDSTRING:
            return Insert(hWnd, pData, -1, lParam, (Style(hWnd) & LBS_SORT) != 0);
        case LB_INSERTSTRING:
            // Ignores LBS_SORT: the caller's index decides.
            return Insert(hWnd, pData, nIndex, lParam, false);
        case LB_DELETESTRING:
            return Delete(hWnd, pData, nIndex);
        case LB_RESETCONTENT:
            Reset(hWnd, pData);
            return LB_OKAY;
        case LB_GETCOUNT:
            return Count(pData);
        case LB_SETITEMDATA:
            if (nIndex < 0 || nIndex >= Count(pData)) {
                return LB_ERR;
            }
            pData->m_items[static_cast<size_t>(nIndex)].nData = static_cast<DWORD_PTR>(lParam);
            InvalidateRect(hWnd, nullptr, TRUE);
            return LB_OKAY;
        case LB_GETITEMDATA:
            if (nIndex < 0 || nIndex >= Count(pData)) {
                return LB_ERR;
            }
            return static_cast<LRESULT>(pData->m_items[static_cast<size_t>(nIndex)].nData);
        case LB_GETTEXT:
            return CopyText(pData, hWnd, nIndex, reinterpret_cast<char*>(lParam));
        case LB_GETTEXTLEN:
            return CopyText(pData, hWnd, nIndex, nullptr);
        case LB_SETCURSEL:
            if (nIndex < -1 || nIndex >= Count(pData)) {
                return LB_ERR;
            }
            // Index -1 clears the selection. The program made this change itself, so it gets no
            // LBN_SELCHANGE.
            Select(hWnd, pData, nIndex);
            EnsureVisible(hWnd, pData, nIndex);
            // Clearing the selection answers LB_ERR, as the original does.
            return nIndex < 0 ? LB_ERR : nIndex;
        case LB_GETCURSEL:
            return pData->m_nSel;
        case LB_GETSEL:
            if (nIndex < 0 || nIndex >= Count(pData)) {
                return LB_ERR;
            }
            return nIndex == pData->m_nSel ? 1 : 0;
        case LB_SETCARETINDEX:
            if (nIndex < 0 || nIndex >= Count(pData)) {
                return LB_ERR;
            }
            pData->m_nCaret = nIndex;
            EnsureVisible(hWnd, pData, nIndex);
            InvalidateRect(hWnd, nullptr, TRUE);
            return LB_OKAY;
        case LB_GETCARETINDEX:
            return pData->m_nCaret;
        case LB_SETTOPINDEX:
            if (nIndex < 0 || (nIndex >= Count(pData) && nIndex != 0)) {
                return LB_ERR;
            }
            SetTop(hWnd, pData, nIndex);
            return LB_OKAY;
        case LB_GETTOPINDEX:
            return pData->m_nTop;
        case LB_SETITEMHEIGHT: {
            int nHeight = static_cast<int>(lParam);
            if (nHeight <= 0 || nHeight > 255) {
                return LB_ERR;
            }
            pData->m_nItemHeight = nHeight;
            Changed(hWnd, pData);
            return LB_OKAY;
        }
        case LB_GETITEMHEIGHT:
            return pData->m_nItemHeight;
        case LB_GETITEMRECT: {
            RECT* pRect = reinterpret_cast<RECT*>(lParam);
            // Row 0 of an empty list has a place: where its focus shows.
            if (pRect == nullptr || nIndex < 0 || (nIndex >= Count(pData) && nIndex != 0)) {
                return LB_ERR;
            }
            CRect rcRows = RowsRect(hWnd, pData);
            // Rows scrolled out of view get a rectangle outside the rows' area: row 3 with top 5
            // and 13-pixel rows starts 26 pixels above it.
            int nTop = rcRows.top + (nIndex - pData->m_nTop) * pData->m_nItemHeight;
            *pRect = CRect(rcRows.left, nTop, rcRows.right, nTop + pData->m_nItemHeight);
            return LB_OKAY;
        }
        case LB_ITEMFROMPOINT: {
            int nCount = Count(pData);
            CRect rcRows = RowsRect(hWnd, pData);
            if (nCount == 0) {
                return MAKELRESULT(0, 1);
            }
            int nRow = pData->m_nTop + (pt.y - rcRows.top) / std::max(1, pData->m_nItemHeight);
            // The division rounds toward zero, so a point just above the rows needs its own case.
            // The clamp below turns the -1 this gives at top 0 into row 0.
            if (pt.y < rcRows.top) {
                nRow = pData->m_nTop - 1;
            }
            bool bOutside = !rcRows.PtInRect(pt) || nRow >= nCount;
            nRow = std::clamp(nRow, 0, nCount - 1);
            // The low word is the nearest row and the high word is 1 when the point is not on a
            // row, so callers must split the two.
            return MAKELRESULT(nRow, bOutside ? 1 : 0);
        }
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT:
            return FindString(pData, nIndex, reinterpret_cast<const char*>(lParam),
                              nMsg == LB_FINDSTRINGEXACT);
        case LB_SELECTSTRING: {
            int nFound = FindString(pData, nIndex, reinterpret_cast<const char*>(lParam), false);
            // A failed search leaves the selection and the scroll position as they were.
            if (nFound >= 0) {
                Select(hWnd, pData, nFound);
                EnsureVisible(hWnd, pData, nFound);
            }
            return nFound;
        }
        default:
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
}
