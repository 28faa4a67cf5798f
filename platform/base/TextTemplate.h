// Putting a number into a loaded text.
//
// Texts that come from the string table or a language library are data, not
// code: they are never handed to printf as a format, so a translation that
// holds "%s" or "%n" cannot read or write memory. FillNumber is the one way
// the module puts a number into such a text. Stateless; any thread.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/CString.h"

// Returns strText with its first "%d" replaced by nValue in decimal (a minus
// sign first when it is negative). Every other byte is kept exactly as it is:
// other % sequences ("%s", "%%", a second "%d") stay as written, and a text
// without "%d" comes back unchanged. The text may hold any byte, NUL included.
CString FillNumber(const CString& strText, long nValue);

FERRY_END_EXPORTS
