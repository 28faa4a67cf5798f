// The store's save: the one write transaction of a job, and the sink through
// which an import's records go into it as the writer makes them.

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "app/store/Store.h"
#include "app/store/StoreColumns.h"
#include "app/store/StoreDupKeys.h"
#include "app/store/StoreInsertQueue.h"
#include "app/store/StorePreparedRecord.h"
#include "app/store/StoreSchema.h"
#include "app/store/StoreStatement.h"
#include "app/store/StoreText.h"
#include "host/RecTable.h"
#include "import/DuplicateIndex.h"
#include "import/RecordKinds.h"

using namespace store_detail;

namespace {

// What the texts of one record are bound from: each converted text, and the
// address record's name key, which must live until the statement has been
// stepped.
struct CBoundTexts {
    std::vector<std::string> texts;
    std::vector<unsigned char> key;
};

// Binds data's values to an INSERT of columns (and, for an address, its
// name key after them), and adds each bound value (all but the id and the
// key) to print, the record's fingerprint for the import log. The texts are
// bound without a copy: data and bound must stay unchanged until the
// statement has been stepped.
// insert is a CStatement, or a CPreparedWriter that keeps the values for
// the store's thread.
template <class TKind, class TTarget>
void BindRecord(TTarget& insert, const std::vector<StoreColumn<TKind>>& columns,
                const typename TKind::Data& data, CRecordPrint& print, CBoundTexts& bound) {
    bound.texts.resize(columns.size());
    auto Int = [&](int nIndex, long long n) {
        insert.BindInt(nIndex, n);
        print.AddInt(n);
    };
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const StoreColumn<TKind>& column = columns[c];
        const int nIndex = c + 1;
        switch (column.kind) {
            case ColumnId:
                // The table's next free id, chosen under the write lock: another
                // command may have saved records since this one loaded.
                insert.BindNull(nIndex);
                break;
            case ColumnCategory:
                Int(nIndex, data.m_nCategoryId);
                break;
            case ColumnPrivate:
                Int(nIndex, data.m_bPrivate ? 1 : 0);
                break;
            case ColumnDeleted:
                Int(nIndex, data.m_bDeleted ? 1 : 0);
                break;
            case ColumnArchived:
                Int(nIndex, data.m_bArchived ? 1 : 0);
                break;
            case ColumnText: {
                const CString& strText = *TKind::Text(data, *column.pField);
                const CStoredText text =
                    ToStoredText(strText.GetString(), strText.GetLength(), bound.texts[c]);
                insert.BindLastingText(nIndex, text);
                print.AddBytes(text.nType, text.p, text.n);
                break;
            }
            case ColumnPhoneLabel:
                if constexpr (TKind::kAppId == AppAddress) {
                    Int(nIndex, data.m_nPhoneLabelID[column.pField->slot - 1]);
                }
                break;
            case ColumnDisplayPhone:
                if constexpr (TKind::kAppId == AppAddress) {
                    Int(nIndex, data.m_nDisplayPhone);
                }
                break;
        }
    }
    if constexpr (TKind::kAppId == AppAddress) {
        bound.key.clear();
        NameKeyOf(data.m_strNameOnly, data.m_strFirstOnly, data.m_strCompanyOnly, bound.key);
        insert.BindBlob(static_cast<int>(columns.size()) + 1, bound.key.data(),
                        static_cast<int>(bound.key.size()));
    }
}

// "INSERT INTO table (columns) VALUES (?, ...)" for the kind's records.
template <class TKind>
CString InsertSql(const std::vector<StoreColumn<TKind>>& columns) {
    CString strSql = "INSERT INTO ";
    strSql += TKind::kStoreTable;
    strSql += " (";
    strSql += ColumnList(columns);
    if constexpr (TKind::kAppId == AppAddress) {
        strSql += CString(", ") + kNameKeyColumn;
    }
    strSql += ") VALUES (?";
    for (size_t i = 1; i < columns.size(); ++i) {
        strSql += ", ?";
    }
    strSql += TKind::kAppId == AppAddress ? ", ?)" : ")";
    return strSql;
}

