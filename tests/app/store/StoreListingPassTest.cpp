// A short listing reads only the fields it shows: the pass by last name then
// hands out records with those fields filled and every other one empty, and
// any other pass (the duplicate check's, an export's) still reads them whole.
#include <gtest/gtest.h>

#include <string>

#include "app/store/Store.h"
#include "host/RecTable.h"
#include "tests/app/FerryRunner.h"

namespace {

// Imports one contact through the ferry command, then reads it back under the four pairings of
// listing mode and name order. Each pairing opens its own store and table, so no mode or sort
// order carries over to the next.
class StoreListingPassTest : public CFerryTest {};

TEST_F(StoreListingPassTest, OnlyThePassByNameOfAListingLeavesFieldsOut) {
    // Title, city and note are filled in here so that finding them empty later can only mean the
    // pass left them out.
    const CRunResult import = RunDb({"import",
                                     WriteFile("one.csv",
                                               "Adams,,Ann,,Engineer,Acme,,555 0101,,,,,1 Main St,"
                                               "Springfield,,,,,,,,\"A note\r\nof two lines\"\r\n"),
                                     "--yes"});
    ASSERT_EQ(import.nStatus, 0) << import.strErr;
    for (const bool bListing : {false, true}) {
        for (const bool bByName : {false, true}) {
            SCOPED_TRACE(std::to_string(bListing) + " " + std::to_string(bByName));
            CStore store;
            CAddressTable table;
            CString strError;
            ASSERT_EQ(store.Open(Db().c_str(), false, strError), StoreOK) << strError.GetString();
            ASSERT_EQ(store.BeginRead(strError), StoreOK);
            ASSERT_EQ(store.LoadAddressTable(table, strError), StoreOK);
            // Set before the first fetch, so that the record found below is read under this mode.
            store.ReadListingFieldsOnly(bListing);
            CAddressRecord record(&table, 1);
            CAddressIterator iterator(&table);
            if (bByName) {
                iterator.SubSortByLastName();
            }
            // Zero means a record was found; the assertion ends the test before its data is used
            // otherwise.
            ASSERT_EQ(iterator.FindFirst(record, 1), 0);
            const AddressData& data = *record.GetData();
            EXPECT_STREQ(data.m_strNameOnly.GetString(), "Adams");
            EXPECT_STREQ(data.m_strFirstOnly.GetString(), "Ann");
            EXPECT_STREQ(data.m_strCompanyOnly.GetString(), "Acme");
            EXPECT_STREQ(data.m_strPhone[0].GetString(), "555 0101");
            // False only when both flags are true: then title, city and note must be empty, while
            // in the other three pairings they must hold text.
            const bool bWhole = !(bListing && bByName);
            EXPECT_EQ(data.m_strTitle.IsEmpty(), !bWhole);
            EXPECT_EQ(data.m_strCity.IsEmpty(), !bWhole);
            EXPECT_EQ(data.m_strNote.IsEmpty(), !bWhole);
            // One record was imported, so a second fetch must find nothing.
            EXPECT_NE(iterator.FindNext(record, 1), 0);
        }
    }
}

}  // namespace
