// Which character set a text that is not UTF-8 is in, for files that do not
// say (a CSV file written by a program in its system's code page).
//
// The guess is libuchardet's (it tells the code pages of one script apart by
// the language's letter statistics, where ICU's detector confuses Greek and
// Turkish pages with Latin ones); ICU then reads the text in that set to
// check and measure it. Stateless. UI thread only.
#pragma once

#include <cstddef>
#include <string>

struct CDetectedCharset {
    std::string m_strName;  // a name ICU knows ("windows-1251", "Shift_JIS")
    // How sure, 0 to 100: the share of the text's non-ASCII characters that
    // read as letters or digits in that set.
    int m_nConfidence = 0;
    int m_nCharacters = 0;  // the non-ASCII characters it was measured on
};

// Examines the nLength bytes at pch. Returns true, filling detected, when the
// text is confidently in a set other than Windows-1252 (and its ISO-8859-1
// subset) and ASCII: every byte reads as a character of the set, at least 90
// in 100 of its non-ASCII characters are letters or digits there, and, for a
// set of Latin letters, the text either has 20 such characters or more or
// reads as fewer letters in Windows-1252. Returns false (a Windows-1252 file,
// or too little to tell) otherwise, detected then unchanged.
bool DetectCharset(const char* pch, size_t nLength, CDetectedCharset& detected);
