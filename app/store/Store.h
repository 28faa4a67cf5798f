// CStore: the organiser's database, an SQLite file that holds the address and
// memo tables with every field and flag, their categories, the phone labels
// and the phone slots' default labels, the custom labels, and the host's
// settings (section, key, value).
//
// The file is in write-ahead-log mode, so reading never waits for writing:
// a command reads what it needs in a read transaction, which sees one
// snapshot and takes no lock, and a command that changes something takes the
// write lock only for its save, which is one transaction, so an import is
// stored whole or not at all; a failure or a kill part way leaves the file as
// it was. When another command holds the write lock, the save waits for it
// (saying so on stderr) up to the wait limit, then fails with nothing saved.
// A file that is not ours, is damaged, or was written by a newer schema is
// refused and left untouched; one of an older schema is upgraded (see
// app/store/StoreSchema.h). Every statement binds its values; no text from a file
// or the command line becomes SQL.
//
// The records' and labels' texts are stored as UTF-8 TEXT, converted from
// and into the host's ANSI code page at the store's boundary
// (app/store/StoreText.h), so the sqlite3 shell shows them right; a database
// of schema version 4 or older, which kept the host's bytes as blobs, is
// converted once when it is opened, a copy of it kept beside it until the
// conversion has committed. The settings are stored as text as they are
// given, so that a person can read them with the sqlite3 shell too;
// 'ferry config' (ConfigCommand.h) is how a user changes them, e.g. the record
// limit: ferry config set max-records 500.
//
// The store owns its connection; the tables and the settings map are the
// caller's. One thread.
#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/store/StoreFormat.h"
#include "host/RecTableTypes.h"
#include "host/RecordSource.h"
#include "platform/base/CString.h"
#include "platform/base/JobProgress.h"

struct sqlite3;
namespace store_detail {
template <class TKind>
class CStoredPrints;
class CStatement;
class CDupKeyWriter;
class CThreadedPass;
}  // namespace store_detail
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

class CStore {
public:
    static constexpr int kApplicationId = kStoreApplicationId;
    static constexpr int kSchemaVersion = kStoreSchemaVersion;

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
    // (mode 0700). An existing file is checked cheaply: ours (the
    // application id), of a schema we know (the version, and every table
    // with the columns we read); one of an older version is upgraded, which
    // takes the write lock for a moment. Returns StoreOK, or another result
    // with the reason in strError; on failure nothing in the file has
    // changed. The pages themselves are checked only by QuickCheck.
    StoreResult Open(const CString& strPath, bool bCreateFolders, CString& strError);
    BOOL IsOpen() const { return m_pDb != nullptr; }
    // Before Open: a database that does not exist is made in memory, not on
    // disk (for a preview, which must leave no file behind).
    void SetMemoryWhenMissing(bool bMemory) { m_bMemoryWhenMissing = bMemory; }
    // Tells pProgress (not owned; null for none) how the save of the records
    // that waited in the tables goes (JobSaving), and makes it take its line
    // away before the waiting message; nothing else of the store takes long
    // enough.
    void SetProgress(IJobProgress* pProgress) { m_pProgress = pProgress; }
    void Close();

    // Whether a command that has waited nWaitedMs for the file says so: at
    // once when it waits for another command's save to take the write lock
    // (not while opening); otherwise only after a second. A moment's wait
    // while opening, or of a reader held up while another command empties
    // the log, is not worth a word, so a list or an export, which never
    // waits for a save, says nothing of it.
    static bool IsWaitWorthAWord(bool bAwaitingWriteLock, bool bOpening, long long nWaitedMs);

    // The longest wait for another command's write lock; 0 does not wait.
    // The default is kDefaultWaitSeconds; LoadSettings takes the setting
    // Ferry/WaitSeconds unless this was called first (a command-line option
    // wins over the setting).
    void SetWaitSeconds(int nSeconds);
    int GetWaitSeconds() const { return m_nWaitSeconds; }

