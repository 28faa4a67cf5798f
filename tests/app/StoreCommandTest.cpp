// End-to-end: the database under the command, bad input of every kind, the
// types command and the command line itself.

#include <gtest/gtest.h>

#include <strings.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/store/StoreFormat.h"
#include "tests/app/FerryRunner.h"

namespace {

using FerryStoreTest = CFerryTest;

// The prefix is tested first, so on an empty string the && stops before size() - 1 can wrap round.
// The second half asks that the first newline be the last character: "ferry: x\n" passes, while
// two lines, or a line without its newline, fail.
bool IsOneLineReason(const std::string& strErr) {
    return strErr.rfind("ferry: ", 0) == 0 && strErr.find('\n') == strErr.size() - 1;
}

// One refused command line: args go to RunDb, which supplies the database, nStatus is the exit
// status expected, and pszReason is a piece of the message, looked for anywhere in stderr. pszName
// only labels a failure.
struct BadCase {
    const char* pszName;
    std::vector<std::string> args;
    int nStatus;
    const char* pszReason;
};

// Runs a table of faulty commands against one database that already holds records, and compares
// the file's bytes with a copy taken before the first of them. Since the cases share the database,
// a case that did change it would make the later ones fail the comparison too; the first failure
// reported is the one to look at.
TEST_F(FerryStoreTest, BadInputIsRefusedAndTheDatabaseStaysAsItWas) {
    // The import gives the refused commands something to spoil, and makes sure the file exists
    // before its bytes are taken.
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    const std::string strGood = WriteFile("good.csv", "Doe,,Jane\n");
    // The first mapping line, 0,1, is well formed and the second begins with 1st, so the reader
    // must check the whole number and not stop at its leading digit.
    const std::string strBadTemplate = WriteFile("bad-template.csv", "CSV,Bad\n0,1\n1st,2\n");
    // Here the mapping line is good and the first word is the fault, so the file must be refused
    // as no template at all, with a different reason from the one above.
    const std::string strNotTemplate = WriteFile("not-template.csv", "XLS,Sheet\n0,1\n");
    WriteFile("folder.csv", "");
    const std::string strBefore = ReadFile(Db());
    ASSERT_FALSE(strBefore.empty());

    // Two orders at the edge of the field count. strManyItems gets columns 0 to 24, 25 items
    // against the 24 fields offered. strAllFields gets columns 0 to 23, which would fit those 24
    // but is one too many when --category takes a field away and leaves 23. The columns differ
    // within each string, so the duplicate check cannot answer first, and the | at the end adds
    // nothing to the count.
    std::string strManyItems;
    std::string strAllFields;
    for (int i = 0; i < 25; ++i) {
        strManyItems += std::to_string(i) + ",0|";
        if (i < 24) {
            strAllFields += std::to_string(i) + ",0|";
        }
    }
    // Status 2 stands for a command line that is refused, status 1 for a file that cannot be used.
    // The option cases name the well-formed good.csv, so that the option is the fault found. The
    // files written inside the table exist before the loop starts, because the initialisers run
    // first. The huge column, 99999999999, does not fit in 32 bits and must be refused as
    // malformed instead of wrapping round to some valid column.
    const BadCase cases[] = {
        {"missing file", {"import", Path("missing.csv")}, 1, "cannot open the import file"},
        {"a folder", {"import", m_dir.Dir()}, 1, "not a regular file"},
        {"unknown type", {"import", WriteFile("data.xyz", "a,b\n")}, 1, "give --type"},
        {"bad --type",
         {"import", strGood, "--type", "xls"},
         2,
         "--type takes csv, tsv, text, vcard or ldif"},
        {"order: letters",
         {"import", strGood, "--order", "0,0|x,1"},
         2,
         "item 2, 'x,1', is not COLUMN,SKIP"},
        {"order: trailing text",
         {"import", strGood, "--order", "0,0 junk"},
         2,
         "is not COLUMN,SKIP"},
        {"order: one number", {"import", strGood, "--order", "3"}, 2, "is not COLUMN,SKIP"},
        {"order: duplicate column",
         {"import", strGood, "--order", "1,0|1,0"},
         2,
         "column 1 is given to two fields"},
        {"order: negative column", {"import", strGood, "--order", "-1,0"}, 2, "columns run from 0"},
        {"order: huge column",
         {"import", strGood, "--order", "99999999999,0"},
         2,
         "is not COLUMN,SKIP"},
        {"order: skip flag 2", {"import", strGood, "--order", "0,2"}, 2, "skip flag 2"},
        {"order: empty", {"import", strGood, "--order", "|||"}, 2, "holds no COLUMN,SKIP item"},
        {"order: more items than fields",
         {"import", strGood, "--order", strManyItems},
         2,
         "it has 25 items, but the address table offers 24 fields"},
        {"order: category field not offered",
         {"import", strGood, "--category", "Business", "--order", strAllFields},
         2,
         "offers 23 fields"},
        {"missing template",
         {"import", strGood, "--template", Path("none.csv")},
         1,
         "cannot open the template"},
        {"template with a bad mapping",
         {"import", strGood, "--template", strBadTemplate},
         1,
         "cannot be used: a mapping line does not begin with a row number"},
        {"not a template",
         {"import", strGood, "--template", strNotTemplate},
         1,
         "is not a template"},
        {"unknown category",
         {"import", strGood, "--category", "Hobbies"},
         2,
         "the address table has no category 'Hobbies'"},
        {"bad charset",
         {"import", strGood, "--charset", "ebcdic"},
         2,
         "--charset takes ansi, dos, mac or utf-8"},
        {"bad table", {"import", strGood, "--table", "todo"}, 2, "--table takes address or memo"},
        {"bad user", {"--user", "-3", "import", strGood}, 2, "--user takes a user number"},
        {"unknown option", {"import", strGood, "--colour"}, 2, "unknown option --colour"},
        {"both answers",
         {"import", strGood, "--yes", "--no"},
         2,
         "--yes and --no exclude each other"},
    };
    for (const BadCase& c : cases) {
        const CRunResult result = RunDb(c.args);
        EXPECT_EQ(result.nStatus, c.nStatus) << c.pszName << ": " << result.strErr;
        EXPECT_TRUE(IsOneLineReason(result.strErr)) << c.pszName << ": " << result.strErr;
        EXPECT_NE(result.strErr.find(c.pszReason), std::string::npos)
            << c.pszName << ": " << result.strErr;
        // The reason belongs on stderr alone; a script that reads stdout must not take it for
        // output.
        EXPECT_EQ(result.strOut, "") << c.pszName;
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole database files.
        EXPECT_TRUE(ReadFile(Db()) == strBefore) << c.pszName << " changed the database";
    }
    // The byte comparison sees the main file only. In write-ahead mode a committed change can sit
    // in the -wal file while the main file is still as it was, so the log has to be looked at as
    // well.
    EXPECT_FALSE(Exists(Db() + "-journal"));
    EXPECT_EQ(ReadFile(Db() + "-wal"), "") << "the log holds nothing";
}

// Patches the big-endian 32-bit number at nOffset of the file's header.
std::string WithHeaderNumber(std::string strBytes, size_t nOffset, uint32_t nValue) {
    // Most significant byte first: i = 0 shifts by 24 and i = 3 by 0, so 0x12345678 at offset 68
    // puts 12 34 56 78 into bytes 68 to 71. The string must reach at least nOffset + 4 bytes. It
    // was passed by value, so the caller's bytes stay whole for the next variant.
    for (int i = 0; i < 4; ++i) {
        strBytes[nOffset + i] = static_cast<char>((nValue >> (24 - 8 * i)) & 0xFF);
    }
    return strBytes;
}

// Builds variants from the bytes of one good database, plus two files that are no database, and
// gives each to import, list and export. The reading commands matter as much as the import here,
// since opening an older database upgrades it and so may write to it.
TEST_F(FerryStoreTest, ForeignCorruptAndNewerDatabasesAreRefusedUntouched) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    const std::string strOurs = ReadFile(Db());
    // More than 4096 bytes means that the damage below, which starts at byte 3172, has at least
    // some 130 bytes to change.
    ASSERT_GT(strOurs.size(), 4096u);
    std::string strDamaged = strOurs;
    // Starting at 1024 * 3 + 100 = 3172 leaves the file header at the front intact, so the file
    // still passes as a ferry database and must be refused as damaged, not as foreign. With
    // 4096-byte pages this reaches the end of the first page, where SQLite puts the entries of its
    // schema table. XOR with a value other than zero changes every byte it touches.
    for (size_t i = 1024 * 3 + 100; i < strDamaged.size(); i += 7) {
        strDamaged[i] = static_cast<char>(strDamaged[i] ^ 0x5A);
    }
    // SQLite keeps the user version, used here as the schema version, at offset 60 of the header
    // and the application id at offset 68. Patching one of them leaves the rest of a good database
    // in place, so the reason must come from that number. A version of 0 under ferry's own
    // application id counts as damage, not as a new file to fill. The newer version is one above
    // the build's own, the closest value that has to be refused.
    const struct {
        const char* pszName;
        std::string strBytes;
        const char* pszReason;
    } cases[] = {
        {"random bytes", std::string(8192, '\x37'), "is not a ferry database"},
        {"a text file", "name,phone\nAnn,555\n", "is not a ferry database"},
        {"another program's database", WithHeaderNumber(strOurs, 68, 0x12345678),
         "an SQLite database of another program"},
        {"a newer schema", WithHeaderNumber(strOurs, 60, kStoreSchemaVersion + 1),
         "written by a newer ferry (schema version"},
        {"damaged pages", strDamaged, "damaged"},
        {"no schema version", WithHeaderNumber(strOurs, 60, 0), "damaged"},
    };
    for (const auto& c : cases) {
        // A file for each case, shared by its three commands: a trace left by the import would
        // also show up under list and export.
        const std::string strDb = WriteFile(std::string("case-") + c.pszName + ".db", c.strBytes);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--db", strDb, "import", Sample("contacts.csv")},
              std::vector<std::string>{"--db", strDb, "list"},
              std::vector<std::string>{"--db", strDb, "export", Path("out.csv")}}) {
            // Run and not RunDb, because --db has to name the variant. That puts the command's own
            // name at args[2], which the message below prints.
            const CRunResult result = Run(args);
            EXPECT_EQ(result.nStatus, 1) << c.pszName << " " << args[2] << ": " << result.strErr;
            EXPECT_TRUE(IsOneLineReason(result.strErr)) << c.pszName << ": " << result.strErr;
            EXPECT_NE(result.strErr.find(c.pszReason), std::string::npos)
                << c.pszName << ": " << result.strErr;
            EXPECT_TRUE(ReadFile(strDb) == c.strBytes) << c.pszName << " was changed";
            EXPECT_FALSE(Exists(strDb + "-journal")) << c.pszName;
            // The variants patched from a good database still carry the header of one in
            // write-ahead mode, so reading them through SQLite can bring a -wal file into being;
            // none may be left once the command has ended.
            EXPECT_FALSE(Exists(strDb + "-wal")) << c.pszName;
        }
    }
    EXPECT_FALSE(Exists(Path("out.csv"))) << "nothing is exported from a refused database";
}

