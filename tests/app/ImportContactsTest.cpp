// End-to-end: "ferry import FILE" on the contacts corpus (tests/data/contacts/):
// each file with no option but its name gives the records of its records
// file; --dry-run leaves the database file as it was; --header decides.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/base/AnsiFromUtf8.h"
#include "platform/base/AnsiText.h"
#include "platform/base/CodePage.h"
#include "tests/app/FerryRunner.h"

namespace {

using FerryContactsTest = CFerryTest;

std::string Corpus(const std::string& strName) {
    return std::string(FERRY_SOURCE_DIR) + "/tests/data/contacts/" + strName;
}

struct CorpusFile {
    const char* pszName;
    const char* pszCodePage;
    const char* pszHeader;  // how the import says it chose, "" when it says nothing
};

const CorpusFile kFiles[] = {
    {"google-en", "1252", "found in the file"},
    {"no-header", "1252", ""},
    {"outlook-de", "1252", "found in the file"},
    {"outlook-en", "1252", "found in the file"},
    {"outlook-es", "1252", "found in the file"},
    {"outlook-fr", "1252", "found in the file"},
    {"outlook-it", "1252", "found in the file"},
    {"outlook-ja", "932", "found in the file"},
    {"outlook-nl", "1252", "found in the file"},
    {"outlook-pt", "1252", "found in the file"},
    {"thunderbird-de", "1252", "found in the file"},
    {"thunderbird-en", "1252", "found in the file"},
    {"address-book-tab", "1252", "found in the file"},
    {"desktop-book-de", "1252", "found in the file"},
    {"headerless-other-program", "1252", ""},
    {"mail-client-ja-variants", "932", "found in the file"},
    {"name-only", "932", "found in the file"},
    {"phone-list-pipe", "1252", "found in the file"},
    {"spreadsheet-semicolon-de", "1252", "found in the file"},
    {"thirteen-phones", "1252", "found in the file"},
    {"webmail-four-emails", "1252", "found in the file"},
};

std::vector<std::string> SplitLines(const std::string& str) {
    std::vector<std::string> lines;
    size_t nStart = 0;
    for (size_t nEnd = str.find('\n'); nEnd != std::string::npos; nEnd = str.find('\n', nStart)) {
        lines.push_back(str.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    if (nStart < str.size()) {
        lines.push_back(str.substr(nStart));
    }
    return lines;
}

// The records file as the listing prints them: through the code page the
// command stores (a character the page lacks as the import replaced it),
// in UTF-8.
std::string ExpectedListing(const CorpusFile& file) {
    std::ifstream in(Corpus(std::string(file.pszName) + ".records.tsv"), std::ios::binary);
    const std::string strUtf8((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    const UINT nPage = static_cast<UINT>(std::stoi(file.pszCodePage));
    EXPECT_TRUE(SetCodePagePair(nPage, nPage == 932 ? 932 : 850));
    std::string strAnsi;
    Utf8ToAnsi(strUtf8.data(), strUtf8.size(), strAnsi);
    std::string strListed;
    AnsiTextToUtf8(strAnsi.data(), strAnsi.size(), strListed);
    ResetCodePagePairForTesting();
    return strListed;
}

TEST_F(FerryContactsTest, EveryCorpusFileImportsIntoExactlyItsRecords) {
    for (const CorpusFile& file : kFiles) {
        SCOPED_TRACE(file.pszName);
        const std::string strDb = Path(std::string(file.pszName) + ".db");
        const std::map<std::string, std::string> env = {{"FERRY_ANSI_CODEPAGE", file.pszCodePage}};
        const CRunResult result =
            Run({"--db", strDb, "import", Corpus(std::string(file.pszName) + ".csv")}, "", env);
        ASSERT_EQ(result.nStatus, 0) << result.strErr;
        // Nothing on stderr but what the category rule says of the names
        // the table lacks (kept in the notes).
        for (const std::string& strLine : SplitLines(result.strErr)) {
            EXPECT_NE(strLine.find("went to Unfiled because the table has no category"),
                      std::string::npos)
                << strLine;
        }
        EXPECT_EQ(result.strOut.find("The first record holds column names") != std::string::npos,
                  *file.pszHeader != '\0')
            << result.strOut;
        const CRunResult listing = Run({"--db", strDb, "list", "--tsv"}, "", env);
        ASSERT_EQ(listing.nStatus, 0) << listing.strErr;
        EXPECT_EQ(listing.strOut, ExpectedListing(file));
    }
}

// The preview runs the whole import and writes nothing: the database file
// is the same, byte for byte, before and after, and it still says what the
// import would do.
TEST_F(FerryContactsTest, DryRunLeavesTheDatabaseFileAsItWas) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    const std::string strBefore = ReadFile(Db());
    ASSERT_FALSE(strBefore.empty());
    for (const CorpusFile& file : kFiles) {
        SCOPED_TRACE(file.pszName);
        const CRunResult result =
            RunDb({"import", Corpus(std::string(file.pszName) + ".csv"), "--dry-run"});
        EXPECT_EQ(result.nStatus, 0) << result.strErr;
        EXPECT_NE(result.strOut.find("Columns:\n  column 1"), std::string::npos) << result.strOut;
        EXPECT_NE(result.strOut.find("First records as they would be stored:\n  Record 1:"),
                  std::string::npos)
            << result.strOut;
        EXPECT_NE(result.strOut.find("; nothing was saved.\n"), std::string::npos);
        EXPECT_EQ(ReadFile(Db()), strBefore);
    }
    EXPECT_EQ(ListTsv().size(), 13u) << "the sample's twelve records alone";
}

TEST_F(FerryContactsTest, DryRunShowsTheMatchingTheRecordsAndTheCounts) {
    UseAnsiCodePage("1252");  // the closest characters of that page
    const CRunResult result = RunDb({"import", Corpus("thunderbird-en.csv"), "--dry-run"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    const char* const pszParts[] = {
        "The first record holds column names (found in the file); it is not imported.\n",
        "  column 1 \"First Name\" -> First Name\n",
        "  column 2 \"Last Name\" -> Last Name\n",
        "  column 3 \"Display Name\" -> the note, where the record's fields do not hold its "
        "words\n",
        "    Last Name: Walesa\n",
        "Records in the file: 2, and the header row, not imported\n",
        "Values cut to their field's length: 0\n",
        "Values with changed characters: 7\n",
        "  record 1, Last Name: \"Wa\xC5\x82\xC4\x99sa\" stored as \"Walesa\"\n",
        "Dry run: the import would add 2 records to the address table; nothing was saved.\n",
    };
    for (const char* pszPart : pszParts) {
        EXPECT_NE(result.strOut.find(pszPart), std::string::npos) << pszPart << result.strOut;
    }
    EXPECT_FALSE(Exists(Db())) << "a preview leaves no database behind";
}

TEST_F(FerryContactsTest, HeaderOptionDecidesAndSaysWhichItChose) {
    struct HeaderCase {
        const char* pszFile;
        const char* pszHeader;
        size_t nRows;  // data rows of the listing
        const char* pszSaid;
    };
    const HeaderCase cases[] = {
        {"google-en", "no", 3,
         "The first record looks like column names but is imported (--header no).\n"},
        {"no-header", "yes", 1,
         "The first record holds column names (--header yes); it is not imported.\n"},
        {"google-en", "auto", 2,
         "The first record holds column names (found in the file); it is not imported.\n"},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(std::string(c.pszFile) + " --header " + c.pszHeader);
        const std::string strDb = Path(std::string(c.pszFile) + c.pszHeader + ".db");
        const CRunResult result =
            Run({"--db", strDb, "import", Corpus(std::string(c.pszFile) + ".csv"), "--header",
                 c.pszHeader});
        ASSERT_EQ(result.nStatus, 0) << result.strErr;
        EXPECT_EQ(result.strOut.substr(0, std::string(c.pszSaid).size()), c.pszSaid)
            << result.strOut;
        const CRunResult listing = Run({"--db", strDb, "list", "--tsv"});
        size_t nLines = 0;
        for (char ch : listing.strOut) {
            nLines += ch == '\n' ? 1 : 0;
        }
        EXPECT_EQ(nLines, c.nRows + 1);
    }
    // Names of which none is known leave the columns where they were.
    const CRunResult listing = Run({"--db", Path("no-headeryes.db"), "list", "--tsv"});
    EXPECT_NE(listing.strOut.find("\tPryce\t\tJonah\t\t\tNorthwind Robotics\t"), std::string::npos)
        << listing.strOut;
    const CRunResult bad = RunDb({"import", Corpus("google-en.csv"), "--header", "maybe"});
    EXPECT_EQ(bad.nStatus, 2);
    EXPECT_NE(bad.strErr.find("--header takes auto, yes or no"), std::string::npos);
}

TEST_F(FerryContactsTest, CharsetChoiceWinsOverTheFile) {
    UseAnsiCodePage("1252");
    // Read as ANSI, the UTF-8 bytes of "Peña" are two characters each,
    // which the listing prints in UTF-8.
    ASSERT_EQ(RunDb({"import", Corpus("outlook-es.csv"), "--charset", "ansi"}).nStatus, 0);
    EXPECT_EQ(Cell(ListTsv(), "First Name", "N\xC3\x83\xC2\xBAria", "Last Name"),
              "Pe\xC3\x83\xC2\xB1"
              "a");
}

}  // namespace

namespace {

// An export for today's programs (UTF-8, a byte-order mark, a header row)
// imports back with no option into the same records.
TEST_F(FerryContactsTest, ExportInUtf8WithHeaderImportsBackIntoTheSameRecords) {
    UseAnsiCodePage("1252");
    ASSERT_EQ(RunDb({"import", Corpus("outlook-fr.csv")}).nStatus, 0);
    const std::string strFile = Path("today.csv");
    const CRunResult exported = RunDb({"export", strFile, "--charset", "utf-8", "--bom", "--header",
                                       "--fields", "First Name,Last Name,Work,Note"});
    ASSERT_EQ(exported.nStatus, 0) << exported.strErr;
    const std::string strBytes = ReadFile(strFile);
    const std::string strFirst = "\xEF\xBB\xBF\"First Name\",\"Last Name\",\"Work\",\"Note\"\r\n";
    EXPECT_EQ(strBytes.substr(0, strFirst.size()), strFirst);
    EXPECT_NE(strBytes.find("\"Fran\xC3\xA7ois\",\"Lef\xC3\xA8vre\""), std::string::npos)
        << strBytes;

    const std::string strOther = Path("other.db");
    const CRunResult imported = Run({"--db", strOther, "import", strFile});
    ASSERT_EQ(imported.nStatus, 0) << imported.strErr;
    const CRunResult listing = Run({"--db", strOther, "list", "--tsv"});
    EXPECT_NE(listing.strOut.find("Lef\xC3\xA8vre\t\tFran\xC3\xA7ois"), std::string::npos)
        << listing.strOut;
    EXPECT_NE(listing.strOut.find("\xC2\xAB Toujours \xC3\xA0 l'heure \xC2\xBB"),
              std::string::npos);
}

TEST_F(FerryContactsTest, ExportOptionsAreCheckedAndTheDefaultsWriteAsEver) {
    UseAnsiCodePage("1252");
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    ASSERT_EQ(RunDb({"export", Path("plain.csv")}).nStatus, 0);
    ASSERT_EQ(RunDb({"export", Path("ansi.csv"), "--charset", "ansi"}).nStatus, 0);
    EXPECT_EQ(ReadFile(Path("ansi.csv")), ReadFile(Path("plain.csv")));
    const CRunResult bom = RunDb({"export", Path("x.csv"), "--bom"});
    EXPECT_EQ(bom.nStatus, 2);
    EXPECT_NE(bom.strErr.find("--bom marks a UTF-8 file"), std::string::npos);
    const CRunResult bad = RunDb({"export", Path("x.csv"), "--charset", "dos"});
    EXPECT_EQ(bad.nStatus, 2);
    EXPECT_NE(bad.strErr.find("--charset takes ansi or utf-8"), std::string::npos);
}

}  // namespace

namespace {

// Every import counts the values cut to their field's length, with or
// without a header row, and a clean one says nothing of it.
TEST_F(FerryContactsTest, ValuesCutToTheirFieldsLengthAreReportedOnEveryImport) {
    const std::string strLong(300, 'x');
    const std::string strPlain = WriteFile("plain.csv", "\"" + strLong + "\",\"\",\"Ann\"\r\n");
    CRunResult result = RunDb({"import", strPlain});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut,
              "1 record added to the address table.\n1 value was cut to its field's length:\n"
              "  record 1, column 1 -> Last Name: 255 bytes kept of 300\n");
    EXPECT_EQ(Cell(ListTsv(), "First Name", "Ann", "Last Name"), std::string(255, 'x'));

    const std::string strNamed =
        WriteFile("named.csv", "First Name,Last Name,Notes\nBo," + strLong + "," + strLong + "\n");
    result = RunDb({"import", strNamed});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strOut.find("1 value was cut to its field's length:\n"
                                 "  record 1, column 2 \"Last Name\" -> Last Name: 255 bytes "
                                 "kept of 300\n"),
              std::string::npos)
        << result.strOut;
}

}  // namespace

namespace {

// The preview of the three shapes the import once got wrong says which
// separator it read with, where every column went and what the notes got.
TEST_F(FerryContactsTest, DryRunShowsTheSeparatorWhereEachColumnWentAndTheNote) {
    struct PreviewCase {
        const char* pszFile;
        std::vector<const char*> parts;
    };
    const PreviewCase cases[] = {
        {"spreadsheet-semicolon-de",
         {"Separator: semicolon (found in the file).\n", "  column 1 \"Name\" -> Last Name\n",
          "  column 2 \"Vorname\" -> First Name\n",
          "  column 11 \"Beitrag\" -> the note (a column name this import does not know)\n",
          "  column 12 \"Bemerkung\" -> Note\n", "    Address: Hauptstr. 5, Hinterhaus\n",
          // The terminal gets the locale's characters (UTF-8 here).
          "    Note: Schl\xC3\xBCssel beim Nachbarn; klingeln Beitrag: 12,50\n",
          "Values put into the note, labelled by their columns: 2\n"}},
        {"headerless-other-program",
         {"Separator: comma (found in the file).\n", "  column 1 -> Last Name\n",
          "  column 2 -> (left out: Last Name Reading is unticked)\n",
          "  column 4 -> (left out: First Name Reading is unticked)\n", "  column 5 -> Title\n",
          "Fields left out: Last Name Reading, First Name Reading, Company Reading\n"}},
        {"thirteen-phones",
         {"Separator: comma (found in the file).\n", "  column 5 \"Business Phone\" -> Work\n",
          "  column 6 \"Business Phone 2\" -> a free phone slot, record by record, else the note\n",
          "  column 17 \"E-mail Address\" -> E-Mail\n", "    Phone 4: rosalind@transport.example\n",
          "    Note: Dispatch desk Business Phone 2: 555-0403 Callback: 555-0404",
          "Radio Phone: 555-0413\n", "Values put into the note, labelled by their columns: 9\n"}},
    };
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(c.pszFile);
        const std::map<std::string, std::string> env = {{"FERRY_ANSI_CODEPAGE", "1252"}};
        const CRunResult result =
            Run({"--db", Db(), "import", Corpus(std::string(c.pszFile) + ".csv"), "--dry-run"}, "",
                env);
        ASSERT_EQ(result.nStatus, 0) << result.strErr;
        for (const char* pszPart : c.parts) {
            EXPECT_NE(result.strOut.find(pszPart), std::string::npos) << pszPart << result.strOut;
        }
    }
}

TEST_F(FerryContactsTest, SeparatorOptionForcesOneAndIsSaid) {
    const std::map<std::string, std::string> env = {{"FERRY_ANSI_CODEPAGE", "1252"}};
    const std::string strFile = Corpus("spreadsheet-semicolon-de.csv");
    CRunResult result = Run({"--db", Db(), "import", strFile}, "", env);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut.substr(0, 41), "Separator: semicolon (found in the file).");
    // Read with the comma, each line is one or two values and no row of names.
    const std::string strOther = Path("comma.db");
    result = Run({"--db", strOther, "import", strFile, "--separator", "comma"}, "", env);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut.substr(0, 34), "Separator: comma (--separator).\n4 ");
    result = Run({"--db", strOther, "list", "--tsv"}, "", env);
    EXPECT_NE(result.strOut.find("\tName;Vorname;Firma;Stra\xC3\x9F"
                                 "e;PLZ;Ort;"),
              std::string::npos)
        << result.strOut;
    // A plain comma file says nothing of its separator.
    result = RunDb({"import", Corpus("thirteen-phones.csv")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut.find("Separator"), std::string::npos) << result.strOut;
    // A vCard file has no separator to choose.
    result = RunDb({"import", std::string(FERRY_SOURCE_DIR) + "/tests/data/vcard/contacts-40.vcf",
                    "--separator", "tab"});
    EXPECT_EQ(result.nStatus, 2);
    EXPECT_NE(result.strErr.find("--separator does not apply to a vCard file"), std::string::npos)
        << result.strErr;
    result = RunDb({"import", strFile, "--separator", ":"});
    EXPECT_EQ(result.nStatus, 2);
    EXPECT_NE(result.strErr.find("--separator takes comma, semicolon, tab or pipe"),
              std::string::npos)
        << result.strErr;
}

// A CSV file's categories go by the vCard import's rule: a name the table
// lacks stays in the note and is reported, or becomes a category with
// --new-categories.
TEST_F(FerryContactsTest, CategoriesTheTableLacksAreKeptOrCreated) {
    const std::map<std::string, std::string> env = {{"FERRY_ANSI_CODEPAGE", "1252"}};
    const std::string strFile = Corpus("desktop-book-de.csv");
    CRunResult result = Run({"--db", Db(), "import", strFile}, "", env);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strErr.find("1 record went to Unfiled because the table has no category of "
                                 "its name: Lieferanten (1)"),
              std::string::npos)
        << result.strErr;
    auto rows = ListTsv();
    EXPECT_EQ(Cell(rows, "Last Name", "Quast", "Category"), "Unfiled");
    EXPECT_NE(Cell(rows, "Last Name", "Quast", "Note").find("\\r\\nCategories: Lieferanten"),
              std::string::npos);

    const std::string strNew = Path("new.db");
    result = Run({"--db", strNew, "import", strFile, "--new-categories"}, "", env);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    result = Run({"--db", strNew, "list", "--tsv"}, "", env);
    EXPECT_NE(result.strOut.find("\tLieferanten\t0\t0\tQuast\t"), std::string::npos)
        << result.strOut;
    EXPECT_EQ(result.strOut.find("Categories: Lieferanten"), std::string::npos) << result.strOut;
}

}  // namespace

