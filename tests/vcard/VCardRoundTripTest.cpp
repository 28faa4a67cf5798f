// export -> import -> export through the vCard host jobs: the second file is
// byte for byte the first, and the records read back equal the records
// written, phone labels, slots and the display phone included, for 10,000
// generated records with every field filled, in 3.0 and in 4.0.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/RecTable.h"
#include "platform/ui/ScriptedMessageBox.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/vcard/GeneratedRecords.h"
#include "vcard/VCardTransfer.h"

namespace {

// Every field of a record but its id and its added mark, one per line.
std::string Describe(const AddressData& data) {
    // Phone labels and the category go in as numbers, not names, so two tables compare equal only
    // if their label lists agree and their category indices have been matched up first. Empty
    // phone slots are written too, which lets a wrong label on one show.
    std::string str;
    auto add = [&str](const char* pszName, const std::string& strValue) {
        str += pszName;
        str += '=';
        str += strValue;
        str += '\n';
    };
    add("last", Bytes(data.m_strNameOnly));
    add("last reading", Bytes(data.m_strNameYomi));
    add("first", Bytes(data.m_strFirstOnly));
    add("first reading", Bytes(data.m_strFirstYomi));
    add("title", Bytes(data.m_strTitle));
    add("company", Bytes(data.m_strCompanyOnly));
    add("company reading", Bytes(data.m_strCompanyYomi));
    for (int i = 0; i < RecPhoneCount; ++i) {
        add("phone",
            Bytes(data.m_strPhone[i]) + " label " + std::to_string(data.m_nPhoneLabelID[i]));
    }
    add("display", std::to_string(data.m_nDisplayPhone));
    add("address", Bytes(data.m_strAddress));
    add("city", Bytes(data.m_strCity));
    add("state", Bytes(data.m_strState));
    add("zip", Bytes(data.m_strZipCode));
    add("country", Bytes(data.m_strCountry));
    for (int i = 0; i < RecCustomCount; ++i) {
        add("custom", Bytes(data.m_strCustom[i]));
    }
    add("note", Bytes(data.m_strNote));
    add("category", std::to_string(data.m_nCategoryId));
    add("private", std::to_string(data.m_bPrivate));
    add("deleted/archived", std::to_string(data.m_bDeleted) + std::to_string(data.m_bArchived));
    return str;
}

// Sorting takes the order of the records out of the comparison. Equal records stay in the list as
// often as they occur, so a lost or doubled one still shows.
std::vector<std::string> Records(const CAddressTable& table) {
    std::vector<std::string> records;
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        records.push_back(Describe(*table.GetRecordData(i)));
    }
    std::sort(records.begin(), records.end());
    return records;
}

std::string ReadAll(const std::string& strPath) {
    std::string str;
    // Binary mode keeps CR LF as it is on platforms that would translate it. A file that cannot be
    // opened reads as empty.
    FILE* pFile = fopen(strPath.c_str(), "rb");
    if (pFile == nullptr) {
        return str;
    }
    char ach[65536];
    size_t n;
    while ((n = fread(ach, 1, sizeof ach, pFile)) > 0) {
        str.append(ach, n);
    }
    fclose(pFile);
    return str;
}

// WithParamInterface adds the version parameter to a fixture that already has its gtest base;
// TestWithParam would bring in a second one.
class VCardRoundTripTest : public CImportResourcesTest, public testing::WithParamInterface<int> {
protected:
    CTempDir m_dir;
    CScriptedMessageBox m_boxes;
};

TEST_P(VCardRoundTripTest, TenThousandFullRecordsComeBackTheSameAndWriteTheSameBytes) {
    const int nVersion = GetParam();
    const int kRecords = 10000;
    CAddressTable source;
    vcardtest::FillGeneratedTable(source, kRecords);

    const std::string strFirst = m_dir.Path("first.vcf");
    CVCardExportResult exported;
    ASSERT_EQ(ExportVCardFile(strFirst.c_str(), &source, nVersion, false, exported), VCardOK);
    EXPECT_EQ(exported.m_nWritten, kRecords);
    EXPECT_EQ(exported.m_nChanged, 0);

    // The target knows the categories by name, at other indices than the
    // source's; the custom labels come from the file.
    CAddressTable target;
    // Label IDs are compared as numbers later, so the target needs its label list before the
    // import runs.
    target.SetPhoneLabels(vcardtest::GeneratedPhoneLabels());
    target.GetCategoryManager()->SetCategory(5, "Caf\xE9s");
    target.GetCategoryManager()->SetCategory(6, "Personal");
    target.GetCategoryManager()->SetCategory(7, "Business");
    CVCardImportResult imported;
    ASSERT_EQ(ImportVCardFile(strFirst.c_str(), &target, CVCardImportOptions(), imported), VCardOK);
    EXPECT_EQ(imported.m_nAdded, kRecords);
    EXPECT_EQ(imported.m_nSkipped, 0);
    EXPECT_EQ(imported.m_nChanged, 0);
    EXPECT_EQ(imported.m_nCut, 0);
    // The import has to get through without showing a message box.
    EXPECT_EQ(m_boxes.GetShownCount(), 0);
    for (int n = 1; n <= RecCustomCount; ++n) {
        EXPECT_EQ(Bytes(target.GetCustomLabel(n)), Bytes(source.GetCustomLabel(n)));
    }

    // The same records once the category indices are translated.
    CAddressTable expected;
    // Indexed by the source's category: 0 stays 0, and 1, 2 and 3 become 7, 6 and 5, the places
    // given above to Business, Personal and Cafés. The generated records must stay within 0 to 3,
    // or this table has to grow.
    const int anIndex[] = {0, 7, 6, 5};
    for (int i = 0; i < kRecords; ++i) {
        // A copy, so the source keeps its own indices.
        AddressData data = *source.GetRecordData(i);
        data.m_nCategoryId = anIndex[data.m_nCategoryId];
        expected.AddStored(std::move(data));
    }
    const std::vector<std::string> want = Records(expected);
    const std::vector<std::string> got = Records(target);
    // The loop indexes both lists by the size of one, so the sizes must agree before it starts.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        // Stops at the first difference instead of reporting thousands. The number is the place in
        // the sorted list, not in the table.
        ASSERT_EQ(got[i], want[i]) << "record " << i;
    }

    const std::string strSecond = m_dir.Path("second.vcf");
    // Written from the target, so whatever the import lost or altered in the text would show in
    // this file.
    ASSERT_EQ(ExportVCardFile(strSecond.c_str(), &target, nVersion, false, exported), VCardOK);
    const std::string strFirstBytes = ReadAll(strFirst);
    const std::string strSecondBytes = ReadAll(strSecond);
    // More than 5,000,000 bytes, or 500 a record on average. This also gives the next check its
    // meaning, since two files that could not be read would both be empty and compare equal.
    EXPECT_GT(strFirstBytes.size(), 10000u * 500u);
    // A plain comparison, because EXPECT_EQ would print the contents of both files on a failure.
    EXPECT_TRUE(strFirstBytes == strSecondBytes) << "the second export differs";
}

// The parameter type is int, hence the casts; the whole test runs once for each version.
INSTANTIATE_TEST_SUITE_P(Versions, VCardRoundTripTest,
                         testing::Values(static_cast<int>(VCardVersion30),
                                         static_cast<int>(VCardVersion40)));

}  // namespace
