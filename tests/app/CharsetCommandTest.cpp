// End-to-end: files in the character sets of other scripts (tests/data/charsets/,
// each in its writing program's own bytes) import under the command's own
// page, UTF-8, with every character kept; a file that is not UTF-8 has its set
// found; --charset takes any set by name, for import and export.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/TextConvert.h"
#include "tests/app/FerryRunner.h"

namespace {

// The command's own page, said so that the tests hold whatever the
// environment sets.
class FerryCharsetTest : public CFerryTest {
protected:
    // Runs before each test. The base set-up goes first, so the page chosen here is the last one
    // set when the test body starts its first command.
    void SetUp() override {
        CFerryTest::SetUp();
        UseAnsiCodePage("65001");
    }
};

// The path starts at FERRY_SOURCE_DIR, so the fixtures are found whatever folder the tests are
// started from.
std::string Fixture(const std::string& strName) {
    return std::string(FERRY_SOURCE_DIR) + "/tests/data/charsets/" + strName;
}

// The length is passed along with the pointer, so a zero byte in the text does not cut the check
// short.
bool ValidUtf8(const std::string& s) {
    return IsValidUtf8(s.data(), s.size());
}

// One expected record. pszLast is the key the row is looked up by and the other names are compared
// with its cells; an empty string means the cell must be empty, not that it goes unchecked.
struct CStoredName {
    const char* pszFile;
    const char* pszLast;
    const char* pszFirst;
    const char* pszTitle;
    const char* pszCompany;
};

TEST_F(FerryCharsetTest, EveryCharacterOfEveryNameIsKept) {
    // Rows of one file must stay next to each other: the loop imports whenever the file name
    // changes, so a file that came up again later would be imported a second time into the same
    // database.
    const CStoredName names[] = {
        {"ukrainian-phone.vcf", "Шевчук", "Олександра Петрівна", "Завідувачка відділу",
         "Київська обласна бібліотека"},
        {"ukrainian-phone.vcf", "Ґалаґан", "Євген", "", "Їжакова майстерня"},
        {"japanese-phone.vcf", "山田", "花子", "営業部長", "株式会社みどり商事"},
        {"japanese-phone.vcf", "渡邊", "健太郎", "", "さくら工房"},
        {"greek-1253.vcf", "Παπαδοπούλου", "Ελένη", "Προϊσταμένη τμήματος", "Δήμος Ηρακλείου"},
        {"greek-1253.vcf", "Γεωργίου", "Άγγελος", "", ""},
        {"shift-jis.csv", "佐藤", "美咲", "経理課長", "株式会社ひかり電機"},
        {"shift-jis.csv", "中村", "大輔", "営業担当", "中村印刷株式会社"},
        {"windows-1251.csv", "Иванова", "Мария", "Главный бухгалтер", "ООО «Северный ветер»"},
        {"windows-1251.csv", "Соколова", "Екатерина", "Преподаватель", "Школа искусств"},
    };
    std::string strLast;
    for (const CStoredName& name : names) {
        SCOPED_TRACE(name.pszFile);
        const std::string strDb = Path(std::string(name.pszFile) + ".db");
        // The first "ukrainian-phone.vcf" row imports the file; the second finds strLast equal and
        // only lists the database again.
        if (strLast != name.pszFile) {
            // No --charset is given, so the command has to settle the set by itself.
            const CRunResult result = Run({"--db", strDb, "import", Fixture(name.pszFile)});
            ASSERT_EQ(result.nStatus, 0) << result.strErr;
            // Nothing was lost on the way, so nothing is reported changed.
            EXPECT_EQ(result.strErr.find("lacks"), std::string::npos) << result.strErr;
            strLast = name.pszFile;
        }
        const CRunResult list = Run({"--db", strDb, "list", "--tsv"});
        ASSERT_EQ(list.nStatus, 0) << list.strErr;
        EXPECT_TRUE(ValidUtf8(list.strOut));
        // Splits the listing into the rows of cells that Cell() searches, since this database is
        // not the one RunDb uses.
        std::vector<std::vector<std::string>> rows;
        size_t nStart = 0;
        while (nStart < list.strOut.size()) {
            size_t nEnd = list.strOut.find('\n', nStart);
            // A last line without a line break ends at the end of the text; nStart then becomes
            // size + 1 and the loop stops.
            nEnd = nEnd == std::string::npos ? list.strOut.size() : nEnd;
            std::vector<std::string> row;
            size_t nCell = nStart;
            for (;;) {
                const size_t nTab = list.strOut.find('\t', nCell);
                // The search for a tab runs on past the line, so one beyond nEnd belongs to a
                // later row. In "a\tb\nc\td" nEnd is 3: the tab at 1 closes "a", the next is at 5,
                // so "b" is the last cell. A tab right before the line break still gives an empty
                // last cell, which keeps the columns in step.
                if (nTab == std::string::npos || nTab > nEnd) {
                    row.push_back(list.strOut.substr(nCell, nEnd - nCell));
                    break;
                }
                row.push_back(list.strOut.substr(nCell, nTab - nCell));
                nCell = nTab + 1;
            }
            rows.push_back(row);
            nStart = nEnd + 1;
        }
        // A lost or altered last name fails here even where an empty cell is expected, because a
        // missing row gives "<no such row>" and not "".
        EXPECT_EQ(Cell(rows, "Last Name", name.pszLast, "First Name"), name.pszFirst);
        EXPECT_EQ(Cell(rows, "Last Name", name.pszLast, "Title"), name.pszTitle);
        EXPECT_EQ(Cell(rows, "Last Name", name.pszLast, "Company"), name.pszCompany);
    }
}

TEST_F(FerryCharsetTest, TheImportSaysWhichSetItFoundAndHowSure) {
    const struct {
        const char* pszFile;
        const char* pszSaid;
    } cases[] = {
        {"shift-jis.csv", "Character set: Shift_JIS (found in the file, "},
        {"windows-1251.csv", "Character set: windows-1251 (found in the file, "},
    };
    for (const auto& c : cases) {
        const CRunResult result =
            Run({"--db", Path("a.db"), "import", Fixture(c.pszFile), "--dry-run"});
        ASSERT_EQ(result.nStatus, 0) << result.strErr;
        // The expected text stops before the percentage, and the next check takes up after it, so
        // the test does not depend on the exact figure.
        EXPECT_NE(result.strOut.find(c.pszSaid), std::string::npos) << result.strOut;
        EXPECT_NE(result.strOut.find("% sure)."), std::string::npos) << result.strOut;
        EXPECT_TRUE(ValidUtf8(result.strOut)) << "the column names are shown in their set";
    }
    // A Windows-1252 file is no other set: nothing is said.
    const CRunResult ansi = Run({"--db", Path("b.db"), "import",
                                 WriteFile("de.csv",
                                           "M\xFCller,J\xF6rg\r\nSch\xE4"
                                           "fer,Ren\xE9\r\n"),
                                 "--dry-run"});
    // The literal above is split after \xE4 because a hex escape takes in every hex digit that
    // follows, and the "fe" of "fer" would be read as part of it.
    ASSERT_EQ(ansi.nStatus, 0) << ansi.strErr;
    EXPECT_EQ(ansi.strOut.find("Character set:"), std::string::npos) << ansi.strOut;
    // The single byte FC is ü in Windows-1252 and must come out as the UTF-8 pair C3 BC.
    EXPECT_NE(ansi.strOut.find("M\xC3\xBCller"), std::string::npos) << ansi.strOut;
}

TEST_F(FerryCharsetTest, TheUsersChoiceWinsOverTheSetFound) {
    // "ansi" means Windows-1252 here, although the command's page is UTF-8.
    CRunResult result = RunDb({"import", Fixture("shift-jis.csv"), "--charset", "ansi"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strOut.find("as --charset says; the file looks like Shift_JIS"),
              std::string::npos)
        << result.strOut;
    auto rows = ListTsv();
    // Read as Windows-1252 the names are other characters, but UTF-8 still.
    for (const auto& row : rows) {
        for (const std::string& cell : row) {
            EXPECT_TRUE(ValidUtf8(cell));
        }
    }
    // Shows that the choice was really used for reading, not just reported: decoded as Shift_JIS,
    // this row would exist.
    EXPECT_EQ(Cell(rows, "Last Name", "佐藤", "First Name"), "<no such row>");

    // Any name ICU knows, in any case.
    result = Run(
        {"--db", Path("named.db"), "import", Fixture("windows-1251.csv"), "--charset", "CP1251"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    result = Run({"--db", Path("named.db"), "list", "--tsv"});
    // The two tabs in a row are an empty cell between the last and the first name.
    EXPECT_NE(result.strOut.find("Иванова\t\tМария"), std::string::npos) << result.strOut;

    result = RunDb({"import", Fixture("windows-1251.csv"), "--charset", "no-such-set"});
    EXPECT_EQ(result.nStatus, 2);
    EXPECT_NE(result.strErr.find("a character set's name, not 'no-such-set'"), std::string::npos)
        << result.strErr;
}

TEST_F(FerryCharsetTest, InvalidUtf8IsReportedNeverStoredAsOtherBytes) {
    // Records 1 and 3 are valid UTF-8. In record 2 E9 is followed by a comma and in record 4 EF by
    // a "v", where UTF-8 needs a continuation byte, hence the two values reported.
    const std::string strFile =
        WriteFile("mixed.csv", "Caf\xC3\xA9,Anna\r\nCaf\xE9,Bob\r\nPlain,Cleo\r\nNa\xEFve,Dan\r\n");
    // The set is named because a file with such bytes is not UTF-8 as a whole and would otherwise
    // have its set found.
    const CRunResult result = RunDb({"import", strFile, "--charset", "utf-8"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    const std::string strSaid = result.strOut + result.strErr;
    EXPECT_NE(strSaid.find("2 values were not valid UTF-8"), std::string::npos) << strSaid;
    // The comma after the number keeps "record 20" from passing as record 2.
    EXPECT_NE(strSaid.find("record 2, "), std::string::npos) << strSaid;
    EXPECT_NE(strSaid.find("record 4, "), std::string::npos) << strSaid;
    const auto rows = ListTsv();
    for (const auto& row : rows) {
        for (const std::string& cell : row) {
            EXPECT_TRUE(ValidUtf8(cell)) << cell;
        }
    }
    // A stray byte is read as the Windows-1252 character it would be.
    EXPECT_EQ(Cell(rows, "Last Name", "Na\xC3\xAFve", "Id"), "4");
    // Records 1 and 2 both end up as "Café", so the Id could be either one; only the row's
    // existence is checked.
    EXPECT_NE(Cell(rows, "Last Name", "Caf\xC3\xA9", "Id"), "<no such row>");
}

TEST_F(FerryCharsetTest, ExportsWriteTheStoredTextOrTheSetAsked) {
    // Every export below reads this one import, and the fixed field list makes their files
    // comparable byte for byte.
    ASSERT_EQ(RunDb({"import", Fixture("ukrainian-phone.vcf")}).nStatus, 0);
    const std::string strFields = "Last Name,First Name";

    // The default: the stored text as it is, UTF-8; --bom is allowed with it.
    ASSERT_EQ(RunDb({"export", Path("plain.csv"), "--fields", strFields}).nStatus, 0);
    const std::string strPlain = ReadFile(Path("plain.csv"));
    EXPECT_NE(strPlain.find("\"Шевчук\",\"Олександра Петрівна\"\r\n"), std::string::npos)
        << strPlain;
    ASSERT_EQ(
        RunDb({"export", Path("utf8.csv"), "--fields", strFields, "--charset", "utf-8"}).nStatus,
        0);
    EXPECT_EQ(ReadFile(Path("utf8.csv")), strPlain);
    ASSERT_EQ(RunDb({"export", Path("bom.csv"), "--fields", strFields, "--bom"}).nStatus, 0);
    // The mark is the only difference: three bytes in front, then the same content.
    EXPECT_EQ(ReadFile(Path("bom.csv")), "\xEF\xBB\xBF" + strPlain);

    // Another script's set: its own bytes, exactly.
    ASSERT_EQ(
        RunDb({"export", Path("1251.csv"), "--fields", strFields, "--charset", "windows-1251"})
            .nStatus,
        0);
    // Six Cyrillic letters as six bytes, one each; in UTF-8 they would take twelve.
    EXPECT_NE(ReadFile(Path("1251.csv")).find("\"\xD8\xE5\xE2\xF7\xF3\xEA\""), std::string::npos);

    // The old bytes: the closest characters Windows-1252 has, and said so.
    for (const char* pszName : {"windows-1252", "ansi"}) {
        // Both names must give the same result, and the message says windows-1252 even when "ansi"
        // was asked for.
        SCOPED_TRACE(pszName);
        const std::string strFile = Path(std::string(pszName) + ".csv");
        const CRunResult result =
            RunDb({"export", strFile, "--fields", strFields, "--charset", pszName});
        // Replaced characters are a warning, not a failure: the status stays 0 and the file is
        // written.
        ASSERT_EQ(result.nStatus, 0) << result.strErr;
        EXPECT_NE(result.strErr.find("characters that windows-1252 lacks were written as the "
                                     "closest ones it has"),
                  std::string::npos)
            << result.strErr;
        EXPECT_NE(result.strErr.find("\"Шевчук\" as \"Sevcuk\""), std::string::npos)
            << result.strErr;
        const std::string strBytes = ReadFile(strFile);
        EXPECT_NE(strBytes.find("\"Sevcuk\",\"Oleksandra Petrivna\"\r\n"), std::string::npos)
            << strBytes;
    }
    const CRunResult bom =
        RunDb({"export", Path("x.csv"), "--fields", strFields, "--charset", "ansi", "--bom"});
    // --bom is accepted with UTF-8 output but refused with this set, with the same status 2 as an
    // unknown set name.
    EXPECT_EQ(bom.nStatus, 2);
}

}  // namespace
