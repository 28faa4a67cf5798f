// load_import: loads one file into an address engine's record store, as the
// import dialog does when it opens, and reports what that took.
//
//   load_import FILE [--tsv]
//
// Prints one line of name=value pairs: the records and fields loaded, the
// seconds LoadImportData took, the memory the store holds (malloc's own count
// and the pages of the store's blocks),
// and the process's peak resident size in KiB (getrusage). bench/compare reads
// it. Exit status 0 when the file loaded, 1 when it did not, 2 for a wrong
// command line.
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "import/DeviceMaps.h"
#include "import/GetImportFields.h"

namespace {

size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

}  // namespace

int main(int argc, char** argv) {
    const char* pszFile = nullptr;
    int nFormat = 0;  // comma-separated
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tsv") == 0) {
            nFormat = 1;
        } else if (argv[i][0] != '-' && pszFile == nullptr) {
            pszFile = argv[i];
        } else {
            std::fprintf(stderr, "usage: load_import FILE [--tsv]\n");
            return 2;
        }
    }
    if (pszFile == nullptr) {
        std::fprintf(stderr, "usage: load_import FILE [--tsv]\n");
        return 2;
    }

    // The engine is never deleted: freeing a few hundred thousand records one
    // by one would measure free(), not the load, and the process's exit gives
    // the memory back at once.
    CGetImportFields* pEngine =
        new CGetImportFields(AppAddress, nFormat, DeviceABMap, CString(), CString(), 16);
    const size_t nHeapBefore = HeapInUse();
    const auto start = std::chrono::steady_clock::now();
    const ImpError nResult = pEngine->LoadImportData(nFormat, pszFile);
    const auto end = std::chrono::steady_clock::now();
    const size_t nHeapAfter = HeapInUse() + pEngine->m_records.GetBlockBytes();
    if (nResult != ImpOK) {
        std::fprintf(stderr, "load_import: %s did not load (error %d)\n", pszFile,
                     static_cast<int>(nResult));
        return 1;
    }

    long long nFields = 0;
    CStringArray* pRecord = nullptr;
    for (pEngine->FindFirstRecord(pRecord); pRecord != nullptr; pEngine->FindNextRecord(pRecord)) {
        nFields += pRecord->GetSize();
    }
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("records=%d fields=%lld seconds=%.6f heap_bytes=%zu max_rss_kib=%ld\n",
                pEngine->GetRecordCount(), nFields,
                std::chrono::duration<double>(end - start).count(), nHeapAfter - nHeapBefore,
                usage.ru_maxrss);
    return 0;
}