    // Starts the read transaction that the loads run in: one snapshot of the
    // file, taking no lock, so writers neither wait for it nor change what it
    // sees. Returns StoreOK or StoreFailed.
    StoreResult BeginRead(CString& strError);
    // Ends the read transaction. Safe to call when none is open.
    void EndRead();

    // Prepares the empty tables: their labels, categories, record limit
    // (SetMaxRecords), and the store as the source of their records
    // (SetSource): the tables count the stored records and know their last
    // id, and a pass of an iterator reads them from the file one at a time,
    // in the read transaction of BeginRead, which must then still be open.
    // No record is read here. Returns StoreOK or StoreFailed.
    StoreResult LoadAddressTable(CAddressTable& table, CString& strError);
    StoreResult LoadMemoTable(CMemoTable& table, CString& strError);
    StoreResult LoadSettings(CSettingsMap& settings, CString& strError);

    // The record limit: the setting Ferry/MaxRecords, a whole number; a
    // negative one means no limit; a missing or malformed value gives
    // kDefaultMaxRecords. Valid only after LoadSettings.
    int GetMaxRecords() const { return m_nMaxRecords; }

    // Takes the write lock (waiting up to the wait limit) and opens the
    // save's transaction before an import writes: from then on the table
    // hands each record it makes straight into the transaction (its sink),
    // so the import holds one record at a time, and the table's count, last
    // id and so its limit are those under the lock. nExpected, the records
    // the import may add, chooses how the last-name index is kept. Only for
    // a job that will not wait for the user before SaveChanges. Returns
    // StoreOK, or StoreFailed with nothing changed.
    StoreResult BeginSave(CAddressTable& table, int nExpected, CString& strError);
    StoreResult BeginSave(CMemoTable& table, int nExpected, CString& strError);

    // Saves the records the tables made since they were loaded (their added
    // marks; each gets the next free id of its table), the custom labels that
    // changed, and the given settings, in one write transaction (BeginSave's,
    // or one taken now, waiting for another command's write lock up to the
    // wait limit). Either table may be null. When another command added
    // records since the load and the table would now pass its record limit,
    // nothing is saved. Returns StoreOK; on any failure rolls everything back
    // and returns StoreFailed, so the file holds none of it.
    StoreResult SaveChanges(CAddressTable* pAddress, CMemoTable* pMemo,
                            const CSettingsMap& changedSettings, CString& strError);

    // While on, every pass over the stored address records remembers each
    // record's fingerprint as it was read, so that a save that changes those
    // records (a merge) can tell whether another command changed one
    // meanwhile. For a job that holds the table (CHostSession's hold).
    void KeepAddressPrints(bool bKeep) { m_bKeepPrints = bKeep; }

    // While on, a pass over the stored address records by last name reads
    // only what a short listing shows (the names, the company, the phones
    // with their labels and the shown slot, the category and the flags); the
    // other fields of the records it hands out are empty. For a job that
    // needs no more, so that the texts it does not show (the notes,
    // addresses) are neither read from the file nor copied.
    void ReadListingFieldsOnly(bool bOnly) { m_bListingOnly = bOnly; }

    // While on, a pass by last name over many stored address records, in the
    // read transaction of BeginRead, is read on several connections at once
    // (app/store/StoreThreadedPass.h), all in that transaction's snapshot;
    // when another command commits meanwhile, the pass reads on this
    // connection as before. For a job that only reads; set before BeginRead.
    void ReadPassesOnThreads(bool bOn) { m_bPassThreads = bOn; }

    // Whether a pass over the stored records failed part way (a damaged page,
    // a failed read). Returns StoreOK, or StoreFailed or StoreCorrupt with
    // the reason in strError: what the pass gave out is then incomplete.
    StoreResult GetReadFailure(CString& strError) const;

    // Reads every page of the file (SQLite's quick_check), as a command
    // also does when SQLite reports a damaged page. Returns StoreOK
    // when it is intact; StoreCorrupt with the first findings in strError
    // when it is not; StoreFailed when the check could not run.
    StoreResult QuickCheck(CString& strError);

