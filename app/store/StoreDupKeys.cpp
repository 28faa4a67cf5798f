/*
 * Makes and keeps the hash rows that file address records for the duplicate check. DupKeysCurrent
 * tells whether the stored rows can be used, and ComputeDupKeys makes them again, either all or
 * the stale ones, by reading names and phones in batches and handing each record to a
 * CDupKeyWriter. The writer turns a record into hashes: those of a replaced record are compared
 * with the stored ones and written at once, those of a new record wait in memory. Flush must
 * therefore come last, or the waiting rows are never stored. No transaction is opened here, so
 * after a failure the steps already done stand until the caller rolls back.
 */
#include "app/store/StoreDupKeys.h"

#include <unicode/uvernum.h>

#include <algorithm>
#include <string>
#include <utility>

#include "import/DuplicateIndex.h"
#include "platform/base/CodePage.h"

namespace store_detail {

namespace {

// Raised when the hashes or the keys they are made of change.
constexpr int kDupKeyVersion = 1;

// The columns the hashes are made of, in the order of the SELECTs below
// after the id.
constexpr const char* kKeyColumns =
    "last_name, first_name, company, phone1, phone2, phone3, phone4, phone5";

// Fills data's key fields from columns 1 to 8 of a row of kKeyColumns.
void ReadKeyFields(const CStatement& select, AddressData& data) {
    // The order must match kKeyColumns, since fields are paired with columns by position alone.
    // Column 0 is the id, hence i + 1: i = 3 reads column 4, phone1, into m_strPhone[0].
    CString* const fields[] = {&data.m_strNameOnly, &data.m_strFirstOnly, &data.m_strCompanyOnly,
                               &data.m_strPhone[0], &data.m_strPhone[1],  &data.m_strPhone[2],
                               &data.m_strPhone[3], &data.m_strPhone[4]};
    for (int i = 0; i < 8; ++i) {
        FromStoredText(select.ColumnType(i + 1), select.ColumnBlob(i + 1),
                       select.ColumnBytes(i + 1), *fields[i]);
    }
}

// Runs one or more statements separated by semicolons; sqlite3_exec stops at the first that fails,
// and the earlier ones keep their effect within the transaction.
bool RunSql(sqlite3* pDb, const char* pszSql, CString& strError) {
    char* pszMessage = nullptr;
    if (sqlite3_exec(pDb, pszSql, nullptr, nullptr, &pszMessage) != SQLITE_OK) {
        // The message is taken over before it is freed; the connection's own text serves when
        // sqlite3_exec gave none.
        strError = pszMessage != nullptr ? pszMessage : sqlite3_errmsg(pDb);
        sqlite3_free(pszMessage);
        return false;
    }
    return true;
}

}  // namespace

// The ICU version counts only under a UTF-8 page, so a new ICU makes the stored hashes outdated
// there and nowhere else. On code page 1252 the name is "1 1252".
CString DupKeyFormName() {
    CString strName;
    if (IsUtf8AnsiPage()) {
        strName.Format("%d %u icu %s", kDupKeyVersion, GetAnsiCodePage(), U_ICU_VERSION);
    } else {
        strName.Format("%d %u", kDupKeyVersion, GetAnsiCodePage());
    }
    return strName;
}

bool DupKeysCurrent(sqlite3* pDb, bool& bFormDiffers) {
    CStatement form(pDb, "SELECT form FROM dup_key_form");
    // A missing row or a failed read counts as a different form too, which asks for every hash to
    // be made again.
    bFormDiffers = form.Step() != SQLITE_ROW || form.ColumnString(0) != DupKeyFormName();
    if (bFormDiffers) {
        return false;
    }
    CStatement stale(pDb, "SELECT 1 FROM address_dup_stale LIMIT 1");
    // SQLITE_DONE at the first step means that no row is stale. A stale row or an error gives
    // false with bFormDiffers false, so the caller can tell this case from a changed form.
    return stale.Step() == SQLITE_DONE;
}

namespace {

bool HasRecentTable(sqlite3* pDb) {
    CStatement table(pDb,
                     "SELECT 1 FROM sqlite_master WHERE type = 'table'"
                     " AND name = 'address_dup_key_recent'");
    return table.Step() == SQLITE_ROW;
}

}  // namespace

// The initializers below use m_bHasRecent to choose their SQL, so it must stay declared ahead of
// those statements in the class: members are initialized in the order of declaration.
CDupKeyWriter::CDupKeyWriter(sqlite3* pDb, bool bDefer, long long nStored)
    : m_pDb(pDb),
      // The schema step that made the large table fills it before the
      // recent one exists.
      m_bHasRecent(HasRecentTable(pDb)),
      m_oldHashes(pDb, m_bHasRecent
                           ? "SELECT hash FROM address_dup_key WHERE id = ?1"
                             " UNION ALL SELECT hash FROM address_dup_key_recent WHERE id = ?1"
                           : "SELECT hash FROM address_dup_key WHERE id = ?1"),
      m_remove(pDb, "DELETE FROM address_dup_key WHERE id = ? AND hash = ?"),
      m_removeRecent(pDb, m_bHasRecent
                              ? "DELETE FROM address_dup_key_recent WHERE id = ? AND hash = ?"
                              : "SELECT ?, ?"),
      m_unstale(pDb, "DELETE FROM address_dup_stale WHERE id = ?"),
      m_bDefer(bDefer),
      m_nStored(nStored) {
    // Many rows go in with one statement: a statement per row cost a tenth
    // of a large import more.
    CString strSql = bDefer && m_bHasRecent
                         ? "INSERT OR IGNORE INTO address_dup_key_recent (id, hash)"
                         : "INSERT OR IGNORE INTO address_dup_key (id, hash)";
    strSql += " VALUES (?1, ?2)";
    // The text grows by one row each round and is prepared along the way: n = 1 ends in (?1, ?2),
    // n = 2 adds (?3, ?4). After the loop it holds 64 rows with 128 parameters, the batch
    // statement.
    for (int n = 1; n <= kBatchRows; ++n) {
        if (n > 1) {
            CString strRow;
            strRow.Format(", (?%d, ?%d)", 2 * n - 1, 2 * n);
            strSql += strRow;
        }
        if (n <= 6) {
            m_insert[n - 1] = std::make_unique<CStatement>(pDb, strSql);
        }
    }
    m_insertBatch = std::make_unique<CStatement>(pDb, strSql);
}

// Splits the rows into statements of 64, then of 6, then one for the rest: 150 rows go in as 64,
// 64, 6, 6, 6 and 4. No rows is a success. On a failure the statements before it have already
// inserted theirs.
bool CDupKeyWriter::InsertRows(const std::pair<uint32_t, long long>* pRows, size_t nRows) {
    while (nRows > 0) {
        const int n = nRows >= static_cast<size_t>(kBatchRows) ? kBatchRows
                      : nRows < 6                              ? static_cast<int>(nRows)
                                                               : 6;
        CStatement& insert = n == kBatchRows ? *m_insertBatch : *m_insert[n - 1];
        for (int i = 0; i < n; ++i) {
            // The pair is (hash, id) so that it sorts by hash, but the table's columns are (id,
            // hash); hence second is bound first.
            insert.BindInt(2 * i + 1, pRows[i].second);
            insert.BindInt(2 * i + 2, pRows[i].first);
        }
        const bool bDone = insert.Step() == SQLITE_DONE;
        // Reset comes before the result is looked at, so the statement can be bound again in
        // either case.
        insert.Reset();
        if (!bDone) {
            return false;
        }
        pRows += n;
        nRows -= static_cast<size_t>(n);
    }
    return true;
}

bool CDupKeyWriter::Exec(const char* pszSql) {
    return sqlite3_exec(m_pDb, pszSql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool CDupKeyWriter::Write(long long nId, const AddressData& data, bool bReplace) {
    // m_insert has six entries and InsertRows splits by six, so one record's hashes fit in a
    // single statement. A larger maximum needs those places changed as well.
    static_assert(kMaxDuplicateHashes == 6);
    MakePersonKeys(data, m_keys);
    uint32_t hashes[kMaxDuplicateHashes];
    int nHashes = DuplicateHashes(m_keys, hashes);
    if (bReplace) {
        // Only what changed: a removal from the large table's index writes
        // one of its pages, wherever it is.
        std::vector<uint32_t> old;
        // The old hashes are gathered completely and the SELECT reset before the deletes below
        // change the tables it reads. It sees stored rows only, not those still in m_waiting.
        m_oldHashes.BindInt(1, nId);
        int nStep;
        while ((nStep = m_oldHashes.Step()) == SQLITE_ROW) {
            old.push_back(static_cast<uint32_t>(m_oldHashes.ColumnInt(0)));
        }
        m_oldHashes.Reset();
        if (nStep != SQLITE_DONE) {
            return false;
        }
        // With A, B, C stored and B, C, D made now, only A is removed here, and only D is inserted
        // below.
        for (uint32_t nOld : old) {
            if (std::find(hashes, hashes + nHashes, nOld) != hashes + nHashes) {
                continue;
            }
            for (CStatement* pRemove : {&m_remove, &m_removeRecent}) {
                pRemove->BindInt(1, nId);
                pRemove->BindInt(2, nOld);
                const bool bRemoved = pRemove->Step() == SQLITE_DONE;
                pRemove->Reset();
                if (!bRemoved) {
                    return false;
                }
            }
        }
        m_unstale.BindInt(1, nId);
        const bool bUnstale = m_unstale.Step() == SQLITE_DONE;
        m_unstale.Reset();
        if (!bUnstale) {
            return false;
        }
        // Moves the hashes not yet stored to the front of the array; the distance to the new end
        // is their count, which may be 0.
        nHashes = static_cast<int>(std::remove_if(hashes, hashes + nHashes,
                                                  [&](uint32_t nHash) {
                                                      return std::find(old.begin(), old.end(),
                                                                       nHash) != old.end();
                                                  }) -
                                   hashes);
        std::pair<uint32_t, long long> rows[kMaxDuplicateHashes];
        for (int h = 0; h < nHashes; ++h) {
            rows[h] = {hashes[h], nId};
        }
        return InsertRows(rows, static_cast<size_t>(nHashes));
    }
    return WriteNew(nId, hashes, nHashes);
}

bool CDupKeyWriter::WriteNew(long long nId, const uint32_t* pHashes, int nHashes) {
    // A record without hashes adds no rows but still counts in m_nWaitingRecords, which Flush
    // compares with m_nStored.
    for (int h = 0; h < nHashes; ++h) {
        m_waiting.emplace_back(pHashes[h], nId);
    }
    ++m_nWaitingRecords;
    // Without bDefer the order does not matter, so rows go in once 4096 wait, which bounds the
    // memory. With bDefer they must all wait, because Flush sorts them as a whole.
    if (!m_bDefer && m_waiting.size() >= kWaitRows) {
        const bool bOk = InsertRows(m_waiting.data(), m_waiting.size());
        m_waiting.clear();
        return bOk;
    }
    return true;
}

bool CDupKeyWriter::Flush() {
    bool bOk = true;
    // Both limits must be passed: 5000 new records beside 2000 stored ones rebuild the index,
    // while 1500 beside 2000, or 800 beside 100, take the next branch.
    if (m_bDefer && m_nWaitingRecords > m_nStored && m_nWaitingRecords > 1000) {
        // Mostly new rows: appended in id order (the order they came in) to
        // the large table, with the recent ones, under an index built
        // afterwards.
        CString strDrop = "DROP INDEX IF EXISTS ";
        strDrop += kDupHashIndex;
        // Built without bDefer, so its inserts aim at the large table, while this writer's own aim
        // at the recent one. InsertRows is called on it directly, so nothing waits in it.
        CDupKeyWriter large(m_pDb);
        // The order matters: the index goes before the rows arrive and is built after the last of
        // them. A failure in between leaves it dropped until the caller rolls back.
        bOk = Exec(strDrop) && large.InsertRows(m_waiting.data(), m_waiting.size()) &&
              (!m_bHasRecent || Exec(kDupMoveRecentSql)) && Exec(kDupHashIndexSql);
    } else if (m_bDefer) {
        // Pairs sort by hash, then id, so the inserts walk the index in its own order.
        std::sort(m_waiting.begin(), m_waiting.end());
        bOk = InsertRows(m_waiting.data(), m_waiting.size());
        if (bOk && m_bHasRecent && m_nStored > 0) {
            CStatement count(m_pDb, "SELECT count(*) FROM address_dup_key_recent");
            bOk = count.Step() == SQLITE_ROW;
            // With 10000 records stored at the load, the recent rows move once there are more than
            // 5000 of them.
            if (bOk && count.ColumnInt(0) > m_nStored / kRecentShare) {
                // Ends the count's read before the move empties the table it reads.
                count.Reset();
                bOk = Exec(kDupMoveRecentSql);
            }
        }
    } else {
        // The large index is built after: the recent rows join the others.
        bOk = InsertRows(m_waiting.data(), m_waiting.size()) &&
              (!m_bHasRecent || Exec(kDupMoveRecentSql));
    }
    // The rows are let go after a failure too, so a second Flush does not retry them.
    m_waiting.clear();
    m_waiting.shrink_to_fit();
    m_nWaitingRecords = 0;
    return bOk;
}

bool ComputeDupKeys(sqlite3* pDb, bool bAll, CString& strError) {
    // Takes the connection's latest error, so it must run before another call on the connection
    // replaces it. RunSql fills strError itself.
    auto Fail = [&] {
        strError = sqlite3_errmsg(pDb);
        return false;
    };
    CString strIgnored;
    if (bAll) {
        // Filled first and indexed after: one sort instead of a seek a row.
        if (!RunSql(pDb, "DELETE FROM address_dup_key; DELETE FROM address_dup_stale;", strError) ||
            (HasRecentTable(pDb) && !RunSql(pDb, "DELETE FROM address_dup_key_recent", strError)) ||
            !RunSql(pDb, "DROP INDEX IF EXISTS address_dup_key_by_hash", strError)) {
            return false;
        }
    }
    // A batch of rows is read, then its hashes written: no statement reads
    // a table while the same connection changes it.
    CString strSelect = "SELECT id, ";
    strSelect += kKeyColumns;
    strSelect += bAll ? " FROM address_record WHERE id > ? ORDER BY id LIMIT 1024"
                      : " FROM address_record WHERE id IN (SELECT id FROM address_dup_stale)";
    CStatement select(pDb, strSelect);
    // The stale ones are few: into the recent table, under the index.
    CDupKeyWriter writer(pDb, !bAll);
    std::vector<std::pair<long long, AddressData>> batch;
    long long nAfter = -1;
    for (;;) {
        batch.clear();
        // Only the paged SELECT has a parameter; the stale one has no LIMIT and reads its rows in
        // a single round.
        if (bAll) {
            select.BindInt(1, nAfter);
        }
        int nStep;
        while ((nStep = select.Step()) == SQLITE_ROW) {
            batch.emplace_back(select.ColumnInt(0), AddressData());
            ReadKeyFields(select, batch.back().second);
        }
        select.Reset();
        if (nStep != SQLITE_DONE) {
            return Fail();
        }
        for (const auto& [nId, data] : batch) {
            // With bAll the tables were emptied above, so records are filed as new without looking
            // for old hashes.
            if (!writer.Write(nId, data, !bAll)) {
                return Fail();
            }
        }
        // A short batch is the last one: 2500 records come as 1024, 1024 and 452. After exactly
        // 2048 a third, empty batch ends the loop, so back() below is reached only with a full
        // batch.
        if (!bAll || batch.size() < 1024) {
            break;
        }
        nAfter = batch.back().first;
    }
    if (!writer.Flush()) {
        return Fail();
    }
    if (!bAll) {
        // The marks of rows removed since.
        return RunSql(pDb, "DELETE FROM address_dup_stale", strError);
    }
    // Delete and insert leave one row in the table, the one DupKeysCurrent reads. The form is
    // recorded only after Flush has stored the hashes it vouches for.
    CStatement clear(pDb, "DELETE FROM dup_key_form");
    CStatement record(pDb, "INSERT INTO dup_key_form (form) VALUES (?)");
    record.BindSettingText(1, DupKeyFormName());
    if (clear.Step() != SQLITE_DONE || record.Step() != SQLITE_DONE) {
        return Fail();
    }
    // This CREATE INDEX has no IF NOT EXISTS; it relies on the DROP INDEX at the start of the bAll
    // path.
    return RunSql(pDb, kDupHashIndexSql, strError);
}

}  // namespace store_detail
