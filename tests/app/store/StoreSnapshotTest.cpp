// An import whose records wait in memory (a merge, or an import at a terminal)
// reads the database, then saves later; another ferry command may save in
// between. The two meet at the save: this process holds the tables, the
// other is the built ferry command, run while this one waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/store/Store.h"
#include "host/RecTable.h"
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

class StoreSnapshotTest : public CFerryTest {
protected:
    void SetUp() override {
        CFerryTest::SetUp();
        EnsureResources();
        const CRunResult first = RunDb(
            {"import", WriteFile("first.csv", "Adams,,Ann,,,,,555-0101\nBaker,,Bo,,,,,555-0102\n"),
             "--yes"});
        ASSERT_EQ(first.nStatus, 0) << first.strErr;
    }

    // Loads the address table as an import does and walks every stored
    // record, as the duplicate pass and the merge's hold do.
    void LoadAndWalk() {
        CString strError;
        ASSERT_EQ(m_store.Open(Db().c_str(), false, strError), StoreOK) << strError.GetString();
        ASSERT_EQ(m_store.BeginRead(strError), StoreOK) << strError.GetString();
        ASSERT_EQ(m_store.LoadAddressTable(m_address, strError), StoreOK) << strError.GetString();
        CAddressRecord record(&m_address, 1);
        CAddressIterator iterator(&m_address);
        int nSeen = 0;
        for (int nFound = iterator.FindFirst(record, 1); nFound == 0;
             nFound = iterator.FindNext(record, 1)) {
            ++nSeen;
        }
        EXPECT_EQ(nSeen, 2);
    }

    void AddWaitingRecord(const char* pszLast) {
        CAddressRecord record(&m_address);
        ASSERT_EQ(m_address.CreateRecord(record), 0);
        record.SetNameOnly(pszLast);
    }

    void OtherCommandSaves() {
        const CRunResult other =
            RunDb({"import", WriteFile("other.csv", "Other,,Olga\n"), "--yes"});
        ASSERT_EQ(other.nStatus, 0) << other.strErr;
    }

    CStore m_store;
    CAddressTable m_address;
};

// Every such import failed whenever another command had saved meanwhile
// ("another ferry command is still using it after 60 s of waiting", at once):
// the pass's statement kept the read's snapshot, and SQLite refuses the write
// lock to an old snapshot.
TEST_F(StoreSnapshotTest, ASaveAfterAnotherCommandSavedMeanwhileSucceeds) {
    LoadAndWalk();
    AddWaitingRecord("Waiting");
    OtherCommandSaves();
    CString strError;
    EXPECT_EQ(m_store.SaveChanges(&m_address, nullptr, CSettingsMap(), strError), StoreOK)
        << strError.GetString();
    m_store.Close();
    const auto rows = ListTsv();
    ASSERT_EQ(rows.size(), 5u);  // the heading, two first records, the other's and ours
    EXPECT_EQ(Cell(rows, "Last Name", "Waiting", "Last Name"), "Waiting");
    EXPECT_EQ(Cell(rows, "Last Name", "Other", "Last Name"), "Other");
}

// A streamed save counts the stored records again under the write lock when
// another command saved since the load (the load's count serves otherwise):
// the table's count and its new ids follow the other's record.
TEST_F(StoreSnapshotTest, AStreamedSaveCountsWhatAnotherCommandSavedMeanwhile) {
    LoadAndWalk();
    m_store.EndRead();
    EXPECT_EQ(m_address.GetStoredCount(), 2);
    OtherCommandSaves();
    CString strError;
    ASSERT_EQ(m_store.BeginSave(m_address, 1, strError), StoreOK) << strError.GetString();
    EXPECT_EQ(m_address.GetStoredCount(), 3);
    AddWaitingRecord("Streamed");
    EXPECT_EQ(m_address.GetRecordData(m_address.GetRecordCount() - 1)->m_nId, 4);
    ASSERT_EQ(m_store.SaveChanges(&m_address, nullptr, CSettingsMap(), strError), StoreOK)
        << strError.GetString();
    m_store.Close();
    const auto rows = ListTsv();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(Cell(rows, "Last Name", "Streamed", "Last Name"), "Streamed");
}

