/*
 * Exercises the address table directly: its phone labels and the default label of each phone slot,
 * its custom labels, and the storing of whole records. Each test builds its own table, so a
 * changed label or default stays within that test. Phone and custom slots count from 1, while
 * label ids and record indexes count from 0. The setters return 0 when they accept a value and
 * something else when they refuse it.
 */
#include "host/AddressTable.h"

#include <gtest/gtest.h>

#include "host/Records.h"
#include "tests/support/TestSupport.h"

namespace {

// Cuts at the first colon, so "Work:" gives "Work"; a string without a colon comes back whole.
CString BeforeColon(const CString& str) {
    int n = str.Find(':');
    return n < 0 ? str : str.Left(n);
}

TEST(AddressTableTest, DefaultPhoneLabelsOfTheFiveSlots) {
    CAddressTable table;
    const char* const expected[] = {"Work", "Home", "Fax", "E-Mail", "Mobile"};
    for (int nSlot = 1; nSlot <= 5; ++nSlot) {
        long nId = table.GetDefaultPhoneLabelID(nSlot);
        // These two checks stop the test because the id is used next to fetch a label whose last
        // character is read, and an id out of range gives an empty label.
        ASSERT_GE(nId, 0);
        ASSERT_LT(nId, table.GetPhoneLabelCount());
        CString strLabel = table.GetPhoneLabel(nId);
        EXPECT_EQ(':', strLabel[strLabel.GetLength() - 1]) << nSlot;
        // Slots start at 1 and the array at 0: slot 3 is compared with expected[2], "Fax".
        EXPECT_STREQ(expected[nSlot - 1], BeforeColon(strLabel)) << nSlot;
    }
    // The slots just outside 1 to 5 give -1, which cannot be mistaken for label id 0.
    EXPECT_EQ(-1, table.GetDefaultPhoneLabelID(0));
    EXPECT_EQ(-1, table.GetDefaultPhoneLabelID(6));

    // The extra labels exist beside the defaults.
    bool bMain = false, bPager = false, bOther = false;
    // Searches every id, so the test requires these labels to be present without fixing their
    // positions.
    for (long nId = 0; nId < table.GetPhoneLabelCount(); ++nId) {
        CString str = BeforeColon(table.GetPhoneLabel(nId));
        bMain |= str == "Main";
        bPager |= str == "Pager";
        bOther |= str == "Other";
    }
    EXPECT_TRUE(bMain && bPager && bOther);
    EXPECT_TRUE(table.GetPhoneLabel(-1).IsEmpty());
    EXPECT_TRUE(table.GetPhoneLabel(table.GetPhoneLabelCount()).IsEmpty());
}

TEST(AddressTableTest, CustomLabels) {
    CAddressTable table;
    EXPECT_STREQ("Custom 1", table.GetCustomLabel(1));
    EXPECT_STREQ("Custom 4", table.GetCustomLabel(4));
    EXPECT_TRUE(table.GetCustomLabel(0).IsEmpty());
    EXPECT_TRUE(table.GetCustomLabel(5).IsEmpty());
    EXPECT_NE(0, table.SetCustomLabel(0, "x"));
    EXPECT_NE(0, table.SetCustomLabel(5, "x"));
    // Stored as given: cutting is the caller's business.
    EXPECT_EQ(0, table.SetCustomLabel(2, "Birthday and anniversary"));
    EXPECT_STREQ("Birthday and anniversary", table.GetCustomLabel(2));
    EXPECT_STREQ("Custom 1", table.GetCustomLabel(1));
}

TEST(AddressTableTest, HostReplacesPhoneLabels) {
    CAddressTable table;
    // An empty list is refused and the eight built-in labels stay, so id 0 remains there for a
    // default to fall back on.
    EXPECT_NE(0, table.SetPhoneLabels({}));
    EXPECT_EQ(8, table.GetPhoneLabelCount());

    ASSERT_EQ(0, table.SetPhoneLabels({"Büro:", "Privat:", "Fax:"}));
    EXPECT_EQ(3, table.GetPhoneLabelCount());
    EXPECT_STREQ("Privat:", table.GetPhoneLabel(1));
    EXPECT_EQ(0, table.GetDefaultPhoneLabelID(1));
    // Id 2 is the last that fits a list of three, so slot 3 keeps it.
    EXPECT_EQ(2, table.GetDefaultPhoneLabelID(3));
    // Defaults that named a label past the new list fall back to the first.
    EXPECT_EQ(0, table.GetDefaultPhoneLabelID(4));
    EXPECT_EQ(0, table.GetDefaultPhoneLabelID(5));

    EXPECT_EQ(0, table.SetDefaultPhoneLabelID(5, 1));
    EXPECT_EQ(1, table.GetDefaultPhoneLabelID(5));
    // Id 3 is one past the last label and slot 0 is below the first; neither refused call disturbs
    // the 1 set for slot 5.
    EXPECT_NE(0, table.SetDefaultPhoneLabelID(5, 3));
    EXPECT_NE(0, table.SetDefaultPhoneLabelID(0, 1));
    EXPECT_EQ(1, table.GetDefaultPhoneLabelID(5));

    // New records take the current defaults.
    CAddressRecord record(&table, 1);
    ASSERT_EQ(0, table.CreateRecord(record));
    // Slot 5 was set to 1, not the fallback 0, so a record that missed the change would show here.
    EXPECT_EQ(1, record.GetPhoneLabelID(5));
}

TEST(AddressTableTest, StoredRecordsRoundTripWhole) {
    CAddressTable table;
    AddressData data;
    // The id differs from the index: the record is fetched below with 0, not 12.
    data.m_nId = 12;
    data.m_strNameOnly = "Nguyen";
    data.m_strNameYomi = "nyen";
    data.m_strFirstOnly = "Lan";
    data.m_strFirstYomi = "ran";
    data.m_strTitle = "Dr.";
    data.m_strCompanyOnly = "Acme";
    data.m_strCompanyYomi = "akume";
    for (int i = 0; i < 5; ++i) {
        data.m_strPhone[i].Format("+1 555 010%d", i);
        // Gives ids 7 down to 3, a different one for each slot, so swapped or shared slots would
        // be noticed.
        data.m_nPhoneLabelID[i] = 7 - i;
    }
    data.m_nDisplayPhone = 3;
    data.m_strAddress = "1 Main St\r\nApt 2";
    data.m_strCity = "Springfield";
    data.m_strState = "IL";
    data.m_strZipCode = "62701";
    data.m_strCountry = "USA";
    for (int i = 0; i < 4; ++i) {
        data.m_strCustom[i].Format("custom%d", i);
    }
    // A long note must come back at its full 6000 characters.
    data.m_strNote = CString('n', 6000);
    data.m_nCategoryId = 9;
    data.m_bPrivate = TRUE;
    // A record flagged as deleted is still stored and can still be fetched by index.
    data.m_bDeleted = TRUE;
    data.m_bArchived = TRUE;
    ASSERT_EQ(0, table.AddStored(data));

    EXPECT_EQ(nullptr, table.GetRecordData(-1));
    EXPECT_EQ(nullptr, table.GetRecordData(1));
    const AddressData* p = table.GetRecordData(0);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(12, p->m_nId);
    EXPECT_EQ(data.m_strNameOnly, p->m_strNameOnly);
    EXPECT_EQ(data.m_strNameYomi, p->m_strNameYomi);
    EXPECT_EQ(data.m_strFirstOnly, p->m_strFirstOnly);
    EXPECT_EQ(data.m_strFirstYomi, p->m_strFirstYomi);
    EXPECT_EQ(data.m_strTitle, p->m_strTitle);
    EXPECT_EQ(data.m_strCompanyOnly, p->m_strCompanyOnly);
    EXPECT_EQ(data.m_strCompanyYomi, p->m_strCompanyYomi);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(data.m_strPhone[i], p->m_strPhone[i]);
        EXPECT_EQ(data.m_nPhoneLabelID[i], p->m_nPhoneLabelID[i]);
    }
    EXPECT_EQ(3, p->m_nDisplayPhone);
    EXPECT_EQ(data.m_strAddress, p->m_strAddress);
    EXPECT_EQ(data.m_strCity, p->m_strCity);
    EXPECT_EQ(data.m_strState, p->m_strState);
    EXPECT_EQ(data.m_strZipCode, p->m_strZipCode);
    EXPECT_EQ(data.m_strCountry, p->m_strCountry);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(data.m_strCustom[i], p->m_strCustom[i]);
    }
    EXPECT_EQ(data.m_strNote, p->m_strNote);
    EXPECT_EQ(9, p->m_nCategoryId);
    EXPECT_TRUE(p->m_bPrivate);
    EXPECT_TRUE(p->m_bDeleted);
    EXPECT_TRUE(p->m_bArchived);
    // Adding a stored record does not mark it as newly added.
    EXPECT_FALSE(p->m_bAdded);
}

}  // namespace
