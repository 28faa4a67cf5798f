// The physical lines of a vCard input, from memory or from a stream, as
// UTF-8 or 8-bit text whatever the input's encoding.
//
// Line ends are decided once, from the first one in the input: when it is
// an LF, CR LF or CR CR LF (as some phones write), only an LF ends a line,
// the CRs before it are dropped, and a CR elsewhere stays in the line (a
// line break inside a value, as some writers put one); when it is a lone CR
// (old Macintosh files), a CR, an LF and a CR LF pair each end a line.
//
// UTF-16 input, in either byte order, with or without a byte-order mark,
// is told from the mark or from the NUL bytes of its first characters and
// converted to UTF-8 as it is read (a lone surrogate becomes U+FFFD); the
// mark is no part of the first line. A UTF-8 mark is left to the caller.
//
// A memory source borrows the bytes, which must outlive it (UTF-16 input is
// converted into a copy it owns); a stream source borrows the FILE (opened in
// binary mode and closed by the caller) and owns its buffers. Every byte is
// looked at a bounded number of times, so a pass is linear in the input
// whatever its lines look like. UI thread only.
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

    enum Encoding { Bytes = 0, Utf16LE = 1, Utf16BE = 2 };
    // What the start of the input showed; valid after the first Next.
    Encoding GetEncoding() const { return m_nEncoding; }

    // Told after each chunk of a stream source how many bytes have been read
    // (nothing for a memory source). Null for none; pContext is passed back.
    typedef void (*ReadProgress)(void* pContext, long long nRead);
    void SetReadProgress(ReadProgress pfnProgress, void* pContext) {
        m_pfnProgress = pfnProgress;
        m_pProgressContext = pContext;
    }

private:
    enum LineEnds { EndsUnknown, EndsLF, EndsCR };

    // Looks at the start of the input: its encoding and its line ends.
    void Start();
    // Points m_pNext and m_pEnd at the next text. Returns false at the end
    // of the input or after a read error.
    bool Refill();
    // Reads up to nWanted raw bytes of the stream into m_raw after what it
    // holds. Returns the number read; sets m_bReadError on a failure.
    size_t ReadRaw(size_t nWanted);
    // Converts the UTF-16 bytes of m_raw (all of them at the end of the
    // input) into m_text, keeping an odd last byte for the next chunk.
    void ConvertRaw(bool bLast);
    bool NextCR(std::string& strLine, size_t nMaxBytes, bool& bCut);
    bool NextLF(std::string& strLine, size_t nMaxBytes, bool& bCut);

    FILE* m_pFile = nullptr;
    size_t m_nChunkBytes = 0;
    bool m_bStarted = false;
    bool m_bEndOfInput = false;  // the stream has given its last byte
    Encoding m_nEncoding = Bytes;
    LineEnds m_nEnds = EndsUnknown;
    // The memory source's bytes, or what is left of them after Start.
    const char* m_pMemory = nullptr;
    size_t m_nMemory = 0;
    std::string m_raw;              // bytes read from the stream, not yet handed out
    std::string m_text;             // converted text handed out
    unsigned m_nHigh = 0;           // a high surrogate waiting for its low half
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
