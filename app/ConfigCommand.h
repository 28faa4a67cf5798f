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
// like every command's. RunConfig is declared in app/Commands.h. One thread.
#pragma once

#include "app/store/Store.h"

// The name of the record-limit setting, for the advice after a full table.
inline constexpr const char* kConfigMaxRecordsKey = kMaxRecordsName;
