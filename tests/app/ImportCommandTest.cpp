// End-to-end: "ferry import" against temporary databases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/FerryRunner.h"

namespace {

using FerryImportTest = CFerryTest;

// ListTsv puts the header first, so 13 rows count as 12 records. A listing without rows gives 0
// instead of -1, and so does a header alone, which is why tests that index rows[1] assert the
// count first.
int DataRows(const std::vector<std::vector<std::string>>& rows) {
    return rows.empty() ? 0 : static_cast<int>(rows.size()) - 1;
}

// Imports a sample into a fresh database and reads it back through both forms of the list command.
// Records are looked up by last name, so the checks don't depend on the order in which the rows
// are listed.
TEST_F(FerryImportTest, SampleContactsArriveWithEveryFieldAndFlag) {
    const CRunResult result = RunDb({"import", Sample("contacts.csv")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut, "12 records added to the address table.\n");
    EXPECT_EQ(result.strErr, "");

    const auto rows = ListTsv();
    EXPECT_EQ(DataRows(rows), 12);
    EXPECT_EQ(Cell(rows, "Last Name", "Abernathy", "Company"), "Hartley, Marsh & Co.");
    // The TSV listing writes a line break inside a field as the four visible characters \r\n, so
    // that a record stays on one line. The doubled backslashes here match those characters, not a
    // real carriage return and line feed.
    EXPECT_EQ(Cell(rows, "Last Name", "Abernathy", "Note"),
              "Prefers email before 10 a.m.\\r\\nAssistant: Tom (ext. 212)");
    EXPECT_EQ(Cell(rows, "Last Name", "Abernathy", "Category"), "Business");
    EXPECT_EQ(Cell(rows, "Last Name", "Abernathy", "Phone 4"), "grace.abernathy@example.com");
    EXPECT_EQ(Cell(rows, "Last Name", "Abernathy", "Phone 4 Label"), "E-Mail:");
    EXPECT_EQ(Cell(rows, "Last Name", "Delacroix", "Company"), "\"Bright Ideas\" Lighting, Inc.");
    EXPECT_EQ(Cell(rows, "Last Name", "Lindqvist", "Note"),
              "Ships parcels on Tuesdays only.\\r\\nGate code: 4417\\r\\nAsk for the loading dock, "
              "not reception.");
    EXPECT_EQ(Cell(rows, "Last Name", "Ferreira", "Private"), "1");
    EXPECT_EQ(Cell(rows, "Last Name", "Ferreira", "Display Phone"), "2");
    EXPECT_EQ(Cell(rows, "Last Name", "Nakamura", "Private"), "0");
    EXPECT_EQ(Cell(rows, "Last Name", "Nakamura", "Category"), "QuickList");
    EXPECT_EQ(Cell(rows, "Last Name", "Haddad", "Category"), "Unfiled");

    const CRunResult listing = RunDb({"list"});
    ASSERT_EQ(listing.nStatus, 0);
    EXPECT_NE(listing.strOut.find("Abernathy"), std::string::npos);
    EXPECT_NE(listing.strOut.find("(12 address records)"), std::string::npos);
}

// One import of a small file: the bytes to write, the name that carries the extension, and the
// options that follow the file on the command line. nStatus also decides how pszOut is compared.
struct FormatCase {
    const char* pszName;
    const char* pszFile;
    std::string strBytes;
    std::vector<std::string> extra;
    int nStatus;
    const char* pszOut;  // expected stdout (success) or a part of stderr (failure)
};

TEST_F(FerryImportTest, EachFormatByExtensionOrByType) {
    // Jane Doe is imported into one database again and again: from the
    // second time on the import says it found her there.
    const std::string strAgain =
        "1 record added to the address table.\n"
        "1 duplicate found: added all the same (--duplicates skip or merge would not add it).\n"
        "  record 1 of the file is record 1 (Doe, Jane): added all the same\n";
    const FormatCase cases[] = {
        {"csv by extension",
         "a.csv",
         "Doe,,Jane\n",
         {},
         0,
         "1 record added to the address table.\n"},
        {"tab by extension", "a.tab", "Doe\t\tJane\n", {}, 0, strAgain.c_str()},
        // Every pattern of the tab-separated type counts, not only its first.
        {"tsv by its second pattern", "a.tsv", "Doe\t\tJane\n", {}, 0, strAgain.c_str()},
        {"tsv with --type", "b.tsv", "Doe\t\tJane\n", {"--type", "tsv"}, 0, strAgain.c_str()},
        {"csv under another name", "c.dat", "Doe,,Jane\n", {"--type", "csv"}, 0, strAgain.c_str()},
        {"text into memos",
         "m.txt",
         "Shopping\nmilk\n",
         {"--table", "memo"},
         0,
         "1 memo added to the memo table.\n"},
        {"txt is no address type", "a.txt", "Doe,,Jane\n", {}, 1, "give --type"},
        {"text never into addresses",
         "b.txt",
         "Doe\n",
         {"--type", "text", "--table", "address"},
         2,
         "memo table"},
        {"text alone goes to the memo table",
         "c.txt",
         "Doe\n",
         {"--type", "text"},
         0,
         "1 memo added to the memo table.\n"},
        {"vcard by extension",
         "a.vcf",
         "BEGIN:VCARD\nN:Doe;Jane\nEND:VCARD\n",
         {},
         0,
         strAgain.c_str()},
        {"vcard only into addresses",
         "b.vcf",
         "BEGIN:VCARD\n",
         {"--table", "memo"},
         2,
         "address table"},
        {"no extension", "noext", "Doe\n", {}, 1, "give --type"},
    };
    for (const FormatCase& c : cases) {
        std::vector<std::string> args = {"import", WriteFile(c.pszFile, c.strBytes)};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const CRunResult result = RunDb(args);
        EXPECT_EQ(result.nStatus, c.nStatus) << c.pszName << ": " << result.strErr;
        if (c.nStatus == 0) {
            EXPECT_EQ(result.strOut, c.pszOut) << c.pszName;
        } else {
            EXPECT_NE(result.strErr.find(c.pszOut), std::string::npos)
                << c.pszName << ": " << result.strErr;
            EXPECT_EQ(result.strErr.rfind("ferry: ", 0), 0u) << c.pszName;
        }
    }
    const auto rows = ListTsv();
    ASSERT_EQ(DataRows(rows), 6);
    for (size_t r = 1; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r][4], "Doe");
        EXPECT_EQ(rows[r][6], "Jane");
    }
    const auto memos = ListTsv("memo");
    ASSERT_EQ(DataRows(memos), 2);
    EXPECT_EQ(memos[1][4], "Shopping\\r\\nmilk");
    EXPECT_EQ(memos[2][4], "Doe");
}

