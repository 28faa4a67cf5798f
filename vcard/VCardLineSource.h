// The physical lines of a vCard input, from memory or from a stream, with
// any of CR LF, LF or a lone CR as the line end.
//
// A memory source borrows the bytes, which must outlive it; a stream source
// borrows the FILE (opened in binary mode and closed by the caller) and owns
// one chunk buffer. Every byte is looked at a bounded number of times, so a
// pass is linear in the input whatever its lines look like. UI thread only.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

class CVCardLineSource {
public:
    CVCardLineSource(const char* pch, size_t nLength);
    explicit CVCardLineSource(FILE* pFile, size_t nChunkBytes = 65536);

    // Reads the next line into strLine (replaced), without its line end.
    // Returns true with a line; false at the end of the input or after a read
    // error (HadReadError tells them apart). A line longer than nMaxBytes
    // keeps its first nMaxBytes, the rest is skipped, and bCut is set.
    bool Next(std::string& strLine, size_t nMaxBytes, bool& bCut);

    // The number of the line Next last gave, from 1.
    size_t GetLineNumber() const { return m_nLine; }
    bool HadReadError() const { return m_bReadError; }

    // Told after each chunk of a stream source how many bytes have been read
    // (nothing for a memory source). Null for none; pContext is passed back.
    typedef void (*ReadProgress)(void* pContext, long long nRead);
    void SetReadProgress(ReadProgress pfnProgress, void* pContext) {
        m_pfnProgress = pfnProgress;
        m_pProgressContext = pContext;
    }

private:
    bool Refill();

    FILE* m_pFile = nullptr;
    std::vector<char> m_buffer;
    const char* m_pNext = nullptr;  // the next byte not yet read
    const char* m_pEnd = nullptr;
    // The first LF at or after m_pNext, or null when there is none before
    // m_pEnd; valid while m_bLFKnown.
    const char* m_pLF = nullptr;
    bool m_bLFKnown = false;
    bool m_bSkipLF = false;  // the last line ended with a CR, which an LF may follow
    bool m_bReadError = false;
    size_t m_nLine = 0;
    long long m_nBytesRead = 0;
    ReadProgress m_pfnProgress = nullptr;
    void* m_pProgressContext = nullptr;
};
