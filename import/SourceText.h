// CImportSource: the import file as the field reader reads it, with what its
// first bytes say about its character set.
//
// A UTF-8 byte-order mark is consumed, so it never becomes part of the first
// value, and the file is marked UTF-8. A UTF-16 file (little- or big-endian
// byte-order mark) is turned into UTF-8 in memory as a whole, because the
// field reader works on bytes and would drop the zero bytes of UTF-16; the
// reader then reads that text from a memory stream, its CR LF pairs made LF
// as a text-mode stream makes them. Every other file is read
// from its own text-mode stream, as before, and its character set is left for
// LooksLikeUtf8 to judge once the records are loaded.
//
// The object owns the stream and the converted text; both go when it is
// destroyed. UI thread only.
#pragma once

#include <cstdio>
#include <string>

#include "import/LoadedRecords.h"
#include "platform/base/CString.h"

// What a file's first bytes said.
enum SourceMark {
    SourceNoMark = 0,
    SourceUtf8Mark = 1,
    SourceUtf16LEMark = 2,
    SourceUtf16BEMark = 3,
};

class CImportSource {
public:
    CImportSource() = default;
    ~CImportSource();
    CImportSource(const CImportSource&) = delete;
    CImportSource& operator=(const CImportSource&) = delete;

    // Opens strPath for reading. Returns the stream, owned by this object, or
    // null when the file cannot be opened or read.
    FILE* Open(const CString& strPath);
    SourceMark GetMark() const { return m_nMark; }
    // For a UTF-16 file: whether it ended in an odd byte (half a character,
    // which is left out), and how many unpaired surrogates became U+FFFD.
    bool HasOddLastByte() const { return m_bOddLastByte; }
    int GetUnpairedSurrogates() const { return m_nUnpaired; }
    // The first nBytes of the text that the stream gives (after a byte-order
    // mark; a UTF-16 file as UTF-8), read beside the stream without moving
    // it, into strText; bComplete is set when that is the whole text.
    // Returns false when the file cannot be read again.
    bool PeekText(size_t nBytes, std::string& strText, bool& bComplete) const;

private:
    FILE* m_pFile = nullptr;
    SourceMark m_nMark = SourceNoMark;
    std::string m_strText;  // the UTF-8 text of a UTF-16 file
    bool m_bOddLastByte = false;
    int m_nUnpaired = 0;
    CString m_strPath;
};

// True when the loaded records hold at least one byte above 0x7F and every
// value is well-formed UTF-8: text written by today's programs. A file in a
// code page almost never passes, since its accented letters stand alone
// where UTF-8 would need a lead byte and trail bytes.
bool LooksLikeUtf8(const CLoadedRecords& records);

// The values of the loaded records that hold bytes above 127, one a line,
// up to about nMaxBytes: what a charset detector is to judge.
std::string NonAsciiSample(const CLoadedRecords& records, size_t nMaxBytes);
