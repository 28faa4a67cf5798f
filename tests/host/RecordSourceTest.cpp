// A table whose stored records come from a source: it counts them, gives
// out ids above them, reads them one at a time as an iterator reaches them,
// and merges them with the records it holds in the iterator's order.
#include "host/RecordSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/AddressTable.h"
#include "host/Iterators.h"
#include "host/MemoTable.h"
#include "host/Records.h"

namespace {

// Hands out copies of its records in the order asked for; bByLastName takes
// the order of an in-memory table of the same records, which the iterator
// tests pin. nFailAfter > 0 makes the pass fail after that many records.
class CVectorSource : public IRecordSource<AddressData> {
public:
    explicit CVectorSource(std::vector<AddressData> records, int nFailAfter = 0)
        : m_records(std::move(records)), m_nFailAfter(nFailAfter) {}

    int Rewind(bool bByLastName) override {
        ++m_nRewinds;
        m_order.clear();
        CAddressTable reference;
        for (const AddressData& data : m_records) {
            reference.AddStored(data);
        }
        CAddressRecord record(&reference);
        CAddressIterator iterator(&reference);
        if (bByLastName) {
            iterator.SubSortByLastName();
        }
        for (int n = iterator.FindFirst(record); n == 0; n = iterator.FindNext(record)) {
            m_order.push_back(record.GetRecordIndex());
        }
        m_nNext = 0;
        return 0;
    }
    int Next(AddressData& data) override {
        if (m_nNext >= static_cast<int>(m_order.size()) ||
            (m_nFailAfter > 0 && m_nNext >= m_nFailAfter)) {
            return 1;
        }
        data = m_records[m_order[m_nNext++]];
        ++m_nRead;
        return 0;
    }

    int m_nRewinds = 0;
    int m_nRead = 0;

private:
    std::vector<AddressData> m_records;
    std::vector<int> m_order;
    int m_nNext = 0;
    int m_nFailAfter;
};

AddressData Person(const char* pszLast, const char* pszFirst, long nId) {
    AddressData data;
    data.m_strNameOnly = pszLast;
    data.m_strFirstOnly = pszFirst;
    data.m_nId = nId;
    return data;
}

// The names of the records in the iterator's order.
std::vector<std::string> Walk(CAddressTable& table, bool bByLastName) {
    CAddressRecord record(&table);
    CAddressIterator iterator(&table);
    if (bByLastName) {
        iterator.SubSortByLastName();
    }
    std::vector<std::string> names;
    for (int n = iterator.FindFirst(record); n == 0; n = iterator.FindNext(record)) {
        CString strLast;
        CString strFirst;
        record.GetNameOnly(strLast);
        record.GetFirstOnly(strFirst);
        names.push_back(std::string(strLast) + "/" + std::string(strFirst));
    }
    EXPECT_FALSE(record.IsBound());
    return names;
}

const std::vector<AddressData> s_stored = {
    Person("Miller", "Ann", 3), Person("", "Nobody", 4), Person("adams", "Bo", 7),
    Person("Miller", "Ann", 9), Person("Zed", "", 12),
};

TEST(RecordSourceTest, TheTableCountsTheStoredRecordsAndGivesOutIdsAboveThem) {
    CVectorSource source(s_stored);
    CAddressTable table;
    table.SetSource(&source, 5, 12);
    EXPECT_EQ(table.GetRecordCount(), 5);
    EXPECT_EQ(table.GetStoredCount(), 5);
    table.SetMaxRecords(6);
    table.SetNewRecordCategory(2);
    CAddressRecord record(&table);
    ASSERT_EQ(table.CreateRecord(record), 0);
    EXPECT_EQ(record.GetRecordId(), 13);
    EXPECT_EQ(record.GetRecordIndex(), 5);
    EXPECT_TRUE(table.IsFull()) << "the stored records count toward the limit";
    EXPECT_NE(table.CreateRecord(record), 0);
    EXPECT_EQ(table.GetAddedCount(), 1);
    EXPECT_EQ(source.m_nRead, 0) << "making records reads none of the stored ones";
    int nCategory = -1;
    record.GetCategoryId(nCategory);
    EXPECT_EQ(nCategory, 2);
}

TEST(RecordSourceTest, APassMergesStoredAndHeldRecordsInTheIteratorsOrder) {
    const struct { bool bByLastName; } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bByLastName ? "by last name" : "insertion order");
        CVectorSource source(s_stored);
        CAddressTable backed;
        backed.SetSource(&source, 5, 12);
        CAddressTable whole;  // the same records, all in memory
        for (const AddressData& data : s_stored) {
            whole.AddStored(data);
        }
        for (const AddressData& data :
             {Person("Miller", "Ann", 0), Person("Adams", "Al", 0), Person("", "Zoe", 0)}) {
            for (CAddressTable* pTable : {&backed, &whole}) {
                CAddressRecord record(pTable);
                ASSERT_EQ(pTable->CreateRecord(record), 0);
                record.SetNameOnly(data.m_strNameOnly);
                record.SetFirstOnly(data.m_strFirstOnly);
            }
        }
        EXPECT_EQ(Walk(backed, c.bByLastName), Walk(whole, c.bByLastName));
        EXPECT_EQ(source.m_nRead, 5);
    }
}

