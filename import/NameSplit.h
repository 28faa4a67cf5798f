// A whole name ("Ada Orsi", "Orsi, Ada", "山田 太郎") cut into the last name
// and the first name, for files that give only a whole name.
//
// The rule: "Last, First" when the name holds a comma; a name written in
// Chinese, Japanese or Korean characters is family name first ("山田 太郎":
// last 山田, first 太郎; without a space the whole name is the last name,
// since where the family name ends cannot be told); any other name is given
// names first, the last word the last name, with the lower-case particles
// before it ("van", "de", "von", ...) and a suffix after it ("Jr.", "III")
// kept with it. A name of one word is the last name. Stateless.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/CString.h"

// Cuts strName (UTF-8 when bUtf8, else in the ANSI page) by the rule above;
// the parts keep the bytes of strName, without the spaces around them.
void SplitWholeName(const CString& strName, bool bUtf8, CString& strLast, CString& strFirst);

FERRY_END_EXPORTS
