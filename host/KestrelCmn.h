// KestrelCmn: the host's common services in one include: the language
// library and the settings store.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "host/LanguageLibrary.h"
#include "host/Settings.h"

FERRY_END_EXPORTS
