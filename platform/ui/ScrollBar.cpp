/*
 * Keeps the state of a scroll bar, works out where its parts lie and turns mouse and keyboard
 * input into SB_ requests. LayoutScrollBar derives the geometry from the state, and the hit test
 * and the thumb drag both build on it. A press goes through ScrollBarPress, ScrollBarMove,
 * ScrollBarTimer and ScrollBarRelease, which report through a send function and leave m_nPos
 * alone; the receiver of a request sets the new position, for instance with SetScrollInfo.
 * ScrollBarWndProc runs this for a bar that is a window of its own, while other windows can offer
 * their bars through CWindowData::GetScrollBar.
 */
#include "platform/ui/ScrollBar.h"

#include <algorithm>
#include <memory>

#include "platform/ui/ControlPaint.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowManager.h"
#include "platform/ui/WindowStyles.h"

namespace {

// The first repeat waits longer, so that a click asks for one step only.
constexpr UINT kFirstRepeatDelay = 300;
// Milliseconds between the later repeats; ScrollBarTimer sets this interval at each tick of a held
// arrow or page part.
constexpr UINT kRepeatInterval = 50;
// The smallest thumb length in pixels, so that a very long range still leaves something to grab.
constexpr int kMinThumb = 8;

int Along(const CScrollBarState& bar, CPoint pt) {
    return bar.m_bVertical ? pt.y : pt.x;
}

// Gives -1 for the thumb and for no part; ScrollBarPress and ScrollBarTimer deal with those two
// before they ask.
int RequestFor(ScrollBarPart nPart) {
    switch (nPart) {
        case SbLineUp:
            return SB_LINEUP;
        case SbLineDown:
            return SB_LINEDOWN;
        case SbPageUp:
            return SB_PAGEUP;
        case SbPageDown:
            return SB_PAGEDOWN;
        default:
            return -1;
    }
}

// The position a thumb dragged with its top (or left) edge at nEdge shows.
int PosForThumbEdge(const CScrollBarState& bar, const CRect& rcBar, int nEdge) {
    // The reverse of the thumb placement in LayoutScrollBar. With a travel of 80 pixels, a span of
    // 15 positions and an edge 40 pixels from the start, the result is (40 * 15 + 40) / 80 = 8
    // above m_nMin; adding half the travel rounds to the nearest position.
    CScrollBarLayout layout = LayoutScrollBar(bar, rcBar);
    int nStart = bar.m_bVertical ? layout.rcLineUp.bottom : layout.rcLineUp.right;
    int nEnd = bar.m_bVertical ? layout.rcLineDown.top : layout.rcLineDown.left;
    int nThumb = bar.m_bVertical ? layout.rcThumb.Height() : layout.rcThumb.Width();
    int nTravel = nEnd - nStart - nThumb;
    int nSpan = bar.MaxPos() - bar.m_nMin;
    // Guards the division below, and the clamp, whose upper bound must not be under 0.
    if (nTravel <= 0 || nSpan <= 0) {
        return bar.m_nMin;
    }
    // Dragging past either end stays at that end. The 64-bit type keeps the product from
    // overflowing with a large range.
    long long nOffset = std::clamp(nEdge - nStart, 0, nTravel);
    return bar.m_nMin + static_cast<int>((nOffset * nSpan + nTravel / 2) / nTravel);
}

// What a scroll bar control keeps with its window. It answers for SB_CTL only, since such a window
// is itself the bar and has no horizontal or vertical one beside it.
class CScrollBarControlData : public CWindowData {
public:
    CScrollBarState m_bar;
    // The pointer's place at the last button press or mouse move, in client coordinates. WM_TIMER
    // and the loss of capture bring no position of their own, so they use this one.
    CPoint m_ptLast;
    CScrollBarState* GetScrollBar(int nBar) override { return nBar == SB_CTL ? &m_bar : nullptr; }
};

// Null when the window has no data yet or data of another kind.
CScrollBarControlData* ControlData(HWND hWnd) {
    return dynamic_cast<CScrollBarControlData*>(GetWindowData(hWnd));
}

// Goes through the virtual GetScrollBar, so the functions below also work on the bars of windows
// that are not scroll bar controls.
CScrollBarState* StateOf(HWND hWnd, int nBar) {
    CWindowData* pData = GetWindowData(hWnd);
    return pData != nullptr ? pData->GetScrollBar(nBar) : nullptr;
}

}  // namespace

