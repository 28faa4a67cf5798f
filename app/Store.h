// CStore: the organiser's database, an SQLite file that holds the address and
// memo tables with every field and flag, their categories, the phone labels
// and the phone slots' default labels, the custom labels, and the host's
// settings (section, key, value).
//
// A command opens the store, loads what it needs into the in-memory record
// tables, runs its job on them, and saves what changed in one transaction, so
// an import is stored whole or not at all; a failure or a kill part way
// leaves the file as it was. A file that is not ours, is corrupt, or was
// written by a newer schema is refused and left untouched. Every statement
// binds its values; no text from a file or the command line becomes SQL.
//
// The records' and labels' texts are stored as blobs: they are the host's
// bytes in its ANSI code page, not UTF-8, and must come back byte for byte.
// The settings are stored as text (the same bytes), so that a person can
// read them with the sqlite3 shell too; 'ferry config' (ConfigCommand.h) is
// how a user changes them, e.g. the record limit: ferry config set max-records 500.
//
// The store owns its connection; the tables and the settings map are the
// caller's. One thread.
#pragma once

#include <map>
#include <utility>

#include "platform/base/CString.h"

struct sqlite3;
class CProgressBar;
class CAddressTable;
class CMemoTable;

// Results of the store's operations; the reason is in the error text.
enum StoreResult {
    StoreOK = 0,
    StoreOpenFailed = 1,  // the file or its folder cannot be opened or created
    StoreForeign = 2,     // an SQLite file, or some other file, that is not ours
    StoreNewer = 3,       // ours, but of a schema newer than this program knows
    StoreCorrupt = 4,     // ours, but damaged
    StoreFailed = 5,      // a statement failed (busy, disk full, ...)
};

// Orders (section, key) byte by byte. std::pair's own ordering must not be
// used: under C++20 it compares through CString's conversion to a pointer,
// that is by address.
struct CSettingsKeyLess {
    bool operator()(const std::pair<CString, CString>& a,
                    const std::pair<CString, CString>& b) const {
        const int nSection = a.first.Compare(b.first);
        return nSection < 0 || (nSection == 0 && a.second.Compare(b.second) < 0);
    }
};

// The settings, keyed by (section, key).
typedef std::map<std::pair<CString, CString>, CString, CSettingsKeyLess> CSettingsMap;

// Where the host keeps its own settings in the settings table.
inline constexpr const char* kStoreSettingsSection = "Ferry";
inline constexpr const char* kMaxRecordsKey = "MaxRecords";
// A handheld holds about this many records per table.
inline constexpr int kDefaultMaxRecords = 10000;

class CStore {
public:
    // Marks our files in the SQLite header ("FrrY"), so a foreign database is
    // told apart from ours before anything is read from it.
    static constexpr int kApplicationId = 0x46727259;
    static constexpr int kSchemaVersion = 1;

    CStore();
    ~CStore();
    CStore(const CStore&) = delete;
    CStore& operator=(const CStore&) = delete;

    // The default database: $XDG_DATA_HOME/ferry/organiser.db when that
    // variable holds an absolute path, else ~/.local/share/ferry/organiser.db.
    // Empty when no home folder can be found.
    static CString DefaultPath();

    // Opens the database at strPath. A missing file is created with the
    // schema, the default categories, phone labels, custom labels and the
    // record limit; with bCreateFolders its missing folders are created too
    // (mode 0700). An existing file is checked: ours, of a schema we know,
    // and intact. Returns StoreOK, or another result with the reason in
    // strError; on failure nothing in the file has changed.
    StoreResult Open(const CString& strPath, bool bCreateFolders, CString& strError);
    BOOL IsOpen() const { return m_pDb != nullptr; }
    // Shows the loads of the tables and the save on pBar (not owned; null
    // for none).
    void SetProgress(CProgressBar* pBar) { m_pProgress = pBar; }
    void Close();

    // Starts the transaction that the loads and the save run in. bWrite takes
    // the write lock at once, so no other process can change the tables
    // between the load and the save. Returns StoreOK or StoreFailed.
    StoreResult Begin(bool bWrite, CString& strError);
    // Ends the transaction without saving anything. Safe to call when none is open.
    void Rollback();

    // Fills the empty tables from the store: labels, categories, records,
    // and the record limit (SetMaxRecords). Returns StoreOK or StoreFailed.
    StoreResult LoadAddressTable(CAddressTable& table, CString& strError);
    StoreResult LoadMemoTable(CMemoTable& table, CString& strError);
    StoreResult LoadSettings(CSettingsMap& settings, CString& strError);

    // The record limit: the setting Ferry/MaxRecords, a whole number; a
    // negative one means no limit; a missing or malformed value gives
    // kDefaultMaxRecords. Valid only after LoadSettings.
    int GetMaxRecords() const { return m_nMaxRecords; }

    // Saves, inside the transaction of Begin(true), the records the tables
    // made since they were loaded (their added marks), the custom labels that
    // changed, and the given settings, then commits. Either table may be
    // null. Returns StoreOK; on any failure rolls everything back and
    // returns StoreFailed, so the file holds none of it.
    StoreResult SaveChanges(const CAddressTable* pAddress, const CMemoTable* pMemo,
                            const CSettingsMap& changedSettings, CString& strError);

private:
    // Loads the kind's categories and records into the empty table, and
    // gives it the record limit.
    template <class TKind>
    StoreResult LoadRecords(typename TKind::Table& table, CString& strError);
    StoreResult Check(CString& strError);
    StoreResult Create(CString& strError);
    StoreResult Exec(const char* pszSql, CString& strError);
    CString LastError() const;

    sqlite3* m_pDb = nullptr;
    CProgressBar* m_pProgress = nullptr;
    CString m_strPath;
    bool m_bInTransaction = false;
    int m_nMaxRecords = kDefaultMaxRecords;
    CString m_strCustomLabels[4];  // as loaded, to tell which ones changed
};