// "UPDATE ... SET column = ?2, ... WHERE id = ?1": the parameters in the
// order of the insert's, the id first.
template <class TKind>
CString UpdateSql(const std::vector<StoreColumn<TKind>>& columns) {
    CString strSql = "UPDATE ";
    strSql += TKind::kStoreTable;
    strSql += " SET ";
    for (size_t i = 1; i < columns.size(); ++i) {
        CString strSet;
        strSet.Format("%s%s = ?%d", i > 1 ? ", " : "", columns[i].strName.GetString(),
                      static_cast<int>(i + 1));
        strSql += strSet;
    }
    if constexpr (TKind::kAppId == AppAddress) {
        CString strKey;
        strKey.Format(", %s = ?%d", kNameKeyColumn, static_cast<int>(columns.size() + 1));
        strSql += strKey;
    }
    strSql += " WHERE id = ?1";
    return strSql;
}

// The last-name index is kept up record by record while an import adds a
// few records to many; an import that at least doubles the table drops it
// and builds it again at the end of the save, in the same transaction,
// which sorts once instead of seeking once per record.
constexpr const char* kNameIndex = "address_record_by_name";

}  // namespace

// Inserts records of one kind into the save's transaction, one statement
// prepared once. The texts are bound without a copy: the statement is
// stepped before Insert returns.
template <class TKind>
class CRecordInserter {
public:
    explicit CRecordInserter(CStore& store)
        : m_store(store),
          m_columns(StoreColumns<TKind>()),
          m_insert(store.m_pDb, InsertSql<TKind>(m_columns)) {}

    // Returns false when the record could not be inserted, with SQLite's
    // reason in strFailure.
    bool Insert(const typename TKind::Data& data, CString& strFailure) {
        CRecordPrint print;
        BindRecord<TKind>(m_insert, m_columns, data, print, m_bound);
        const int nStep = m_insert.Step();
        if (nStep != SQLITE_DONE) {
            // SQLite's message belongs to the last call on the connection:
            // keep it before anything else runs.
            strFailure = sqlite3_errmsg(m_store.m_pDb);
            if (strFailure.IsEmpty()) {
                strFailure = "unknown error";
            }
            m_insert.Reset();
            return false;
        }
        m_insert.Reset();
        // The id column is the rowid: the id the record was stored under.
        const long long nId = sqlite3_last_insert_rowid(m_store.m_pDb);
        if constexpr (TKind::kAppId == AppAddress) {
            if (!m_store.DupKeys().Write(nId, data, false)) {
                strFailure = sqlite3_errmsg(m_store.m_pDb);
                return false;
            }
        }
        if (m_store.m_bLogImport) {
            m_store.LogRecord(nId, print.Value());
        }
        return true;
    }

    // Inserts the nCount records prepared one after the other at p (see
    // CRecordPreparer). Nothing points at the bytes once it returns.
    // Returns false as Insert does.
    bool InsertPrepared(const char* p, size_t nCount, CString& strFailure) {
        bool bOk = true;
        for (; bOk && nCount > 0; --nCount) {
            CPreparedTail tail;
            p = ReadPrepared(p, m_insert.Handle(), m_nParams, tail);
            bOk = Stepped(strFailure) &&
                  Filed(sqlite3_last_insert_rowid(m_store.m_pDb), tail, strFailure);
        }
        sqlite3_clear_bindings(m_insert.Handle());
        return bOk;
    }

    // Files a stored record that the save changed under its new hashes.
    bool Rekey(const typename TKind::Data& data) {
        if constexpr (TKind::kAppId == AppAddress) {
            if (!m_store.DupKeys().Write(data.m_nId, data, true)) {
                m_store.m_strSaveFailure = m_store.LastError();
                return false;
            }
        }
        return true;
    }

private:
    // Steps the bound insert. Returns true, or false with SQLite's reason in
    // strFailure.
    bool Stepped(CString& strFailure) {
        const int nStep = m_insert.Step();
        // Every parameter is bound again for the next record: no clearing.
        sqlite3_reset(m_insert.Handle());
        if (nStep == SQLITE_DONE) {
            return true;
        }
        strFailure = sqlite3_errmsg(m_store.m_pDb);
        if (strFailure.IsEmpty()) {
            strFailure = "unknown error";
        }
        return false;
    }

