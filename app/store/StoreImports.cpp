// The import log: what each import added, and taking an import back.
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <vector>

#include "app/store/Store.h"
#include "app/store/StoreColumns.h"
#include "app/store/StoreDupKeys.h"
#include "app/store/StoreNameKey.h"
#include "app/store/StoreStatement.h"
#include "host/RecTable.h"
#include "import/RecordKinds.h"

using namespace store_detail;

namespace {

const char* RecordTable(bool bAddress) {
    return bAddress ? AddressKind::kStoreTable : MemoKind::kStoreTable;
}

// Ends each custom label in the log's list of them; no label holds it.
constexpr char kLabelEnd = '\x1F';

// The custom labels of the address table as the store holds them, each
// followed by kLabelEnd; empty when they cannot be read.
CString StoredCustomLabels(sqlite3* pDb) {
    CString strLabels;
    CStatement select(pDb, "SELECT n, label FROM custom_label ORDER BY n");
    CString rgstrLabel[RecCustomCount];
    while (select.Step() == SQLITE_ROW) {
        const long long n = select.ColumnInt(0);
        if (n >= 1 && n <= RecCustomCount) {
            rgstrLabel[n - 1] = select.ColumnText(1);
        }
    }
    for (const CString& strLabel : rgstrLabel) {
        strLabels += strLabel + kLabelEnd;
    }
    return strLabels;
}

CString Now() {
    CString strNow;
    // UTC, so that the log reads the same wherever the file goes.
    const time_t t = time(nullptr);
    struct tm tmNow;
    gmtime_r(&t, &tmNow);
    char szNow[32];
    strftime(szNow, sizeof szNow, "%Y-%m-%d %H:%M:%S", &tmNow);
    return CString(szNow);
}

}  // namespace

void CStore::LogNextSaveAsImport(const CString& strFile, bool bAddress) {
    m_bLogImport = true;
    m_bLogAddress = bAddress;
    m_strLogFile = strFile;
    m_logged.clear();
    m_merged.clear();
}

void CStore::LogRecord(long long nId, long long nPrint) {
    m_logged.push_back({nId, nPrint});
}

bool CStore::WriteImportLog(const CAddressTable* pAddress, CString& strWhy) {
    if (m_logged.empty() && m_merged.empty()) {
        return true;  // an import that changed nothing has nothing to take back
    }
    CStatement log(m_pDb,
                   "INSERT INTO import_log (file, imported_at, table_name, records, "
                   "labels_before, labels_after) VALUES (?, ?, ?, ?, ?, ?)");
    log.BindSettingText(1, m_strLogFile);
    log.BindSettingText(2, Now());
    log.BindName(3, m_bLogAddress ? AddressKind::kName : MemoKind::kName);
    log.BindInt(4, static_cast<long long>(m_logged.size()));
    if (m_bLogAddress && pAddress != nullptr) {
        CString strBefore;
        CString strAfter;
        for (int n = 1; n <= RecCustomCount; ++n) {
            strBefore += m_strCustomLabels[n - 1] + kLabelEnd;
            strAfter += pAddress->GetCustomLabel(n) + kLabelEnd;
        }
        log.BindText(5, strBefore);
        log.BindText(6, strAfter);
    }
    if (log.Step() != SQLITE_DONE) {
        strWhy = LastError();
        return false;
    }
    const long long nImport = sqlite3_last_insert_rowid(m_pDb);
    CStatement category(m_pDb,
                        "INSERT INTO import_category (import_id, record_table, idx, name) "
                        "VALUES (?, ?, ?, ?)");
    for (const CNewCategory& created : m_newCategories) {
        category.BindInt(1, nImport);
        category.BindName(2, created.pszTable);
        category.BindInt(3, created.nIndex);
        category.BindText(4, created.strName);
        const int nStep = category.Step();
        category.Reset();
        if (nStep != SQLITE_DONE) {
            strWhy = LastError();
            return false;
        }
    }
    return WriteLoggedRecords(nImport, strWhy) && WriteMergedRecords(nImport, strWhy) &&
           !sqlite3_get_autocommit(m_pDb);
}