// A merge works out its values from the records it read; when another
// command changes one of those before the save, saving would undo that
// change: the save refuses and says so. A change to another record does not
// stand in the way.
TEST_F(StoreSnapshotTest, AMergeIntoARecordChangedMeanwhileSavesNothingAndSaysSo) {
    for (const char* pszMerged : {"Baker", "Adams"}) {
        SCOPED_TRACE(pszMerged);
        CString strError;
        CStore store;
        CAddressTable address;
        ASSERT_EQ(store.Open(Db().c_str(), false, strError), StoreOK) << strError.GetString();
        ASSERT_EQ(store.BeginRead(strError), StoreOK) << strError.GetString();
        ASSERT_EQ(store.LoadAddressTable(address, strError), StoreOK) << strError.GetString();
        // The table held whole, as a merging import holds it.
        std::vector<AddressData> records;
        store.KeepAddressPrints(true);
        CAddressRecord record(&address, 1);
        CAddressIterator iterator(&address);
        long nLastId = 0;
        for (int nFound = iterator.FindFirst(record, 1); nFound == 0;
             nFound = iterator.FindNext(record, 1)) {
            records.push_back(*record.GetData());
            nLastId = std::max(nLastId, record.GetData()->m_nId);
        }
        store.KeepAddressPrints(false);
        address.SetSource(nullptr, 0, nLastId);
        int nTarget = -1;
        for (AddressData& data : records) {
            const bool bTarget = data.m_strNameOnly == pszMerged;
            const int nIndex = address.AddStored(std::move(data));
            nTarget = bTarget ? nIndex : nTarget;
        }
        ASSERT_GE(nTarget, 0);
        address.GetRecordForUpdate(nTarget)->m_strCity = "Merged City";
        address.MarkRecordChanged(nTarget);

        // Meanwhile another import merges a value into Adams (a new one each time).
        const bool bFirst = std::string(pszMerged) == "Baker";
        const CRunResult other =
            RunDb({"import",
                   WriteFile("adams.csv", bFirst ? "Adams,,Ann,,Dr,,,555-0101\n"
                                                 : "Adams,,Ann,,,Acme,,555-0101\n"),
                   "--duplicates", "merge", "--yes"});
        ASSERT_EQ(other.nStatus, 0) << other.strErr;

        const StoreResult nSaved = store.SaveChanges(&address, nullptr, CSettingsMap(), strError);
        store.Close();
        const auto rows = ListTsv();
        if (bFirst) {
            EXPECT_EQ(nSaved, StoreOK) << strError.GetString();
            EXPECT_EQ(Cell(rows, "Last Name", "Baker", "City"), "Merged City");
        } else {
            EXPECT_EQ(nSaved, StoreFailed);
            EXPECT_NE(std::string(strError.GetString()).find("changed record"), std::string::npos)
                << strError.GetString();
            EXPECT_NE(std::string(strError.GetString()).find("run the import again"),
                      std::string::npos);
            EXPECT_EQ(Cell(rows, "Last Name", "Adams", "City"), "");
        }
        EXPECT_EQ(Cell(rows, "Last Name", "Adams", "Title"), "Dr");  // the other's change stays
    }
}

// Under load 8 of 918 lists and 5 of 918 exports said they were waiting for
// another command, though they never wait for a save: a reader's moment of
// waiting once was said at once.
TEST(StoreWaitWordTest, OnlyAWaitForASaveIsSaidAtOnce) {
    const struct {
        bool bAwaitingWriteLock, bOpening;
        long long nWaitedMs;
        bool bSaid;
    } cases[] = {
        {true, false, 0, true},      // an import waiting for another's save
        {false, false, 0, false},    // a reader held up for a moment
        {false, false, 999, false},  //
        {false, false, 1000, true},  // a reader held up for a second
        {true, true, 0, false},      // opening (an upgrade waits for the first user)
        {true, true, 1000, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CStore::IsWaitWorthAWord(c.bAwaitingWriteLock, c.bOpening, c.nWaitedMs), c.bSaid)
            << c.bAwaitingWriteLock << c.bOpening << " " << c.nWaitedMs;
    }
}

}  // namespace
