/*
 * Reads a table in (name_key, id) order on several SQLite connections at once and gives the rows
 * to one caller in that order. Start prepares the connections and launches a thread for each; Read
 * fills chunks through ReadChunk and PackRow, while Next takes chunk k from reader k modulo the
 * number of readers and unpacks it row by row. Filled chunks travel through a reader's ready queue
 * and come back through spare, both under that reader's mutex, with one condition variable for
 * both directions. A chunk that is short or carries a failure ends the pass.
 */
#include "app/store/StoreThreadedPass.h"

#include <cstring>
#include <utility>

namespace store_detail {

namespace {

void Append(std::string& bytes, const void* p, size_t n) {
    bytes.append(static_cast<const char*>(p), n);
}

template <class T>
T Take(const char*& pch) {
    // Packed values follow each other without padding, so they are copied out rather than read
    // through a cast pointer. T must be the very type that PackRow appended.
    T value;
    std::memcpy(&value, pch, sizeof value);
    pch += sizeof value;
    return value;
}

// The rows of the order after the last one read (?3, ?4: its key and id),
// less ?2 skipped, at most ?1. A row without a key (the sqlite3 shell's)
// comes before every keyed one, as SQLite orders NULL.
constexpr const char* kOrder = " ORDER BY name_key, id LIMIT ?1 OFFSET ?2";
// A row with a NULL name_key compares as NULL here and drops out, which is right after a keyed
// row. A NULL ?3 would match no row at all, hence the second clause.
constexpr const char* kAfterKey = " WHERE (name_key, id) > (?3, ?4)";
constexpr const char* kAfterNull =
    " WHERE ((name_key IS NULL AND id > ?4) OR name_key IS NOT NULL)";

}  // namespace

CThreadedPass::CThreadedPass(const std::vector<bool>& textColumns, int nReaders)
    : m_textColumns(textColumns) {
    for (int i = 0; i < nReaders; ++i) {
        m_readers.push_back(std::make_unique<CReader>());
    }
    m_row.m_columns.resize(textColumns.size());
}

CThreadedPass::~CThreadedPass() {
    Stop();
}

std::unique_ptr<CThreadedPass> CThreadedPass::Start(const CString& strOpen, int nOpenFlags,
                                                    const char* pszTable, const CString& strColumns,
                                                    const std::vector<bool>& textColumns,
                                                    int nReaders) {
    // Next divides by the number of readers, so a pass has at least one.
    if (nReaders < 1) {
        return nullptr;
    }
    std::unique_ptr<CThreadedPass> pPass(new CThreadedPass(textColumns, nReaders));
    CString strSelect = "SELECT ";
    strSelect += strColumns;
    strSelect += ", name_key, id FROM ";
    strSelect += pszTable;
    const CString strFirst = strSelect + kOrder;
    const CString strAfter = strSelect + kAfterKey + kOrder;
    const CString strAfterNull = strSelect + kAfterNull + kOrder;
    // Every connection is set up before the first thread starts, so a failure here leaves only
    // handles and statements for Stop to release.
    for (const auto& pReader : pPass->m_readers) {
        if (sqlite3_open_v2(strOpen, &pReader->pDb, nOpenFlags, nullptr) != SQLITE_OK) {
            return nullptr;  // the destructor closes what was opened
        }
        sqlite3* pDb = pReader->pDb;
        sqlite3_extended_result_codes(pDb, 1);
        // Only a log being recovered by another command's open can hold a
        // reader up; the caller's own connection waits for it the same way.
        sqlite3_busy_timeout(pDb, 2000);
        sqlite3_db_config(pDb, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(pDb, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        // A damaged cell is reported as damage, as on the caller's connection;
        // the read transaction's snapshot is taken now, by the first read.
        if (sqlite3_exec(pDb, "PRAGMA cell_size_check = ON; BEGIN; SELECT 1 FROM sqlite_master",
                         nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(pDb, strFirst, -1, &pReader->pFirst, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(pDb, strAfter, -1, &pReader->pAfter, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(pDb, strAfterNull, -1, &pReader->pAfterNull, nullptr) != SQLITE_OK) {
            return nullptr;
        }
    }
    for (int i = 0; i < nReaders; ++i) {
        CThreadedPass* pThis = pPass.get();
        pPass->m_readers[i]->thread = std::thread([pThis, i] { pThis->Read(i); });
    }
    return pPass;
}

void CThreadedPass::Stop() {
    m_bStopping = true;
    // The flag is set without the mutex. Taking and releasing it here makes a reader that has just
    // seen the old flag enter its wait first, so the notification cannot fall between its test and
    // its sleep.
    for (const auto& pReader : m_readers) {
        { std::lock_guard<std::mutex> lock(pReader->mutex); }
        pReader->changed.notify_all();
    }
    // The join comes before the finalizing because the thread may still be stepping these
    // statements; a reader inside a chunk finishes that chunk before it sees the flag.
    for (const auto& pReader : m_readers) {
        if (pReader->thread.joinable()) {
            pReader->thread.join();
        }
        sqlite3_finalize(pReader->pFirst);
        sqlite3_finalize(pReader->pAfter);
        sqlite3_finalize(pReader->pAfterNull);
        pReader->pFirst = pReader->pAfter = pReader->pAfterNull = nullptr;
        sqlite3_close_v2(pReader->pDb);  // ends its read transaction
        pReader->pDb = nullptr;
    }
}

void CThreadedPass::PackRow(sqlite3_stmt* pSelect, std::string& bytes) const {
    for (int c = 0; c < static_cast<int>(m_textColumns.size()); ++c) {
        if (!m_textColumns[c]) {
            const long long nValue = sqlite3_column_int64(pSelect, c);
            Append(bytes, &nValue, sizeof nValue);
            continue;
        }
        // The type first: asking for the bytes may convert the value.
        const int32_t nType = sqlite3_column_type(pSelect, c);
        // Blob before bytes: for a number the first call makes the text form, whose length the
        // second then gives. A text of 5 bytes packs into 4 + 4 + 5 = 13 bytes, a NULL or empty
        // one into 8.
        const void* p = sqlite3_column_blob(pSelect, c);
        const int32_t n = sqlite3_column_bytes(pSelect, c);
        Append(bytes, &nType, sizeof nType);
        Append(bytes, &n, sizeof n);
        if (n > 0) {
            Append(bytes, p, static_cast<size_t>(n));
        }
    }
}

void CThreadedPass::UnpackRow() {
    const char* pch = m_pCurrent->bytes.data() + m_nAt;
    for (size_t c = 0; c < m_textColumns.size(); ++c) {
        CPackedRow::CColumn& column = m_row.m_columns[c];
        if (!m_textColumns[c]) {
            column.nValue = Take<long long>(pch);
            continue;
        }
        column.nType = Take<int32_t>(pch);
        column.n = Take<int32_t>(pch);
        // Points into the current chunk, so it holds only until Next gives that chunk back to its
        // reader.
        column.p = column.n > 0 ? pch : nullptr;
        pch += column.n > 0 ? column.n : 0;
    }
    m_nAt = static_cast<size_t>(pch - m_pCurrent->bytes.data());
}

bool CThreadedPass::ReadChunk(sqlite3_stmt* pSelect, CChunk& chunk, sqlite3_value*& pKey,
                              long long& nId) {
    chunk.bytes.clear();
    chunk.nRows = 0;
    chunk.nFailure = 0;
    // The select lists name_key and id after the caller's columns: with 5 columns the key is
    // column 5 and the id column 6.
    const int nKey = static_cast<int>(m_textColumns.size());
    int nStep;
    while ((nStep = sqlite3_step(pSelect)) == SQLITE_ROW) {
        PackRow(pSelect, chunk.bytes);
        if (++chunk.nRows == kChunkRows) {
            // The place the reader's next chunk is counted from.
            sqlite3_value_free(pKey);
            // The column's value ends with the next step or reset, so the key is kept as a copy; a
            // null pointer means that the copy failed, not that the key is NULL.
            pKey = sqlite3_value_dup(sqlite3_column_value(pSelect, nKey));
            nId = sqlite3_column_int64(pSelect, nKey + 1);
            if (pKey == nullptr) {
                nStep = SQLITE_NOMEM;
                break;
            }
        }
    }
    if (nStep != SQLITE_DONE) {
        // Rows packed before the failure stay in the chunk, and Next gives them before it reports
        // the code.
        chunk.nFailure = nStep;
        // A failed key copy leaves no error on the connection, so it gets a text of its own. Other
        // messages are copied before the reset can change them.
        chunk.strFailure =
            nStep == SQLITE_NOMEM ? "out of memory" : sqlite3_errmsg(sqlite3_db_handle(pSelect));
    }
    // SQLite refuses to bind to a statement that is still being stepped, and Read binds anew for
    // the next chunk.
    sqlite3_reset(pSelect);
    return chunk.nFailure == 0 && chunk.nRows == kChunkRows;
}

void CThreadedPass::Read(int nReader) {
    CReader& reader = *m_readers[nReader];
    const long long nReaders = static_cast<long long>(m_readers.size());
    sqlite3_value* pKey = nullptr;
    long long nId = 0;
    for (bool bFirst = true;; bFirst = false) {
        std::unique_ptr<CChunk> pChunk;
        {
            std::unique_lock<std::mutex> lock(reader.mutex);
            reader.changed.wait(lock, [&] { return m_bStopping || reader.ready.size() < kAhead; });
            if (m_bStopping) {
                break;
            }
            if (!reader.spare.empty()) {
                pChunk = std::move(reader.spare.back());
                reader.spare.pop_back();
            }
        }
        // At most 3 chunks are made for a reader: two that are waiting or being filled, and one
        // with the caller.
        if (pChunk == nullptr) {
            pChunk = std::make_unique<CChunk>();
        }
        sqlite3_stmt* pSelect = nullptr;
        if (bFirst) {
            pSelect = reader.pFirst;
            // Reader 2 skips 2 * 1024 rows and begins at row 2049 of the order.
            sqlite3_bind_int64(pSelect, 2, nReader * kChunkRows);
        } else {
            // A later turn comes only after a full chunk, so pKey holds a copy here, though its
            // value may be SQL NULL.
            const bool bKeyNull = sqlite3_value_type(pKey) == SQLITE_NULL;
            pSelect = bKeyNull ? reader.pAfterNull : reader.pAfter;
            // With 4 readers, the 3 * 1024 rows that the others read lie between two chunks of
            // this one.
            sqlite3_bind_int64(pSelect, 2, (nReaders - 1) * kChunkRows);
            if (!bKeyNull) {
                sqlite3_bind_value(pSelect, 3, pKey);
            }
            sqlite3_bind_int64(pSelect, 4, nId);
        }
        sqlite3_bind_int64(pSelect, 1, kChunkRows);
        const bool bMore = ReadChunk(pSelect, *pChunk, pKey, nId);
        {
            std::lock_guard<std::mutex> lock(reader.mutex);
            reader.ready.push_back(std::move(pChunk));
            reader.bFinished = !bMore;
        }
        reader.changed.notify_all();
        if (!bMore) {
            break;
        }
    }
    sqlite3_value_free(pKey);
}

int CThreadedPass::Next(const CPackedRow*& pRow) {
    while (m_nRowsLeft == 0) {
        if (m_bEnded) {
            return 1;
        }
        const size_t nReaders = m_readers.size();
        if (m_pCurrent != nullptr) {
            // The failure is tested apart from the count, since a failed key copy leaves a chunk
            // with all its rows. The chunk stays in m_pCurrent, where FailureCode reads it.
            if (m_pCurrent->nFailure != 0 || m_pCurrent->nRows < kChunkRows) {
                // The last chunk of the pass: its rows are given, then its end.
                m_bEnded = true;
                m_strFailure = m_pCurrent->strFailure;
                return m_pCurrent->nFailure != 0 ? 2 : 1;
            }
            CReader& done = *m_readers[static_cast<size_t>(m_nChunk) % nReaders];
            {
                std::lock_guard<std::mutex> lock(done.mutex);
                done.spare.push_back(std::move(m_pCurrent));
            }
            done.changed.notify_all();
            ++m_nChunk;
        }
        CReader& reader = *m_readers[static_cast<size_t>(m_nChunk) % nReaders];
        {
            std::unique_lock<std::mutex> lock(reader.mutex);
            // This wait ends because a reader stops queueing only after a short or failed chunk,
            // and Next goes no further than the first of those. With 2048 rows and 2 readers,
            // chunk 2 comes empty and ends the pass.
            reader.changed.wait(lock, [&] { return !reader.ready.empty(); });
            m_pCurrent = std::move(reader.ready.front());
            reader.ready.pop_front();
        }
        reader.changed.notify_all();
        m_nAt = 0;
        m_nRowsLeft = m_pCurrent->nRows;
    }
    UnpackRow();
    --m_nRowsLeft;
    pRow = &m_row;
    return 0;
}

}  // namespace store_detail