    // ---- The import log (schema versions 3 and 4) ----
    // Every import is recorded with its file, time and the records it added,
    // and the address records its merges changed as they were before, so
    // that it can be taken back while those records are unchanged.

    // Makes the next SaveChanges record an import of strFile into the
    // address table (bAddress) or the memo table: the log row and, for each
    // record the save adds, its id and a fingerprint of its stored columns.
    void LogNextSaveAsImport(const CString& strFile, bool bAddress);

    struct CImportEntry {
        long long nId = 0;
        CString strFile;
        CString strTime;   // UTC, "YYYY-MM-DD HH:MM:SS"
        CString strTable;  // "address" or "memo"
        int nRecords = 0;  // records it added
        int nMerged = 0;   // records a merge of it changed (undo: given back their values)
        std::vector<CString> removedCategories;  // undo: the categories it created, taken back
        CString strUndone;                       // when it was undone (UTC); empty while it stands
    };
    // Every import of the log, oldest first, in a read transaction. Returns
    // StoreOK or StoreFailed.
    StoreResult ListImports(std::vector<CImportEntry>& entries, CString& strError);
    // Removes the records that import nId added (0: the last import not
    // undone) and gives the records its merges changed their values before
    // it, in one write transaction, when every one of them is still as the
    // import stored it, and marks the import undone; entry describes it.
    // Returns StoreOK; StoreFailed with the reason in strError, and nothing
    // changed, when there is no such import, it was undone already, or a
    // record has changed or gone since.
    StoreResult UndoImport(long long nId, CImportEntry& entry, CString& strError);

