// The store's records and labels: the tables' labels and categories, the
// source that hands the stored records to a table's iterator, and the save
// of what an import added.

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/store/Store.h"
#include "app/store/StoreColumns.h"
#include "app/store/StoreDupKeys.h"
#include "app/store/StoreSchema.h"
#include "app/store/StoreStatement.h"
#include "app/store/StoreText.h"
#include "app/store/StoreThreadedPass.h"
#include "host/RecTable.h"
#include "import/DuplicateIndex.h"
#include "import/RecordKinds.h"

using namespace store_detail;

namespace {

// Fills data from the current row of a SELECT of columns (a statement, or a
// row a threaded pass read).
template <class TKind, class TRow>
void ReadRecord(const TRow& select, const std::vector<StoreColumn<TKind>>& columns,
                const typename TKind::Table& table, typename TKind::Data& data) {
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const StoreColumn<TKind>& column = columns[c];
        switch (column.kind) {
            case ColumnId:
                data.m_nId = static_cast<long>(select.ColumnInt(c));
                break;
            case ColumnCategory:
                data.m_nCategoryId = ClampInt(select.ColumnInt(c));
                break;
            case ColumnPrivate:
                data.m_bPrivate = select.ColumnInt(c) != 0;
                break;
            case ColumnDeleted:
                data.m_bDeleted = select.ColumnInt(c) != 0;
                break;
            case ColumnArchived:
                data.m_bArchived = select.ColumnInt(c) != 0;
                break;
            case ColumnText:
                FromStoredText(select.ColumnType(c), select.ColumnBlob(c), select.ColumnBytes(c),
                               *TKind::Text(data, *column.pField));
                break;
            case ColumnPhoneLabel:
                if constexpr (TKind::kAppId == AppAddress) {
                    const int nSlot = column.pField->slot;
                    const long long nLabel = select.ColumnInt(c);
                    // A label id the table does not have falls back to the slot's default.
                    data.m_nPhoneLabelID[nSlot - 1] =
                        nLabel >= 0 && nLabel < table.GetPhoneLabelCount()
                            ? static_cast<long>(nLabel)
                            : table.GetDefaultPhoneLabelID(nSlot);
                }
                break;
            case ColumnDisplayPhone:
                if constexpr (TKind::kAppId == AppAddress) {
                    const long long nDisplay = select.ColumnInt(c);
                    data.m_nDisplayPhone =
                        nDisplay >= 1 && nDisplay <= RecPhoneCount ? static_cast<int>(nDisplay) : 1;
                }
                break;
        }
    }
}

}  // namespace

// The stored records of one kind, read from the file as a table's iterator
// reaches them, in the read transaction of the load.
template <class TKind>
class CStoreSource : public IRecordSource<typename TKind::Data> {
public:
    CStoreSource(CStore& store, const typename TKind::Table& table)
        : m_store(store), m_table(table), m_columns(StoreColumns<TKind>()) {}

    int Rewind(bool bByLastName) override {
        // While an import streams, the connection is the store's thread's.
        m_store.WaitForInserts();
        m_pPassColumns = &m_columns;
        if (TKind::kAppId == AppAddress && bByLastName && m_store.m_bListingOnly) {
            if (m_listingColumns.empty()) {
                for (const StoreColumn<TKind>& column : m_columns) {
                    if (IsListingColumn(column)) {
                        m_listingColumns.push_back(column);
                    }
                }
            }
            m_pPassColumns = &m_listingColumns;
        }
        m_pThreaded.reset();
        m_pSelect.reset();
        if (TKind::kAppId == AppAddress && bByLastName) {
            std::vector<bool> textColumns;
            for (const StoreColumn<TKind>& column : *m_pPassColumns) {
                textColumns.push_back(column.kind == ColumnText);
            }
            m_pThreaded = m_store.StartThreadedPass(TKind::kStoreTable, ColumnList(*m_pPassColumns),
                                                    textColumns, m_store.m_nLoadedCount[0]);
            if (m_pThreaded != nullptr) {
                return 0;
            }
        }
        CString strSql = "SELECT ";
        strSql += ColumnList(*m_pPassColumns);
        strSql += " FROM ";
        strSql += TKind::kStoreTable;
        strSql += " ORDER BY ";
        strSql += TKind::kAppId == AppAddress && bByLastName ? kAddressNameOrder : "id";
        m_pSelect = std::make_unique<CStatement>(m_store.m_pDb, strSql);
        if (!m_pSelect->IsValid()) {
            m_store.NoteReadFailure(sqlite3_extended_errcode(m_store.m_pDb));
            m_pSelect.reset();
            return 1;
        }
        return 0;
    }

