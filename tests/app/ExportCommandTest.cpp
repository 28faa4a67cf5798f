// End-to-end: "ferry export", and export/import round trips through the command.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include <string>
#include <vector>

#include "tests/app/FerryRunner.h"

namespace {

using FerryExportTest = CFerryTest;

struct ExportCase {
    const char* pszName;
    const char* pszFile;
    std::vector<std::string> args;
    std::string strBytes;
    const char* pszOut;
};

TEST_F(FerryExportTest, EachFormatByteForByte) {
    // Doe is imported before Adams, yet the cases below expect Adams first, so a file written in
    // import order would fail. Adams has no phone number, which gives each format an empty value
    // to write.
    ASSERT_EQ(
        RunDb({"import", WriteFile("in.csv", "Doe,,Jane,,,,,555-0101\nAdams,,Ann\n")}).nStatus, 0);
    // Both lines become a single memo, as the "1 memo written to " cases below show. The line end
    // after "world" is not kept as part of the text.
    ASSERT_EQ(RunDb({"import", WriteFile("in.txt", "Hello\nworld\n"), "--table", "memo"}).nStatus,
              0);
    // An empty value depends on the format: the comma-separated file writes it as a pair of
    // quotes, the tab-separated one as nothing at all. So with only the Work field, the record of
    // Adams is a bare CR LF in the tsv case. Labels in --fields match whatever their case and with
    // a space after the comma, and the columns come out in the order asked for.
    const ExportCase cases[] = {
        {"csv, chosen fields, last-name order",
         "out.csv",
         {"--fields", "Last Name, first name,WORK"},
         "\"Adams\",\"Ann\",\"\"\r\n\"Doe\",\"Jane\",\"555-0101\"\r\n",
         "2 records written to "},
        {"tab-separated: nothing for an empty value",
         "out.tab",
         {"--fields", "First Name,Last Name,Work"},
         "\"Ann\"\t\"Adams\"\t\r\n\"Jane\"\t\"Doe\"\t\"555-0101\"\r\n",
         "2 records written to "},
        {"tsv needs --type",
         "out.tsv",
         {"--type", "tsv", "--fields", "Work"},
         "\r\n\"555-0101\"\r\n",
         "2 records written to "},
        {"plain text memo: each field on a line, a blank line after the record",
         "memo.txt",
         {"--table", "memo"},
         "Hello\r\nworld\r\n0\r\nUnfiled\r\n\r\n",
         "1 memo written to "},
        {"csv memo, every field",
         "memo.csv",
         {"--table", "memo"},
         "\"Hello\r\nworld\",\"0\",\"Unfiled\"\r\n",
         "1 memo written to "},
    };
    for (const ExportCase& c : cases) {
        std::vector<std::string> args = {"export", Path(c.pszFile)};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CRunResult result = RunDb(args);
        // A failed export ends the whole test here, because comparing its file would only add a
        // second, misleading failure.
        ASSERT_EQ(result.nStatus, 0) << c.pszName << ": " << result.strErr;
        EXPECT_EQ(ReadFile(Path(c.pszFile)), c.strBytes) << c.pszName;
        // The path in the message is the full one that was passed in, so it is joined on at run
        // time; the case holds just the words before it.
        EXPECT_EQ(result.strOut, std::string(c.pszOut) + Path(c.pszFile) + ".\n") << c.pszName;
        // The closing message goes to standard error even on success, so text there does not by
        // itself mean that an export failed.
        EXPECT_EQ(result.strErr, "Export complete.\n") << c.pszName;
    }
}

TEST_F(FerryExportTest, WholeTableInTableOrderReplacesTheFile) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    // The file exists beforehand with other bytes, which tells replacing its content apart from
    // appending to it.
    const std::string strOut = WriteFile("all.csv", "old content that must go\n");
    const CRunResult result = RunDb({"export", strOut});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    const std::string strBytes = ReadFile(strOut);
    EXPECT_EQ(strBytes.find("old content"), std::string::npos);
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with". The same idiom is used in the tests below.
    EXPECT_EQ(
        strBytes.rfind(
            "\"Abernathy\",\"\",\"Grace\",\"\",\"Office Manager\",\"Hartley, Marsh & Co.\"", 0),
        0u);
    // The line break inside the quoted note is written as CR LF, just like the one that ends the
    // record; only the quotes tell them apart. The match runs through the last two columns to the
    // record's end.
    EXPECT_NE(strBytes.find("\"Prefers email before 10 a.m.\r\nAssistant: Tom (ext. "
                            "212)\",\"0\",\"Business\"\r\n"),
              std::string::npos);
}

