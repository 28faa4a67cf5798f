// ferry import --duplicates end to end: the same file twice, a merge that
// fills a record in the database, the report, and the options refused.
#include <string>

#include "app/store/StoreFormat.h"
#include "tests/app/FerryRunner.h"

namespace {

using FerryDuplicatesTest = CFerryTest;

// The listing's first row holds the column names, so it is not counted. The empty check comes
// first because size() is unsigned and 0 - 1 would wrap to a huge count.
size_t DataRows(const std::vector<std::vector<std::string>>& rows) {
    return rows.empty() ? 0 : rows.size() - 1;
}

// The first import runs without --duplicates and pins the whole output, so any extra line about
// duplicates would fail it. The second run then meets each of the twelve records again.
TEST_F(FerryDuplicatesTest, TheSameFileTwiceWithSkipAddsNothing) {
    CRunResult result = RunDb({"import", Sample("contacts.csv")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut, "12 records added to the address table.\n")
        << "an import that met no duplicates and was not asked says what it always said";
    const auto before = ListTsv();
    result = RunDb({"import", Sample("contacts.csv"), "--duplicates", "skip"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    // Takes the first two lines: the inner find gives the first line end, the outer one the
    // second, and + 1 keeps that line end. With fewer than two lines npos + 1 wraps to 0, so the
    // comparison gets an empty string and fails.
    EXPECT_EQ(result.strOut.substr(0, result.strOut.find('\n', result.strOut.find('\n') + 1) + 1),
              "0 records added to the address table.\n12 duplicates found: skipped.\n");
    EXPECT_NE(
        result.strOut.find("  record 1 of the file is record 1 (Abernathy, Grace): skipped\n"),
        std::string::npos)
        << result.strOut;
    // The report is shortened: of the 12 duplicates ten get a line of their own and the rest are
    // only counted.
    EXPECT_NE(result.strOut.find("  and 2 more\n"), std::string::npos) << result.strOut;
    // Compares every cell, ids included, so a record that was replaced or renumbered would show as
    // well as one that was added.
    EXPECT_EQ(ListTsv(), before);
}

TEST_F(FerryDuplicatesTest, AddIsTheDefaultAndSaysWhatItFound) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    CRunResult result = RunDb({"import", Sample("contacts.csv")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strOut.find("12 records added to the address table.\n12 duplicates found: "
                                 "added all the same (--duplicates skip or merge would not add "
                                 "them).\n"),
              std::string::npos)
        << result.strOut;
    // 12 records from each run: with the default the duplicates are reported but stored a second
    // time.
    EXPECT_EQ(DataRows(ListTsv()), 24u);
}

// The files have no header row, so position decides the field: value 1 is Last Name, 3 First Name,
// 5 Title, 6 Company, 8 Phone 1, 12 Phone 5 and 14 City.
TEST_F(FerryDuplicatesTest, MergeFillsTheRecordInTheDatabaseAndOverwritesNothing) {
    ASSERT_EQ(RunDb({"import", WriteFile("first.csv",
                                         "Smith,,Anna,,,Acme,,020 7946 0958\n"
                                         "Jones,,Bob,,,,,555 0101\n")})
                  .nStatus,
              0);
    // Smith must match although the case of the names differs and the number is written +44 20
    // 7946-0958 instead of 020 7946 0958. Jones is an exact repeat and Brown is new.
    CRunResult result = RunDb({"import",
                               WriteFile("second.csv",
                                         "SMITH,,anna,,Editor,Globex,,+44 20 7946-0958,,,,"
                                         "07700 900123,,London\n"
                                         "Jones,,Bob,,,,,555 0101\n"
                                         "Brown,,Cara,,,,,555 0199\n"),
                               "--duplicates", "merge"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    // The three records of the second file split into one added and two duplicates. Jones gains
    // nothing, so only Smith counts as a record that gained values: Title, City and Phone 5.
    // Company is not among them because Acme already fills it.
    EXPECT_EQ(result.strOut,
              "1 record added to the address table.\n"
              "2 duplicates found: merged; 1 record gained 3 values.\n"
              "  record 1 of the file is record 1 (Smith, Anna): merged: Title, City, Phone 5 "
              "(Mobile)\n"
              "  record 2 of the file is record 2 (Jones, Bob): merged, nothing new\n");
    const auto rows = ListTsv();
    ASSERT_EQ(DataRows(rows), 3u);
    EXPECT_EQ(Cell(rows, "Last Name", "Smith", "Title"), "Editor");
    // A filled field keeps its value: Globex from the second file is dropped, and Phone 1 below
    // keeps its first spelling.
    EXPECT_EQ(Cell(rows, "Last Name", "Smith", "Company"), "Acme");
    EXPECT_EQ(Cell(rows, "Last Name", "Smith", "Phone 1"), "020 7946 0958");
    EXPECT_EQ(Cell(rows, "Last Name", "Smith", "Phone 5"), "07700 900123");
    EXPECT_EQ(Cell(rows, "Last Name", "Smith", "Phone 5 Label"), "Mobile:");
    EXPECT_EQ(Cell(rows, "Last Name", "Smith", "City"), "London");
    // The merge changes the row in place, so the id from the first import stays.
    EXPECT_EQ(Cell(rows, "Last Name", "Smith", "Id"), "1");
}

// A web service's CSV export first, then a phone's vCard export of the same
// people: the phone brings Anna's mobile number and a new person.
const char kPhoneCards[] =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Anna;;;\r\nTEL;TYPE=WORK:+44 20 7946 0958\r\n"
    "TEL;TYPE=CELL:07700 900123\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Jones;Bob;;;\r\nEMAIL:BOB@example.com\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Brown;Cara;;;\r\nTEL:555 0199\r\nEND:VCARD\r\n";

// Smith matches by the work number in its international form. Jones has no phone in either file;
// the e-mail address, which differs only in case, is what the two have in common.
TEST_F(FerryDuplicatesTest, AVCardFileAfterACsvFileMergesAndSkipsToo) {
    ASSERT_EQ(RunDb({"import", WriteFile("web.csv",
                                         "Smith,,Anna,,,,,020 7946 0958\n"
                                         "Jones,,Bob,,,,,,,,bob@example.com\n")})
                  .nStatus,
              0);
    const std::string strCards = WriteFile("phone.vcf", kPhoneCards);
    CRunResult result = RunDb({"import", strCards, "--duplicates", "merge"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut,
              "1 record added to the address table.\n"
              "2 duplicates found: merged; 1 record gained 1 value.\n"
              "  record 1 of the file is record 1 (Smith, Anna): merged: Phone 5 (Mobile)\n"
              "  record 2 of the file is record 2 (Jones, Bob): merged, nothing new\n");
    auto rows = ListTsv();
    ASSERT_EQ(DataRows(rows), 3u);
    EXPECT_EQ(Cell(rows, "Last Name", "Smith", "Phone 1"), "020 7946 0958");
    EXPECT_EQ(Cell(rows, "Last Name", "Smith", "Phone 5"), "07700 900123");
    EXPECT_EQ(Cell(rows, "Last Name", "Smith", "Phone 5 Label"), "Mobile:");

    // Cara Brown was added by the merge above, so now all three cards find a record and nothing is
    // left to add.
    result = RunDb({"import", strCards, "--duplicates", "skip"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut.substr(0, result.strOut.find('\n') + 1),
              "0 records added to the address table.\n");
    EXPECT_NE(result.strOut.find("3 duplicates found: skipped.\n"), std::string::npos)
        << result.strOut;
    EXPECT_EQ(ListTsv(), rows);
}

// Both lines of the second file match the same stored record. The first would bring Title and the
// second Phone 5, so the summary counts one record and two values, not two records.
TEST_F(FerryDuplicatesTest, ADryRunListsWhatAMergeWouldDoAndChangesNothing) {
    ASSERT_EQ(RunDb({"import", WriteFile("first.csv", "Smith,,Anna,,,,,020 7946 0958\n")}).nStatus,
              0);
    const std::string strBefore = ReadFile(Db());
    CRunResult result = RunDb({"import",
                               WriteFile("second.csv",
                                         "Smith,,Anna,,Editor,,,+44 20 7946 0958\n"
                                         "Smith,,Anna,,,,,020 7946 0958,,,,07700 900123\n"),
                               "--duplicates", "merge", "--dry-run"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strOut.find("2 duplicates found: would be merged; 1 record would gain 2 "
                                 "values.\n"
                                 "  record 1 of the file is record 1 (Smith, Anna): merge would "
                                 "add Title\n"
                                 "  record 2 of the file is record 1 (Smith, Anna): merge would "
                                 "add Phone 5 (Mobile)\n"),
              std::string::npos)
        << result.strOut;
    EXPECT_EQ(result.strOut.find("ferry undo"), std::string::npos);
    // Compares the file's bytes rather than the listing, which also catches a write that no listed
    // field would show.
    EXPECT_EQ(ReadFile(Db()), strBefore);
}

TEST_F(FerryDuplicatesTest, UndoAfterAMergeGivesTheRecordsTheirValuesBack) {
    ASSERT_EQ(RunDb({"import", WriteFile("first.csv",
                                         "Smith,,Anna,,,,,020 7946 0958\n"
                                         "Jones,,Bob,,,,,555 0101\n")})
                  .nStatus,
              0);
    // Taken after the first import and before the merge: this is the state that undo has to bring
    // back.
    const auto before = ListTsv();
    const std::string strSecond = WriteFile("second.csv",
                                            "Smith,,Anna,,Editor,,,020 7946 0958,,,,07700 900123\n"
                                            "Brown,,Cara,,,,,555 0199\n");
    ASSERT_EQ(RunDb({"import", strSecond, "--duplicates", "merge"}).nStatus, 0);
    ASSERT_EQ(Cell(ListTsv(), "Last Name", "Smith", "Title"), "Editor");

    // Without a number undo takes back the latest import, here number 2, which both added a record
    // and changed one.
    const CRunResult undo = RunDb({"undo"});
    ASSERT_EQ(undo.nStatus, 0) << undo.strErr;
    // rfind with start position 0 can match only at the beginning, so this is a prefix test. The
    // text after the file's path is left unchecked.
    EXPECT_EQ(undo.strOut.rfind("Import 2 undone: 1 record removed from the address table, 1 "
                                "given back its values before it (" +
                                    strSecond,
                                0),
              0u)
        << undo.strOut;
    // Equal listings need both halves of the undo: Cara's record removed, and Smith's Title and
    // Phone 5 empty again.
    EXPECT_EQ(ListTsv(), before);
}

TEST_F(FerryDuplicatesTest, UndoRefusesWhenAMergedRecordChangedSince) {
    // The edit below is made with SQL outside the command, which needs the shell.
    if (!HaveSqliteShell()) {
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    }
    ASSERT_EQ(RunDb({"import", WriteFile("first.csv", "Smith,,Anna,,,,,020 7946 0958\n")}).nStatus,
              0);
    ASSERT_EQ(RunDb({"import", WriteFile("second.csv", "Smith,,Anna,,Editor,,,020 7946 0958\n"),
                     "--duplicates", "merge"})
                  .nStatus,
              0);
    // Changes the merged record behind the command's back, so it no longer holds what import 2
    // left in it. Undoing now would overwrite this later edit.
    ASSERT_TRUE(Sql(Db(), "UPDATE address_record SET note = x'6564697465' WHERE id = 1;"));
    const auto edited = ListTsv();
    const CRunResult undo = RunDb({"undo"});
    EXPECT_EQ(undo.nStatus, 1);
    EXPECT_NE(undo.strErr.find("cannot undo import 2: record 1 of the address table, which it "
                               "merged into, has changed since; nothing was changed"),
              std::string::npos)
        << undo.strErr;
    // The comparison is with the edited state: a refused undo keeps the edit and the merged Title
    // alike, with no partial step back.
    EXPECT_EQ(ListTsv(), edited);
}

// A database made by schema version 3 (tests/data/app/schema-v3.db: the
// sample contacts, imported and logged) gains the table of merged records
// on first use; its records and its import log stay, and undo still takes
// that import back.
TEST_F(FerryDuplicatesTest, ADatabaseOfVersionThreeGainsTheMergeLog) {
    if (!HaveSqliteShell()) {
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    }
    // Works on a copy under the test's own database path, so the upgrade does not alter the stored
    // sample file.
    WriteFile("organiser.db",
              ReadFile(std::string(FERRY_SOURCE_DIR) + "/tests/data/app/schema-v3.db"));
    std::string strVersion;
    // The version has to be read through the shell before the first command runs, because that
    // command already upgrades the file.
    ASSERT_TRUE(Sql(Db(), "PRAGMA user_version;", &strVersion));
    ASSERT_EQ(strVersion, "3\n");
    const CRunResult imports = RunDb({"imports"});
    ASSERT_EQ(imports.nStatus, 0) << imports.strErr;
    EXPECT_NE(imports.strOut.find("address     12  "), std::string::npos) << imports.strOut;
    ASSERT_TRUE(Sql(Db(), "PRAGMA user_version;", &strVersion));
    // Compared with the constant and not with a fixed number, so the test holds for whatever
    // version the store currently writes.
    EXPECT_EQ(strVersion, std::to_string(kStoreSchemaVersion) + "\n");
    EXPECT_EQ(DataRows(ListTsv()), 12u);
    // The merge uses the upgraded database for real: all twelve records match those of the old
    // import, so the count stays at 12.
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv"), "--duplicates", "merge"}).nStatus, 0);
    EXPECT_EQ(DataRows(ListTsv()), 12u);
    // The number is needed because the merge was logged as a later import, which a plain undo
    // would take instead. Import 1 added all twelve records, so none remain.
    ASSERT_EQ(RunDb({"undo", "1"}).nStatus, 0);
    EXPECT_EQ(DataRows(ListTsv()), 0u);
}

// The line about finding none appears because the option was given; the same import without it
// prints only the count of added records.
TEST_F(FerryDuplicatesTest, AskedAndNoneFoundSaysSo) {
    CRunResult result = RunDb({"import", Sample("contacts.csv"), "--duplicates", "merge"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut, "12 records added to the address table.\nNo duplicates found.\n");
}

// Covers an unknown value and a known value for the wrong table. Both end with status 2, unlike
// the refused undo, which ends with 1.
TEST_F(FerryDuplicatesTest, BadValuesAndMemosAreRefusedBeforeAnythingIsOpened) {
    CRunResult result = RunDb({"import", Sample("contacts.csv"), "--duplicates", "ask"});
    EXPECT_EQ(result.nStatus, 2);
    EXPECT_NE(result.strErr.find("--duplicates takes add, skip or merge"), std::string::npos);
    result = RunDb({"import", Sample("long-memo.txt"), "--table", "memo", "--duplicates", "skip"});
    EXPECT_EQ(result.nStatus, 2);
    EXPECT_NE(result.strErr.find("--duplicates skip and merge are for the address table"),
              std::string::npos)
        << result.strErr;
    // No command in this test got as far as creating the database, so the options must be checked
    // before the store is opened.
    EXPECT_FALSE(Exists(Db()));
}

}  // namespace
