/*
 * Checks header detection at two levels. Small tables built in memory go straight to
 * LooksLikeHeaderRow, one named case at a time, while CSV files on disk go through LoadImportData
 * and are judged by IsHeaderDetected. The in-memory cases pin down single reasons for a verdict,
 * and the files show that loading reaches the same kind of verdict on whole data.
 */
#include "import/HeaderRow.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <string>
#include <vector>

#include "catalogue/FileTypes.h"
#include "import/GetImportFields.h"
#include "platform/base/CStringArray.h"
#include "tests/import/ImportTestSupport.h"

namespace {

// Records of comma-separated lines, one string per record.
struct CRecords {
    explicit CRecords(const std::vector<std::vector<std::string>>& lines) {
        // Values are added as finished columns without any CSV parsing, and in order, so the first
        // line given is the row being judged.
        for (const auto& line : lines) {
            CStringArray record;
            for (const std::string& strValue : line) {
                record.Add(CString(strValue.c_str()));
            }
            records.Add(record);
        }
    }
    CLoadedRecords records;
};

struct HeaderCase {
    const char* pszName;
    std::vector<std::vector<std::string>> lines;
    bool bHeader;
};

class HeaderRowCaseTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderRowCaseTest, TellsColumnNamesFromData) {
    CRecords records(GetParam().lines);
    EXPECT_EQ(LooksLikeHeaderRow(records.records, false), GetParam().bHeader);
}

// Several cases differ in one respect only. "Kontakt" over addresses makes a header, but an
// address in the first row itself does not. LongValue also has an address below its second column,
// yet its 65-character first value rules a header out.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderRowCaseTest,
    testing::Values(
        HeaderCase{"KnownNames",
                   {{"First Name", "Last Name", "E-mail Address"}, {"Ann", "Lee", "a@x"}},
                   true},
        HeaderCase{"KnownNamesAlone", {{"Vorname", "Nachname"}}, true},
        HeaderCase{
            "UnknownNamesOverEmails", {{"Kunde", "Kontakt"}, {"Ann", "a@x"}, {"Bo", "b@x"}}, true},
        HeaderCase{"DataWithAnEmptyValue", {{"Lee", "", "Ann"}, {"Kim", "", "Bo"}}, false},
        HeaderCase{"DataWithAnEmail", {{"Lee", "Ann", "a@x"}, {"Kim", "Bo", "b@x"}}, false},
        HeaderCase{
            "DataWithAPhone", {{"Lee", "Ann", "555-0101"}, {"Kim", "Bo", "555-0102"}}, false},
        HeaderCase{"NamesLikeTheRowsBelow", {{"Phone 1", "Name 1"}, {"Phone 2", "Name 2"}}, false},
        HeaderCase{"WordsOverWords", {{"Lee", "Ann"}, {"Kim", "Bo"}}, false},
        HeaderCase{"OneColumnOfAWord", {{"Hello"}, {"World"}}, false},
        HeaderCase{"LongValue", {{std::string(65, 'x'), "Name"}, {"a", "b@x"}}, false}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.pszName); });

std::vector<std::string> CsvFilesIn(const std::string& strDir) {
    std::vector<std::string> files;
    if (DIR* pDir = opendir(strDir.c_str())) {
        while (const dirent* pEntry = readdir(pDir)) {
            const std::string strName = pEntry->d_name;
            // The length test keeps the subtraction from wrapping on short names and leaves out a
            // file called just ".csv".
            if (strName.size() > 4 && strName.compare(strName.size() - 4, 4, ".csv") == 0) {
                files.push_back(strDir + "/" + strName);
            }
        }
        closedir(pDir);
    }
    return files;
}

// The rule measured on files: every contacts file of the corpus but the one
// without a header row is taken for one, and no headerless data file of the
// tests or the samples is.
TEST(HeaderRowFileTest, RightOnEveryCorpusAndDataFile) {
    std::vector<std::string> files =
        CsvFilesIn(std::string(FERRY_SOURCE_DIR) + "/tests/data/contacts");
    // A directory that cannot be opened yields an empty list, which the loop below would pass
    // without testing anything.
    ASSERT_GE(files.size(), 12u);
    for (const char* pszDir : {"/tests/data/import", "/samples"}) {
        for (const std::string& strFile : CsvFilesIn(std::string(FERRY_SOURCE_DIR) + pszDir)) {
            files.push_back(strFile);
        }
    }
    int nHeaders = 0;
    for (const std::string& strFile : files) {
        // A new engine for each file keeps one file's verdict from reaching the next.
        const auto engine = MakeAddressEngine(FmtCSV);
        ASSERT_EQ(engine->LoadImportData(FmtCSV, CString(strFile.c_str())), ImpOK) << strFile;
        // The expected verdict comes from the path alone, so a new contacts file without a header
        // needs "no-header" or "headerless" in its name.
        const bool bExpected = strFile.find("/contacts/") != std::string::npos &&
                               strFile.find("no-header") == std::string::npos &&
                               strFile.find("headerless") == std::string::npos;
        EXPECT_EQ(engine->IsHeaderDetected() != 0, bExpected) << strFile;
        nHeaders += engine->IsHeaderDetected();
    }
    // At least twelve contacts files less the one without a header leaves eleven.
    EXPECT_GE(nHeaders, 11);
}

}  // namespace