TEST_F(FerryExportTest, PrivateRecordsFollowThePreference) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    // This first export runs with no preference stored, and it must include Ferreira. It is the
    // baseline for the smaller count after the setting is added.
    CRunResult result = RunDb({"export", Path("shown.csv"), "--fields", "Last Name"});
    ASSERT_EQ(result.nStatus, 0);
    EXPECT_EQ(result.strOut, "12 records written to " + Path("shown.csv") + ".\n");
    EXPECT_NE(ReadFile(Path("shown.csv")).find("\"Ferreira\""), std::string::npos);
    // The check comes only now, so the part above is still tested on a machine without the shell.
    // GTEST_SKIP returns from the test at once.
    if (!HaveSqliteShell()) {
        GTEST_SKIP() << "the sqlite3 shell is needed to change the preference";
    }
    // RunDb waits for its command to end, so no ferry process from this test has the database open
    // while the row is added, and the next command starts with it in place.
    ASSERT_TRUE(Sql(Db(), "INSERT INTO setting VALUES ('Preferences', 'Private', '0')"));
    result = RunDb({"export", Path("hidden.csv"), "--fields", "Last Name"});
    ASSERT_EQ(result.nStatus, 0);
    // 12 records before and 9 now: three are held back, and Ferreira is one of them.
    EXPECT_EQ(result.strOut, "9 records written to " + Path("hidden.csv") + ".\n");
    EXPECT_EQ(ReadFile(Path("hidden.csv")).find("\"Ferreira\""), std::string::npos);
}

TEST_F(FerryExportTest, BadFieldsAndUnwritableFilesAreRefused) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    // Status 2 stands for a mistake in the arguments, and status 1 for an export that could not be
    // carried out. The message must also list the valid labels, beginning with Last Name.
    CRunResult result = RunDb({"export", Path("x.csv"), "--fields", "Last Name,Shoe Size"});
    EXPECT_EQ(result.nStatus, 2);
    EXPECT_NE(result.strErr.find("no field is labelled 'Shoe Size'; the fields are: Last Name"),
              std::string::npos)
        << result.strErr;
    // "City" and "city" name the same field because case is ignored, so this counts as naming one
    // field twice.
    result = RunDb({"export", Path("x.csv"), "--fields", "City,city"});
    EXPECT_EQ(result.nStatus, 2);
    EXPECT_NE(result.strErr.find("twice"), std::string::npos);
    result = RunDb({"export", Path("no/such/folder/x.csv")});
    EXPECT_EQ(result.nStatus, 1);
    EXPECT_NE(result.strErr.find("ferry: Export error: "), std::string::npos) << result.strErr;
    // The extension .txt settles the format for a memo, as the first test shows, but not for the
    // address table, where the type has to be given.
    result = RunDb({"export", Path("x.txt"), "--table", "address"});
    EXPECT_EQ(result.nStatus, 1);
    EXPECT_NE(result.strErr.find("give --type"), std::string::npos) << result.strErr;
    // On Linux /dev/full can be opened, but writing to it fails with "no space left". The failure
    // therefore shows up only when data is written, and must still give status 1. The name has no
    // extension, hence --type.
    result = RunDb({"export", "/dev/full", "--type", "csv"});
    EXPECT_EQ(result.nStatus, 1) << "a full disk is not success";
    EXPECT_NE(result.strErr.find("Export Error: Unable to open file for export."),
              std::string::npos)
        << result.strErr;
}

