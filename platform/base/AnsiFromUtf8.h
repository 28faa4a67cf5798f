// Conversion of UTF-8 and UTF-16 text into the system's ANSI code page
// (platform/base/CodePage.h: 1252 or 932), for files written by programs
// that no longer write code pages.
//
// A character the page holds is written as the page writes it. One it does
// not hold is replaced by the closest character it has where one is plain:
// a letter with a diacritic the page lacks by the letter alone (ł, ő, č),
// typographic dashes, primes and spaces by their ASCII forms, a letter
// followed by a combining accent by the composed letter when the page has it
// (else by the letter), full-width ASCII by ASCII; zero-width characters
// and byte-order marks inside the text are dropped. Anything else becomes
// '?', the system's default character. Each replaced or dropped character
// counts as one change.
//
// The characters go into the page through AnsiText.h (AppendAnsiCharacter).
// Stateless. UI thread only.
#pragma once

#include <cstddef>
#include <string>

// Converts the nLength bytes of UTF-8 at pch into the ANSI page, replacing
// strOut. Under UTF-8 (65001) well-formed text is copied as it is. Bytes that are not well-formed
// UTF-8 are taken one by one as characters of windows-1252 (a file that mixes both is best read so)
// and count as changes only where the page lacks them (under UTF-8 always: the file did not say
// what it says now). Returns the number of characters that were replaced or dropped; 0 means strOut
// says exactly what the input says.
int Utf8ToAnsi(const char* pch, size_t nLength, std::string& strOut);

// The closest ASCII text for code point nCode when there is a plain one (the
// base letter of an accented Latin letter, '-' for a dash, ' ' for a space,
// "" for a zero-width character); null otherwise. For tests and for the
// column-name comparison, which ignores accents.
const char* ClosestAscii(unsigned int nCode);

// Converts UTF-16 (bBigEndian: most significant byte first) to UTF-8,
// replacing strOut. An unpaired surrogate becomes U+FFFD. An odd last byte
// is dropped. Returns the number of such repairs.
int Utf16ToUtf8(const char* pch, size_t nLength, bool bBigEndian, std::string& strOut);