    // ---- The cards of CardDAV imports and exports (schema versions 7, 8) ----
    struct CCardLink {
        long long nRecord = 0;  // the address record's id
        CString strHref;        // the card's path on the server
        CString strUid;
        CString strEtag;   // as the server last gave it, quotes included
        CString strPrint;  // of the card made of the record then (schema version 8)
    };
    // The cards written to the address book strBook (its address), in the
    // read transaction when one is open. Returns StoreOK or StoreFailed.
    StoreResult ReadCardLinks(const CString& strBook, std::vector<CCardLink>& links,
                              CString& strError);
    // Keeps links (replacing those of the same records) for strBook, in one
    // write transaction, which waits for another command's save up to the
    // wait limit; ends the read transaction first. Returns StoreOK, or
    // StoreFailed with nothing changed.
    StoreResult SaveCardLinks(const CString& strBook, const std::vector<CCardLink>& links,
                              CString& strError);
    // The ids of the records the last SaveChanges that logged an import
    // added, in the order the tables made them; empty after any other save.
    const std::vector<long long>& GetLastImportedIds() const { return m_lastImported; }

private:
    // The steps of SaveChanges (StoreSave.cpp), in its transaction: each
    // returns true, or false with the reason in m_strSaveFailure.
    bool StepSave(store_detail::CStatement& statement);
    IJobProgress* BeginSavingProgress(const CAddressTable* pAddress, const CMemoTable* pMemo);
    template <class TKind>
    bool HasRoomFor(typename TKind::Table& table, bool bStreamed);
    template <class TKind>
    bool SaveHeldRecords(typename TKind::Table& table, bool bStreamed, IJobProgress* pSaving,
                         long long& nSaved);
    template <class TKind>
    bool InsertHeldRecords(typename TKind::Table& table, IJobProgress* pSaving, long long& nSaved);
    bool SaveAddressExtras(CAddressTable& table);
    template <class TKind>
    bool SaveNewCategories(typename TKind::Table& table);
    bool SaveSettings(const CSettingsMap& changedSettings);
    // Ends the save's transaction, committed (bOk) or rolled back, and
    // forgets what the save held.
    StoreResult FinishSave(bool bOk, CString& strError);
    // The steps of UndoImport, in its transaction: each returns true, or
    // false with the reason in strWhy.
    bool FindImportToUndo(long long nId, CImportEntry& entry, CString& strWhy);
    bool CheckImportedRecords(const CImportEntry& entry, bool bAddress, std::vector<long long>& ids,
                              CString& strWhy);
    bool CheckMergedRecords(const CImportEntry& entry, std::vector<long long>& merged,
                            CString& strWhy);
    bool RestoreMergedRecords(long long nImport, const std::vector<long long>& merged,
                              CString& strWhy);
    bool RemoveImportedRecords(bool bAddress, const std::vector<long long>& ids, CString& strWhy);
    bool RestoreCustomLabels(long long nImport, CString& strWhy);
    // Removes the categories import nImport (or an import undone before it)
    // created that no record of its table uses now and that nobody renamed
    // since, naming them in removed.
    bool RemoveCreatedCategories(long long nImport, bool bAddress, std::vector<CString>& removed,
                                 CString& strWhy);
    // Writes the import log of the save; inside its transaction.
    // pAddress: the address table the save writes, whose custom labels the
    // import may have named (null for none).
    bool WriteImportLog(const CAddressTable* pAddress, CString& strWhy);
    // Its parts: the records the save inserted, with their fingerprints, and
    // the rows its merges changed. Each returns true, or false with the reason.
    bool WriteLoggedRecords(long long nImport, CString& strWhy);
    bool WriteMergedRecords(long long nImport, CString& strWhy);
    // Adds a record the save inserted, and its fingerprint, to the log.
    void LogRecord(long long nId, long long nPrint);
    // Loads the kind's categories and records into the empty table, and
    // gives it the record limit.
    template <class TKind>
    StoreResult LoadRecords(typename TKind::Table& table, CString& strError);
    // The steps of Open: the connection to m_strPath (a database in memory
    // with bMemory), read-only where the file must stay so; then the check
    // of what the file is, which makes an empty one ours and upgrades an
    // old one; then the connection's modes, and a probe of every table.
    // Each returns StoreOK, or the failure with the reason in strError.
    StoreResult Connect(bool bMemory, CString& strError);
    StoreResult Check(CString& strError);
    // What the SQLite header and the schema say of the file.
    struct CFileHeader {
        long long nAppId = 0;
        long long nVersion = 0;
        long long nObjects = 0;
        bool IsEmpty() const { return nAppId == 0 && nVersion == 0 && nObjects == 0; }
    };
    // The steps of Check. ReadHeader returns false when a statement fails
    // (the connection has the code); the others StoreOK or the failure, with
    // the reason in strError.
    bool ReadHeader(CFileHeader& header);
    StoreResult RefuseToRead(int nCode, CString& strError);
    StoreResult CheckHeader(const CFileHeader& header, CString& strError);
    // Takes the write lock for MakeOursOrUpgrade; strCopy receives the copy
    // kept of a database that is converted, or stays empty.
    StoreResult LockForUpgrade(const CFileHeader& header, CString& strCopy, CString& strError);
    StoreResult MakeOursOrUpgrade(CFileHeader header, CString& strError);
    // SQLite's count of the commits other connections made to the file.
    long long DataVersion();
    // Copies the database as it is now to strCopy.
    // Returns true, or false with the reason in strWhy and no copy left.
    bool KeepCopy(const CString& strCopy, CString& strWhy);
    // Makes the stored name keys those of this process's order when they
    // are not (app/store/StoreNameKey.h), if the write lock is free now.
    void RefreshNameKeys();
    StoreResult SetUpConnection(CString& strError);
    StoreResult ProbeTables(CString& strError);
    // Runs quick_check. Returns StoreOK when it finds nothing; StoreCorrupt
    // with the count and the first findings, on one line, in strFindings;
    // StoreFailed when the check itself stops (the code is the
    // connection's).
    StoreResult ReadEveryPage(CString& strFindings) const;
    StoreResult Exec(const char* pszSql, CString& strError);
    CString LastError() const;
    // The reason for a failed statement whose code is nCode; pszMessage is
    // SQLite's message when the statement ran on another connection.
    CString Reason(int nCode, const CString& strWhat, const char* pszMessage = nullptr) const;
    static int OnBusy(void* pStore, int nCount);
    // How long the current wait may last.
    int EffectiveWaitSeconds() const {
        return m_bOpening && m_nWaitSeconds < kOpenWaitSeconds ? kOpenWaitSeconds : m_nWaitSeconds;
    }
    // The number of records of a record table and its highest id (0 when
    // empty). Returns false when the statements fail.
    bool CountRecords(const char* pszTable, long long& nCount, long long& nLastId);
    // The same, from the load's count when no connection has changed the
    // file since (a count reads a whole index: 23 ms for 1.9 M records).
    bool RecountRecords(const char* pszTable, int nKind, long long& nCount, long long& nLastId);
    // A source's failed step, kept for GetReadFailure.
    void NoteReadFailure(int nCode, const char* pszMessage = nullptr);
    // Takes the write lock and opens the save's transaction, once.
    StoreResult BeginWrite(CString& strError);
    // Copies what the log holds into the database file and empties the log
    // (a TRUNCATE checkpoint), without waiting: after each save, so that the
    // file alone holds every saved record as soon as possible, and at Open,
    // for a log left full by a command that was killed after its commit or
    // whose checkpoint found no disk space. When a reader or a writer is
    // busy, or the disk is full, the log stays for the next command.
    void Checkpoint();
    // Ends the sources' passes, so that no statement keeps the read's snapshot.
    void EndPasses();
    template <class TKind>
    bool StillAsRead(store_detail::CStoredPrints<TKind>& now, const typename TKind::Data& data,
                     CString& strWhy);
    template <class TKind>
    StoreResult StreamInto(typename TKind::Table& table, int nExpected, CString& strError);
    void EndSave();
    // Inserts what the sinks still hold (their threads end). Returns true,
    // or false with the first failure's reason in m_strSaveFailure.
    bool FinishInserts();
    // Drops the insert trigger for the streamed inserts (FinishInserts makes
    // it again). Returns true, or false with SQLite's reason in strError.
    bool DropInsertTrigger(CString& strError);
    // Waits until the sinks' threads have inserted what they were handed, so
    // that this thread may use the connection until the table hands on the
    // next record (a pass over the stored records while the import streams).
    void WaitForInserts();
    // The connection the duplicate check's lookups read through, opened at
    // first use (null for a database in memory, or when it cannot be
    // opened): read-only, it sees what is committed, so it needs nothing of
    // the main connection, which a streaming save's thread owns meanwhile.
    sqlite3* LookupDb();
    // How a second connection opens the file read-only (strOpen, nFlags).
    // Returns false for a database in memory, which no other connection sees.
    bool ReaderOpening(CString& strOpen, int& nFlags) const;
    // PRAGMA data_version on a connection of its own that never holds a
    // transaction (opened at first use), or -1 when it cannot be had.
    long long ProbeDataVersion();
    // A pass by (name_key, id) over pszTable's strColumns read on threads in
    // this read's snapshot (see ReadPassesOnThreads), or null when it cannot
    // be, or is not worth it for nRows rows.
    std::unique_ptr<store_detail::CThreadedPass> StartThreadedPass(
        const char* pszTable, const CString& strColumns, const std::vector<bool>& textColumns,
        long long nRows);
    // The lookups read in one transaction, from the first after
    // EndLookups: a transaction each cost a lock and the log's header per
    // lookup. HoldLookups returns true, or false when the connection cannot
    // be had. EndLookups is called before this connection saves or
    // checkpoints (a checkpoint cannot pass an open reader), and before each
    // duplicate check, so that it sees what other commands saved since.
    bool HoldLookups();
    void EndLookups();
    // The save's writer of the records' duplicate hashes, made at first use:
    // it defers them to the end of the save while the index by hash stands.
    store_detail::CDupKeyWriter& DupKeys();
    template <class TKind>
    friend class CStoreSource;
    template <class TKind>
    friend class CRecordInserter;
    template <class TKind>
    friend class CStoreSink;
    // The main window's paging reader reads through the same connection.
    friend class CStoreList;

