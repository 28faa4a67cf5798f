// The config command and the host's settings it knows: the record limit,
// the private-records preference and the language folder, each under a
// short name ("max-records") that stands for its section and key in the
// database's setting table ("Ferry"/"MaxRecords").
//
//   ferry config list             every setting, its value and what it does
//   ferry config get KEY          the value (the default when none is stored)
//   ferry config set KEY VALUE    checks and stores the value
//
// The command works on a database that does not exist yet: it is created,
// like every command's. One thread.
#pragma once

#include "app/Commands.h"
#include "app/store/Store.h"

// The name of the record-limit setting, for the advice after a full table.
inline constexpr const char* kConfigMaxRecordsKey = "max-records";
// The language folder's key in the host's section of the settings.
inline constexpr const char* kLanguageDirKey = "LanguageDir";

int RunConfig(const CCommandArgs& args);

// Uses the stored language folder (Ferry/LanguageDir) when FERRY_LANG_DIR
// does not name one: sets it as the host's language directory and loads the
// module's language library again from there. Does nothing when the folder
// is already the one in use.
void ApplyLanguageSetting(const CSettingsMap& settings);

// The same for a command that opens no database of its own (types): the
// setting is read from the database when that exists; nothing is created.
void ApplyStoredLanguageSetting(const CCommandArgs& args);

// Says once per process, on stderr, why the language library that was found
// cannot be used (its path, the line and the reason), and that the English
// texts are used instead. Silent when there was no library to load.
void ReportLanguageLibraryProblem();
