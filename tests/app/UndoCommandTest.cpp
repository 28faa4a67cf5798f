// End-to-end: the import log. "ferry imports" lists the imports; "ferry undo"
// takes one back while its records are unchanged, and refuses otherwise;
// a database of schema version 2 gains the log on first use.
#include <gtest/gtest.h>

#include <string>

#include "app/store/StoreFormat.h"
#include "tests/app/FerryRunner.h"

namespace {

using FerryUndoTest = CFerryTest;

// FERRY_SOURCE_DIR is a string literal from the build; wrapping it in std::string makes the + join
// strings. The path is used twice, as the argument of an import and as the text the log must show
// for it.
std::string Corpus(const std::string& strName) {
    return std::string(FERRY_SOURCE_DIR) + "/tests/data/contacts/" + strName;
}

// Every stored record and label, as the sqlite3 shell prints them.
const std::string kEverything = std::string("SELECT ") + kAddressColumns +
                                " FROM address_record ORDER BY id;"
                                " SELECT * FROM memo_record ORDER BY id;"
                                "SELECT * FROM category; SELECT * FROM phone_label;"
                                " SELECT * FROM custom_label;";

TEST_F(FerryUndoTest, UndoGivesBackTheRecordsOfBeforeTheImport) {
    // The snapshots go through the sqlite3 shell, so without it the test is skipped instead of
    // failing.
    if (!HaveSqliteShell()) {
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    }
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    std::string strBefore;
    // Taken between the two imports: undoing the second must lead back to exactly this state, the
    // first import's records included.
    ASSERT_TRUE(Sql(Db(), kEverything, &strBefore));
    const auto listBefore = ListTsv();

    ASSERT_EQ(RunDb({"import", Corpus("outlook-fr.csv")}).nStatus, 0);
    const CRunResult imports = RunDb({"imports"});
    ASSERT_EQ(imports.nStatus, 0) << imports.strErr;
    // The count is right-aligned in the expected text, so 12 has one space less before it than the
    // 2 of the next import.
    EXPECT_NE(imports.strOut.find("address     12  " + Sample("contacts.csv") + "\n"),
              std::string::npos)
        << imports.strOut;
    EXPECT_NE(imports.strOut.find("address      2  " + Corpus("outlook-fr.csv") + "\n"),
              std::string::npos)
        << imports.strOut;

    // Without an Id, undo takes the latest import that is not undone yet, here number 2.
    const CRunResult undo = RunDb({"undo"});
    ASSERT_EQ(undo.nStatus, 0) << undo.strErr;
    // rfind with position 0 can match at the start alone, so this tests for a prefix; what follows
    // the path is left open.
    EXPECT_EQ(undo.strOut.rfind("Import 2 undone: 2 records removed from the address table (" +
                                    Corpus("outlook-fr.csv"),
                                0),
              0u)
        << undo.strOut;
    std::string strAfter;
    ASSERT_TRUE(Sql(Db(), kEverything, &strAfter));
    // Compares both record tables with their Ids, the categories and the labels, which the address
    // listing below does not cover in full.
    EXPECT_EQ(strAfter, strBefore);
    EXPECT_EQ(ListTsv(), listBefore);
    // The entry stays in the log after the undo and is marked, which is how a second undo of it
    // can be refused.
    EXPECT_NE(RunDb({"imports"}).strOut.find(Corpus("outlook-fr.csv") + " (undone "),
              std::string::npos);

    // Undone once is enough; the one before can go too, by its Id.
    const CRunResult again = RunDb({"undo", "2"});
    EXPECT_EQ(again.nStatus, 1);
    EXPECT_NE(again.strErr.find("import 2 was undone already"), std::string::npos);
    const CRunResult first = RunDb({"undo", "1"});
    ASSERT_EQ(first.nStatus, 0) << first.strErr;
    // One row is left, the header: the 12 sample contacts are gone.
    EXPECT_EQ(ListTsv().size(), 1u);
    // Both imports are marked as undone now, so an undo without an Id finds no candidate.
    const CRunResult none = RunDb({"undo"});
    EXPECT_EQ(none.nStatus, 1);
    EXPECT_NE(none.strErr.find("there is no import to undo"), std::string::npos);
}

// A custom label that the import named after its column goes back with it.
TEST_F(FerryUndoTest, UndoPutsBackTheCustomLabelsTheImportNamed) {
    if (!HaveSqliteShell()) {
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    }
    // Nothing has been imported yet; running a command first sets up the database, so that the
    // snapshot has tables to read.
    ASSERT_EQ(RunDb({"list"}).nStatus, 0);
    std::string strBefore;
    ASSERT_TRUE(Sql(Db(), kEverything, &strBefore));
    ASSERT_EQ(RunDb({"import", Corpus("google-en.csv")}).nStatus, 0);
    std::string strLabel;
    // The label must have changed here, or the comparison after the undo would prove nothing. The
    // shell ends the row with a newline, hence "Birthday\n".
    ASSERT_TRUE(Sql(Db(), "SELECT label FROM custom_label WHERE n = 1;", &strLabel));
    EXPECT_EQ(strLabel, "Birthday\n");
    ASSERT_EQ(RunDb({"undo"}).nStatus, 0);
    std::string strAfter;
    ASSERT_TRUE(Sql(Db(), kEverything, &strAfter));
    EXPECT_EQ(strAfter, strBefore);
}

TEST_F(FerryUndoTest, AnEditedRecordMakesUndoRefuseAndChangeNothing) {
    if (!HaveSqliteShell()) {
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    }
    ASSERT_EQ(RunDb({"import", Corpus("thunderbird-en.csv")}).nStatus, 0);
    // Changes one record of the import directly in the database, without going through ferry.
    ASSERT_TRUE(Sql(Db(), "UPDATE address_record SET note = x'6564697465' WHERE id = 2;"));
    // Taken after the edit, so that equality below means the refused undo removed none of the
    // import's records, the unchanged ones included.
    std::string strBefore;
    ASSERT_TRUE(Sql(Db(), kEverything, &strBefore));
    const CRunResult undo = RunDb({"undo"});
    EXPECT_EQ(undo.nStatus, 1);
    // Compares the whole of stderr: the message names the import, the record and its table, and
    // nothing else is printed.
    EXPECT_EQ(undo.strErr,
              "ferry: cannot undo import 1: record 2 of the address table has changed since; "
              "nothing was removed\n");
    std::string strAfter;
    ASSERT_TRUE(Sql(Db(), kEverything, &strAfter));
    EXPECT_EQ(strAfter, strBefore);
    // A refused undo must not mark the entry, or the import could not be undone later.
    EXPECT_EQ(RunDb({"imports"}).strOut.find("(undone"), std::string::npos);

    // A missing record blocks the undo as an edited one does, but with its own wording.
    ASSERT_TRUE(Sql(Db(), "DELETE FROM address_record WHERE id = 2;"));
    EXPECT_NE(RunDb({"undo"}).strErr.find("record 2 of the address table has been deleted since"),
              std::string::npos);
}

TEST_F(FerryUndoTest, MemosAndUsage) {
    // The one file is stored as two memos, which is why the undo below counts 2.
    ASSERT_EQ(RunDb({"import", Sample("long-memo.txt"), "--table", "memo", "--yes"}).nStatus, 0);
    const CRunResult undo = RunDb({"undo"});
    ASSERT_EQ(undo.nStatus, 0) << undo.strErr;
    EXPECT_EQ(undo.strOut.rfind("Import 1 undone: 2 memos removed from the memo table", 0), 0u)
        << undo.strOut;
    EXPECT_EQ(ListTsv("memo").size(), 1u);
    // An argument that is not a number is a wrong command line and gives status 2, unlike the
    // status 1 of an undo that is refused.
    const CRunResult bad = RunDb({"undo", "last"});
    EXPECT_EQ(bad.nStatus, 2);
    EXPECT_NE(bad.strErr.find("undo takes the Id of an import"), std::string::npos);
    EXPECT_EQ(RunDb({"undo", "7"}).strErr, "ferry: there is no import 7 (see 'ferry imports')\n");
    // A preview is no import.
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv"), "--dry-run"}).nStatus, 0);
    EXPECT_EQ(RunDb({"imports"}).strOut.find("contacts.csv"), std::string::npos);
}

// A database made by schema version 2 (tests/data/app/schema-v2.db: the
// sample contacts and a long memo split in two) gains the import log on
// first use, its records kept; its earlier imports are not in the log, so
// undo cannot take them, and a new import can be undone.
TEST_F(FerryUndoTest, ADatabaseOfVersionTwoGainsTheLogWithItsRecordsKept) {
    if (!HaveSqliteShell()) {
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    }
    // Works on a copy under the name that Db() gives, because the first command upgrades the file
    // and the sample must stay at version 2.
    WriteFile("organiser.db",
              ReadFile(std::string(FERRY_SOURCE_DIR) + "/tests/data/app/schema-v2.db"));
    std::string strVersion;
    ASSERT_TRUE(Sql(Db(), "PRAGMA user_version;", &strVersion));
    // Without this precondition the test could pass on a database that already has the log.
    ASSERT_EQ(strVersion, "2\n");
    std::string strBefore;
    ASSERT_TRUE(Sql(Db(), kEverything, &strBefore));

    // A command that just reads the log is enough to bring the schema up to date.
    const CRunResult imports = RunDb({"imports"});
    ASSERT_EQ(imports.nStatus, 0) << imports.strErr;
    EXPECT_EQ(imports.strOut, "No imports yet.\n");
    ASSERT_TRUE(Sql(Db(), "PRAGMA user_version;", &strVersion));
    // Compares with the constant and not a number, so the test holds when the schema version
    // rises.
    EXPECT_EQ(strVersion, std::to_string(kStoreSchemaVersion) + "\n");
    std::string strAfter;
    ASSERT_TRUE(Sql(Db(), kEverything, &strAfter));
    EXPECT_EQ(strAfter, strBefore);
    // The old records are there, but with no log entry there is nothing to undo.
    EXPECT_EQ(RunDb({"undo"}).nStatus, 1);

    ASSERT_EQ(RunDb({"import", Corpus("outlook-de.csv")}).nStatus, 0);
    // The header, the 12 contacts that were there and 2 new ones make 15.
    EXPECT_EQ(ListTsv().size(), 15u);
    ASSERT_EQ(RunDb({"undo"}).nStatus, 0);
    ASSERT_TRUE(Sql(Db(), kEverything, &strAfter));
    // strBefore dates from before the upgrade, so this covers the upgrade, the import and the undo
    // together.
    EXPECT_EQ(strAfter, strBefore);
}

}  // namespace

