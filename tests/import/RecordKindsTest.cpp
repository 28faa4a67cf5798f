#include "import/RecordKinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "import/DeviceMaps.h"
#include "tests/support/TestSupport.h"

namespace {

// Each kind's field table and its DefaultMap describe the same fields: the
// map's field rows (label rows aside) are the table's positions in order,
// with the same lengths. A field added to one and not the other fails here.
template <class TKind>
void ExpectTheDefaultMapAgrees() {
    int nNext = 0;
    for (const DefaultMap* pRow = TKind::kDefaultMap; pRow->labelKind != 0; ++pRow) {
        if (pRow->fieldIndex < 0) {
            continue;  // a label row
        }
        ASSERT_LT(nNext, static_cast<int>(TKind::kFields.size())) << TKind::kName;
        const typename TKind::Field& field = TKind::kFields[nNext];
        EXPECT_EQ(pRow->fieldIndex, field.position) << TKind::kName << " " << field.name;
        EXPECT_EQ(pRow->maxLength, field.maxLength) << TKind::kName << " " << field.name;
        ++nNext;
    }
    EXPECT_EQ(nNext, static_cast<int>(TKind::kFields.size())) << TKind::kName;
}

TEST(RecordKindsTest, FieldTablesAgreeWithTheDefaultMaps) {
    ExpectTheDefaultMapAgrees<AddressKind>();
    ExpectTheDefaultMapAgrees<MemoKind>();
    EXPECT_EQ(AddressKind::kDefaultMap, DeviceABMap);
    EXPECT_EQ(MemoKind::kDefaultMap, DeviceMPMap);
}

// A field's name is the record library's name for it: the text the table
// reaches in the plain record is the one the record's getter of that name
// gives.
TEST(RecordKindsTest, EachTextFieldReachesTheMemberItsNameSays) {
    using Getter = std::function<int(const CAddressRecord&, CString&)>;
    const std::map<std::string, Getter> getters = {
        {"NameOnly", &CAddressRecord::GetNameOnly},
        {"NameYomi", &CAddressRecord::GetNameYomi},
        {"FirstOnly", &CAddressRecord::GetFirstOnly},
        {"FirstYomi", &CAddressRecord::GetFirstYomi},
        {"Title", &CAddressRecord::GetTitle},
        {"CompanyOnly", &CAddressRecord::GetCompanyOnly},
        {"CompanyYomi", &CAddressRecord::GetCompanyYomi},
        {"Address", &CAddressRecord::GetAddress},
        {"City", &CAddressRecord::GetCity},
        {"State", &CAddressRecord::GetState},
        {"ZipCode", &CAddressRecord::GetZipCode},
        {"Country", &CAddressRecord::GetCountry},
        {"Note", &CAddressRecord::GetNote},
    };
    AddressData data;
    int nTexts = 0;
    for (const AddressKind::Field& field : AddressKind::kFields) {
        if (CString* pText = AddressKind::Text(data, field)) {
            *pText = field.name;
            ++nTexts;
        } else {
            EXPECT_FALSE(IsTextField(field.kind)) << field.name;
        }
    }
    EXPECT_EQ(nTexts, 22);
    CAddressTable table;
    table.AddStored(data);
    CAddressRecord record(&table, 1);
    CAddressIterator iterator(&table);
    ASSERT_EQ(0, iterator.FindFirst(record, 1));
    for (const AddressKind::Field& field : AddressKind::kFields) {
        CString strValue;
        if (field.kind == FieldPhone) {
            ASSERT_EQ(0, record.GetPhone(field.slot, strValue));
            EXPECT_EQ(std::string(strValue), "Phone" + std::to_string(field.slot));
        } else if (field.kind == FieldCustom) {
            ASSERT_EQ(0, record.GetCustom(field.slot, strValue));
            EXPECT_EQ(std::string(strValue), "Custom" + std::to_string(field.slot));
        } else if (IsTextField(field.kind)) {
            auto it = getters.find(field.name);
            ASSERT_NE(it, getters.end()) << field.name;
            ASSERT_EQ(0, it->second(record, strValue));
            EXPECT_STREQ(field.name, strValue) << field.name;
        }
    }

    MemoData memo;
    CString* pMemo = MemoKind::Text(memo, FieldNamed<MemoKind>("Memo"));
    ASSERT_NE(pMemo, nullptr);
    EXPECT_EQ(pMemo, &memo.m_strMemo);
    EXPECT_EQ(MemoKind::Text(memo, FieldNamed<MemoKind>("Private")), nullptr);
}

// The look-ups the writers and the list use, answered while compiling.
static_assert(FirstFieldOf<AddressKind>(FieldPhone) == 7);
static_assert(FirstFieldOf<AddressKind>(FieldCustom) == 17);
static_assert(FirstFieldOf<AddressKind>(FieldCategory) == 23);
static_assert(FirstFieldOf<MemoKind>(FieldPhone) == -1);
static_assert(FieldNamed<AddressKind>("City").position == 13);
static_assert(FieldNamed<MemoKind>("Category").position == 2);

}  // namespace
