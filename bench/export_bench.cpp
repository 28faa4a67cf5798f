// Export throughput: 100,000 address records written to each export format.
// Reports bytes and records per second for the whole export (open, write,
// close), the file going to a temporary folder. BM_ExportAddresses writes
// from a table held in memory (the writer alone); BM_ExportFromDatabase
// takes ferry export's real path: the store opened, the table backed by it,
// and the records read from the database in last-name order as the writer
// reaches them.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/store/Store.h"
#include "catalogue/FileTypes.h"
#include "export/ExpFlds.h"
#include "host/RecTable.h"
#include "import/RecordKinds.h"
#include "platform/base/Resource.h"
#include "resources/EnglishResources.h"

namespace {

// The size of the file at strPath, or 0 when it cannot be read.
int64_t FileSize(const std::string& strPath) {
    struct stat st;
    return stat(strPath.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

// Shared by the table builder, the database copy loop and both items-per-second counters, so a
// change here keeps the reported rates right.
const int s_nRecords = 100000;

// The second using-declaration makes WriteExportData callable from the benchmarks, so the export
// runs directly with no dialog shown; the first takes over the base constructors.
class CBenchExpFlds : public CExpFlds {
public:
    using CExpFlds::CExpFlds;
    using CExpFlds::WriteExportData;
};

// A table of ordinary addresses: most fields filled, a two-line note, a few
// quotes and commas, every tenth record private.
CAddressTable* BuildTable() {
    static const char* const s_rgszLast[] = {"Smith", "O'Neil", "Nguyen", "Garcia", "Miller"};
    static const char* const s_rgszCity[] = {"Springfield", "Portland", "Austin", "Salem"};
    CAddressTable* pTable = new CAddressTable;
    pTable->GetCategoryManager()->SetCategory(1, "Business");
    for (int i = 0; i < s_nRecords; ++i) {
        AddressData data;
        // The moduli 5, 977 and 313 share no factor, so a surname such as Smith0 returns only
        // every 4,885 records, while no pair of last and first name repeats within 100,000.
        // Sorting by last name therefore meets groups of about twenty equal names.
        data.m_strNameOnly.Format("%s%d", s_rgszLast[i % 5], i % 977);
        data.m_strFirstOnly.Format("First%d", i % 313);
        data.m_strTitle = "Sales \"lead\"";
        data.m_strCompanyOnly.Format("Company %d, Inc.", i % 101);
        data.m_strPhone[0].Format("+1 555 %04d", i % 10000);
        data.m_strPhone[1].Format("+1 555 %04d", (i * 7) % 10000);
        data.m_strPhone[3].Format("person%d@example.com", i);
        data.m_strAddress.Format("%d Main Street", i % 1000);
        data.m_strCity = s_rgszCity[i % 4];
        data.m_strState = "OR";
        data.m_strZipCode.Format("%05d", i % 100000);
        data.m_strCountry = "USA";
        data.m_strNote = "Met at the fair.\r\nCall back in May, after the launch.";
        data.m_nCategoryId = i % 2;
        // Multiples of ten are even, so each private record has category 0 and the odd records, in
        // category 1, are all public.
        data.m_bPrivate = (i % 10) == 0;
        pTable->AddStored(data);
    }
    return pTable;
}

// Built on the first call and kept until the process exits. Callers borrow the reference, and both
// benchmarks call this, directly or through DatabasePath(), before their timed loops.
CAddressTable& Table() {
    static std::unique_ptr<CAddressTable> s_pTable(BuildTable());
    return *s_pTable;
}

void EnsureResources() {
    // The static initialiser runs once per process, so the module is added a single time however
    // often benchmarks call this. A null result is kept too and not retried.
    static CResourceModule* s_pEnglish = [] {
        CResourceModule* p = FerryCreateEnglishResources();
        if (p) {
            AfxAddResourceSource(p);
        }
        return p;
    }();
    (void)s_pEnglish;
}

// An unset or empty TMPDIR gives /tmp. The process id keeps parallel runs apart, yet each call in
// one process returns the same path, so both benchmarks write the same file.
std::string TempPath() {
    const char* pszDir = getenv("TMPDIR");
    std::string str = (pszDir && *pszDir) ? pszDir : "/tmp";
    return str + "/ferry-export-bench-" + std::to_string(getpid()) + ".txt";
}

void BM_ExportAddresses(benchmark::State& state) {
    EnsureResources();
    CAddressTable& table = Table();
    const std::string strPath = TempPath();
    CString strFile = strPath.c_str();
    // The dialog is handed the addresses of strFile and table, so both are declared before it and
    // outlive it. The format comes from the Arg values at the registration.
    CBenchExpFlds dialog(nullptr, static_cast<int>(state.range(0)), &strFile, &table);
    int64_t nBytes = 0;
    for (auto _ : state) {
        if (dialog.WriteExportData(&table) != ImpOK) {
            state.SkipWithError("export failed");
            break;
        }
        // The stat call is inside the timed loop, one per export. Sizes are summed because
        // SetBytesProcessed expects the total over all iterations.
        nBytes += FileSize(strPath);
    }
    state.SetBytesProcessed(nBytes);
    state.SetItemsProcessed(state.iterations() * s_nRecords);
    unlink(strPath.c_str());
}

// A database holding the records of Table(), made once.
const std::string& DatabasePath() {
    static const std::string s_strPath = [] {
        const std::string strPath = TempPath() + ".db";
        // A file left by an earlier process with the same id would otherwise be opened with its
        // old contents.
        unlink(strPath.c_str());
        CStore store;
        CString strError;
        CAddressTable table;
        // The || chain stops at the first step that fails, so strError still holds that step's
        // message when it is printed.
        if (store.Open(strPath.c_str(), false, strError) != StoreOK ||
            store.BeginRead(strError) != StoreOK ||
            store.LoadAddressTable(table, strError) != StoreOK ||
            store.BeginSave(table, s_nRecords, strError) != StoreOK) {
            fprintf(stderr, "cannot make the database: %s\n", strError.GetString());
            exit(1);
        }
        table.SetMaxRecords(-1);
        CAddressRecord record(&table);
        for (int i = 0; i < s_nRecords; ++i) {
            const AddressData& data = *Table().GetRecordData(i);
            if (table.CreateRecord(record) != 0) {
                break;
            }
            // Each pText is a pointer to a member, used both to read the source text and to name
            // the target field. Phones, category and the private flag are not copied here and
            // follow by hand.
            for (const auto& field : AddressKind::kFields) {
                if (field.kind == FieldText || field.kind == FieldNote) {
                    record.SetText(field.pText, data.*field.pText);
                }
            }
            // SetPhone counts from 1 while m_strPhone counts from 0, so slot 3, the e-mail
            // address, is set as phone 4.
            record.SetPhone(1, data.m_strPhone[0]);
            record.SetPhone(2, data.m_strPhone[1]);
            record.SetPhone(4, data.m_strPhone[3]);
            record.SetCategoryId(data.m_nCategoryId);
            record.SetPrivate(data.m_bPrivate);
        }
        if (store.SaveChanges(&table, nullptr, CSettingsMap(), strError) != StoreOK) {
            fprintf(stderr, "cannot save the database: %s\n", strError.GetString());
            exit(1);
        }
        return strPath;
    }();
    return s_strPath;
}

void BM_ExportFromDatabase(benchmark::State& state) {
    EnsureResources();
    // Called ahead of the loop so that creating the database stays out of the timings.
    const std::string& strDb = DatabasePath();
    const std::string strPath = TempPath();
    CString strFile = strPath.c_str();
    int64_t nBytes = 0;
    for (auto _ : state) {
        // Store and table are new in each iteration, so opening and loading are timed as well. The
        // table is declared after the store that backs it and is thus destroyed first.
        CStore store;
        CString strError;
        CAddressTable table;
        if (store.Open(strDb.c_str(), false, strError) != StoreOK ||
            store.BeginRead(strError) != StoreOK ||
            store.LoadAddressTable(table, strError) != StoreOK) {
            state.SkipWithError(strError.GetString());
            break;
        }
        CBenchExpFlds dialog(nullptr, static_cast<int>(state.range(0)), &strFile, &table);
        // Records are fetched while the writer runs, so the store is also asked whether a read
        // failed; the writer's own result covers just one side.
        if (dialog.WriteExportData(&table) != ImpOK || store.GetReadFailure(strError) != StoreOK) {
            state.SkipWithError("export failed");
            break;
        }
        nBytes += FileSize(strPath);
    }
    state.SetBytesProcessed(nBytes);
    state.SetItemsProcessed(state.iterations() * s_nRecords);
    unlink(strPath.c_str());
}

}  // namespace

BENCHMARK(BM_ExportFromDatabase)
    ->ArgName("format")
    ->Arg(FmtCSV)
    ->Arg(FmtTSV)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ExportAddresses)
    ->ArgName("format")
    ->Arg(FmtCSV)
    ->Arg(FmtTSV)
    ->Arg(FmtText)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