    // Files the record stored under nId: its hashes and its log entry.
    bool Filed(long long nId, const CPreparedTail& tail, CString& strFailure) {
        if constexpr (TKind::kAppId == AppAddress) {
            if (!m_store.DupKeys().WriteNew(nId, tail.hashes, tail.nHashes)) {
                strFailure = sqlite3_errmsg(m_store.m_pDb);
                return false;
            }
        }
        if (m_store.m_bLogImport) {
            m_store.LogRecord(nId, tail.nPrint);
        }
        return true;
    }

    CStore& m_store;
    const std::vector<StoreColumn<TKind>> m_columns;
    CStatement m_insert;
    CBoundTexts m_bound;
    const int m_nParams = static_cast<int>(m_columns.size()) + (TKind::kAppId == AppAddress);
};

// Makes what CRecordInserter::InsertPrepared reads of a record: the values
// BindRecord binds, their fingerprint and the record's duplicate hashes.
// One per worker thread of the insert queue.
template <class TKind>
class CRecordPreparer {
public:
    CRecordPreparer() : m_columns(StoreColumns<TKind>()) {}

    void Prepare(const typename TKind::Data& data, std::string& prepared) {
        CPreparedWriter writer(prepared);
        CRecordPrint print;
        BindRecord<TKind>(writer, m_columns, data, print, m_bound);
        uint32_t hashes[kMaxDuplicateHashes];
        int nHashes = 0;
        if constexpr (TKind::kAppId == AppAddress) {
            MakePersonKeys(data, m_keys);
            nHashes = DuplicateHashes(m_keys, hashes);
        }
        writer.End(print.Value(), hashes, nHashes);
    }

private:
    static_assert(kMaxDuplicateHashes <= kMaxPreparedHashes);

    const std::vector<StoreColumn<TKind>> m_columns;
    CBoundTexts m_bound;
    CPersonKeys m_keys;
};

// The table's sink while an import streams into the save: each record the
// table hands on goes through the insert queue (app/store/StoreInsertQueue.h)
// to the store's thread, which inserts it while the writer makes the next
// ones. From BeginSave to Finish the connection belongs to that thread; the
// UI thread uses it again only after WaitUntilIdle or Finish.
template <class TKind>
class CStoreSink : public IRecordSink<typename TKind::Data> {
public:
    explicit CStoreSink(CStore& store)
        : m_store(store),
          m_inserter(store),
          m_queue(
              [] {
                  auto pPreparer = std::make_shared<CRecordPreparer<TKind>>();
                  return [pPreparer](const typename TKind::Data& data, std::string& prepared) {
                      pPreparer->Prepare(data, prepared);
                  };
              },
              [this](const char* p, size_t nCount) {
                  return m_inserter.InsertPrepared(p, nCount, m_strFailure);
              }) {}

    void Take(const typename TKind::Data& data) override { m_queue.Push(data); }

    // Inserts what is still queued and ends the thread. Returns true when
    // every record went in; else the first failure's reason is the store's
    // save failure.
    bool Finish() {
        if (!m_queue.Finish()) {
            if (m_store.m_strSaveFailure.IsEmpty()) {
                m_store.m_strSaveFailure =
                    m_strFailure.IsEmpty() ? CString("unknown error") : m_strFailure;
            }
            return false;
        }
        return true;
    }

    void WaitUntilIdle() { m_queue.WaitUntilIdle(); }

private:
    CStore& m_store;
    CRecordInserter<TKind> m_inserter;  // the store's thread's
    CString m_strFailure;               // written by the store's thread alone
    CInsertQueue<typename TKind::Data> m_queue;
};

// Whether stored record data, which a merge changed, is in the file still as
// the hold's pass read it. Returns true when it is, or when the pass kept no
// fingerprint of it; false with the reason in strWhy when another command
// changed or removed it meanwhile, or when it cannot be read.
template <class TKind>
bool CStore::StillAsRead(CStoredPrints<TKind>& now, const typename TKind::Data& data,
                         CString& strWhy) {
    const auto it = m_readPrints.find(data.m_nId);
    if (it == m_readPrints.end()) {
        return true;
    }
    long long nNow = 0;
    const int nRead = now.Of(data.m_nId, nNow);
    if (nRead == SQLITE_ROW && nNow == it->second) {
        return true;
    }
    if (nRead != SQLITE_ROW && nRead != SQLITE_DONE) {
        strWhy = LastError();
        return false;
    }
    // The merge's values were worked out from the record as it was; saving
    // them now would undo the other command's change.
    strWhy.Format(
        "another ferry command %s record %ld (%s, %s) while this import waited to save; "
        "nothing was saved: run the import again to merge into the records as they are now",
        nRead == SQLITE_DONE ? "removed" : "changed", static_cast<long>(data.m_nId),
        data.m_strNameOnly.GetString(), data.m_strFirstOnly.GetString());
    return false;
}

