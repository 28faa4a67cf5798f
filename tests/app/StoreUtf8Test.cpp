// End-to-end: the store keeps its texts in UTF-8 (schema version 5). A
// database of schema version 4, whose texts are Windows-1252 bytes, is
// converted once; what the sqlite3 shell shows and writes is UTF-8; the
// imports made before the upgrade can still be undone; the last-name order
// of the legacy page stays as it was.
//
// tests/data/app/organiser-v4.db was made by the build of schema version 4
// under FERRY_ANSI_CODEPAGE=1252: "ferry import" of a CSV file in
// Windows-1252 named "Kontakte Müller.csv" (Brontë, Zoë, "Café € Ltd", Köln;
// Dupré, François, "Šimon & Fils"; Emmerich, Anna), then an import of a
// second file with --duplicates merge (a Title for Zoë Brontë, and a new
// record Émile, Très), then a memo ("Crème brûlée for Zoë").
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/store/StoreFormat.h"
#include "tests/app/FerryRunner.h"

namespace {

class FerryUtf8StoreTest : public CFerryTest {
protected:
    // ferry --db Db() under the Windows-1252 page, whatever the default is.
    CRunResult Run1252(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--db", Db()};
        all.insert(all.end(), args.begin(), args.end());
        return Run(all, "", {{"FERRY_ANSI_CODEPAGE", "1252"}});
    }
    void CopyFixture() {
        WriteFile("organiser.db",
                  ReadFile(std::string(FERRY_SOURCE_DIR) + "/tests/data/app/organiser-v4.db"));
    }
    std::string Query(const std::string& strSql) {
        std::string strOut;
        EXPECT_TRUE(Sql(Db(), strSql, &strOut)) << strSql;
        return strOut;
    }
};

TEST_F(FerryUtf8StoreTest, ADatabaseOfVersionFourIsConvertedOnceAndShowsItsNamesRight) {
    if (!HaveSqliteShell()) {
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    }
    CopyFixture();
    ASSERT_EQ(Query("PRAGMA user_version;"), "4\n");
    ASSERT_EQ(Query("SELECT hex(first_name) FROM address_record WHERE id = 1;"), "5A6FEB\n");

    const CRunResult list = Run1252({"list"});
    ASSERT_EQ(list.nStatus, 0) << list.strErr;
    EXPECT_NE(list.strOut.find("Bront\xC3\xAB     Zo\xC3\xAB         Caf\xC3\xA9 \xE2\x82\xAC Ltd"),
              std::string::npos)
        << list.strOut;
    EXPECT_EQ(Query("PRAGMA user_version;"), std::to_string(kStoreSchemaVersion) + "\n");
    EXPECT_FALSE(Exists(Db() + ".v4")) << "the copy stays only until the conversion committed";

    // What every SQLite tool sees: UTF-8 text, in each table that holds host text.
    EXPECT_EQ(Query("SELECT last_name, typeof(last_name), first_name, company, city"
                    " FROM address_record ORDER BY id;"),
              "Bront\xC3\xAB|text|Zo\xC3\xAB|Caf\xC3\xA9 \xE2\x82\xAC Ltd|K\xC3\xB6ln\n"
              "Dupr\xC3\xA9|text|Fran\xC3\xA7ois|\xC5\xA0imon & Fils|Orl\xC3\xA9"
              "ans\n"
              "Emmerich|text|Anna|Acme|Bonn\n"
              "\xC3\x89mile|text|Tr\xC3\xA8s||\n");
    EXPECT_EQ(Query("SELECT memo FROM memo_record;"),
              "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
              "e for Zo\xC3\xAB\n");
    EXPECT_EQ(Query("SELECT count(*) FROM category WHERE typeof(name) <> 'text';"
                    "SELECT count(*) FROM phone_label WHERE typeof(label) <> 'text';"
                    "SELECT typeof(last_name) FROM import_merge;"),
              "0\n0\ntext\n");
    // The file name of the log is the file system's, unchanged.
    EXPECT_NE(Query("SELECT file FROM import_log WHERE id = 1;").find("Kontakte M\xC3\xBCller.csv"),
              std::string::npos);

    // The order of the Windows-1252 page is the one of before: bytes, with
    // ASCII letters folded, so the É (0xC9) comes after every ASCII name.
    UseAnsiCodePage("1252");
    const auto rows = ListTsv();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1][4], "Bront\xC3\xAB");
    EXPECT_EQ(rows[2][4], "Dupr\xC3\xA9");
    EXPECT_EQ(rows[3][4], "Emmerich");
    EXPECT_EQ(rows[4][4], "\xC3\x89mile");

    // Opened again, nothing is converted twice.
    ASSERT_EQ(Run1252({"list"}).nStatus, 0);
    EXPECT_EQ(Query("SELECT hex(first_name) FROM address_record WHERE id = 1;"), "5A6FC3AB\n");
}

