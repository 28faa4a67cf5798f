// The store's records and labels: loading them into the tables, and saving
// what an import added.

#include <sqlite3.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/Progress.h"
#include "app/Store.h"
#include "app/StoreColumns.h"
#include "app/StoreStatement.h"
#include "host/RecTable.h"
#include "import/RecordKinds.h"

using namespace store_detail;

namespace {

// Fills data from the current row of a SELECT of columns.
template <class TKind>
void ReadRecord(const CStatement& select, const std::vector<StoreColumn<TKind>>& columns,
                const typename TKind::Table& table, typename TKind::Data& data) {
    // Column c of the result is columns[c], because the SELECT's list was built by ColumnList from
    // this same vector. SQLite numbers result columns from 0, so the index is used as it is.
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
                // Any nonzero number counts as set, though BindRecord writes only 0 or 1. The next
                // two flags are read the same way.
                data.m_bPrivate = select.ColumnInt(c) != 0;
                break;
            case ColumnDeleted:
                data.m_bDeleted = select.ColumnInt(c) != 0;
                break;
            case ColumnArchived:
                data.m_bArchived = select.ColumnInt(c) != 0;
                break;
            case ColumnText:
                *TKind::Text(data, *column.pField) = select.ColumnText(c);
                break;
            case ColumnPhoneLabel:
                // The test is made at compile time, so a kind whose Data has no phone labels still
                // compiles; its column list never holds this column either.
                if constexpr (TKind::kAppId == AppAddress) {
                    // Slots count from 1 and the array from 0: slot 1 is stored in element 0.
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
                    // A number outside 1 to RecPhoneCount, such as 0, becomes 1, the same value
                    // the column's definition has as its default.
                    data.m_nDisplayPhone =
                        nDisplay >= 1 && nDisplay <= RecPhoneCount ? static_cast<int>(nDisplay) : 1;
                }
                break;
        }
    }
}

// Binds data's values to an INSERT of columns. The texts are bound without
// a copy: data must stay unchanged until the statement has been stepped.
template <class TKind>
void BindRecord(CStatement& insert, const std::vector<StoreColumn<TKind>>& columns,
                const typename TKind::Data& data) {
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const StoreColumn<TKind>& column = columns[c];
        // SQLite numbers parameters from 1, so columns[0], the id, is ?1 and columns[4], archived,
        // is ?5. The UPDATE in SaveChanges is numbered to match, which lets this one function fill
        // both statements.
        const int nIndex = c + 1;
        switch (column.kind) {
            case ColumnId:
                insert.BindInt(nIndex, data.m_nId);
                break;
            case ColumnCategory:
                insert.BindInt(nIndex, data.m_nCategoryId);
                break;
            case ColumnPrivate:
                insert.BindInt(nIndex, data.m_bPrivate ? 1 : 0);
                break;
            case ColumnDeleted:
                insert.BindInt(nIndex, data.m_bDeleted ? 1 : 0);
                break;
            case ColumnArchived:
                insert.BindInt(nIndex, data.m_bArchived ? 1 : 0);
                break;
            case ColumnText:
                insert.BindLastingText(nIndex, *TKind::Text(data, *column.pField));
                break;
            case ColumnPhoneLabel:
                if constexpr (TKind::kAppId == AppAddress) {
                    insert.BindInt(nIndex, data.m_nPhoneLabelID[column.pField->slot - 1]);
                }
                break;
            case ColumnDisplayPhone:
                if constexpr (TKind::kAppId == AppAddress) {
                    insert.BindInt(nIndex, data.m_nDisplayPhone);
                }
                break;
        }
    }
}

}  // namespace

