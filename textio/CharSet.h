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

// CharSetNamed: any other set, by a name that ICU knows (the one detected in
// a file, or given by the user), the combo box's fifth item when there is one.
enum { CharSetANSI = 0, CharSetDOS = 1, CharSetMac = 2, CharSetUTF8 = 3, CharSetNamed = 4 };

// The ANSI byte for each Macintosh byte 0x80 to 0xFF, at index byte - 0x80.
extern const unsigned char MacToAnsiTable[128];

// Converts strText in place from character set nCharSet to ANSI. Returns 0
// for CharSetANSI (nothing to do), CharSetDOS (OEM to ANSI), CharSetMac
// (through MacToAnsiTable) and CharSetUTF8 (UTF-8 to the ANSI page,
// characters it lacks replaced by their closest ones,
// platform/base/AnsiFromUtf8.h); returns 1 for any other code and leaves the
// text unchanged. For the first three the length in bytes never changes,
// except under UTF-8: there they name the file's set (Windows-1252, the OEM
// page, Mac Roman, the Macintosh table then unused) and its characters
// become their UTF-8 bytes.
int ConvertToANSI(int nCharSet, CString& strText);

// As ConvertToANSI; *pnChanged (when not null) receives the number of
// characters that the ANSI page could not hold and that were replaced or
// dropped (only CharSetUTF8 replaces any).
int ConvertToANSICounting(int nCharSet, CString& strText, int* pnChanged);

// As ConvertToANSICounting, and for CharSetNamed from the set called pszName
// (any name ICU knows); there a byte sequence that is no character of the
// set counts as a change too. Returns 1, the text unchanged, for an unknown
// code or name.
int ConvertFromCharSet(int nCharSet, const char* pszName, CString& strText, int* pnChanged);

// True when converting from nCharSet never changes a text's length in bytes,
// so a value may be cut before it is converted: the first three sets into a
// single- or double-byte ANSI page. False for UTF-8 on either side.
bool ConversionKeepsLength(int nCharSet);

// True when the bytes of strText are 7-bit ASCII, which every character set
// here leaves as it is.
bool IsAsciiText(const CString& strText);

FERRY_END_EXPORTS