StoreResult CStore::BeginWrite(CString& strError) {
    if (m_pDb == nullptr) {
        strError = "the database is not open";
        return StoreFailed;
    }
    if (m_bSaving) {
        return StoreOK;
    }
    // A pass that never took its last step still holds the read's snapshot,
    // and SQLite refuses the write lock to a snapshot older than the file
    // (SQLITE_BUSY_SNAPSHOT) whenever another command saved meanwhile.
    EndPasses();
    EndRead();
    m_bAwaitingWriteLock = true;
    const StoreResult nBegin = Exec("BEGIN IMMEDIATE", strError);
    m_bAwaitingWriteLock = false;
    if (nBegin != StoreOK) {
        strError = Reason(sqlite3_extended_errcode(m_pDb), "save to the database");
        return StoreFailed;
    }
    m_bInTransaction = true;
    m_bSaving = true;
    m_strSaveFailure.Empty();
    return StoreOK;
}

template <class TKind>
StoreResult CStore::StreamInto(typename TKind::Table& table, int nExpected, CString& strError) {
    const StoreResult nBegin = BeginWrite(strError);
    if (nBegin != StoreOK) {
        return nBegin;
    }
    // What the table holds now, under the lock: another command may have
    // saved records since the load, and the limit and the ids follow them.
    long long nCount = 0;
    long long nLastId = 0;
    {
        // Finished before the index may be dropped, which no running
        // statement may see.
        if (!RecountRecords(TKind::kStoreTable, TKind::kAppId == AppAddress ? 0 : 1, nCount,
                            nLastId)) {
            strError = Reason(sqlite3_extended_errcode(m_pDb), "save to the database");
            EndRead();
            m_bSaving = false;
            return StoreFailed;
        }
    }
    const int nStored = ClampInt(nCount);
    IRecordSource<typename TKind::Data>* pSource = nullptr;
    if constexpr (TKind::kAppId == AppAddress) {
        pSource = m_pAddressSource.get();
    } else {
        pSource = m_pMemoSource.get();
    }
    table.SetSource(pSource, nStored, static_cast<long>(nLastId));
    m_nLoadedCount[TKind::kAppId == AppAddress ? 0 : 1] = nStored;
    if constexpr (TKind::kAppId == AppAddress) {
        m_nStoredLastId = nLastId;
        if (nExpected >= nStored && nExpected > 1000) {
            // The duplicate check then reads the stored records once (they
            // are fewer than the import's) instead of by hash.
            CString strDrop = "DROP INDEX ";
            strDrop += kNameIndex;
            strDrop += "; DROP INDEX IF EXISTS ";
            strDrop += kDupHashIndex;
            if (Exec(strDrop, strError) != StoreOK) {
                EndRead();
                m_bSaving = false;
                return StoreFailed;
            }
            m_bIndexDropped = true;
        } else if (nStored > 0) {
            // The index is kept up record by record: with a cache of 16 MB its
            // pages are read and written once instead of again and again
            // (measured: a 10 MB import into a table of 500,000 records,
            // 0.54 s with SQLite's 2 MB, 0.46 s with 16 MB).
            Exec("PRAGMA cache_size = -16384", strError);
        }
        if (nExpected > 1000 && !DropInsertTrigger(strError)) {
            EndRead();
            m_bSaving = false;
            return StoreFailed;
        }
        DupKeys();  // made here, before the sink's thread uses it
        auto pSink = std::make_unique<CStoreSink<AddressKind>>(*this);
        table.SetSink(pSink.get());
        m_pAddressSink = std::move(pSink);
    } else {
        auto pSink = std::make_unique<CStoreSink<MemoKind>>(*this);
        table.SetSink(pSink.get());
        m_pMemoSink = std::move(pSink);
    }
    return StoreOK;
}