// Reads the kind's categories, then its records, and sets the record limit last. A failure returns
// at once with SQLite's message in strError, and what was read before it stays in the table, so
// the caller must not take a failed table for a full one.
template <class TKind>
StoreResult CStore::LoadRecords(typename TKind::Table& table, CString& strError) {
    {
        CStatement select(m_pDb, "SELECT idx, name FROM category WHERE record_table = ?");
        // Categories of both kinds share one table and are told apart by kName; the records' own
        // table is named by kStoreTable.
        select.BindName(1, TKind::kName);
        int nStep;
        while ((nStep = select.Step()) == SQLITE_ROW) {
            table.GetCategoryManager()->SetCategory(ClampInt(select.ColumnInt(0)),
                                                    select.ColumnText(1));
        }
        // The loop stops at the first result that is not a row. Only SQLITE_DONE means the rows
        // ran out; any other result is an error that would otherwise pass for a short but complete
        // list.
        if (nStep != SQLITE_DONE) {
            strError = LastError();
            return StoreFailed;
        }
    }
    const std::vector<StoreColumn<TKind>> columns = StoreColumns<TKind>();
    CString strSql = "SELECT ";
    strSql += ColumnList(columns);
    strSql += " FROM ";
    strSql += TKind::kStoreTable;
    // Without this SQLite promises no order; with it the records reach AddStored by ascending id
    // on every load.
    strSql += " ORDER BY id";
    if (m_pProgress != nullptr) {
        CString strCount = "SELECT count(*) FROM ";
        strCount += TKind::kStoreTable;
        CStatement count(m_pDb, strCount);
        // Short, so that the bar fits beside the counts.
        const char* pszWhat = TKind::kAppId == AppAddress ? "Loading addresses" : "Loading memos";
        // The count serves only the progress display: when it cannot be read the total is 0 and
        // the load goes on.
        m_pProgress->Begin(pszWhat, count.Step() == SQLITE_ROW ? count.ColumnInt(0) : 0, "records");
    }
    CStatement select(m_pDb, strSql);
    int nStep;
    long long nLoaded = 0;
    while ((nStep = select.Step()) == SQLITE_ROW) {
        // A new object for each row, since the last one was moved into the table.
        typename TKind::Data data;
        ReadRecord<TKind>(select, columns, table, data);
        table.AddStored(std::move(data));
        if (m_pProgress != nullptr) {
            m_pProgress->Update(++nLoaded);
        }
    }
    // Ended before the result is checked, so that a failed load closes the progress too.
    if (m_pProgress != nullptr) {
        m_pProgress->End();
    }
    if (nStep != SQLITE_DONE) {
        strError = LastError();
        return StoreFailed;
    }
    table.SetMaxRecords(m_nMaxRecords);
    return StoreOK;
}

// Labels come before records, and the order matters: ReadRecord checks each stored label id
// against the table's label count and takes the slot's default when the id is out of range. With
// the records first, they would be checked against whatever labels and defaults the table started
// with.
StoreResult CStore::LoadAddressTable(CAddressTable& table, CString& strError) {
    {
        std::vector<CString> labels;
        CStatement select(m_pDb, "SELECT id, label FROM phone_label ORDER BY id");
        int nStep;
        while ((nStep = select.Step()) == SQLITE_ROW) {
            // Ids are positions in the table's list: a gap in the stored ids
            // keeps its place with an empty label.
            const long long nId = select.ColumnInt(0);
            // The upper bound also limits the resize below: a stray id of a million would
            // otherwise grow the list to a million and one labels.
            if (nId < 0 || nId > 255) {
                continue;
            }
            // Stored ids 0, 1 and 4 grow the list to 1, 2 and then 5 entries, leaving 2 and 3
            // empty.
            if (nId >= static_cast<long long>(labels.size())) {
                labels.resize(nId + 1);
            }
            labels[nId] = select.ColumnText(1);
        }
        if (nStep != SQLITE_DONE) {
            strError = LastError();
            return StoreFailed;
        }
        // With no usable row the table keeps the labels it already has.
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
            strError = LastError();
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
            strError = LastError();
            return StoreFailed;
        }
        // Remembers the labels as loaded, so that SaveChanges can write only those that differ.
        // They are read back from the table, not from the rows, so a label without a row is
        // remembered as well.
        for (int n = 1; n <= RecCustomCount; ++n) {
            m_strCustomLabels[n - 1] = table.GetCustomLabel(n);
        }
    }
    return LoadRecords<AddressKind>(table, strError);
}

// Memos have no phone columns, so nothing has to be loaded ahead of their records.
StoreResult CStore::LoadMemoTable(CMemoTable& table, CString& strError) {
    return LoadRecords<MemoKind>(table, strError);
}

