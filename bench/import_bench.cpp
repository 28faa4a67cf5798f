// The import's hot path: loading a large address file into the record store
// and writing the store into an address table, alone and as the import dialog
// runs them.
//
// The file (about 100,000 records of 24 columns, every field quoted, a note
// over several lines in each) is generated once in /tmp. Reported beside the
// timings: the file's size, the heap the loaded store holds per record
// (mallinfo2 before and after a load), and the process's peak resident size.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host/RecTable.h"
#include "import/GetImportFields.h"
#include "importui/ImpFlds.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/WindowApi.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kCSV = 0;

// nBytes stays 0 when the file could not be opened for writing.
struct CBenchFile {
    std::string strPath;
    long long nBytes = 0;
};

// Quotes inside the field are doubled, so custom "three" is written as "custom ""three""", and the
// commas and line breaks of the notes stay within one field.
void AppendQuoted(std::string& line, const std::string& field) {
    line += '"';
    for (char ch : field) {
        if (ch == '"') {
            line += '"';
        }
        line += ch;
    }
    line += '"';
}

// The column names of a header row over the same columns, as a program of
// today would write them.
const char* const kHeaderRow =
    "\"Last Name\",\"Last Name Reading\",\"First Name\",\"First Name Reading\",\"Title\","
    "\"Company\",\"Company Reading\",\"Work Phone\",\"Home Phone\",\"Fax\",\"E-mail Address\","
    "\"Mobile Phone\",\"Address\",\"City\",\"State\",\"Zip\",\"Country\",\"Custom 1\","
    "\"Custom 2\",\"Custom 3\",\"Custom 4\",\"Notes\",\"Private\",\"Category\"\r\n";

CBenchFile MakeBenchFile(bool bHeader) {
    {
        CBenchFile file;
        file.strPath = "/tmp/ferry-import-bench-" + std::to_string(getpid()) +
                       (bHeader ? "-header" : "") + ".csv";
        FILE* pFile = fopen(file.strPath.c_str(), "wb");
        if (pFile == nullptr) {
            return file;
        }
        if (bHeader) {
            fputs(kHeaderRow, pFile);
        }
        std::string line;
        for (int i = 0; i < kRecords; ++i) {
            line.clear();
            const std::string n = std::to_string(i);
            const std::string fields[24] = {
                "Lastname" + n,
                "",
                "First" + n,
                "",
                "Dr",
                "Company " + n + ", Inc.",
                "",
                "+1 555 " + n,
                "555-0" + n,
                "",
                "user" + n + "@example.com",
                "07700 " + n,
                n + " High Street",
                "Springfield",
                "State",
                "1" + n,
                "Country",
                "c1 " + n,
                "",
                "custom \"three\"",
                "",
                "First line of the note for " + n + "\r\nsecond line, with a comma\r\nthird",
                i % 7 == 0 ? "1" : "0",
                i % 3 == 0 ? "Business" : ""};
            for (int f = 0; f < 24; ++f) {
                if (f != 0) {
                    line += ',';
                }
                AppendQuoted(line, fields[f]);
            }
            line += "\r\n";
            fwrite(line.data(), 1, line.size(), pFile);
        }
        file.nBytes = ftell(pFile);
        fclose(pFile);
        return file;
    }
}

const CBenchFile& BenchFile(bool bHeader = false) {
    static const CBenchFile s_plain = MakeBenchFile(false);
    if (!bHeader) {
        return s_plain;
    }
    static const CBenchFile s_header = MakeBenchFile(true);
    return s_header;
}

// On Linux ru_maxrss is in KiB. It is a high-water mark for the whole process and never falls, so
// a benchmark that runs later also reports peaks reached by earlier ones.
long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Returns a loaded engine, or null when the load fails or gives another number of records than the
// file holds. The heap figure is the growth from before the engine is constructed, so it includes
// the engine itself. Pass null when the figure isn't needed.
std::unique_ptr<CGetImportFields> LoadedEngine(size_t* pnHeapBytes) {
    const size_t nBefore = mallinfo2().uordblks;
    auto pEngine =
        std::make_unique<CGetImportFields>(AppAddress, kCSV, DeviceABMap, CString(), CString(), 16);
    const ImpError nResult = pEngine->LoadImportData(kCSV, BenchFile().strPath.c_str());
    // The count is checked as well as the result, since a partial load would falsify the rates and
    // the bytes per record.
    if (nResult != ImpOK || pEngine->GetRecordCount() != kRecords) {
        return nullptr;
    }
    if (pnHeapBytes != nullptr) {
        *pnHeapBytes = mallinfo2().uordblks - nBefore;
    }
    return pEngine;
}

