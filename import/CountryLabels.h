// The country-dependent labels of the address fields City, State and Zip.
//
// The dialogs that show the address field model call ApplyCountryLabels after
// the engine is built. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

class CGetImportFields;

// Relabels fields 13, 14 and 15 of an address engine for the user's country
// (telephone country codes 2, 44, 61, and 81 when bHandle81 is non-zero).
// Changes nothing for any other country, a memo engine or a null engine.
void ApplyCountryLabels(CGetImportFields* pEngine, int bHandle81);

FERRY_END_EXPORTS
