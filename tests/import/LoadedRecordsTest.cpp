// The record store: every record comes back byte for byte, over many blocks
// and every field length where the packed form changes, and the operations
// that take records out leave the others whole (the sanitizer build checks
// that nothing given out points into a freed block).
#include "import/LoadedRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

using Record = std::vector<std::string>;

CStringArray MakeArray(const Record& fields) {
    CStringArray a;
    for (const std::string& f : fields) {
        a.Add(CString(f.data(), static_cast<int>(f.size())));
    }
    return a;
}

Record Contents(const CStringArray& a) {
    Record r;
    for (int i = 0; i < a.GetSize(); ++i) {
        r.push_back(Bytes(a[i]));
        EXPECT_EQ(a[i].GetString()[a[i].GetLength()], '\0') << "field " << i;
    }
    return r;
}

// Records of every field length around the packed form's limits, with
// empty fields, NUL bytes and bytes that look like marks.
std::vector<Record> SampleRecords(int nRecords) {
    static const int kLengths[] = {0,   1,   2,   7,   8,   15,   16,     17,     125,
                                   126, 127, 128, 255, 256, 4096, 0x7fff, 0x8000, 70000};
    std::vector<Record> records;
    for (int r = 0; r < nRecords; ++r) {
        Record rec;
        const int nFields = r % 7;  // 0 to 6 fields, a record of none too
        for (int f = 0; f < nFields; ++f) {
            const int nLength = kLengths[(r * 5 + f * 3) % std::size(kLengths)];
            std::string s(static_cast<size_t>(nLength), static_cast<char>('a' + (r + f) % 26));
            if (nLength > 2) {
                s[1] = '\0';
                s[nLength - 1] = static_cast<char>(0x80 + (r % 0x7f));
            }
            rec.push_back(s);
        }
        records.push_back(rec);
    }
    return records;
}

TEST(LoadedRecordsTest, EveryRecordComesBackAsItWentIn) {
    const std::vector<Record> records = SampleRecords(3000);  // several blocks, some huge
    CLoadedRecords store;
    for (const Record& r : records) {
        store.Add(MakeArray(r));
    }
    store.Compact();
    ASSERT_EQ(store.GetSize(), static_cast<int>(records.size()));
    CStringArray given;
    for (int i = 0; i < store.GetSize(); ++i) {
        store.Give(i, given);
        ASSERT_EQ(Contents(given), records[i]) << "record " << i;
        EXPECT_EQ(store.GetFieldCount(i), static_cast<int>(records[i].size()));
        ASSERT_NE(store.GetAt(i), nullptr);
        EXPECT_EQ(Contents(*store.GetAt(i)), records[i]) << "record " << i;
    }
    EXPECT_EQ(store.GetAt(-1), nullptr);
    EXPECT_EQ(store.GetAt(store.GetSize()), nullptr);
}

TEST(LoadedRecordsTest, AddTakesAtMostTheCountGivenAndCopies) {
    CLoadedRecords store;
    CStringArray line = MakeArray({"a", "bb", "ccc"});
    store.Add(line, 2);
    store.Add(line, 99);
    line.SetAt(0, "changed");
    EXPECT_EQ(Contents(*store.GetAt(0)), (Record{"a", "bb"}));
    EXPECT_EQ(Contents(*store.GetAt(1)), (Record{"a", "bb", "ccc"}));
}

TEST(LoadedRecordsTest, AGivenRecordBehavesAsAnyArrayAndIsGivenAgainWhole) {
    CLoadedRecords store;
    store.Add(MakeArray({"Smith", "", "Ann"}));
    store.Add(MakeArray({"Lee"}));
    CStringArray given;
    store.Give(0, given);
    // A change that needs room gives the string a buffer of its own.
    given.ElementAt(0) += " Jr.";
    given.ElementAt(1) = "filled";
    given.Add("more");
    EXPECT_EQ(Contents(given), (Record{"Smith Jr.", "filled", "Ann", "more"}));
    CString strCopy = given[2];
    store.Give(1, given);
    EXPECT_EQ(Contents(given), (Record{"Lee"}));
    store.Give(0, given);
    EXPECT_EQ(Contents(given), (Record{"Smith", "", "Ann"}));
    EXPECT_EQ(Bytes(strCopy), "Ann");
}

TEST(LoadedRecordsTest, RemovingAndInsertingKeepTheOtherRecords) {
    const std::vector<Record> records = SampleRecords(2000);
    CLoadedRecords store;
    for (const Record& r : records) {
        store.Add(MakeArray(r));
    }
    store.RemoveFirst();
    EXPECT_EQ(Contents(*store.GetAt(0)), records[1]);
    store.InsertFirst(MakeArray({"First Name", "Last Name"}));
    EXPECT_EQ(Contents(*store.GetAt(0)), (Record{"First Name", "Last Name"}));
    EXPECT_EQ(Contents(*store.GetAt(1)), records[1]);
    store.RemoveFrom(1000);
    ASSERT_EQ(store.GetSize(), 1000);
    EXPECT_EQ(Contents(*store.GetAt(999)), records[999]);
    EXPECT_EQ(Contents(*store.GetAt(0)), (Record{"First Name", "Last Name"}));
    store.Add(MakeArray({"after"}));
    EXPECT_EQ(Contents(*store.GetAt(1000)), (Record{"after"}));
    store.RemoveFrom(0);
    EXPECT_TRUE(store.IsEmpty());
    store.Add(MakeArray({"again"}));
    EXPECT_EQ(Contents(*store.GetAt(0)), (Record{"again"}));
}

TEST(LoadedRecordsTest, RecordsGivenBackReadEmptyAndTheRestStayWhole) {
    const std::vector<Record> records = SampleRecords(20000);
    CLoadedRecords store;
    for (const Record& r : records) {
        store.Add(MakeArray(r));
    }
    const size_t nBefore = store.GetBytes();
    CStringArray given;
    size_t nFreed = 0;
    for (int i = 0; i < store.GetSize(); ++i) {
        store.Give(i, given);  // as a writer steps on, then gives back what is behind
        nFreed += store.ReleaseBefore(i);
        ASSERT_EQ(Contents(given), records[i]) << "record " << i;
    }
    EXPECT_GT(nFreed, nBefore / 2);
    EXPECT_EQ(store.GetFieldCount(0), 0);
    EXPECT_EQ(store.GetAt(0)->GetSize(), 0);
    EXPECT_EQ(Contents(*store.GetAt(store.GetSize() - 1)), records.back());
    // After a record went in front, nothing is given back.
    CLoadedRecords front;
    for (const Record& r : records) {
        front.Add(MakeArray(r));
    }
    front.InsertFirst(MakeArray({"header"}));
    EXPECT_EQ(front.ReleaseBefore(front.GetSize()), 0u);
    EXPECT_EQ(Contents(*front.GetAt(5000)), records[4999]);
}

}  // namespace
