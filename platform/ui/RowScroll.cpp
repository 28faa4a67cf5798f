/*
 * Maps the rows of a list onto a scroll bar and back, with one bar unit for each row.
 */
#include "platform/ui/RowScroll.h"

#include <algorithm>

#include "platform/ui/Messages.h"
#include "platform/ui/WindowApi.h"

void SetRowScrollBar(CScrollBarState& bar, HWND hWnd, int nCount, int nFullRows, int nTop) {
    bar.m_bVertical = true;
    bar.m_nMin = 0;
    // With 20 rows of which 5 fit, the range is 0 to 19 and the page 5, which makes 15 the last
    // top row. An empty list gets the range 0 to 0.
    bar.m_nMax = std::max(0, nCount - 1);
    bar.m_nPage = static_cast<UINT>(std::min(nFullRows, std::max(1, nCount)));
    bar.m_nPos = nTop;
    bar.m_bDisabled = !IsWindowEnabled(hWnd) || nCount <= nFullRows;
}

bool RowScrollTarget(int nCode, int nPos, int nTop, int nFullRows, int nMaxTop, int& nNewTop) {
    // A page leaves one row of overlap: 5 full rows move by 4. Where one row or none fits, the
    // step is still 1.
    const int nPage = std::max(1, nFullRows - 1);
    switch (nCode) {
        case SB_LINEUP:
            nNewTop = nTop - 1;
            return true;
        case SB_LINEDOWN:
            nNewTop = nTop + 1;
            return true;
        case SB_PAGEUP:
            nNewTop = nTop - nPage;
            return true;
        case SB_PAGEDOWN:
            nNewTop = nTop + nPage;
            return true;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            nNewTop = nPos;
            return true;
        case SB_TOP:
            nNewTop = 0;
            return true;
        case SB_BOTTOM:
            nNewTop = nMaxTop;
            return true;
        default:
            return false;
    }
}

ScrollRequestFn OwnBarSender(HWND hWnd) {
    return
        [hWnd](int nCode, int nPos) { SendMessage(hWnd, WM_VSCROLL, MAKEWPARAM(nCode, nPos), 0); };
}
