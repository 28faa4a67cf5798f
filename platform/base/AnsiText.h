// Text of the ANSI code page to and from UTF-8, for the exchange formats
// that carry Unicode text (vCard): the host keeps its text in the ANSI page
// (CodePage.h), the files in UTF-8.
//
// Under UTF-8 (65001) both ways copy the text, each byte that is no UTF-8
// becoming '?'. Windows-1252 goes through a table (its five undefined bytes stand for the
// control characters of the same number, as Windows1252ToUtf8 has them, so
// every byte survives the way out and back); 932 goes through iconv. A
// character the target lacks, or bytes that are not text in the source,
// become '?', and the call says the text did not convert exactly. Converters
// are owned here and live to the end of the process. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstddef>
#include <string>

// Converts the nLength bytes of UTF-8 at pch into the current ANSI code page,
// into strOut (replaced). Returns true when every character had its
// counterpart; false when one or more became '?' (a character the page lacks,
// or a byte that is no UTF-8).
bool Utf8ToAnsiText(const char* pch, size_t nLength, std::string& strOut);

// Converts the nLength bytes at pch, text of the current ANSI code page, to
// UTF-8 into strOut (replaced). Returns true when the conversion was exact;
// false when bytes that are no character of the page became '?' (only a
// double-byte page has such bytes).
bool AnsiTextToUtf8(const char* pch, size_t nLength, std::string& strOut);

// Appends code point nCode as the current ANSI code page writes it. Returns
// true; false, appending nothing, when the page lacks it.
bool AppendAnsiCharacter(unsigned int nCode, std::string& strOut);

FERRY_END_EXPORTS
