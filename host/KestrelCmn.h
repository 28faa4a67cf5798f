// KestrelCmn: the host's common services in one include: the language
// library and the settings store.
#pragma once

#include "host/LanguageLibrary.h"
#include "host/Settings.h"
