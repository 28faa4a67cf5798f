// The duplicate check against a database finds its candidates through the
// hashes the store keeps beside each record: it must decide every incoming
// record as the pass over the whole table decides it, read only the few
// records that share a hash, and keep finding the right ones after the
// records change (a merge, an undo, the sqlite3 shell).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "app/store/Store.h"
#include "host/RecTable.h"
#include "import/ImportDuplicates.h"
#include "platform/base/Resource.h"
#include "resources/EnglishResources.h"
#include "tests/app/FerryRunner.h"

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

// splitmix64, so the records are the same on every run.
class CRandom {
public:
    explicit CRandom(uint64_t nSeed) : m_nState(nSeed) {}
    int Below(int n) {
        uint64_t z = (m_nState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<int>((z ^ (z >> 31)) % static_cast<uint64_t>(n));
    }

private:
    uint64_t m_nState;
};

// People of few names, whose phones and addresses are written the ways that
// the comparison takes for one (country codes, a trunk 0, "00", case), with
// records of no contact, no name, every slot full, deleted and archived.
AddressData MakePerson(CRandom& rng, bool bStored) {
    static const char* const s_rgszLast[] = {"Smith", "Smith ", "SMITH", "Jones", "", "Müller"};
    static const char* const s_rgszFirst[] = {"Ann", "ann", "Bo", "", "Zoë"};
    static const char* const s_rgszCompany[] = {"", "", "Acme", "acme ", "Globex"};
    AddressData data;
    data.m_strNameOnly = s_rgszLast[rng.Below(6)];
    data.m_strFirstOnly = s_rgszFirst[rng.Below(5)];
    data.m_strCompanyOnly = s_rgszCompany[rng.Below(5)];
    const int nSlots = rng.Below(10) == 0 ? 5 : rng.Below(3);
    for (int k = 0; k < nSlots; ++k) {
        const int nNumber = rng.Below(40);
        CString strText;
        switch (rng.Below(5)) {
            case 0:
                strText.Format("020 7946 %04d", nNumber);
                break;
            case 1:
                strText.Format("+44 (0)20 7946 %04d", nNumber);
                break;
            case 2:
                strText.Format("0044 20 7946 %04d", nNumber);
                break;
            case 3:
                strText.Format("Person%d@Example.com", nNumber % 8);
                break;
            default:
                strText.Format("person%d@example.com ", nNumber % 8);
                break;
        }
        data.m_strPhone[k] = strText;
        data.m_nPhoneLabelID[k] = rng.Below(8);
    }
    if (rng.Below(4) == 0) {
        data.m_strCity = "Springfield";
    } else {
        data.m_strTitle = "Engineer";
    }
    if (bStored) {
        data.m_bDeleted = rng.Below(20) == 0;
        data.m_bArchived = rng.Below(20) == 0;
    }
    return data;
}

// What Resolve decided for each incoming record, and what the merges left.
std::string Describe(const CImportDuplicates& dups) {
    std::string str;
    for (const CDuplicateFound& found : dups.GetFound()) {
        str += std::to_string(found.m_nIncoming) + ":" + std::to_string(found.m_nOutcome) + " " +
               std::to_string(found.m_nExistingId) + (found.m_bInFile ? " file " : " table ") +
               found.m_strExisting.GetString() + " [";
        for (const CMergeChange& change : found.m_changes) {
            str += std::to_string(change.m_nField) + "/" + std::to_string(change.m_nLabel) + " ";
        }
        str += "]\n";
    }
    return str;
}

std::string Summary(const AddressData& data) {
    std::string str = std::to_string(data.m_nId) + " " + data.m_strNameOnly.GetString() + "," +
                      data.m_strFirstOnly.GetString() + "," + data.m_strCompanyOnly.GetString() +
                      "," + data.m_strCity.GetString() + ",";
    for (int k = 0; k < RecPhoneCount; ++k) {
        str += std::string(data.m_strPhone[k].GetString()) + "/" +
               std::to_string(data.m_nPhoneLabelID[k]) + ",";
    }
    return str + data.m_strNote.GetString();
}

// Makes the incoming records in table as a writer does, deciding each.
void ImportInto(CAddressTable& table, CImportDuplicates& dups,
                const std::vector<AddressData>& incoming) {
    dups.Begin(&table);
    int nIncoming = 0;
    for (const AddressData& data : incoming) {
        CAddressRecord record(&table);
        ASSERT_EQ(table.CreateRecord(record), 0);
        AddressData& made = *table.GetRecordForUpdate(record.GetRecordIndex());
        const long nId = made.m_nId;
        made = data;
        made.m_nId = nId;
        made.m_bAdded = TRUE;
        dups.Resolve(record, ++nIncoming);
    }
}

class StoreDupKeysTest : public CFerryTest {
protected:
    void SetUp() override {
        CFerryTest::SetUp();
        EnsureResources();
    }

