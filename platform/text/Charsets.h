// Conversion between named character sets and UTF-8, through ICU.
//
// A name is any that ICU knows: MIME and IANA names ("windows-1251",
// "Shift_JIS", "ISO-8859-2", "GB18030"), ICU's own and its aliases ("cp850",
// "macintosh"). A name with characters outside letters, digits and
// "-_.:()" is refused before ICU sees it. Converters are opened at first use
// and kept, owned here, to the end of the process. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// The set's standard name (IANA's where it has one, else ICU's: "shift_jis"
// gives "Shift_JIS"); empty when no converter has that name.
std::string StandardCharsetName(const char* pszName);

// Converts the nLength bytes at pch from character set pszCharset to UTF-8
// into strOut (replaced). A byte sequence that is no character of the set
// becomes U+FFFD. Returns how many did (0: exact); -1, and strOut empty,
// when the set is unknown.
int ConvertCharsetToUtf8(const char* pszCharset, const char* pch, size_t nLength,
                         std::string& strOut);

// Converts the nLength bytes of UTF-8 at pch into character set pszCharset
// (strOut replaced). A character the set lacks becomes the closest text it
// has: a letter without its accent, another script spelt in Latin letters,
// ASCII punctuation for typographic marks (transliteration), a zero-width
// character or an inner byte-order mark nothing; failing that '?'. A byte
// that is no UTF-8 becomes '?'. Returns the number of characters replaced
// or dropped (0: exact); -1, and strOut empty, when the set is unknown.
// *pExamples (when not null) gains, up to nMaxExamples in all, each run of
// replaced characters with what it became, both as UTF-8.
int ConvertUtf8ToCharset(const char* pszCharset, const char* pch, size_t nLength,
                         std::string& strOut,
                         std::vector<std::pair<std::string, std::string>>* pExamples = nullptr,
                         size_t nMaxExamples = 5);

FERRY_END_EXPORTS
