// A pass in name order read on several connections gives the rows a single
// statement gives, in its order, with the same values and types; it keeps the
// read's snapshot (a commit by another command since then sends the pass back
// to the one connection); and a damaged page it meets is reported as damage.
#include "app/store/StoreThreadedPass.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "app/store/Store.h"
#include "host/RecTable.h"
#include "tests/app/FerryRunner.h"

using store_detail::CPackedRow;
using store_detail::CThreadedPass;

namespace {

// One row as a string: each column's type and bytes, or its number.
template <class TRow>
std::string RowText(const TRow& row, const std::vector<bool>& textColumns) {
    // Each column ends in a bar. With the columns and values MakeTable gives, its first row (i =
    // 0) becomes "#1|3:|#1000000000000|5:|": the id, an empty text, the 64-bit number and a NULL.
    // Because the type is part of the string, an empty text, an empty blob and a NULL compare as
    // different although none of them has bytes.
    std::string str;
    for (int c = 0; c < static_cast<int>(textColumns.size()); ++c) {
        if (!textColumns[c]) {
            str += "#" + std::to_string(row.ColumnInt(c)) + "|";
            continue;
        }
        // The type is read before the bytes. Asking SQLite for the blob of an integer converts the
        // value, and after such a conversion the column's type is no longer defined.
        const int nType = row.ColumnType(c);
        const char* p = static_cast<const char*>(row.ColumnBlob(c));
        const int n = row.ColumnBytes(c);
        // SQLite gives a null pointer for a NULL or a zero-length blob, and a std::string must not
        // be built from one, so the pointer is used only when there are bytes.
        str += std::to_string(nType) + ":" + (n > 0 ? std::string(p, n) : std::string()) + "|";
    }
    return str;
}

// Gives a plain statement the four accessors RowText calls, so that one template formats both
// sources and a difference can only come from the rows. It borrows the statement, which must stand
// on a row; the caller finalizes it.
struct CStatementRow {
    sqlite3_stmt* p;
    int ColumnType(int c) const { return sqlite3_column_type(p, c); }
    long long ColumnInt(int c) const { return sqlite3_column_int64(p, c); }
    const void* ColumnBlob(int c) const { return sqlite3_column_blob(p, c); }
    int ColumnBytes(int c) const { return sqlite3_column_bytes(p, c); }
};

// Builds a table in pass.db and reads it twice, by one ordinary statement and by CThreadedPass,
// both in the form RowText gives, so that a test can compare the results string by string.
class StoreThreadedPassTest : public CFerryTest {
protected:
    std::string PassDb() const { return Path("pass.db"); }

