// A write stream that turns the system's ANSI code page (1252, 932 or UTF-8)
// into UTF-8 or another character set on its way to another stream, for
// exports read by today's programs and by old ones.
//
// Every byte written is taken as text of the ANSI page (AnsiText.h converts
// it); a double-byte character split between two writes is joined. The
// returned stream borrows the target: fclose of it flushes into the target
// and leaves the target open. A failed write to the target shows in the
// fwrite, fflush or fclose of the returned stream. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// Returns the stream, or null with errno set when it cannot be made.
FILE* OpenUtf8WriteStream(FILE* pTarget);

// What a charset write stream had to change: the characters the set lacks,
// and the first few of them (runs as UTF-8) with what they became.
struct CCharsetChanges {
    int m_nCharacters = 0;
    std::vector<std::pair<std::string, std::string>> m_examples;
};

// As OpenUtf8WriteStream, into character set pszCharset (a name ICU knows):
// a character the set lacks is written as the closest it has, else '?'
// (platform/text/Charsets.h), and counted in *pChanges, which must outlive
// the stream. "UTF-8" is OpenUtf8WriteStream. Returns null with errno set
// (EINVAL for a set ICU does not know).
FILE* OpenCharsetWriteStream(FILE* pTarget, const char* pszCharset, CCharsetChanges* pChanges);

FERRY_END_EXPORTS
