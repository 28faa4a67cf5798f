/*
 * Checks walking a table with FindFirst and FindNext, which bind a record object to one row after
 * another and return nonzero at the end. Address iterators can sort by last name, and without that
 * rows come in insertion order. The rows of a walk are fixed at FindFirst, so later additions show
 * up only in the next walk. Fill and Walk reduce most cases to comparing lists of row indexes.
 */
#include "host/Iterators.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/AddressTable.h"
#include "host/MemoTable.h"
#include "host/Records.h"
#include "tests/support/TestSupport.h"

namespace {

struct Person {
    const char* pszLast;
    const char* pszFirst;
    const char* pszCompany;
};

// Row i is the i-th person in the list, which is what the expected index lists rely on.
void Fill(CAddressTable& table, const std::vector<Person>& people) {
    for (const Person& person : people) {
        AddressData data;
        data.m_strNameOnly = person.pszLast;
        data.m_strFirstOnly = person.pszFirst;
        data.m_strCompanyOnly = person.pszCompany;
        table.AddStored(data);
    }
}

// Starts over with FindFirst, so it can be called on an iterator that is already partway through,
// and collects row indexes until the first nonzero return.
std::vector<int> Walk(CBaseIterator& it, CBaseRecord& record) {
    std::vector<int> order;
    for (int n = it.FindFirst(record, 1); n == 0; n = it.FindNext(record, 1)) {
        order.push_back(record.GetRecordIndex());
    }
    // Reaching the end must unbind the record. This has to be an EXPECT, because ASSERT cannot be
    // used in a function that returns a value.
    EXPECT_FALSE(record.IsBound());
    return order;
}

// One ordering case. With baker, Adams and ADAMSON as rows 0, 1 and 2, the expected {1, 2, 0}
// reads Adams, ADAMSON, baker.
struct SortCase {
    const char* pszName;
    std::vector<Person> people;  // in insertion order
    std::vector<int> expected;   // record indices in iteration order
};

// Keys are compared in the order last name, first name, company, and a full tie keeps insertion
// order. Letters fold to lower case: the underscore, 0x5F, sorts before O'Neil, which holds only
// against o at 0x6F and not O at 0x4F. Bytes compare as unsigned, so 0xD6 comes after z. The long
// names make sure that a comparison does not stop after a fixed number of leading bytes.
TEST(AddressIteratorTest, LastNameOrder) {
    // clang-format off
    const SortCase cases[] = {
        {"letters fold", {{"baker", "", ""}, {"Adams", "", ""}, {"ADAMSON", "", ""}}, {1, 2, 0}},
        {"first name breaks a tie", {{"Smith", "Zoe", ""}, {"smith", "al", ""}}, {1, 0}},
        {"then company", {{"Li", "Wei", "Zeta"}, {"Li", "Wei", "alpha"}}, {1, 0}},
        {"full ties keep insertion order", {{"Ng", "A", "C"}, {"NG", "a", "c"}, {"ng", "A", "C"}}, {0, 1, 2}},
        {"empty last names go last", {{"", "Aaron", ""}, {"Zed", "", ""}, {"", "", "Acme"}}, {1, 2, 0}},
        {"prefix first", {{"Leeds", "", ""}, {"Lee", "", ""}}, {1, 0}},
        {"a shorter last name wins over any first name", {{"Leeds", "", ""}, {"Lee", "Zed", ""}}, {1, 0}},
        {"past eight bytes", {{"Abernathy-Z", "", ""}, {"ABERNATHY-a", "", ""}, {"abernath", "", ""}}, {2, 1, 0}},
        {"case beyond the first bytes", {{"Johnston-Smith", "", ""}, {"JOHNSTON-SMITH", "", ""}, {"Johnston-Smit", "", ""}}, {2, 0, 1}},
        {"bytes above 127 after letters", {{"\xd6lund", "", ""}, {"Zorn", "", ""}}, {1, 0}},
        {"punctuation by byte value", {{"ONeil", "", ""}, {"O'Neil", "", ""}, {"_x", "", ""}}, {2, 1, 0}},
    };
    // clang-format on
    for (const SortCase& c : cases) {
        CAddressTable table;
        Fill(table, c.people);
        CAddressRecord record(&table, 1);
        CAddressIterator it(&table);
        EXPECT_EQ(0, it.SubSortByLastName());
        EXPECT_EQ(c.expected, Walk(it, record)) << c.pszName;
    }
}

TEST(AddressIteratorTest, UnsortedIsInsertionOrderAndSeesEveryRecord) {
    CAddressTable table;
    Fill(table, {{"c", "", ""}, {"a", "", ""}, {"b", "", ""}});
    CAddressRecord record(&table, 1);
    // Deleted and archived records are the caller's to skip.
    CAddressIterator it(&table);
    ASSERT_EQ(0, it.FindFirst(record, 1));
    // The flags are set in the middle of a walk, and neither that walk nor the next one may leave
    // out a row because of them.
    record.SetDeleted(1);
    ASSERT_EQ(0, it.FindNext(record, 1));
    record.SetArchived(1);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Walk(it, record));
}

