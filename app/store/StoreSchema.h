// The store's schema and its history: what a new database is made with, and
// the steps that bring a database of an older schema version up to the
// current one. Each step is keyed by the version it starts from and runs
// inside the one write transaction of the upgrade, so a database is either
// upgraded whole or left at its old version. A new database is made at
// version 1 and upgraded by the same steps, so every step runs on every new
// database too.
//
// Adding a step: append a row to s_migrations (app/store/StoreSchema.cpp) that
// starts from the last version, and raise kStoreSchemaVersion (app/store/StoreFormat.h) by one.
// Private to app/store/*.cpp. One thread.
#pragma once

#include "app/store/StoreNameKey.h"
#include "platform/base/CString.h"

struct sqlite3;

namespace store_detail {

// Runs the statements of pszSql. Returns true, or false with SQLite's
// reason in strError.
bool Exec(sqlite3* pDb, const char* pszSql, CString& strError);

// Makes the tables of schema version 1 in an empty database, with the
// default labels, categories and record limit, and sets the application id
// and user_version 1. Runs inside the caller's write transaction. Returns
// true, or false with the reason in strError.
bool CreateVersionOne(sqlite3* pDb, CString& strError);

// Schema version 5's conversion of a database written by version 4 or older,
// which kept every text as a blob of the host's bytes (in LegacyCodePage()):
// each text of the records, categories, labels and the import log's kept
// rows becomes UTF-8, and the fingerprints of the logged records that are
// unchanged since their import are made again from the converted rows, so
// that undo still takes those imports back. Inside the caller's write
// transaction. Returns true, or false with the reason in strError.
bool ConvertLegacyTexts(sqlite3* pDb, CString& strError);

// Runs every step from nVersion up to kStoreSchemaVersion and sets
// user_version.
// Runs inside the caller's write transaction. Returns true, or false with
// the reason in strError (the caller rolls back).
bool Upgrade(sqlite3* pDb, int nVersion, CString& strError);

}  // namespace store_detail