// Under UTF-8 (the command's default, set here whatever the environment
// says), the same database lists the names in the locale's collation:
// "Émile" with the E's. The keys follow the order of whichever ferry opens
// the file.
TEST_F(FerryUtf8StoreTest, UnderUtf8TheNamesSortAsPeopleSortThem) {
    if (!HaveSqliteShell()) {
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    }
    UseAnsiCodePage("65001");
    CopyFixture();
    const CRunResult list = RunDb({"list"});
    ASSERT_EQ(list.nStatus, 0) << list.strErr;
    EXPECT_NE(list.strOut.find("Bront\xC3\xAB     Zo\xC3\xAB"), std::string::npos) << list.strOut;
    auto LastNames = [&]() {
        std::vector<std::string> names;
        for (const auto& row : ListTsv()) {
            names.push_back(row[4]);
        }
        return names;
    };
    const std::vector<std::string> collated = {"Last Name", "Bront\xC3\xAB", "Dupr\xC3\xA9",
                                               "\xC3\x89mile", "Emmerich"};
    EXPECT_EQ(LastNames(), collated);
    EXPECT_EQ(Query("SELECT collation LIKE 'icu %' FROM name_order;"), "1\n");
    UseAnsiCodePage("1252");
    const std::vector<std::string> bytes = {"Last Name", "Bront\xC3\xAB", "Dupr\xC3\xA9",
                                            "Emmerich", "\xC3\x89mile"};
    EXPECT_EQ(LastNames(), bytes);
    EXPECT_EQ(Query("SELECT collation FROM name_order;"), "bytes 1252\n");
}

// The locale's collation (the root order under C.UTF-8, the tests' locale;
// sv_SE would put Ö after Z): case aside, an accent only between names that
// are otherwise the same, ß as ss; an empty last name still comes last.
TEST_F(FerryUtf8StoreTest, TheCollationFoldsCaseAndSortsAccentsWithTheirLetters) {
    UseAnsiCodePage("65001");
    const std::string strFile = WriteFile("names.csv",
                                          "Last Name,First Name\n"
                                          "zoe,a\n\xC3\x89mile,a\nemile,b\nEmma,a\n\xC3\x9F"
                                          "chmidt,a\nSchmidt,a\nSchulz,a\n\xC3\x96sterberg,a\n"
                                          "Otto,a\nZ,a\n,nobody\nEve,a\n");
    ASSERT_EQ(RunDb({"import", strFile}).nStatus, 0);
    std::vector<std::string> names;
    for (const auto& row : ListTsv()) {
        names.push_back(row[4] + "," + row[6]);
    }
    const std::vector<std::string> expected = {"Last Name,First Name",
                                               "emile,b",
                                               "\xC3\x89mile,a",
                                               "Emma,a",
                                               "Eve,a",
                                               "\xC3\x96sterberg,a",
                                               "Otto,a",
                                               "Schmidt,a",
                                               "Schulz,a",
                                               "\xC3\x9F"
                                               "chmidt,a",
                                               "Z,a",
                                               "zoe,a",
                                               ",nobody"};
    EXPECT_EQ(names, expected);
}