bool CStore::WriteLoggedRecords(long long nImport, CString& strWhy) {
    // The records go in parts of kLogPart, each a JSON array of [record
    // id, fingerprint] pairs: one row per record, even without a rowid, cost
    // a tenth of a large import, and one row for all of them a second copy
    // of the whole list in SQLite's record. json_each reads them back.
    // (Undo cannot read the import_record_row view: a view may not use
    // json_each while the schema is not trusted.)
    constexpr size_t kLogPart = 4096;
    CStatement record(m_pDb,
                      "INSERT INTO import_record (import_id, part, records) VALUES (?, ?, ?)");
    std::string strPart;
    for (size_t nFirst = 0; nFirst < m_logged.size(); nFirst += kLogPart) {
        strPart = "[";
        const size_t nEnd = std::min(m_logged.size(), nFirst + kLogPart);
        for (size_t i = nFirst; i < nEnd; ++i) {
            AppendLoggedPair(strPart, m_logged[i].nId, m_logged[i].nPrint, i == nFirst);
        }
        strPart += ']';
        record.BindInt(1, nImport);
        record.BindInt(2, static_cast<long long>(nFirst / kLogPart));
        record.BindLastingString(3, strPart);
        const int nStep = record.Step();
        record.Reset();
        // A failed step may have rolled the whole transaction back (a full
        // disk does): then nothing more may be written, or it would be
        // written on its own.
        if (nStep != SQLITE_DONE || sqlite3_get_autocommit(m_pDb)) {
            strWhy = LastError();
            return false;
        }
    }
    return true;
}

bool CStore::WriteMergedRecords(long long nImport, CString& strWhy) {
    // The rows the merges changed were kept as they were before; they get
    // this import and a fingerprint of what the import left, from the values
    // bound for the update.
    CStatement merged(m_pDb,
                      "UPDATE import_merge SET import_id = ?, fingerprint = ? "
                      "WHERE import_id = 0 AND id = ?");
    for (const CLoggedRecord& logged : m_merged) {
        merged.BindInt(1, nImport);
        merged.BindInt(2, logged.nPrint);
        merged.BindInt(3, logged.nId);
        const int nStep = merged.Step();
        merged.Reset();
        if (nStep != SQLITE_DONE) {
            strWhy = LastError();
            return false;
        }
    }
    return true;
}

namespace {

CStore::CImportEntry EntryOf(CStatement& row) {
    CStore::CImportEntry entry;
    entry.nId = row.ColumnInt(0);
    entry.strFile = row.ColumnString(1);
    entry.strTime = row.ColumnString(2);
    entry.strTable = row.ColumnString(3);
    entry.nRecords = ClampInt(row.ColumnInt(4));
    entry.strUndone = row.ColumnString(5);
    return entry;
}

constexpr const char* kEntryColumns =
    "SELECT id, file, imported_at, table_name, records, coalesce(undone_at, '') FROM import_log";

}  // namespace

StoreResult CStore::ListImports(std::vector<CImportEntry>& entries, CString& strError) {
    entries.clear();
    CString strSql = kEntryColumns;
    strSql += " ORDER BY id";
    CStatement select(m_pDb, strSql);
    int nStep;
    while ((nStep = select.Step()) == SQLITE_ROW) {
        entries.push_back(EntryOf(select));
    }
    if (nStep != SQLITE_DONE) {
        strError = Reason(sqlite3_extended_errcode(m_pDb), "read the database");
        return StoreFailed;
    }
    return StoreOK;
}

// Each step of an undo returns true, or false with the reason in strWhy;
// all of them run in the undo's one write transaction.

