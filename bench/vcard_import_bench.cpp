// The vCard import of 100,000 cards beside the comma-separated import of the
// same records: both read a file into a fresh address table, the vCard job
// through ImportVCardFile, the delimited one through the import engine's load
// and write (the dialog adds no per-record work; see import_bench).
//
// The records are the generated set of the vCard round trips, every field
// filled (tests/vcard/GeneratedRecords.h). They are exported once to /tmp as
// vCard 3.0, vCard 4.0 (by the vCard export) and comma-separated in the
// import's field order with the category by name; the files are removed when
// the run ends.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host/RecTable.h"
#include "import/GetImportFields.h"
#include "tests/vcard/GeneratedRecords.h"
#include "textio/FieldReader.h"
#include "vcard/VCardTransfer.h"

namespace {

// Times two ways of importing the same records into an empty address table. The first use of
// BenchFiles fills a table and exports it to three files, which all later runs share. Each pass
// then builds a new table with the timer paused, imports one file with it running, and pauses
// again to check the record count and free the table. The program's own main removes the files
// after the last benchmark.
constexpr int kRecords = 100000;
constexpr int kCSV = 0;

// The paths are filled in before any file is written, so they can be used for removal even when
// bReady is false. bReady is true only if all three files were written.
struct CBenchFiles {
    std::string strVCard30;
    std::string strVCard40;
    std::string strCSV;
    bool bReady = false;
};

long long FileSize(const std::string& strPath) {
    struct stat st;
    // A file that cannot be examined counts as 0 bytes, which shows up as a zero byte rate and not
    // as an error.
    return stat(strPath.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

// The records as the delimited import reads them without a template: one
// column per field of the address table, in its order.
bool WriteCSV(const std::string& strPath, CAddressTable& table) {
    FILE* pFile = fopen(strPath.c_str(), "wb");
    if (pFile == nullptr) {
        return false;
    }
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        const AddressData& data = *table.GetRecordData(i);
        CCategory* pCategory = nullptr;
        CString strCategory;
        // The table stores a category id but the file carries the name. An id that is not found
        // leaves the column empty.
        if (table.GetCategoryManager()->FindIndex(data.m_nCategoryId, pCategory) == CatOK &&
            pCategory != nullptr) {
            strCategory = pCategory->GetName();
        }
        // Position alone tells the import which field a column is, so the order of these 24
        // entries must match the address table's. Moving one would load its text into another
        // field without any error here.
        CString fields[] = {data.m_strNameOnly,
                            data.m_strNameYomi,
                            data.m_strFirstOnly,
                            data.m_strFirstYomi,
                            data.m_strTitle,
                            data.m_strCompanyOnly,
                            data.m_strCompanyYomi,
                            data.m_strPhone[0],
                            data.m_strPhone[1],
                            data.m_strPhone[2],
                            data.m_strPhone[3],
                            data.m_strPhone[4],
                            data.m_strAddress,
                            data.m_strCity,
                            data.m_strState,
                            data.m_strZipCode,
                            data.m_strCountry,
                            data.m_strCustom[0],
                            data.m_strCustom[1],
                            data.m_strCustom[2],
                            data.m_strCustom[3],
                            data.m_strNote,
                            data.m_bPrivate ? "1" : "0",
                            strCategory};
        // The comma goes before each field except the first, so 24 fields get 23 commas and no
        // trailing one, which would read as an extra empty column.
        bool bFirst = true;
        for (CString& strField : fields) {
            if (!bFirst) {
                fputc(',', pFile);
            }
            bFirst = false;
            CSVSetField(pFile, strField);
        }
        fputs("\r\n", pFile);
    }
    // Closing flushes what stdio still holds, so a write that fails only at this point also makes
    // the result false.
    return fclose(pFile) == 0;
}

const CBenchFiles& BenchFiles() {
    // The lambda runs once, on the first call, and its table is freed when it returns. Both
    // benchmarks call this before their loops, so the export is never timed.
    static CBenchFiles s_files = [] {
        CBenchFiles files;
        const std::string strBase = "/tmp/ferry-vcard-import-bench-" + std::to_string(getpid());
        files.strVCard30 = strBase + "-30.vcf";
        files.strVCard40 = strBase + "-40.vcf";
        files.strCSV = strBase + ".csv";
        CAddressTable table;
        // A limit of 200,000, twice what is filled, so the record limit cannot cut the set short.
        table.SetMaxRecords(kRecords * 2);
        vcardtest::FillGeneratedTable(table, kRecords);
        CVCardExportResult result;
        // The && chain stops at the first failure, and the files after it are then not written.
        files.bReady = ExportVCardFile(files.strVCard30.c_str(), &table, VCardVersion30, false,
                                       result) == VCardOK &&
                       ExportVCardFile(files.strVCard40.c_str(), &table, VCardVersion40, false,
                                       result) == VCardOK &&
                       WriteCSV(files.strCSV, table);
        return files;
    }();
    return s_files;
}

// Both benchmarks start from this table, with the same limit and preparation, so their times
// differ by the import alone.
std::unique_ptr<CAddressTable> EmptyTable() {
    auto pTable = std::make_unique<CAddressTable>();
    pTable->SetMaxRecords(kRecords * 2);
    vcardtest::PrepareGeneratedTable(*pTable);
    return pTable;
}

void BM_ImportVCard(benchmark::State& state) {
    const CBenchFiles& files = BenchFiles();
    // The argument 30 selects the 3.0 file; any other value selects 4.0.
    const std::string& strPath = state.range(0) == 30 ? files.strVCard30 : files.strVCard40;
    if (!files.bReady) {
        state.SkipWithError("the benchmark files were not made");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CAddressTable> pTable = EmptyTable();
        state.ResumeTiming();

        CVCardImportResult result;
        const int nResult =
            ImportVCardFile(strPath.c_str(), pTable.get(), CVCardImportOptions(), result);

        state.PauseTiming();
        // An import that stopped early would look fast, so anything but exactly kRecords added
        // ends the benchmark with an error.
        if (nResult != VCardOK || result.m_nAdded != kRecords) {
            state.SkipWithError("the vCard import did not add every record");
            return;
        }
        // Freed explicitly while the timer is paused. Left to the end of the scope, the table
        // would be destroyed after ResumeTiming and the release of 100,000 records would count as
        // import time.
        pTable.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * FileSize(strPath));
    state.counters["file_MB"] = static_cast<double>(FileSize(strPath)) / 1e6;
}
// UseRealTime bases the time and rates on the wall clock, so waiting for the file counts as well
// as CPU work.
BENCHMARK(BM_ImportVCard)->Arg(30)->Arg(40)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportCSV(benchmark::State& state) {
    const CBenchFiles& files = BenchFiles();
    if (!files.bReady) {
        state.SkipWithError("the benchmark files were not made");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CAddressTable> pTable = EmptyTable();
        state.ResumeTiming();

        // A new engine on each pass, made with the timer running, so its construction is measured.
        // It lives until the end of the pass, after ResumeTiming, so its destruction is too.
        CGetImportFields engine(AppAddress, kCSV, DeviceABMap, CString(), CString(), 16);
        const ImpError nLoad = engine.LoadImportData(kCSV, files.strCSV.c_str());
        // The write runs only after a successful load; otherwise the load's error is carried over,
        // and the one check below covers both steps.
        const ImpError nWrite =
            nLoad == ImpOK ? engine.WriteImportData(0, pTable.get(), nullptr, 4033) : nLoad;

        state.PauseTiming();
        if (nWrite != ImpOK || pTable->GetRecordCount() != kRecords) {
            state.SkipWithError("the comma-separated import did not add every record");
            return;
        }
        pTable.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * FileSize(files.strCSV));
    state.counters["file_MB"] = static_cast<double>(FileSize(files.strCSV)) / 1e6;
}
BENCHMARK(BM_ImportCSV)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Written out in place of BENCHMARK_MAIN because the shared files must outlive every benchmark and
// be removed after the last. Wrong arguments return 1 before any file is made.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Returns the same paths the benchmarks used. They are set even if an export failed, so files
    // from a partial attempt are removed too.
    const CBenchFiles& files = BenchFiles();
    std::remove(files.strVCard30.c_str());
    std::remove(files.strVCard40.c_str());
    std::remove(files.strCSV.c_str());
    return 0;
}