StoreResult CStore::BeginSave(CAddressTable& table, int nExpected, CString& strError) {
    return StreamInto<AddressKind>(table, nExpected, strError);
}

StoreResult CStore::BeginSave(CMemoTable& table, int nExpected, CString& strError) {
    return StreamInto<MemoKind>(table, nExpected, strError);
}

bool CStore::FinishInserts() {
    // Both, whatever the first says: each thread must end before the
    // connection is used here again.
    bool bOk = true;
    if (m_pAddressSink != nullptr) {
        bOk = static_cast<CStoreSink<AddressKind>*>(m_pAddressSink.get())->Finish();
    }
    if (m_pMemoSink != nullptr) {
        bOk = static_cast<CStoreSink<MemoKind>*>(m_pMemoSink.get())->Finish() && bOk;
    }
    if (bOk && !m_strInsertTrigger.IsEmpty()) {
        // Before the held records, which the trigger must see.
        CString strError;
        if (Exec(m_strInsertTrigger, strError) != StoreOK) {
            m_strSaveFailure = strError;
            bOk = false;
        }
        m_strInsertTrigger.Empty();
    }
    return bOk;
}

// The trigger that marks a record inserted without a name key (by the
// sqlite3 shell) for its duplicate hashes. The store's own inserts always
// carry a key, so it never fires for them, yet SQLite runs it for every row
// (a fifth of the store thread's work on a large import). It is dropped for
// the queued inserts (streamed, or many held ones), in the save's
// transaction, and made again from its own definition after them; a save
// that fails rolls both back.
bool CStore::DropInsertTrigger(CString& strError) {
    CString strSql;
    {
        CStatement trigger(m_pDb,
                           "SELECT sql FROM sqlite_master WHERE type = 'trigger' AND "
                           "name = 'address_record_dup_added'");
        if (trigger.Step() != SQLITE_ROW) {
            return true;  // not there: nothing to keep
        }
        strSql = trigger.ColumnString(0);
    }
    if (Exec("DROP TRIGGER address_record_dup_added", strError) != StoreOK) {
        return false;
    }
    m_strInsertTrigger = strSql;
    return true;
}

void CStore::WaitForInserts() {
    if (m_pAddressSink != nullptr) {
        static_cast<CStoreSink<AddressKind>*>(m_pAddressSink.get())->WaitUntilIdle();
    }
    if (m_pMemoSink != nullptr) {
        static_cast<CStoreSink<MemoKind>*>(m_pMemoSink.get())->WaitUntilIdle();
    }
}

CDupKeyWriter& CStore::DupKeys() {
    if (m_pDupKeys == nullptr) {
        m_pDupKeys = std::make_unique<CDupKeyWriter>(m_pDb, !m_bIndexDropped, m_nLoadedCount[0]);
    }
    return *m_pDupKeys;
}

void CStore::EndSave() {
    m_pDupKeys.reset();
    m_pAddressSink.reset();
    m_pMemoSink.reset();
    m_bSaving = false;
    m_bIndexDropped = false;
    m_strInsertTrigger.Empty();
}

// The steps of SaveChanges. Each returns true, or false with the first
// failure's reason kept in m_strSaveFailure: SQLite's message belongs to the
// last call on the connection, and preparing the next statement clears it.

bool CStore::StepSave(CStatement& statement) {
    const bool bDone = statement.Step() == SQLITE_DONE;
    if (!bDone && m_strSaveFailure.IsEmpty()) {
        m_strSaveFailure = LastError();
    }
    statement.Reset();
    return bDone;
}

IJobProgress* CStore::BeginSavingProgress(const CAddressTable* pAddress, const CMemoTable* pMemo) {
    if (m_pProgress == nullptr) {
        return nullptr;
    }
    long long nHeld = 0;
    if (pAddress != nullptr) {
        nHeld += pAddress->GetRecordCount() - pAddress->GetHeldStart();
    }
    if (pMemo != nullptr) {
        nHeld += pMemo->GetRecordCount() - pMemo->GetHeldStart();
    }
    if (nHeld <= 1) {
        return nullptr;  // not worth showing
    }
    m_pProgress->OnProgress(JobSaving, 0, nHeld);
    return m_pProgress;
}

