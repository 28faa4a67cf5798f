#include "host/Records.h"

#include <gtest/gtest.h>

#include "host/AddressTable.h"
#include "host/MemoTable.h"
#include "tests/support/TestSupport.h"

namespace {

// Pointers to members let one loop run the same check over the text fields, since their setters
// and getters share these two signatures.
typedef int (CAddressRecord::*TextSetter)(const CString&);
typedef int (CAddressRecord::*TextGetter)(CString&) const;

// Ties a setter and a getter to the AddressData member that should hold the text. Looking at the
// member as well catches a pair that agree with each other but use the wrong slot.
struct TextField {
    const char* pszName;
    TextSetter pSet;
    TextGetter pGet;
    CString AddressData::*pStored;
};

// Builds a row from one name: TEXT_FIELD(City) gives the text "City", SetCity, GetCity and
// m_strCity. A field whose members do not follow this pattern does not compile.
#define TEXT_FIELD(name) \
    { #name, &CAddressRecord::Set##name, &CAddressRecord::Get##name, &AddressData::m_str##name }

const TextField s_textFields[] = {
    TEXT_FIELD(NameOnly), TEXT_FIELD(NameYomi),    TEXT_FIELD(FirstOnly),   TEXT_FIELD(FirstYomi),
    TEXT_FIELD(Title),    TEXT_FIELD(CompanyOnly), TEXT_FIELD(CompanyYomi), TEXT_FIELD(Address),
    TEXT_FIELD(City),     TEXT_FIELD(State),       TEXT_FIELD(ZipCode),     TEXT_FIELD(Country),
    TEXT_FIELD(Note),
};

#undef TEXT_FIELD

TEST(AddressRecordTest, EveryTextFieldRoundTripsIntoItsOwnSlot) {
    CAddressTable table;
    CAddressRecord record(&table, 1);
    ASSERT_EQ(0, table.CreateRecord(record));
    // Each field gets its own text, such as v-City, and reading starts only when all are written.
    // If two fields shared a slot, the later write would spoil the check of the earlier one.
    for (const TextField& f : s_textFields) {
        CString strValue = CString("v-") + f.pszName;
        EXPECT_EQ(0, (record.*f.pSet)(strValue)) << f.pszName;
    }
    const AddressData* pData = table.GetRecordData(0);
    ASSERT_NE(nullptr, pData);
    for (const TextField& f : s_textFields) {
        CString strExpected = CString("v-") + f.pszName;
        CString strGot;
        EXPECT_EQ(0, (record.*f.pGet)(strGot)) << f.pszName;
        EXPECT_EQ(strExpected, strGot) << f.pszName;
        EXPECT_EQ(strExpected, pData->*f.pStored) << f.pszName;
    }
}

TEST(AddressRecordTest, PhonesCustomsAndFlags) {
    CAddressTable table;
    ASSERT_EQ(0, table.GetCategoryManager()->SetCategory(5, "Family"));
    CAddressRecord record(&table, 1);
    ASSERT_EQ(0, table.CreateRecord(record));

    // A new record shows the table's default labels and phone 1.
    for (int nSlot = 1; nSlot <= 5; ++nSlot) {
        EXPECT_EQ(table.GetDefaultPhoneLabelID(nSlot), record.GetPhoneLabelID(nSlot));
    }
    EXPECT_EQ(1, record.GetDisplayPhone());
    EXPECT_EQ(0, record.IsPrivate());

    // The labels run against the slots: slot 1 gets label 5 and slot 5 gets label 1. A mix-up of
    // slot and label would show in four of the five slots; slot 3 gets label 3.
    for (int nSlot = 1; nSlot <= 5; ++nSlot) {
        CString str;
        str.Format("555-%d", nSlot);
        EXPECT_EQ(0, record.SetPhone(nSlot, str));
        EXPECT_EQ(0, record.SetPhoneLabelID(nSlot, 6 - nSlot));
    }
    for (int n = 1; n <= 4; ++n) {
        CString str;
        str.Format("c%d", n);
        EXPECT_EQ(0, record.SetCustom(n, str));
    }
    EXPECT_EQ(0, record.SetDisplayPhone(4));
    // The later check asks only for a nonzero answer, so the exact 7 need not be kept.
    EXPECT_EQ(0, record.SetPrivate(7));
    EXPECT_EQ(0, record.SetCategoryId(5));

    for (int nSlot = 1; nSlot <= 5; ++nSlot) {
        CString str, strExpected;
        strExpected.Format("555-%d", nSlot);
        EXPECT_EQ(0, record.GetPhone(nSlot, str));
        EXPECT_EQ(strExpected, str);
        EXPECT_EQ(6 - nSlot, record.GetPhoneLabelID(nSlot));
    }
    for (int n = 1; n <= 4; ++n) {
        CString str, strExpected;
        strExpected.Format("c%d", n);
        EXPECT_EQ(0, record.GetCustom(n, str));
        EXPECT_EQ(strExpected, str);
    }
    EXPECT_EQ(4, record.GetDisplayPhone());
    EXPECT_NE(0, record.IsPrivate());
    int nCategory = -1;
    EXPECT_EQ(0, record.GetCategoryId(nCategory));
    EXPECT_EQ(5, nCategory);
    EXPECT_EQ(0, record.SetPrivate(0));
    EXPECT_EQ(0, record.IsPrivate());
}

TEST(AddressRecordTest, OutOfRangeArgumentsChangeNothing) {
    CAddressTable table;
    CAddressRecord record(&table, 1);
    ASSERT_EQ(0, table.CreateRecord(record));
    // Refused getters must leave their argument alone; this text is compared at the end, after all
    // the failed reads.
    CString str = "keep";
    // The valid slots are 1 to 5, so these are the neighbours on both sides and a negative number.
    for (int nSlot : {0, 6, -1}) {
        EXPECT_NE(0, record.SetPhone(nSlot, "x")) << nSlot;
        EXPECT_NE(0, record.GetPhone(nSlot, str)) << nSlot;
        EXPECT_NE(0, record.SetPhoneLabelID(nSlot, 0)) << nSlot;
        EXPECT_EQ(-1, record.GetPhoneLabelID(nSlot)) << nSlot;
        EXPECT_NE(0, record.SetDisplayPhone(nSlot)) << nSlot;
    }
    for (int n : {0, 5}) {
        EXPECT_NE(0, record.SetCustom(n, "x")) << n;
        EXPECT_NE(0, record.GetCustom(n, str)) << n;
    }
    EXPECT_NE(0, record.SetPhoneLabelID(1, -1));
    // The label count is itself one past the last valid id. This call and the one with -1 are both
    // refused, so slot 1 still has its default label.
    EXPECT_NE(0, record.SetPhoneLabelID(1, table.GetPhoneLabelCount()));
    EXPECT_EQ(table.GetDefaultPhoneLabelID(1), record.GetPhoneLabelID(1));
    EXPECT_EQ(1, record.GetDisplayPhone());
    EXPECT_STREQ("keep", str);
}

// One object serves a whole import or export: it is a cursor, not a record.
TEST(AddressRecordTest, UnboundObjectRefusesEverythingSafely) {
    CAddressTable table;
    CAddressRecord record(&table, 1);
    EXPECT_FALSE(record.IsBound());
    EXPECT_EQ(nullptr, record.GetData());
    // An unbound object reports the id 0 instead of failing, as this getter has no separate
    // status.
    EXPECT_EQ(0, record.GetRecordId());
    for (const TextField& f : s_textFields) {
        CString str = "keep";
        EXPECT_NE(0, (record.*f.pSet)("x")) << f.pszName;
        EXPECT_NE(0, (record.*f.pGet)(str)) << f.pszName;
        EXPECT_STREQ("keep", str) << f.pszName;
    }
    CString str = "keep";
    EXPECT_NE(0, record.SetPhone(1, "x"));
    EXPECT_NE(0, record.GetPhone(1, str));
    EXPECT_NE(0, record.SetPhoneLabelID(1, 0));
    EXPECT_EQ(-1, record.GetPhoneLabelID(1));
    EXPECT_NE(0, record.SetDisplayPhone(1));
    // Here 0 lies outside the slots 1 to 5, so it cannot be taken for a real choice, just as -1
    // cannot be taken for a label. The private, deleted and archived getters also give 0, but for
    // them it looks the same as a flag that is not set; only IsBound tells the two apart.
    EXPECT_EQ(0, record.GetDisplayPhone());
    EXPECT_NE(0, record.SetCustom(1, "x"));
    EXPECT_NE(0, record.GetCustom(1, str));
    EXPECT_STREQ("keep", str);
    EXPECT_NE(0, record.SetPrivate(1));
    EXPECT_NE(0, record.SetCategoryId(1));
    EXPECT_NE(0, record.SetDeleted(1));
    EXPECT_NE(0, record.SetArchived(1));
    // The marker 42 shows that a refused call does not write to its argument.
    int nCategory = 42;
    EXPECT_NE(0, record.GetCategoryId(nCategory));
    EXPECT_EQ(42, nCategory);
    EXPECT_EQ(0, record.IsPrivate());
    EXPECT_EQ(0, record.IsDeleted());
    EXPECT_EQ(0, record.IsArchived());
    // None of the refused setters created an entry to write into.
    EXPECT_EQ(0, table.GetRecordCount());

    // Null tables are tolerated too.
    CAddressRecord orphan(nullptr, 1);
    EXPECT_NE(0, orphan.SetNameOnly("x"));
    CMemoRecord memoOrphan(nullptr, 1);
    EXPECT_NE(0, memoOrphan.GetMemo(str));
}

TEST(AddressRecordTest, EachCreateRecordDesignatesTheNewRecord) {
    CAddressTable table;
    CAddressRecord record(&table, 1);
    ASSERT_EQ(0, table.CreateRecord(record));
    record.SetNameOnly("first");
    // The id has to be read now, because the next CreateRecord moves the object to another entry.
    // The first record stays in the table with its text.
    long nFirstId = record.GetRecordId();
    ASSERT_EQ(0, table.CreateRecord(record));
    record.SetNameOnly("second");
    EXPECT_NE(nFirstId, record.GetRecordId());
    ASSERT_EQ(2, table.GetRecordCount());
    EXPECT_STREQ("first", table.GetRecordData(0)->m_strNameOnly);
    EXPECT_STREQ("second", table.GetRecordData(1)->m_strNameOnly);
    // Indices count from 0, so the second record has index 1.
    EXPECT_EQ(1, record.GetRecordIndex());
}

TEST(AddressRecordTest, TextsAreStoredWholeAndByteExact) {
    CAddressTable table;
    CAddressRecord record(&table, 1);
    ASSERT_EQ(0, table.CreateRecord(record));
    const CString strLong('x', 5000);
    // The length is passed explicitly because a scan for the end would stop at the zero byte after
    // the a. The seven bytes include a line end, 0x1A and 0xFF, which must come back unchanged.
    const CString strBinary("a\0b\r\n\x1A\xff", 7);
    record.SetNote(strLong);
    record.SetCity(strBinary);
    CString str;
    record.GetNote(str);
    EXPECT_EQ(5000, str.GetLength());
    record.GetCity(str);
    // A text cut at its zero byte would have length 1, so the length is checked besides the
    // contents.
    EXPECT_EQ(7, str.GetLength());
    EXPECT_EQ(strBinary, str);
}

TEST(MemoRecordTest, MemoTextPrivateCategoryAndUnboundObject) {
    CMemoTable table;
    CMemoRecord record(&table, 1);
    CString str = "keep";
    // The memo object is not bound yet, so both calls are refused and str keeps its text.
    EXPECT_NE(0, record.SetMemo("x"));
    EXPECT_NE(0, record.GetMemo(str));
    EXPECT_STREQ("keep", str);

    ASSERT_EQ(0, table.CreateRecord(record));
    // 4,000 characters when each CR LF counts as one, 5,000 bytes: kept whole.
    CString strMemo;
    // Each round adds five bytes, three letters and a CR LF pair, so 1000 rounds give the 5000
    // checked below.
    for (int i = 0; i < 1000; ++i) {
        strMemo += "abc\r\n";
    }
    ASSERT_EQ(5000, strMemo.GetLength());
    EXPECT_EQ(0, record.SetMemo(strMemo));
    EXPECT_EQ(0, record.SetPrivate(1));
    EXPECT_EQ(0, record.SetCategoryId(2));
    EXPECT_EQ(0, record.GetMemo(str));
    EXPECT_EQ(strMemo, str);
    EXPECT_NE(0, record.IsPrivate());
    int nCategory = 0;
    record.GetCategoryId(nCategory);
    EXPECT_EQ(2, nCategory);
    // Reading the table's data directly shows that the whole memo, line ends included, reached the
    // stored record.
    EXPECT_EQ(strMemo, table.GetRecordData(0)->m_strMemo);
}

TEST(BaseRecordTest, HostFlagsDeletedAndArchived) {
    CMemoTable table;
    // The base type is enough here: CreateRecord accepts it, and the deleted and archived flags
    // need nothing specific to memos.
    CBaseRecord record(&table, 1);
    ASSERT_EQ(0, table.CreateRecord(record));
    EXPECT_EQ(0, record.IsDeleted());
    EXPECT_EQ(0, record.IsArchived());
    EXPECT_EQ(0, record.SetDeleted(1));
    // A value other than 1 also sets the flag; the stored member is then checked only as true or
    // false.
    EXPECT_EQ(0, record.SetArchived(2));
    EXPECT_NE(0, record.IsDeleted());
    EXPECT_NE(0, record.IsArchived());
    EXPECT_TRUE(table.GetRecordData(0)->m_bDeleted);
    EXPECT_TRUE(table.GetRecordData(0)->m_bArchived);
}

}  // namespace
