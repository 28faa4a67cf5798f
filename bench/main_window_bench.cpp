// The main window on a table of 1,000,000 addresses: the time from start
// (the database not yet open) to the first list painted on the screen, and
// from a Page Down to the list repainted there, each against the 16.7 ms of
// one frame at 60 Hz. The window reads the rows from the store a page at a
// time, so neither should grow with the table.
//
// It needs a display (under Xvfb: xvfb-run -a build-release/main_window_bench)
// and the ferry command and gen_contacts beside it, which make the database
// once ($TMPDIR/ferry-main-window-1000000.db, kept for the next run;
// FERRY_BENCH_DB names another).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cli/Requests.h"
#include "app/desktop/MainWindow.h"
#include "app/store/Store.h"
#include "module/ModuleEntry.h"
#include "platform/base/CodePage.h"
#include "platform/base/Resource.h"
#include "platform/ui/AfxWin.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/display/LiveDisplay.h"

namespace {

constexpr int kRecords = 1000000;

std::string BesideMe(const char* pszName) {
    char szPath[4096];
    const ssize_t n = readlink("/proc/self/exe", szPath, sizeof szPath - 1);
    std::string strDir = n > 0 ? std::string(szPath, static_cast<size_t>(n)) : std::string();
    return strDir.substr(0, strDir.rfind('/') + 1) + pszName;
}

// The database of kRecords addresses, made on first use. Empty on failure.
std::string Database() {
    if (const char* psz = getenv("FERRY_BENCH_DB")) {
        return psz;
    }
    const char* pszTmp = getenv("TMPDIR");
    const std::string strDir = pszTmp != nullptr && pszTmp[0] != '\0' ? pszTmp : "/tmp";
    const std::string strDb = strDir + "/ferry-main-window-" + std::to_string(kRecords) + ".db";
    if (access(strDb.c_str(), R_OK) == 0) {
        return strDb;
    }
    const std::string strCsv = strDb + ".csv";
    const std::string strFerry = "'" + BesideMe("ferry") + "' --no-gui --db '" + strDb + "' ";
    const std::string strMake = "'" + BesideMe("gen_contacts") + "' '" + strCsv + "' --records " +
                                std::to_string(kRecords) + " && " + strFerry +
                                "config set max-records -1 && " + strFerry + "import '" + strCsv +
                                "' --yes --quiet; status=$?; rm -f '" + strCsv + "'; exit $status";
    if (system(strMake.c_str()) != 0) {
        unlink(strDb.c_str());
        return std::string();
    }
    return strDb;
}

void Present(CLiveDisplay& display) {
    AfxPumpMessages();
    AfxPaintPendingWindows();
    display.Synchronise();
}

struct CTimes {
    std::vector<double> ms;
    void Report(benchmark::State& state) {
        if (ms.empty()) {
            return;
        }
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["max_ms"] = ms.back();
        state.counters["frame_60Hz_ms"] = 1000.0 / 60.0;
    }
};

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

class CBench {
public:
    bool Open(benchmark::State& state) {
        SetDefaultAnsiCodePage(65001);
        if (!m_display.Open(&m_strReason)) {
            state.SkipWithError(
                ("no display (run under xvfb-run -a): " + std::string(m_strReason.GetString()))
                    .c_str());
            return false;
        }
        if (AfxFindDialogTemplate(4028) == nullptr) {
            AfxAddResourceSource(FerryGetEnglishResources());
        }
        m_strDb = Database();
        if (m_strDb.empty()) {
            state.SkipWithError("the database of 1,000,000 records cannot be made");
            return false;
        }
        return true;
    }
    CLiveDisplay m_display;
    CString m_strReason;
    std::string m_strDb;
    CGlobalRequest m_global;
};

// From the database closed to the first list on the screen.
void BM_StartToFirstPaint(benchmark::State& state) {
    CBench bench;
    if (!bench.Open(state)) {
        return;
    }
    CWinApp app("main window bench");
    CTimes times;
    std::vector<double> openMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CStore store;
        CString strError;
        if (store.Open(bench.m_strDb.c_str(), false, strError) != StoreOK) {
            state.SkipWithError(strError.GetString());
            return;
        }
        openMs.push_back(MsSince(start));
        auto pWindow =
            std::make_unique<CMainWindow>(store, bench.m_global, bench.m_strDb.c_str(), "bench");
        pWindow->CreateModeless();
        pWindow->ShowWindow(SW_SHOW);
        Present(bench.m_display);
        const double dMs = MsSince(start);
        state.SetIterationTime(dMs / 1000.0);
        times.ms.push_back(dMs);
        if (pWindow->GetList().GetCount() != kRecords) {
            state.SkipWithError("the list does not hold every record");
        }
        pWindow->DestroyWindow();
        Present(bench.m_display);
    }
    times.Report(state);
    // Of it, opening the database (its checks).
    std::sort(openMs.begin(), openMs.end());
    if (!openMs.empty()) {
        state.counters["open_median_ms"] = openMs[openMs.size() / 2];
    }
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// From a Page Down in the list to the next page on the screen.
void BM_PageDownToRepaint(benchmark::State& state) {
    CBench bench;
    if (!bench.Open(state)) {
        return;
    }
    CWinApp app("main window bench");
    CStore store;
    CString strError;
    if (store.Open(bench.m_strDb.c_str(), false, strError) != StoreOK) {
        state.SkipWithError(strError.GetString());
        return;
    }
    CMainWindow window(store, bench.m_global, bench.m_strDb.c_str(), "bench");
    window.CreateModeless();
    window.ShowWindow(SW_SHOW);
    Present(bench.m_display);
    window.GetListCtrl().SetFocus();
    CTimes times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        PostInputEvent(WM_KEYDOWN, VK_NEXT, 0);
        PostInputEvent(WM_KEYUP, VK_NEXT, 0);
        Present(bench.m_display);
        const double dMs = MsSince(start);
        state.SetIterationTime(dMs / 1000.0);
        times.ms.push_back(dMs);
    }
    state.counters["top_row"] = window.GetListCtrl().GetTopIndex();
    times.Report(state);
    window.DestroyWindow();
}
BENCHMARK(BM_PageDownToRepaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace

BENCHMARK_MAIN();