// The highest position leaves the last page in view: a range of 0 to 19 with a page of 5 ends at
// 15. A page of 0 or 1 lets the position reach m_nMax, and a page larger than the range gives
// m_nMin.
int CScrollBarState::MaxPos() const {
    int nPageLess = m_nPage > 0 ? static_cast<int>(m_nPage) - 1 : 0;
    return std::max(m_nMin, m_nMax - nPageLess);
}

// False also when everything fits in one page, as there is then no second position to go to.
bool CScrollBarState::CanScroll() const {
    return !m_bDisabled && MaxPos() > m_nMin;
}

int CScrollBarState::SetInfo(const SCROLLINFO& si) {
    // The order counts: the page is limited by the new range, and the position by both.
    if (si.fMask & SIF_RANGE) {
        m_nMin = si.nMin;
        m_nMax = std::max(si.nMin, si.nMax);
    }
    if (si.fMask & SIF_PAGE) {
        m_nPage = std::min<UINT>(si.nPage, static_cast<UINT>(m_nMax - m_nMin + 1));
    }
    if (si.fMask & SIF_POS) {
        m_nPos = si.nPos;
    }
    // Runs even if no position was given, because a new range or page may push the old one out. At
    // 15 in a range of 0 to 19 with a page of 5, cutting the range to 0 to 9 moves the position to
    // 5.
    m_nPos = std::clamp(m_nPos, m_nMin, MaxPos());
    return m_nPos;
}

// Writes only the members that fMask names; the caller must set the mask first.
void CScrollBarState::GetInfo(SCROLLINFO* pInfo) const {
    if (pInfo == nullptr) {
        return;
    }
    if (pInfo->fMask & SIF_RANGE) {
        pInfo->nMin = m_nMin;
        pInfo->nMax = m_nMax;
    }
    if (pInfo->fMask & SIF_PAGE) {
        pInfo->nPage = m_nPage;
    }
    if (pInfo->fMask & SIF_POS) {
        pInfo->nPos = m_nPos;
    }
    if (pInfo->fMask & SIF_TRACKPOS) {
        // While the thumb is dragged this is the position under the pointer, which may differ from
        // m_nPos until the receiver takes it over.
        pInfo->nTrackPos = m_nPressed == SbThumb ? m_nTrackPos : m_nPos;
    }
}

// Divides the bar into two arrows and the track between them. For a track of 200 pixels, a range
// of 0 to 99 and a page of 20, the thumb is 200 * 20 / 100 = 40 long; at position 40 of at most 80
// it starts (200 - 40) * 40 / 80 = 80 pixels into the track.
CScrollBarLayout LayoutScrollBar(const CScrollBarState& bar, const CRect& rcBar) {
    CScrollBarLayout layout;
    int nLength = bar.m_bVertical ? rcBar.Height() : rcBar.Width();
    // A bar too short for two full arrows gives each of them half its length, and the track
    // shrinks to nothing or one pixel.
    int nArrow = std::min(SCROLLBAR_SIZE, nLength / 2);
    int nTrack = nLength - 2 * nArrow;
    int nThumb = 0;
    int nThumbAt = 0;
    if (bar.CanScroll() && nTrack > 0) {
        int nRange = bar.m_nMax - bar.m_nMin + 1;
        // Without a page size there is no proportion to show, so the thumb is as long as an arrow.
        nThumb = bar.m_nPage > 0
                     ? static_cast<int>(static_cast<long long>(nTrack) * bar.m_nPage / nRange)
                     : nArrow;
        // The lower bound is itself held to the track length, since clamp needs its bounds in
        // order even on a track shorter than kMinThumb.
        nThumb = std::clamp(nThumb, std::min(kMinThumb, nTrack), nTrack);
        // During a drag the thumb is placed by the tracked position, whether or not the receiver
        // has moved m_nPos along.
        int nPos = bar.m_nPressed == SbThumb ? bar.m_nTrackPos : bar.m_nPos;
        int nSpan = bar.MaxPos() - bar.m_nMin;
        nThumbAt = nSpan > 0 ? static_cast<int>(static_cast<long long>(nTrack - nThumb) *
                                                (nPos - bar.m_nMin) / nSpan)
                             : 0;
    }
    // The parts along the bar, from its start.
    auto Span = [&](int nFrom, int nTo) {
        return bar.m_bVertical
                   ? CRect(rcBar.left, rcBar.top + nFrom, rcBar.right, rcBar.top + nTo)
                   : CRect(rcBar.left + nFrom, rcBar.top, rcBar.left + nTo, rcBar.bottom);
    };
    layout.rcLineUp = Span(0, nArrow);
    layout.rcLineDown = Span(nLength - nArrow, nLength);
    if (nThumb > 0) {
        layout.rcPageUp = Span(nArrow, nArrow + nThumbAt);
        layout.rcThumb = Span(nArrow + nThumbAt, nArrow + nThumbAt + nThumb);
        layout.rcPageDown = Span(nArrow + nThumbAt + nThumb, nLength - nArrow);
    } else {
        // With no thumb the whole track is put in rcPageUp; ScrollBarHitTest recognises this by
        // the empty rcThumb and reports no part there.
        layout.rcPageUp = Span(nArrow, nLength - nArrow);
    }
    return layout;
}