    // A table of nRows rows: every nNullEvery-th without a key, the keys
    // drawn from nKeys values, so that runs of one key cross the chunks.
    void MakeTable(int nRows, int nNullEvery, int nKeys) {
        // The journal mode is set before BEGIN because SQLite does not change into or out of WAL
        // inside a transaction. The inserts then share one transaction, which the COMMIT below
        // ends. The columns declared BLOB have no type preference, so a text or a number put into
        // them keeps its type.
        sqlite3* pDb = nullptr;
        ASSERT_EQ(sqlite3_open(PassDb().c_str(), &pDb), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(pDb,
                               "PRAGMA journal_mode = WAL; BEGIN;"
                               "CREATE TABLE address_record (id INTEGER PRIMARY KEY, "
                               "name_key BLOB, a BLOB NOT NULL, n INTEGER NOT NULL, b BLOB);"
                               "CREATE INDEX address_record_by_name ON address_record (name_key)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* pInsert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(pDb,
                                     "INSERT INTO address_record (id, name_key, a, n, b) "
                                     "VALUES (?, ?, ?, ?, ?)",
                                     -1, &pInsert, nullptr),
                  SQLITE_OK);
        for (int i = 0; i < nRows; ++i) {
            // Ids out of name order, as a table filled by several imports is.
            const int nId = (i * 7919) % nRows + 1;
            // The ids are 1 to nRows, each once, as long as nRows is no multiple of the prime
            // 7919. With 5 rows they come as 1, 5, 4, 3, 2. A repeated id would break the primary
            // key and stop the loop at the step below.
            sqlite3_bind_int(pInsert, 1, nId);
            // With nKeys 3 the keys run k0, k1, k2, k0 and so on; with 1 every key is k0. A count
            // of 0 is taken as 1, since a remainder by zero is undefined.
            const std::string strKey = "k" + std::to_string((i * 31) % (nKeys > 0 ? nKeys : 1));
            // nNullEvery 0 means no row without a key, and is tested first so that no remainder by
            // zero is taken. SQLite sorts NULL before text and text before blobs, so the three
            // kinds of key form three groups in the expected order.
            if (nNullEvery > 0 && i % nNullEvery == 0) {
                sqlite3_bind_null(pInsert, 2);
            } else if (i % 97 == 5) {
                // A key of another type, as the sqlite3 shell may leave.
                sqlite3_bind_text(pInsert, 2, strKey.c_str(), -1, SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_blob(pInsert, 2, strKey.data(), static_cast<int>(strKey.size()),
                                  SQLITE_TRANSIENT);
            }
            // The length varies with i, so that rows differ in size: row 3 holds "value 3xxx", row
            // 50 no x at all.
            const std::string strA = "value " + std::to_string(i) + std::string(i % 50, 'x');
            // The tests run in order, so a row divisible by both 13 and 17, such as 0 or 221, gets
            // the empty text. That is a text of no bytes and not a NULL, which the column would
            // refuse.
            if (i % 13 == 0) {
                sqlite3_bind_text(pInsert, 3, "", 0, SQLITE_STATIC);
            } else if (i % 17 == 0) {
                sqlite3_bind_int(pInsert, 3, i);  // a number where a text belongs
            } else {
                sqlite3_bind_text(pInsert, 3, strA.c_str(), -1, SQLITE_TRANSIENT);
            }
            // Too large for 32 bits, so a reader that cut the number to an int would give a
            // different row.
            sqlite3_bind_int64(pInsert, 4, 1000000000000LL + i);
            if (i % 11 == 0) {
                sqlite3_bind_null(pInsert, 5);
            } else {
                // The length is passed because the blob starts with a zero byte: code that took it
                // for a C string would find it empty.
                sqlite3_bind_blob(pInsert, 5, "\0\r\n", 3, SQLITE_STATIC);
            }
            ASSERT_EQ(sqlite3_step(pInsert), SQLITE_DONE);
            // A reset keeps the old bindings. Nothing of one row reaches the next because all five
            // parameters are bound anew in every turn.
            sqlite3_reset(pInsert);
        }
        sqlite3_finalize(pInsert);
        ASSERT_EQ(sqlite3_exec(pDb, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(pDb);
    }

    // The rows as one statement gives them.
    std::vector<std::string> RowsOfOneStatement() {
        // The reference order: by key, and by id among equal or missing keys. The second term is
        // what makes the order of a long run of one key definite. Failures here are EXPECTs
        // because a googletest ASSERT can only leave a function that returns void.
        std::vector<std::string> rows;
        sqlite3* pDb = nullptr;
        EXPECT_EQ(sqlite3_open(PassDb().c_str(), &pDb), SQLITE_OK);
        sqlite3_stmt* pSelect = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(pDb,
                                     "SELECT id, a, n, b FROM address_record "
                                     "ORDER BY name_key, id",
                                     -1, &pSelect, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(pSelect) == SQLITE_ROW) {
            rows.push_back(RowText(CStatementRow{pSelect}, m_textColumns));
        }
        sqlite3_finalize(pSelect);
        sqlite3_close(pDb);
        return rows;
    }

    // The rows as a threaded pass of nReaders gives them; nResult is its end.
    std::vector<std::string> RowsOfThreadedPass(int nReaders, int& nResult) {
        // Next gives 0 with a row and another value at the end, which goes back through nResult.
        // If Start gives no pass, nResult keeps what the caller put in, so callers start it at a
        // value that is not the expected end.
        std::vector<std::string> rows;
        std::unique_ptr<CThreadedPass> pPass =
            CThreadedPass::Start(PassDb().c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                 "address_record", "id, a, n, b", m_textColumns, nReaders);
        EXPECT_NE(pPass, nullptr);
        if (pPass == nullptr) {
            return rows;
        }
        const CPackedRow* pRow = nullptr;
        while ((nResult = pPass->Next(pRow)) == 0) {
            // The row is turned into a string before Next is called again, so nothing here depends
            // on how long the packed row stays valid.
            rows.push_back(RowText(*pRow, m_textColumns));
        }
        return rows;
    }

    // One flag for each column of "id, a, n, b": the second and fourth are compared with type and
    // bytes, the others as numbers. The flags have to stay in step with the column lists of both
    // readers above.
    const std::vector<bool> m_textColumns = {false, true, false, true};
};

// The sizes lie around the chunk borders, where rows could be lost, doubled or swapped. In the
// last case every third row has no key, which makes 3 * kChunk + 1 of them, one more than three
// chunks hold, so the run of NULL keys must cross borders and be ordered by id alone.
TEST_F(StoreThreadedPassTest, GivesTheRowsOfOneStatementInItsOrder) {
    const int kChunk = CThreadedPass::kChunkRows;
    const struct {
        const char* pszName;
        int nRows;
        int nNullEvery;
        int nKeys;
    } cases[] = {
        {"no rows", 0, 0, 1},
        {"fewer than a chunk", 5, 2, 3},
        {"one chunk exactly", kChunk, 0, 100},
        {"a chunk for each reader exactly", 4 * kChunk, 0, 1000},
        {"many chunks, one key", 9 * kChunk + 17, 0, 1},
        {"many chunks, keyless rows across chunks", 9 * kChunk + 1, 3, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The log and shared-memory files go with the database: a log left from the case before
        // does not belong to the new file, and a table left behind would make CREATE TABLE fail.
        std::remove(PassDb().c_str());
        std::remove((PassDb() + "-wal").c_str());
        std::remove((PassDb() + "-shm").c_str());
        MakeTable(c.nRows, c.nNullEvery, c.nKeys);
        const std::vector<std::string> expected = RowsOfOneStatement();
        // Checks the reference itself first. An ASSERT that fails inside MakeTable leaves only
        // MakeTable, and two equally short results would otherwise agree.
        ASSERT_EQ(expected.size(), static_cast<size_t>(c.nRows));
        for (const int nReaders : {1, 3, 4}) {
            SCOPED_TRACE(nReaders);
            // Neither 0 (a row) nor 1 (the end), so a pass that never started cannot look
            // finished.
            int nResult = -1;
            const std::vector<std::string> rows = RowsOfThreadedPass(nReaders, nResult);
            EXPECT_EQ(nResult, 1);
            // Must stop the test on a difference, because the loop below indexes both vectors with
            // one counter.
            ASSERT_EQ(rows.size(), expected.size());
            for (size_t i = 0; i < rows.size(); ++i) {
                ASSERT_EQ(rows[i], expected[i]) << "row " << i;
            }
        }
    }
}

// The pass is destroyed at the end of each turn with rows still unread: before the first Next,
// after one row, and after 5000. Readers that were not released would show as a test that hangs
// and not as a failed check. The table must hold at least 5000 rows, or Next would report the end.
TEST_F(StoreThreadedPassTest, APassEndedEarlyStopsItsReaders) {
    MakeTable(20 * CThreadedPass::kChunkRows, 0, 50);
    for (int nTaken : {0, 1, 5000}) {
        std::unique_ptr<CThreadedPass> pPass =
            CThreadedPass::Start(PassDb().c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                 "address_record", "id, a, n, b", m_textColumns, 4);
        ASSERT_NE(pPass, nullptr);
        const CPackedRow* pRow = nullptr;
        for (int i = 0; i < nTaken; ++i) {
            ASSERT_EQ(pPass->Next(pRow), 0);
        }
        // The readers wait with their chunks full; the pass's end lets them go.
    }
}

// Start has to find both faults itself and give null: a file that is not there, which a read-only
// open does not create, and a good file whose column list cannot be prepared. A caller can then
// turn to another way of reading before it has taken a row.
TEST_F(StoreThreadedPassTest, AFileItCannotReadGivesNoPass) {
    EXPECT_EQ(CThreadedPass::Start(Path("missing.db").c_str(), SQLITE_OPEN_READONLY,
                                   "address_record", "id, a, n, b", m_textColumns, 4),
              nullptr);
    MakeTable(10, 0, 1);
    EXPECT_EQ(CThreadedPass::Start(PassDb().c_str(), SQLITE_OPEN_READONLY, "address_record",
                                   "id, no_such_column", {false, true}, 4),
              nullptr);
}

// The store: ferry's own table, large enough to be read on threads.
class StoreThreadedStoreTest : public CFerryTest {
protected:
    static constexpr int kRecords = 25000;

    void SetUp() override {
        CFerryTest::SetUp();
        std::string bytes;
        for (int i = 0; i < kRecords; ++i) {
            // Few names, so that one name's records cross the chunks, and a
            // line break in a note.
            bytes += "Name" + std::to_string(i % 40) + ",,First" + std::to_string(i % 7) +
                     ",,,Co,,555-" + std::to_string(i) + ",,,,,1 Main St,Town,,,,,,,,\"n" +
                     std::to_string(i) + "\r\nline\"\r\n";
        }
        const std::string strFile = WriteFile("many.csv", bytes);
        // Comes before the import so that the setting is in force when the 25000 records are read.
        // A fatal failure in SetUp keeps googletest from running the test body.
        ASSERT_EQ(RunDb({"config", "set", "max-records", "-1"}).nStatus, 0);
        const CRunResult import = RunDb({"import", strFile, "--yes"});
        ASSERT_EQ(import.nStatus, 0) << import.strErr;
    }

    // Every record of the pass by last name, as text, in its order.
    static std::vector<std::string> PassByName(CAddressTable& table) {
        // The id comes first and is followed by a bar, which the snapshot test relies on to
        // recognise a record by its prefix.
        std::vector<std::string> records;
        CAddressRecord record(&table, 1);
        CAddressIterator iterator(&table);
        iterator.SubSortByLastName();
        // The loop ends on any value but 0, be it the end of the table or a failed read, so a
        // caller has to look at GetReadFailure or compare the records to tell the two apart.
        for (int n = iterator.FindFirst(record, 1); n == 0; n = iterator.FindNext(record, 1)) {
            const AddressData& data = *record.GetData();
            std::string str =
                std::to_string(data.m_nId) + "|" + data.m_strNameOnly.GetString() + "|" +
                data.m_strFirstOnly.GetString() + "|" + data.m_strPhone[0].GetString() + "|" +
                data.m_strNote.GetString() + "|" + std::to_string(data.m_nPhoneLabelID[0]) + "|" +
                std::to_string(data.m_nDisplayPhone) + "|" + std::to_string(data.m_nCategoryId);
            records.push_back(str);
        }
        return records;
    }
};

// The first turn reads on one connection and leaves its records in byOne; the second, on threads,
// is compared with them, so false has to come first. Each turn opens its own store, chooses the
// way of reading before Open, and begins the read before it loads the table.
TEST_F(StoreThreadedStoreTest, APassOnThreadsGivesWhatOneConnectionGives) {
    std::vector<std::string> byOne;
    for (const bool bThreads : {false, true}) {
        SCOPED_TRACE(bThreads);
        CStore store;
        CAddressTable table;
        CString strError;
        store.ReadPassesOnThreads(bThreads);
        ASSERT_EQ(store.Open(Db().c_str(), false, strError), StoreOK) << strError.GetString();
        ASSERT_EQ(store.BeginRead(strError), StoreOK);
        ASSERT_EQ(store.LoadAddressTable(table, strError), StoreOK);
        const std::vector<std::string> records = PassByName(table);
        EXPECT_EQ(store.GetReadFailure(strError), StoreOK);
        ASSERT_EQ(records.size(), static_cast<size_t>(kRecords));
        if (!bThreads) {
            byOne = records;
            continue;
        }
        EXPECT_TRUE(records == byOne);
        // A second pass of the same table reads again.
        EXPECT_TRUE(PassByName(table) == byOne);
    }
}

TEST_F(StoreThreadedStoreTest, ACommitSinceTheReadBeganKeepsThePassInItsSnapshot) {
    if (!HaveSqliteShell()) {
        GTEST_SKIP() << "no sqlite3 shell";
    }
    CStore store;
    CAddressTable table;
    CString strError;
    store.ReadPassesOnThreads(true);
    ASSERT_EQ(store.Open(Db().c_str(), false, strError), StoreOK) << strError.GetString();
    ASSERT_EQ(store.BeginRead(strError), StoreOK);
    ASSERT_EQ(store.LoadAddressTable(table, strError), StoreOK);
    // Another command adds a record that sorts first and removes the last
    // one, after this read began.
    ASSERT_TRUE(Sql(Db(),
                    "CREATE TEMP TABLE t AS SELECT * FROM address_record WHERE id = 1;"
                    "UPDATE t SET id = 999999, name_key = x'00';"
                    "INSERT INTO address_record SELECT * FROM t;"
                    "DELETE FROM address_record WHERE id = 2"));
    const std::vector<std::string> records = PassByName(table);
    EXPECT_EQ(store.GetReadFailure(strError), StoreOK);
    // One record was added and one removed, so the changed table has 25000 records too. The count
    // cannot tell the two states apart; the ids checked below do.
    ASSERT_EQ(records.size(), static_cast<size_t>(kRecords));
    bool bSawTwo = false;
    for (const std::string& str : records) {
        // rfind with position 0 matches at the very start alone, and the bar ends the number: "2|"
        // finds record 2 but not 12 or 25.
        EXPECT_NE(str.rfind("999999|", 0), 0u) << "a record saved after the read began";
        bSawTwo = bSawTwo || str.rfind("2|", 0) == 0;
    }
    EXPECT_TRUE(bSawTwo) << "a record removed after the read began";
}

TEST_F(StoreThreadedStoreTest, ADamagedPageStopsTheListAndTheExportWithTheCheck) {
    std::string strDb = ReadFile(Db());
    const size_t nPage = 4096;
    // Finds a page that holds record data by the phone number of record 12500. Numbers run to
    // 24999, so no longer number contains this one. Without a match the arithmetic below would
    // write outside the string, hence the ASSERT.
    const size_t nRecord = strDb.find("555-12500");
    ASSERT_NE(nRecord, std::string::npos);
    for (size_t i = 0; i < nPage; ++i) {
        // The division rounds down to the start of the page: offset 10000 lies in the page at
        // 8192. The pattern's first byte is 0, which is no b-tree page type, so SQLite reports the
        // page as malformed when it reads it.
        strDb[nRecord / nPage * nPage + i] = static_cast<char>((i * 37) & 0xFF);
    }
    WriteFile("organiser.db", strDb);
    // Stands where the export will write. The check after the loop shows that a failed export
    // leaves the earlier file byte for byte as it was.
    const std::string strEarlier = WriteFile("out.csv", "an earlier export\r\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list"}, std::vector<std::string>{"list", "--tsv"},
          std::vector<std::string>{"export", Path("out.csv")}}) {
        const CRunResult result = RunDb(args);
        EXPECT_EQ(result.nStatus, 1) << args[0] << ": " << result.strErr;
        EXPECT_NE(result.strErr.find("is damaged (database disk image is malformed)"),
                  std::string::npos)
            << result.strErr;
        EXPECT_NE(result.strErr.find("ferry check reports"), std::string::npos) << result.strErr;
        // The closing count must not appear, or a list cut off by the damage would look complete.
        EXPECT_EQ(result.strOut.find("records written"), std::string::npos) << result.strOut;
    }
    EXPECT_EQ(ReadFile(strEarlier), "an earlier export\r\n");
}

}  // namespace