    int Next(typename TKind::Data& data) override {
        if (m_pThreaded != nullptr) {
            const CPackedRow* pRow = nullptr;
            const int nNext = m_pThreaded->Next(pRow);
            if (nNext == 0) {
                ReadRecord<TKind>(*pRow, *m_pPassColumns, m_table, data);
                return 0;
            }
            if (nNext == 2) {
                m_store.NoteReadFailure(m_pThreaded->FailureCode(),
                                        m_pThreaded->FailureMessage().c_str());
            }
            m_pThreaded.reset();
            return 1;
        }
        if (m_pSelect == nullptr) {
            return 1;
        }
        m_store.WaitForInserts();
        const int nStep = m_pSelect->Step();
        if (nStep == SQLITE_ROW) {
            ReadRecord<TKind>(*m_pSelect, *m_pPassColumns, m_table, data);
            if (TKind::kAppId == AppAddress && m_store.m_bKeepPrints &&
                m_pPassColumns == &m_columns) {
                m_store.m_readPrints[data.m_nId] = RowPrint(m_pSelect->Handle());
            }
            return 0;
        }
        if (nStep != SQLITE_DONE) {
            m_store.NoteReadFailure(nStep);
        }
        m_pSelect.reset();
        return 1;
    }

    void EndPass() override {
        m_pThreaded.reset();
        if (m_pSelect != nullptr) {
            m_store.WaitForInserts();
            m_pSelect.reset();
        }
    }

    bool CanFindByKeys() override {
        if constexpr (TKind::kAppId != AppAddress) {
            return false;
        } else {
            // A save that rebuilds the index by hash at its end has none now.
            // The lookups that follow read what is committed now, in the
            // same transaction as this check.
            bool bFormDiffers = false;
            m_store.EndLookups();
            return !m_store.m_bIndexDropped && BeginLookups() &&
                   DupKeysCurrent(m_store.LookupDb(), bFormDiffers);
        }
    }

    int FindByKeys(const uint32_t* pKeys, int nKeys, std::vector<typename TKind::Data>& found,
                   const std::function<bool(const typename TKind::Data&)>* pEnough) override {
        found.clear();
        if (TKind::kAppId != AppAddress || nKeys <= 0) {
            return nKeys <= 0 ? 0 : 1;
        }
        sqlite3* pLookup = m_store.LookupDb();
        if (pLookup == nullptr || !BeginLookups()) {
            return 1;
        }
        if (m_pFindIds == nullptr) {
            // Only the records the table counts, not the ones a streamed save
            // has added since. Each hash alone, then each record by its id:
            // one statement with both (an IN list of hashes under an IN
            // subquery) built two temporary tables a lookup.
            m_pFindIds = std::make_unique<CStatement>(
                pLookup, m_bAskRecent
                             ? "SELECT id FROM address_dup_key WHERE hash = ?1 AND id <= ?2"
                               " UNION ALL SELECT id FROM address_dup_key_recent WHERE hash = ?1 "
                               "AND id <= ?2"
                             : "SELECT id FROM address_dup_key WHERE hash = ?1 AND id <= ?2");
            CString strSql = "SELECT ";
            strSql += ColumnList(m_columns);
            strSql += " FROM address_record WHERE id = ?1";
            m_pFind = std::make_unique<CStatement>(pLookup, strSql);
        }
        m_ids.clear();
        int nStep = SQLITE_DONE;
        for (int k = 0; k < nKeys && nStep == SQLITE_DONE; ++k) {
            if (std::find(pKeys, pKeys + k, pKeys[k]) != pKeys + k) {
                continue;  // a repeated key finds nothing more
            }
            CStatement& ids = *m_pFindIds;
            ids.BindInt(1, pKeys[k]);
            ids.BindInt(2, m_store.m_nStoredLastId);
            while ((nStep = ids.Step()) == SQLITE_ROW) {
                m_ids.push_back(ids.ColumnInt(0));
            }
            ids.Reset();
        }
        // In id order, which is the order of a pass.
        std::sort(m_ids.begin(), m_ids.end());
        m_ids.erase(std::unique(m_ids.begin(), m_ids.end()), m_ids.end());
        CStatement& find = *m_pFind;
        size_t nFound = 0;
        for (size_t i = 0; i < m_ids.size() && nStep == SQLITE_DONE; ++i) {
            find.BindInt(1, m_ids[i]);
            nStep = find.Step();
            if (nStep == SQLITE_ROW) {
                if (found.size() <= nFound) {
                    found.emplace_back();
                }
                typename TKind::Data& data = found[nFound++];
                ReadRecord<TKind>(find, m_columns, m_table, data);
                if (m_store.m_bKeepPrints) {
                    m_store.m_readPrints[data.m_nId] = RowPrint(find.Handle());
                }
                nStep = find.Step();  // the id is the key: SQLITE_DONE
                if (nStep == SQLITE_DONE && pEnough != nullptr && (*pEnough)(data)) {
                    find.Reset();
                    break;  // the later ones are not wanted
                }
            }
            find.Reset();
        }
        found.resize(nFound);
        if (nStep != SQLITE_DONE) {
            m_store.NoteReadFailure(nStep);
            found.clear();
            return 1;
        }
        return 0;
    }

private:
    // Opens the lookups' transaction unless it is open. A recent table with
    // no row (after a move, or before the first save) stays so while the
    // transaction lasts, and is not asked then. Returns true, or false when
    // the lookups cannot be had.
    bool BeginLookups() {
        sqlite3* pLookup = m_store.LookupDb();
        if (pLookup == nullptr) {
            return false;
        }
        if (sqlite3_get_autocommit(pLookup) == 0) {
            return true;
        }
        if (!m_store.HoldLookups()) {
            return false;
        }
        CStatement recent(pLookup, "SELECT 1 FROM address_dup_key_recent LIMIT 1");
        const bool bRecent = recent.Step() != SQLITE_DONE;
        if (bRecent != m_bAskRecent) {
            m_pFindIds.reset();
            m_bAskRecent = bRecent;
        }
        return true;
    }

