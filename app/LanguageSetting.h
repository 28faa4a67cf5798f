// The language library's folder as the settings name it: the host's own
// setting Ferry/LanguageDir ('ferry config set language-dir DIR'), which the
// environment's FERRY_LANG_DIR overrides, put to use by loading the module's
// language library again from there; and the one report of a library that
// could not be used. Plain functions; one thread.
#pragma once

#include "app/cli/Requests.h"
#include "app/store/Store.h"

// The language folder's key in the host's section of the settings.
inline constexpr const char* kLanguageDirKey = "LanguageDir";

// Uses the stored language folder (Ferry/LanguageDir) when FERRY_LANG_DIR
// does not name one: sets it as the host's language directory and loads the
// module's language library again from there. Does nothing when the folder
// is already the one in use.
void ApplyLanguageSetting(const CSettingsMap& settings);

// The same for a command that opens no database of its own (types): the
// setting is read from the database when that exists; nothing is created.
void ApplyStoredLanguageSetting(const CGlobalRequest& global);

// Says once per process, on stderr, why the language library that was found
// cannot be used (its path, the line and the reason), and that the English
// texts are used instead. Silent when there was no library to load.
void ReportLanguageLibraryProblem();
