// The streamed save: the records an import makes go to the store's own
// thread, which inserts them while the next ones are made. Whatever fails
// there fails the whole save with SQLite's own words, and the file keeps
// none of it; everything that succeeds arrives whole and in order. A save of
// many records the table held (no streaming) takes the same road.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/store/Store.h"
#include "host/Iterators.h"
#include "host/RecTable.h"
#include "platform/base/CodePage.h"
#include "platform/base/Resource.h"
#include "resources/EnglishResources.h"
#include "tests/support/TestSupport.h"

namespace {

void EnsureResources() {
    static CResourceModule* s_pEnglish = [] {
        CResourceModule* p = FerryCreateEnglishResources();
        if (p != nullptr) {
            AfxAddResourceSource(p);
        }
        return p;
    }();
    (void)s_pEnglish;
}

// Runs SQL on the database with SQLite itself.
void Exec(const std::string& strDb, const std::string& strSql) {
    sqlite3* pDb = nullptr;
    ASSERT_EQ(sqlite3_open(strDb.c_str(), &pDb), SQLITE_OK);
    char* pszError = nullptr;
    const int nResult = sqlite3_exec(pDb, strSql.c_str(), nullptr, nullptr, &pszError);
    EXPECT_EQ(nResult, SQLITE_OK) << (pszError != nullptr ? pszError : "") << " in " << strSql;
    sqlite3_free(pszError);
    sqlite3_close(pDb);
}

// The first column of every row of a query, as text.
std::vector<std::string> Column(const std::string& strDb, const std::string& strSql) {
    std::vector<std::string> values;
    sqlite3* pDb = nullptr;
    EXPECT_EQ(sqlite3_open(strDb.c_str(), &pDb), SQLITE_OK);
    sqlite3_stmt* pStmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(pDb, strSql.c_str(), -1, &pStmt, nullptr), SQLITE_OK);
    while (sqlite3_step(pStmt) == SQLITE_ROW) {
        const unsigned char* psz = sqlite3_column_text(pStmt, 0);
        values.emplace_back(psz != nullptr ? reinterpret_cast<const char*>(psz) : "");
    }
    sqlite3_finalize(pStmt);
    sqlite3_close(pDb);
    return values;
}

std::string NameOf(int n) {
    return "Name" + std::to_string(n);
}

class StoreSaveThreadTest : public testing::Test {
protected:
    void SetUp() override { NewDatabase("organiser.db"); }

    // Makes the test's database strName, new, and without a record limit.
    void NewDatabase(const std::string& strName) {
        EnsureResources();
        m_strDb = m_dir.Path(strName);
        // A new database, made by the store itself.
        CStore store;
        CString strError;
        ASSERT_EQ(store.Open(m_strDb.c_str(), false, strError), StoreOK) << strError.GetString();
        store.Close();
        Exec(m_strDb,
             "UPDATE setting SET value = '-1' WHERE section = 'Ferry' AND key = 'MaxRecords'");
    }

    // Opens the store and loads both tables, as a command that will save.
    void Open(CStore& store, CAddressTable& address, CMemoTable& memo) {
        CString strError;
        ASSERT_EQ(store.Open(m_strDb.c_str(), false, strError), StoreOK) << strError.GetString();
        ASSERT_EQ(store.BeginRead(strError), StoreOK) << strError.GetString();
        CSettingsMap settings;
        ASSERT_EQ(store.LoadSettings(settings, strError), StoreOK) << strError.GetString();
        ASSERT_EQ(store.LoadAddressTable(address, strError), StoreOK) << strError.GetString();
        ASSERT_EQ(store.LoadMemoTable(memo, strError), StoreOK) << strError.GetString();
    }

    // Makes records nFirst to nLast (names NameN) in the table.
    static void Make(CAddressTable& address, int nFirst, int nLast) {
        CAddressRecord record(&address);
        for (int n = nFirst; n <= nLast; ++n) {
            ASSERT_EQ(address.CreateRecord(record), 0);
            record.SetNameOnly(NameOf(n).c_str());
            record.SetFirstOnly("First");
            record.SetNote(CString('x', n % 300));
        }
    }

