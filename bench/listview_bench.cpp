// The owner-data list view and the menu bar, headless: the time to paint a
// page of a 1,000,000-row list of six columns, to move a page down by key
// and paint again, to select every row and paint, and to open a drop-down
// menu by key and paint it. The owner formats each cell on request, as a
// store-backed window would after its cache hint. Compare with a frame at
// 60 Hz, 16.7 ms:
//     build/listview_bench
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/ui/AfxWin.h"
#include "platform/ui/InputDriver.h"

namespace {

constexpr int kRows = 1000000;
constexpr UINT kIdList = 100;

class COwner : public CWnd {
protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
        if (nMsg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_GETDISPINFO) {
            NMLVDISPINFO* pInfo = reinterpret_cast<NMLVDISPINFO*>(lParam);
            snprintf(pInfo->item.pszText, static_cast<size_t>(pInfo->item.cchTextMax),
                     "Row %07d column %d", pInfo->item.iItem, pInfo->item.iSubItem);
            return 0;
        }
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }
};

struct CSetup {
    COwner owner;
    CListCtrl list;
    CInputDriver input;

    CSetup() {
        owner.CreateEx(0, WC_AFXWND, "bench", WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0);
        HMENU hFile = CreatePopupMenu();
        AppendMenu(hFile, MF_STRING, 1, "&Import...\tCtrl+I");
        AppendMenu(hFile, MF_STRING, 2, "&Export...\tCtrl+E");
        AppendMenu(hFile, MF_SEPARATOR);
        AppendMenu(hFile, MF_STRING, 3, "&Quit\tCtrl+Q");
        HMENU hBar = CreateMenu();
        AppendMenu(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hFile), "&File");
        SetMenu(owner, hBar);
        list.Create(WS_VISIBLE | WS_BORDER, CRect(0, MENUBAR_HEIGHT, 800, 600), &owner, kIdList);
        for (int i = 0; i < 6; ++i) {
            list.InsertColumn(i, "Heading", LVCFMT_LEFT, 130);
        }
        list.SetItemCount(kRows);
        list.SetFocus();
        owner.UpdateWindow();
    }
    ~CSetup() {
        ::SetFocus(nullptr);
        owner.DestroyWindow();
    }
};

void BM_PaintPage(benchmark::State& state) {
    CSetup setup;
    for (auto _ : state) {
        setup.list.Invalidate();
        setup.list.UpdateWindow();
    }
    state.counters["rows_shown"] = setup.list.GetCountPerPage();
}
BENCHMARK(BM_PaintPage)->Unit(benchmark::kMillisecond);

void BM_PageDownAndPaint(benchmark::State& state) {
    CSetup setup;
    for (auto _ : state) {
        setup.input.Key(VK_NEXT);
        setup.list.UpdateWindow();
        if (setup.list.GetFocusItem() >= kRows - 1) {
            setup.input.Key(VK_HOME);
        }
    }
}
BENCHMARK(BM_PageDownAndPaint)->Unit(benchmark::kMillisecond);

void BM_SelectAllAndPaint(benchmark::State& state) {
    CSetup setup;
    UINT nSelected = 0;
    // Each round paints twice: every row selected, then one.
    for (auto _ : state) {
        setup.input.Key('A', KEYMOD_CONTROL);
        setup.list.UpdateWindow();
        nSelected = setup.list.GetSelectedCount();
        setup.input.Key(VK_HOME);
        setup.list.UpdateWindow();
    }
    state.counters["selected"] = nSelected;
}
BENCHMARK(BM_SelectAllAndPaint)->Unit(benchmark::kMillisecond);

void BM_OpenMenuAndPaint(benchmark::State& state) {
    CSetup setup;
    for (auto _ : state) {
        setup.input.Key('F', KEYMOD_ALT);
        AfxPaintPendingWindows();
        setup.input.Key(VK_ESCAPE);
        setup.input.Key(VK_ESCAPE);
        AfxPaintPendingWindows();
    }
}
BENCHMARK(BM_OpenMenuAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
