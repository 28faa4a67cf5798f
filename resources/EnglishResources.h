// The module's built-in English resources.
//
// The English set is compiled into the module: every string of the string
// table (except 450 to 452, which only a language library supplies), the five
// dialog templates with the initialisation list of the character-set combo
// box, the bitmaps, the cursors and the icon, under the numbers of
// resources/ResourceIds.h. The module entry builds one set when the module
// starts and uses it as its own instance and as the fallback of a language
// library. UI thread only.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/Resource.h"

// Builds a new English set named "ferry" with language 1033. The caller owns
// it. Returns null when it cannot be built (memory is exhausted, or an image
// of the source is malformed, which the tests rule out).
CResourceModule* FerryCreateEnglishResources();

// The parts of the set, each added to module (replacing the same numbers).
void FerryAddEnglishStrings(CResourceModule& module);
void FerryAddEnglishDialogs(CResourceModule& module);
// Returns FALSE with the image and the fault in strReason when an image's
// rows cannot be parsed; the images before it are added.
BOOL FerryAddEnglishImages(CResourceModule& module, CString& strReason);
