// count_bytes: the floor under every loader: one getc_unlocked per byte of
// the file and nothing else.
//
//   count_bytes FILE [--plain]
//
// Reads through the same text-mode stream the import opens (or, with
// --plain, a plain fopen stream) and prints bytes=N seconds=S. Exit status 0
// on success, 1 when the file cannot be read, 2 for a wrong command line.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/base/TextStream.h"

int main(int argc, char** argv) {
    const char* pszFile = nullptr;
    bool bPlain = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plain") == 0) {
            bPlain = true;
        } else if (argv[i][0] != '-' && pszFile == nullptr) {
            pszFile = argv[i];
        } else {
            std::fprintf(stderr, "usage: count_bytes FILE [--plain]\n");
            return 2;
        }
    }
    if (pszFile == nullptr) {
        std::fprintf(stderr, "usage: count_bytes FILE [--plain]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    FILE* pFile = bPlain ? std::fopen(pszFile, "r") : OpenTextStream(pszFile, "r");
    if (pFile == nullptr) {
        std::perror(pszFile);
        return 1;
    }
    long long nBytes = 0;
    while (getc_unlocked(pFile) != EOF) {
        ++nBytes;
    }
    const bool bFailed = std::ferror(pFile) != 0;
    std::fclose(pFile);  // read only: nothing to lose at the close
    const auto end = std::chrono::steady_clock::now();
    if (bFailed) {
        std::fprintf(stderr, "count_bytes: %s: read error\n", pszFile);
        return 1;
    }
    std::printf("bytes=%lld seconds=%.6f\n", nBytes,
                std::chrono::duration<double>(end - start).count());
    return 0;
}