ScrollBarPart ScrollBarHitTest(const CScrollBarState& bar, const CRect& rcBar, CPoint pt) {
    if (!rcBar.PtInRect(pt)) {
        return SbNone;
    }
    CScrollBarLayout layout = LayoutScrollBar(bar, rcBar);
    if (layout.rcLineUp.PtInRect(pt)) {
        return SbLineUp;
    }
    if (layout.rcLineDown.PtInRect(pt)) {
        return SbLineDown;
    }
    if (layout.rcThumb.PtInRect(pt)) {
        return SbThumb;
    }
    if (layout.rcPageUp.PtInRect(pt)) {
        return layout.rcThumb.IsRectEmpty() ? SbNone : SbPageUp;
    }
    if (layout.rcPageDown.PtInRect(pt)) {
        return SbPageDown;
    }
    return SbNone;
}

// Starts a press on an arrow, the track or the thumb. A bar that cannot scroll ignores it and
// stays unpressed. Grabbing the thumb sends nothing yet; the other parts send their first request
// at once.
void ScrollBarPress(HWND hWnd, CScrollBarState& bar, const CRect& rcBar, CPoint pt,
                    const ScrollRequestFn& send) {
    if (!bar.CanScroll()) {
        return;
    }
    ScrollBarPart nPart = ScrollBarHitTest(bar, rcBar, pt);
    if (nPart == SbNone) {
        return;
    }
    bar.m_nPressed = nPart;
    bar.m_bPressedInside = true;
    if (nPart == SbThumb) {
        CScrollBarLayout layout = LayoutScrollBar(bar, rcBar);
        bar.m_nGrabOffset =
            Along(bar, pt) - (bar.m_bVertical ? layout.rcThumb.top : layout.rcThumb.left);
        bar.m_nTrackPos = bar.m_nPos;
        InvalidateRect(hWnd, nullptr, FALSE);
        return;
    }
    // The timer and the pressed state are set up before the request goes out, because its receiver
    // may destroy the window and bar must not be used after that.
    SetTimer(hWnd, SCROLLBAR_TIMER_ID, kFirstRepeatDelay);
    send(RequestFor(nPart), 0);
}

void ScrollBarMove(HWND /*hWnd*/, CScrollBarState& bar, const CRect& rcBar, CPoint pt,
                   const ScrollRequestFn& send) {
    if (bar.m_nPressed == SbThumb) {
        int nPos = PosForThumbEdge(bar, rcBar, Along(bar, pt) - bar.m_nGrabOffset);
        // Several pixels can stand for the same position, so a request goes out only when the
        // position really changes. It is stored before the send, so that a receiver asking for
        // SIF_TRACKPOS gets the new value.
        if (nPos != bar.m_nTrackPos) {
            bar.m_nTrackPos = nPos;
            send(SB_THUMBTRACK, nPos);
        }
    } else if (bar.m_nPressed != SbNone) {
        bar.m_bPressedInside = ScrollBarHitTest(bar, rcBar, pt) == bar.m_nPressed;
    }
}

void ScrollBarTimer(HWND hWnd, CScrollBarState& bar, const CRect& rcBar, CPoint pt,
                    const ScrollRequestFn& send) {
    // The press is over or has become a drag, neither of which repeats, so a leftover tick stops
    // the timer.
    if (bar.m_nPressed == SbNone || bar.m_nPressed == SbThumb) {
        KillTimer(hWnd, SCROLLBAR_TIMER_ID);
        return;
    }
    // Replaces the longer first delay under the same timer id. It comes before the send, after
    // which the window may be gone.
    SetTimer(hWnd, SCROLLBAR_TIMER_ID, kRepeatInterval);
    // A page press stops once the thumb has come under the pointer.
    bar.m_bPressedInside = ScrollBarHitTest(bar, rcBar, pt) == bar.m_nPressed;
    if (bar.m_bPressedInside && bar.CanScroll()) {
        send(RequestFor(bar.m_nPressed), 0);
    }
}