bool CStore::FindImportToUndo(long long nId, CImportEntry& entry, CString& strWhy) {
    CString strSql = kEntryColumns;
    strSql += nId > 0 ? " WHERE id = ?" : " WHERE undone_at IS NULL ORDER BY id DESC LIMIT 1";
    CStatement select(m_pDb, strSql);
    if (nId > 0) {
        select.BindInt(1, nId);
    }
    const int nStep = select.Step();
    if (nStep != SQLITE_ROW) {
        if (nStep != SQLITE_DONE) {
            strWhy = Reason(sqlite3_extended_errcode(m_pDb), "read the database");
        } else if (nId > 0) {
            strWhy.Format("there is no import %lld (see 'ferry imports')", nId);
        } else {
            strWhy = "there is no import to undo (see 'ferry imports')";
        }
        return false;
    }
    entry = EntryOf(select);
    if (!entry.strUndone.IsEmpty()) {
        strWhy.Format("import %lld was undone already, at %s UTC", entry.nId,
                      entry.strUndone.GetString());
        return false;
    }
    return true;
}

namespace {

// How rows of (record id, fingerprint) compare with the records now.
struct CPrintCheck {
    bool bOk = true;
    bool bReadFailed = false;  // a statement failed; the connection has the code
    long long nRecord = 0;     // the first record that differs
    bool bDeleted = false;     // it is gone
};

// Holds each record the rows name to its fingerprint, as now(nRecord,
// nPrint) reads it (SQLITE_ROW, or SQLITE_DONE for a record that is gone).
// The records that match go to ids.
template <class FNow>
CPrintCheck CheckPrints(CStatement& rows, FNow now, std::vector<long long>& ids) {
    CPrintCheck check;
    int nStep;
    while ((nStep = rows.Step()) == SQLITE_ROW) {
        const long long nRecord = rows.ColumnInt(0);
        long long nPrint = 0;
        const int nRead = now(nRecord, nPrint);
        if (nRead != SQLITE_ROW && nRead != SQLITE_DONE) {
            break;
        }
        if (nRead == SQLITE_DONE || nPrint != rows.ColumnInt(1)) {
            check.bOk = false;
            check.nRecord = nRecord;
            check.bDeleted = nRead == SQLITE_DONE;
            return check;
        }
        ids.push_back(nRecord);
    }
    check.bOk = nStep == SQLITE_DONE;
    check.bReadFailed = !check.bOk;
    return check;
}

}  // namespace

bool CStore::CheckImportedRecords(const CImportEntry& entry, bool bAddress,
                                  std::vector<long long>& ids, CString& strWhy) {
    CStatement records(m_pDb,
                       "SELECT json_extract(value, '$[0]'), json_extract(value, '$[1]') "
                       "FROM import_record, json_each(records) WHERE import_id = ? "
                       "ORDER BY 1");
    records.BindInt(1, entry.nId);
    CStoredPrints<AddressKind> addressPrints(m_pDb);
    CStoredPrints<MemoKind> memoPrints(m_pDb);
    const CPrintCheck check = CheckPrints(
        records,
        [&](long long nRecord, long long& nPrint) {
            return bAddress ? addressPrints.Of(nRecord, nPrint) : memoPrints.Of(nRecord, nPrint);
        },
        ids);
    if (check.bReadFailed) {
        strWhy = Reason(sqlite3_extended_errcode(m_pDb), "read the database");
    } else if (!check.bOk) {
        // A record the list deleted is still there, flagged: say so, not "changed".
        bool bDeleted = check.bDeleted;
        if (!bDeleted) {
            CString strFlag = "SELECT deleted FROM ";
            strFlag += bAddress ? AddressKind::kStoreTable : MemoKind::kStoreTable;
            strFlag += " WHERE id = ?";
            CStatement flag(m_pDb, strFlag);
            flag.BindInt(1, check.nRecord);
            bDeleted = flag.Step() == SQLITE_ROW && flag.ColumnInt(0) != 0;
        }
        strWhy.Format(
            "cannot undo import %lld: record %lld of the %s table has %s since; nothing "
            "was removed",
            entry.nId, check.nRecord, entry.strTable.GetString(),
            bDeleted ? "been deleted" : "changed");
    }
    return check.bOk;
}

