// The address table's last-name order as the store keeps it: each record's
// sort key (host/Iterators.h, AppendLastNameKey) is stored beside it in the
// column name_key, and the index address_record_by_name orders by it, so a
// listing or an export reads the records in order without a sort.
//
// The key follows the host's text: under the legacy pages (1252, 932) it is
// the names' bytes with ASCII letters folded, exactly the order of before;
// under UTF-8 it is the user's locale collation (ICU's collator, from
// LC_ALL, LC_COLLATE or LANG; case and accents count only between names that
// are otherwise equal), so "Émile" sorts with the E's. The database records
// which order its keys are in (the table name_order); a ferry that orders
// otherwise computes them again when it opens the file, as it does for rows
// that have no key (the sqlite3 shell's, and those whose names the shell
// changed: a trigger clears their key).
//
// The collator is owned here, one for each thread that makes keys, and lives
// to the end of that thread. Any thread.
// Private to app/store/*.cpp.
#pragma once

#include <sqlite3.h>

#include <vector>

#include "platform/base/CString.h"

namespace store_detail {

// The column and the index of the stored order, and the order they give.
inline constexpr const char* kNameKeyColumn = "name_key";
inline constexpr const char* kNameIndexSql =
    "CREATE INDEX address_record_by_name ON address_record (name_key)";
inline constexpr const char* kAddressNameOrder = "name_key, id";

// Makes the host's last-name order the one this process's text wants (the
// locale collation under UTF-8, the default otherwise). Before any
// iteration; cheap to call again.
void UseNameOrder();

// Which order the keys this process makes are in, e.g. "bytes 1252" or
// "icu de_DE 153.112": a database whose name_order says otherwise has its
// keys computed again.
CString NameOrderName();

// The stored key of a record with these names (host text).
void NameKeyOf(const CString& strLast, const CString& strFirst, const CString& strCompany,
               std::vector<unsigned char>& key);

// Whether the keys of the database are those this process would make: the
// recorded order is ours and no record lacks its key. Inside the caller's
// transaction (a read one is enough). False also when it cannot tell, and
// then bOrderDiffers says whether every key is to be made again.
bool NameKeysCurrent(sqlite3* pDb, bool& bOrderDiffers);

// Computes the key of every address record and records this process's
// order (bAll), or computes the keys of those without one. Inside the caller's write transaction.
// Returns true, or false with the reason in strError (the caller rolls
// back).
bool ComputeNameKeys(sqlite3* pDb, bool bAll, CString& strError);

}  // namespace store_detail