namespace {

// The note takes the values no field takes up to its length; what does not
// fit is reported with its record and column, and a shorter value after it
// still goes in.
TEST_F(FerryContactsTest, ValuesThatDoNotFitIntoTheNoteAreReportedWithRecordAndColumn) {
    const std::string strNote(4080, 'n');
    const std::string strFile =
        WriteFile("full.csv", "First Name,Last Name,Notes,Department,Nickname\nAda,Orsi," +
                                  strNote + ",Sales and marketing,Ili\n");
    const CRunResult result = RunDb({"import", strFile});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strOut.find("1 value of columns no field takes did not fit into the note "
                                 "(4096 bytes) and was left out:\n  record 1, column 4 "
                                 "\"Department\"\n"),
              std::string::npos)
        << result.strOut;
    EXPECT_EQ(Cell(ListTsv(), "Last Name", "Orsi", "Note"), strNote + "\\r\\nNickname: Ili");
}

}  // namespace

namespace {

// A custom label from a column name says so when it is cut; a web-mail
// export's "Website 1 - Value" labels its field "Website 1" and is not cut.
TEST_F(FerryContactsTest, TheCustomLabelMessageNamesTheColumnNamesAsItsSource) {
    const std::string strLong = WriteFile(
        "long.csv", "First Name,Last Name,Personal Web Page\nAda,Orsi,https://ada.example\n");
    CRunResult result = RunDb({"import", strLong});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strErr.find("One of the custom labels taken from the file's column names is "
                                 "longer\nthan the maximum length and has been truncated."),
              std::string::npos)
        << result.strErr;
    EXPECT_EQ(result.strErr.find("template"), std::string::npos) << result.strErr;

    result = Run({"--db", Path("web.db"), "import", Corpus("webmail-four-emails.csv")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strErr.find("custom labels"), std::string::npos) << result.strErr;
}

}  // namespace

namespace {

// A file no row names keeps its columns in the table's order; the values
// that land on unticked fields are said, not dropped without a word.
TEST_F(FerryContactsTest, ValuesNoFieldTakesAreSaidForAFileWithoutColumnNames) {
    const CRunResult result = RunDb({"import", Corpus("headerless-other-program.csv")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut,
              "2 records added to the address table.\n4 values in columns no field takes were "
              "left out (columns 2, 4); --dry-run shows where each column goes.\n");
}

}  // namespace