    // Imports records 1 to nCount, streamed, or else held by the table until
    // SaveChanges (as a vCard import does); returns SaveChanges' result.
    StoreResult Import(int nCount, CString& strError, bool bStreamed = true) {
        CStore store;
        CAddressTable address;
        CMemoTable memo;
        Open(store, address, memo);
        store.LogNextSaveAsImport("in.csv", true);
        if (bStreamed) {
            EXPECT_EQ(store.BeginSave(address, nCount, strError), StoreOK) << strError.GetString();
        }
        Make(address, 1, nCount);
        return store.SaveChanges(&address, &memo, CSettingsMap(), strError);
    }

    CTempDir m_dir;
    std::string m_strDb;
};

TEST_F(StoreSaveThreadTest, EveryRecordArrivesWholeAndInOrder) {
    for (const bool bStreamed : {true, false}) {
        SCOPED_TRACE(bStreamed ? "streamed" : "held");
        NewDatabase(bStreamed ? "streamed.db" : "held.db");
        CString strError;
        // Many batches, and a last one that is not full.
        ASSERT_EQ(Import(5003, strError, bStreamed), StoreOK) << strError.GetString();
        const std::vector<std::string> names = Column(
            m_strDb, "SELECT last_name || '/' || length(note) FROM address_record ORDER BY id");
        ASSERT_EQ(names.size(), 5003u);
        for (int n = 1; n <= 5003; n += 997) {
            EXPECT_EQ(names[n - 1], NameOf(n) + "/" + std::to_string(n % 300));
        }
        EXPECT_EQ(Column(m_strDb, "SELECT max(id) FROM address_record"),
                  std::vector<std::string>{"5003"});
        EXPECT_EQ(Column(m_strDb, "SELECT records FROM import_log"),
                  std::vector<std::string>{"5003"});
    }
}