void ScrollBarRelease(HWND hWnd, CScrollBarState& bar, const CRect& /*rcBar*/, CPoint /*pt*/,
                      const ScrollRequestFn& send) {
    // The state is copied and cleared before anything is sent. The receiver then sees a finished
    // press, and a second release, such as one caused by the loss of capture, finds SbNone and
    // sends nothing.
    ScrollBarPart nPressed = bar.m_nPressed;
    if (nPressed == SbNone) {
        return;
    }
    int nTrackPos = bar.m_nTrackPos;
    bar.m_nPressed = SbNone;
    bar.m_bPressedInside = false;
    KillTimer(hWnd, SCROLLBAR_TIMER_ID);
    InvalidateRect(hWnd, nullptr, FALSE);
    if (nPressed == SbThumb) {
        send(SB_THUMBPOSITION, nTrackPos);
        // The receiver of SB_THUMBPOSITION may have destroyed the window; SB_ENDSCROLL is sent
        // only if it is still there.
        if (!IsWindow(hWnd)) {
            return;
        }
    }
    send(SB_ENDSCROLL, 0);
}

// Returns the position after clamping, which can differ from the one asked for. The 0 for a
// missing bar or null pInfo looks the same as position 0.
int SetScrollInfo(HWND hWnd, int nBar, const SCROLLINFO* pInfo, BOOL bRedraw) {
    CScrollBarState* pBar = StateOf(hWnd, nBar);
    if (pBar == nullptr || pInfo == nullptr) {
        return 0;
    }
    int nPos = pBar->SetInfo(*pInfo);
    if (bRedraw) {
        InvalidateRect(hWnd, nullptr, FALSE);
    }
    return nPos;
}

BOOL GetScrollInfo(HWND hWnd, int nBar, SCROLLINFO* pInfo) {
    CScrollBarState* pBar = StateOf(hWnd, nBar);
    if (pBar == nullptr || pInfo == nullptr) {
        return FALSE;
    }
    pBar->GetInfo(pInfo);
    return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
    CScrollBarState* pBar = StateOf(hWnd, nBar);
    if (pBar == nullptr) {
        return 0;
    }
    // Read before the change, as the caller is given the previous position, not the new one.
    int nOld = pBar->m_nPos;
    SCROLLINFO si = {sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, nPos, 0};
    SetScrollInfo(hWnd, nBar, &si, bRedraw);
    return nOld;
}