// The template alone decides where each column goes, since no --order is given. The checks cover
// the three things it can supply: a field taken from a column, a phone label, and fixed text
// placed on a line of its own after the imported note.
TEST_F(FerryImportTest, TemplateMapsColumnsLabelsAndLiterals) {
    const CRunResult result = RunDb(
        {"import", Sample("team-phones.csv"), "--template", Sample("templates/phone-list.csv")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut, "4 records added to the address table.\n");
    const auto rows = ListTsv();
    EXPECT_EQ(DataRows(rows), 4);
    EXPECT_EQ(Cell(rows, "Last Name", "Quinlan", "First Name"), "Ava");
    EXPECT_EQ(Cell(rows, "Last Name", "Quinlan", "Company"), "Northwind Robotics");
    EXPECT_EQ(Cell(rows, "Last Name", "Quinlan", "Phone 1"), "555-0161");
    EXPECT_EQ(Cell(rows, "Last Name", "Quinlan", "Phone 1 Label"), "Work:");
    EXPECT_EQ(Cell(rows, "Last Name", "Quinlan", "Phone 2"), "555-0162");
    EXPECT_EQ(Cell(rows, "Last Name", "Quinlan", "Phone 2 Label"), "Mobile:");
    EXPECT_EQ(Cell(rows, "Last Name", "Quinlan", "Phone 3 Label"), "E-Mail:");
    EXPECT_EQ(Cell(rows, "Last Name", "Quinlan", "Note"),
              "Team lead, night shift\\r\\n(from the team phone list)");
    EXPECT_EQ(Cell(rows, "Last Name", "Villanueva", "Display Phone"), "2");
    EXPECT_EQ(Cell(rows, "Last Name", "Tanaka", "Note"),
              "On leave until June.\\r\\nCovering: Jonah\\r\\n(from the team phone list)");
}

TEST_F(FerryImportTest, SavedOrderOfAnEarlierImportIsUsedPerUser) {
    const std::string strFile = WriteFile("two.csv", "Smith,John,\"\"\n");
    // Column 0 into First Name, column 1 into the last-name reading.
    CRunResult result = RunDb({"import", strFile, "--order", "2,0|1,0|0,0"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    result = RunDb({"import", strFile});  // user 1 again: the saved order
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    result = RunDb({"--user", "2", "import", strFile});  // another user: table order
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    result = RunDb({"--user", "0", "import", strFile, "--order", "2,0|1,0|0,0"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    result = RunDb({"--user", "0", "import", strFile});  // no user: nothing was saved for it
    ASSERT_EQ(result.nStatus, 0) << result.strErr;

    const auto rows = ListTsv();
    ASSERT_EQ(DataRows(rows), 5);
    int nSwapped = 0;
    int nPlain = 0;
    for (size_t r = 1; r < rows.size(); ++r) {
        if (rows[r][6] == "Smith" && rows[r][5] == "John" && rows[r][4].empty()) {
            ++nSwapped;
        } else if (rows[r][4] == "Smith" && rows[r][5].empty()) {
            ++nPlain;
        }
    }
    EXPECT_EQ(nSwapped, 3);  // the two --order imports and user 1's second one
    // User 2, and user 0 without --order: the table's order, with the reading
    // field unticked (column 1 holds no reading).
    EXPECT_EQ(nPlain, 2);
}

// An order that moves a field onto a column no record has would import an
// empty value and, saved, empty that field in every later import.
// A saved order made on a 6-column file once gave "1 record added" and an
// empty record (or 0 memos) on a 3-column file: its fields stood on columns
// the file does not have. Those fields take the table's order, and the
// import says so.
TEST_F(FerryImportTest, ASavedOrderFromAWiderFileFallsBackToTheTableOrder) {
    const std::string strWide = WriteFile("wide.csv", "x,x,x,x,0,A memo from the sixth column\n");
    CRunResult result = RunDb({"import", strWide, "--table", "memo", "--order", "5,0|4,0|3,1"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strErr.find("more columns"), std::string::npos) << result.strErr;

    const std::string strNarrow = WriteFile("narrow.csv", "A memo of its own,0,Business\n");
    result = RunDb({"import", strNarrow, "--table", "memo"});
    EXPECT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut, "1 memo added to the memo table.\n");
    EXPECT_NE(result.strErr.find("saved field order was made for a file with more columns"),
              std::string::npos)
        << result.strErr;
    const auto memos = ListTsv("memo");
    ASSERT_EQ(DataRows(memos), 2);
    EXPECT_NE(memos[2][4].find("A memo of its own"), std::string::npos) << memos[2][4];
}

// A UTF-16 file that ends in an odd byte (cut short half way through a
// character) once imported without a word about the byte it left out.
TEST_F(FerryImportTest, AnOddLastByteOfAUtf16FileIsReported) {
    const std::string strFile =
        std::string(FERRY_SOURCE_DIR) + "/tests/data/import/utf16-odd-last-byte.csv";
    const CRunResult result = RunDb({"import", strFile});
    EXPECT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strOut.find("2 records added to the address table.\n"), std::string::npos);
    EXPECT_NE(result.strErr.find("ends in an odd byte, half a UTF-16 character"), std::string::npos)
        << result.strErr;
    const CRunResult whole = RunDb({"import", Sample("contacts.csv")});
    EXPECT_EQ(whole.strErr.find("odd byte"), std::string::npos) << whole.strErr;
}

// A quote that is never closed swallowed the rest of the file into one cut
// value without a word; the import now says where the quote opened.
TEST_F(FerryImportTest, AnUnclosedQuoteIsReportedWhereItOpened) {
    const std::string strFile =
        WriteFile("unclosed.csv", "Ng,Anh\nLe,\"Binh,555-0101\nTran,Chi\nPham,Dung\n");
    const CRunResult result = RunDb({"import", strFile});
    EXPECT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strErr.find("the quote that opens column 2 of record 2 is never closed"),
              std::string::npos)
        << result.strErr;
    const CRunResult whole = RunDb({"import", Sample("contacts.csv")});
    EXPECT_EQ(whole.strErr.find("never closed"), std::string::npos) << whole.strErr;
}

TEST_F(FerryImportTest, OrderOntoAColumnNoRecordHasIsRefused) {
    const std::string strFile = WriteFile("two.csv", "Smith,John\n");
    CRunResult result = RunDb({"import", strFile, "--order", "2,0|1,0|0,0"});
    EXPECT_EQ(result.nStatus, 2);
    EXPECT_NE(result.strErr.find("bad --order: item 1 puts the field 'Last Name' on column 2, "
                                 "but no record of"),
              std::string::npos)
        << result.strErr;
    EXPECT_NE(result.strErr.find("has more than 2 columns"), std::string::npos);
    EXPECT_EQ(DataRows(ListTsv()), 0);
    // Nothing was saved: the next import takes the table order.
    result = RunDb({"import", strFile});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    const auto rows = ListTsv();
    ASSERT_EQ(DataRows(rows), 1);
    EXPECT_EQ(rows[1][4], "Smith");
    // A field left on its own column passes, whatever the file holds.
    result = RunDb({"import", strFile, "--order", "0,0|1,0|2,1"});
    EXPECT_EQ(result.nStatus, 0) << result.strErr;
}

// The command arranges the dialog's rows as a user would: a column that
// only a later record has is reached by stepping to it, and a far row by
// dragging through the rows on view.
TEST_F(FerryImportTest, OrderReachesAFarColumnOfALaterRecord) {
    std::string strBytes = "Short,One\n";
    std::string strWide;
    for (int c = 0; c < 40; ++c) {
        strWide += (c > 0 ? "," : "") + std::string("w") + std::to_string(c);
    }
    strBytes += strWide + "\nLast,Three\n";
    const std::string strFile = WriteFile("wide.csv", strBytes);
    // Last Name from column 35, First Name not imported.
    CRunResult result = RunDb({"import", strFile, "--order", "35,0|1,0|2,1"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    // The columns the order leaves to no field are said, the first ten of them.
    EXPECT_EQ(result.strOut,
              "3 records added to the address table.\n19 values in columns no field takes were "
              "left out (columns 1, 3, 25, 26, 27, 28, 29, 30, 31, 32, ...); --dry-run shows "
              "where each column goes.\n");
    auto rows = ListTsv();
    ASSERT_EQ(DataRows(rows), 3);
    int nWide = 0;
    for (size_t r = 1; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r][6], "") << "First Name is not imported";
        nWide += rows[r][4] == "w35" ? 1 : 0;
    }
    EXPECT_EQ(nWide, 1);
    // The order was saved: the next import of the same file takes it.
    result = RunDb({"import", strFile});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    rows = ListTsv();
    nWide = 0;
    for (size_t r = 1; r < rows.size(); ++r) {
        nWide += rows[r][4] == "w35" ? 1 : 0;
    }
    EXPECT_EQ(nWide, 2);
}

TEST_F(FerryImportTest, OrderRearrangesWhatATemplateMapped) {
    // The template maps the file into the table's order; --order then moves
    // the fields the template filled, as a drag in the dialog would.
    const CRunResult result = RunDb({"import", Sample("team-phones.csv"), "--template",
                                     Sample("templates/phone-list.csv"), "--order", "2,0|1,0|0,0"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    const auto rows = ListTsv();
    ASSERT_EQ(DataRows(rows), 4);
    EXPECT_EQ(Cell(rows, "First Name", "Quinlan", "Last Name"), "Ava");
}

TEST_F(FerryImportTest, FullTableStopsTheImportAndKeepsWhatFits) {
    ASSERT_EQ(RunDb({"config", "set", "max-records", "5"}).nStatus, 0);  // creates the database
    CRunResult result = RunDb({"import", Sample("contacts.csv")});
    EXPECT_EQ(result.nStatus, 3) << result.strErr;
    EXPECT_EQ(result.strOut, "5 records added to the address table.\n");
    EXPECT_NE(result.strErr.find("maximum number of\nrecords has been reached"), std::string::npos)
        << result.strErr;
    // After the module's message the host says what it can do about it.
    EXPECT_NE(result.strErr.find("ferry: the import stopped early: the address table is full at "
                                 "its limit of 5 records; the 5 records added before it are "
                                 "saved. To import more, raise the limit with 'ferry config set "
                                 "max-records NUMBER' (-1 for no limit), remove this import with "
                                 "'ferry undo' and import the file again\n"),
              std::string::npos)
        << result.strErr;
    EXPECT_EQ(DataRows(ListTsv()), 5);

    result = RunDb({"import", Sample("contacts.csv")});
    EXPECT_EQ(result.nStatus, 3);
    EXPECT_EQ(result.strOut, "0 records added to the address table.\n");
    EXPECT_NE(result.strErr.find("limit of 5 records; nothing was added. To import more"),
              std::string::npos)
        << result.strErr;
    EXPECT_EQ(DataRows(ListTsv()), 5);

    // The advice works: the import that added nothing is no import to undo.
    ASSERT_EQ(RunDb({"config", "set", "max-records", "-1"}).nStatus, 0);
    ASSERT_EQ(RunDb({"undo"}).nStatus, 0);
    EXPECT_EQ(DataRows(ListTsv()), 0);
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    EXPECT_EQ(DataRows(ListTsv()), 12);
}

// One memo too long for a single record raises a question, which is answered by --no, by --yes and
// by nobody. The runs share a database, so the cancelled one comes first, while an empty memo
// table can still prove that it stored nothing.
TEST_F(FerryImportTest, MemoSplitAnsweredBothWaysAndByDefault) {
    CRunResult result = RunDb({"import", Sample("long-memo.txt"), "--table", "memo", "--no"});
    EXPECT_EQ(result.nStatus, 3) << result.strErr;
    EXPECT_EQ(result.strOut, "0 memos added to the memo table.\n");
    EXPECT_NE(result.strErr.find("broken up into 2 separate memos"), std::string::npos);
    EXPECT_NE(result.strErr.find("[answered Cancel: --no]"), std::string::npos);
    EXPECT_EQ(DataRows(ListTsv("memo")), 0);

    result = RunDb({"import", Sample("long-memo.txt"), "--table", "memo", "--yes"});
    EXPECT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut, "2 memos added to the memo table.\n");
    EXPECT_NE(result.strErr.find("[answered OK: --yes]"), std::string::npos);
    auto memos = ListTsv("memo");
    ASSERT_EQ(DataRows(memos), 2);
    // Each part starts with a numbered title line, and in the first part the memo's own text
    // follows directly after it. Only the beginnings are compared, so the point at which the text
    // is cut is not fixed here.
    EXPECT_EQ(memos[1][4].rfind("Garden journal, 1\\r\\nGarden journal, spring planting", 0), 0u);
    EXPECT_EQ(memos[2][4].rfind("Garden journal, 2\\r\\n", 0), 0u);

    // No terminal and no answer: the default button, and a word that says so.
    result = RunDb({"import", Sample("long-memo.txt"), "--table", "memo"});
    EXPECT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strErr.find("no terminal to ask: took the default answer, OK"),
              std::string::npos);
    // The two memos from the --yes run are still in the table, so the default answer brings the
    // total to 2 + 2 = 4.
    EXPECT_EQ(DataRows(ListTsv("memo")), 4);
}

// The category given on the command line replaces the ones in the file: without it the same sample
// arrives as Business, QuickList and Unfiled. The name is matched without regard to case, and the
// listing shows the stored spelling, so "personal" comes back as "Personal".
TEST_F(FerryImportTest, NamedCategoryTakesTheImportedRecords) {
    CRunResult result = RunDb({"import", Sample("contacts.csv"), "--category", "personal"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    const auto rows = ListTsv();
    ASSERT_EQ(DataRows(rows), 12);
    for (size_t r = 1; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r][1], "Personal") << rows[r][4];
    }
    result = RunDb(
        {"import", Sample("long-memo.txt"), "--table", "memo", "--category", "Business", "--yes"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    const auto memos = ListTsv("memo");
    ASSERT_EQ(DataRows(memos), 2);
    EXPECT_EQ(memos[1][1], "Business");
    EXPECT_EQ(memos[2][1], "Business");
}

TEST_F(FerryImportTest, DosCharacterSetIsConverted) {
    // 0x82 is e-acute in code page 850 and 0xE9 in 1252.
    UseAnsiCodePage("1252");
    CRunResult result =
        RunDb({"import", WriteFile("dos.csv", "Caf\x82,,Ren\x82\n"), "--charset", "dos"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    const auto rows = ListTsv();
    ASSERT_EQ(DataRows(rows), 1);
    EXPECT_EQ(rows[1][4], "Caf\xC3\xA9");
    EXPECT_EQ(rows[1][6], "Ren\xC3\xA9");
}

TEST_F(FerryImportTest, ALongJapaneseTitleIsCutAtACharacterBoundary) {
    UseAnsiCodePage("65001");
    std::string strTitle;
    for (int i = 0; i < 300; ++i) {
        strTitle += "\xE5\xB1\xB1";  // a kanji, three bytes
    }
    const std::string strFile =
        WriteFile("jp.csv",
                  "Last Name,First Name,Job Title\r\n\xE5\xB1\xB1\xE7\x94\xB0,"
                  "\xE5\xA4\xAA\xE9\x83\x8E," +
                      strTitle + "\r\n");
    const CRunResult result = RunDb({"import", strFile});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE((result.strOut + result.strErr)
                  .find("1 value was cut to its field's length:\n  record 1, column 3 \"Job "
                        "Title\" -> Title: "),
              std::string::npos)
        << result.strOut << result.strErr;
    const auto rows = ListTsv();
    ASSERT_EQ(DataRows(rows), 1);
    const std::string strStored = Cell(rows, "Last Name", "\xE5\xB1\xB1\xE7\x94\xB0", "Title");
    ASSERT_FALSE(strStored.empty());
    EXPECT_LT(strStored.size(), strTitle.size());
    EXPECT_EQ(strStored.size() % 3, 0u) << "cut inside a character";
    EXPECT_EQ(strStored, strTitle.substr(0, strStored.size()));
}

TEST_F(FerryImportTest, EveryCharacterSetOfTheBoxIsTheFilesUnderUtf8) {
    // The command's own page is UTF-8: each set names the file's bytes.
    UseAnsiCodePage("65001");
    struct Case {
        const char* pszCharSet;
        std::string strFile;
        std::string strStored;
    };
    const Case cases[] = {
        {"dos", "Caf\x82\n", "Caf\xC3\xA9"},
        {"ansi", "Caf\xE9 \x80\n", "Caf\xC3\xA9 \xE2\x82\xAC"},
        {"mac", "Caf\x8E \x80\n", "Caf\xC3\xA9 \xC3\x84"},
        {"utf-8", "Caf\xC3\xA9\n", "Caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCharSet);
        const std::string strDb = Path(std::string(c.pszCharSet) + ".db");
        CRunResult result = Run(
            {"--db", strDb, "import", WriteFile("in.csv", c.strFile), "--charset", c.pszCharSet});
        ASSERT_EQ(result.nStatus, 0) << result.strErr;
        result = Run({"--db", strDb, "list", "--tsv"});
        EXPECT_NE(result.strOut.find("\t" + c.strStored + "\t"), std::string::npos)
            << result.strOut;
    }
}

}  // namespace

namespace {

// A dry run keeps only the records its preview shows, yet counts every one,
// skips what the import would skip, and shows the first records whether
// they were kept or are still in the table.
TEST_F(FerryImportTest, ADryRunShowsTheFirstRecordsAndCountsThemAll) {
    struct Case {
        int nRecords;
        const char* pszPolicy;
        int nWouldAdd;
    };
    for (const Case& c : {Case{9, "add", 9}, Case{9, "skip", 8}, Case{2, "add", 2}}) {
        SCOPED_TRACE(std::to_string(c.nRecords) + " " + c.pszPolicy);
        std::string strCsv;
        for (int n = 1; n <= c.nRecords; ++n) {
            // Record 7 is the person of record 2 again.
            const int nPerson = n == 7 ? 2 : n;
            strCsv +=
                "Name" + std::to_string(nPerson) + ",,First" + std::to_string(nPerson) + "\r\n";
        }
        const std::string strFile = WriteFile("people.csv", strCsv);
        const CRunResult run =
            RunDb({"import", strFile, "--dry-run", "--duplicates", c.pszPolicy, "--header", "no"});
        ASSERT_EQ(run.nStatus, 0) << run.strErr;
        std::string strShown;
        for (int n = 1; n <= std::min(c.nRecords, 5); ++n) {
            strShown += "  Record " + std::to_string(n) + ":\n    Last Name: Name" +
                        std::to_string(n) + "\n    First Name: First" + std::to_string(n) + "\n";
        }
        EXPECT_NE(run.strOut.find("First records as they would be stored:\n" + strShown),
                  std::string::npos)
            << run.strOut;
        EXPECT_EQ(run.strOut.find("  Record 6:"), std::string::npos) << run.strOut;
        EXPECT_NE(run.strOut.find("Dry run: the import would add " + std::to_string(c.nWouldAdd) +
                                  " records to the address "
                                  "table; nothing was saved."),
                  std::string::npos)
            << run.strOut;
        EXPECT_EQ(RunDb({"list"}).strOut.find("Name1"), std::string::npos);
    }
}

}  // namespace