namespace {

// The vCard import is an import like the others: a preview changes nothing,
// and undo takes it back.
TEST_F(FerryUndoTest, AVCardImportPreviewsAndUndoes) {
    if (!HaveSqliteShell()) {
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    }
    const std::string strCards =
        std::string(FERRY_SOURCE_DIR) + "/tests/data/vcard/contacts-40.vcf";
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    std::string strBefore;
    ASSERT_TRUE(Sql(Db(), kEverything, &strBefore));
    // The raw bytes are kept besides the query result: they would also show a write that leaves
    // the queried tables as they were, such as one to the log.
    const std::string strFileBefore = ReadFile(Db());

    const CRunResult preview = RunDb({"import", strCards, "--dry-run"});
    ASSERT_EQ(preview.nStatus, 0) << preview.strErr;
    EXPECT_NE(preview.strOut.find("First records as they would be stored:\n  Record 1:"),
              std::string::npos)
        << preview.strOut;
    EXPECT_NE(preview.strOut.find("; nothing was saved.\n"), std::string::npos);
    EXPECT_EQ(ReadFile(Db()), strFileBefore);

    const CRunResult import = RunDb({"import", strCards});
    ASSERT_EQ(import.nStatus, 0) << import.strErr;
    EXPECT_NE(RunDb({"imports"}).strOut.find("contacts-40.vcf"), std::string::npos);
    const CRunResult undo = RunDb({"undo"});
    ASSERT_EQ(undo.nStatus, 0) << undo.strErr;
    std::string strAfter;
    ASSERT_TRUE(Sql(Db(), kEverything, &strAfter));
    EXPECT_EQ(strAfter, strBefore);
    // Both options are refused for a vCard file with status 2, that of a wrong command line.
    EXPECT_EQ(RunDb({"import", strCards, "--header", "yes"}).nStatus, 2);
    EXPECT_EQ(RunDb({"export", Path("out.vcf"), "--bom"}).nStatus, 2);
}

}  // namespace
