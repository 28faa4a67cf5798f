// The streamed save: the records an import makes go to the store's own
// thread, which inserts them while the next ones are made. Whatever fails
// there fails the whole save with SQLite's own words, and the file keeps
// none of it; everything that succeeds arrives whole and in order.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "app/store/Store.h"
#include "host/Iterators.h"
#include "host/RecTable.h"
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
    void SetUp() override {
        EnsureResources();
        m_strDb = m_dir.Path("organiser.db");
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

    // Imports records 1 to nCount, streamed; returns SaveChanges' result.
    StoreResult Import(int nCount, CString& strError) {
        CStore store;
        CAddressTable address;
        CMemoTable memo;
        Open(store, address, memo);
        store.LogNextSaveAsImport("in.csv", true);
        EXPECT_EQ(store.BeginSave(address, nCount, strError), StoreOK) << strError.GetString();
        Make(address, 1, nCount);
        return store.SaveChanges(&address, &memo, CSettingsMap(), strError);
    }

    CTempDir m_dir;
    std::string m_strDb;
};

TEST_F(StoreSaveThreadTest, EveryRecordArrivesWholeAndInOrder) {
    CString strError;
    // Many batches, and a last one that is not full.
    ASSERT_EQ(Import(5003, strError), StoreOK) << strError.GetString();
    const std::vector<std::string> names =
        Column(m_strDb, "SELECT last_name || '/' || length(note) FROM address_record ORDER BY id");
    ASSERT_EQ(names.size(), 5003u);
    for (int n = 1; n <= 5003; n += 997) {
        EXPECT_EQ(names[n - 1], NameOf(n) + "/" + std::to_string(n % 300));
    }
    EXPECT_EQ(Column(m_strDb, "SELECT max(id) FROM address_record"),
              std::vector<std::string>{"5003"});
    EXPECT_EQ(Column(m_strDb, "SELECT records FROM import_log"), std::vector<std::string>{"5003"});
}

// An insert refused on the store's thread, in the middle of the import,
// ends the save with SQLite's message, and nothing of the import is kept.
TEST_F(StoreSaveThreadTest, AFailureOnTheStoresThreadSavesNothingAndSaysWhy) {
    Exec(m_strDb,
         "CREATE TRIGGER refuse BEFORE INSERT ON address_record WHEN new.last_name = 'Name3001' "
         "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
    CString strError;
    EXPECT_EQ(Import(5000, strError), StoreFailed);
    EXPECT_EQ(std::string(strError.GetString()),
              "cannot save to the database " + m_strDb + ": refused by the test");
    EXPECT_EQ(Column(m_strDb, "SELECT count(*) FROM address_record"),
              std::vector<std::string>{"0"});
    EXPECT_EQ(Column(m_strDb, "SELECT count(*) FROM import_log"), std::vector<std::string>{"0"});
    // The store is usable again afterwards.
    Exec(m_strDb, "DROP TRIGGER refuse");
    ASSERT_EQ(Import(10, strError), StoreOK) << strError.GetString();
    EXPECT_EQ(Column(m_strDb, "SELECT count(*) FROM address_record"),
              std::vector<std::string>{"10"});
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

}  // namespace
