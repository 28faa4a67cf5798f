// Unicode case folding and the comparison of names, for the host's text
// when it is UTF-8 (code page 65001).
//
// Folding is ICU's full case folding (so "Straße" and "STRASSE" are one),
// code points compared in order; the matching form also drops the accents,
// as names typed on different machines differ there. Bytes that are not well-formed UTF-8 compare
// as they are, never folded. Stateless apart from ICU's own data. Any thread.
#pragma once

#include <cstddef>
#include <string>

// Compares two NUL-terminated UTF-8 strings without regard to case. Returns
// < 0, 0 or > 0 by the folded code points; a null pointer is the empty string.
int CompareUtf8NoCase(const char* a, const char* b);

// The nLength bytes of UTF-8 at pch case-folded, into strOut (replaced).
void FoldUtf8(const char* pch, size_t nLength, std::string& strOut);

// The form in which names are matched: compatibility forms decomposed, the
// accents of Latin, Greek and Cyrillic letters dropped (a mark that is part of
// a letter elsewhere, as a kana's voicing, stays), composed again and
// case-folded ("Émile" -> "emile", "Ｍüller" -> "muller"). Into strOut
// (replaced).
void MatchingFormUtf8(const char* pch, size_t nLength, std::string& strOut);

// True when code point nCode is a letter or a digit in any script.
bool IsLetterOrDigit(unsigned int nCode);
