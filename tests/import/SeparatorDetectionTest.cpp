/*
 * The choice of a column separator is checked at two levels. The plain tests hand text straight to
 * DetectSeparator and ask SeparatorName for the words; the loader test writes files, loads them
 * through an address engine and looks at the separator, its source and the number of columns the
 * records came apart into. In a load the separator is found in the text, forced beforehand or
 * fixed by the file type, and GetSeparatorSource tells the three apart.
 */
#include "import/SeparatorDetection.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/FileTypes.h"
#include "import/GetImportFields.h"
#include "platform/base/CStringArray.h"
#include "tests/import/ImportTestSupport.h"

namespace {

struct SeparatorCase {
    const char* pszName;
    std::string strText;
    // False when the text is only the start of a longer one, so its last record may be unfinished.
    // In the cut-off case the seven commas of that record are left out, and the two semicolons in
    // each whole record decide.
    bool bComplete;
    char chExpected;
};

TEST(SeparatorDetectionTest, EachFileGivesTheSeparatorItsRecordsAgreeOn) {
    const SeparatorCase cases[] = {
        {"plain commas", "a,b,c\n1,2,3\n", true, ','},
        {"semicolons with decimal commas", "Name;Betrag;Ort\nAbel;3,50;Bonn\nBaum;12,00;Köln\n",
         true, ';'},
        {"semicolons, a comma in a street",
         "Name;Straße\nAbel;Hauptstr. 5, Hinterhaus\nBaum;Ring 2\n", true, ';'},
        {"tabs", "First\tLast\tE-mail\nAda\tOrsi\tada@example.hu\n", true, '\t'},
        {"bars", "Name|Mobile|Office\nAda Orsi|555-0101|555-0102\n", true, '|'},
        {"a semicolon inside quotes is text", "\"a;b\",c,d\n\"e;f\",g,h\n\"i;j\",k,l\n", true, ','},
        {"a comma inside quotes is text", "\"Doe, Jane\";x;y\n\"Roe, Rick\";z;w\n", true, ';'},
        {"a quoted line break", "\"a\nb\";c\n\"d\";e\n", true, ';'},
        {"one column: the comma stands", "Ada\nBo\nCy\n", true, ','},
        {"empty text", "", true, ','},
        {"blank lines between records", "a;b\n\n\nc;d\n\n", true, ';'},
        {"trailing separators as one mail program writes them", "a,b,\n1,2,\n", true, ','},
        // A record cut by the end of the sample counts for nothing.
        {"the last record cut off", "a;b;c\n1;2;3\n4,5,6,7,8,9,10,11", false, ';'},
        {"commas agree more often than semicolons", "a,b;c,d\n1,2,3,4\n5,6,7,8\n", true, ','},
        // Of equal agreement, more fields win: one bar in a note column.
        {"equal agreement: more fields", "a,b,c|d\n1,2,3|4\n", true, ','},
        {"CR LF line ends", "a;b\r\n1;2\r\n", true, ';'},
    };
    for (const SeparatorCase& c : cases) {
        EXPECT_EQ(DetectSeparator(c.strText.data(), c.strText.size(), c.bComplete), c.chExpected)
            << c.pszName;
    }
}

TEST(SeparatorDetectionTest, SeparatorsAreNamedAsPeopleSayThem) {
    EXPECT_STREQ(SeparatorName(';'), "semicolon");
    EXPECT_STREQ(SeparatorName('\t'), "tab");
    EXPECT_STREQ(SeparatorName('|'), "vertical bar");
    // A character without a name gives a null pointer, not an empty text.
    EXPECT_EQ(SeparatorName(':'), nullptr);
}

class SeparatorLoadTest : public CImportResourcesTest {};

// The loader reads a comma-separated file with the separator it found, a
// forced one wins, and a tab-separated file keeps its TAB.
TEST_F(SeparatorLoadTest, TheLoaderReadsWithTheSeparatorFoundOrGiven) {
    CTempDir dir;
    const CString strSemicolon =
        dir.Write("semi.csv", "Nachname;Vorname;Ort\r\nAbel;Anna;\"Bonn; Beuel\"\r\n");
    auto pEngine = MakeAddressEngine(FmtCSV);
    ASSERT_EQ(pEngine->LoadImportData(FmtCSV, strSemicolon), ImpOK);
    EXPECT_EQ(pEngine->GetSeparator(), ';');
    EXPECT_EQ(pEngine->GetSeparatorSource(), SeparatorDetected);
    // The header line is stored too, as record 0, so Abel's row is record 1.
    ASSERT_EQ(pEngine->GetRecordCount(), 2);
    const auto* pRecord = static_cast<const CStringArray*>(pEngine->m_records.GetAt(1));
    // The semicolon in "Bonn; Beuel" is quoted and must not split the city: three columns, not
    // four.
    ASSERT_EQ(pRecord->GetSize(), 3);
    EXPECT_EQ(pRecord->GetAt(2), "Bonn; Beuel");
    EXPECT_EQ(pEngine->IsHeaderDetected(), 1);

    auto pForced = MakeAddressEngine(FmtCSV);
    // Set before the load, because the records are split while loading.
    pForced->SetForcedSeparator(',');
    ASSERT_EQ(pForced->LoadImportData(FmtCSV, strSemicolon), ImpOK);
    EXPECT_EQ(pForced->GetSeparatorSource(), SeparatorForced);
    // Abel's row holds no comma, so under the forced one it stays a single column.
    EXPECT_EQ(static_cast<const CStringArray*>(pForced->m_records.GetAt(1))->GetSize(), 1);

    // Each line has two semicolons and one TAB, so a separator found by counting could be the
    // wrong one. Split at the TAB, "a;b;c" and "d" make two columns.
    const CString strTabbed = dir.Write("semi.tab", "a;b;c\td\r\n1;2;3\t4\r\n");
    auto pTsv = MakeAddressEngine(FmtTSV);
    ASSERT_EQ(pTsv->LoadImportData(FmtTSV, strTabbed), ImpOK);
    EXPECT_EQ(pTsv->GetSeparator(), '\t');
    EXPECT_EQ(pTsv->GetSeparatorSource(), SeparatorByType);
    EXPECT_EQ(static_cast<const CStringArray*>(pTsv->m_records.GetAt(0))->GetSize(), 2);

    // A UTF-16 file is judged by its text, not by its bytes.
    std::string strUtf16 = "\xFF\xFE";
    // Little-endian, as the mark FF FE says: each ASCII character is followed by a zero byte.
    for (char ch : std::string("a|b|c\r\n1|2|3\r\n")) {
        strUtf16 += ch;
        strUtf16 += '\0';
    }
    const CString strWide = dir.Write("wide.csv", strUtf16);
    auto pWide = MakeAddressEngine(FmtCSV);
    ASSERT_EQ(pWide->LoadImportData(FmtCSV, strWide), ImpOK);
    EXPECT_EQ(pWide->GetSeparator(), '|');
    EXPECT_EQ(static_cast<const CStringArray*>(pWide->m_records.GetAt(1))->GetSize(), 3);
}

}  // namespace
