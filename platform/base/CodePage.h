// The system's pair of code pages: the ANSI page that the host's text is in
// and the OEM page of files written under DOS.
//
// The pair is process-wide: ANSI 1252 with OEM 850 by default; 932 (Shift-JIS,
// double-byte) may stand for either, and 65001 (UTF-8) for the ANSI side,
// where a character takes one to four bytes. At first use the environment variables
// FERRY_ANSI_CODEPAGE and FERRY_OEM_CODEPAGE may choose another supported page
// (a value that is not one is ignored); SetCodePagePair changes the pair later.
// The lead-byte test, the double-byte aware comparison and the OEM-to-ANSI
// conversion all follow the current pair. Nothing here is owned by the caller.
// UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <string>

#include "platform/base/Types.h"

// Makes nAnsi/nOem the system pair. Supported: ANSI 1252, 932 or 65001, OEM
// 850 or 932. Returns TRUE on success; FALSE for an unsupported page, and then the
// pair is unchanged.
BOOL SetCodePagePair(UINT nAnsi, UINT nOem);

// Makes nAnsi the ANSI page chosen at first use when FERRY_ANSI_CODEPAGE
// names no supported page (a host's own default: the ferry command's is
// 65001). Call before the first use of the pair. Returns FALSE, changing
// nothing, for an unsupported page.
BOOL SetDefaultAnsiCodePage(UINT nAnsi);

// Forgets the pair, so that the next use reads the environment again. For tests.
void ResetCodePagePairForTesting();

UINT GetAnsiCodePage();
UINT GetOemCodePage();

// TRUE when b opens a double-byte character of the ANSI page (for 932 the
// bytes 0x81-0x9F and 0xE0-0xFC); always FALSE for a single-byte page and for
// UTF-8, whose characters are no pairs (AnsiCharLength measures them).
BOOL IsDBCSLeadByte(BYTE b);

// The ANSI page's character set by its standard name, as
// platform/text/Charsets.h names sets: "windows-1252", "UTF-8", or the name
// ICU gives code page 932.
std::string AnsiCodePageCharsetName();

// TRUE when the ANSI page is UTF-8 (65001).
BOOL IsUtf8AnsiPage();

// The length in bytes of the character that opens the nLength bytes at pch,
// in the ANSI page: 2 for a double-byte pair, 2 to 4 for a well-formed UTF-8
// sequence, else 1 (a single-byte character, a byte that opens none, a lead
// byte without its trail). 0 when nLength <= 0.
int AnsiCharLength(const char* pch, int nLength);

// The number of leading bytes of the nLength bytes at pch, at most nLimit,
// that end on a character boundary of the ANSI page: a character that does
// not fit whole is left out. 0 when nLimit <= 0.
int AnsiCutLength(const char* pch, int nLength, int nLimit);

// Converts nLength bytes at pch in place from the OEM page to the ANSI page;
// the length never changes. Each byte goes through a table derived from iconv
// once per pair; a byte whose character the ANSI page lacks as a single byte
// becomes '?', the system's default character. When the OEM page is
// double-byte, a lead byte and the byte after it are left as they are (a pair
// cannot become one byte, nor one byte two). The same page on both sides
// converts nothing. Null pch or nLength <= 0 does nothing.
void OemToAnsiBuffer(char* pch, int nLength);

// Converts nLength bytes at pch from the OEM page to the ANSI page into
// strOut (replaced). For a single- or double-byte ANSI page this is
// OemToAnsiBuffer; for UTF-8 each character becomes its UTF-8 form, so the
// length grows, and a byte the OEM page does not define becomes U+FFFD.
void OemToAnsiText(const char* pch, int nLength, std::string& strOut);

// Compares two NUL-terminated strings of the ANSI page without regard to the
// case of ASCII letters. A double-byte character compares as a unit and its
// trail byte is never folded, even where it has the value of a letter.
// Returns < 0, 0 or > 0, by unsigned bytes after folding to lower case. A null
// pointer counts as the empty string. Under UTF-8 every letter is folded
// (Unicode case folding, platform/text/UnicodeCase.h) and the result orders
// code points.
int CompareNoCaseDBCS(const char* a, const char* b);

FERRY_END_EXPORTS
