// Responsiveness of the live display: from a left-button press read from the
// desktop to the repainted dialog on the screen, by the display's own clock
// (CLiveDisplay::TakePressToPresentMicros). The dialog is the Export To File
// layout (template 4028); each click moves the choice between its two range
// buttons, so every press changes what the window shows. Between the press
// and the copy to the screen the steps are a modal run's: the input is
// posted, the queue delivered, the pending paint done and shown.
//
// It needs a display: on a desktop run it as it is, elsewhere under Xvfb,
//     xvfb-run -a build-release/display_bench
// The figure to compare is one frame at 60 Hz, 16.7 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "module/ModuleEntry.h"
#include "platform/base/Resource.h"
#include "platform/ui/AfxWin.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/display/LiveDisplay.h"
#include "resources/ResourceIds.h"

namespace {

void BM_PressToScreen(benchmark::State& state) {
    CLiveDisplay display;
    CString strReason;
    if (!display.Open(&strReason)) {
        state.SkipWithError(
            ("no display (run under xvfb-run -a): " + std::string(strReason)).c_str());
        return;
    }
    if (AfxFindDialogTemplate(IDD_EXPORT_FILE) == nullptr) {
        AfxAddResourceSource(FerryGetEnglishResources());
    }
    CWinApp app("display bench");
    CDialog dialog;
    if (!dialog.Create(IDD_EXPORT_FILE, nullptr)) {
        state.SkipWithError("the dialog cannot be made");
        return;
    }
    dialog.CenterWindow();
    dialog.ShowWindow(SW_SHOW);
    dialog.UpdateWindow();
    CPoint points[2];
    const UINT ids[2] = {IDC_RANGE_SELECTED, IDC_RANGE_ALL};
    for (int i = 0; i < 2; ++i) {
        CRect rc;
        ::GetWindowRect(GetDlgItem(dialog.GetSafeHwnd(), ids[i]), &rc);
        // The button's circle, at its left end.
        points[i] = CPoint(rc.left + 5, (rc.top + rc.bottom) / 2);
    }
    display.Synchronise();
    display.TakePressToPresentMicros();

    std::vector<double> micros;
    int nClick = 0;
    for (auto _ : state) {
        display.InjectClick(points[nClick++ % 2]);
        int64_t nMicros = -1;
        while (nMicros < 0) {
            display.PostNextInput();
            AfxPumpMessages();
            AfxPaintPendingWindows();
            display.Synchronise();
            nMicros = display.TakePressToPresentMicros();
        }
        state.SetIterationTime(static_cast<double>(nMicros) / 1e6);
        micros.push_back(static_cast<double>(nMicros));
    }
    if (!micros.empty()) {
        std::sort(micros.begin(), micros.end());
        state.counters["median_ms"] = micros[micros.size() / 2] / 1000.0;
        state.counters["p99_ms"] = micros[micros.size() * 99 / 100] / 1000.0;
        state.counters["max_ms"] = micros.back() / 1000.0;
        state.counters["frame_60Hz_ms"] = 1000.0 / 60.0;
    }
    dialog.DestroyWindow();
}
BENCHMARK(BM_PressToScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace

BENCHMARK_MAIN();