template <class TKind>
bool CStore::HasRoomFor(typename TKind::Table& table, bool bStreamed) {
    // Another command may have added records since the load: the limit
    // holds for what the table holds now. A streamed save counted under
    // the lock already.
    const int nLoaded = m_nLoadedCount[TKind::kAppId == AppAddress ? 0 : 1];
    const int nAdded = table.GetAddedCount();
    if (bStreamed || nAdded == 0 || table.GetMaxRecords() < 0) {
        return true;
    }
    CString strCount = "SELECT count(*) FROM ";
    strCount += TKind::kStoreTable;
    CStatement count(m_pDb, strCount);
    if (count.Step() != SQLITE_ROW) {
        m_strSaveFailure = LastError();
        return false;
    }
    const long long nNow = count.ColumnInt(0);
    if (nNow != nLoaded && nNow + nAdded > table.GetMaxRecords()) {
        m_strSaveFailure.Format(
            "another command added records to the %s table meanwhile, and these would "
            "take it past its limit of %d records",
            TKind::kName, table.GetMaxRecords());
        return false;
    }
    return true;
}

namespace {

// Copies a row as it was into the import's merge log, for undo;
// WriteImportLog gives it its import.
template <class TKind>
CString KeepRowSql(const std::vector<StoreColumn<TKind>>& columns) {
    CString strKeep = "INSERT INTO import_merge (import_id, fingerprint, ";
    strKeep += ColumnList(columns);
    strKeep += ") SELECT 0, 0, ";
    strKeep += ColumnList(columns);
    strKeep += " FROM ";
    strKeep += TKind::kStoreTable;
    strKeep += " WHERE id = ?";
    return strKeep;
}

}  // namespace

template <class TKind>
bool CStore::SaveHeldRecords(typename TKind::Table& table, bool bStreamed, IJobProgress* pSaving,
                             long long& nSaved) {
    if (!HasRoomFor<TKind>(table, bStreamed)) {
        return false;
    }
    CRecordInserter<TKind> inserter(*this);
    // The held records a merging import changed replace their rows.
    const std::vector<StoreColumn<TKind>> columns = StoreColumns<TKind>();
    std::unique_ptr<CStatement> pUpdate;
    std::unique_ptr<CStatement> pKeep;
    if (table.GetChangedCount() > 0) {
        pUpdate = std::make_unique<CStatement>(m_pDb, UpdateSql<TKind>(columns));
        if (m_bLogImport && TKind::kAppId == AppAddress) {
            pKeep = std::make_unique<CStatement>(m_pDb, KeepRowSql<TKind>(columns));
        }
    }
    // The records a merge changes were read by the hold's pass, which
    // kept their fingerprints: each must still be as it was read.
    std::unique_ptr<CStoredPrints<AddressKind>> pNow;
    if (TKind::kAppId == AppAddress && pUpdate != nullptr && !m_readPrints.empty()) {
        pNow = std::make_unique<CStoredPrints<AddressKind>>(m_pDb);
    }
    if (pUpdate == nullptr && table.GetRecordCount() - table.GetHeldStart() > 1000) {
        return InsertHeldRecords<TKind>(table, pSaving, nSaved);
    }
    bool bOk = true;
    CBoundTexts bound;
    for (int i = table.GetHeldStart(); bOk && i < table.GetRecordCount(); ++i) {
        const typename TKind::Data* pData = table.GetRecordData(i);
        if (pData != nullptr && pData->m_bAdded) {
            bOk = inserter.Insert(*pData, m_strSaveFailure);
        } else if (pData != nullptr && pData->m_bChanged && pUpdate != nullptr) {
            if constexpr (TKind::kAppId == AppAddress) {
                if (pNow != nullptr && !StillAsRead(*pNow, *pData, m_strSaveFailure)) {
                    return false;
                }
            }
            CRecordPrint print;
            BindRecord<TKind>(*pUpdate, columns, *pData, print, bound);
            pUpdate->BindInt(1, pData->m_nId);  // the row to change, not a new id
            if (pKeep != nullptr) {
                pKeep->BindInt(1, pData->m_nId);
                bOk = StepSave(*pKeep);
                m_merged.push_back({pData->m_nId, print.Value()});
            }
            bOk = bOk && StepSave(*pUpdate) && inserter.Rekey(*pData);
        }
        if (pSaving != nullptr) {
            pSaving->OnProgress(JobSaving, ++nSaved, 0);
        }
    }
    // The stored records a merge found by key and changed, held beside the
    // table's numbered records.
    for (const auto& [nId, held] : table.GetHeldStored()) {
        if (!bOk) {
            break;
        }
        if (!held.m_bChanged || pUpdate == nullptr) {
            continue;
        }
        if constexpr (TKind::kAppId == AppAddress) {
            if (pNow != nullptr && !StillAsRead(*pNow, held, m_strSaveFailure)) {
                return false;
            }
        }
        CRecordPrint print;
        BindRecord<TKind>(*pUpdate, columns, held, print, bound);
        pUpdate->BindInt(1, nId);
        if (pKeep != nullptr) {
            pKeep->BindInt(1, nId);
            bOk = StepSave(*pKeep);
            m_merged.push_back({nId, print.Value()});
        }
        bOk = bOk && StepSave(*pUpdate) && inserter.Rekey(held);
    }
    return bOk;
}