// Leaves out --db, so the place of the database comes from the environment. Three values of
// XDG_DATA_HOME are tried: the fixture's folder, an empty one, which counts as not set, and a
// relative one.
TEST_F(FerryStoreTest, DefaultDatabaseIsCreatedWithItsFolderAndDefaults) {
    // Even list, which only reads, creates the missing folder and database and then succeeds.
    CRunResult result = Run({"list", "--tsv"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_TRUE(Exists(Path("xdg/ferry/organiser.db")));

    result = Run({"list"}, "", {{"XDG_DATA_HOME", ""}});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_TRUE(Exists(Path("home/.local/share/ferry/organiser.db")));

    // A relative XDG_DATA_HOME is not a base folder: the home one is used.
    result = Run({"import", Sample("contacts.csv"), "--category", "QuickList"}, "",
                 {{"XDG_DATA_HOME", "relative/path"}});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    // An empty variable leads to the database under home, which was created without records above.
    // Finding the 12 records there shows that the import with the relative path wrote to it.
    result = Run({"list"}, "", {{"XDG_DATA_HOME", ""}});
    EXPECT_NE(result.strOut.find("QuickList"), std::string::npos);
    EXPECT_NE(result.strOut.find("(12 address records)"), std::string::npos);

    // The default phone labels and the slots' defaults are there from the start.
    result = Run({"--db", Path("fresh.db"), "import", WriteFile("p.csv", ",,,,,,,1,2,3,4,5\n")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    // Seven commas leave columns 0 to 6 empty, so the values 1 to 5 land in columns 7 to 11, the
    // five phones. The listing puts a label after each phone; the file gave none, so they come
    // from the defaults of a new database.
    const CRunResult listing = Run({"--db", Path("fresh.db"), "list", "--tsv"});
    EXPECT_NE(listing.strOut.find("\t1\tWork:\t2\tHome:\t3\tFax:\t4\tE-Mail:\t5\tMobile:\t1\t"),
              std::string::npos)
        << listing.strOut;
}

// The app's lists are compared whole, so the order of the types, the tabs and the blank line are
// part of what is promised to scripts. Types the host can run are numbered from 1; those it merely
// knows carry 0.
TEST_F(FerryStoreTest, TypesListsTheCatalogueAndTemplates) {
    CRunResult result = Run({"types", "--app", "memo"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    // What the host runs first, then what it only lists.
    EXPECT_EQ(result.strOut,
              "1\tcsv\tComma Separated (*.csv; *.txt)|*.csv;*.txt|\t\n"
              "2\ttsv\tTab Separated Values (*.tab; *.tsv; *.txt)|*.tab;*.tsv;*.txt|\t\n"
              "3\ttext\tText (*.txt)|*.txt|\t\n"
              "\n"
              "known types this host does not handle:\n"
              "0\tmemo-archive\tMemo Pad Archive (*.mpa)|*.mpa|\t\n");
    // The export direction lists the export types, which offer fewer patterns.
    result = Run({"types", "--app", "memo", "--export"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut,
              "1\tcsv\tComma Separated (*.csv; *.txt)|*.csv|\t\n"
              "2\ttsv\tTab Separated Values (*.tab; *.txt)|*.tab|\t\n"
              "3\ttext\tText (*.txt)|*.txt|\t\n"
              "\n"
              "known types this host does not handle:\n"
              "0\tmemo-archive\tMemo Pad Archive (*.mpa)|*.mpa|\t\n");
    // With no type to run, the output starts at the heading: the blank line appears only as a
    // separator after a first list.
    result = Run({"types", "--app", "todo", "--export"});
    ASSERT_EQ(result.nStatus, 0);
    EXPECT_EQ(result.strOut,
              "known types this host does not handle:\n0\ttodo-archive\tTo Do Archive "
              "(*.tda)|*.tda|\t\n");
    // The folder is given with a slash at its end, and the paths expected below still have a
    // single slash before the file name.
    result = Run({"types", "--templates", Sample("templates") + "/"});
    ASSERT_EQ(result.nStatus, 0);
    // The type shown is the one the template is for, not the ending of its own file:
    // club-members.csv is listed as tsv.
    EXPECT_NE(result.strOut.find("4\ttsv\tClub members (First, Last, Member no., Joined, Phone, "
                                 "Town)\t" +
                                 Sample("templates") + "/club-members.csv\n"),
              std::string::npos)
        << result.strOut;
    EXPECT_NE(result.strOut.find("5\tcsv\tTeam phone list (First, Last, Company, Phone, Mobile, "
                                 "Email, Notes)\t" +
                                 Sample("templates") + "/phone-list.csv\n"),
              std::string::npos)
        << result.strOut;
    result = Run({"types", "--app", "calendar"});
    EXPECT_EQ(result.nStatus, 2);
    EXPECT_TRUE(IsOneLineReason(result.strErr));
}

// Help that was asked for goes to stdout with status 0; a command line that cannot be run ends
// with status 2.
TEST_F(FerryStoreTest, HelpAndUsage) {
    CRunResult result = Run({"--help"});
    EXPECT_EQ(result.nStatus, 0);
    EXPECT_NE(
        result.strOut.find("Usage: ferry [--db PATH] [--user N] [--wait S] [--quiet|--progress] "
                           "[--gui|--no-gui]"),
        std::string::npos);
    for (const char* pszCommand : {"types", "import", "export", "list", "check", "config"}) {
        result = Run({pszCommand, "--help"});
        EXPECT_EQ(result.nStatus, 0) << pszCommand;
        // rfind with position 0 matches at the start only, so the usage line must be the first
        // thing printed and must name this command.
        EXPECT_EQ(result.strOut.rfind(std::string("Usage: ferry ") + pszCommand, 0), 0u)
            << pszCommand;
    }
    result = Run({});
    EXPECT_EQ(result.nStatus, 2);
    result = Run({"frobnicate"});
    EXPECT_EQ(result.nStatus, 2);
    EXPECT_TRUE(IsOneLineReason(result.strErr)) << result.strErr;
    result = Run({"import"});
    EXPECT_EQ(result.nStatus, 2);
    EXPECT_NE(result.strErr.find("no FILE given"), std::string::npos);
    result = Run({"list", "extra"});
    EXPECT_EQ(result.nStatus, 2);
    // No a.csv is written by this test. Status 2 and the complaint about --order show that the
    // command line is checked before the file is opened.
    result = Run({"import", "a.csv", "--order"});
    EXPECT_EQ(result.nStatus, 2);
    EXPECT_NE(result.strErr.find("--order needs a value"), std::string::npos);
    // These runs had no --db, so the default path was at stake. A plain list creates that
    // database, so "list extra" has to be refused before the store is opened.
    EXPECT_FALSE(Exists(Path("xdg/ferry/organiser.db"))) << "usage errors touch no database";
}

}  // namespace

namespace {

using FerrySchemaTest = CFerryTest;

// The record tables' columns are made from the field tables; a new database
// must still get the columns of schema version 1, in the same order, so that
// old and new files are one format, and then the steps of the later versions.
TEST_F(FerrySchemaTest, ANewDatabaseHasTheColumnsOfSchemaVersionOneAndTheLaterSteps) {
    if (!HaveSqliteShell()) {
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    }
    // A list on a path with no file is enough to create the database with its full schema.
    ASSERT_EQ(RunDb({"list"}).nStatus, 0);
    // Folds a table's columns into one line, each as name, type, not-null flag, default and key
    // position, such as "category INTEGER 1 0 0". The ifnull is needed because joining with NULL
    // gives NULL and group_concat skips NULLs: a column without a default would drop out of the
    // list. notnull is quoted because it is a keyword of SQLite.
    const std::string strQuery =
        "SELECT group_concat(name || ' ' || type || ' ' || \"notnull\" || ' ' ||"
        " ifnull(dflt_value, '-') || ' ' || pk, '|') FROM pragma_table_info('%s');";
    auto Columns = [&](const std::string& strTable) {
        std::string strSql = strQuery;
        strSql.replace(strSql.find("%s"), 2, strTable);
        std::string strOut;
        EXPECT_TRUE(Sql(Db(), strSql, &strOut));
        return strOut;
    };
    // The order counts as well as the names. name_key stands after the columns of version 1 and,
    // unlike the other data columns, may be NULL, so an INSERT that does not know of it still
    // works.
    EXPECT_EQ(Columns("address_record"),
              "id INTEGER 0 - 1|category INTEGER 1 0 0|private INTEGER 1 0 0|"
              "deleted INTEGER 1 0 0|archived INTEGER 1 0 0|last_name BLOB 1 - 0|"
              "last_name_reading BLOB 1 - 0|first_name BLOB 1 - 0|first_name_reading BLOB 1 - 0|"
              "title BLOB 1 - 0|company BLOB 1 - 0|company_reading BLOB 1 - 0|"
              "phone1 BLOB 1 - 0|phone2 BLOB 1 - 0|phone3 BLOB 1 - 0|phone4 BLOB 1 - 0|"
              "phone5 BLOB 1 - 0|phone1_label INTEGER 1 - 0|phone2_label INTEGER 1 - 0|"
              "phone3_label INTEGER 1 - 0|phone4_label INTEGER 1 - 0|"
              "phone5_label INTEGER 1 - 0|display_phone INTEGER 1 1 0|address BLOB 1 - 0|"
              "city BLOB 1 - 0|state BLOB 1 - 0|zip BLOB 1 - 0|country BLOB 1 - 0|"
              "custom1 BLOB 1 - 0|custom2 BLOB 1 - 0|custom3 BLOB 1 - 0|custom4 BLOB 1 - 0|"
              "note BLOB 1 - 0|name_key BLOB 0 - 0\n");
    EXPECT_EQ(Columns("memo_record"),
              "id INTEGER 0 - 1|category INTEGER 1 0 0|private INTEGER 1 0 0|"
              "deleted INTEGER 1 0 0|archived INTEGER 1 0 0|memo BLOB 1 - 0\n");
    std::string strVersion;
    // Both values are stored in the file, so the shell's own connection sees what ferry set.
    EXPECT_TRUE(Sql(Db(), "PRAGMA user_version; PRAGMA journal_mode;", &strVersion));
    EXPECT_EQ(strVersion, std::to_string(kStoreSchemaVersion) + "\nwal\n");
    std::string strIndex;
    // The test on sql leaves out the indexes SQLite makes by itself for constraints, which have no
    // SQL text. There is no ORDER BY, so the names come in the order of the schema table, and a
    // step that creates its index at another point changes this result.
    EXPECT_TRUE(Sql(Db(), "SELECT name FROM sqlite_master WHERE type = 'index' AND sql NOT NULL;",
                    &strIndex));
    EXPECT_EQ(strIndex,
              "address_record_by_name\naddress_dup_key_by_hash\naddress_record_deleted\n"
              "memo_record_deleted\naddress_dup_key_recent_by_hash\n");
}

// A database made by the first released schema (tests/data/app/schema-v1.db:
// the sample contacts and a long memo split in two, imported by that
// version) is upgraded on first use, its records kept as they were, and
// stays usable by the sqlite3 shell.
TEST_F(FerrySchemaTest, ADatabaseOfVersionOneIsUpgradedWithItsRecordsKept) {
    if (!HaveSqliteShell()) {
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    }
    const std::string strOld = std::string(FERRY_SOURCE_DIR) + "/tests/data/app/schema-v1.db";
    // Works on a copy, since the upgrade rewrites the file and the one in the source tree must
    // stay at version 1 for the next run.
    WriteFile("organiser.db", ReadFile(strOld));
    // The address columns are named because the upgrade adds name_key, which SELECT * would show
    // after it but not before. The other tables use *, so a later step that adds a column or a row
    // to one of them will fail this comparison and must adjust it.
    const std::string strRecords = std::string("SELECT ") + kAddressColumns +
                                   " FROM address_record ORDER BY id;"
                                   "SELECT * FROM memo_record ORDER BY id;"
                                   "SELECT * FROM category; SELECT * FROM phone_label;"
                                   "SELECT * FROM setting;";
    std::string strBefore;
    ASSERT_TRUE(Sql(Db(), strRecords, &strBefore));
    std::string strVersion;
    ASSERT_TRUE(Sql(Db(), "PRAGMA user_version;", &strVersion));
    // Guards the test itself: with a file already at a later version the rest would pass without
    // any upgrade taking place.
    ASSERT_EQ(strVersion, "1\n");

    // A reading command is enough to set off the upgrade.
    const CRunResult list = RunDb({"list"});
    ASSERT_EQ(list.nStatus, 0) << list.strErr;
    EXPECT_NE(list.strOut.find("(12 address records)"), std::string::npos) << list.strOut;
    std::string strAfter;
    ASSERT_TRUE(Sql(Db(), strRecords, &strAfter));
    EXPECT_EQ(strAfter, strBefore);
    ASSERT_TRUE(Sql(Db(), "PRAGMA user_version; PRAGMA journal_mode;", &strVersion));
    EXPECT_EQ(strVersion, std::to_string(kStoreSchemaVersion) + "\nwal\n");

    // The listing goes by last name, as before the upgrade.
    const auto rows = ListTsv();
    // The header row and the 12 records.
    ASSERT_EQ(rows.size(), 13u);
    // Row 0 is the header and row 1 the first record, so the first pair compared is rows 1 and 2.
    // Column 4 holds the last name. Names rise without regard to case and empty ones come at the
    // end: once one is empty, the next must be empty too.
    for (size_t i = 2; i < rows.size(); ++i) {
        const std::string& strPrev = rows[i - 1][4];
        const std::string& strThis = rows[i][4];
        EXPECT_TRUE(strPrev.empty()
                        ? strThis.empty()
                        : strThis.empty() || strcasecmp(strPrev.c_str(), strThis.c_str()) <= 0)
            << strPrev << " / " << strThis;
    }
    // The shell can still add a record, and ferry sees it.
    ASSERT_TRUE(Sql(Db(),
                    "INSERT INTO address_record (last_name, first_name, company, phone1,"
                    " phone2, phone3, phone4, phone5, phone1_label, phone2_label,"
                    " phone3_label, phone4_label, phone5_label, last_name_reading,"
                    " first_name_reading, title, company_reading, address, city, state,"
                    " zip, country, custom1, custom2, custom3, custom4, note) VALUES"
                    " ('Aardvark', 'Ann', '', '', '', '', '', '', 0, 1, 2, 4, 7, '', '',"
                    " '', '', '', '', '', '', '', '', '', '', '', '');"));
    const auto after = ListTsv();
    ASSERT_EQ(after.size(), 14u);
    // The new record sorts to the front although the INSERT gave it no name_key.
    EXPECT_EQ(after[1][4], "Aardvark");
    const CRunResult import = RunDb({"import", Sample("contacts.csv")});
    EXPECT_EQ(import.nStatus, 0) << import.strErr;
    // The header, the 12 old records, Aardvark and 12 more from the import: contacts that are
    // already there are saved a second time.
    EXPECT_EQ(ListTsv().size(), 26u);
}

}  // namespace

namespace {

using FerryCheckTest = CFerryTest;

// Opening checks only the header and the schema; a damaged record page is
// what ferry check is for, and what a command that meets one runs too.
TEST_F(FerryCheckTest, CheckReportsADamagedPageAndExitsOne) {
    // Enough records to spread the table over many pages, so that one page can be damaged while
    // the file still opens.
    std::string bytes;
    for (int i = 0; i < 3000; ++i) {
        bytes += "Last" + std::to_string(i) + ",,First,,555-" + std::to_string(i) + "\r\n";
    }
    const std::string strMany = WriteFile("many.csv", bytes);
    const struct {
        const char* pszName;
        // Damages the page at nAt of the file.
        void (*Damage)(std::string& strDb, size_t nAt);
        // What the check finds, in its report and in a command's.
        const char* pszFinding;
    } cases[] = {
        {"a page of noise",
         [](std::string& strDb, size_t nAt) {
             // Overwrites the whole page. Its first byte becomes 0, which is not a type a b-tree
             // page can have, so SQLite cannot read the page at all.
             for (size_t i = 0; i < 4096; ++i) {
                 strDb[nAt + i] = static_cast<char>((i * 37) & 0xFF);
             }
         },
         "malformed"},
        {"a cell pointer off the page",
         [](std::string& strDb, size_t nAt) {
             // A leaf page has an 8-byte header, followed by the two-byte offsets of its cells. FF
             // F0 makes the first offset 65520, far beyond a page of 4096 bytes, while the page
             // header stays valid, so the check gets further and gives a different finding.
             strDb[nAt + 8] = '\xFF';  // the first cell's offset, past the page
             strDb[nAt + 9] = '\xF0';
         },
         "out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The second case needs a new database. The log and shared-memory files must go with the
        // main file, or the new one would start beside the log of the old.
        for (const char* pszSuffix : {"", "-wal", "-shm"}) {
            std::remove((Db() + pszSuffix).c_str());
        }
        ASSERT_EQ(RunDb({"import", strMany}).nStatus, 0);
        // Shows the database intact first, so that what the check finds later comes from the
        // damage done here.
        CRunResult result = RunDb({"check"});
        EXPECT_EQ(result.nStatus, 0) << result.strErr;
        EXPECT_EQ(result.strOut, Db() + ": intact.\n");

        std::string strDb = ReadFile(Db());
        const size_t nPage = 4096;
        ASSERT_GT(strDb.size(), 8 * nPage);
        // A record page in the middle: the one holding a record of the
        // middle (the schema's other pages move as it grows).
        const size_t nRecord = strDb.find("555-1500");
        ASSERT_NE(nRecord, std::string::npos);
        // Rounds the position down to the start of its page: 30000 / 4096 gives 7, and 7 * 4096 is
        // 28672.
        c.Damage(strDb, nRecord / nPage * nPage);
        WriteFile("organiser.db", strDb);
        result = RunDb({"check"});
        EXPECT_EQ(result.nStatus, 1);
        EXPECT_TRUE(IsOneLineReason(result.strErr)) << result.strErr;
        EXPECT_NE(result.strErr.find("is damaged"), std::string::npos) << result.strErr;
        EXPECT_NE(result.strErr.find(c.pszFinding), std::string::npos) << result.strErr;
        EXPECT_EQ(result.strOut, "");
        EXPECT_TRUE(ReadFile(Db()) == strDb) << "the check changes nothing";

        // A command that reads the damaged page fails and says what the
        // check finds, rather than listing or exporting part of the table as
        // if whole; the export leaves the file it was to replace as it was.
        const std::string strEarlier = WriteFile("out.csv", "an earlier export\r\n");
        const std::string strEarlierCard = WriteFile("out.vcf", "an earlier export\r\n");
        const std::string strOne = WriteFile("one.csv", "Last1,First,,,555-1\r\nNew,Person\r\n");
        const std::string strCard =
            WriteFile("one.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:New;Person\r\nEND:VCARD\r\n");
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"list", "--tsv"},
              std::vector<std::string>{"export", Path("out.csv")},
              std::vector<std::string>{"export", Path("out.vcf")}}) {
            result = RunDb(args);
            EXPECT_EQ(result.nStatus, 1) << args[0] << ": " << result.strErr;
            EXPECT_NE(result.strErr.find("is damaged"), std::string::npos) << result.strErr;
            EXPECT_NE(result.strErr.find("ferry check"), std::string::npos) << result.strErr;
            EXPECT_NE(result.strErr.find(c.pszFinding), std::string::npos) << result.strErr;
            // Neither stdout nor stderr may hold words of success, since part of the table may
            // already have been read when the damaged page is met.
            EXPECT_EQ(result.strOut.find("records written"), std::string::npos) << result.strOut;
            EXPECT_EQ(result.strErr.find("Export complete."), std::string::npos) << result.strErr;
        }
        EXPECT_EQ(ReadFile(strEarlier), "an earlier export\r\n");
        EXPECT_EQ(ReadFile(strEarlierCard), "an earlier export\r\n");
        EXPECT_TRUE(ReadFile(Db()) == strDb) << "nothing was written to the damaged file";

        // An import reads only the records its duplicate check needs: one
        // that meets the damaged page fails with the same report and saves
        // nothing; one that does not saves, and the damage is still there
        // for the check to report.
        for (const std::string& strFile : {strOne, strCard}) {
            // The file is not compared with strDb here, because an import that succeeds writes to
            // it. The second import therefore runs on whatever the first one left.
            result = RunDb({"import", strFile});
            if (result.nStatus != 0) {
                EXPECT_EQ(result.nStatus, 1) << result.strErr;
                EXPECT_NE(result.strErr.find("ferry check"), std::string::npos) << result.strErr;
                EXPECT_NE(result.strErr.find(c.pszFinding), std::string::npos) << result.strErr;
            }
            // Runs after either outcome: a successful import must not hide the damage from the
            // check.
            result = RunDb({"check"});
            EXPECT_EQ(result.nStatus, 1);
            EXPECT_NE(result.strErr.find(c.pszFinding), std::string::npos) << result.strErr;
        }
    }
}

}  // namespace
