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

#include "platform/base/CString.h"

struct sqlite3;

namespace store_detail {

// The last-name index of schema version 2, which a save that drops it for a
// large import builds again the same way.
inline constexpr const char* kNameIndexSql =
    "CREATE INDEX address_record_by_name ON address_record ("
    "last_name = x'', lower(last_name), lower(first_name), lower(company))";

// The address table's last-name order (the iterator's; see host/Iterators.h)
// as an ORDER BY that the index of schema version 2 serves, so the records
// come in order without a sort. The expressions must stay those of the index.
inline constexpr const char* kAddressNameOrder =
    "last_name = x'', lower(last_name), lower(first_name), lower(company), id";

// Runs the statements of pszSql. Returns true, or false with SQLite's
// reason in strError.
bool Exec(sqlite3* pDb, const char* pszSql, CString& strError);

// Makes the tables of schema version 1 in an empty database, with the
// default labels, categories and record limit, and sets the application id
// and user_version 1. Runs inside the caller's write transaction. Returns
// true, or false with the reason in strError.
bool CreateVersionOne(sqlite3* pDb, CString& strError);

// Runs every step from nVersion up to kStoreSchemaVersion and sets
// user_version.
// Runs inside the caller's write transaction. Returns true, or false with
// the reason in strError (the caller rolls back).
bool Upgrade(sqlite3* pDb, int nVersion, CString& strError);

}  // namespace store_detail
