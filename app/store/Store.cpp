#include "app/store/Store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pwd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "app/store/StoreColumns.h"
#include "app/store/StoreDupKeys.h"
#include "app/store/StoreFirstUse.h"
#include "app/store/StoreNameKey.h"
#include "app/store/StoreSchema.h"
#include "app/store/StoreStatement.h"
#include "app/store/StoreThreadedPass.h"
#include "host/RecTable.h"
#include "import/RecordKinds.h"

using namespace store_detail;

namespace {

long long NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Said once per process, the first time a command has to wait for a lock.
bool s_bWaitSaid = false;

bool CreateFolders(const CString& strPath, CString& strError) {
    // Every folder above the file, from the root down.
    for (int i = 1; i < strPath.GetLength(); ++i) {
        if (strPath[i] != '/') {
            continue;
        }
        const CString strFolder = strPath.Left(i);
        if (mkdir(strFolder, 0700) != 0 && errno != EEXIST) {
            strError.Format("cannot create the folder %s: %s", strFolder.GetString(),
                            strerror(errno));
            return false;
        }
    }
    return true;
}

}  // namespace

CStore::CStore() = default;

CStore::~CStore() {
    Close();
}

CString CStore::DefaultPath() {
    const char* pszData = getenv("XDG_DATA_HOME");
    CString strBase;
    if (pszData != nullptr && pszData[0] == '/') {
        strBase = pszData;
    } else {
        const char* pszHome = getenv("HOME");
        if (pszHome == nullptr || pszHome[0] == '\0') {
            const passwd* pUser = getpwuid(getuid());
            pszHome = pUser != nullptr ? pUser->pw_dir : nullptr;
        }
        if (pszHome == nullptr || pszHome[0] == '\0') {
            return CString();
        }
        strBase = pszHome;
        strBase += "/.local/share";
    }
    return strBase + "/ferry/organiser.db";
}

