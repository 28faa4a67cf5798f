// Conversion of text in a named character set to UTF-8, and the UTF-8 check.
//
// The converter is ICU's (platform/text/Charsets.h). Character-set names are
// the MIME names that files carry ("ISO-8859-1", "windows-1252", "Shift_JIS")
// and every other name ICU knows; a name with characters outside letters,
// digits and "-_.:()" is refused, so that a file cannot pass options to the
// converter. UI thread only.
#pragma once

#include <cstddef>
#include <string>

// The results of ConvertToUtf8.
enum {
    TextConvertOK = 0,
    TextConvertUnknownCharset = 1,  // no converter has that name
    TextConvertBadBytes = 2,        // the bytes are not text in that character set
};

// True when the nLength bytes at pch are well-formed UTF-8 (no
// overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(const char* pch, size_t nLength);

// Decodes the UTF-8 sequence at p (before pEnd, which p is before) into
// nCode and returns its length; 0 when the bytes there are no well-formed
// sequence, by the rules of IsValidUtf8.
size_t DecodeUtf8(const unsigned char* p, const unsigned char* pEnd, unsigned int& nCode);

// Converts the nLength bytes at pch from character set pszCharset to UTF-8
// and stores them in strOut (replaced). UTF-8 and US-ASCII are checked, not
// converted. Returns TextConvertOK; or TextConvertUnknownCharset or
// TextConvertBadBytes, and then strOut is empty.
int ConvertToUtf8(const char* pszCharset, const char* pch, size_t nLength, std::string& strOut);

// Converts bytes of windows-1252 to UTF-8. The five bytes that page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of
// the same number, as ISO-8859-1 has them, so this never fails.
void Windows1252ToUtf8(const char* pch, size_t nLength, std::string& strOut);

// Appends code point nCode (at most U+10FFFF) to strOut as UTF-8.
void AppendUtf8(std::string& strOut, unsigned int nCode);