bool CStore::CheckMergedRecords(const CImportEntry& entry, std::vector<long long>& merged,
                                CString& strWhy) {
    CStatement records(m_pDb,
                       "SELECT id, fingerprint FROM import_merge WHERE import_id = ? "
                       "ORDER BY id");
    records.BindInt(1, entry.nId);
    CStoredPrints<AddressKind> mergedPrints(m_pDb);
    const CPrintCheck check = CheckPrints(
        records,
        [&](long long nRecord, long long& nPrint) { return mergedPrints.Of(nRecord, nPrint); },
        merged);
    if (check.bReadFailed) {
        strWhy = Reason(sqlite3_extended_errcode(m_pDb), "read the database");
    } else if (!check.bOk) {
        strWhy.Format(
            "cannot undo import %lld: record %lld of the address table, which it merged "
            "into, has %s since; nothing was changed",
            entry.nId, check.nRecord, check.bDeleted ? "been deleted" : "changed");
    }
    return check.bOk;
}

bool CStore::RestoreMergedRecords(long long nImport, const std::vector<long long>& merged,
                                  CString& strWhy) {
    if (merged.empty()) {
        return true;
    }
    const CString strColumns = ColumnList(StoreColumns<AddressKind>());
    CString strRestore = "REPLACE INTO ";
    strRestore += AddressKind::kStoreTable;
    strRestore += " (" + strColumns + ") SELECT " + strColumns +
                  " FROM import_merge WHERE import_id = ? AND id = ?";
    CStatement restore(m_pDb, strRestore);
    for (long long nRecord : merged) {
        restore.BindInt(1, nImport);
        restore.BindInt(2, nRecord);
        const int nStep = restore.Step();
        restore.Reset();
        if (nStep != SQLITE_DONE) {
            strWhy = Reason(sqlite3_extended_errcode(m_pDb), "save to the database");
            return false;
        }
    }
    // The rows put back have no name key yet.
    CString strIgnored;
    if (!ComputeNameKeys(m_pDb, false, strIgnored)) {
        strWhy = Reason(sqlite3_extended_errcode(m_pDb), "save to the database");
        return false;
    }
    return true;
}

bool CStore::RemoveImportedRecords(bool bAddress, const std::vector<long long>& ids,
                                   CString& strWhy) {
    CString strDelete = "DELETE FROM ";
    strDelete += RecordTable(bAddress);
    strDelete += " WHERE id = ?";
    CStatement remove(m_pDb, strDelete);
    for (long long nRecord : ids) {
        remove.BindInt(1, nRecord);
        const int nStep = remove.Step();
        remove.Reset();
        if (nStep != SQLITE_DONE) {
            strWhy = Reason(sqlite3_extended_errcode(m_pDb), "save to the database");
            return false;
        }
    }
    return true;
}

bool CStore::RestoreCustomLabels(long long nImport, CString& strWhy) {
    CStatement labels(m_pDb, "SELECT labels_before, labels_after FROM import_log WHERE id = ?");
    labels.BindInt(1, nImport);
    if (labels.Step() != SQLITE_ROW) {
        return true;
    }
    const CString strBefore = labels.ColumnText(0);
    const CString strAfter = labels.ColumnText(1);
    if (strAfter.IsEmpty() || strAfter == strBefore || StoredCustomLabels(m_pDb) != strAfter) {
        return true;  // the import named none, or they were changed since
    }
    CStatement put(m_pDb, "INSERT OR REPLACE INTO custom_label (n, label) VALUES (?, ?)");
    int nStart = 0;
    for (int n = 1; n <= RecCustomCount; ++n) {
        const int nEnd = strBefore.Find(kLabelEnd, nStart);
        if (nEnd < 0) {
            break;
        }
        put.BindInt(1, n);
        put.BindText(2, strBefore.Mid(nStart, nEnd - nStart));
        const int nStep = put.Step();
        put.Reset();
        if (nStep != SQLITE_DONE) {
            strWhy = Reason(sqlite3_extended_errcode(m_pDb), "save to the database");
            return false;
        }
        nStart = nEnd + 1;
    }
    return true;
}

