// The list box class's default procedure: a single-selection list of rows of
// one fixed height, plain text or owner-drawn (LBS_OWNERDRAWFIXED), with or
// without stored strings (LBS_HASSTRINGS; an owner-drawn list without them
// keeps the "string" pointer of LB_ADDSTRING as the row's item data), sorted
// on insertion with LBS_SORT (by text, or by WM_COMPAREITEM to the parent for
// an owner-drawn list without strings).
//
// Geometry, in the list's client coordinates: a WS_BORDER list keeps a
// 1-pixel border; the rows fill the rest, less the vertical scroll bar
// (SCROLLBAR_SIZE wide at the right) when it shows: WS_VSCROLL shows it when
// the rows do not fit, LBS_DISABLENOSCROLL always (disabled while they fit).
// A page is the number of whole rows that fit; a list without
// LBS_NOINTEGRALHEIGHT shows whole rows only, one with it also the part row
// at the bottom. The window is not resized to whole rows. The top row is
// kept so that no empty space shows below the last row.
//
// Mouse: a press selects the row under the pointer, takes the focus and the
// capture; while the button is held the selection follows the pointer, and
// with the pointer above or below the whole rows the list scrolls a row at
// once and then a row per tick of a timer (LISTBOX_TRACK_INTERVAL ms),
// selecting the row that comes into view; the release ends the tracking and
// reports LBN_SELCHANGE when the selection differs from before the press,
// then LBN_DBLCLK after a double click. Keys: up, down, page up, page down,
// home and end move the selection (LBN_SELCHANGE); a character selects the
// next row whose text begins with it. With LBS_WANTKEYBOARDINPUT the parent
// first gets WM_VKEYTOITEM: -2 means it handled the key, -1 the default
// action, n >= 0 the default action from row n. Notifications are
// WM_COMMAND to the parent and need LBS_NOTIFY.
//
// Owner drawing: once at creation the parent gets WM_MEASUREITEM for the row
// height (13 pixels unless it sets another); each row is drawn with
// WM_DRAWITEM; WM_DELETEITEM reports each row an owner-drawn list deletes
// (LB_DELETESTRING, LB_RESETCONTENT; not the rows it drops when destroyed).
// UI thread only.
#pragma once

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/WinDef.h"
#include "platform/ui/WindowManager.h"

#define LISTBOX_TRACK_TIMER_ID 0xF0F1
#define LISTBOX_TRACK_INTERVAL 100
#define LISTBOX_DEFAULT_ITEM_HEIGHT 13

// Private notifications of a combo box's drop-down list to its combo box.
#define LBN_COMBO_CHOSEN 0x7F01
#define LBN_COMBO_CANCEL 0x7F02

class CListBoxData : public CWindowData {
public:
    struct CItem {
        CString strText;
        DWORD_PTR nData = 0;
    };
    std::vector<CItem> m_items;
    int m_nTop = 0;
    int m_nSel = -1;
    int m_nCaret = 0;
    int m_nItemHeight = LISTBOX_DEFAULT_ITEM_HEIGHT;
    CScrollBarState m_bar;

    // A press that is being tracked.
    bool m_bTracking = false;
    bool m_bBarPressed = false;
    bool m_bDoubleClick = false;
    bool m_bTrackTimer = false;
    int m_nTrackDirection = 0;
    int m_nSelAtPress = -1;
    CPoint m_ptLast;

    // The combo box whose drop-down this list is; null for a plain list.
    HWND m_hCombo = nullptr;
    bool m_bIgnoreNextRelease = false;

    CScrollBarState* GetScrollBar(int nBar) override;
};

LRESULT ListBoxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

// Makes hList the drop-down of hCombo: its notifications and owner-drawing
// requests go to the combo box, and the mouse drives it as a drop-down.
void SetListBoxCombo(HWND hList, HWND hCombo);

// The rows' area and the scroll bar's, in the list's client coordinates
// (the bar's is empty when it does not show).
CRect GetListBoxRowsRect(HWND hList);
CRect GetListBoxBarRect(HWND hList);
