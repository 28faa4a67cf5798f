#include "app/store/StoreFirstUse.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/store/StoreSchema.h"

namespace store_detail {

namespace {

// The new file's mode: what SQLite gives the files it creates, less the
// user's umask.
mode_t NewFileMode() {
    const mode_t nMask = umask(0);
    umask(nMask);
    return 0644 & ~nMask;
}

// A file of its own beside strPath, made empty; its name in strTemp.
bool MakeTemporaryFile(const CString& strPath, CString& strTemp, CString& strError) {
    CString strTemplate = strPath + ".new-XXXXXX";
    const int fd = mkstemp(strTemplate.GetBuffer(strTemplate.GetLength()));
    strTemplate.ReleaseBuffer();
    if (fd < 0) {
        strError.Format("cannot create the database %s: %s", strPath.GetString(), strerror(errno));
        return false;
    }
    fchmod(fd, NewFileMode());  // mkstemp's 0600 would only be stricter
    close(fd);
    strTemp = strTemplate;
    return true;
}

// Makes the database in the empty file strTemp, which no other command knows
// of, and closes it: its log is checkpointed into it and removed.
bool FillNewFile(const CString& strTemp, CString& strError) {
    sqlite3* pDb = nullptr;
    if (sqlite3_open_v2(strTemp, &pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        strError = pDb != nullptr ? sqlite3_errmsg(pDb) : "out of memory";
        sqlite3_close(pDb);
        return false;
    }
    sqlite3_extended_result_codes(pDb, 1);
    sqlite3_db_config(pDb, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // The whole file is synced before it is linked into place.
    bool bOk = Exec(pDb, "PRAGMA synchronous = FULL; BEGIN IMMEDIATE", strError);
    bOk = bOk && CreateVersionOne(pDb, strError) && Upgrade(pDb, 1, strError) &&
          Exec(pDb, "COMMIT", strError);
    // The mode is kept in the file, so every command that opens it logs.
    bOk = bOk && Exec(pDb, "PRAGMA journal_mode = WAL", strError);
    if (sqlite3_close(pDb) != SQLITE_OK && bOk) {
        strError = "cannot close it";
        bOk = false;
    }
    return bOk;
}

// The new file under its final name, unless a file is there already (then
// that one stands). Returns true when strPath names a file afterwards.
bool LinkIntoPlace(const CString& strTemp, const CString& strPath, CString& strError) {
    if (link(strTemp, strPath) == 0 || errno == EEXIST) {
        return true;
    }
    // A file system without hard links may still rename without replacing.
    const int nLinkError = errno;
    if (renameat2(AT_FDCWD, strTemp, AT_FDCWD, strPath, RENAME_NOREPLACE) == 0 || errno == EEXIST) {
        return true;
    }
    strError.Format("cannot create the database %s: %s", strPath.GetString(), strerror(nLinkError));
    return false;
}

// Makes the folder's new entry last through a power cut.
void SyncFolder(const CString& strPath) {
    const int nSlash = strPath.ReverseFind('/');
    const CString strFolder = nSlash > 0 ? strPath.Left(nSlash) : CString(nSlash == 0 ? "/" : ".");
    const int fd = open(strFolder, O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);  // best effort: the database is whole either way
        close(fd);
    }
}

}  // namespace

bool CreateDatabaseFile(const CString& strPath, CString& strError) {
    CString strTemp;
    if (!MakeTemporaryFile(strPath, strTemp, strError)) {
        return false;
    }
    CString strWhy;
    bool bOk = FillNewFile(strTemp, strWhy);
    if (!bOk) {
        strError.Format("cannot create the database %s: %s", strPath.GetString(),
                        strWhy.GetString());
    }
    bOk = bOk && LinkIntoPlace(strTemp, strPath, strError);
    // The name was this process's own: whatever is left under it goes.
    unlink(strTemp);
    unlink(strTemp + "-journal");
    unlink(strTemp + "-wal");
    unlink(strTemp + "-shm");
    if (bOk) {
        SyncFolder(strPath);
    }
    return bOk;
}

}  // namespace store_detail