bool CStore::RemoveCreatedCategories(long long nImport, bool bAddress,
                                     std::vector<CString>& removed, CString& strWhy) {
    const char* pszTable = bAddress ? AddressKind::kName : MemoKind::kName;
    CString strUsed = "SELECT count(*) FROM ";
    strUsed += bAddress ? AddressKind::kStoreTable : MemoKind::kStoreTable;
    strUsed += " WHERE category = ?";
    // This import's categories, and those of imports undone before whose
    // categories another import's records kept then.
    CStatement created(m_pDb,
                       "SELECT idx, name FROM import_category WHERE record_table = ?2 AND "
                       "(import_id = ?1 OR import_id IN "
                       "(SELECT id FROM import_log WHERE undone_at IS NOT NULL)) ORDER BY idx");
    created.BindInt(1, nImport);
    created.BindName(2, pszTable);
    CStatement used(m_pDb, strUsed);
    CStatement current(m_pDb, "SELECT name FROM category WHERE record_table = ? AND idx = ?");
    CStatement remove(m_pDb, "DELETE FROM category WHERE record_table = ? AND idx = ?");
    int nStep;
    while ((nStep = created.Step()) == SQLITE_ROW) {
        const long long nIndex = created.ColumnInt(0);
        const CString strName = created.ColumnText(1);
        used.BindInt(1, nIndex);
        const bool bUsed = used.Step() != SQLITE_ROW || used.ColumnInt(0) != 0;
        used.Reset();
        current.BindName(1, pszTable);
        current.BindInt(2, nIndex);
        const bool bSame = current.Step() == SQLITE_ROW && current.ColumnText(0) == strName;
        current.Reset();
        if (bUsed || !bSame) {
            continue;  // another record files under it, or it was renamed: it stays
        }
        remove.BindName(1, pszTable);
        remove.BindInt(2, nIndex);
        const int nRemove = remove.Step();
        remove.Reset();
        if (nRemove != SQLITE_DONE) {
            strWhy = Reason(sqlite3_extended_errcode(m_pDb), "save to the database");
            return false;
        }
        removed.push_back(strName);
    }
    if (nStep != SQLITE_DONE) {
        strWhy = Reason(sqlite3_extended_errcode(m_pDb), "read the database");
        return false;
    }
    return true;
}

StoreResult CStore::UndoImport(long long nId, CImportEntry& entry, CString& strError) {
    const StoreResult nBegin = BeginWrite(strError);
    if (nBegin != StoreOK) {
        return nBegin;
    }
    std::vector<long long> ids;
    std::vector<long long> merged;  // the records a merge of the import changed
    CString strWhy;
    bool bOk = FindImportToUndo(nId, entry, strWhy);
    const bool bAddress = entry.strTable == AddressKind::kName;
    bOk = bOk && CheckImportedRecords(entry, bAddress, ids, strWhy) &&
          (!bAddress || CheckMergedRecords(entry, merged, strWhy)) &&
          RestoreMergedRecords(entry.nId, merged, strWhy) &&
          RemoveImportedRecords(bAddress, ids, strWhy) &&
          // The custom labels the import named go back, unless changed since.
          (!bAddress || RestoreCustomLabels(entry.nId, strWhy)) &&
          RemoveCreatedCategories(entry.nId, bAddress, entry.removedCategories, strWhy);
    // The records given their values back are filed under their hashes again.
    if (bOk && !merged.empty() && !ComputeDupKeys(m_pDb, false, strWhy)) {
        bOk = false;
    }
    if (bOk) {
        CStatement mark(m_pDb, "UPDATE import_log SET undone_at = ? WHERE id = ?");
        mark.BindSettingText(1, Now());
        mark.BindInt(2, entry.nId);
        CString strIgnored;
        bOk = mark.Step() == SQLITE_DONE && Exec("COMMIT", strIgnored) == StoreOK;
        if (!bOk) {
            strWhy = Reason(sqlite3_extended_errcode(m_pDb), "save to the database");
        }
    }
    if (!bOk) {
        strError = strWhy;
        EndSave();
        EndRead();  // rolls back: nothing changed
        return StoreFailed;
    }
    m_bInTransaction = false;
    EndSave();
    Checkpoint();
    entry.nRecords = static_cast<int>(ids.size());
    entry.nMerged = static_cast<int>(merged.size());
    return StoreOK;
}
