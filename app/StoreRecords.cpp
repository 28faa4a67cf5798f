// The store's records and labels: loading them into the tables, and saving
// what an import added.

#include <sqlite3.h>

#include <utility>
#include <vector>

#include "app/Store.h"
#include "app/StoreStatement.h"
#include "host/RecTable.h"

using namespace store_detail;

// The order of the blocks matters: the phone labels and slot defaults go in first, because the
// record loop at the end checks stored label ids against them. Each block's braces finalise its
// statement before the next one is prepared. A statement that failed to prepare returns its error
// code from Step, so it leaves the loop at once and takes the same failure path as a failed read.
// On failure the table keeps whatever was already put into it, so the caller must discard it.
StoreResult CStore::LoadAddressTable(CAddressTable& table, CString& strError) {
    {
        std::vector<CString> labels;
        CStatement select(m_pDb, "SELECT id, label FROM phone_label ORDER BY id");
        int nStep;
        while ((nStep = select.Step()) == SQLITE_ROW) {
            // Ids are positions in the table's list: a gap in the stored ids
            // keeps its place with an empty label.
            const long long nId = select.ColumnInt(0);
            // The range is checked before the id sizes the vector, so a stray huge or negative id
            // is passed over and cannot force a giant resize or a bad index.
            if (nId < 0 || nId > 255) {
                continue;
            }
            // Rows arrive in id order, so the vector only grows. With ids 0, 1 and 4 it has size 2
            // after the second row, then 5, and entries 2 and 3 stay empty.
            if (nId >= static_cast<long long>(labels.size())) {
                labels.resize(nId + 1);
            }
            labels[nId] = select.ColumnText(1);
        }
        if (nStep != SQLITE_DONE) {
            strError = LastError();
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
        // The snapshot is read back from the table, not taken from the rows, so a label without a
        // row is remembered as the table's own default. SaveChanges compares against the same
        // getter, and an untouched label therefore compares equal. Labels count from 1, the array
        // from 0.
        for (int n = 1; n <= RecCustomCount; ++n) {
            m_strCustomLabels[n - 1] = table.GetCustomLabel(n);
        }
    }
    {
        CStatement select(m_pDb, "SELECT idx, name FROM category WHERE record_table = 'address'");
        int nStep;
        while ((nStep = select.Step()) == SQLITE_ROW) {
            table.GetCategoryManager()->SetCategory(ClampInt(select.ColumnInt(0)),
                                                    select.ColumnText(1));
        }
        if (nStep != SQLITE_DONE) {
            strError = LastError();
            return StoreFailed;
        }
    }
    // The shared column list fixes the order that the running index c follows below: 5 leading
    // columns, 7 name parts, 5 phones, 5 label ids, the display phone, 5 place parts, 4 custom
    // texts and the note, 33 in all. A column added or moved there must be added or moved here and
    // in SaveChanges too, or later fields read their neighbour's value.
    CString strSql = "SELECT ";
    strSql += kAddressColumns;
    strSql += " FROM address_record ORDER BY id";
    CStatement select(m_pDb, strSql);
    int nStep;
    while ((nStep = select.Step()) == SQLITE_ROW) {
        AddressData data;
        int c = 0;
        data.m_nId = static_cast<long>(select.ColumnInt(c++));
        data.m_nCategoryId = ClampInt(select.ColumnInt(c++));
        data.m_bPrivate = select.ColumnInt(c++) != 0;
        data.m_bDeleted = select.ColumnInt(c++) != 0;
        data.m_bArchived = select.ColumnInt(c++) != 0;
        for (CString AddressData::*pText : kNameParts) {
            data.*pText = select.ColumnText(c++);
        }
        for (int k = 0; k < RecPhoneCount; ++k) {
            data.m_strPhone[k] = select.ColumnText(c++);
        }
        for (int k = 0; k < RecPhoneCount; ++k) {
            // The wide value is compared before it is narrowed. With 8 labels loaded, ids 0 to 7
            // are kept; an 8 in the third phone (k = 2) becomes the default of slot 3, as slots
            // count from 1.
            const long long nLabel = select.ColumnInt(c++);
            // A label id the table does not have falls back to the slot's default.
            data.m_nPhoneLabelID[k] = nLabel >= 0 && nLabel < table.GetPhoneLabelCount()
                                          ? static_cast<long>(nLabel)
                                          : table.GetDefaultPhoneLabelID(k + 1);
        }
        // Phones are numbered from 1 here, so a stored 0 or 6 becomes 1, the first phone.
        const long long nDisplay = select.ColumnInt(c++);
        data.m_nDisplayPhone =
            nDisplay >= 1 && nDisplay <= RecPhoneCount ? static_cast<int>(nDisplay) : 1;
        for (CString AddressData::*pText : kPlaceParts) {
            data.*pText = select.ColumnText(c++);
        }
        for (int n = 0; n < RecCustomCount; ++n) {
            data.m_strCustom[n] = select.ColumnText(c++);
        }
        data.m_strNote = select.ColumnText(c++);
        table.AddStored(std::move(data));
    }
    // The loop also ends when a read fails part way. Without this test a half-read table would
    // pass for a complete one.
    if (nStep != SQLITE_DONE) {
        strError = LastError();
        return StoreFailed;
    }
    // The limit is the one this store holds at this moment, which is kDefaultMaxRecords until the
    // settings are loaded, so LoadSettings belongs before this call.
    table.SetMaxRecords(m_nMaxRecords);
    return StoreOK;
}

// Works like LoadAddressTable but has no labels to resolve. The categories of both record kinds
// share one table and are told apart by record_table.
StoreResult CStore::LoadMemoTable(CMemoTable& table, CString& strError) {
    {
        CStatement select(m_pDb, "SELECT idx, name FROM category WHERE record_table = 'memo'");
        int nStep;
        while ((nStep = select.Step()) == SQLITE_ROW) {
            table.GetCategoryManager()->SetCategory(ClampInt(select.ColumnInt(0)),
                                                    select.ColumnText(1));
        }
        if (nStep != SQLITE_DONE) {
            strError = LastError();
            return StoreFailed;
        }
    }
    CStatement select(m_pDb,
                      "SELECT id, category, private, deleted, archived, memo FROM memo_record"
                      " ORDER BY id");
    int nStep;
    while ((nStep = select.Step()) == SQLITE_ROW) {
        MemoData data;
        // The column numbers follow the select list just above, so the two must change together.
        data.m_nId = static_cast<long>(select.ColumnInt(0));
        data.m_nCategoryId = ClampInt(select.ColumnInt(1));
        data.m_bPrivate = select.ColumnInt(2) != 0;
        data.m_bDeleted = select.ColumnInt(3) != 0;
        data.m_bArchived = select.ColumnInt(4) != 0;
        data.m_strMemo = select.ColumnText(5);
        table.AddStored(std::move(data));
    }
    if (nStep != SQLITE_DONE) {
        strError = LastError();
        return StoreFailed;
    }
    table.SetMaxRecords(m_nMaxRecords);
    return StoreOK;
}

// Writes only new rows, changed labels and the given settings; an edit to a record that was loaded
// is not written. bOk links the steps, so after the first failure the remaining ones are skipped
// and control falls to the rollback. The tables are const, so their added marks stay set after a
// commit, and saving the same tables again would insert the same rows again.
StoreResult CStore::SaveChanges(const CAddressTable* pAddress, const CMemoTable* pMemo,
                                const CSettingsMap& changedSettings, CString& strError) {
    // Outside a transaction SQLite commits each statement by itself, and a failure half way would
    // leave the earlier rows in the file.
    if (!m_bInTransaction) {
        strError = "no transaction to save in";
        return StoreFailed;
    }
    bool bOk = true;
    // SQLite's message belongs to the last call on the connection, and
    // preparing the next statement clears it: keep the first failure's.
    CString strWhy;
    auto Stepped = [&](CStatement& statement) {
        const bool bDone = statement.Step() == SQLITE_DONE;
        if (!bDone && strWhy.IsEmpty()) {
            strWhy = LastError();
        }
        // A statement must be reset before it can be bound again. This also drops the pointers
        // that BindLastingText left in it, so no binding outlives the record it points to.
        statement.Reset();
        return bDone;
    };
    if (pAddress != nullptr) {
        CString strSql = "INSERT INTO address_record (";
        strSql += kAddressColumns;
        // The first placeholder stands alone so that each later one can bring its own comma: 1 +
        // 32 gives the 33 that the column list needs.
        strSql += ") VALUES (?";
        for (int i = 1; i < kAddressColumnCount; ++i) {
            strSql += ", ?";
        }
        strSql += ")";
        CStatement insert(m_pDb, strSql);
        for (int i = 0; bOk && i < pAddress->GetRecordCount(); ++i) {
            const AddressData* pData = pAddress->GetRecordData(i);
            // Rows without the mark came from the file and are there already.
            if (pData == nullptr || !pData->m_bAdded) {
                continue;
            }
            // Parameters count from 1, whereas the result columns in LoadAddressTable count from
            // 0. The order of the fields is the same.
            int c = 1;
            insert.BindInt(c++, pData->m_nId);
            insert.BindInt(c++, pData->m_nCategoryId);
            insert.BindInt(c++, pData->m_bPrivate ? 1 : 0);
            insert.BindInt(c++, pData->m_bDeleted ? 1 : 0);
            insert.BindInt(c++, pData->m_bArchived ? 1 : 0);
            // The texts are bound without copying. That holds because they live in the record,
            // which stays unchanged until Stepped has run and reset the statement.
            for (CString AddressData::*pText : kNameParts) {
                insert.BindLastingText(c++, pData->*pText);
            }
            for (int k = 0; k < RecPhoneCount; ++k) {
                insert.BindLastingText(c++, pData->m_strPhone[k]);
            }
            for (int k = 0; k < RecPhoneCount; ++k) {
                insert.BindInt(c++, pData->m_nPhoneLabelID[k]);
            }
            insert.BindInt(c++, pData->m_nDisplayPhone);
            for (CString AddressData::*pText : kPlaceParts) {
                insert.BindLastingText(c++, pData->*pText);
            }
            for (int n = 0; n < RecCustomCount; ++n) {
                insert.BindLastingText(c++, pData->m_strCustom[n]);
            }
            insert.BindLastingText(c++, pData->m_strNote);
            bOk = Stepped(insert);
        }
        CStatement label(m_pDb, "INSERT OR REPLACE INTO custom_label (n, label) VALUES (?, ?)");
        for (int n = 1; bOk && n <= RecCustomCount; ++n) {
            const CString strLabel = pAddress->GetCustomLabel(n);
            // The comparison needs the snapshot from LoadAddressTable. If that has not run on this
            // store, the snapshot is empty and every label that is not empty counts as changed.
            if (strLabel == m_strCustomLabels[n - 1]) {
                continue;
            }
            label.BindInt(1, n);
            label.BindText(2, strLabel);
            bOk = Stepped(label);
        }
    }
    if (bOk && pMemo != nullptr) {
        CStatement insert(m_pDb,
                          "INSERT INTO memo_record (id, category, private, deleted, archived, memo)"
                          " VALUES (?, ?, ?, ?, ?, ?)");
        for (int i = 0; bOk && i < pMemo->GetRecordCount(); ++i) {
            const MemoData* pData = pMemo->GetRecordData(i);
            if (pData == nullptr || !pData->m_bAdded) {
                continue;
            }
            insert.BindInt(1, pData->m_nId);
            insert.BindInt(2, pData->m_nCategoryId);
            insert.BindInt(3, pData->m_bPrivate ? 1 : 0);
            insert.BindInt(4, pData->m_bDeleted ? 1 : 0);
            insert.BindInt(5, pData->m_bArchived ? 1 : 0);
            insert.BindLastingText(6, pData->m_strMemo);
            bOk = Stepped(insert);
        }
    }
    // Settings missing from the map keep their stored values, as only the given keys are written.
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
        // COMMIT can itself fail, for example when the disk is full, and the transaction may then
        // still be open. That is why its failure goes through the same rollback as a failed
        // insert.
        bOk = sqlite3_exec(m_pDb, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!bOk) {
            strWhy = LastError();
        }
    }
    if (!bOk) {
        strError.Format("cannot save to the database %s: %s", m_strPath.GetString(),
                        strWhy.GetString());
        Rollback();
        return StoreFailed;
    }
    // Only the success path clears the flag here, since the commit has already ended the
    // transaction and Rollback is not called.
    m_bInTransaction = false;
    return StoreOK;
}