TEST(MemoIteratorTest, InsertionOrderAndEnd) {
    CMemoTable table;
    CMemoRecord record(&table, 1);
    CMemoIterator it(&table);
    EXPECT_NE(0, it.FindNext(record, 1));   // before any FindFirst
    EXPECT_NE(0, it.FindFirst(record, 1));  // empty table
    EXPECT_FALSE(record.IsBound());

    // Each create rebinds the same record object to the new row, so SetMemo writes to the row just
    // made.
    for (const char* psz : {"z", "a", "m"}) {
        ASSERT_EQ(0, table.CreateRecord(record));
        record.SetMemo(psz);
    }
    ASSERT_EQ(0, it.FindFirst(record, 1));
    CString str;
    record.GetMemo(str);
    EXPECT_STREQ("z", str);
    ASSERT_EQ(0, it.FindNext(record, 1));
    ASSERT_EQ(0, it.FindNext(record, 1));
    record.GetMemo(str);
    EXPECT_STREQ("m", str);
    EXPECT_NE(0, it.FindNext(record, 1));
    EXPECT_NE(0, it.FindNext(record, 1));  // stays at the end
    EXPECT_FALSE(record.IsBound());
}

TEST(MemoIteratorTest, SnapshotTakenAtFindFirst) {
    CMemoTable table;
    CMemoRecord record(&table, 1), writer(&table, 1);
    ASSERT_EQ(0, table.CreateRecord(writer));
    CMemoIterator it(&table);
    ASSERT_EQ(0, it.FindFirst(record, 1));
    // This row arrives after FindFirst, so the walk under way ends after one row, while the fresh
    // one in Walk returns both.
    ASSERT_EQ(0, table.CreateRecord(writer));
    EXPECT_NE(0, it.FindNext(record, 1));
    EXPECT_EQ((std::vector<int>{0, 1}), Walk(it, record));
}

TEST(MemoIteratorTest, RecordOfAnotherTableIsLeftAlone) {
    CMemoTable table, other;
    CMemoRecord mine(&table, 1), theirs(&other, 1);
    ASSERT_EQ(0, table.CreateRecord(mine));
    ASSERT_EQ(0, other.CreateRecord(theirs));
    CMemoIterator it(&table);
    EXPECT_NE(0, it.FindFirst(theirs, 1));
    // A refused record keeps its binding, unlike one that reaches the end of a walk.
    EXPECT_TRUE(theirs.IsBound());
    EXPECT_EQ(other.GetRecordData(0)->m_nId, theirs.GetRecordId());
    // An iterator over no table can be built, and it fails at FindFirst.
    CMemoIterator nullIt(nullptr);
    EXPECT_NE(0, nullIt.FindFirst(mine, 1));
}

}  // namespace
