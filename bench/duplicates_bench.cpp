// What looking for duplicates costs an address import: 100,000 records
// imported into a table that holds 100,000 already, half of them people the
// table has (the same names, the phone written another way, the e-mail in
// other case) and half new, with each policy, against the same import with
// no comparison at all (the writer as it was before duplicates were looked
// for).
//
// BM_WriteWithPolicy times the writer alone (with the index built from the
// table, which is part of the cost); BM_ImportWithPolicy the whole import,
// the load of the file included. The policy is the argument: -1 none, 0 add,
// 1 skip, 2 merge. The table is built, untimed, before each run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host/RecTable.h"
#include "import/GetImportFields.h"
#include "import/ImportDuplicates.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kCSV = 0;
constexpr int kNoPolicy = -1;

// The file's record i: person i * 2 for even i (the table has that one),
// a new person otherwise.
const std::string& BenchFile() {
    static const std::string s_strPath = [] {
        std::string strPath = "/tmp/ferry-duplicates-bench-" + std::to_string(getpid()) + ".csv";
        FILE* pFile = fopen(strPath.c_str(), "wb");
        if (pFile == nullptr) {
            return std::string();
        }
        std::string line;
        for (int i = 0; i < kRecords; ++i) {
            const int nPerson = i % 2 == 0 ? i : kRecords + i;
            const std::string n = std::to_string(nPerson);
            line = "\"LASTNAME" + n + "\",,\"first" + n + "\",,\"Dr\",\"Company " + n +
                   "\",,\"+1 (555) " + n + "\",,,\"User" + n + "@Example.com\",\"07700 " + n +
                   "\",\"" + n + " High Street\",\"Springfield\",,,,,,,,\"A note for " + n +
                   "\"\r\n";
            fwrite(line.data(), 1, line.size(), pFile);
        }
        fclose(pFile);
        return strPath;
    }();
    return s_strPath;
}

// The table as the host loads it: person i for every i below kRecords, with
// a phone and an e-mail address and no city.
std::unique_ptr<CAddressTable> FullTable() {
    auto pTable = std::make_unique<CAddressTable>();
    pTable->SetMaxRecords(kRecords * 3);
    for (int i = 0; i < kRecords; ++i) {
        const std::string n = std::to_string(i);
        AddressData data;
        data.m_strNameOnly = ("Lastname" + n).c_str();
        data.m_strFirstOnly = ("First" + n).c_str();
        data.m_strPhone[0] = ("1555" + n).c_str();
        data.m_strPhone[3] = ("user" + n + "@example.com").c_str();
        data.m_nPhoneLabelID[3] = 4;
        pTable->AddStored(std::move(data));
    }
    return pTable;
}

const char* PolicyName(int nPolicy) {
    switch (nPolicy) {
        case DupAdd:
            return "add";
        case DupSkip:
            return "skip";
        case DupMerge:
            return "merge";
        default:
            return "none";
    }
}

// The index of the full table alone: what every address import pays before
// its first record.
void BM_IndexTheTable(benchmark::State& state) {
    std::unique_ptr<CAddressTable> pTable = FullTable();
    for (auto _ : state) {
        CImportDuplicates duplicates(DupSkip);
        duplicates.Begin(pTable.get());
        benchmark::DoNotOptimize(duplicates);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_IndexTheTable)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs the import into a full table once per iteration with the policy of
// the benchmark's argument; bLoad times the file's load too, else the file
// is loaded once, untimed.
void RunWithPolicy(benchmark::State& state, bool bLoad) {
    const int nPolicy = static_cast<int>(state.range(0));
    std::unique_ptr<CGetImportFields> pEngine;
    auto Load = [&] {
        pEngine = std::make_unique<CGetImportFields>(AppAddress, kCSV, DeviceABMap, CString(),
                                                     CString(), 16);
        return pEngine->LoadImportData(kCSV, BenchFile().c_str()) == ImpOK &&
               pEngine->GetRecordCount() == kRecords;
    };
    if (!bLoad && !Load()) {
        state.SkipWithError("the benchmark file did not load");
        return;
    }
    int nFound = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CAddressTable> pTable = FullTable();
        std::unique_ptr<CImportDuplicates> pDuplicates;
        state.ResumeTiming();

        if (bLoad && !Load()) {
            state.SkipWithError("the benchmark file did not load");
            return;
        }
        if (nPolicy != kNoPolicy) {
            pDuplicates = std::make_unique<CImportDuplicates>(static_cast<DupPolicy>(nPolicy));
            pDuplicates->Begin(pTable.get());
        }
        CImportWriteContext context;
        context.pDuplicates = pDuplicates.get();
        CImportOutcome outcome;
        const ImpError nResult = pEngine->WriteImportData(0, pTable.get(), context, outcome);

        state.PauseTiming();
        nFound = pDuplicates != nullptr ? pDuplicates->GetFoundCount() : 0;
        if (nResult != ImpOK) {
            state.SkipWithError("the import failed");
            return;
        }
        pDuplicates.reset();
        pTable.reset();
        state.ResumeTiming();
    }
    state.SetLabel(PolicyName(nPolicy));
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["found"] = nFound;
}

// The arguments: no comparison, then each policy.
void EveryPolicy(benchmark::internal::Benchmark* pBenchmark) {
    pBenchmark->Arg(kNoPolicy)->Arg(DupAdd)->Arg(DupSkip)->Arg(DupMerge);
    pBenchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_WriteWithPolicy(benchmark::State& state) {
    RunWithPolicy(state, false);
}
BENCHMARK(BM_WriteWithPolicy)->Apply(EveryPolicy);

// The import as the dialog's constructor and OK run it, without the window
// (which adds no work per record): the file's load, the index of the table,
// and the writer.
void BM_ImportWithPolicy(benchmark::State& state) {
    RunWithPolicy(state, true);
}
BENCHMARK(BM_ImportWithPolicy)->Apply(EveryPolicy);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(BenchFile().c_str());
    return 0;
}
