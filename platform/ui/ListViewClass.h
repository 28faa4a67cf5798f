// The list view class's default procedure ("SysListView32"): rows of
// records in columns under a heading bar, owner-data only. The control keeps
// no rows: the owner (its parent) sets how many there are (LVM_SETITEMCOUNT)
// and gives each visible cell's text when it is drawn (LVN_GETDISPINFO,
// after an LVN_ODCACHEHINT naming the rows about to be drawn), so a million
// rows cost nothing until they show. The messages and structures are in
// ListViewMessages.h; CListCtrl.h wraps them.
//
// Geometry, in client coordinates: a WS_BORDER list keeps a 1-pixel border;
// inside it the heading bar (unless LVS_NOCOLUMNHEADER) runs along the top
// and the vertical scroll bar (SCROLLBAR_SIZE wide) along the right when the
// rows do not fit; the rows fill the rest, each LISTVIEW_ROW_HEIGHT pixels.
//
// Selection: a set of row ranges (SelectionRanges.h), a focus row (drawn
// with the focus rectangle while the list has the focus) and an anchor (the
// selection mark), as people expect them:
// - a click selects the row alone (dragging with the button held extends the
//   range from it), Shift+click selects from the anchor to the row,
//   Ctrl+click adds or removes the row, Ctrl+Shift+click adds the range to
//   what was selected; a click below the last row clears the selection;
// - Up, Down, Page Up (the top visible row, then a page up), Page Down (the
//   bottom one, then a page down), Home and End move the focus and select
//   it alone; with Shift they select from the anchor; with Ctrl they move the
//   focus only; Ctrl+Space adds or removes the focus row, Space selects it;
//   Ctrl+A selects every row;
// - typed characters (WM_CHAR) build a prefix, restarted after
//   LISTVIEW_TYPEAHEAD_MS without typing; the owner is asked for the first
//   row that starts with it (LVN_ODFINDITEM, from the row after the focus for
//   a first letter or a repeated one, which cycles through the rows of that
//   letter; from the focus row for a longer prefix) and that row is selected;
//   letters are the ANSI page's characters, so a UTF-8 or double-byte letter
//   typed as several WM_CHAR bytes is looked for once it is whole;
// - Enter and a double click send LVN_ITEMACTIVATE for the focus row (in a
//   dialog too: the list claims Enter from the dialog manager while it has a
//   focus row).
// LVS_SINGLESEL keeps one row at most. Every change of the selection or the
// focus, by a person or by a message, ends with one LVN_ITEMCHANGED (iItem:
// the focus row; uChanged LVIF_STATE); the owner reads the selection with
// LVM_GETNEXTITEM or LVM_GETSELRANGES. LVM_SETITEMCOUNT keeps the selection
// of the rows that still exist and sends nothing. A click on a heading sends
// LVN_COLUMNCLICK; dragging the right edge of a heading sizes its column.
// The wheel scrolls three rows a notch. UI thread only.
#pragma once

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SelectionRanges.h"
#include "platform/ui/WinDef.h"
#include "platform/ui/WindowManager.h"

#define LISTVIEW_ROW_HEIGHT 17
#define LISTVIEW_HEADER_HEIGHT 20
#define LISTVIEW_TYPEAHEAD_MS 1000
// While a drag selection is held above or below the rows, a row per tick.
#define LISTVIEW_DRAG_TIMER_ID 0xF0F2
#define LISTVIEW_DRAG_INTERVAL 50
// The longest cell text asked for, terminator included.
#define LISTVIEW_MAX_CELL_TEXT 1024

class CListViewData : public CWindowData {
public:
    struct CColumn {
        CString strText;
        int nWidth = 100;
        int nFormat = 0;  // LVCFMT_
    };
    std::vector<CColumn> m_columns;
    int m_nCount = 0;
    int m_nTop = 0;
    int m_nFocus = -1;
    int m_nAnchor = -1;
    CSelectionRanges m_sel;
    // What a Shift range is added to: the selection when the anchor was set
    // with Ctrl, else nothing.
    CSelectionRanges m_base;
    CScrollBarState m_bar;

    // A press being tracked: on the bar, on the rows (drag selection), or on
    // a heading's edge (sizing column m_nSizing).
    bool m_bBarPressed = false;
    bool m_bTracking = false;
    bool m_bDragTimer = false;
    int m_nSizing = -1;
    int m_nSizingLeft = 0;
    CPoint m_ptLast;

    CString m_strTyped;
    DWORD m_nLastTyped = 0;

    CScrollBarState* GetScrollBar(int nBar) override;
};

LRESULT ListViewWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

// The parts of a list view, in its client coordinates (empty when a part
// does not show).
CRect GetListViewHeaderRect(HWND hList);
CRect GetListViewRowsRect(HWND hList);
CRect GetListViewBarRect(HWND hList);
