/*
 * Opens the organiser's SQLite file, decides whether it is new, usable or to be refused, and gives
 * callers transactions and the settings read from it. Open makes the connection and hands over to
 * Check, which calls Create when the file is empty; both work inside the one transaction that
 * Check begins. m_bInTransaction ties the methods together: it is set after a successful BEGIN and
 * cleared by Create's COMMIT or by Rollback, so error paths can call Rollback without asking what
 * state they are in. Callers start their own transaction with Begin once Open has succeeded.
 */
#include "app/Store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pwd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/StoreColumns.h"
#include "app/StoreStatement.h"
#include "host/RecTable.h"
#include "import/RecordKinds.h"

using namespace store_detail;

namespace {

// The schema beside the record tables, which StoreColumns.h makes.
const char* const s_pszSchema =
    "CREATE TABLE category ("
    " record_table TEXT NOT NULL CHECK (record_table IN ('address', 'memo')),"
    " idx INTEGER NOT NULL CHECK (idx BETWEEN 0 AND 15),"
    " name BLOB NOT NULL,"
    " PRIMARY KEY (record_table, idx));"
    "CREATE TABLE phone_label ("
    " id INTEGER PRIMARY KEY CHECK (id >= 0),"
    " label BLOB NOT NULL);"
    "CREATE TABLE phone_slot ("
    " slot INTEGER PRIMARY KEY CHECK (slot BETWEEN 1 AND 5),"
    " label_id INTEGER NOT NULL);"
    "CREATE TABLE custom_label ("
    " n INTEGER PRIMARY KEY CHECK (n BETWEEN 1 AND 4),"
    " label BLOB NOT NULL);"
    "CREATE TABLE setting ("
    " section TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
    " PRIMARY KEY (section, key));";

// The categories a new database starts with, after "Unfiled" (index 0).
const char* const s_pszAddressCategories[] = {"Business", "Personal", "QuickList"};
// The lengths of these two lists are repeated as counts in Create; a name added here is not stored
// until its count there is raised too.
const char* const s_pszMemoCategories[] = {"Business", "Personal"};

// Cuts the path at each slash after the first character: "/home/a/x.db" gives "/home", then
// "/home/a". The last part has no slash after it, so the file itself is never made as a folder.
bool CreateFolders(const CString& strPath, CString& strError) {
    // Every folder above the file, from the root down.
    for (int i = 1; i < strPath.GetLength(); ++i) {
        if (strPath[i] != '/') {
            continue;
        }
        const CString strFolder = strPath.Left(i);
        // EEXIST counts as success because the upper folders usually exist, and those keep the
        // mode they have. A plain file of that name also passes here, and then makes the next
        // mkdir or the opening of the database fail.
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
    // A relative value is treated as if the variable were not set, so the database does not move
    // with the current folder.
    if (pszData != nullptr && pszData[0] == '/') {
        strBase = pszData;
    } else {
        const char* pszHome = getenv("HOME");
        // An empty HOME is handled like a missing one; the user's entry in the password database
        // is the last resort.
        if (pszHome == nullptr || pszHome[0] == '\0') {
            const passwd* pUser = getpwuid(getuid());
            pszHome = pUser != nullptr ? pUser->pw_dir : nullptr;
        }
        if (pszHome == nullptr || pszHome[0] == '\0') {
            // Open answers this empty path with "no database path".
            return CString();
        }
        strBase = pszHome;
        strBase += "/.local/share";
    }
    return strBase + "/ferry/organiser.db";
}

// The rollback comes first because it needs the connection. A second call finds a null m_pDb and
// does nothing, so Open, its failure paths and the destructor can all use this.
void CStore::Close() {
    Rollback();
    if (m_pDb != nullptr) {
        sqlite3_close_v2(m_pDb);
        m_pDb = nullptr;
    }
}

// SQLite keeps just the latest error of a connection, so read it before a Rollback or Close
// replaces it. The handle is null after a failed open when SQLite could not allocate it, hence the
// fixed text.
CString CStore::LastError() const {
    return m_pDb != nullptr ? CString(sqlite3_errmsg(m_pDb)) : CString("out of memory");
}

// Runs one or more statements separated by semicolons, stopping at the first that fails; those
// before it stay in effect until the transaction is rolled back. strError is written on failure
// only.
StoreResult CStore::Exec(const char* pszSql, CString& strError) {
    char* pszMessage = nullptr;
    if (sqlite3_exec(m_pDb, pszSql, nullptr, nullptr, &pszMessage) != SQLITE_OK) {
        strError = pszMessage != nullptr ? pszMessage : "unknown error";
        // SQLite allocated the message, so SQLite's own function must free it; a null pointer is
        // accepted.
        sqlite3_free(pszMessage);
        return StoreFailed;
    }
    return StoreOK;
}

// Closes the previous connection before anything else, so even a failed Open leaves the earlier
// database closed.
StoreResult CStore::Open(const CString& strPath, bool bCreateFolders, CString& strError) {
    Close();
    m_strPath = strPath;
    if (strPath.IsEmpty()) {
        strError = "no database path";
        return StoreOpenFailed;
    }
    struct stat st;
    // Any failure of stat counts as a missing file. An existing file is later opened without the
    // create flag, so if it vanishes in between, the open fails instead of making an empty one.
    bool bExists = stat(strPath, &st) == 0;
    if (bExists && !S_ISREG(st.st_mode)) {
        strError.Format("%s is not a database file", strPath.GetString());
        return StoreOpenFailed;
    }
    if (!bExists && bCreateFolders && !CreateFolders(strPath, strError)) {
        return StoreOpenFailed;
    }
    // One thread uses the connection, so SQLite's own mutex buys nothing.
    const int nFlags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (bExists ? 0 : SQLITE_OPEN_CREATE);
    // SQLite does not read the file's content yet; a file that is no database gets past this call
    // and is caught by the first statement in Check.
    if (sqlite3_open_v2(strPath, &m_pDb, nFlags, nullptr) != SQLITE_OK) {
        strError.Format("cannot open the database %s: %s", strPath.GetString(),
                        LastError().GetString());
        // A failed open normally still leaves a handle, which holds the message read above and has
        // to be closed.
        Close();
        return StoreOpenFailed;
    }
    // An extended code keeps its basic code in the low byte, which is why Check masks with 0xFF:
    // 267 (a kind of corruption) & 0xFF is 11, SQLITE_CORRUPT.
    sqlite3_extended_result_codes(m_pDb, 1);
    // Waits up to five seconds for another process's lock before a statement fails as busy.
    sqlite3_busy_timeout(m_pDb, 5000);
    // The definitions of a foreign file must not run anything of ours.
    sqlite3_db_config(m_pDb, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_pDb, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

    StoreResult nResult = Check(strError);
    if (nResult != StoreOK) {
        Close();
        if (!bExists) {
            unlink(strPath);  // the file was ours to create: leave nothing half made
        }
    }
    return nResult;
}

// Goes from cheap tests to costly ones: header numbers first, then the scan of the content, then
// the columns. Every return leaves no transaction open.
StoreResult CStore::Check(CString& strError) {
    // Reading the header and the schema inside one transaction keeps a
    // concurrent creator from being seen half way.
    if (Exec("BEGIN IMMEDIATE", strError) != StoreOK) {
        // Kept apart because strError is overwritten below by messages that quote this reason.
        CString strReason = strError;
        const int nCode = sqlite3_extended_errcode(m_pDb);
        if ((nCode & 0xFF) == SQLITE_NOTADB) {
            strError.Format("%s is not a ferry database (not an SQLite file, or damaged)",
                            m_strPath.GetString());
            return StoreForeign;
        }
        if ((nCode & 0xFF) == SQLITE_READONLY) {
            // A file we may only read: check it without a write lock.
            if (Exec("BEGIN", strError) != StoreOK) {
                strError.Format("cannot read the database %s: %s", m_strPath.GetString(),
                                strReason.GetString());
                return StoreOpenFailed;
            }
        } else {
            const bool bCorrupt = (nCode & 0xFF) == SQLITE_CORRUPT;
            strError.Format(bCorrupt ? "%s is damaged (%s)" : "cannot use the database %s: %s",
                            m_strPath.GetString(), strReason.GetString());
            return bCorrupt ? StoreCorrupt : StoreOpenFailed;
        }
    }
    // From here on each early return must call Rollback, or the lock would stay held.
    m_bInTransaction = true;

    long long nAppId = 0;
    long long nVersion = 0;
    long long nObjects = 0;
    {
        CStatement app(m_pDb, "PRAGMA application_id");
        CStatement version(m_pDb, "PRAGMA user_version");
        CStatement objects(m_pDb, "SELECT count(*) FROM sqlite_master");
        if (app.Step() != SQLITE_ROW || version.Step() != SQLITE_ROW ||
            objects.Step() != SQLITE_ROW) {
            const int nCode = sqlite3_extended_errcode(m_pDb) & 0xFF;
            const bool bCorrupt = nCode == SQLITE_CORRUPT;
            strError.Format(bCorrupt ? "%s is damaged (%s)" : "%s is not a ferry database (%s)",
                            m_strPath.GetString(), LastError().GetString());
            Rollback();
            return bCorrupt ? StoreCorrupt : StoreForeign;
        }
        nAppId = app.ColumnInt(0);
        nVersion = version.ColumnInt(0);
        nObjects = objects.ColumnInt(0);
    }

    // All three must be zero: a database with no id and no version but with tables in it belongs
    // to someone else, and falls through to the refusal below.
    if (nAppId == 0 && nVersion == 0 && nObjects == 0) {
        // A new (or empty) file: make it ours.
        StoreResult nResult = Create(strError);
        // After a failed Create this undoes the partial schema; after a successful one the flag is
        // already cleared and it does nothing.
        Rollback();
        if (nResult != StoreOK) {
            return nResult;
        }
        return StoreOK;
    }
    if (nAppId != kApplicationId) {
        strError.Format("%s is an SQLite database of another program, not a ferry database",
                        m_strPath.GetString());
        Rollback();
        return StoreForeign;
    }
    if (nVersion > kSchemaVersion) {
        strError.Format(
            "%s was written by a newer ferry (schema version %lld; this one knows up to %d)",
            m_strPath.GetString(), nVersion, kSchemaVersion);
        Rollback();
        return StoreNewer;
    }
    // Create commits the id and the version together, so the id without a version is not something
    // it leaves behind.
    if (nVersion < 1) {
        strError.Format("%s is damaged: it carries no schema version", m_strPath.GetString());
        Rollback();
        return StoreCorrupt;
    }
    {
        // An intact file yields the single row "ok"; otherwise the rows describe the damage. A
        // step that gives no row means the check itself failed, and SQLite's error is reported
        // instead.
        CStatement check(m_pDb, "PRAGMA quick_check");
        int nStep = check.Step();
        if (nStep != SQLITE_ROW || check.ColumnText(0) != "ok") {
            CString strDetail = nStep == SQLITE_ROW ? check.ColumnText(0) : LastError();
            if (strDetail.GetLength() > 100) {
                strDetail = strDetail.Left(100) + "...";  // the first finding says enough
            }
            strError.Format("%s is damaged (%s)", m_strPath.GetString(), strDetail.GetString());
            Rollback();
            return StoreCorrupt;
        }
    }
    // Every table must be there, with the columns we read.
    const char* const pszProbe[] = {
        "SELECT record_table, idx, name FROM category LIMIT 0",
        "SELECT id, label FROM phone_label LIMIT 0",
        "SELECT slot, label_id FROM phone_slot LIMIT 0",
        "SELECT n, label FROM custom_label LIMIT 0",
        "SELECT section, key, value FROM setting LIMIT 0",
    };
    {
        bool bOk = true;
        // The kind is passed for its type alone. The probes are never stepped, since SQLite
        // already fails to compile a statement that names a missing table or column.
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
            // Leaving before another statement is made keeps a failure found in this loop as the
            // latest error, for the message below.
            if (!bOk) {
                break;
            }
            CStatement other(m_pDb, psz);
            bOk = other.IsValid();
        }
        if (!bOk) {
            strError.Format("%s is damaged: %s", m_strPath.GetString(), LastError().GetString());
            Rollback();
            return StoreCorrupt;
        }
    }
    // Nothing was written, so this just releases the lock; other processes may change the file
    // until the caller's Begin.
    Rollback();
    return StoreOK;
}

// Needs the transaction Check has begun and commits it on success. On failure it returns with the
// transaction still open, for Check to roll back.
StoreResult CStore::Create(CString& strError) {
    CString strSchema = CreateTableSql<AddressKind>();
    strSchema += CreateTableSql<MemoKind>();
    strSchema += s_pszSchema;
    if (Exec(strSchema, strError) != StoreOK) {
        return StoreFailed;
    }
    // The defaults come from the record-table library, so a new database and
    // a new table agree.
    CAddressTable defaults;
    {
        CStatement label(m_pDb, "INSERT INTO phone_label (id, label) VALUES (?, ?)");
        for (int i = 0; i < defaults.GetPhoneLabelCount(); ++i) {
            label.BindInt(1, i);
            label.BindText(2, defaults.GetPhoneLabel(i));
            if (label.Step() != SQLITE_DONE) {
                strError = LastError();
                return StoreFailed;
            }
            // SQLite refuses new bindings on a statement that was stepped and not reset, so each
            // round ends with this.
            label.Reset();
        }
        CStatement slot(m_pDb, "INSERT INTO phone_slot (slot, label_id) VALUES (?, ?)");
        for (int nSlot = 1; nSlot <= RecPhoneCount; ++nSlot) {
            slot.BindInt(1, nSlot);
            slot.BindInt(2, defaults.GetDefaultPhoneLabelID(nSlot));
            if (slot.Step() != SQLITE_DONE) {
                strError = LastError();
                return StoreFailed;
            }
            slot.Reset();
        }
        CStatement custom(m_pDb, "INSERT INTO custom_label (n, label) VALUES (?, ?)");
        // The schema admits n from 1 to 4 and phone slots from 1 to 5; a larger count in the
        // record-table library would make Create fail.
        for (int n = 1; n <= RecCustomCount; ++n) {
            custom.BindInt(1, n);
            custom.BindText(2, defaults.GetCustomLabel(n));
            if (custom.Step() != SQLITE_DONE) {
                strError = LastError();
                return StoreFailed;
            }
            custom.Reset();
        }
    }
    {
        CStatement category(m_pDb,
                            "INSERT INTO category (record_table, idx, name) VALUES (?, ?, ?)");
        CCategory* pUnfiled = nullptr;
        defaults.GetCategoryManager()->FindIndex(RecCategoryUnfiled, pUnfiled);
        const CString strUnfiled = pUnfiled != nullptr ? pUnfiled->GetName() : CString("Unfiled");
        struct {
            const char* pszTable;
            const char* const* ppszNames;
            int nCount;
        } const lists[] = {{AddressKind::kName, s_pszAddressCategories, 3},
                           {MemoKind::kName, s_pszMemoCategories, 2}};
        for (const auto& list : lists) {
            // Index 0 is the unfiled category, so the names shift by one: addresses get 0 Unfiled,
            // 1 Business, 2 Personal, 3 QuickList. Hence <= and i - 1.
            for (int i = 0; i <= list.nCount; ++i) {
                // This must be a word that the CHECK on record_table allows, or the insert fails.
                category.BindName(1, list.pszTable);
                category.BindInt(2, i);
                category.BindText(3, i == 0 ? strUnfiled : CString(list.ppszNames[i - 1]));
                if (category.Step() != SQLITE_DONE) {
                    strError = LastError();
                    return StoreFailed;
                }
                category.Reset();
            }
        }
    }
    {
        CStatement setting(m_pDb, "INSERT INTO setting (section, key, value) VALUES (?, ?, ?)");
        CString strLimit;
        strLimit.Format("%d", kDefaultMaxRecords);
        setting.BindSettingText(1, kStoreSettingsSection);
        setting.BindSettingText(2, kMaxRecordsKey);
        setting.BindSettingText(3, strLimit);
        if (setting.Step() != SQLITE_DONE) {
            strError = LastError();
            return StoreFailed;
        }
    }
    CString strPragma;
    strPragma.Format("PRAGMA application_id = %d; PRAGMA user_version = %d", kApplicationId,
                     kSchemaVersion);
    if (Exec(strPragma, strError) != StoreOK || Exec("COMMIT", strError) != StoreOK) {
        return StoreFailed;
    }
    // Cleared only once COMMIT has succeeded; after a failed one the flag still lets Rollback act.
    m_bInTransaction = false;
    return StoreOK;
}

StoreResult CStore::Begin(bool bWrite, CString& strError) {
    if (m_pDb == nullptr) {
        strError = "the database is not open";
        return StoreFailed;
    }
    // SQLite does not nest transactions, so one still open is dropped here along with its unsaved
    // changes.
    Rollback();
    if (Exec(bWrite ? "BEGIN IMMEDIATE" : "BEGIN", strError) != StoreOK) {
        CString strReason = strError;
        strError.Format("cannot lock the database %s: %s", m_strPath.GetString(),
                        strReason.GetString());
        return StoreFailed;
    }
    m_bInTransaction = true;
    return StoreOK;
}

void CStore::Rollback() {
    if (m_bInTransaction && m_pDb != nullptr) {
        // Ignored on purpose: a failed ROLLBACK leaves the journal, which the
        // next opener rolls back.
        sqlite3_exec(m_pDb, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // Cleared even if the ROLLBACK failed or there is no connection, so the next Begin starts
    // afresh.
    m_bInTransaction = false;
}

StoreResult CStore::LoadSettings(CSettingsMap& settings, CString& strError) {
    CStatement select(m_pDb, "SELECT section, key, value FROM setting");
    int nStep;
    while ((nStep = select.Step()) == SQLITE_ROW) {
        // Overwrites an entry with the same key and keeps the map's others. If a later step fails,
        // the rows read so far remain in the map.
        settings[{select.ColumnText(0), select.ColumnText(1)}] = select.ColumnText(2);
    }
    if (nStep != SQLITE_DONE) {
        strError = LastError();
        return StoreFailed;
    }
    // Set back first, so a limit from an earlier load does not outlive a missing or malformed
    // value.
    m_nMaxRecords = kDefaultMaxRecords;
    auto it = settings.find({CString(kStoreSettingsSection), CString(kMaxRecordsKey)});
    if (it != settings.end()) {
        const char* psz = it->second.GetString();
        char* pEnd = nullptr;
        errno = 0;
        long n = strtol(psz, &pEnd, 10);
        // The whole text must be a number that fits an int: "500" gives 500, while "500x" stops at
        // the x, and an empty value has no digits, so both keep the default. errno catches what
        // overflows a long.
        if (pEnd != psz && *pEnd == '\0' && errno == 0 && n >= INT_MIN && n <= INT_MAX) {
            // Every negative value becomes -1, so "-7" gives -1; zero stays zero.
            m_nMaxRecords = n < 0 ? -1 : static_cast<int>(n);
        }
    }
    return StoreOK;
}