    CStore& m_store;
    const typename TKind::Table& m_table;
    const std::vector<StoreColumn<TKind>> m_columns;
    std::unique_ptr<CStatement> m_pSelect;
    std::unique_ptr<CThreadedPass> m_pThreaded;  // a pass read on threads, instead of m_pSelect
    // FindByKeys' statements, prepared at its first use, and its ids.
    std::unique_ptr<CStatement> m_pFindIds;
    std::unique_ptr<CStatement> m_pFind;
    bool m_bAskRecent = true;  // the recent table had rows when the lookups began
    std::vector<long long> m_ids;
    // What a short listing shows (CStore::ReadListingFieldsOnly).
    static bool IsListingColumn(const StoreColumn<TKind>& column) {
        if (column.kind != ColumnText) {
            return true;  // the id, the flags, the phones' labels, the shown slot
        }
        const std::string_view name = column.pField->column;
        return column.pField->kind == FieldPhone || name == "last_name" || name == "first_name" ||
               name == "company";
    }
    std::vector<StoreColumn<TKind>> m_listingColumns;
    const std::vector<StoreColumn<TKind>>* m_pPassColumns = &m_columns;
};

bool CStore::CountRecords(const char* pszTable, long long& nCount, long long& nLastId) {
    // Two statements: together, max(id) would walk every row with count(*)
    // instead of reading the last one.
    CString strCount = "SELECT count(*) FROM ";
    strCount += pszTable;
    CString strLast = "SELECT ifnull(max(id), 0) FROM ";
    strLast += pszTable;
    CStatement count(m_pDb, strCount);
    CStatement last(m_pDb, strLast);
    if (count.Step() != SQLITE_ROW || last.Step() != SQLITE_ROW) {
        return false;
    }
    nCount = count.ColumnInt(0);
    nLastId = last.ColumnInt(0);
    return true;
}

bool CStore::RecountRecords(const char* pszTable, int nKind, long long& nCount,
                            long long& nLastId) {
    // Another connection's commit changes the data version, this one's own
    // writes its count of changes.
    if (m_nCountedVersion[nKind] >= 0 && DataVersion() == m_nCountedVersion[nKind] &&
        sqlite3_total_changes64(m_pDb) == m_nCountedChanges[nKind]) {
        nCount = m_nCounted[nKind][0];
        nLastId = m_nCounted[nKind][1];
        return true;
    }
    return CountRecords(pszTable, nCount, nLastId);
}

void CStore::EndPasses() {
    if (m_pAddressSource != nullptr) {
        m_pAddressSource->EndPass();
    }
    if (m_pMemoSource != nullptr) {
        m_pMemoSource->EndPass();
    }
}

void CStore::NoteReadFailure(int nCode, const char* pszMessage) {
    if (m_nReadFailure == 0) {
        m_nReadFailure = nCode;
        m_strReadFailure = Reason(nCode, "read the database", pszMessage);
    }
}

StoreResult CStore::GetReadFailure(CString& strError) const {
    if (m_nReadFailure == 0) {
        return StoreOK;
    }
    strError = m_strReadFailure;
    const int nPrimary = m_nReadFailure & 0xFF;
    return nPrimary == SQLITE_CORRUPT || nPrimary == SQLITE_NOTADB ? StoreCorrupt : StoreFailed;
}