// Writes everything in the transaction that is already open and ends it: COMMIT when all went
// well, otherwise Rollback. bOk carries the first failure past the remaining steps to the common
// end. A null table is skipped.
StoreResult CStore::SaveChanges(const CAddressTable* pAddress, const CMemoTable* pMemo,
                                const CSettingsMap& changedSettings, CString& strError) {
    // Outside a transaction SQLite commits each statement by itself, and a failure halfway would
    // leave part of the import in the file. So the save is refused before anything is written.
    if (!m_bInTransaction) {
        strError = "no transaction to save in";
        return StoreFailed;
    }
    bool bOk = true;
    // SQLite's message belongs to the last call on the connection, and
    // preparing the next statement clears it: keep the first failure's.
    CString strWhy;
    // Runs one bound statement that returns no rows; anything but SQLITE_DONE is a failure.
    auto Stepped = [&](CStatement& statement) {
        const bool bDone = statement.Step() == SQLITE_DONE;
        if (!bDone && strWhy.IsEmpty()) {
            strWhy = LastError();
        }
        // SQLite takes new values only for a statement that has been reset, and the loops below
        // use theirs again and again. It also leaves no statement in progress when COMMIT runs.
        statement.Reset();
        return bDone;
    };
    long long nSaved = 0;
    if (m_pProgress != nullptr) {
        m_pProgress->Begin(
            "Saving",
            (pAddress != nullptr ? pAddress->GetAddedCount() + pAddress->GetChangedCount() : 0) +
                (pMemo != nullptr ? pMemo->GetAddedCount() + pMemo->GetChangedCount() : 0),
            "records");
    }
    // The records the tables made since they were loaded, and the loaded
    // ones they changed (a merging import), which replace their rows by id.
    auto SaveAdded = [&](const auto& table, auto kind) {
        using TKind = decltype(kind);
        // The kind argument is passed only for its type; its value is not used.
        const std::vector<StoreColumn<TKind>> columns = StoreColumns<TKind>();
        CString strValues = " (";
        strValues += ColumnList(columns);
        strValues += ") VALUES (?";
        // Starts at 1 because the first question mark is already in the text: five columns give
        // (?, ?, ?, ?, ?).
        for (size_t i = 1; i < columns.size(); ++i) {
            strValues += ", ?";
        }
        strValues += ")";
        CStatement insert(m_pDb, CString("INSERT INTO ") + TKind::kStoreTable + strValues);
        // A changed row is updated where it stands, its id the first parameter
        // as in the insert.
        std::unique_ptr<CStatement> pReplace;
        // Prepared only when needed. The loop below dereferences pReplace for a record that is
        // changed but not added, so it relies on GetChangedCount being above 0 whenever such a
        // record exists.
        if (table.GetChangedCount() > 0) {
            CString strUpdate = CString("UPDATE ") + TKind::kStoreTable + " SET ";
            // The id at index 0 is left out, as it selects the row. The others get their index
            // plus one: deleted, at index 3, becomes "deleted = ?4".
            for (size_t i = 1; i < columns.size(); ++i) {
                CString strSet;
                strSet.Format("%s%s = ?%d", i > 1 ? ", " : "", columns[i].strName.GetString(),
                              static_cast<int>(i + 1));
                strUpdate += strSet;
            }
            strUpdate += " WHERE id = ?1";
            pReplace = std::make_unique<CStatement>(m_pDb, strUpdate);
        }
        for (int i = 0; bOk && i < table.GetRecordCount(); ++i) {
            const typename TKind::Data* pData = table.GetRecordData(i);
            if (pData == nullptr || !(pData->m_bAdded || pData->m_bChanged)) {
                continue;
            }
            // Added is tested first: a record both added and changed has no row yet, and an UPDATE
            // would match nothing without reporting an error.
            CStatement& statement = pData->m_bAdded ? insert : *pReplace;
            BindRecord<TKind>(statement, columns, *pData);
            bOk = Stepped(statement);
            if (m_pProgress != nullptr) {
                m_pProgress->Update(++nSaved);
            }
        }
    };
    if (pAddress != nullptr) {
        SaveAdded(*pAddress, AddressKind());
        CStatement label(m_pDb, "INSERT OR REPLACE INTO custom_label (n, label) VALUES (?, ?)");
        for (int n = 1; bOk && n <= RecCustomCount; ++n) {
            const CString strLabel = pAddress->GetCustomLabel(n);
            // Unchanged since LoadAddressTable, so there is nothing to write.
            if (strLabel == m_strCustomLabels[n - 1]) {
                continue;
            }
            label.BindInt(1, n);
            label.BindText(2, strLabel);
            bOk = Stepped(label);
        }
    }
    if (bOk && pMemo != nullptr) {
        SaveAdded(*pMemo, MemoKind());
    }
    if (bOk) {
        CStatement upsert(m_pDb,
                          "INSERT OR REPLACE INTO setting (section, key, value) VALUES (?, ?, ?)");
        for (auto it = changedSettings.begin(); bOk && it != changedSettings.end(); ++it) {
            upsert.BindSettingText(1, it->first.first);
            upsert.BindSettingText(2, it->first.second);
            upsert.BindSettingText(3, it->second);
            bOk = Stepped(upsert);
        }
    }
    if (bOk) {
        // COMMIT can fail even after every statement succeeded, for instance on a full disk or a
        // locked file, so its result decides the save as well.
        bOk = sqlite3_exec(m_pDb, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!bOk) {
            strWhy = LastError();
        }
    }
    if (m_pProgress != nullptr) {
        m_pProgress->End();
    }
    if (!bOk) {
        strError.Format("cannot save to the database %s: %s", m_strPath.GetString(),
                        strWhy.GetString());
        // Undoes the whole save, including rows whose statements succeeded.
        Rollback();
        return StoreFailed;
    }
    // The transaction ended with COMMIT; another save is refused until a new one is begun.
    m_bInTransaction = false;
    return StoreOK;
}