    // Saves records into the database through the store, as an import does.
    void Store(const std::vector<AddressData>& records) {
        CStore store;
        CAddressTable table;
        CMemoTable memo;
        CString strError;
        ASSERT_EQ(store.Open(Db().c_str(), false, strError), StoreOK) << strError.GetString();
        ASSERT_EQ(store.BeginRead(strError), StoreOK);
        ASSERT_EQ(store.LoadAddressTable(table, strError), StoreOK);
        table.SetMaxRecords(-1);
        store.EndRead();
        for (const AddressData& data : records) {
            CAddressRecord record(&table);
            ASSERT_EQ(table.CreateRecord(record), 0);
            AddressData& made = *table.GetRecordForUpdate(record.GetRecordIndex());
            const long nId = made.m_nId;
            made = data;
            made.m_nId = nId;
            made.m_bAdded = TRUE;
        }
        ASSERT_EQ(store.SaveChanges(&table, nullptr, CSettingsMap(), strError), StoreOK)
            << strError.GetString();
    }

    // Opens the database and loads its address table, as an import does.
    void Load(CStore& store, CAddressTable& table) {
        CString strError;
        ASSERT_EQ(store.Open(Db().c_str(), false, strError), StoreOK) << strError.GetString();
        ASSERT_EQ(store.BeginRead(strError), StoreOK);
        ASSERT_EQ(store.LoadAddressTable(table, strError), StoreOK);
        table.SetMaxRecords(-1);
        store.EndRead();
    }

    // The stored records, in id order, held by a table of no store: the
    // duplicate check reads them all, as it always did.
    void LoadHeld(CAddressTable& held) {
        CStore store;
        CAddressTable table;
        Load(store, table);
        CAddressRecord record(&table, 1);
        CAddressIterator iterator(&table);
        for (int nFound = iterator.FindFirst(record, 1); nFound == 0;
             nFound = iterator.FindNext(record, 1)) {
            held.AddStored(*record.GetData());
        }
        held.SetMaxRecords(-1);
    }

    // The rows of the large and the recent table of hashes, "large/recent".
    std::string HashRows() {
        std::string str;
        sqlite3* pDb = nullptr;
        EXPECT_EQ(sqlite3_open(Db().c_str(), &pDb), SQLITE_OK);
        for (const char* pszTable : {"address_dup_key", "address_dup_key_recent"}) {
            sqlite3_stmt* pStmt = nullptr;
            const std::string strSql = std::string("SELECT count(*) FROM ") + pszTable;
            EXPECT_EQ(sqlite3_prepare_v2(pDb, strSql.c_str(), -1, &pStmt, nullptr), SQLITE_OK);
            EXPECT_EQ(sqlite3_step(pStmt), SQLITE_ROW);
            str += (str.empty() ? "" : "/") + std::to_string(sqlite3_column_int64(pStmt, 0));
            sqlite3_finalize(pStmt);
        }
        sqlite3_close(pDb);
        return str;
    }

