// Conversion of imported text from the character set of its source machine
// to the ANSI code page of the host's tables.
//
// The character-set codes are the indexes of the items of the import dialog's
// "Source file character set:" combo box. Holds no state of its own; the DOS
// conversion follows the system's code-page pair (platform/base/CodePage.h).
// UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/CString.h"

enum { CharSetANSI = 0, CharSetDOS = 1, CharSetMac = 2, CharSetUTF8 = 3 };

// The ANSI byte for each Macintosh byte 0x80 to 0xFF, at index byte - 0x80.
extern const unsigned char MacToAnsiTable[128];

// Converts strText in place from character set nCharSet to ANSI. For the
// first three its length in bytes never changes. Returns 0 for CharSetANSI
// (nothing to do), CharSetDOS (OEM to ANSI), CharSetMac (through
// MacToAnsiTable) and CharSetUTF8 (UTF-8 to the ANSI page, characters it
// lacks replaced by their closest ones, platform/base/AnsiFromUtf8.h);
// returns 1 for any other code and leaves the text unchanged.
int ConvertToANSI(int nCharSet, CString& strText);

// As ConvertToANSI; *pnChanged (when not null) receives the number of
// characters that the ANSI page could not hold and that were replaced or
// dropped (only CharSetUTF8 replaces any).
int ConvertToANSICounting(int nCharSet, CString& strText, int* pnChanged);

// True when the bytes of strText are 7-bit ASCII, which every character set
// here leaves as it is.
bool IsAsciiText(const CString& strText);

FERRY_END_EXPORTS
