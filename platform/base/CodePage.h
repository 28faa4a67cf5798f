// The system's pair of code pages: the ANSI page that the host's text is in
// and the OEM page of files written under DOS.
//
// The pair is process-wide: ANSI 1252 with OEM 850 by default; 932 (Shift-JIS,
// double-byte) may stand for either. At first use the environment variables
// FERRY_ANSI_CODEPAGE and FERRY_OEM_CODEPAGE may choose another supported page
// (a value that is not one is ignored); SetCodePagePair changes the pair later.
// The lead-byte test, the double-byte aware comparison and the OEM-to-ANSI
// conversion all follow the current pair. Nothing here is owned by the caller.
// UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"

// Makes nAnsi/nOem the system pair. Supported: ANSI 1252 or 932, OEM 850 or
// 932. Returns TRUE on success; FALSE for an unsupported page, and then the
// pair is unchanged.
BOOL SetCodePagePair(UINT nAnsi, UINT nOem);

// Forgets the pair, so that the next use reads the environment again. For tests.
void ResetCodePagePairForTesting();

UINT GetAnsiCodePage();
UINT GetOemCodePage();

// TRUE when b opens a double-byte character of the ANSI page (for 932 the
// bytes 0x81-0x9F and 0xE0-0xFC); always FALSE for a single-byte page.
BOOL IsDBCSLeadByte(BYTE b);

// Converts nLength bytes at pch in place from the OEM page to the ANSI page;
// the length never changes. Each byte goes through a table derived from iconv
// once per pair; a byte whose character the ANSI page lacks as a single byte
// becomes '?', the system's default character. When the OEM page is
// double-byte, a lead byte and the byte after it are left as they are (a pair
// cannot become one byte, nor one byte two). The same page on both sides
// converts nothing. Null pch or nLength <= 0 does nothing.
void OemToAnsiBuffer(char* pch, int nLength);

// Compares two NUL-terminated strings of the ANSI page without regard to the
// case of ASCII letters. A double-byte character compares as a unit and its
// trail byte is never folded, even where it has the value of a letter.
// Returns < 0, 0 or > 0, by unsigned bytes after folding to lower case. A null
// pointer counts as the empty string.
int CompareNoCaseDBCS(const char* a, const char* b);

FERRY_END_EXPORTS
