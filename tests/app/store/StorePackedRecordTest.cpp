// Records packed for the store's thread come out as they went in, every
// field of them, into a record that held another one before.
#include <gtest/gtest.h>

#include <string>

#include "app/store/StorePackedRecord.h"
#include "import/RecordKinds.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace store_detail;

// A record with every field set: texts of different lengths, with a NUL,
// CR LF and high bytes among them, and every number unlike its default.
AddressData FullRecord(int nSeed) {
    AddressData data;
    int n = nSeed;
    for (const auto& field : AddressKind::kFields) {
        std::string str(static_cast<size_t>(n % 40), static_cast<char>('a' + n % 26));
        str += std::string("\0\r\n\xC3\xA9", 5);
        ++n;
        if (field.pText != nullptr) {
            data.*field.pText = MakeCString(str);
        } else if (field.kind == FieldPhone) {
            data.m_strPhone[field.slot - 1] = MakeCString(str);
        } else if (field.kind == FieldCustom) {
            data.m_strCustom[field.slot - 1] = MakeCString(str);
        }
    }
    data.m_nId = 1000 + nSeed;
    data.m_nCategoryId = 3;
    data.m_bPrivate = TRUE;
    data.m_bDeleted = TRUE;
    data.m_bArchived = TRUE;
    data.m_bAdded = TRUE;
    data.m_bChanged = TRUE;
    for (int i = 0; i < RecPhoneCount; ++i) {
        data.m_nPhoneLabelID[i] = 7 - i;
    }
    data.m_nDisplayPhone = 4;
    return data;
}

// Every field of a and b, as text, for a comparison that names what differs.
std::string Describe(const AddressData& data) {
    std::string str;
    auto Text = [&](const CString& s) {
        str +=
            std::to_string(s.GetLength()) + ":" + std::string(s.GetString(), s.GetLength()) + "|";
    };
    for (const auto& field : AddressKind::kFields) {
        if (field.pText != nullptr) {
            Text(data.*field.pText);
        } else if (field.kind == FieldPhone) {
            Text(data.m_strPhone[field.slot - 1]);
        } else if (field.kind == FieldCustom) {
            Text(data.m_strCustom[field.slot - 1]);
        }
    }
    for (long n : {data.m_nId, static_cast<long>(data.m_nCategoryId),
                   static_cast<long>(data.m_bPrivate), static_cast<long>(data.m_bDeleted),
                   static_cast<long>(data.m_bArchived), static_cast<long>(data.m_bAdded),
                   static_cast<long>(data.m_bChanged), static_cast<long>(data.m_nDisplayPhone)}) {
        str += std::to_string(n) + ",";
    }
    for (long n : data.m_nPhoneLabelID) {
        str += std::to_string(n) + ",";
    }
    return str;
}

TEST(StorePackedRecordTest, RecordsComeOutAsTheyWentIn) {
    // A full record, an empty one after it (nothing of the first may stay),
    // and a full one again, all into the same record.
    const AddressData records[] = {FullRecord(3), AddressData(), FullRecord(29)};
    std::string bytes;
    for (const AddressData& data : records) {
        PackRecord(data, bytes);
    }
    AddressData out = FullRecord(11);
    const char* p = bytes.data();
    for (const AddressData& data : records) {
        p = UnpackRecord(p, out);
        EXPECT_EQ(Describe(out), Describe(data));
    }
    EXPECT_EQ(p, bytes.data() + bytes.size());
}

TEST(StorePackedRecordTest, MemosComeOutAsTheyWentIn) {
    MemoData long_memo;
    long_memo.m_strMemo = MakeCString(std::string(70000, 'm') + std::string("\0end", 4));
    long_memo.m_nId = 5;
    long_memo.m_nCategoryId = 2;
    long_memo.m_bPrivate = TRUE;
    const MemoData memos[] = {long_memo, MemoData()};
    std::string bytes;
    for (const MemoData& data : memos) {
        PackRecord(data, bytes);
    }
    MemoData out;
    const char* p = bytes.data();
    for (const MemoData& data : memos) {
        p = UnpackRecord(p, out);
        EXPECT_EQ(std::string(out.m_strMemo.GetString(), out.m_strMemo.GetLength()),
                  std::string(data.m_strMemo.GetString(), data.m_strMemo.GetLength()));
        EXPECT_EQ(out.m_nId, data.m_nId);
        EXPECT_EQ(out.m_nCategoryId, data.m_nCategoryId);
        EXPECT_EQ(out.m_bPrivate, data.m_bPrivate);
    }
    EXPECT_EQ(p, bytes.data() + bytes.size());
}

}  // namespace