// A memo's line breaks leave as one CR LF each and come back as they were,
// and a file that the older exports wrote (CR CR LF) imports the same.
TEST_F(FerryExportTest, MemoTextRoundTripKeepsEachLineBreakSingle) {
    // The memo has an empty line in the middle, so a conversion that merges or doubles line breaks
    // changes the number of lines.
    ASSERT_EQ(RunDb({"import", WriteFile("in.txt", "first line\nsecond line\n\nlast\n"), "--table",
                     "memo"})
                  .nStatus,
              0);
    // Choosing only the Memo field keeps the other columns out, so the file is just the text and
    // the blank line that closes the record.
    CRunResult result = RunDb({"export", Path("memo.txt"), "--table", "memo", "--fields", "Memo"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    // Of the two CR LF pairs after "last", the first ends the field's line and the second is the
    // blank line after the record.
    EXPECT_EQ(ReadFile(Path("memo.txt")), "first line\r\nsecond line\r\n\r\nlast\r\n\r\n");
    const std::string strSecondDb = Path("second.db");
    // The first text is what the export above has just written. The second has CR CR LF for the
    // breaks inside the memo, and both must be stored with the same line breaks.
    for (const char* pszBytes : {"first line\r\nsecond line\r\n\r\nlast\r\n\r\n",
                                 "first line\r\r\nsecond line\r\r\n\r\r\nlast\r\n\r\n"}) {
        const std::string strFile = WriteFile("back.txt", pszBytes);
        // Each pass needs an empty database. Otherwise the second search could find the memo left
        // by the first pass and succeed whatever the second import did. On the first pass there is
        // nothing to remove, and the result is ignored.
        std::remove(strSecondDb.c_str());
        result = Run({"--db", strSecondDb, "import", strFile, "--table", "memo"});
        ASSERT_EQ(result.nStatus, 0) << result.strErr;
        const CRunResult back = Run({"--db", strSecondDb, "list", "--table", "memo", "--tsv"});
        // The listing keeps a record on one line by writing a break as the visible characters
        // \r\n, which is why the backslashes are doubled here. An extra CR would show as a further
        // \r and the search would fail.
        EXPECT_NE(back.strOut.find("first line\\r\\nsecond line\\r\\n\\r\\nlast"),
                  std::string::npos)
            << back.strOut;
    }
}

// A folder is no name to export to: the dialog opens it and takes no file.
TEST_F(FerryExportTest, AFolderIsNotTakenAsTheFile) {
    // The type is given so that the missing extension cannot be the reason for the refusal.
    const CRunResult result = RunDb({"export", Path(""), "--type", "csv"});
    EXPECT_EQ(result.nStatus, 1);
    EXPECT_NE(result.strErr.find("did not take"), std::string::npos) << result.strErr;
}

// The host's selection: "Currently selected records" exports only those.
TEST_F(FerryExportTest, SelectedRecordsByCategoryOrNumber) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    // The category is written in lower case on purpose: it has to match "Business". Exporting the
    // Category column lets the checks below see which category each record has.
    CRunResult result = RunDb({"export", Path("business.csv"), "--fields", "Last Name,Category",
                               "--category", "business"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    const std::string strBusiness = ReadFile(Path("business.csv"));
    EXPECT_EQ(strBusiness.find("Personal"), std::string::npos);
    EXPECT_EQ(strBusiness.rfind("\"Abernathy\",\"Business\"\r\n", 0), 0u) << strBusiness;
    EXPECT_EQ(result.strOut.rfind("5 records written", 0), 0u) << result.strOut;

    const auto rows = ListTsv();
    // Row 0 holds the column labels, so using rows[3] needs at least three records after it.
    ASSERT_GE(rows.size(), 4u);
    // The numbers are given in reverse, the third record before the first, while the expected file
    // has the first one on top. The order comes from the table, not from the argument.
    const std::string strIds = rows[3][0] + "," + rows[1][0];
    result = RunDb({"export", Path("two.csv"), "--fields", "Last Name", "--selected", strIds});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(ReadFile(Path("two.csv")), "\"" + Cell(rows, "Id", rows[1][0], "Last Name") +
                                             "\"\r\n\"" +
                                             Cell(rows, "Id", rows[3][0], "Last Name") + "\"\r\n");

    // The same numbers on standard input, one a line, as the main window
    // hands over a selection of any size; every record of the table too.
    result = RunDb({"export", Path("two-stdin.csv"), "--fields", "Last Name", "--selected", "-"},
                   rows[3][0] + "\n" + rows[1][0] + "\n");
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(ReadFile(Path("two-stdin.csv")), ReadFile(Path("two.csv")));
    std::string strAll;
    // Counting down from the last record gives the numbers in reverse again, and stopping at 1
    // leaves out the row of labels. Even rows are followed by CR LF and odd ones by a comma and a
    // space, so the reader of standard input has to accept both separators, and one after the last
    // number.
    for (size_t i = rows.size() - 1; i >= 1; --i) {
        strAll += rows[i][0] + (i % 2 == 0 ? "\r\n" : ", ");
    }
    result = RunDb({"export", Path("all-stdin.csv"), "--selected", "-"}, strAll);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    ASSERT_EQ(RunDb({"export", Path("all.csv")}).nStatus, 0);
    // Selecting every record must give the same bytes as selecting none, which also shows that the
    // reversed input order had no effect.
    EXPECT_EQ(ReadFile(Path("all-stdin.csv")), ReadFile(Path("all.csv")));
    // Input with only white space is refused with status 2, rather than being taken as an empty
    // selection or as the whole table.
    result = RunDb({"export", Path("none.csv"), "--selected", "-"}, " \n");
    EXPECT_EQ(result.nStatus, 2);
    EXPECT_NE(result.strErr.find("standard input holds no record numbers"), std::string::npos)
        << result.strErr;

    // Each row pairs options with a part of the message they must cause. In the last one the
    // category exists, so it is the combination of both options that is refused.
    const struct {
        std::vector<std::string> args;
        const char* pszSaid;
    } wrong[] = {
        {{"--selected", "99999"}, "no record is numbered 99999"},
        {{"--selected", "1,x"}, "--selected takes record numbers"},
        {{"--category", "Nope"}, "no category is named 'Nope'"},
        {{"--category", "Business", "--selected", "1"}, "not both"},
    };
    for (const auto& c : wrong) {
        std::vector<std::string> args = {"export", Path("wrong.csv")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        result = RunDb(args);
        EXPECT_EQ(result.nStatus, 2) << c.pszSaid;
        EXPECT_NE(result.strErr.find(c.pszSaid), std::string::npos) << result.strErr;
    }
}

// A refused export once left an empty file where none had been: the test of
// whether the file can be written created it before the arguments were
// checked. A file that was there stays as it was.
TEST_F(FerryExportTest, ARefusedExportLeavesNoFileBehind) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    // Each of these is wrong for a different reason: an unknown record number, an unknown field
    // and an unknown category.
    const std::vector<std::vector<std::string>> refused = {
        {"--selected", "999"},
        {"--fields", "Nonexistent"},
        {"--category", "NoSuchCategory"},
    };
    for (const std::vector<std::string>& c : refused) {
        // Each refusal is tried with three file types, so none of them may create its file before
        // the arguments are checked. The names are the same for every refusal, so a file left by
        // one would also show up in the next.
        for (const char* pszName : {"new.csv", "new.tab", "new.vcf"}) {
            std::vector<std::string> args = {"export", Path(pszName)};
            args.insert(args.end(), c.begin(), c.end());
            const CRunResult result = RunDb(args);
            SCOPED_TRACE(std::string(pszName) + " " + c[0]);
            EXPECT_NE(result.nStatus, 0);
            EXPECT_FALSE(Exists(Path(pszName)));
        }
        // The file is written afresh for each refusal, so every one starts from the same known
        // bytes.
        const std::string strOld = WriteFile("old.csv", "keep me\r\n");
        std::vector<std::string> args = {"export", strOld};
        args.insert(args.end(), c.begin(), c.end());
        EXPECT_NE(RunDb(args).nStatus, 0);
        EXPECT_EQ(ReadFile(strOld), "keep me\r\n");
    }
}

// A comma-separated export wrote through a link that named no file yet, a
// vCard export replaced the link itself; every export writes through now.
TEST_F(FerryExportTest, EveryExportWritesThroughADanglingLink) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    for (const char* pszExtension : {".csv", ".vcf"}) {
        const std::string strLink = Path(std::string("link") + pszExtension);
        // The target is only named here, not created, so the link made below points at nothing
        // until the export runs.
        const std::string strTarget = Path(std::string("target") + pszExtension);
        ASSERT_EQ(0, symlink(strTarget.c_str(), strLink.c_str()));
        const CRunResult result = RunDb({"export", strLink});
        SCOPED_TRACE(pszExtension);
        EXPECT_EQ(result.nStatus, 0) << result.strErr;
        char szLink[4096] = "";
        // readlink fails with -1 on anything but a symbolic link, so a positive length shows that
        // the export did not put a regular file in the link's place. The result is not
        // null-terminated, hence the zeroed buffer and the size less one.
        EXPECT_GT(readlink(strLink.c_str(), szLink, sizeof szLink - 1), 0) << "still a link";
        // ReadFile gives an empty string for a file it cannot open, so this one check covers both
        // a missing target and an empty one.
        EXPECT_FALSE(ReadFile(strTarget).empty());
    }
}

// An unknown --category name once ended an import with status 1 and an
// export with 2: the same mistake of the command line gives 2 everywhere.
TEST_F(FerryExportTest, AnUnknownCategoryIsAWrongCommandLineForEveryCommand) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    // The count includes the row of labels, which does no harm as it is only compared with the
    // same count afterwards.
    const size_t nBefore = ListTsv().size();
    const std::string strCsv = WriteFile("in.csv", "Ng,,Anh\n");
    const std::string strVcf =
        WriteFile("in.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ng;Anh\r\nFN:Anh Ng\r\nEND:VCARD\r\n");
    // The import files are there and hold plain records, so the category name is what the command
    // has to object to. The rows cover imports into both tables, and the vCard format in both
    // directions.
    const std::vector<std::vector<std::string>> commands = {
        {"import", strCsv, "--category", "Nope"},
        {"import", strCsv, "--table", "memo", "--type", "csv", "--category", "Nope"},
        {"import", strVcf, "--category", "Nope"},
        {"export", Path("out.csv"), "--category", "Nope"},
        {"export", Path("out.vcf"), "--category", "Nope"},
    };
    for (const std::vector<std::string>& args : commands) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const CRunResult result = RunDb(args);
        EXPECT_EQ(result.nStatus, 2) << result.strErr;
        EXPECT_NE(result.strErr.find("'Nope'"), std::string::npos) << result.strErr;
    }
    EXPECT_EQ(ListTsv().size(), nBefore) << "nothing was imported";
}