void BM_LoadImportData(benchmark::State& state) {
    // This call comes before the loop so that generating the file is neither timed nor counted in
    // the heap growth that LoadedEngine measures.
    const CBenchFile& file = BenchFile();
    size_t nHeapBytes = 0;
    for (auto _ : state) {
        std::unique_ptr<CGetImportFields> pEngine = LoadedEngine(&nHeapBytes);
        if (pEngine == nullptr) {
            state.SkipWithError("the benchmark file did not load");
            return;
        }
        // The engine is freed while the clock is stopped; left to the end of the scope, its
        // destruction would count as loading time.
        state.PauseTiming();
        pEngine.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * file.nBytes);
    state.counters["file_MB"] = static_cast<double>(file.nBytes) / 1e6;
    state.counters["file_bytes_per_rec"] = static_cast<double>(file.nBytes) / kRecords;
    // Each iteration overwrites nHeapBytes, so this is the last load's figure, not a sum.
    state.counters["store_bytes_per_rec"] = static_cast<double>(nHeapBytes) / kRecords;
    state.counters["peak_rss_MB"] = static_cast<double>(PeakResidentKiB()) / 1024.0;
}
// Wall-clock time, not CPU time, sets the number of iterations and the rates.
BENCHMARK(BM_LoadImportData)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteImportData(benchmark::State& state) {
    // One load serves all iterations: each writes the same store into a fresh table, so
    // WriteImportData must leave the store fit for another pass.
    std::unique_ptr<CGetImportFields> pEngine = LoadedEngine(nullptr);
    if (pEngine == nullptr) {
        state.SkipWithError("the benchmark file did not load");
        return;
    }
    size_t nTableBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pTable = std::make_unique<CAddressTable>();
        pTable->SetMaxRecords(kRecords * 2);
        // Gives the table the category name that every third record of the file carries.
        pTable->GetCategoryManager()->SetCategory(1, "Business");
        // Taken after the table is set up, so the difference covers what the write adds and not
        // the empty table.
        const size_t nBefore = mallinfo2().uordblks;
        state.ResumeTiming();

        const ImpError nResult = pEngine->WriteImportData(0, pTable.get(), nullptr, 4033);

        state.PauseTiming();
        nTableBytes = mallinfo2().uordblks - nBefore;
        if (nResult != ImpOK || pTable->GetRecordCount() != kRecords) {
            state.SkipWithError("the import did not write every record");
            return;
        }
        // Freed before the clock restarts, for the same reason as the engine in the load
        // benchmark.
        pTable.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["table_bytes_per_rec"] = static_cast<double>(nTableBytes) / kRecords;
    state.counters["peak_rss_MB"] = static_cast<double>(PeakResidentKiB()) / 1024.0;
}
BENCHMARK(BM_WriteImportData)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole import as a host runs it: the dialog's constructor loads the file,
// the modal run shows and paints the dialog, and OK writes every record behind
// the progress window. Against BM_LoadImportData plus BM_WriteImportData this
// shows what the dialog adds: no per-record work, only its window.
// Arg 1: the same records under a header row, which the dialog finds, takes
// out and arranges the fields by; each record then takes its own phone and
// address columns. The two figures differ by what the header row costs.
void BM_ImportThroughTheDialog(benchmark::State& state) {
    const bool bHeader = state.range(0) != 0;
    CString strFile(BenchFile(bHeader).strPath.c_str());
    for (auto _ : state) {
        state.PauseTiming();
        auto pTable = std::make_unique<CAddressTable>();
        pTable->SetMaxRecords(kRecords * 2);
        pTable->GetCategoryManager()->SetCategory(1, "Business");
        state.ResumeTiming();

        ImpError nLoad = ImpBadFormat;
        INT_PTR nResult = -1;
        {
            CImpFlds dlg(nullptr, kCSV, nullptr, &strFile, pTable.get(), 16, nLoad);
            CInputDriver input;
            input.Then([&] { input.Click(::GetDlgItem(dlg.GetSafeHwnd(), IDOK)); });
            nResult = dlg.DoModal();
        }

        state.PauseTiming();
        if (nLoad != ImpOK || nResult != IDOK || pTable->GetRecordCount() != kRecords ||
            pTable->GetRecordData(0)->m_strNameOnly != "Lastname0") {
            state.SkipWithError("the dialog did not import every record");
            return;
        }
        pTable.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["peak_rss_MB"] = static_cast<double>(PeakResidentKiB()) / 1024.0;
}
BENCHMARK(BM_ImportThroughTheDialog)
    ->ArgName("header")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(BenchFile().strPath.c_str());
    std::remove(BenchFile(true).strPath.c_str());
    return 0;
}
