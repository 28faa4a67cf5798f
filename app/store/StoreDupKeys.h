// The duplicate check's index as the store keeps it: beside each address
// record, the hashes under which an import's duplicate check files it
// (import/DuplicateIndex.h, DuplicateHashes), one row each in the table
// address_dup_key (id, hash), with the index address_dup_key_by_hash, so
// that an import reads only the few stored records that share a hash with
// one of its own (CStore's source, FindByKeys) instead of every record.
//
// A save's new rows go into a small table of the same shape beside it,
// address_dup_key_recent, which lookups read too: the hashes spread over
// every page of the large index, so that a few thousand new records would
// make the save write all of it (to the log and again at the checkpoint).
// When the small table grows past a share of the large one, a save moves
// its rows over, in the index's order, so each page is written once for
// many rows; a save that rebuilds the large index moves them as well.
//
// The hashes follow the host's folding of names (the code page, and ICU's
// under UTF-8): the table dup_key_form says which one made them, and a
// ferry that folds otherwise makes them again when it opens the file. Every
// save writes the hashes of the records it inserts or changes; a row the
// sqlite3 shell adds (without a name key) or whose names or phones it
// changes is listed in address_dup_stale by a trigger, and its hashes are
// made again by the next ferry that opens the file; until then the
// duplicate check reads every record, as it did before the index.
//
// Private to app/store/*.cpp. One thread.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/store/StoreStatement.h"
#include "host/RecTableTypes.h"
#include "import/DuplicateKeys.h"
#include "platform/base/CString.h"

namespace store_detail {

inline constexpr const char* kDupHashIndex = "address_dup_key_by_hash";
inline constexpr const char* kDupHashIndexSql =
    "CREATE INDEX address_dup_key_by_hash ON address_dup_key (hash)";
// Moves the recent rows into the large table.
inline constexpr const char* kDupMoveRecentSql =
    "INSERT OR IGNORE INTO address_dup_key (id, hash)"
    " SELECT id, hash FROM address_dup_key_recent ORDER BY hash;"
    "DELETE FROM address_dup_key_recent;";
// The recent table is moved when it holds more rows than the table held
// records at the load over this (about a sixth of the large table's rows,
// at some three hashes a record).
inline constexpr long long kRecentShare = 2;

// Which folding the hashes this process makes follow, e.g. "1 65001 icu 72.1".
CString DupKeyFormName();

// Whether the stored hashes are those this process would make: the form is
// ours and no row is stale. Inside the caller's transaction. bFormDiffers
// says whether every hash is to be made again.
bool DupKeysCurrent(sqlite3* pDb, bool& bFormDiffers);

// Makes the hashes of every address record and records this process's form
// (bAll), or those of the stale rows only. Inside the caller's write
// transaction. Returns true, or false with the reason in strError.
bool ComputeDupKeys(sqlite3* pDb, bool bAll, CString& strError);

// Writes the hashes of address records as a save stores them, in the save's
// transaction. Statements prepared once.
class CDupKeyWriter {
public:
    // With bDefer (the large index stands) the rows go into the recent
    // table, those of new records at Flush, in the index's order; when they
    // are those of more records than the nStored the table held, Flush
    // instead drops the large index, appends them and the recent rows to
    // the large table and builds the index again, a sort instead of a seek
    // a row. Without bDefer (the large index is not there) they go into the
    // large table by batches, and Flush moves the recent rows there too.
    // nStored 0: the recent table is not moved, whatever its size.
    CDupKeyWriter(sqlite3* pDb, bool bDefer = false, long long nStored = 0);

    // Files record nId (data, in the host's text) under its hashes; with
    // bReplace the hashes it no longer has go and only those it gained are
    // written (a merge mostly adds), and its stale mark (which the trigger
    // gave it for the save's own update) goes too, at once. Returns true, or
    // false when a statement failed (the connection has the reason).
    bool Write(long long nId, const AddressData& data, bool bReplace);
    // Files new record nId under nHashes hashes made ahead (DuplicateHashes
    // of its keys). Returns as Write does.
    bool WriteNew(long long nId, const uint32_t* pHashes, int nHashes);
    // Writes the hashes that wait, and moves the recent rows when they have
    // grown past their share. Returns true, or false as Write does.
    bool Flush();

private:
    bool InsertRows(const std::pair<uint32_t, long long>* pRows, size_t nRows);
    bool Exec(const char* pszSql);

    // The most rows one statement inserts, and the most that wait without
    // bDefer before they go in.
    static constexpr int kBatchRows = 64;
    static constexpr size_t kWaitRows = 4096;

    sqlite3* m_pDb;
    bool m_bHasRecent;
    // Into the recent table with bDefer, else into the large one.
    std::unique_ptr<CStatement> m_insert[6];    // one to six rows at once
    std::unique_ptr<CStatement> m_insertBatch;  // kBatchRows at once
    CStatement m_oldHashes;                     // a record's hashes in both tables
    CStatement m_remove;                        // one of its hashes, from both
    CStatement m_removeRecent;
    CStatement m_unstale;
    CPersonKeys m_keys;  // reused for each record
    bool m_bDefer;
    long long m_nStored;
    long long m_nWaitingRecords = 0;
    std::vector<std::pair<uint32_t, long long>> m_waiting;  // (hash, id), in id order
};

}  // namespace store_detail
