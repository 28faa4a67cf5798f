// Scroll bars: the scroll bar control ("ScrollBar", SB_CTL) and the bar that
// a control draws along its own edge (the list box's, SB_VERT), one model
// for both.
//
// A bar has a range nMin..nMax, a page (how many units show at once) and a
// position, kept within nMin..nMax - (page - 1). It is made of two arrows, the
// track on either side of the thumb, and the thumb, whose size shows the page
// against the range. A press on an arrow asks for a line (SB_LINEUP or
// SB_LINEDOWN) at once and again on a timer while the press stays on it; a
// press in the track asks for pages the same way until the thumb reaches the
// pointer; a press on the thumb drags it (SB_THUMBTRACK with the dragged
// position at each move, SB_THUMBPOSITION at the release); every release ends
// with SB_ENDSCROLL. The requests go as WM_VSCROLL (or WM_HSCROLL) with the
// code in the low word of wParam and a position in the high word: a control
// sends them to its parent with its handle in lParam, a window's own bar to
// the window itself with lParam 0. The bar never moves itself: whoever
// handles the request sets the new position (SetScrollInfo, SetScrollPos).
// A disabled bar, or one whose range fits its page, has no thumb and asks for
// nothing. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <functional>

#include "platform/base/Types.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/WinDef.h"

// The width of a vertical bar, the height of a horizontal one, and the
// length of each arrow.
#define SCROLLBAR_SIZE 16

// The parts of a bar, for hit testing and for drawing the pressed part.
enum ScrollBarPart {
    SbNone = 0,
    SbLineUp,
    SbPageUp,
    SbThumb,
    SbPageDown,
    SbLineDown,
};

class CScrollBarState {
public:
    int m_nMin = 0;
    int m_nMax = 0;
    UINT m_nPage = 0;
    int m_nPos = 0;
    int m_nTrackPos = 0;
    bool m_bDisabled = false;  // shown without thumb, takes no press
    bool m_bVertical = true;

    // The highest position the page allows.
    int MaxPos() const;
    // TRUE when there is something to scroll: enabled and a range beyond the page.
    bool CanScroll() const;
    // Applies the fields fMask names; the position is kept in range. Returns
    // the new position.
    int SetInfo(const SCROLLINFO& si);
    void GetInfo(SCROLLINFO* pInfo) const;

    // Pressing and dragging; see the header comment.
    ScrollBarPart m_nPressed = SbNone;  // the part held, SbNone when idle
    bool m_bPressedInside = false;      // the pointer is over the held part
    int m_nGrabOffset = 0;              // where on the thumb it was taken
};

// Where each part of a bar lies within rcBar.
struct CScrollBarLayout {
    CRect rcLineUp;
    CRect rcPageUp;
    CRect rcThumb;  // empty when the bar has no thumb
    CRect rcPageDown;
    CRect rcLineDown;
};
CScrollBarLayout LayoutScrollBar(const CScrollBarState& bar, const CRect& rcBar);
ScrollBarPart ScrollBarHitTest(const CScrollBarState& bar, const CRect& rcBar, CPoint pt);

// Drives a press on a bar laid out in rcBar (in hWnd's client coordinates).
// send(code, pos) delivers one request; it may destroy the window. The
// repeat runs on timer kScrollTimerID of hWnd.
#define SCROLLBAR_TIMER_ID 0xF0F0
using ScrollRequestFn = std::function<void(int nCode, int nPos)>;
void ScrollBarPress(HWND hWnd, CScrollBarState& bar, const CRect& rcBar, CPoint pt,
                    const ScrollRequestFn& send);
void ScrollBarMove(HWND hWnd, CScrollBarState& bar, const CRect& rcBar, CPoint pt,
                   const ScrollRequestFn& send);
void ScrollBarRelease(HWND hWnd, CScrollBarState& bar, const CRect& rcBar, CPoint pt,
                      const ScrollRequestFn& send);
// The repeat of a held arrow or track; pt is the pointer's last place.
void ScrollBarTimer(HWND hWnd, CScrollBarState& bar, const CRect& rcBar, CPoint pt,
                    const ScrollRequestFn& send);

// The state behind a window's bar nBar is the window class's (see
// CWindowData::GetScrollBar). Each returns FALSE (or 0) when there is none.
// SetScrollInfo returns the new position and repaints when bRedraw is set.
int SetScrollInfo(HWND hWnd, int nBar, const SCROLLINFO* pInfo, BOOL bRedraw = TRUE);
BOOL GetScrollInfo(HWND hWnd, int nBar, SCROLLINFO* pInfo);
// Returns the previous position.
int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw = TRUE);
int GetScrollPos(HWND hWnd, int nBar);
BOOL SetScrollRange(HWND hWnd, int nBar, int nMin, int nMax, BOOL bRedraw = TRUE);
BOOL GetScrollRange(HWND hWnd, int nBar, int* pMin, int* pMax);

// The scroll bar control's default procedure: SBS_VERT for a vertical bar
// filling the window, else horizontal.
LRESULT ScrollBarWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

FERRY_END_EXPORTS
