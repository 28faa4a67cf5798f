// End-to-end tests of how the command tells a file's type and table, of the
// types it lists as runnable, of the template folder's warnings, and of the
// names every field can be given in --fields.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/app/FerryRunner.h"

namespace {

class FerryTypesTest : public CFerryTest {};

struct ResolveCase {
    const char* pszName;
    std::vector<std::string> args;  // after the command; FILE is the first
    int nStatus;
    const char* pszOut;  // stdout on success
    const char* pszErr;  // a part of stderr ("" for none)
};

TEST_F(FerryTypesTest, ImportTellsTypeAndTableAndNamesTheFix) {
    WriteFile("t.tsv", "Doe\t\tJane\n");
    WriteFile("t.TSV", "Roe\t\tJim\n");
    WriteFile("notes.txt", "Shopping\nmilk\n");
    WriteFile("a.mpa", "x");
    const ResolveCase cases[] = {
        // Every pattern of every type, not only the first of each.
        {"tsv by its second pattern",
         {Path("t.tsv")},
         0,
         "1 record added to the address table.\n",
         ""},
        {"any case", {Path("t.TSV")}, 0, "1 record added to the address table.\n", ""},
        // .txt is listed by three types: the advice names the options that decide.
        {"txt without a table",
         {Path("notes.txt")},
         1,
         "",
         "give --type csv or --type tsv, or --table memo to import it as plain text into the memo "
         "table"},
        {"txt into memos is plain text",
         {Path("notes.txt"), "--table", "memo"},
         0,
         "1 memo added to the memo table.\n",
         ""},
        {"text without a table goes to memos",
         {Path("notes.txt"), "--type", "text"},
         0,
         "1 memo added to the memo table.\n",
         "ferry: plain text: importing into the memo table"},
        {"txt into addresses",
         {Path("notes.txt"), "--table", "address"},
         1,
         "",
         "give --type csv or --type tsv"},
        {"a memo archive goes nowhere",
         {Path("a.mpa")},
         1,
         "",
         "is a file of type Memo Pad Archive (*.mpa), which ferry cannot import"},
    };
    for (const ResolveCase& c : cases) {
        std::vector<std::string> args = {"import"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CRunResult result = RunDb(args);
        EXPECT_EQ(result.nStatus, c.nStatus) << c.pszName << ": " << result.strErr;
        if (c.nStatus == 0) {
            EXPECT_EQ(result.strOut, c.pszOut) << c.pszName;
        }
        EXPECT_NE(result.strErr.find(c.pszErr), std::string::npos)
            << c.pszName << ": " << result.strErr;
    }
}

TEST_F(FerryTypesTest, ExportOfPlainTextTakesTheMemoTable) {
    ASSERT_EQ(RunDb({"import", Sample("long-memo.txt"), "--table", "memo", "--yes"}).nStatus, 0);
    CRunResult result = RunDb({"export", Path("m.txt")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strErr.find("which only the memo table takes: exporting the memo table"),
              std::string::npos)
        << result.strErr;
    EXPECT_NE(result.strOut.find("memos written to"), std::string::npos) << result.strOut;
    result = RunDb({"export", Path("m.txt"), "--table", "address"});
    EXPECT_EQ(result.nStatus, 1);
    EXPECT_NE(result.strErr.find("give --type csv, --type tsv"), std::string::npos)
        << result.strErr;
}

TEST_F(FerryTypesTest, TypesPutsWhatTheHostCannotRunApart) {
    const CRunResult result = Run({"types"});
    ASSERT_EQ(result.nStatus, 0);
    EXPECT_EQ(result.strOut,
              "1\tcsv\tComma Separated (*.csv; *.txt)|*.csv;*.txt|\t\n"
              "2\ttsv\tTab Separated Values (*.tab; *.tsv; *.txt)|*.tab;*.tsv;*.txt|\t\n"
              "3\tvcard\tvCard File (*.vcf)|*.vcf|\t\n"
              "-\tldif\tLDIF File (*.ldif)|*.ldif;*.ldi|\t\n"
              "\n"
              "known types this host does not handle:\n"
              "0\taddress-archive\tAddress Archive (*.aba)|*.aba|\t\n");
    // The host writes vCard too, and reads and writes LDIF, which the
    // catalogue does not list: its own types, without a catalogue index.
    const CRunResult exports = Run({"types", "--export"});
    ASSERT_EQ(exports.nStatus, 0);
    EXPECT_EQ(exports.strOut,
              "1\tcsv\tComma Separated (*.csv; *.txt)|*.csv|\t\n"
              "2\ttsv\tTab Separated Values (*.tab; *.txt)|*.tab|\t\n"
              "-\tvcard\tvCard File (*.vcf)|*.vcf|\t\n"
              "-\tldif\tLDIF File (*.ldif)|*.ldif;*.ldi|\t\n"
              "\n"
              "known types this host does not handle:\n"
              "0\taddress-archive\tAddress Archive (*.aba)|*.aba|\t\n");
    const CRunResult datebook = Run({"types", "--app", "datebook"});
    EXPECT_EQ(datebook.strOut,
              "known types this host does not handle:\n"
              "0\tdatebook-archive\tDate Book Archive (*.dba)|*.dba|\t\n"
              "1\tvcal\tvCal File (*.vcs)|*.vcs|\t\n");
}

TEST_F(FerryTypesTest, TemplateFolderCasesWarnAndFail) {
    // A folder that is not there.
    CRunResult result = Run({"types", "--templates", Path("nonexistent")});
    EXPECT_EQ(result.nStatus, 1);
    EXPECT_NE(result.strErr.find("ferry: the template folder " + Path("nonexistent") +
                                 " cannot be used: No such file or directory"),
              std::string::npos)
        << result.strErr;
    EXPECT_NE(result.strOut.find("1\tcsv\t"), std::string::npos) << "the built-in types stay";

    // A file where the folder should be.
    result = Run({"types", "--templates", WriteFile("plain", "x")});
    EXPECT_EQ(result.nStatus, 1);
    EXPECT_NE(result.strErr.find("is not a folder"), std::string::npos) << result.strErr;

    // An empty folder is no error, but it is said.
    ASSERT_EQ(mkdir(Path("empty").c_str(), 0700), 0);
    result = Run({"types", "--templates", Path("empty")});
    EXPECT_EQ(result.nStatus, 0);
    EXPECT_NE(result.strErr.find("holds no template files"), std::string::npos) << result.strErr;

    // Files that cannot be read are each named; one that is no template is said too.
    ASSERT_EQ(mkdir(Path("tpl").c_str(), 0700), 0);
    WriteFile("tpl/a.csv", "CSV,First\n");
    ASSERT_EQ(mkdir(Path("tpl/b.csv").c_str(), 0700), 0);
    ASSERT_EQ(symlink("nowhere.csv", Path("tpl/c.csv").c_str()), 0);
    WriteFile("tpl/d.csv", "XLS,Sheet\n");
    result = Run({"types", "--templates", Path("tpl")});
    EXPECT_EQ(result.nStatus, 1);
    EXPECT_NE(result.strErr.find("ferry: the template file " + Path("tpl/b.csv") +
                                 " cannot be read: it is a folder"),
              std::string::npos)
        << result.strErr;
    EXPECT_NE(result.strErr.find("ferry: the template file " + Path("tpl/c.csv") +
                                 " cannot be read: No such file or directory"),
              std::string::npos)
        << result.strErr;
    EXPECT_NE(result.strErr.find(Path("tpl/d.csv") + " is not a template"), std::string::npos)
        << result.strErr;
    EXPECT_NE(result.strOut.find("\tFirst\t" + Path("tpl/a.csv")), std::string::npos)
        << result.strOut;
}

// Without a language library the reading fields have the module's own
// English labels; their labels and their column names name them in --fields.
TEST_F(FerryTypesTest, EveryFieldCanBeNamedInFields) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    CRunResult result = RunDb({"export", Path("x.csv"), "--fields", "Shoe Size"});
    EXPECT_EQ(result.nStatus, 2);
    EXPECT_NE(result.strErr.find("the fields are: Last Name, Last Name Reading, First Name, "
                                 "First Name Reading, Title, Company, Company Reading, Work"),
              std::string::npos)
        << result.strErr;
    result = RunDb({"export", Path("x.csv"), "--fields",
                    "last_name,Last_Name_Reading,First Name Reading,company_reading"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    const std::string strFile = ReadFile(Path("x.csv"));
    EXPECT_EQ(strFile.substr(0, strFile.find('\r')), "\"Abernathy\",\"\",\"\",\"\"");
    // list --tsv shows every field, the reading fields among them.
    const auto rows = ListTsv();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0][5], "Last Name Reading");
}

// The second worked example of docs/templates.md: a tab-separated file,
// custom labels, a literal with a space, and a category by name.
TEST_F(FerryTypesTest, TheClubTemplateOfTheDocumentation) {
    const CRunResult result = RunDb(
        {"import", Sample("club-members.tab"), "--template", Sample("templates/club-members.csv")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut, "3 records added to the address table.\n");
    const auto rows = ListTsv();
    EXPECT_EQ(Cell(rows, "Last Name", "Barros", "First Name"), "Ines");
    EXPECT_EQ(Cell(rows, "Last Name", "Barros", "Phone 1"), "555-0190");
    EXPECT_EQ(Cell(rows, "Last Name", "Barros", "Phone 1 Label"), "Home:");
    EXPECT_EQ(Cell(rows, "Last Name", "Barros", "City"), "Porto");
    EXPECT_EQ(Cell(rows, "Last Name", "Barros", "Custom 1"), "M-0112");
    EXPECT_EQ(Cell(rows, "Last Name", "Barros", "Note"), "Member since 2019-04-02");
    EXPECT_EQ(Cell(rows, "Last Name", "Haddad", "Category"), "Personal");
    // The custom labels now name the fields in --fields.
    const CRunResult exported =
        RunDb({"export", Path("club.csv"), "--fields", "Last Name,Member no.,Joined"});
    ASSERT_EQ(exported.nStatus, 0) << exported.strErr;
    EXPECT_EQ(ReadFile(Path("club.csv")).substr(0, 31), "\"Barros\",\"M-0112\",\"2019-04-02\"\r");
}

}  // namespace