TEST(RecordSourceTest, OnlyTheRecordAPassIsAtIsHeld) {
    CVectorSource source(s_stored);
    CAddressTable table;
    table.SetSource(&source, 5, 12);
    CAddressRecord record(&table);
    CAddressRecord earlier(&table);
    CAddressIterator iterator(&table);
    ASSERT_EQ(iterator.FindFirst(record), 0);
    ASSERT_EQ(iterator.FindFirst(earlier), 0);
    ASSERT_EQ(iterator.FindNext(record), 0);
    CString strName;
    EXPECT_NE(earlier.GetNameOnly(strName), 0) << "the pass has moved past it";
    EXPECT_EQ(record.GetNameOnly(strName), 0);
    EXPECT_EQ(strName, "");
    EXPECT_EQ(table.GetRecordData(0), nullptr);
}

TEST(RecordSourceTest, APassThatFailsPartWayEndsThere) {
    CVectorSource source(s_stored, 2);
    CAddressTable table;
    table.SetSource(&source, 5, 12);
    EXPECT_EQ(Walk(table, false).size(), 2u);
    CVectorSource more(s_stored);
    CAddressTable counted;
    counted.SetSource(&more, 3, 12);  // the source holds more than it counted
    EXPECT_EQ(Walk(counted, false).size(), 3u);
    CMemoTable memo;
    memo.SetSource(nullptr, 7, 0);
    EXPECT_EQ(memo.GetRecordCount(), 0) << "no source, no stored records";
}

// Collects what a table hands it.
class CVectorSink : public IRecordSink<AddressData> {
public:
    void Take(const AddressData& data) override { m_taken.push_back(data); }
    std::vector<AddressData> m_taken;
};

TEST(RecordSourceTest, ATableWithASinkHoldsOnlyItsNewestRecord) {
    CVectorSink sink;
    CAddressTable table;
    table.SetSource(nullptr, 0, 40);
    table.SetSink(&sink);
    CAddressRecord record(&table);
    for (const char* psz : {"One", "Two", "Three"}) {
        ASSERT_EQ(table.CreateRecord(record), 0);
        record.SetNameOnly(psz);
    }
    EXPECT_EQ(table.GetRecordCount(), 3);
    EXPECT_EQ(table.GetAddedCount(), 3);
    EXPECT_EQ(table.GetHeldStart(), 2);
    ASSERT_EQ(sink.m_taken.size(), 2u);
    EXPECT_EQ(sink.m_taken[0].m_strNameOnly, "One");
    EXPECT_EQ(sink.m_taken[1].m_nId, 42);
    EXPECT_EQ(table.GetRecordData(0), nullptr) << "a record handed on is forgotten";
    ASSERT_NE(table.GetRecordData(2), nullptr);
    EXPECT_EQ(table.GetRecordData(2)->m_strNameOnly, "Three");
    EXPECT_EQ(Walk(table, false), std::vector<std::string>{"Three/"});
}

// The table reuses the record it handed on for the next one: nothing of the
// old one may show through.
TEST(RecordSourceTest, ARecordMadeAfterOneHandedOnStartsEmpty) {
    CVectorSink sink;
    CAddressTable table;
    table.SetSink(&sink);
    table.SetNewRecordCategory(3);
    CAddressRecord record(&table);
    ASSERT_EQ(table.CreateRecord(record), 0);
    record.SetNameOnly("Full");
    record.SetNote("A note");
    record.SetPhone(2, "555");
    record.SetPhoneLabelID(2, 6);
    record.SetDisplayPhone(2);
    record.SetCustom(4, "Custom");
    record.SetPrivate(1);
    record.SetDeleted(1);
    ASSERT_EQ(table.CreateRecord(record), 0);
    ASSERT_EQ(sink.m_taken.size(), 1u);
    EXPECT_EQ(sink.m_taken[0].m_strNote, "A note");
    const AddressData* pData = record.GetData();
    ASSERT_NE(pData, nullptr);
    CAddressTable fresh;
    CAddressRecord expected(&fresh);
    fresh.SetNewRecordCategory(3);
    ASSERT_EQ(fresh.CreateRecord(expected), 0);
    const AddressData* pFresh = expected.GetData();
    for (const CString AddressData::*pText :
         {&AddressData::m_strNameOnly, &AddressData::m_strNote, &AddressData::m_strCity}) {
        EXPECT_EQ(pData->*pText, "");
    }
    for (int i = 0; i < RecPhoneCount; ++i) {
        EXPECT_EQ(pData->m_strPhone[i], "");
        EXPECT_EQ(pData->m_nPhoneLabelID[i], pFresh->m_nPhoneLabelID[i]);
    }
    EXPECT_EQ(pData->m_strCustom[3], "");
    EXPECT_EQ(pData->m_nDisplayPhone, pFresh->m_nDisplayPhone);
    EXPECT_EQ(pData->m_nCategoryId, 3);
    EXPECT_FALSE(pData->m_bPrivate);
    EXPECT_FALSE(pData->m_bDeleted);
    EXPECT_TRUE(pData->m_bAdded);
    EXPECT_EQ(pData->m_nId, 2);
}

}  // namespace