    void Sql(const char* pszSql) {
        sqlite3* pDb = nullptr;
        ASSERT_EQ(sqlite3_open(Db().c_str(), &pDb), SQLITE_OK);
        char* pszError = nullptr;
        EXPECT_EQ(sqlite3_exec(pDb, pszSql, nullptr, nullptr, &pszError), SQLITE_OK)
            << (pszError != nullptr ? pszError : "");
        sqlite3_free(pszError);
        sqlite3_close(pDb);
    }
};

TEST_F(StoreDupKeysTest, EveryPolicyDecidesAsThePassOverTheWholeTable) {
    CRandom rng(7);
    std::vector<AddressData> stored;
    for (int i = 0; i < 400; ++i) {
        stored.push_back(MakePerson(rng, true));
    }
    // In three saves: the second moves the first's hashes into the large
    // table, the third's stay in the recent one, and both are asked.
    Store(std::vector<AddressData>(stored.begin(), stored.begin() + 300));
    Store(std::vector<AddressData>(stored.begin() + 300, stored.begin() + 380));
    Store(std::vector<AddressData>(stored.begin() + 380, stored.end()));
    const std::string strRows = HashRows();
    ASSERT_NE(strRows.substr(0, 2), "0/");
    ASSERT_NE(strRows.substr(strRows.size() - 2), "/0");
    std::vector<AddressData> incoming;
    for (int i = 0; i < 300; ++i) {
        incoming.push_back(MakePerson(rng, false));
    }
    for (DupPolicy nPolicy : {DupAdd, DupSkip, DupMerge}) {
        SCOPED_TRACE(nPolicy);
        CAddressTable held;
        LoadHeld(held);
        CImportDuplicates byPass(nPolicy);
        ImportInto(held, byPass, incoming);
        ASSERT_FALSE(byPass.FindsStoredByKey());

        CStore store;
        CAddressTable table;
        Load(store, table);
        CImportDuplicates byKey(nPolicy);
        ImportInto(table, byKey, incoming);
        ASSERT_TRUE(byKey.FindsStoredByKey());

        EXPECT_GT(byPass.GetFoundCount(), 100);
        EXPECT_EQ(Describe(byKey), Describe(byPass));
        EXPECT_EQ(table.GetAddedCount(), held.GetAddedCount());
        EXPECT_EQ(table.GetChangedCount(), held.GetChangedCount());
        // What the merges made of the stored records, and of the new ones.
        std::string strByPass;
        for (int i = 0; i < held.GetRecordCount(); ++i) {
            const AddressData* pData = held.GetRecordData(i);
            if (pData->m_bChanged) {
                strByPass += Summary(*pData) + "\n";
            }
        }
        std::string strByKey;
        for (const auto& [nId, data] : table.GetHeldStored()) {
            if (data.m_bChanged) {
                strByKey += Summary(data) + "\n";
            }
        }
        EXPECT_EQ(strByKey, strByPass);
        // The records the import kept.
        ASSERT_EQ(table.GetRecordCount(), held.GetRecordCount());
        for (int i = 400; i < held.GetRecordCount(); ++i) {
            EXPECT_EQ(Summary(*table.GetRecordData(i)), Summary(*held.GetRecordData(i)));
        }
        ASSERT_EQ(byKey.GetMergedBefore().size(), byPass.GetMergedBefore().size());
    }
}

// Many people of one name: each incoming record reads the few that share a
// phone with it, not everyone of its name.
TEST_F(StoreDupKeysTest, ARecordReadsOnlyThoseWhoShareAHashWithIt) {
    std::vector<AddressData> stored(3000);
    for (int i = 0; i < 3000; ++i) {
        stored[i].m_strNameOnly = "Smith";
        stored[i].m_strFirstOnly = "Anna";
        stored[i].m_strPhone[0].Format("555 %06d", i);
        stored[i].m_strPhone[1].Format("anna%d@example.com", i % 1000);
    }
    Store(stored);
    std::vector<AddressData> incoming(100);
    for (int i = 0; i < 100; ++i) {
        incoming[i].m_strNameOnly = "smith";
        incoming[i].m_strFirstOnly = "Anna";
        incoming[i].m_strPhone[0].Format("+1 555 %06d", i * 29);
    }
    CStore store;
    CAddressTable table;
    Load(store, table);
    CImportDuplicates dups(DupSkip);
    ImportInto(table, dups, incoming);
    ASSERT_TRUE(dups.FindsStoredByKey());
    EXPECT_EQ(dups.GetCount(DupSkipped), 100);
    EXPECT_LE(dups.GetStoredReadCount(), 100);
}

// The candidates are read in id order up to the first that is the same
// person; a removed or archived one does not stop the lookup.
TEST_F(StoreDupKeysTest, ALookupReadsNoCandidateAfterTheSamePerson) {
    std::vector<AddressData> stored(4);
    for (AddressData& person : stored) {
        person.m_strNameOnly = "Smith";
        person.m_strFirstOnly = "Ann";
        person.m_strPhone[0] = "ann@example.com";
    }
    stored[0].m_bDeleted = TRUE;
    stored[1].m_bArchived = TRUE;
    Store(stored);
    CStore store;
    CAddressTable table;
    Load(store, table);
    std::vector<AddressData> incoming(1, stored[3]);
    incoming[0].m_strPhone[0] = "ANN@example.com";
    CImportDuplicates dups(DupSkip);
    ImportInto(table, dups, incoming);
    ASSERT_TRUE(dups.FindsStoredByKey());
    ASSERT_EQ(dups.GetFoundCount(), 1);
    EXPECT_EQ(dups.GetFound()[0].m_nExistingId, 3);
    EXPECT_EQ(dups.GetStoredReadCount(), 3);  // not the fourth
}

// A save that adds more records than the table held builds the index by
// hash again after its rows: the records of both saves are found by key.
TEST_F(StoreDupKeysTest, ASaveThatOutgrowsTheTableKeepsTheIndexWhole) {
    std::vector<AddressData> first(10);
    for (int i = 0; i < 10; ++i) {
        first[i].m_strNameOnly.Format("First%d", i);
        first[i].m_strPhone[0].Format("555 %06d", i);
    }
    Store(first);
    std::vector<AddressData> second(1500);
    for (int i = 0; i < 1500; ++i) {
        second[i].m_strNameOnly.Format("Second%d", i);
        second[i].m_strPhone[0].Format("anna%d@example.com", i);
    }
    Store(second);
    std::vector<AddressData> incoming;
    for (int i = 0; i < 10; ++i) {
        incoming.push_back(first[i]);
        incoming.back().m_strPhone[0].Format("+1 555 %06d", i);
    }
    for (int i = 0; i < 1500; i += 7) {
        incoming.push_back(second[i]);
        incoming.back().m_strPhone[0].Format("ANNA%d@example.com", i);
    }
    CStore store;
    CAddressTable table;
    Load(store, table);
    CImportDuplicates dups(DupSkip);
    ImportInto(table, dups, incoming);
    ASSERT_TRUE(dups.FindsStoredByKey());
    EXPECT_EQ(dups.GetCount(DupSkipped), static_cast<int>(incoming.size()));
    EXPECT_LE(dups.GetStoredReadCount(), static_cast<long long>(incoming.size()));
}

// The hashes follow the records: a merge's new phone, the sqlite3 shell's
// changes, and an undo are all found by the next import.
TEST_F(StoreDupKeysTest, TheHashesFollowMergesUndoAndTheShell) {
    std::vector<AddressData> stored(2);
    stored[0].m_strNameOnly = "Adams";
    stored[0].m_strFirstOnly = "Ann";
    stored[0].m_strPhone[0] = "555 0101";
    stored[1].m_strNameOnly = "Baker";
    stored[1].m_strFirstOnly = "Bo";
    stored[1].m_strPhone[0] = "555 0202";
    Store(stored);
    auto Finds = [&](const char* pszLast, const char* pszFirst, const char* pszPhone,
                     DupPolicy nPolicy = DupSkip) {
        CStore store;
        CAddressTable table;
        Load(store, table);
        std::vector<AddressData> one(1);
        one[0].m_strNameOnly = pszLast;
        one[0].m_strFirstOnly = pszFirst;
        one[0].m_strPhone[0] = pszPhone;
        CImportDuplicates dups(nPolicy);
        ImportInto(table, dups, one);
        EXPECT_TRUE(dups.FindsStoredByKey());
        if (nPolicy == DupMerge) {
            store.LogNextSaveAsImport("merge.csv", true);
            CString strError;
            EXPECT_EQ(store.SaveChanges(&table, nullptr, CSettingsMap(), strError), StoreOK)
                << strError.GetString();
        }
        return dups.GetFoundCount() == 1;
    };
    EXPECT_TRUE(Finds("Adams", "Ann", "555 0101"));
    EXPECT_FALSE(Finds("Adams", "Ann", "555 0303"));
    // A merge gives Adams a second number, found from then on.
    EXPECT_TRUE(Finds("Adams", "Ann", "555 0101 ", DupMerge));
    std::vector<AddressData> gain(1);
    {
        CStore store;
        CAddressTable table;
        Load(store, table);
        gain[0].m_strNameOnly = "Adams";
        gain[0].m_strFirstOnly = "Ann";
        gain[0].m_strPhone[0] = "555 0101";
        gain[0].m_strPhone[1] = "555 0303";
        CImportDuplicates dups(DupMerge);
        ImportInto(table, dups, gain);
        store.LogNextSaveAsImport("gain.csv", true);
        CString strError;
        ASSERT_EQ(store.SaveChanges(&table, nullptr, CSettingsMap(), strError), StoreOK);
    }
    EXPECT_TRUE(Finds("Adams", "Ann", "555 0303"));
    // Undone, the record has its one number again.
    {
        CStore store;
        CAddressTable table;
        Load(store, table);
        CStore::CImportEntry entry;
        CString strError;
        ASSERT_EQ(store.UndoImport(0, entry, strError), StoreOK) << strError.GetString();
    }
    EXPECT_FALSE(Finds("Adams", "Ann", "555 0303"));
    EXPECT_TRUE(Finds("Adams", "Ann", "555 0101"));
    // The shell changes a number, renames a person and adds one.
    Sql("UPDATE address_record SET phone1 = '555 0404' WHERE last_name = 'Baker';"
        "UPDATE address_record SET first_name = 'Anne' WHERE last_name = 'Adams';"
        "INSERT INTO address_record (last_name, last_name_reading, first_name,"
        " first_name_reading, title, company, company_reading, phone1, phone2, phone3, phone4,"
        " phone5, phone1_label, phone2_label, phone3_label, phone4_label, phone5_label, address,"
        " city, state, zip, country, custom1, custom2, custom3, custom4, note)"
        " VALUES ('Cole', '', 'Cy', '', '', '', '', '555 0505', '', '', '', '', 0, 1, 2, 3, 4,"
        " '', '', '', '', '', '', '', '', '', '');");
    EXPECT_FALSE(Finds("Baker", "Bo", "555 0202"));
    EXPECT_TRUE(Finds("Baker", "Bo", "555 0404"));
    EXPECT_FALSE(Finds("Adams", "Ann", "555 0101"));
    EXPECT_TRUE(Finds("Adams", "Anne", "555 0101"));
    EXPECT_TRUE(Finds("Cole", "Cy", "555 0505"));
}

// A save's new hashes go into the recent table, and the save after which it
// holds more rows than half the records the table held moves them all into
// the large one; a save that at least doubles the table moves them too.
TEST_F(StoreDupKeysTest, TheRecentHashesMoveIntoTheLargeTablePastTheirShare) {
    auto People = [](const char* pszName, int nCount, int nFirstPhone) {
        std::vector<AddressData> people(nCount);
        for (int i = 0; i < nCount; ++i) {
            people[i].m_strNameOnly.Format("%s%d", pszName, i);
            people[i].m_strPhone[0].Format("555 %06d", nFirstPhone + i);  // one hash each
        }
        return people;
    };
    Store(People("A", 100, 0));  // into an empty table: nothing to share with
    EXPECT_EQ(HashRows(), "0/100");
    Store(People("B", 40, 1000));  // 140 rows past half of 100 records
    EXPECT_EQ(HashRows(), "140/0");
    Store(People("C", 70, 2000));  // 70 rows, exactly half of 140: they stay
    EXPECT_EQ(HashRows(), "140/70");
    Store(People("D", 36, 3000));  // 106, past half of 210
    EXPECT_EQ(HashRows(), "246/0");
    Store(People("E", 5, 4000));
    EXPECT_EQ(HashRows(), "246/5");
    // Everyone is found, from either table, and only they are read.
    std::vector<AddressData> incoming;
    for (const auto& [pszName, nCount, nFirstPhone] :
         {std::tuple("A", 100, 0), std::tuple("B", 40, 1000), std::tuple("C", 70, 2000),
          std::tuple("D", 36, 3000), std::tuple("E", 5, 4000)}) {
        for (AddressData& person : People(pszName, nCount, nFirstPhone)) {
            person.m_strPhone[0] = "+1 " + person.m_strPhone[0];
            incoming.push_back(person);
        }
    }
    {
        CStore store;
        CAddressTable table;
        Load(store, table);
        CImportDuplicates dups(DupSkip);
        ImportInto(table, dups, incoming);
        ASSERT_TRUE(dups.FindsStoredByKey());
        EXPECT_EQ(dups.GetCount(DupSkipped), 251);
        EXPECT_EQ(dups.GetStoredReadCount(), 251);
    }
    // A save of more records than the table holds builds the large index
    // again, with the recent rows in it.
    Store(People("F", 1500, 5000));
    EXPECT_EQ(HashRows(), "1751/0");
}

// The triggers take a removed record's hashes out of whichever table holds
// them, and the shell's changes to records of either table are made again.
TEST_F(StoreDupKeysTest, TheShellsRemovalsAndChangesReachBothTables) {
    std::vector<AddressData> large(2);
    large[0].m_strNameOnly = "Adams";
    large[0].m_strPhone[0] = "555 0101";
    large[1].m_strNameOnly = "Baker";
    large[1].m_strPhone[0] = "555 0202";
    Store(large);
    std::vector<AddressData> recent(2);
    recent[0].m_strNameOnly = "Cole";
    recent[0].m_strPhone[0] = "555 0303";
    recent[1].m_strNameOnly = "Dunn";
    recent[1].m_strPhone[0] = "555 0404";
    Store(recent);  // moves the first two into the large table
    std::vector<AddressData> last(1);
    last[0].m_strNameOnly = "Eden";
    last[0].m_strPhone[0] = "555 0505";
    Store(last);
    ASSERT_EQ(HashRows(), "4/1");
    Sql("DELETE FROM address_record WHERE last_name IN ('Adams', 'Eden');"
        "UPDATE address_record SET phone1 = '555 0606' WHERE last_name IN ('Baker', 'Cole');");
    EXPECT_EQ(HashRows(), "3/0");
    auto Finds = [&](const char* pszLast, const char* pszPhone) {
        CStore store;
        CAddressTable table;
        Load(store, table);
        std::vector<AddressData> one(1);
        one[0].m_strNameOnly = pszLast;
        one[0].m_strPhone[0] = pszPhone;
        CImportDuplicates dups(DupSkip);
        ImportInto(table, dups, one);
        EXPECT_TRUE(dups.FindsStoredByKey());
        return dups.GetFoundCount() == 1;
    };
    EXPECT_FALSE(Finds("Adams", "555 0101"));
    EXPECT_FALSE(Finds("Eden", "555 0505"));
    EXPECT_FALSE(Finds("Baker", "555 0202"));
    EXPECT_FALSE(Finds("Cole", "555 0303"));
    EXPECT_TRUE(Finds("Baker", "555 0606"));
    EXPECT_TRUE(Finds("Cole", "555 0606"));
    EXPECT_TRUE(Finds("Dunn", "555 0404"));
    // The changed ones' hashes were made again, into the recent table.
    EXPECT_EQ(HashRows(), "1/2");
}

// While a change of the shell's waits for its hashes (another command held
// the write lock when this one opened), the check reads every record.
TEST_F(StoreDupKeysTest, StaleHashesMakeTheCheckReadEveryRecord) {
    std::vector<AddressData> stored(1);
    stored[0].m_strNameOnly = "Adams";
    stored[0].m_strFirstOnly = "Ann";
    stored[0].m_strPhone[0] = "555 0101";
    Store(stored);
    CStore store;
    CAddressTable table;
    Load(store, table);
    Sql("UPDATE address_record SET phone1 = '555 0404'");
    std::vector<AddressData> one(1);
    one[0].m_strNameOnly = "Adams";
    one[0].m_strFirstOnly = "Ann";
    one[0].m_strPhone[0] = "555 0404";
    CImportDuplicates dups(DupSkip);
    ImportInto(table, dups, one);
    EXPECT_FALSE(dups.FindsStoredByKey());
    EXPECT_EQ(dups.GetCount(DupSkipped), 1);
}

// An import whose records go into the save as they are made (the store's
// thread inserts them meanwhile) finds the stored records by key, and its
// own earlier ones in memory, never its own inserts as stored ones.
TEST_F(StoreDupKeysTest, AStreamedImportFindsStoredRecordsAndItsOwnApart) {
    std::vector<AddressData> stored(1);
    stored[0].m_strNameOnly = "Adams";
    stored[0].m_strFirstOnly = "Ann";
    stored[0].m_strPhone[0] = "555 0101";
    Store(stored);
    std::vector<AddressData> incoming(600);
    for (int i = 0; i < 600; ++i) {
        incoming[i].m_strNameOnly = "Baker";
        incoming[i].m_strFirstOnly = "Bo";
        incoming[i].m_strPhone[0].Format("555 %04d", i / 2);  // each person twice
    }
    incoming.push_back(stored[0]);
    {
        CStore store;
        CAddressTable table;
        Load(store, table);
        CString strError;
        ASSERT_EQ(store.BeginSave(table, static_cast<int>(incoming.size()), strError), StoreOK)
            << strError.GetString();
        CImportDuplicates dups(DupSkip);
        ImportInto(table, dups, incoming);
        EXPECT_TRUE(dups.FindsStoredByKey());
        ASSERT_EQ(dups.GetFoundCount(), 301);
        for (int i = 0; i < 300; ++i) {
            EXPECT_TRUE(dups.GetFound()[i].m_bInFile);
        }
        EXPECT_FALSE(dups.GetFound()[300].m_bInFile);
        EXPECT_EQ(dups.GetFound()[300].m_nExistingId, 1);
        ASSERT_EQ(store.SaveChanges(&table, nullptr, CSettingsMap(), strError), StoreOK)
            << strError.GetString();
    }
    // What it saved is found by the next import.
    CStore store;
    CAddressTable table;
    Load(store, table);
    CImportDuplicates dups(DupSkip);
    ImportInto(table, dups, incoming);
    EXPECT_EQ(dups.GetCount(DupSkipped), 601);
    EXPECT_LE(dups.GetStoredReadCount(), 601);
}

}  // namespace