namespace {

// Whether the database at strPath is in a folder this process cannot write,
// with no log beside it that holds anything and no log index: SQLite would
// have to create the index, which fails, so the file could not even be read.
bool IsReadOnlyWithoutLog(const CString& strPath) {
    const int nSlash = strPath.ReverseFind('/');
    const CString strFolder = nSlash < 0    ? CString(".")
                              : nSlash == 0 ? CString("/")
                                            : strPath.Left(nSlash);
    if (access(strFolder, W_OK) == 0) {
        return false;
    }
    struct stat st;
    const bool bLogEmpty = stat(strPath + "-wal", &st) != 0 || st.st_size == 0;
    return bLogEmpty && stat(strPath + "-shm", &st) != 0;
}

// A read-only "immutable" URI for the file at strPath (percent-escaping what
// a URI path cannot hold as it is).
CString ReadOnlyUri(const CString& strPath) {
    CString strUri = "file:";
    for (int i = 0; i < strPath.GetLength(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(strPath[i]);
        if (ch == '?' || ch == '#' || ch == '%' || ch <= ' ' || ch >= 0x7F) {
            char sz[4];
            snprintf(sz, sizeof sz, "%%%02X", ch);
            strUri += sz;
        } else {
            strUri += static_cast<char>(ch);
        }
    }
    strUri += "?mode=ro&immutable=1";
    return strUri;
}

}  // namespace

void CStore::Close() {
    m_pAddressSink.reset();
    m_pMemoSink.reset();
    m_bSaving = false;
    m_pAddressSource.reset();
    m_pMemoSource.reset();
    EndRead();
    if (m_pLookupDb != nullptr) {
        EndLookups();
        sqlite3_close_v2(m_pLookupDb);
        m_pLookupDb = nullptr;
    }
    sqlite3_close_v2(m_pProbeDb);  // a no-op on null
    m_pProbeDb = nullptr;
    if (m_pDb != nullptr) {
        sqlite3_close_v2(m_pDb);
        m_pDb = nullptr;
    }
}

CString CStore::LastError() const {
    return m_pDb != nullptr ? CString(sqlite3_errmsg(m_pDb)) : CString("out of memory");
}

StoreResult CStore::Exec(const char* pszSql, CString& strError) {
    char* pszMessage = nullptr;
    if (sqlite3_exec(m_pDb, pszSql, nullptr, nullptr, &pszMessage) != SQLITE_OK) {
        strError = pszMessage != nullptr ? pszMessage : "unknown error";
        sqlite3_free(pszMessage);
        return StoreFailed;
    }
    return StoreOK;
}

void CStore::SetWaitSeconds(int nSeconds) {
    m_nWaitSeconds = nSeconds < 0 ? 0 : nSeconds;
    m_bWaitGiven = true;
}

bool CStore::IsWaitWorthAWord(bool bAwaitingWriteLock, bool bOpening, long long nWaitedMs) {
    return (bAwaitingWriteLock && !bOpening) || nWaitedMs >= 1000;
}

int CStore::OnBusy(void* pStore, int nCount) {
    CStore* pThis = static_cast<CStore*>(pStore);
    const long long nNow = NowMs();
    if (nCount == 0) {
        pThis->m_nBusySinceMs = nNow;
    }
    const long long nLimitMs = static_cast<long long>(pThis->EffectiveWaitSeconds()) * 1000;
    const long long nWaited = nNow - pThis->m_nBusySinceMs;
    if (nWaited >= nLimitMs) {
        return 0;  // give up: the statement fails with SQLITE_BUSY
    }
    if (!s_bWaitSaid && IsWaitWorthAWord(pThis->m_bAwaitingWriteLock, pThis->m_bOpening, nWaited)) {
        s_bWaitSaid = true;
        if (pThis->m_pProgress != nullptr) {
            pThis->m_pProgress->OnMessage();
        }
        fputs("ferry: waiting for another ferry command to finish\xE2\x80\xA6\n", stderr);
        fflush(stderr);
    }
    // Short sleeps at first, as most locks are held briefly; then a tenth
    // of a second, which keeps the waiting process cheap.
    long long nSleepMs = nCount < 10 ? 2 : nCount < 30 ? 20 : 100;
    if (nSleepMs > nLimitMs - nWaited) {
        nSleepMs = nLimitMs - nWaited;
    }
    usleep(static_cast<useconds_t>(nSleepMs * 1000));
    return 1;
}

CString CStore::Reason(int nCode, const CString& strWhat, const char* pszMessage) const {
    CString strReason;
    const CString strMessage = pszMessage != nullptr ? CString(pszMessage) : LastError();
    if (nCode == SQLITE_BUSY_SNAPSHOT) {
        // Not a wait: the snapshot this command read is older than the file.
        strReason.Format(
            "cannot %s %s: another ferry command saved since this one read it; nothing was "
            "saved: run it again",
            strWhat.GetString(), m_strPath.GetString());
        return strReason;
    }
    switch (nCode & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            strReason.Format(
                "cannot %s %s: another ferry command is still using it after %d s of waiting "
                "(--wait SECONDS or 'ferry config set %s SECONDS' give a longer wait)",
                strWhat.GetString(), m_strPath.GetString(), EffectiveWaitSeconds(),
                kWaitSecondsName);
            break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: {
            // SQLite saw one bad page; the check of every page says how far
            // the damage goes, which is what a user needs to judge it.
            strReason.Format("%s is damaged (%s)", m_strPath.GetString(), strMessage.GetString());
            CString strFindings;
            if (ReadEveryPage(strFindings) == StoreCorrupt && !strFindings.IsEmpty()) {
                strReason += "; ferry check reports ";
                strReason += strFindings;
            } else {
                strReason += "; 'ferry check' reads it whole";
            }
            break;
        }
        default:
            strReason.Format("cannot %s %s: %s", strWhat.GetString(), m_strPath.GetString(),
                             strMessage.GetString());
            break;
    }
    return strReason;
}

StoreResult CStore::Open(const CString& strPath, bool bCreateFolders, CString& strError) {
    Close();
    UseNameOrder();
    m_strPath = strPath;
    if (strPath.IsEmpty()) {
        strError = "no database path";
        return StoreOpenFailed;
    }
    struct stat st;
    const bool bExists = stat(strPath, &st) == 0;
    if (bExists && !S_ISREG(st.st_mode)) {
        strError.Format("%s is not a database file", strPath.GetString());
        return StoreOpenFailed;
    }
    // A database in memory stands in for one that does not exist yet, for a
    // job that must leave no file behind.
    const bool bMemory = !bExists && m_bMemoryWhenMissing;
    if (!bExists && !bMemory) {
        // Made whole beside the path and linked into place; a command that
        // started at the same time may have made it first, which is as good.
        if ((bCreateFolders && !CreateFolders(strPath, strError)) ||
            !CreateDatabaseFile(strPath, strError)) {
            return StoreOpenFailed;
        }
    }
    const StoreResult nConnect = Connect(bMemory, strError);
    if (nConnect != StoreOK) {
        return nConnect;
    }
    // A database that fails its check is left as it is: it may be another
    // command's, or a person's to look into.
    m_bOpening = true;
    const StoreResult nResult = Check(strError);
    m_bOpening = false;
    if (nResult != StoreOK) {
        Close();
    }
    return nResult;
}

StoreResult CStore::Connect(bool bMemory, CString& strError) {
    // SQLite's count of its memory takes a lock on every allocation; no one
    // reads it. Before SQLite starts only, so once, and a refusal is harmless.
    static const int s_nMemStatus = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)s_nMemStatus;
    // One thread uses the connection, so SQLite's own mutex buys nothing.
    int nFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (bMemory ? SQLITE_OPEN_CREATE : 0);
    CString strOpen = bMemory ? CString(":memory:") : m_strPath;
    if (!bMemory && IsReadOnlyWithoutLog(m_strPath)) {
        // The log's index cannot be made beside the file, and no log holds
        // anything, so nobody can be writing it: it is read as it is, and a
        // save fails with "attempt to write a readonly database".
        strOpen = ReadOnlyUri(m_strPath);
        nFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    }
    if (sqlite3_open_v2(strOpen, &m_pDb, nFlags, nullptr) != SQLITE_OK) {
        strError.Format("cannot open the database %s: %s", m_strPath.GetString(),
                        LastError().GetString());
        Close();
        return StoreOpenFailed;
    }
    sqlite3_extended_result_codes(m_pDb, 1);
    sqlite3_busy_handler(m_pDb, &CStore::OnBusy, this);
    // The definitions of a foreign file must not run anything of ours.
    sqlite3_db_config(m_pDb, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_pDb, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    return StoreOK;
}

bool CStore::ReaderOpening(CString& strOpen, int& nFlags) const {
    const char* pszFile = m_pDb != nullptr ? sqlite3_db_filename(m_pDb, "main") : nullptr;
    if (pszFile == nullptr || pszFile[0] == '\0') {
        return false;
    }
    strOpen = m_strPath;
    nFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    if (IsReadOnlyWithoutLog(m_strPath)) {
        strOpen = ReadOnlyUri(m_strPath);
        nFlags |= SQLITE_OPEN_URI;
    }
    return true;
}

long long CStore::ProbeDataVersion() {
    if (m_pProbeDb == nullptr) {
        CString strOpen;
        int nFlags = 0;
        if (!ReaderOpening(strOpen, nFlags) ||
            sqlite3_open_v2(strOpen, &m_pProbeDb, nFlags, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(m_pProbeDb);
            m_pProbeDb = nullptr;
            return -1;
        }
        sqlite3_busy_timeout(m_pProbeDb, 2000);
        sqlite3_db_config(m_pProbeDb, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(m_pProbeDb, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    }
    // In autocommit: each asking is a read of its own, which sees the commits
    // of every other connection since the last.
    CStatement version(m_pProbeDb, "PRAGMA data_version");
    return version.Step() == SQLITE_ROW ? version.ColumnInt(0) : -1;
}

std::unique_ptr<store_detail::CThreadedPass> CStore::StartThreadedPass(
    const char* pszTable, const CString& strColumns, const std::vector<bool>& textColumns,
    long long nRows) {
    // Below some thousands of rows the connections cost more than they save.
    constexpr long long kThreadedPassRows = 20000;
    constexpr int kReaders = 4;
    CString strOpen;
    int nFlags = 0;
    if (m_nSnapshotVersion < 0 || !m_bInTransaction || m_bSaving || m_bKeepPrints ||
        nRows < kThreadedPassRows || std::thread::hardware_concurrency() < 4 ||
        !ReaderOpening(strOpen, nFlags)) {
        return nullptr;
    }
    std::unique_ptr<store_detail::CThreadedPass> pPass = store_detail::CThreadedPass::Start(
        strOpen, nFlags, pszTable, strColumns, textColumns, kReaders);
    // The readers' snapshots are this read's when no other connection has
    // committed since before it began: then the probe's count of the commits
    // it has seen is still what it was.
    if (pPass != nullptr && ProbeDataVersion() != m_nSnapshotVersion) {
        pPass.reset();
    }
    return pPass;
}

sqlite3* CStore::LookupDb() {
    if (m_pLookupDb != nullptr || m_pDb == nullptr) {
        return m_pLookupDb;
    }
    CString strOpen;
    int nFlags = 0;
    if (!ReaderOpening(strOpen, nFlags)) {
        return nullptr;  // a database in memory, which no other connection sees
    }
    if (sqlite3_open_v2(strOpen, &m_pLookupDb, nFlags, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(m_pLookupDb);
        m_pLookupDb = nullptr;
        return nullptr;
    }
    sqlite3_extended_result_codes(m_pLookupDb, 1);
    sqlite3_busy_handler(m_pLookupDb, &CStore::OnBusy, this);
    sqlite3_db_config(m_pLookupDb, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_pLookupDb, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    return m_pLookupDb;
}

bool CStore::HoldLookups() {
    sqlite3* pLookup = LookupDb();
    return pLookup != nullptr &&
           (sqlite3_get_autocommit(pLookup) == 0 ||
            sqlite3_exec(pLookup, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK);
}

void CStore::EndLookups() {
    if (m_pLookupDb != nullptr && sqlite3_get_autocommit(m_pLookupDb) == 0) {
        // A read: nothing to lose.
        sqlite3_exec(m_pLookupDb, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

bool CStore::ReadHeader(CFileHeader& header) {
    CStatement app(m_pDb, "PRAGMA application_id");
    CStatement version(m_pDb, "PRAGMA user_version");
    CStatement objects(m_pDb, "SELECT count(*) FROM sqlite_master");
    if (app.Step() != SQLITE_ROW || version.Step() != SQLITE_ROW || objects.Step() != SQLITE_ROW) {
        return false;
    }
    header.nAppId = app.ColumnInt(0);
    header.nVersion = version.ColumnInt(0);
    header.nObjects = objects.ColumnInt(0);
    return true;
}

StoreResult CStore::RefuseToRead(int nCode, CString& strError) {
    const int nPrimary = nCode & 0xFF;
    if (nPrimary == SQLITE_NOTADB) {
        strError.Format("%s is not a ferry database (not an SQLite file, or damaged)",
                        m_strPath.GetString());
        return StoreForeign;
    }
    if (nPrimary == SQLITE_CORRUPT) {
        strError.Format("%s is damaged (%s)", m_strPath.GetString(), LastError().GetString());
        return StoreCorrupt;
    }
    strError = Reason(nCode, "read the database");
    return StoreOpenFailed;
}

StoreResult CStore::CheckHeader(const CFileHeader& header, CString& strError) {
    if (!header.IsEmpty() && header.nAppId != kApplicationId) {
        strError.Format("%s is an SQLite database of another program, not a ferry database",
                        m_strPath.GetString());
        return StoreForeign;
    }
    if (header.nVersion > kSchemaVersion) {
        strError.Format(
            "%s was written by a newer ferry (schema version %lld; this one knows up to %d)",
            m_strPath.GetString(), header.nVersion, kSchemaVersion);
        return StoreNewer;
    }
    if (!header.IsEmpty() && header.nVersion < 1) {
        strError.Format("%s is damaged: it carries no schema version", m_strPath.GetString());
        return StoreCorrupt;
    }
    return StoreOK;
}

StoreResult CStore::Check(CString& strError) {
    // What the header says, read in one snapshot, so that a concurrent
    // creator or upgrader is not seen half way.
    CFileHeader header;
    if (Exec("BEGIN", strError) != StoreOK) {
        return RefuseToRead(sqlite3_extended_errcode(m_pDb), strError);
    }
    m_bInTransaction = true;
    if (!ReadHeader(header)) {
        const StoreResult nResult = RefuseToRead(sqlite3_extended_errcode(m_pDb), strError);
        EndRead();
        return nResult;
    }
    EndRead();
    StoreResult nResult = CheckHeader(header, strError);
    if (nResult == StoreOK && (header.IsEmpty() || header.nVersion < kSchemaVersion)) {
        nResult = MakeOursOrUpgrade(header, strError);
    }
    if (nResult == StoreOK) {
        nResult = SetUpConnection(strError);
    }
    return nResult != StoreOK ? nResult : ProbeTables(strError);
}

StoreResult CStore::LockForUpgrade(const CFileHeader& header, CString& strCopy, CString& strError) {
    // A database of the versions that kept the host's bytes is converted in
    // place: a copy of it stays beside it until that has committed, for
    // whoever finds the conversion broke off. The copy is taken just before
    // the lock (SQLite copies no database its connection writes) and taken
    // again when another command wrote in between.
    const bool bEmpty = header.IsEmpty();
    for (int nAttempt = 1;; ++nAttempt) {
        long long nSeen = 0;
        if (!bEmpty && header.nVersion < 5) {
            strCopy.Format("%s.v%lld", m_strPath.GetString(), header.nVersion);
            CString strWhy;
            nSeen = DataVersion();
            if (!KeepCopy(strCopy, strWhy)) {
                strError.Format("cannot upgrade the database %s: %s", m_strPath.GetString(),
                                strWhy.GetString());
                return StoreFailed;
            }
        }
        m_bAwaitingWriteLock = true;
        const StoreResult nBegin = Exec("BEGIN IMMEDIATE", strError);
        m_bAwaitingWriteLock = false;
        if (nBegin != StoreOK) {
            strError = Reason(sqlite3_extended_errcode(m_pDb),
                              bEmpty ? "create the database" : "upgrade the database");
            if (!strCopy.IsEmpty()) {
                unlink(strCopy);
            }
            return StoreOpenFailed;
        }
        m_bInTransaction = true;
        if (strCopy.IsEmpty() || DataVersion() == nSeen || nAttempt == 3) {
            return StoreOK;
        }
        EndRead();
    }
}

StoreResult CStore::MakeOursOrUpgrade(CFileHeader header, CString& strError) {
    // A new file is made ours, an old one upgraded: both under the write
    // lock, after looking again, as another command may have done it
    // meanwhile.
    const bool bEmpty = header.IsEmpty();
    CString strCopy;
    const StoreResult nLock = LockForUpgrade(header, strCopy, strError);
    if (nLock != StoreOK) {
        return nLock;
    }
    CString strWhy;
    bool bOk = ReadHeader(header);
    if (bOk && header.IsEmpty()) {
        bOk = CreateVersionOne(m_pDb, strWhy);
        header.nVersion = 1;
    }
    if (bOk && header.nAppId != 0 && header.nAppId != kApplicationId) {
        EndRead();
        if (!strCopy.IsEmpty()) {
            unlink(strCopy);
        }
        strError.Format("%s is an SQLite database of another program, not a ferry database",
                        m_strPath.GetString());
        return StoreForeign;
    }
    bOk = bOk && Upgrade(m_pDb, static_cast<int>(header.nVersion), strWhy) &&
          Exec("COMMIT", strWhy) == StoreOK;
    if (!strCopy.IsEmpty()) {
        // Committed, or rolled back: the file holds all of it either way.
        unlink(strCopy);
    }
    if (!bOk) {
        if (strWhy.IsEmpty()) {
            strWhy = LastError();
        }
        EndRead();
        strError.Format("cannot %s the database %s: %s", bEmpty ? "create" : "upgrade",
                        m_strPath.GetString(), strWhy.GetString());
        return StoreFailed;
    }
    m_bInTransaction = false;
    return StoreOK;
}

StoreResult CStore::SetUpConnection(CString& strError) {
    // Write-ahead logging lets reading commands run beside a writer. The
    // mode is kept in the file; setting it again is a cheap no-op.
    {
        CStatement mode(m_pDb, "PRAGMA journal_mode = WAL");
        if (mode.Step() != SQLITE_ROW) {
            strError = Reason(sqlite3_extended_errcode(m_pDb), "use the database");
            return StoreOpenFailed;
        }
        // A file we may only read stays in its mode; it can still be read.
    }
    // The log and its index stay beside the file when the last command
    // closes it, emptied: a reader then finds the index's pages there and
    // needs no disk space to start, so list and export still run on a full
    // disk, as they did before the log.
    int nPersist = 1;
    sqlite3_file_control(m_pDb, "main", SQLITE_FCNTL_PERSIST_WAL, &nPersist);
    if (Exec("PRAGMA journal_size_limit = 0", strError) != StoreOK) {
        return StoreFailed;
    }
    // FULL: the log is synced at each commit, so an import reported as
    // saved survives a power cut too. An import is one commit, so the one
    // extra sync costs nothing that shows.
    if (Exec("PRAGMA synchronous = FULL", strError) != StoreOK) {
        return StoreFailed;
    }
    // Each page is checked as it is read, so that a damaged cell is reported
    // as damage instead of being read as a record of NULLs that a save
    // would then write back (a cell pointer off the page went unseen by an
    // import whose records happened not to need that cell).
    if (Exec("PRAGMA cell_size_check = ON", strError) != StoreOK) {
        return StoreFailed;
    }

    // A log that still holds saved records (its command was killed after its
    // commit, or its checkpoint found the disk full) goes into the file now.
    struct stat stLog;
    if (stat(m_strPath + "-wal", &stLog) == 0 && stLog.st_size > 0) {
        Checkpoint();
    }
    return StoreOK;
}

StoreResult CStore::ProbeTables(CString& strError) {
    // Every table must be there, with the columns we read: preparing the
    // statements proves it without reading a record.
    const char* const pszProbe[] = {
        "SELECT record_table, idx, name FROM category LIMIT 0",
        "SELECT id, label FROM phone_label LIMIT 0",
        "SELECT slot, label_id FROM phone_slot LIMIT 0",
        "SELECT n, label FROM custom_label LIMIT 0",
        "SELECT section, key, value FROM setting LIMIT 0",
        "SELECT import_id, record_table, idx, name FROM import_category LIMIT 0",
        "SELECT address_book, record_id, href, uid, etag, card_print FROM card_link LIMIT 0",
        "SELECT id, hash FROM address_dup_key LIMIT 0",
        "SELECT id, hash FROM address_dup_key_recent LIMIT 0",
        "SELECT id FROM address_dup_stale LIMIT 0",
        "SELECT form FROM dup_key_form LIMIT 0",
    };
    bool bOk = true;
    auto ProbeRecords = [&](auto kind) {
        using TKind = decltype(kind);
        CString strProbe = "SELECT ";
        strProbe += ColumnList(StoreColumns<TKind>());
        strProbe += " FROM ";
        strProbe += TKind::kStoreTable;
        strProbe += " LIMIT 0";
        CStatement probe(m_pDb, strProbe);
        bOk = bOk && probe.IsValid();
    };
    ProbeRecords(AddressKind());
    ProbeRecords(MemoKind());
    for (const char* psz : pszProbe) {
        if (!bOk) {
            break;
        }
        CStatement other(m_pDb, psz);
        bOk = other.IsValid();
    }
    if (!bOk) {
        strError.Format("%s is damaged: %s", m_strPath.GetString(), LastError().GetString());
        return StoreCorrupt;
    }
    RefreshNameKeys();
    return StoreOK;
}

long long CStore::DataVersion() {
    CStatement version(m_pDb, "PRAGMA data_version");
    return version.Step() == SQLITE_ROW ? version.ColumnInt(0) : -1;
}

bool CStore::KeepCopy(const CString& strCopy, CString& strWhy) {
    sqlite3* pCopy = nullptr;
    bool bOk = sqlite3_open_v2(strCopy, &pCopy,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                               nullptr) == SQLITE_OK;
    if (bOk) {
        sqlite3_backup* pBackup = sqlite3_backup_init(pCopy, "main", m_pDb, "main");
        bOk = pBackup != nullptr && sqlite3_backup_step(pBackup, -1) == SQLITE_DONE;
        if (pBackup != nullptr && sqlite3_backup_finish(pBackup) != SQLITE_OK) {
            bOk = false;
        }
    }
    if (!bOk) {
        strWhy.Format("cannot keep a copy of it as %s: %s", strCopy.GetString(),
                      pCopy != nullptr ? sqlite3_errmsg(pCopy) : "out of memory");
    }
    sqlite3_close_v2(pCopy);
    if (!bOk) {
        unlink(strCopy);
    }
    return bOk;
}

void CStore::RefreshNameKeys() {
    CString strIgnored;
    bool bOrderDiffers = false;
    bool bFormDiffers = false;
    if (Exec("BEGIN", strIgnored) != StoreOK) {
        return;
    }
    m_bInTransaction = true;
    const bool bCurrent = NameKeysCurrent(m_pDb, bOrderDiffers);
    const bool bDupCurrent = DupKeysCurrent(m_pDb, bFormDiffers);
    EndRead();
    if (bCurrent && bDupCurrent) {
        return;
    }
    // Without waiting: while another command writes, or when the file may
    // only be read, the keys stored serve (a row without one comes first,
    // and the duplicate check reads every record).
    sqlite3_busy_handler(m_pDb, nullptr, nullptr);
    const bool bLocked = Exec("BEGIN IMMEDIATE", strIgnored) == StoreOK;
    sqlite3_busy_handler(m_pDb, &CStore::OnBusy, this);
    if (!bLocked) {
        return;
    }
    m_bInTransaction = true;
    const bool bNames =
        NameKeysCurrent(m_pDb, bOrderDiffers) || ComputeNameKeys(m_pDb, bOrderDiffers, strIgnored);
    const bool bDups = bNames && (DupKeysCurrent(m_pDb, bFormDiffers) ||
                                  ComputeDupKeys(m_pDb, bFormDiffers, strIgnored));
    if (!bDups || Exec("COMMIT", strIgnored) != StoreOK) {
        EndRead();
        return;
    }
    m_bInTransaction = false;
}

StoreResult CStore::ReadEveryPage(CString& strFindings) const {
    CStatement check(m_pDb, "PRAGMA quick_check");
    int nFindings = 0;
    int nStep;
    CString strFirst;
    while ((nStep = check.Step()) == SQLITE_ROW) {
        CString strLine = check.ColumnString(0);
        if (strLine == "ok") {
            continue;
        }
        if (nFindings++ < 3) {           // the first findings say enough
            strLine.Replace('\n', ' ');  // one finding may span lines
            strFirst += strFirst.IsEmpty() ? "" : "; ";
            strFirst += strLine;
        }
    }
    // The check may stop at a page it cannot read after it has found what
    // is wrong: what it found is the report.
    if (nStep != SQLITE_DONE && nFindings == 0) {
        return StoreFailed;
    }
    if (nFindings == 0) {
        return StoreOK;
    }
    strFindings.Format("%d finding%s: %s", nFindings, nFindings == 1 ? "" : "s",
                       strFirst.GetString());
    if (nStep != SQLITE_DONE) {
        strFindings += "; the check stopped there: ";
        strFindings += LastError();
    }
    return StoreCorrupt;
}

StoreResult CStore::QuickCheck(CString& strError) {
    CString strFindings;
    const StoreResult nResult = ReadEveryPage(strFindings);
    if (nResult == StoreCorrupt) {
        strError.Format("%s is damaged: %s", m_strPath.GetString(), strFindings.GetString());
    } else if (nResult != StoreOK) {
        const int nCode = sqlite3_extended_errcode(m_pDb) & 0xFF;
        if (nCode == SQLITE_CORRUPT || nCode == SQLITE_NOTADB) {
            strError.Format("%s is damaged (%s)", m_strPath.GetString(), LastError().GetString());
            return StoreCorrupt;
        }
        strError = Reason(nCode, "check the database");
    }
    return nResult;
}

StoreResult CStore::BeginRead(CString& strError) {
    if (m_pDb == nullptr) {
        strError = "the database is not open";
        return StoreFailed;
    }
    EndRead();
    // Before this read's snapshot is taken (by its first read, after the
    // BEGIN): a pass on threads compares it with what it is afterwards.
    m_nSnapshotVersion = m_bPassThreads ? ProbeDataVersion() : -1;
    if (Exec("BEGIN", strError) != StoreOK) {
        strError = Reason(sqlite3_extended_errcode(m_pDb), "read the database");
        return StoreFailed;
    }
    m_bInTransaction = true;
    return StoreOK;
}

void CStore::Checkpoint() {
    EndLookups();
    if (m_pDb == nullptr || m_bInTransaction || sqlite3_db_readonly(m_pDb, "main") == 1) {
        return;
    }
    // No busy handler: a checkpoint that would wait is left to the next command.
    sqlite3_busy_handler(m_pDb, nullptr, nullptr);
    int nLog = 0;
    int nDone = 0;
    // Ignored on purpose: a failed checkpoint leaves the log whole, and the
    // log is what the next opener reads, and checkpoints again.
    (void)sqlite3_wal_checkpoint_v2(m_pDb, "main", SQLITE_CHECKPOINT_TRUNCATE, &nLog, &nDone);
    sqlite3_busy_handler(m_pDb, &CStore::OnBusy, this);
}

void CStore::EndRead() {
    EndPasses();  // a statement still running would keep the snapshot past the ROLLBACK
    if (m_bInTransaction && m_pDb != nullptr) {
        // Ignored on purpose: a failed ROLLBACK leaves the log, which the
        // next opener rolls back.
        sqlite3_exec(m_pDb, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    m_bInTransaction = false;
    m_nSnapshotVersion = -1;
}

StoreResult CStore::LoadSettings(CSettingsMap& settings, CString& strError) {
    CStatement select(m_pDb, "SELECT section, key, value FROM setting");
    int nStep;
    while ((nStep = select.Step()) == SQLITE_ROW) {
        settings[{select.ColumnString(0), select.ColumnString(1)}] = select.ColumnString(2);
    }
    if (nStep != SQLITE_DONE) {
        strError = Reason(sqlite3_extended_errcode(m_pDb), "read the database");
        return StoreFailed;
    }
    // A whole number from the settings, or nDefault.
    auto Number = [&](const char* pszKey, int nDefault) {
        auto it = settings.find({CString(kStoreSettingsSection), CString(pszKey)});
        if (it == settings.end()) {
            return nDefault;
        }
        const char* psz = it->second.GetString();
        char* pEnd = nullptr;
        errno = 0;
        long n = strtol(psz, &pEnd, 10);
        if (pEnd != psz && *pEnd == '\0' && errno == 0 && n >= INT_MIN && n <= INT_MAX) {
            return static_cast<int>(n);
        }
        return nDefault;
    };
    m_nMaxRecords = Number(kMaxRecordsKey, kDefaultMaxRecords);
    if (m_nMaxRecords < 0) {
        m_nMaxRecords = -1;
    }
    if (!m_bWaitGiven) {
        const int nWait = Number(kWaitSecondsKey, kDefaultWaitSeconds);
        m_nWaitSeconds = nWait < 0 ? 0 : nWait;
    }
    return StoreOK;
}
