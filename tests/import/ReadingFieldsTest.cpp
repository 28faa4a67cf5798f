#include "import/ReadingFields.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/FileTypes.h"
#include "tests/import/ImportTestSupport.h"

namespace {

class ReadingFieldsTest : public CImportResourcesTest {};

// Of a file no row names, a reading field is imported only where its column
// holds kana alone, or where the file has the table's own shape.
TEST_F(ReadingFieldsTest, AReadingFieldIsTickedOnlyWhereItsColumnHoldsReadings) {
    struct ReadingCase {
        const char* pszName;
        std::string strFile;
        int rgnSkip[3];  // fields 1, 3 and 6
    };
    std::string strOwn;
    for (int c = 0; c < 24; ++c) {
        strOwn += (c > 0 ? ",x" : "x") + std::to_string(c);
    }
    const ReadingCase cases[] = {
        {"another program's names and e-mail",
         "John Doe,John,Doe,john@example.com,555-0100\n",
         {1, 1, 1}},
        // 山田,やまだ,太郎,タロウ: hiragana and katakana readings; column 6 empty.
        {"readings in kana",
         "\xE5\xB1\xB1\xE7\x94\xB0,\xE3\x82\x84\xE3\x81\xBE\xE3\x81\xA0,\xE5\xA4\xAA\xE9\x83\x8E,"
         "\xE3\x82\xBF\xE3\x83\xAD\xE3\x82\xA6,,,\n",
         {0, 0, 1}},
        // 山田 in the reading's column is no reading.
        {"kanji where the reading stands",
         "\xE5\xB1\xB1\xE7\x94\xB0,\xE5\xB1\xB1\xE7\x94\xB0,a,\xE3\x82\xBF,b\n",
         {1, 0, 1}},
        {"the table's own 24 columns", strOwn + "\n", {0, 0, 0}},
    };
    for (const ReadingCase& c : cases) {
        CTempDir dir;
        auto pEngine = MakeAddressEngine(FmtCSV);
        ASSERT_EQ(pEngine->LoadImportData(FmtCSV, dir.Write("r.csv", c.strFile)), ImpOK);
        TickReadingFieldsByContent(*pEngine);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(pEngine->GetField(kReadingFields[i])->m_nSkip, c.rgnSkip[i])
                << c.pszName << ", field " << kReadingFields[i];
        }
    }
}

}  // namespace