    sqlite3* m_pDb = nullptr;
    sqlite3* m_pLookupDb = nullptr;  // see LookupDb
    sqlite3* m_pProbeDb = nullptr;   // see ProbeDataVersion
    IJobProgress* m_pProgress = nullptr;
    CString m_strPath;
    bool m_bInTransaction = false;
    int m_nMaxRecords = kDefaultMaxRecords;
    int m_nWaitSeconds = kDefaultWaitSeconds;
    bool m_bWaitGiven = false;     // SetWaitSeconds was called
    long long m_nBusySinceMs = 0;  // when the current wait began
    // Inside Open: the locks met there (a log being recovered, a database
    // being made or upgraded by another command) are held for moments, so
    // they are waited for at least kOpenWaitSeconds whatever the limit.
    bool m_bOpening = false;
    bool m_bAwaitingWriteLock = false;  // a BEGIN IMMEDIATE is waiting for another's save
    static constexpr int kOpenWaitSeconds = 10;
    int m_nLoadedCount[2] = {0, 0};  // address, memo: the records the load saw
    long long m_nStoredLastId = 0;   // the address table's last id when it was counted
    // The load's counts (address, memo: count, last id), with the file's
    // data version and this connection's changes then (-1: none).
    long long m_nCounted[2][2] = {{0, 0}, {0, 0}};
    long long m_nCountedVersion[2] = {-1, -1};
    long long m_nCountedChanges[2] = {0, 0};
    CString m_strCustomLabels[4];  // as loaded, to tell which ones changed
    // The categories as loaded (address, memo; empty: no category), to tell
    // which ones an import created.
    CString m_strCategories[2][RecCategoryCount];
    // The categories the save is writing that the load did not have: the
    // table ("address", "memo"), the index and the name.
    struct CNewCategory {
        const char* pszTable;
        int nIndex;
        CString strName;
    };
    std::vector<CNewCategory> m_newCategories;
    int m_nReadFailure = 0;  // the first failed step of a pass
    CString m_strReadFailure;
    std::unique_ptr<IRecordSource<AddressData>> m_pAddressSource;
    std::unique_ptr<IRecordSource<MemoData>> m_pMemoSource;
    bool m_bSaving = false;        // the save's transaction is open
    bool m_bIndexDropped = false;  // the save builds the last-name index again
    CString m_strInsertTrigger;    // dropped while the store's thread inserts; made again after
    CString m_strSaveFailure;      // the first failed insert of the save
    bool m_bMemoryWhenMissing = false;
    bool m_bLogImport = false;  // the save records an import (LogNextSaveAsImport)
    bool m_bLogAddress = true;
    CString m_strLogFile;
    struct CLoggedRecord {
        long long nId;
        long long nPrint;  // its fingerprint, from the values bound for its insert
    };
    std::vector<CLoggedRecord> m_logged;    // the records the save inserted
    std::vector<long long> m_lastImported;  // their ids, once the save committed
    // The stored records the save's merges changed, each with its fingerprint
    // as the import left it (from the values bound for its update).
    std::vector<CLoggedRecord> m_merged;
    bool m_bKeepPrints = false;
    bool m_bListingOnly = false;  // see ReadListingFieldsOnly
    bool m_bPassThreads = false;  // see ReadPassesOnThreads
    // The probe's data version before this read began; -1 when no read is
    // open or passes are not read on threads.
    long long m_nSnapshotVersion = -1;
    // Address id -> fingerprint as read, while m_bKeepPrints (see KeepAddressPrints).
    std::unordered_map<long long, long long> m_readPrints;
    std::unique_ptr<IRecordSink<AddressData>> m_pAddressSink;
    std::unique_ptr<store_detail::CDupKeyWriter> m_pDupKeys;
    std::unique_ptr<IRecordSink<MemoData>> m_pMemoSink;
};
