/*
 * Checks the bookkeeping that address and memo tables have in common: the capacity limit, the
 * added and changed marks, taking back the newest record, and the giving out of ids. Rows enter a
 * table in two ways, through AddStored for stored data and through CreateRecord for new records
 * made with a record object, and most tests turn on how the table treats the two. A successful
 * create binds the record object to the new row. Status calls return 0 for success, and rows are
 * read back by zero-based index.
 */
#include "host/BaseTable.h"

#include <gtest/gtest.h>

#include "host/AddressTable.h"
#include "host/Iterators.h"
#include "host/MemoTable.h"
#include "host/Records.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(BaseTableTest, FullTableRefusesAndLeavesTheRecordObjectAlone) {
    CAddressTable table;
    table.SetMaxRecords(2);
    CAddressRecord record(&table, 1);
    ASSERT_EQ(0, table.CreateRecord(record));
    ASSERT_EQ(0, table.CreateRecord(record));
    // Names the second row through the record object, so that the check after the refused create
    // can show the object was neither rebound nor cleared.
    record.SetNameOnly("second");
    EXPECT_TRUE(table.IsFull());
    EXPECT_NE(0, table.CreateRecord(record));
    EXPECT_EQ(2, table.GetRecordCount());
    // Still on the last record made.
    CString str;
    EXPECT_EQ(0, record.GetNameOnly(str));
    EXPECT_STREQ("second", str);

    // A limit of -1 lifts the cap: the same call that was refused at two records now succeeds.
    table.SetMaxRecords(-1);
    EXPECT_EQ(0, table.CreateRecord(record));
}

TEST(BaseTableTest, CapacityCountsStoredRecordsButNeverRefusesThem) {
    CMemoTable table;
    table.SetMaxRecords(1);
    MemoData data;
    data.m_strMemo = "one";
    table.AddStored(data);
    table.AddStored(data);  // stored data is never dropped
    EXPECT_EQ(2, table.GetRecordCount());
    CMemoRecord record(&table, 1);
    // The table already holds 2 rows against a limit of 1, so stored rows use up room for new ones
    // even though they were let in past the limit.
    EXPECT_NE(0, table.CreateRecord(record));
    EXPECT_FALSE(record.IsBound());

    CMemoTable zero;
    // Zero is a real limit and does not mean unlimited: the very first create is refused.
    zero.SetMaxRecords(0);
    CMemoRecord zeroRecord(&zero, 1);
    EXPECT_NE(0, zero.CreateRecord(zeroRecord));
    EXPECT_EQ(0, zero.GetRecordCount());
}

TEST(BaseTableTest, RecordObjectOfAnotherTableIsRefused) {
    CAddressTable table, other;
    // The object is tied to the table given at construction, so being an address record is not
    // enough to be accepted by another address table.
    CAddressRecord record(&other, 1);
    EXPECT_NE(0, table.CreateRecord(record));
    EXPECT_EQ(0, table.GetRecordCount());
    EXPECT_FALSE(record.IsBound());
    CMemoTable memos;
    CBaseRecord baseOnMemos(&memos, 1);
    EXPECT_NE(0, table.CreateRecord(baseOnMemos));
}

TEST(BaseTableTest, AddedMarksTellImportedRecordsFromStoredOnes) {
    CAddressTable table;
    AddressData stored;
    stored.m_bAdded = TRUE;  // never taken from input
    table.AddStored(stored);
    CAddressRecord record(&table, 1);
    ASSERT_EQ(0, table.CreateRecord(record));
    ASSERT_EQ(0, table.CreateRecord(record));
    table.AddStored(stored);

    EXPECT_EQ(2, table.GetAddedCount());
    // Rows 1 and 2 came from CreateRecord. Row 3 was stored after them and is still unmarked, so
    // the mark follows how a row got in and not its position.
    const bool expected[] = {false, true, true, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(expected[i], table.GetRecordData(i)->m_bAdded != 0) << i;
    }
    table.ClearAddedMarks();
    EXPECT_EQ(0, table.GetAddedCount());
    EXPECT_FALSE(table.GetRecordData(1)->m_bAdded);
}

TEST(BaseTableTest, TheNewestRecordCanBeTakenBackAndOnlyIt) {
    CAddressTable table;
    AddressData stored;
    table.AddStored(stored);
    CAddressRecord first(&table, 1);
    CAddressRecord second(&table, 1);
    ASSERT_EQ(0, table.CreateRecord(first));
    ASSERT_EQ(0, table.CreateRecord(second));
    const long nSecondId = second.GetRecordId();
    EXPECT_NE(0, table.DiscardNewestRecord(first)) << "not the newest";
    EXPECT_EQ(0, table.DiscardNewestRecord(second));
    EXPECT_FALSE(second.IsBound());
    // The stored row and the row of first remain, which gives a count of 2 with one of them added.
    EXPECT_EQ(2, table.GetRecordCount());
    EXPECT_EQ(1, table.GetAddedCount());
    // The id is given out again, as if the record had never been made.
    ASSERT_EQ(0, table.CreateRecord(second));
    EXPECT_EQ(nSecondId, second.GetRecordId());
    CAddressRecord onStored(&table, 1);
    CAddressIterator iterator(&table);
    ASSERT_EQ(0, iterator.FindFirst(onStored, 1));
    EXPECT_NE(0, table.DiscardNewestRecord(onStored)) << "a stored record is never taken back";
}

TEST(BaseTableTest, ChangedMarksTellChangedStoredRecords) {
    CAddressTable table;
    table.AddStored(AddressData());
    table.AddStored(AddressData());
    CAddressRecord added(&table, 1);
    ASSERT_EQ(0, table.CreateRecord(added));
    table.MarkRecordChanged(1);
    table.MarkRecordChanged(1);
    table.MarkRecordChanged(2);  // an added record is saved as added
    table.MarkRecordChanged(7);  // no such record
    // Four calls leave a count of 1: the repeat on row 1 adds nothing, row 2 was created and not
    // stored, and index 7 lies beyond the three rows.
    EXPECT_EQ(1, table.GetChangedCount());
    const bool expected[] = {false, true, false};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(expected[i], table.GetRecordData(i)->m_bChanged != 0) << i;
    }
    // Despite its name, this call clears the changed marks too.
    table.ClearAddedMarks();
    EXPECT_EQ(0, table.GetChangedCount());
    EXPECT_FALSE(table.GetRecordData(1)->m_bChanged);
}

TEST(BaseTableTest, IdsAreUniqueAndStoredOnesAreKept) {
    CMemoTable table;
    MemoData data;
    data.m_nId = 40;
    EXPECT_EQ(0, table.AddStored(data));
    data.m_nId = 7;
    table.AddStored(data);
    data.m_nId = 40;  // taken: gets a fresh one
    table.AddStored(data);
    // An id of 0 also asks for a fresh number.
    data.m_nId = 0;
    table.AddStored(data);
    CMemoRecord record(&table, 1);
    ASSERT_EQ(0, table.CreateRecord(record));

    // Fresh ids continue after the highest id seen, 40, and not after the last one stored, 7. So
    // the repeated 40 becomes 41, the 0 becomes 42 and the created record gets 43.
    EXPECT_EQ(40, table.GetRecordData(0)->m_nId);
    EXPECT_EQ(7, table.GetRecordData(1)->m_nId);
    EXPECT_EQ(41, table.GetRecordData(2)->m_nId);
    EXPECT_EQ(42, table.GetRecordData(3)->m_nId);
    EXPECT_EQ(43, record.GetRecordId());
}

}  // namespace