// Many new records and no changed one (a vCard or LDIF import, an import
// that asked questions): they go through the insert queue as a streamed
// import's do, so that the workers prepare them and the store's thread
// inserts them while this thread packs the next ones.
template <class TKind>
bool CStore::InsertHeldRecords(typename TKind::Table& table, IJobProgress* pSaving,
                               long long& nSaved) {
    if constexpr (TKind::kAppId == AppAddress) {
        if (!DropInsertTrigger(m_strSaveFailure)) {
            return false;
        }
        DupKeys();  // made here, before the sink's thread uses it
    }
    bool bOk = true;
    {
        // The connection is the sink's thread's until Finish.
        CStoreSink<TKind> sink(*this);
        for (int i = table.GetHeldStart(); i < table.GetRecordCount(); ++i) {
            const typename TKind::Data* pData = table.GetRecordData(i);
            if (pData != nullptr && pData->m_bAdded) {
                sink.Take(*pData);
            }
            if (pSaving != nullptr) {
                pSaving->OnProgress(JobSaving, ++nSaved, 0);
            }
        }
        bOk = sink.Finish();
    }
    if (bOk && !m_strInsertTrigger.IsEmpty()) {
        bOk = Exec(m_strInsertTrigger, m_strSaveFailure) == StoreOK;
    }
    m_strInsertTrigger.Empty();
    return bOk;
}

bool CStore::SaveAddressExtras(CAddressTable& table) {
    if (m_pDupKeys != nullptr && !m_pDupKeys->Flush()) {
        m_strSaveFailure = LastError();
        return false;
    }
    if (m_bIndexDropped) {
        // The build's sort may use helper threads: 0.52 s alone, 0.42 s
        // with four, for an index of 480,000 records (8 MB more). Eight are
        // no faster, and more sorting memory is slower (its larger runs are
        // merged on one thread): SQLite's 2 MB stays.
        CString strIgnored;
        Exec("PRAGMA threads = 4", strIgnored);  // a speed-up only; the build works without
        if (Exec(kNameIndexSql, m_strSaveFailure) != StoreOK ||
            Exec(kDupHashIndexSql, m_strSaveFailure) != StoreOK) {
            return false;
        }
    }
    CStatement label(m_pDb, "INSERT OR REPLACE INTO custom_label (n, label) VALUES (?, ?)");
    for (int n = 1; n <= RecCustomCount; ++n) {
        const CString strLabel = table.GetCustomLabel(n);
        if (strLabel == m_strCustomLabels[n - 1]) {
            continue;
        }
        label.BindInt(1, n);
        label.BindText(2, strLabel);
        if (!StepSave(label)) {
            return false;
        }
    }
    return true;
}

