// The vertical scrolling of a control that shows rows along its own bar
// (the list box, the list view): the bar's state for the rows, the top row
// a WM_VSCROLL request asks for, and the sender of the bar's own requests.
//
// Plain functions; the caller owns the bar and sets the top itself. UI
// thread only.
#pragma once

#include "platform/ui/ScrollBar.h"

// Sets bar (vertical, one unit a row) for nCount rows of which nFullRows fit
// whole, from row nTop; disabled while hWnd is, or while every row fits.
void SetRowScrollBar(CScrollBarState& bar, HWND hWnd, int nCount, int nFullRows, int nTop);

// The top row that the request nCode (nPos: the thumb's position) asks for
// from nTop, a page being one row less than nFullRows (one at least) and the
// bottom nMaxTop; the caller keeps it in range. Returns false for a code
// that moves nothing (SB_ENDSCROLL), and then nNewTop is untouched.
bool RowScrollTarget(int nCode, int nPos, int nTop, int nFullRows, int nMaxTop, int& nNewTop);

// Sends the requests of hWnd's own bar to hWnd: WM_VSCROLL, lParam 0.
ScrollRequestFn OwnBarSender(HWND hWnd);
