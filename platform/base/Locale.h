// The user's country, as the platform's locale settings give it.
//
// The locale is read from the environment as setlocale would: the first of
// LC_ALL, LC_TELEPHONE and LANG that is set and not empty decides. Its
// territory (the part after '_', e.g. "GB" in "en_GB.UTF-8") is looked up in a
// small table of telephone country codes. Holds no state. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

// The international telephone code of the user's country (44 for the United
// Kingdom, 1 for the United States, 81 for Japan), with Canada as 2 as the
// original platform reports it. Returns 0 when the deciding variable names no
// territory, or one the table does not know, or when none is set.
int GetUserCountryCode();

FERRY_END_EXPORTS
