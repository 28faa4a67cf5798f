#include "app/store/StoreSaveTail.h"

#include <sqlite3.h>

#include <string>

void CSaveTail::Checkpoint(const CString& strPath) {
    Wait();
    m_thread = std::thread([strFile = std::string(strPath.GetString())] {
        sqlite3* pDb = nullptr;
        if (sqlite3_open_v2(strFile.c_str(), &pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK) {
            sqlite3_db_config(pDb, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
            sqlite3_db_config(pDb, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
            // As the store's own connection: the log stays beside the file,
            // emptied, when this one closes last, and the copy is synced
            // before the log is emptied.
            int nPersist = 1;
            sqlite3_file_control(pDb, "main", SQLITE_FCNTL_PERSIST_WAL, &nPersist);
            // Reading the header opens the log: a connection that has read
            // nothing finds no log to copy. Ignored on purpose, here and
            // below: a checkpoint that fails leaves the log whole, which the
            // next command copies.
            (void)sqlite3_exec(pDb,
                               "PRAGMA synchronous = FULL; PRAGMA journal_size_limit = 0; "
                               "PRAGMA schema_version",
                               nullptr, nullptr, nullptr);
            int nLog = 0;
            int nDone = 0;
            (void)sqlite3_wal_checkpoint_v2(pDb, "main", SQLITE_CHECKPOINT_TRUNCATE, &nLog, &nDone);
        }
        sqlite3_close_v2(pDb);
    });
}

void CSaveTail::Wait() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}