int GetScrollPos(HWND hWnd, int nBar) {
    CScrollBarState* pBar = StateOf(hWnd, nBar);
    return pBar != nullptr ? pBar->m_nPos : 0;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMin, int nMax, BOOL bRedraw) {
    SCROLLINFO si = {sizeof(SCROLLINFO), SIF_RANGE, nMin, nMax, 0, 0, 0};
    // Tested here because the result of SetScrollInfo cannot tell a missing bar from position 0.
    // The page is left alone, but the position is clamped to the new range.
    if (StateOf(hWnd, nBar) == nullptr) {
        return FALSE;
    }
    SetScrollInfo(hWnd, nBar, &si, bRedraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hWnd, int nBar, int* pMin, int* pMax) {
    CScrollBarState* pBar = StateOf(hWnd, nBar);
    if (pBar == nullptr) {
        return FALSE;
    }
    if (pMin != nullptr) {
        *pMin = pBar->m_nMin;
    }
    if (pMax != nullptr) {
        *pMax = pBar->m_nMax;
    }
    return TRUE;
}

LRESULT ScrollBarWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // The data must be attached while the window is being created; messages that arrive without it
    // go to the default handling below.
    if (nMsg == WM_NCCREATE) {
        auto pData = std::make_unique<CScrollBarControlData>();
        const CREATESTRUCT* pCs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        pData->m_bar.m_bVertical = pCs != nullptr && (pCs->style & SBS_VERT) != 0;
        pData->m_bar.m_bDisabled = pCs != nullptr && (pCs->style & WS_DISABLED) != 0;
        SetWindowData(hWnd, std::move(pData));
        return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
    CScrollBarControlData* pData = ControlData(hWnd);
    if (pData == nullptr) {
        return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
    CScrollBarState& bar = pData->m_bar;
    CRect rcBar;
    GetClientRect(hWnd, &rcBar);
    UINT nNotify = bar.m_bVertical ? WM_VSCROLL : WM_HSCROLL;
    // Captures the handle and the message by value, not the bar, so the function stays usable if a
    // request destroys the window data. The bar's handle in lParam tells the parent which control
    // is asking; a window's own bar sends 0 there, as OwnBarSender does.
    ScrollRequestFn send = [hWnd, nNotify](int nCode, int nPos) {
        SendMessage(GetParent(hWnd), nNotify, MAKEWPARAM(nCode, nPos),
                    reinterpret_cast<LPARAM>(hWnd));
    };
    CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (nMsg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            pData->m_ptLast = pt;
            // Capture is taken before the press is handled, so that the moves and the button
            // release arrive even when the pointer leaves the bar.
            SetCapture(hWnd);
            ScrollBarPress(hWnd, bar, rcBar, pt, send);
            return 0;
        case WM_MOUSEMOVE:
            pData->m_ptLast = pt;
            if (GetCapture() == hWnd) {
                ScrollBarMove(hWnd, bar, rcBar, pt, send);
            }
            return 0;
        case WM_LBUTTONUP:
            // Giving up the capture can bring WM_CAPTURECHANGED, which already ends the press and
            // sends the final requests. The receiver may destroy the window then, so the data is
            // fetched again and the old reference bar is not used.
            if (GetCapture() == hWnd) {
                ReleaseCapture();
            }
            if ((pData = ControlData(hWnd)) != nullptr) {
                ScrollBarRelease(hWnd, pData->m_bar, rcBar, pt, send);
            }
            return 0;
        case WM_TIMER:
            if (wParam == SCROLLBAR_TIMER_ID) {
                ScrollBarTimer(hWnd, bar, rcBar, pData->m_ptLast, send);
            }
            return 0;
        case WM_CAPTURECHANGED:
        case WM_CANCELMODE:
            // Losing the capture ends the press as a button release would: a dragged thumb stays
            // at the last tracked position and does not jump back.
            if (bar.m_nPressed != SbNone) {
                ScrollBarRelease(hWnd, bar, rcBar, pData->m_ptLast, send);
            }
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
        case WM_KEYDOWN: {
            int nCode = -1;
            switch (wParam) {
                case VK_UP:
                case VK_LEFT:
                    nCode = SB_LINEUP;
                    break;
                case VK_DOWN:
                case VK_RIGHT:
                    nCode = SB_LINEDOWN;
                    break;
                case VK_PRIOR:
                    nCode = SB_PAGEUP;
                    break;
                case VK_NEXT:
                    nCode = SB_PAGEDOWN;
                    break;
                case VK_HOME:
                    nCode = SB_TOP;
                    break;
                case VK_END:
                    nCode = SB_BOTTOM;
                    break;
                default:
                    return 0;
            }
            // A key sends one request and its SB_ENDSCROLL without touching the pressed state or
            // the timer. The window is checked in between, as the first request may have destroyed
            // it.
            if (bar.CanScroll()) {
                send(nCode, 0);
                if (IsWindow(hWnd)) {
                    send(SB_ENDSCROLL, 0);
                }
            }
            return 0;
        }
        case WM_PAINT:
            PaintScrollBarControl(hWnd);
            return 0;
        case WM_ERASEBKGND:
            // The paint covers the whole window.
            return 1;
        case WM_GETDLGCODE:
            // Tells a dialog to leave the arrow keys to the bar, where it would otherwise use them
            // to move the focus.
            return DLGC_WANTARROWS;
        case WM_ENABLE:
            // wParam is zero when the window is being disabled. CanScroll then fails, so the
            // layout has no thumb and presses are ignored.
            bar.m_bDisabled = wParam == 0;
            InvalidateRect(hWnd, nullptr, FALSE);
            return 0;
        case SBM_SETPOS:
            return SetScrollPos(hWnd, SB_CTL, static_cast<int>(wParam), static_cast<BOOL>(lParam));
        case SBM_GETPOS:
            return bar.m_nPos;
        case SBM_SETRANGE:
            SetScrollRange(hWnd, SB_CTL, static_cast<int>(wParam), static_cast<int>(lParam), FALSE);
            // SetScrollRange may have clamped the position, so this is the one that holds now. No
            // repaint is asked for.
            return bar.m_nPos;
        case SBM_GETRANGE:
            GetScrollRange(hWnd, SB_CTL, reinterpret_cast<int*>(wParam),
                           reinterpret_cast<int*>(lParam));
            return 0;
        case SBM_SETSCROLLINFO:
            return SetScrollInfo(hWnd, SB_CTL, reinterpret_cast<const SCROLLINFO*>(lParam),
                                 static_cast<BOOL>(wParam));
        case SBM_GETSCROLLINFO:
            return GetScrollInfo(hWnd, SB_CTL, reinterpret_cast<SCROLLINFO*>(lParam));
        default:
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
}