// The fingerprints of the import log were made from the Windows-1252 blobs;
// after the conversion undo still takes back every import made before it:
// the memo, the merge (giving Zoë Brontë her values back) and then the first
// import, whose record the merge had changed.
TEST_F(FerryUtf8StoreTest, ImportsMadeBeforeTheUpgradeCanStillBeUndone) {
    if (!HaveSqliteShell()) {
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    }
    CopyFixture();
    ASSERT_EQ(Run1252({"list"}).nStatus, 0);
    // The first import's record 1 has been changed by the merge since.
    CRunResult undo = Run1252({"undo", "1"});
    EXPECT_EQ(undo.nStatus, 1);
    EXPECT_NE(undo.strErr.find("record 1 of the address table has changed since"),
              std::string::npos)
        << undo.strErr;

    undo = Run1252({"undo"});
    ASSERT_EQ(undo.nStatus, 0) << undo.strErr;
    EXPECT_NE(undo.strOut.find("1 memo removed"), std::string::npos) << undo.strOut;
    undo = Run1252({"undo"});
    ASSERT_EQ(undo.nStatus, 0) << undo.strErr;
    EXPECT_NE(undo.strOut.find("1 given back its values before it"), std::string::npos)
        << undo.strOut;
    EXPECT_EQ(Query("SELECT title, typeof(title), last_name FROM address_record WHERE id = 1;"),
              "|text|Bront\xC3\xAB\n");
    // The merge's kept row came back without its name key; it has one again.
    EXPECT_EQ(Query("SELECT count(*) FROM address_record WHERE name_key IS NULL;"), "0\n");
    undo = Run1252({"undo"});
    ASSERT_EQ(undo.nStatus, 0) << undo.strErr;
    EXPECT_NE(undo.strOut.find("3 records removed"), std::string::npos) << undo.strOut;
    EXPECT_EQ(Query("SELECT count(*) FROM address_record;"), "0\n");
}

// The copy of the old file is taken before anything changes: when it cannot
// be made (here a folder stands where it would go) nothing is converted.
TEST_F(FerryUtf8StoreTest, AConversionThatCannotKeepItsCopyChangesNothing) {
    if (!HaveSqliteShell()) {
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    }
    CopyFixture();
    const std::string strBefore = ReadFile(Db());
    ASSERT_EQ(mkdir((Db() + ".v4").c_str(), 0700), 0);
    const CRunResult list = Run1252({"list"});
    EXPECT_EQ(list.nStatus, 1);
    EXPECT_NE(list.strErr.find("cannot keep a copy of it as " + Db() + ".v4"), std::string::npos)
        << list.strErr;
    EXPECT_EQ(
        Query("PRAGMA user_version; SELECT hex(first_name) FROM address_record WHERE id = 1;"),
        "4\n5A6FEB\n");
    EXPECT_EQ(ReadFile(Db()).size(), strBefore.size());
}

// A row the sqlite3 shell adds has no key, and one whose name it changes
// loses its key: the next ferry to open the file gives them their keys, so
// they stand in order.
TEST_F(FerryUtf8StoreTest, RowsTheShellWritesAreOrderedByTheNextOpen) {
    if (!HaveSqliteShell()) {
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    }
    ASSERT_EQ(Run1252({"import", Sample("contacts.csv")}).nStatus, 0);
    ASSERT_TRUE(Sql(Db(),
                    "INSERT INTO address_record (last_name, first_name, company, phone1,"
                    " phone2, phone3, phone4, phone5, phone1_label, phone2_label,"
                    " phone3_label, phone4_label, phone5_label, last_name_reading,"
                    " first_name_reading, title, company_reading, address, city, state,"
                    " zip, country, custom1, custom2, custom3, custom4, note) VALUES"
                    " ('Zygmunt', 'Zo\xC3\xAB', '', '', '', '', '', '', 0, 1, 2, 4, 7, '', '',"
                    " '', '', '', '', '', '', '', '', '', '', '', '');"
                    "UPDATE address_record SET last_name = 'Aaron' WHERE id = 5;"));
    EXPECT_EQ(Query("SELECT count(*) FROM address_record WHERE name_key IS NULL;"), "2\n");
    const CRunResult tsv = Run1252({"list", "--tsv"});
    ASSERT_EQ(tsv.nStatus, 0) << tsv.strErr;
    EXPECT_EQ(Query("SELECT count(*) FROM address_record WHERE name_key IS NULL;"), "0\n");
    const auto rows = ListTsv();
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[1][4], "Aaron");
    EXPECT_EQ(rows[13][4], "Zygmunt");
    EXPECT_EQ(rows[13][6], "Zo\xC3\xAB");
}

}  // namespace