// Everything but the record ids, which the tables give out themselves.
std::vector<std::vector<std::string>> WithoutIds(std::vector<std::vector<std::string>> rows) {
    // The table was passed by value, so the caller's rows keep their ids. The id is the first
    // cell; in the row of labels it is the label that goes.
    for (auto& row : rows) {
        // Erasing the first cell of an empty row would be undefined behaviour.
        if (!row.empty()) {
            row.erase(row.begin());
        }
    }
    return rows;
}

// (A tab inside a value does not survive a tab-separated file, which writes it
// as a space; the values here hold none.)
TEST_F(FerryExportTest, ExportThenImportGivesTheSameRecords) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    // This record packs in what a separated file can get wrong: a semicolon, doubled quotes, a
    // comma inside a value, a lone CR and a lone LF. It also has 1 where most simple records have
    // 0, and a category of its own.
    ASSERT_EQ(RunDb({"import", WriteFile("odd.csv",
                                         "\"Semi;colon\",,\"Quote \"\"q\"\"\",,,\"a,b\",,,,,,,,,,,,"
                                         ",,,,\"cr\rlone, lf\nlone\",1,Personal\n")})
                  .nStatus,
              0);
    ASSERT_EQ(RunDb({"import", Sample("long-memo.txt"), "--table", "memo", "--yes"}).nStatus, 0);
    const auto addresses = WithoutIds(ListTsv());
    const auto memos = WithoutIds(ListTsv("memo"));
    const std::string strFirstDb = Db();

    for (const char* pszName : {"round.csv", "round.tab"}) {
        const std::string strFile = Path(pszName);
        CRunResult result = Run({"--db", strFirstDb, "export", strFile});
        ASSERT_EQ(result.nStatus, 0) << result.strErr;
        // Character 6 is the first letter of the extension, so "round.csv" gives
        // "round.csv.memo.csv" and "round.tab" gives "round.tab.memo.tab". The ending has to be
        // repeated because it decides the format.
        const std::string strMemoFile = strFile + ".memo" + (pszName[6] == 'c' ? ".csv" : ".tab");
        result = Run({"--db", strFirstDb, "export", strMemoFile, "--table", "memo"});
        ASSERT_EQ(result.nStatus, 0) << result.strErr;

        // Each format gets its own new database, so records from the first pass cannot hide a loss
        // in the second.
        const std::string strSecondDb = Path(std::string(pszName) + ".db");
        result = Run({"--db", strSecondDb, "import", strFile});
        ASSERT_EQ(result.nStatus, 0) << result.strErr;
        result = Run({"--db", strSecondDb, "import", strMemoFile, "--table", "memo"});
        ASSERT_EQ(result.nStatus, 0) << result.strErr;

        const CRunResult back = Run({"--db", strSecondDb, "list", "--tsv"});
        const CRunResult backMemos = Run({"--db", strSecondDb, "list", "--table", "memo", "--tsv"});
        const CRunResult first = Run({"--db", strFirstDb, "list", "--tsv"});
        const CRunResult firstMemos = Run({"--db", strFirstDb, "list", "--table", "memo", "--tsv"});
        ASSERT_EQ(back.nStatus, 0);
        // Compare without the id column: same values, same flags, same order.
        auto strip = [](const std::string& strTsv) {
            std::string strOut;
            size_t nStart = 0;
            while (nStart < strTsv.size()) {
                size_t nEnd = strTsv.find('\n', nStart);
                if (nEnd == std::string::npos) {
                    nEnd = strTsv.size();
                }
                const std::string strLine = strTsv.substr(nStart, nEnd - nStart);
                // Drops everything up to the first tab: "7\tDoe\tJane" becomes "Doe\tJane". In a
                // line without a tab, find gives npos, and adding 1 wraps to 0, so the line is
                // kept whole.
                strOut += strLine.substr(strLine.find('\t') + 1) + "\n";
                nStart = nEnd + 1;
            }
            return strOut;
        };
        // The lines are compared as one string, so a change in the order of the records fails as
        // well as a change in a value.
        EXPECT_EQ(strip(back.strOut), strip(first.strOut)) << pszName;
        EXPECT_EQ(strip(backMemos.strOut), strip(firstMemos.strOut)) << pszName;
    }
    // The row of labels, 12 sample contacts and the odd one make 14. The fixed counts matter
    // because two empty listings would also compare equal.
    EXPECT_EQ(addresses.size(), 14u);
    EXPECT_EQ(memos.size(), 3u);
}

}  // namespace