// An insert refused on the store's thread, in the middle of the import,
// ends the save with SQLite's message, and nothing of the import is kept.
TEST_F(StoreSaveThreadTest, AFailureOnTheStoresThreadSavesNothingAndSaysWhy) {
    for (const bool bStreamed : {true, false}) {
        SCOPED_TRACE(bStreamed ? "streamed" : "held");
        NewDatabase(bStreamed ? "streamed.db" : "held.db");
        Exec(m_strDb,
             "CREATE TRIGGER refuse BEFORE INSERT ON address_record WHEN new.last_name = "
             "'Name3001' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
        CString strError;
        EXPECT_EQ(Import(5000, strError, bStreamed), StoreFailed);
        EXPECT_EQ(std::string(strError.GetString()),
                  "cannot save to the database " + m_strDb + ": refused by the test");
        EXPECT_EQ(Column(m_strDb, "SELECT count(*) FROM address_record"),
                  std::vector<std::string>{"0"});
        EXPECT_EQ(Column(m_strDb, "SELECT count(*) FROM import_log"),
                  std::vector<std::string>{"0"});
        // The store is usable again afterwards.
        Exec(m_strDb, "DROP TRIGGER refuse");
        ASSERT_EQ(Import(10, strError, bStreamed), StoreOK) << strError.GetString();
        EXPECT_EQ(Column(m_strDb, "SELECT count(*) FROM address_record"),
                  std::vector<std::string>{"10"});
    }
}

// A pass over the stored records while the import streams reads them as they
// were, and the records made around it still arrive.
TEST_F(StoreSaveThreadTest, APassOverTheStoredRecordsWhileStreaming) {
    CString strError;
    ASSERT_EQ(Import(20, strError), StoreOK) << strError.GetString();
    CStore store;
    CAddressTable address;
    CMemoTable memo;
    Open(store, address, memo);
    ASSERT_EQ(store.BeginSave(address, 3000, strError), StoreOK) << strError.GetString();
    Make(address, 21, 1500);
    // Stored records first, then the one the table still holds.
    CAddressRecord record(&address);
    CAddressIterator iterator(&address);
    std::vector<std::string> names;
    for (int n = iterator.FindFirst(record); n == 0; n = iterator.FindNext(record)) {
        CString strLast;
        record.GetNameOnly(strLast);
        names.emplace_back(strLast.GetString());
    }
    ASSERT_EQ(names.size(), 21u);
    for (int n = 1; n <= 20; ++n) {
        EXPECT_EQ(names[n - 1], NameOf(n));
    }
    EXPECT_EQ(names[20], NameOf(1500));
    Make(address, 1501, 3000);
    ASSERT_EQ(store.SaveChanges(&address, &memo, CSettingsMap(), strError), StoreOK)
        << strError.GetString();
    EXPECT_EQ(Column(m_strDb, "SELECT count(*) FROM address_record"),
              std::vector<std::string>{"3000"});
}

// A job that ends without saving (a failure after the records were made)
// stops the store's thread and leaves the file as it was.
TEST_F(StoreSaveThreadTest, AJobEndedBeforeItsSaveKeepsNothing) {
    {
        CStore store;
        CAddressTable address;
        CMemoTable memo;
        Open(store, address, memo);
        CString strError;
        ASSERT_EQ(store.BeginSave(address, 4000, strError), StoreOK) << strError.GetString();
        Make(address, 1, 4000);
    }
    EXPECT_EQ(Column(m_strDb, "SELECT count(*) FROM address_record"),
              std::vector<std::string>{"0"});
}

// The keys the store's workers make for queued inserts (the name key,
// the duplicate hashes) are those the store makes itself, on one thread,
// when it finds them missing at open: for every kind of name, under the
// UTF-8 page (ICU's collation and folding) and a legacy one (its converter).
TEST_F(StoreSaveThreadTest, TheQueuedKeysAreTheOnesTheStoreMakesItself) {
    struct Person {
        const char* pszLast;
        const char* pszFirst;
        const char* pszCompany;
        const char* pszPhone;
    };
    // Under UTF-8; the legacy page takes the same bytes as its own text.
    const Person people[] = {
        {"Smith", "Anna", "", "+44 20 7946 0958"},
        {"\xC3\x89mile", "\xC3\x89lodie", "Caf\xC3\xA9", "anna@Example.org"},
        {"M\xC3\xBCller", "J\xC3\xBCrgen", "Gro\xC3\x9F", "(0)30 1234567"},
        {"\xE5\xB1\xB1\xE7\x94\xB0", "\xE5\xA4\xAA\xE9\x83\x8E", "", ""},
        {"", "", "Only A Company", ""},
        {"", "Solo", "", "555-0100"},
        {"Bad\xFF\xFEUtf8", "x\xC3", "", "bad\xFF@example.org"},
        {"O'Brien", "Se\xC3\xA1n", "", "00353 1 234 5678"},
    };
    for (const auto& [nPage, bStreamed] :
         {std::pair{65001u, true}, {65001u, false}, {1252u, true}, {1252u, false}}) {
        SCOPED_TRACE(std::to_string(nPage) + (bStreamed ? " streamed" : " held"));
        ASSERT_TRUE(SetCodePagePair(nPage, 850));
        NewDatabase("organiser-" + std::to_string(nPage) + (bStreamed ? "s" : "h") + ".db");
        CString strError;
        {
            CStore store;
            CAddressTable address;
            CMemoTable memo;
            Open(store, address, memo);
            if (bStreamed) {
                ASSERT_EQ(store.BeginSave(address, 3000, strError), StoreOK)
                    << strError.GetString();
            }
            CAddressRecord record(&address);
            // Many batches, so that every worker prepares some.
            for (int n = 0; n < 3000; ++n) {
                const Person& person = people[n % std::size(people)];
                ASSERT_EQ(address.CreateRecord(record), 0);
                record.SetNameOnly(CString(person.pszLast) + (n % 7 == 0 ? "" : " "));
                record.SetFirstOnly(person.pszFirst);
                record.SetCompanyOnly(person.pszCompany);
                record.SetPhone(1 + n % 3, person.pszPhone);
            }
            ASSERT_EQ(store.SaveChanges(&address, &memo, CSettingsMap(), strError), StoreOK)
                << strError.GetString();
        }
        const std::string strNameKeys = "SELECT id || ':' || hex(name_key) FROM address_record";
        const std::string strHashes =
            "SELECT id || ':' || group_concat(hash, ',') FROM "
            "(SELECT id, hash FROM address_dup_key ORDER BY id, hash) GROUP BY id";
        const std::vector<std::string> streamedKeys = Column(m_strDb, strNameKeys);
        const std::vector<std::string> streamedHashes = Column(m_strDb, strHashes);
        ASSERT_EQ(streamedKeys.size(), 3000u);
        ASSERT_GE(streamedHashes.size(), 2000u);
        // Taken away, they are made again at the next open.
        Exec(m_strDb, "UPDATE address_record SET name_key = NULL; DELETE FROM dup_key_form");
        {
            CStore store;
            ASSERT_EQ(store.Open(m_strDb.c_str(), false, strError), StoreOK)
                << strError.GetString();
        }
        EXPECT_EQ(Column(m_strDb, "SELECT count(*) FROM address_record WHERE name_key IS NULL"),
                  std::vector<std::string>{"0"});
        EXPECT_EQ(Column(m_strDb, strNameKeys), streamedKeys);
        EXPECT_EQ(Column(m_strDb, strHashes), streamedHashes);
    }
    ResetCodePagePairForTesting();
}

// The queued inserts (streamed, or many held ones) go without the trigger
// that marks a record the shell adds: whether the import succeeds or fails,
// the schema is as it was after it, and the shell's next insert is marked.
TEST_F(StoreSaveThreadTest, TheSchemaIsAsItWasAfterAQueuedImport) {
    const std::string strSchema = "SELECT type || name || sql FROM sqlite_master ORDER BY name";
    const std::vector<std::string> before = Column(m_strDb, strSchema);
    CString strError;
    ASSERT_EQ(Import(3000, strError), StoreOK) << strError.GetString();
    EXPECT_EQ(Column(m_strDb, strSchema), before);
    ASSERT_EQ(Import(3000, strError, false), StoreOK) << strError.GetString();
    EXPECT_EQ(Column(m_strDb, strSchema), before);
    Exec(m_strDb,
         "CREATE TRIGGER refuse BEFORE INSERT ON address_record WHEN new.last_name = 'Name2001' "
         "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
    const std::vector<std::string> withRefusal = Column(m_strDb, strSchema);
    EXPECT_EQ(Import(3000, strError), StoreFailed);
    EXPECT_EQ(Column(m_strDb, strSchema), withRefusal);
    EXPECT_EQ(Import(3000, strError, false), StoreFailed);
    EXPECT_EQ(Column(m_strDb, strSchema), withRefusal);
    Exec(m_strDb, "DROP TRIGGER refuse");
    Exec(m_strDb,
         "INSERT INTO address_record (id, last_name, last_name_reading, first_name, "
         "first_name_reading, title, company, company_reading, phone1, phone2, phone3, "
         "phone4, phone5, phone1_label, phone2_label, phone3_label, phone4_label, "
         "phone5_label, address, city, state, zip, country, custom1, custom2, custom3, "
         "custom4, note) VALUES (9000, 'Shell', '', '', '', '', '', '', '', '', '', '', "
         "'', 0, 0, 0, 0, 0, '', '', '', '', '', '', '', '', '', '')");
    EXPECT_EQ(Column(m_strDb, "SELECT id FROM address_dup_stale"),
              std::vector<std::string>{"9000"});
}

}  // namespace