template <class TKind>
StoreResult CStore::LoadRecords(typename TKind::Table& table, CString& strError) {
    {
        CStatement select(m_pDb, "SELECT idx, name FROM category WHERE record_table = ?");
        select.BindName(1, TKind::kName);
        int nStep;
        while ((nStep = select.Step()) == SQLITE_ROW) {
            table.GetCategoryManager()->SetCategory(ClampInt(select.ColumnInt(0)),
                                                    select.ColumnText(1));
        }
        if (nStep != SQLITE_DONE) {
            strError = Reason(sqlite3_extended_errcode(m_pDb), "read the database");
            return StoreFailed;
        }
        CString* pLoaded = m_strCategories[TKind::kAppId == AppAddress ? 0 : 1];
        for (int nIndex = 0; nIndex < RecCategoryCount; ++nIndex) {
            CCategory* pCategory = nullptr;
            pLoaded[nIndex] =
                table.GetCategoryManager()->FindIndex(nIndex, pCategory) == CatOK && pCategory
                    ? pCategory->GetName()
                    : CString();
        }
    }
    long long nCount = 0;
    long long nLastId = 0;
    if (!CountRecords(TKind::kStoreTable, nCount, nLastId)) {
        strError = Reason(sqlite3_extended_errcode(m_pDb), "read the database");
        return StoreFailed;
    }
    const int nKind = TKind::kAppId == AppAddress ? 0 : 1;
    m_nCounted[nKind][0] = nCount;
    m_nCounted[nKind][1] = nLastId;
    m_nCountedVersion[nKind] = DataVersion();
    m_nCountedChanges[nKind] = sqlite3_total_changes64(m_pDb);
    auto pSource = std::make_unique<CStoreSource<TKind>>(*this, table);
    table.SetSource(pSource.get(), ClampInt(nCount), static_cast<long>(nLastId));
    if constexpr (TKind::kAppId == AppAddress) {
        m_nStoredLastId = nLastId;
    }
    if constexpr (TKind::kAppId == AppAddress) {
        m_pAddressSource = std::move(pSource);
    } else {
        m_pMemoSource = std::move(pSource);
    }
    table.SetMaxRecords(m_nMaxRecords);
    m_nLoadedCount[TKind::kAppId == AppAddress ? 0 : 1] = table.GetRecordCount();
    return StoreOK;
}

StoreResult CStore::LoadAddressTable(CAddressTable& table, CString& strError) {
    {
        std::vector<CString> labels;
        CStatement select(m_pDb, "SELECT id, label FROM phone_label ORDER BY id");
        int nStep;
        while ((nStep = select.Step()) == SQLITE_ROW) {
            // Ids are positions in the table's list: a gap in the stored ids
            // keeps its place with an empty label.
            const long long nId = select.ColumnInt(0);
            if (nId < 0 || nId > 255) {
                continue;
            }
            if (nId >= static_cast<long long>(labels.size())) {
                labels.resize(nId + 1);
            }
            labels[nId] = select.ColumnText(1);
        }
        if (nStep != SQLITE_DONE) {
            strError = Reason(sqlite3_extended_errcode(m_pDb), "read the database");
            return StoreFailed;
        }
        if (!labels.empty()) {
            table.SetPhoneLabels(labels);  // refuses only an empty list
        }
    }
    {
        CStatement select(m_pDb, "SELECT slot, label_id FROM phone_slot");
        int nStep;
        while ((nStep = select.Step()) == SQLITE_ROW) {
            // A slot or id the table does not know keeps the table's default.
            table.SetDefaultPhoneLabelID(ClampInt(select.ColumnInt(0)),
                                         ClampInt(select.ColumnInt(1)));
        }
        if (nStep != SQLITE_DONE) {
            strError = Reason(sqlite3_extended_errcode(m_pDb), "read the database");
            return StoreFailed;
        }
    }
    {
        CStatement select(m_pDb, "SELECT n, label FROM custom_label");
        int nStep;
        while ((nStep = select.Step()) == SQLITE_ROW) {
            table.SetCustomLabel(ClampInt(select.ColumnInt(0)), select.ColumnText(1));
        }
        if (nStep != SQLITE_DONE) {
            strError = Reason(sqlite3_extended_errcode(m_pDb), "read the database");
            return StoreFailed;
        }
        for (int n = 1; n <= RecCustomCount; ++n) {
            m_strCustomLabels[n - 1] = table.GetCustomLabel(n);
        }
    }
    return LoadRecords<AddressKind>(table, strError);
}

StoreResult CStore::LoadMemoTable(CMemoTable& table, CString& strError) {
    return LoadRecords<MemoKind>(table, strError);
}
