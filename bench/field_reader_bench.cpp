// Throughput of the field reader over a text-mode stream, against a bare
// getc_unlocked pass over the same kind of stream (the floor the reader can
// approach) and over a plain stdio stream (the cost of the translation).
//
// The input is a generated comma-separated file of about 10 MB in /tmp: 24
// columns, CR LF line ends, quoted fields holding commas, doubled quotes and
// line breaks. It is removed when the run ends.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/base/CString.h"
#include "platform/base/TextStream.h"
#include "textio/FieldReader.h"

namespace {

std::string g_strPath;
size_t g_nFileSize = 0;

// A small deterministic generator, so that every run reads the same file.
uint32_t NextRandom(uint32_t* pnState) {
    *pnState = *pnState * 1664525u + 1013904223u;
    return *pnState >> 8;
}

void AppendField(std::string* pstrOut, uint32_t* pnState) {
    static const char* const s_apszWords[] = {
        "Smith", "Jones",      "Apt 4", "London",         "+44 20 7946 0000",
        "north", "Widget Ltd", "x",     "14 Church Road", "memo"};
    uint32_t nKind = NextRandom(pnState) % 16;
    const char* pszWord = s_apszWords[NextRandom(pnState) % 10];
    if (nKind == 0) {
        return;  // an empty field
    }
    if (nKind < 9) {
        *pstrOut += pszWord;
        return;
    }
    *pstrOut += '"';
    *pstrOut += pszWord;
    switch (nKind) {
        case 9:
        case 10:
            *pstrOut += ", ";
            *pstrOut += pszWord;
            break;
        case 11:
            *pstrOut += " \"\"quoted\"\" ";
            break;
        case 12:
            *pstrOut += "\r\nsecond line\r\nthird";
            break;
        default:
            *pstrOut += " and some more words of text in the field";
            break;
    }
    *pstrOut += '"';
}

bool GenerateInput() {
    g_strPath = "/tmp/ferry_field_reader_bench_" + std::to_string(getpid()) + ".csv";
    FILE* pFile = std::fopen(g_strPath.c_str(), "wb");
    if (pFile == nullptr) {
        return false;
    }
    uint32_t nState = 12345;
    std::string strLine;
    size_t nTotal = 0;
    while (nTotal < 10 * 1000 * 1000) {
        strLine.clear();
        for (int nColumn = 0; nColumn < 24; ++nColumn) {
            if (nColumn > 0) {
                strLine += ',';
            }
            AppendField(&strLine, &nState);
        }
        strLine += "\r\n";
        if (std::fwrite(strLine.data(), 1, strLine.size(), pFile) != strLine.size()) {
            std::fclose(pFile);
            return false;
        }
        nTotal += strLine.size();
    }
    if (std::fclose(pFile) != 0) {
        return false;
    }
    g_nFileSize = nTotal;
    return true;
}

void BM_SVGetField(benchmark::State& state) {
    int64_t nFields = 0;
    for (auto _ : state) {
        FILE* pFile = OpenTextStream(g_strPath.c_str(), "r");
        if (pFile == nullptr) {
            state.SkipWithError("cannot open the input");
            return;
        }
        CString strField;
        int n;
        while ((n = SVGetField(pFile, strField, ',')) != -1) {
            nFields += n;
        }
        benchmark::DoNotOptimize(strField.GetLength());
        std::fclose(pFile);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(g_nFileSize));
    state.counters["fields"] = static_cast<double>(nFields / state.iterations());
}
BENCHMARK(BM_SVGetField)->Unit(benchmark::kMillisecond);

void CountBytes(benchmark::State& state, FILE* (*pfnOpen)(const char*)) {
    for (auto _ : state) {
        FILE* pFile = pfnOpen(g_strPath.c_str());
        if (pFile == nullptr) {
            state.SkipWithError("cannot open the input");
            return;
        }
        int64_t nBytes = 0;
        while (getc_unlocked(pFile) != EOF) {
            ++nBytes;
        }
        benchmark::DoNotOptimize(nBytes);
        std::fclose(pFile);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(g_nFileSize));
}

void BM_BareGetcUnlocked(benchmark::State& state) {
    CountBytes(state, [](const char* pszPath) { return OpenTextStream(pszPath, "r"); });
}
BENCHMARK(BM_BareGetcUnlocked)->Unit(benchmark::kMillisecond);

void BM_BareGetcUnlockedPlainStdio(benchmark::State& state) {
    CountBytes(state, [](const char* pszPath) { return std::fopen(pszPath, "r"); });
}
BENCHMARK(BM_BareGetcUnlockedPlainStdio)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!GenerateInput()) {
        std::fprintf(stderr, "cannot write the input file in /tmp\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(g_strPath.c_str());
    return 0;
}
