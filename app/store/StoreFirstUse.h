// The first use of a database: a new ferry database is made whole under a
// name of its own beside the path and then linked into place, so that no
// command ever sees it half made, and several commands that start at once on
// a path where there is no database yet each either make it or find the one
// another made. Nothing here removes a file it did not create.
//
// Private to app/store/*.cpp. One thread.
#pragma once

#include "platform/base/CString.h"

namespace store_detail {

// Makes a new database at strPath when there is none: the current schema,
// the default labels and categories, write-ahead logging. Returns true when
// strPath names a file afterwards, made here or by another command first;
// false with the reason in strError, with nothing left behind of what was
// made here. The folder must exist.
bool CreateDatabaseFile(const CString& strPath, CString& strError);

}  // namespace store_detail
