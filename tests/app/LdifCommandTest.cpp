// End-to-end: "ferry import FILE.ldif" and "ferry export FILE.ldif" on the
// files of tests/data/ldif, whose .records files hold what "ferry list
// --tsv" shows after each file's import; the round trip LDIF -> ferry ->
// LDIF -> ferry; and the import job's shared steps (dry run, duplicates,
// undo, options refused).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/FerryRunner.h"

namespace {

using FerryLdifTest = CFerryTest;

// Base names: each needs both a .ldif and a .records file in the corpus folder. A name added here
// also goes through the round trip below, which needs no further file.
const char* const s_apszCorpus[] = {"desktop-mail-crlf", "family-lists-lf", "damaged",
                                    "directory-crlf"};

// The corpus is read in place from the source tree, so a test must write its own files under
// Path() and not here.
std::string CorpusPath(const std::string& strName) {
    return std::string(FERRY_SOURCE_DIR) + "/tests/data/ldif/" + strName;
}

// The data rows of a --tsv listing without their Id, sorted.
std::vector<std::string> RecordsWithoutIds(const std::string& strListing) {
    std::vector<std::string> rows;
    // The first newline ends the heading row, which is thereby left out. A listing without a
    // newline gives no rows.
    size_t nStart = strListing.find('\n');
    // nStart stands on the newline before the next row. The second condition ends the loop when
    // that newline is the last character, so the end of the listing does not count as an empty
    // row.
    while (nStart != std::string::npos && nStart + 1 < strListing.size()) {
        const size_t nEnd = strListing.find('\n', nStart + 1);
        // For "Id\tName\n7\tAda\n" nStart is 7 and nEnd 13, so 5 characters from 8 on give
        // "7\tAda". If the last row has no newline, nEnd is npos, substr stops at the end of the
        // text, and the loop ends.
        const std::string strRow = strListing.substr(nStart + 1, nEnd - nStart - 1);
        // Keeps the row from its first tab on, "\tAda" in that example. Each row must hold a tab:
        // without one find gives npos and substr throws.
        rows.push_back(strRow.substr(strRow.find('\t')));
        nStart = nEnd;
    }
    // Two databases may list the same records in another order; sorting makes the comparison one
    // of contents, with duplicates still counted.
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST_F(FerryLdifTest, EachCorpusFileImportsIntoTheRecordsBesideIt) {
    for (const char* pszName : s_apszCorpus) {
        // A database for each file keeps the records of one import out of the listing of the next.
        const std::string strDb = Path(std::string(pszName) + ".db");
        const CRunResult import =
            Run({"--db", strDb, "import", CorpusPath(std::string(pszName) + ".ldif")});
        ASSERT_EQ(import.nStatus, 0) << pszName << ": " << import.strErr;
        const CRunResult list = Run({"--db", strDb, "list", "--tsv"});
        ASSERT_EQ(list.nStatus, 0) << pszName;
        // Compares the whole listing, with heading, Ids and order, so a change to the --tsv
        // columns needs the .records files changed too.
        EXPECT_EQ(list.strOut, ReadFile(CorpusPath(std::string(pszName) + ".records"))) << pszName;
    }
}

// The desktop mail client's shape: every name, e-mail address, phone and
// address part in its field, the base64 values decoded, the folded
// description whole, the list's name as the category.
TEST_F(FerryLdifTest, TheMailClientsFileFillsEveryField) {
    const CRunResult import = RunDb({"import", CorpusPath("desktop-mail-crlf.ldif")});
    ASSERT_EQ(import.nStatus, 0) << import.strErr;
    EXPECT_EQ(import.strOut, "3 records added to the address table.\n");
    const auto rows = ListTsv();
    // The UTF-8 bytes are written as escapes. A hex escape takes in every hex digit that follows,
    // so a letter from a to f right after one would need the literal split in two.
    const std::string strZoe = "\xC3\x85ngstr\xC3\xB6m";
    for (const auto& [pszColumn, pszValue] :
         std::vector<std::pair<const char*, const char*>>{{"First Name", "Zo\xC3\xAB"},
                                                          {"Company", "Nordic Widgets AB"},
                                                          {"Title", "Lead Engineer"},
                                                          {"Phone 1", "+46 8 555 0101"},
                                                          {"Phone 1 Label", "Work:"},
                                                          {"Phone 2", "+46 8 555 0102"},
                                                          {"Phone 2 Label", "Home:"},
                                                          {"Phone 3", "+46 8 555 0103"},
                                                          {"Phone 3 Label", "Fax:"},
                                                          {"Phone 4", "zoe.angstrom@example.com"},
                                                          {"Phone 4 Label", "E-Mail:"},
                                                          {"Phone 5", "+46 70 555 0105"},
                                                          {"Phone 5 Label", "Mobile:"},
                                                          {"Address", "Kungsgatan 1\\r\\nFloor 3"},
                                                          {"City", "Stockholm"},
                                                          {"Zip", "111 43"},
                                                          {"Country", "Sweden"},
                                                          {"Category", "Business"}}) {
        EXPECT_EQ(Cell(rows, "Last Name", strZoe, pszColumn), pszValue) << pszColumn;
    }
    // What has no column of its own ends up in the note under a label: the second e-mail address,
    // the pager, the nickname, the home address.
    const std::string strNote = Cell(rows, "Last Name", strZoe, "Note");
    // The listing shows a line break inside a cell as the four characters \r\n, hence the doubled
    // backslashes here; a real newline would end the row.
    for (const char* pszLine :
         {"Met at the spring trade fair.\\r\\nAsk about the new catalogue",
          "Pager: +46 70 555 0104", "E-Mail: zoe@home.example.org", "Nickname: Zo",
          "Department: Research",
          "Address (home): Lindgatan 4, L\xC3\xA4genhet 12, Uppsala, Uppsala l\xC3\xA4n, 753 20, "
          "Sweden",
          "nsAIMid: zoe_chat"}) {
        EXPECT_NE(strNote.find(pszLine), std::string::npos) << pszLine << "\n" << strNote;
    }
    // The whole note is compared: the folded text is joined again without stray blanks, and the
    // categories of the file are kept as a last line, since one of them found no place in the
    // table.
    EXPECT_EQ(Cell(rows, "Last Name", "Baker", "Note"),
              "Supplier of rope and sailcloth since the old warehouse closed; call before noon on "
              "weekdays only, never on a Friday afternoon.\\r\\nCategories: Suppliers, Business");
    // The notice about categories is expected on the error output; the exact comparison of strOut
    // above shows that it does not mix with the count.
    EXPECT_NE(import.strErr.find("1 record went to Unfiled because the table has no category of "
                                 "its name: Suppliers (1)"),
              std::string::npos)
        << import.strErr;
}

// LDIF -> ferry -> LDIF -> ferry gives the same records, and the second
// export is byte for byte the first.
TEST_F(FerryLdifTest, EveryFileRoundTripsWithTheSameRecordsAndBytes) {
    for (const char* pszName : s_apszCorpus) {
        const std::string strBase = pszName;
        // The second database gets nothing but the first export, so whatever the export loses is
        // missing there and shows in the comparison of the records.
        const std::string strDb1 = Path(strBase + "-1.db");
        const std::string strDb2 = Path(strBase + "-2.db");
        const std::string strFirst = Path(strBase + "-first.ldif");
        const std::string strSecond = Path(strBase + "-second.ldif");
        // The damaged file has to pass here too: without --strict its problems do not change the
        // exit status.
        ASSERT_EQ(Run({"--db", strDb1, "import", CorpusPath(strBase + ".ldif")}).nStatus, 0);
        const CRunResult first = Run({"--db", strDb1, "export", strFirst});
        ASSERT_EQ(first.nStatus, 0) << strBase << ": " << first.strErr;
        EXPECT_EQ(first.strErr, "") << strBase;
        const CRunResult again = Run({"--db", strDb2, "import", strFirst});
        ASSERT_EQ(again.nStatus, 0) << strBase << ": " << again.strErr;
        // Other messages are allowed on this import, but none that says something was dropped: the
        // export must not write what the import cannot take in.
        EXPECT_EQ(again.strErr.find("left out"), std::string::npos) << again.strErr;
        EXPECT_EQ(again.strErr.find("skipped"), std::string::npos) << again.strErr;
        ASSERT_EQ(Run({"--db", strDb2, "export", strSecond}).nStatus, 0);
        // EXPECT_TRUE on the comparison keeps a failure short; EXPECT_EQ would print both files in
        // full.
        EXPECT_TRUE(ReadFile(strFirst) == ReadFile(strSecond)) << strBase << ": the exports differ";
        EXPECT_EQ(RecordsWithoutIds(Run({"--db", strDb2, "list", "--tsv"}).strOut),
                  RecordsWithoutIds(Run({"--db", strDb1, "list", "--tsv"}).strOut))
            << strBase;
    }
}

TEST_F(FerryLdifTest, TheExportIsWhatTheClientReads) {
    ASSERT_EQ(RunDb({"import", CorpusPath("family-lists-lf.ldif")}).nStatus, 0);
    const std::string strFile = Path("out.ldif");
    const CRunResult result = RunDb({"export", strFile});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut,
              "3 records written to " + strFile + ", with 2 lists of their categories.\n");
    const std::string strBytes = ReadFile(strFile);
    // Each part is one entry with its closing blank line, so an attribute added, lost or moved
    // inside it breaks the match. The lines end in CRLF although the imported file has LF, and
    // each member line repeats the dn of a person's entry exactly, which is how a list refers to
    // its people.
    for (const char* pszPart :
         {"dn: cn=Ada Quill,mail=ada.quill@example.org\r\nobjectclass: top\r\nobjectclass: "
          "person\r\n"
          "objectclass: organizationalPerson\r\nobjectclass: inetOrgPerson\r\n"
          "objectclass: mozillaAbPersonAlpha\r\ngivenName: Ada\r\nsn: Quill\r\ncn: Ada Quill\r\n"
          "mail: ada.quill@example.org\r\nhomePhone: 555-0120\r\nmobile: 555-0121\r\n"
          "street: 12 Birch Lane\r\nl: Millbrook\r\nst: NY\r\npostalCode: 12545\r\nc: USA\r\n"
          "mozillaWorkUrl: http://quill.example.org/\r\nbirthmonth: 11\r\nbirthday: 02\r\n"
          "description: Nickname: Addie\r\n\r\n",
          "dn: cn=Family\r\nobjectclass: top\r\nobjectclass: groupOfNames\r\ncn: Family\r\n"
          "member: cn=Ada Quill,mail=ada.quill@example.org\r\n"
          "member: cn=Ben Quill,mail=ben.quill@example.org\r\n\r\n"}) {
        EXPECT_NE(strBytes.find(pszPart), std::string::npos) << pszPart << "\n---\n" << strBytes;
    }
    // The Family list comes before Book Club, as every record that is in
    // both names them.
    EXPECT_LT(strBytes.find("dn: cn=Family"), strBytes.find("dn: cn=Book Club"));

    // --category and --selected choose as for every export; --type ldif
    // writes LDIF whatever the name.
    const CRunResult chosen =
        RunDb({"export", Path("some.txt"), "--type", "ldif", "--selected", "2"});
    ASSERT_EQ(chosen.nStatus, 0) << chosen.strErr;
    // Only the start of the message is compared; the text stops at "1 list" and leaves the rest of
    // the line open.
    EXPECT_EQ(chosen.strOut.rfind("1 record written to " + Path("some.txt") + ", with 1 list", 0),
              0u)
        << chosen.strOut;
    // Position 0 means that the first entry opens the file, with no version line, comment or byte
    // order mark before it.
    EXPECT_EQ(ReadFile(Path("some.txt")).find("dn: cn="), 0u);
}

TEST_F(FerryLdifTest, TheImportJobsSharedStepsHoldForLdif) {
    const std::string strFile = CorpusPath("family-lists-lf.ldif");
    const CRunResult dry = RunDb({"import", strFile, "--dry-run"});
    ASSERT_EQ(dry.nStatus, 0) << dry.strErr;
    // The 5 entries are 2 lists and 3 contacts. Lists are counted as entries but do not become
    // records, which is why the imports below add 3.
    EXPECT_NE(dry.strOut.find("Entries in the file: 5 (lists: 2, of the directory itself: 0), of "
                              "them skipped: 0\n"),
              std::string::npos)
        << dry.strOut;
    EXPECT_NE(dry.strOut.find("nothing was saved"), std::string::npos) << dry.strOut;
    // ListTsv counts the heading as a row, so 1 means an empty table, and the 3 records of the
    // next import make it 4.
    EXPECT_EQ(ListTsv().size(), 1u);

    ASSERT_EQ(RunDb({"import", strFile}).nStatus, 0);
    // All three contacts are in the table already, so this import succeeds with nothing added and
    // the count stays at 4.
    const CRunResult skip = RunDb({"import", strFile, "--duplicates", "skip"});
    ASSERT_EQ(skip.nStatus, 0) << skip.strErr;
    EXPECT_EQ(ListTsv().size(), 4u);
    EXPECT_NE(skip.strOut.find("0 records added"), std::string::npos) << skip.strOut;

    // --new-categories makes the lists' names categories.
    const CRunResult created = RunDb({"import", strFile, "--new-categories"});
    ASSERT_EQ(created.nStatus, 0) << created.strErr;
    EXPECT_NE(created.strErr.find("created the categories Family, Book Club"), std::string::npos)
        << created.strErr;
    auto rows = ListTsv();
    // Without --duplicates skip the same contacts are added once more: 4 + 3 = 7 rows.
    EXPECT_EQ(rows.size(), 7u);
    // Undo takes back the latest import alone, 7 - 3 = 4 rows; the records of the first import
    // stay.
    ASSERT_EQ(RunDb({"undo"}).nStatus, 0);
    rows = ListTsv();
    EXPECT_EQ(rows.size(), 4u);
}

TEST_F(FerryLdifTest, WrongUsesAreRefused) {
    const std::string strFile = CorpusPath("family-lists-lf.ldif");
    // In each case the refused option stands at index 2, which the failure message below prints. A
    // new case has to keep that order and have at least three words.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"import", strFile, "--charset", "utf-8"},
                                               {"import", strFile, "--table", "memo"},
                                               {"import", strFile, "--order", "1,0"},
                                               {"export", Path("x.ldif"), "--fields", "Last Name"},
                                               {"export", Path("x.ldif"), "--vcard", "4.0"},
                                               {"export", Path("x.ldif"), "--table", "memo"}}) {
        const CRunResult result = RunDb(args);
        // Status 2 marks a command line that is refused; an import that starts and then fails
        // gives 1, as the two cases below show.
        EXPECT_EQ(result.nStatus, 2) << args[0] << " " << args[2] << ": " << result.strErr;
    }
    EXPECT_FALSE(Exists(Path("x.ldif")));

    // Strict: the first problem fails the import with nothing saved.
    const CRunResult strict = RunDb({"import", CorpusPath("damaged.ldif"), "--strict"});
    EXPECT_EQ(strict.nStatus, 1);
    EXPECT_NE(strict.strErr.find("stopped at the first problem (--strict); nothing was imported"),
              std::string::npos)
        << strict.strErr;
    // Only the heading is left, which covers the refused imports above as well as the strict one:
    // they all work on the same database.
    EXPECT_EQ(ListTsv().size(), 1u);

    // A file of no contact fails; --type ldif reads any name.
    const std::string strNone = WriteFile("none.txt",
                                          "# nothing\n\ndn: ou=people\nobjectclass: "
                                          "organizationalUnit\nou: people\n");
    // The text is well-formed LDIF, but its one entry is an organizational unit and not a person.
    // The name ends in .txt, so --type has to say how to read it.
    const CRunResult none = RunDb({"import", strNone, "--type", "ldif"});
    EXPECT_EQ(none.nStatus, 1);
    EXPECT_NE(none.strErr.find("no LDIF entry of a contact found in " + strNone), std::string::npos)
        << none.strErr;
}

}  // namespace