// The categories an import created. A plain insert: should another command
// have filled the same slot since the load, the save fails whole rather than
// give our records its category.
template <class TKind>
bool CStore::SaveNewCategories(typename TKind::Table& table) {
    const CString* pLoaded = m_strCategories[TKind::kAppId == AppAddress ? 0 : 1];
    CStatement insert(m_pDb, "INSERT INTO category (record_table, idx, name) VALUES (?, ?, ?)");
    for (int nIndex = 1; nIndex < RecCategoryCount; ++nIndex) {
        CCategory* pCategory = nullptr;
        if (table.GetCategoryManager()->FindIndex(nIndex, pCategory) != CatOK ||
            pCategory == nullptr || !pLoaded[nIndex].IsEmpty()) {
            continue;
        }
        insert.BindName(1, TKind::kName);
        insert.BindInt(2, nIndex);
        insert.BindText(3, pCategory->GetName());
        if (!StepSave(insert)) {
            return false;
        }
        m_newCategories.push_back({TKind::kName, nIndex, pCategory->GetName()});
    }
    return true;
}

bool CStore::SaveSettings(const CSettingsMap& changedSettings) {
    CStatement upsert(m_pDb,
                      "INSERT OR REPLACE INTO setting (section, key, value) VALUES (?, ?, ?)");
    for (const auto& [key, strValue] : changedSettings) {
        upsert.BindSettingText(1, key.first);
        upsert.BindSettingText(2, key.second);
        upsert.BindSettingText(3, strValue);
        if (!StepSave(upsert)) {
            return false;
        }
    }
    return true;
}

StoreResult CStore::SaveChanges(CAddressTable* pAddress, CMemoTable* pMemo,
                                const CSettingsMap& changedSettings, CString& strError) {
    const bool bStreamed = m_bSaving;
    EndLookups();  // their snapshot would hold the commit's checkpoint back
    const StoreResult nBegin = BeginWrite(strError);
    if (nBegin != StoreOK) {
        return nBegin;
    }
    // The records handed on as they were made go in first; one may have
    // failed already.
    if (pAddress != nullptr) {
        pAddress->SetSink(nullptr);
    }
    if (pMemo != nullptr) {
        pMemo->SetSink(nullptr);
    }
    bool bOk = FinishInserts() && m_strSaveFailure.IsEmpty();
    // The records that waited in the tables are saved now; those handed on
    // as they were made showed in the import's own progress.
    IJobProgress* pSaving = BeginSavingProgress(pAddress, pMemo);
    long long nSaved = 0;
    if (pAddress != nullptr) {
        bOk = bOk && SaveHeldRecords<AddressKind>(*pAddress, bStreamed, pSaving, nSaved) &&
              SaveAddressExtras(*pAddress);
    }
    if (pMemo != nullptr) {
        bOk = bOk && SaveHeldRecords<MemoKind>(*pMemo, bStreamed, pSaving, nSaved);
    }
    m_newCategories.clear();
    bOk = bOk && (pAddress == nullptr || SaveNewCategories<AddressKind>(*pAddress)) &&
          (pMemo == nullptr || SaveNewCategories<MemoKind>(*pMemo)) &&
          (!m_bLogImport || WriteImportLog(pAddress, m_strSaveFailure)) &&
          SaveSettings(changedSettings);
    // One commit for the records, their indexes and the log of the import,
    // so that a crash leaves all or nothing. A save larger than the cache
    // costs two more passes over its log here: the commit re-reads it (SQLite
    // checksums again from the first page written twice, and a root page
    // always is), and the checkpoint after it copies it into the file.
    if (bOk && sqlite3_exec(m_pDb, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        m_strSaveFailure = LastError();
        bOk = false;
    }
    if (pSaving != nullptr) {
        pSaving->OnPhaseEnd(JobSaving);
    }
    return FinishSave(bOk, strError);
}

StoreResult CStore::FinishSave(bool bOk, CString& strError) {
    const CString strReason = m_strSaveFailure;
    m_lastImported.clear();
    if (bOk && m_bLogImport) {
        for (const CLoggedRecord& logged : m_logged) {
            m_lastImported.push_back(logged.nId);
        }
    }
    m_bLogImport = false;
    m_logged.clear();
    m_merged.clear();
    m_readPrints.clear();
    EndSave();
    if (bOk) {
        m_bInTransaction = false;
        Checkpoint();
    }
    if (!bOk) {
        strError.Format("cannot save to the database %s: %s", m_strPath.GetString(),
                        strReason.GetString());
        EndRead();
        return StoreFailed;
    }
    m_bInTransaction = false;
    return StoreOK;
}
