// LocaleKit: cutting a text to a byte limit without breaking a character.
//
// Texts are bytes in the ANSI code page, which may be double-byte (see
// platform/base/CodePage.h). UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

// How many leading bytes of the NUL-terminated pszText to keep so that the
// text does not exceed nLimit bytes: never more than nLimit, never more than
// the text's length, and never a lead byte without its trail. A double-byte
// character whose trail byte would pass the limit is dropped whole; so is a
// lead byte that ends the text with no trail byte after it, as it is only half
// a character. Under UTF-8 a character of two to four bytes that would pass
// the limit is dropped whole, and a byte that opens no sequence counts as one
// character. Returns 0 for a limit of 0 or less, a null text or an empty one.
int ValidateNumberDec(const char* pszText, int nLimit);

FERRY_END_EXPORTS
