// CListCtrl: the object side of a list view (ListViewClass.h), owner-data.
//
// A thin wrapper over the LVM_ messages: the owner sets the row count and
// the columns, answers LVN_GETDISPINFO (and LVN_ODFINDITEM for type-ahead)
// in its WM_NOTIFY handling, and reads or sets the selection here. The
// object only names its window (see CWnd). UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/ListViewMessages.h"
#include "platform/ui/SelectionRanges.h"

class CListCtrl : public CWnd {
public:
    // Creates the control as a child of pParentWnd (LVS_REPORT and
    // LVS_OWNERDATA are implied). FALSE when creation fails.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Rows. The selection of rows that still exist is kept.
    BOOL SetItemCountEx(int nItems, DWORD dwFlags = 0);
    BOOL SetItemCount(int nItems) { return SetItemCountEx(nItems); }
    int GetItemCount() const;

    // Columns; InsertColumn returns the new column's index, -1 on failure.
    int InsertColumn(int nCol, const char* pszHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1);
    BOOL DeleteColumn(int nCol);
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);
    // The number of columns.
    int GetColumnCount() const;

    // Selection and focus. nItem -1 in SetItemState means every row.
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetItemState(int nItem, UINT nMask) const;
    int GetNextItem(int nItem, int nFlags) const;
    UINT GetSelectedCount() const;
    // The whole selection as ranges, and setting it (rows past the count
    // are dropped; one LVN_ITEMCHANGED when it changed).
    CSelectionRanges GetSelection() const;
    void SetSelection(const CSelectionRanges& selection);
    void SelectAll();
    // The focus row, -1 when none; SetFocusItem also scrolls it into view.
    int GetFocusItem() const;
    void SetFocusItem(int nItem);
    int GetSelectionMark() const;
    int SetSelectionMark(int nIndex);

    // Scrolling and geometry.
    BOOL EnsureVisible(int nItem, BOOL bPartialOK = FALSE);
    int GetTopIndex() const;
    int GetCountPerPage() const;
    BOOL GetItemRect(int nItem, RECT* pRect) const;
    int HitTest(CPoint pt) const;
    // Asks for the rows nFirst..nLast to be drawn again (texts changed).
    BOOL RedrawItems(int nFirst, int nLast);
};

FERRY_END_EXPORTS
