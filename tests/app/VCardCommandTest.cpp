// End-to-end: "ferry import FILE.vcf" and "ferry export FILE.vcf" on the
// corpus of tests/data/vcard, whose .records files hold what "ferry list
// --tsv" shows after each file's import.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/TextConvert.h"
#include "tests/app/FerryRunner.h"

namespace {

using FerryVCardTest = CFerryTest;

// Base names without extension; the tests add ".vcf" and ".records". A name added here joins two
// tests: the import compared with its .records file, and the round trip, which runs once per
// version, so 19 names give 38 round trips.
const char* const s_apszCorpus[] = {
    "phone-export-21", "web-export-30",      "desktop-mail-21", "contacts-40",
    "ferry-export-30", "damaged-mixed",      "ios-crcrlf-30",   "mac-cr-21",
    "crlf-bare-cr-30", "phone-continued-21", "utf16le-bom-30",  "utf16le-30",
    "utf16be-bom-30",  "utf16be-30",         "photos-30-40",    "escapes-and-bad-org",
    "pref-email-21",   "categories-30",      "cut-and-empty-30"};

// Takes the name with its extension, since the same folder holds the cards and the expected
// listings.
std::string CorpusPath(const std::string& strName) {
    return std::string(FERRY_SOURCE_DIR) + "/tests/data/vcard/" + strName;
}

// The data rows of a --tsv listing without their Id, sorted: two tables that
// hold the same records in another order give the same rows.
std::vector<std::string> RecordsWithoutIds(const std::string& strListing) {
    std::vector<std::string> rows;
    // nStart is the newline that ends the previous line. Starting at the first one skips the
    // header row.
    size_t nStart = strListing.find('\n');
    // Ends when no newline is left or when the last one closes the text, so a trailing newline
    // adds no empty row. "H\n1\tA\n2\tB\n" gives "\tA" and "\tB".
    while (nStart != std::string::npos && nStart + 1 < strListing.size()) {
        const size_t nEnd = strListing.find('\n', nStart + 1);
        // When the last row has no newline, nEnd is npos and the length becomes huge; substr cuts
        // it to the end of the text, and the loop then stops because nStart is npos.
        const std::string strRow = strListing.substr(nStart + 1, nEnd - nStart - 1);
        // Relies on the Id being the first column with a tab after it. The tab stays in the row,
        // which does no harm as both sides of a comparison keep it.
        rows.push_back(strRow.substr(strRow.find('\t')));
        nStart = nEnd;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST_F(FerryVCardTest, EachCorpusFileImportsIntoTheRecordsBesideIt) {
    UseAnsiCodePage("1252");  // the records beside the files are in that page
    for (const char* pszName : s_apszCorpus) {
        // A database for each file, so the listing holds the records of that file alone.
        const std::string strDb = Path(std::string(pszName) + ".db");
        const CRunResult import =
            Run({"--db", strDb, "import", CorpusPath(std::string(pszName) + ".vcf")});
        ASSERT_EQ(import.nStatus, 0) << pszName << ": " << import.strErr;
        const CRunResult list = Run({"--db", strDb, "list", "--tsv"});
        ASSERT_EQ(list.nStatus, 0) << pszName;
        // The records files hold the stored Windows-1252 bytes; the listing
        // prints them in UTF-8.
        const std::string strRecords = ReadFile(CorpusPath(std::string(pszName) + ".records"));
        std::string strListed;
        Windows1252ToUtf8(strRecords.data(), strRecords.size(), strListed);
        // The listing is compared as a whole, so the header, the Ids and the order of the records
        // count too.
        EXPECT_EQ(list.strOut, strListed) << pszName;
    }
}

// A property that cannot be read is left out and named (card, line,
// property, why); a card goes only when it is broken as a whole; the import
// still succeeds and says how many. --strict makes the first problem fail it.
TEST_F(FerryVCardTest, BadPropertiesAndCardsAreNamedByNumberAndLineAndCounted) {
    // The status stays 0 although cards are damaged: without --strict, problems are reported and
    // the import goes on.
    const CRunResult result = RunDb({"import", CorpusPath("damaged-mixed.vcf")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    // Ten cards less the two skipped, card 7 and the one inside it. Card 10, which lacks its END,
    // is among the eight.
    EXPECT_EQ(result.strOut, "8 records added to the address table.\n");
    // Each message is searched for on its own, so their order is not tested. The five left-out
    // properties of the last line are the TEL of card 2, the NOTE of cards 3, 4 and 5 and the
    // PHOTO of card 9.
    for (const char* pszLine : {
             "ferry: Card 2 (line 9): no colon in the line \"TEL;HOME 555 0002\"; TEL is left "
             "out.\n",
             "ferry: Card 3 (line 14): broken quoted-printable in the value of NOTE; NOTE is left "
             "out.\n",
             "ferry: Card 4 (line 19): unknown encoding \"ROT13\"; NOTE is left out.\n",
             "ferry: Card 5 (line 24): a NUL byte in the line; NOTE is left out.\n",
             "ferry: Card 7 (line 34): a card inside the card, from line 34 to line 38 (both are "
             "skipped).\n",
             "ferry: Card 9 (line 42): broken base64 in the value of PHOTO; PHOTO is left out.\n",
             "ferry: Card 10 (line 44): the card has no END:VCARD; it is read to the end of the "
             "file.\n",
             "ferry: 2 of 10 cards were skipped\n",
             "ferry: 5 unreadable properties were left out; their cards kept the rest\n",
         }) {
        EXPECT_NE(result.strErr.find(pszLine), std::string::npos) << pszLine << result.strErr;
    }

    // Runs on the same database as the import above, so the row count at the end also shows that
    // the strict import added nothing.
    const CRunResult strict = RunDb({"import", CorpusPath("damaged-mixed.vcf"), "--strict"});
    EXPECT_EQ(strict.nStatus, 1);
    EXPECT_NE(strict.strErr.find("Card 2 (line 9)"), std::string::npos) << strict.strErr;
    // Card 3 is damaged as well; that it goes unmentioned shows that reading stopped at card 2.
    EXPECT_EQ(strict.strErr.find("Card 3"), std::string::npos) << strict.strErr;
    EXPECT_NE(strict.strErr.find("stopped at the first problem (--strict); nothing was imported"),
              std::string::npos)
        << strict.strErr;
    EXPECT_EQ(strict.strOut, "");
    EXPECT_EQ(ListTsv().size(), 9u);  // the header and the first import's eight
}

// A file without a single card is a failure, not an import of nothing.
TEST_F(FerryVCardTest, AFileWithoutACardFails) {
    // The last input has an END:VCARD but no BEGIN before it, and that does not count as a card.
    for (const char* pszBytes : {"", "not a vCard at all\r\n", "END:VCARD\r\n"}) {
        const std::string strFile = WriteFile("none.vcf", pszBytes);
        const CRunResult result = RunDb({"import", strFile});
        EXPECT_EQ(result.nStatus, 1) << pszBytes;
        // The message must give the full path, as it was passed on the command line.
        EXPECT_NE(result.strErr.find("ferry: no vCard found in " + strFile + "\n"),
                  std::string::npos)
            << result.strErr;
        EXPECT_EQ(result.strOut, "");
    }
}

// export -> import -> export of every sample through the command, in both
// versions: the two exports are the same bytes, the two tables the same
// records (labels, slots and the display phone included).
TEST_F(FerryVCardTest, EverySampleRoundTripsByteForByteWithTheSameRecords) {
    for (const char* pszVersion : {"3.0", "4.0"}) {
        for (const char* pszName : s_apszCorpus) {
            // The version is part of every file name, so the second pass does not import into the
            // databases of the first.
            const std::string strBase = std::string(pszName) + "-" + pszVersion;
            const std::string strDb1 = Path(strBase + "-1.db");
            const std::string strDb2 = Path(strBase + "-2.db");
            const std::string strFirst = Path(strBase + "-first.vcf");
            const std::string strSecond = Path(strBase + "-second.vcf");
            const CRunResult imported =
                Run({"--db", strDb1, "import", CorpusPath(std::string(pszName) + ".vcf")});
            ASSERT_EQ(imported.nStatus, 0) << strBase;
            // Category names the table lacks go to Unfiled again, said again.
            std::string strCategoryLines;
            // Collects from the first import's stderr the lines about missing categories and drops
            // those about damage, such as the ones damaged-mixed gives. The second import is
            // compared with the result.
            for (size_t nStart = 0; nStart < imported.strErr.size();) {
                const size_t nEnd = imported.strErr.find('\n', nStart);
                // The length includes the newline. If the last line has none, nEnd + 1 wraps round
                // to 0 and the unsigned difference is large, so substr takes the rest of the text.
                const std::string strLine = imported.strErr.substr(nStart, nEnd + 1 - nStart);
                if (strLine.find("went to Unfiled because") != std::string::npos) {
                    strCategoryLines += strLine;
                }
                // Moves past the newline, or to the end of the text when there was none, which
                // ends the loop.
                nStart = nEnd == std::string::npos ? imported.strErr.size() : nEnd + 1;
            }
            const CRunResult first =
                Run({"--db", strDb1, "export", strFirst, "--vcard", pszVersion});
            ASSERT_EQ(first.nStatus, 0) << strBase << ": " << first.strErr;
            // The export has nothing to report, even for cards that were damaged when first
            // imported.
            EXPECT_EQ(first.strErr, "") << strBase;
            const CRunResult again = Run({"--db", strDb2, "import", strFirst});
            ASSERT_EQ(again.nStatus, 0) << strBase << ": " << again.strErr;
            // Equality, not a search: ferry must read its own export without any complaint beyond
            // the category lines. A damaged property left out by the first import must not turn up
            // as a new problem here.
            EXPECT_EQ(again.strErr, strCategoryLines) << strBase;
            ASSERT_EQ(Run({"--db", strDb2, "export", strSecond, "--vcard", pszVersion}).nStatus, 0);

            const std::string strBytes = ReadFile(strFirst);
            // The line breaks around the text tie it to a whole line and check the CRLF line ends
            // too.
            EXPECT_NE(strBytes.find(std::string("\r\nVERSION:") + pszVersion + "\r\n"),
                      std::string::npos)
                << strBase;
            // EXPECT_TRUE on the comparison and not EXPECT_EQ, which would print both files in
            // full on a failure, pictures included.
            EXPECT_TRUE(strBytes == ReadFile(strSecond)) << strBase << ": the exports differ";
            // The Ids are left out and the rows sorted because the records may be numbered in
            // another order after the second import.
            EXPECT_EQ(RecordsWithoutIds(Run({"--db", strDb2, "list", "--tsv"}).strOut),
                      RecordsWithoutIds(Run({"--db", strDb1, "list", "--tsv"}).strOut))
                << strBase;
        }
    }
}

TEST_F(FerryVCardTest, CategoriesAsTheDelimitedImportTakesThem) {
    // all: the cards' categories by name (Business and QuickList exist,
    // Friends does not and gives Unfiled).
    ASSERT_EQ(RunDb({"import", CorpusPath("ferry-export-30.vcf")}).nStatus, 0);
    // Goes into the same table as the import above, which had no --category, so the rows checked
    // below come from both ways of calling it.
    ASSERT_EQ(RunDb({"import", CorpusPath("web-export-30.vcf"), "--category", "all"}).nStatus, 0);
    auto rows = ListTsv();
    EXPECT_EQ(Cell(rows, "Last Name", "Nakamura", "Category"), "Business");
    EXPECT_EQ(Cell(rows, "Company", "Harbour Supplies", "Category"), "QuickList");
    EXPECT_EQ(Cell(rows, "Last Name", "Lovelace", "Category"), "Unfiled");

    // NAME: every card goes into it, whatever it says.
    const std::string strDb = Path("personal.db");
    ASSERT_EQ(
        Run({"--db", strDb, "import", CorpusPath("ferry-export-30.vcf"), "--category", "Personal"})
            .nStatus,
        0);
    rows = ListTsv();
    // Read from personal.db; RunDb would list the other database, where the cards kept their own
    // categories.
    const CRunResult list = Run({"--db", strDb, "list", "--tsv"});
    // Three line ends: the header and the two records.
    EXPECT_EQ(std::count(list.strOut.begin(), list.strOut.end(), '\n'), 3);
    // Neither category name of the cards may show in any column, so the names are not kept in the
    // note either when --category names one.
    EXPECT_EQ(list.strOut.find("Business"), std::string::npos);
    EXPECT_EQ(list.strOut.find("QuickList"), std::string::npos);
    EXPECT_NE(list.strOut.find("\tPersonal\t1\t0\tNakamura"), std::string::npos) << list.strOut;

    const CRunResult missing =
        RunDb({"import", CorpusPath("ferry-export-30.vcf"), "--category", "Boats"});
    EXPECT_EQ(missing.nStatus, 2) << "a wrong command line, as for every import and export";
    EXPECT_NE(missing.strErr.find("the address table has no category 'Boats'"), std::string::npos);
}

// A name the table lacks is never dropped: by default the record is
// Unfiled, the note keeps the names and stderr counts them; with
// --new-categories the category is made and saved with the records.
TEST_F(FerryVCardTest, MissingCategoriesGoToTheNoteOrBecomeNewCategories) {
    // The three cards cover the cases: two missing names, one missing name, and a missing name
    // before one that exists.
    const std::string strFile = WriteFile(
        "friends.vcf",
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:One;Ann\r\nCATEGORIES:Friends,VIP\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Two;Bo\r\nCATEGORIES:Friends\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Three;Cy\r\nCATEGORIES:VIP,Business\r\nEND:VCARD\r\n");
    const CRunResult plain = RunDb({"import", strFile});
    ASSERT_EQ(plain.nStatus, 0) << plain.strErr;
    // Counts just the records that became Unfiled, One and Two. Friends is in both, so 2. VIP is
    // in One and Three, but Three found Business and is not counted, so 1.
    EXPECT_NE(plain.strErr.find("ferry: 2 records went to Unfiled because the table has no "
                                "category of their name: Friends (2), VIP (1); the names are kept "
                                "in each record's note (--new-categories creates them)\n"),
              std::string::npos)
        << plain.strErr;
    auto rows = ListTsv();
    EXPECT_EQ(Cell(rows, "Last Name", "One", "Category"), "Unfiled");
    EXPECT_EQ(Cell(rows, "Last Name", "One", "Note"), "Categories: Friends, VIP");
    EXPECT_EQ(Cell(rows, "Last Name", "Two", "Note"), "Categories: Friends");
    // The first name that the table has decides, even when a missing one stands before it in the
    // card.
    EXPECT_EQ(Cell(rows, "Last Name", "Three", "Category"), "Business");
    // The note keeps the card's full list, Business included, and not merely the missing names, so
    // that the list can be written out again in its order.
    EXPECT_EQ(Cell(rows, "Last Name", "Three", "Note"), "Categories: VIP, Business");

    // A new database, because the first one already holds these cards as Unfiled.
    const std::string strDb = Path("new.db");
    const CRunResult created = Run({"--db", strDb, "import", strFile, "--new-categories"});
    ASSERT_EQ(created.nStatus, 0) << created.strErr;
    EXPECT_NE(created.strErr.find("ferry: created the category Friends\n"), std::string::npos)
        << created.strErr;
    const CRunResult list = Run({"--db", strDb, "list", "--tsv"});
    // One names two missing categories and is filed under the first of them.
    EXPECT_NE(list.strOut.find("\tFriends\t0\t0\tOne\t"), std::string::npos) << list.strOut;
    EXPECT_NE(list.strOut.find("\tFriends\t0\t0\tTwo\t"), std::string::npos) << list.strOut;
    // A second import finds the saved category.
    const CRunResult again = Run({"--db", strDb, "import", strFile, "--new-categories"});
    ASSERT_EQ(again.nStatus, 0) << again.strErr;
    // Any "created" on stderr would mean that the category was not saved by the first run or not
    // found by the second.
    EXPECT_EQ(again.strErr.find("created"), std::string::npos) << again.strErr;
}

// vCard -> ferry -> vCard: the birthday and the web address live in labelled
// custom fields and the category names the table lacks in the note, and the
// export writes them back as BDAY, URL and CATEGORIES.
TEST_F(FerryVCardTest, ARoundTripKeepsBirthdayWebsiteAndCategoriesAsProperties) {
    // One card with a birthday, a web address, a note of its own and three categories, of which
    // the table has just Business. The note matters because the category names have to be added to
    // it and later taken out again.
    const std::string strFile =
        WriteFile("round.vcf",
                  "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Rivera;Sol\r\nTEL;TYPE=CELL:555 0142\r\n"
                  "BDAY:1990-04-01\r\nURL:https://example.net/sol\r\nNOTE:met at the fair\r\n"
                  "CATEGORIES:Friends,VIP,Business\r\nEND:VCARD\r\n");
    ASSERT_EQ(RunDb({"import", strFile}).nStatus, 0);
    const auto rows = ListTsv();
    // The birthday and the web address take the first two custom fields; the export below refers
    // to these numbers.
    EXPECT_EQ(Cell(rows, "Last Name", "Rivera", "Custom 1"), "1990-04-01");
    EXPECT_EQ(Cell(rows, "Last Name", "Rivera", "Custom 2"), "https://example.net/sol");
    EXPECT_EQ(Cell(rows, "Last Name", "Rivera", "Category"), "Business");
    // The listing prints a line break as the four characters \r\n, backslashes included, to keep a
    // record on one row; hence the doubled backslashes.
    EXPECT_EQ(Cell(rows, "Last Name", "Rivera", "Note"),
              "met at the fair\\r\\nCategories: Friends, VIP, Business");

    const std::string strOut = Path("out.vcf");
    ASSERT_EQ(RunDb({"export", strOut}).nStatus, 0);
    const std::string strBytes = ReadFile(strOut);
    // X-FERRY-SLOT carries the number of the custom field, so that an import can put the value
    // back where it was. The NOTE line must end right after "fair": the category line has left the
    // note and come back as CATEGORIES, with the names in their first order.
    for (const char* pszLine :
         {"\r\nBDAY;X-FERRY-SLOT=1:1990-04-01\r\n",
          "\r\nURL;X-FERRY-SLOT=2:https://example.net/sol\r\n", "\r\nNOTE:met at the fair\r\n",
          "\r\nCATEGORIES:Friends,VIP,Business\r\n"}) {
        EXPECT_NE(strBytes.find(pszLine), std::string::npos) << pszLine << strBytes;
    }
    // Custom fields that have a vCard property of their own must not go out under X-FERRY-CUSTOM.
    EXPECT_EQ(strBytes.find("X-FERRY-CUSTOM"), std::string::npos) << strBytes;

    // And into another database: the same record.
    const std::string strDb = Path("second.db");
    ASSERT_EQ(Run({"--db", strDb, "import", strOut}).nStatus, 0);
    // The comparison takes in every listed column, so the custom fields and the rebuilt note have
    // to match as well.
    EXPECT_EQ(RecordsWithoutIds(Run({"--db", strDb, "list", "--tsv"}).strOut),
              RecordsWithoutIds(RunDb({"list", "--tsv"}).strOut));
}

// The readings of a Japanese phone's SOUND;X-IRMC-N and a server's SORT-AS,
// in the UTF-8 page, into the reading fields.
TEST_F(FerryVCardTest, PhoneticNamesFillTheReadingFields) {
    // Page 1252 has no Japanese characters, and names stored in it would become question marks, so
    // the lookups by last name below would find nothing.
    UseAnsiCodePage("65001");
    ASSERT_EQ(RunDb({"import", CorpusPath("phonetic-21-40.vcf")}).nStatus, 0);
    const auto rows = ListTsv();
    // The reading is expected in the half-width letters of the phone's file, not turned into
    // full-width ones.
    EXPECT_EQ(Cell(rows, "Last Name", "山田", "Last Name Reading"), "ﾔﾏﾀﾞ");
    EXPECT_EQ(Cell(rows, "Last Name", "山田", "First Name Reading"), "ﾊﾅｺ");
    // This card gives a reading for the person and another for the company; each must reach its
    // own field.
    EXPECT_EQ(Cell(rows, "Last Name", "佐藤", "Last Name Reading"), "Sato");
    EXPECT_EQ(Cell(rows, "Last Name", "佐藤", "Company Reading"), "Sakura Shoji");
    // The readings went into their fields, so nothing of them may be left over in the note.
    EXPECT_EQ(Cell(rows, "Last Name", "佐藤", "Note"), "");
}

// Undo takes back the categories an import created, unless a record of
// another import files under one of them.
TEST_F(FerryVCardTest, UndoTakesBackTheCategoriesTheImportCreated) {
    const std::string strFirst =
        WriteFile("first.vcf",
                  "BEGIN:VCARD\r\nVERSION:3.0\r\nN:One;Ann\r\nCATEGORIES:Friends\r\nEND:VCARD\r\n"
                  "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Two;Bo\r\nCATEGORIES:Choir\r\nEND:VCARD\r\n");
    const std::string strSecond = WriteFile(
        "second.vcf",
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Three;Cy\r\nCATEGORIES:Friends\r\nEND:VCARD\r\n");
    // Reads the category names in the order of their index, one on each line. The check inside is
    // an EXPECT because the fatal ASSERT macros need a function that returns void, and this one
    // returns a string.
    auto categories = [this]() {
        std::string strOut;
        EXPECT_TRUE(Sql(Db(),
                        "SELECT name FROM category WHERE record_table = 'address' ORDER BY idx;",
                        &strOut));
        return strOut;
    };
    // The categories of a new address table; the tests below append to this list because new ones
    // come after them.
    const std::string strDefaults = "Unfiled\nBusiness\nPersonal\nQuickList\n";
    ASSERT_EQ(RunDb({"import", strFirst, "--new-categories"}).nStatus, 0);
    // New categories are added in the order in which the cards name them.
    EXPECT_EQ(categories(), strDefaults + "Friends\nChoir\n");
    // The second import finds Friends; the first one's undo leaves it there.
    ASSERT_EQ(RunDb({"import", strSecond, "--new-categories"}).nStatus, 0);
    // Undone by its Id, since an undo without one would take the second import first.
    const CRunResult first = RunDb({"undo", "1"});
    ASSERT_EQ(first.nStatus, 0) << first.strErr;
    // Friends must be absent from the message: the record Three still files under it. Choir has no
    // record left and goes.
    EXPECT_NE(
        first.strOut.find("2 records removed from the address table, and the category Choir ("),
        std::string::npos)
        << first.strOut;
    EXPECT_EQ(categories(), strDefaults + "Friends\n");
    const CRunResult second = RunDb({"undo"});
    ASSERT_EQ(second.nStatus, 0) << second.strErr;
    // Friends was created by the first import, yet it goes with the undo of the second, which
    // removes the last record under it. Otherwise a category spared by an earlier undo would stay
    // for good.
    EXPECT_NE(second.strOut.find(", and the category Friends ("), std::string::npos)
        << second.strOut;
    EXPECT_EQ(categories(), strDefaults);
}

TEST_F(FerryVCardTest, AFullTableEndsTheImportAsTheDelimitedImportDoes) {
    // The limit is set below the number of cards in the file, so the import runs into it partway.
    ASSERT_EQ(RunDb({"config", "set", "max-records", "2"}).nStatus, 0);
    const CRunResult result = RunDb({"import", CorpusPath("phone-export-21.vcf")});
    // Status 3 sets this apart from a failure that saves nothing, which gives 1: the records added
    // before the limit are kept.
    EXPECT_EQ(result.nStatus, 3);
    EXPECT_EQ(result.strOut, "2 records added to the address table.\n");
    EXPECT_NE(result.strErr.find("the maximum number of"), std::string::npos) << result.strErr;
    EXPECT_NE(result.strErr.find("the address table is full at its limit of 2 records; the 2 "
                                 "records added before it are saved"),
              std::string::npos)
        << result.strErr;
    // The header and the two saved records.
    EXPECT_EQ(ListTsv().size(), 3u);
}

TEST_F(FerryVCardTest, TheImportReportsConversionsAndProgress) {
    UseAnsiCodePage("1252");  // the characters that page lacks
    // Longer than the field for the title, which holds 255 characters, so 45 of the 300 are cut
    // off.
    const std::string strLong(300, 'x');
    const std::string strFile =
        WriteFile("report.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;Jane\r\nTITLE:" + strLong +
                                    "\r\nNOTE:Ω and ☃\r\nEND:VCARD\r\n");
    const CRunResult result = RunDb({"--progress", "import", strFile});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    // The message counts values, not characters: the note loses two characters but is one value.
    // The question marks are checked in the listing below.
    EXPECT_NE(result.strErr.find("ferry: 1 value held characters that the ANSI code page (1252) "
                                 "lacks; each became '?'\n"),
              std::string::npos)
        << result.strErr;
    EXPECT_NE(result.strErr.find("ferry: 1 value was longer than its field and was cut\n"),
              std::string::npos)
        << result.strErr;
    // The phases of every import: reading the file, then the records.
    const size_t nReading = result.strErr.find("Reading report.vcf [");
    EXPECT_NE(nReading, std::string::npos) << result.strErr;
    // The search starts where the reading phase was found, so it passes only if the import phase
    // is reported after it.
    EXPECT_NE(result.strErr.find("Importing [", nReading), std::string::npos) << result.strErr;
    const auto rows = ListTsv();
    EXPECT_EQ(Cell(rows, "Last Name", "Doe", "Note"), "? and ?");
    // A value that is too long is cut to what fits; it is neither dropped nor a reason to refuse
    // the card.
    EXPECT_EQ(Cell(rows, "Last Name", "Doe", "Title").size(), 255u);

    // The same file is imported once more; with --quiet even the count of added records is missing
    // from stdout.
    const CRunResult quiet = RunDb({"--quiet", "import", strFile});
    EXPECT_EQ(quiet.nStatus, 0);
    EXPECT_EQ(quiet.strOut, "");
}

// One row of the table in ExportOptions. pszName is used just in failure messages, to tell which
// row went wrong.
struct ExportCase {
    const char* pszName;
    // The first entry is the file name, which the test moves into its own folder, so it must be
    // present; the rest is passed on unchanged.
    std::vector<std::string> args;
    int nStatus;
    const char* pszText;  // on stdout when it succeeds, else on stderr
};

TEST_F(FerryVCardTest, ExportOptions) {
    ASSERT_EQ(RunDb({"import", CorpusPath("web-export-30.vcf")}).nStatus, 0);
    // Status 2 marks a command line that does not fit a vCard export, and 1 an export that failed
    // while running, as with the missing folder. c.dat shows that --type works where the extension
    // says nothing.
    const ExportCase cases[] = {
        {"3.0 by extension", {"a.vcf"}, 0, "2 records written to "},
        {"4.0", {"b.vcf", "--vcard", "4.0"}, 0, "2 records written to "},
        {"by type", {"c.dat", "--type", "vcard"}, 0, "2 records written to "},
        {"the selected records", {"d.vcf", "--selected", "2"}, 0, "1 record written to "},
        {"a category", {"e.vcf", "--category", "Unfiled"}, 0, "2 records written to "},
        {"no such version", {"f.vcf", "--vcard", "2.1"}, 2, "--vcard takes 3.0 or 4.0"},
        {"--vcard with another type", {"g.csv", "--type", "csv", "--vcard", "4.0"}, 2, "--vcard"},
        {"no field choice", {"h.vcf", "--fields", "Work"}, 2, "--fields does not apply"},
        {"no memos", {"i.vcf", "--table", "memo"}, 2, "only the address table"},
        {"a missing folder", {"no/such/j.vcf"}, 1, "cannot open the export file"},
    };
    for (const ExportCase& c : cases) {
        std::vector<std::string> args = {"export", Path(c.args[0])};
        // Starts at the second entry because the file name has already been added with its folder.
        args.insert(args.end(), c.args.begin() + 1, c.args.end());
        const CRunResult result = RunDb(args);
        EXPECT_EQ(result.nStatus, c.nStatus) << c.pszName << ": " << result.strErr;
        // The expected status, not the actual one, picks the stream, so a case with the wrong
        // status usually fails here too and prints its stderr.
        EXPECT_NE((c.nStatus == 0 ? result.strOut : result.strErr).find(c.pszText),
                  std::string::npos)
            << c.pszName << ": " << result.strErr;
    }
    // The message on stdout does not show the version, so the file is read to see that --vcard 4.0
    // reached it.
    EXPECT_NE(ReadFile(Path("b.vcf")).find("\r\nVERSION:4.0\r\n"), std::string::npos);

    // The private record (CLASS:CONFIDENTIAL) goes only when the setting lets it.
    ASSERT_EQ(RunDb({"config", "set", "private-records", "0"}).nStatus, 0);
    // Writes again to a.vcf, which the first case filled with both records.
    const CRunResult hidden = RunDb({"export", Path("a.vcf")});
    EXPECT_EQ(hidden.nStatus, 0);
    EXPECT_NE(hidden.strOut.find("1 record written to "), std::string::npos);
    // The text belongs to the record held back. Its absence shows that the record was left out and
    // that the earlier a.vcf was replaced.
    EXPECT_EQ(ReadFile(Path("a.vcf")).find("Example Widgets"), std::string::npos);
}

TEST_F(FerryVCardTest, ExportFailuresAreReportedAndAWholeExportReplacesTheFile) {
    ASSERT_EQ(RunDb({"import", CorpusPath("web-export-30.vcf")}).nStatus, 0);
    // The export would overwrite the database it reads from, so it has to be refused.
    const CRunResult self = RunDb({"export", Db(), "--type", "vcard"});
    EXPECT_EQ(self.nStatus, 1);
    EXPECT_NE(self.strErr.find("the database itself"), std::string::npos) << self.strErr;
    // /dev/full is a Linux device that can be opened but fails each write with "no space left". It
    // therefore tests the write error, where the missing folder in ExportOptions tests the open
    // error.
    const CRunResult full = RunDb({"export", "/dev/full", "--type", "vcard"});
    EXPECT_EQ(full.nStatus, 1);
    EXPECT_NE(full.strErr.find("cannot write the export file /dev/full"), std::string::npos)
        << full.strErr;

    const std::string strFile = WriteFile("kept.vcf", "the old contents\n");
    ASSERT_EQ(RunDb({"export", strFile}).nStatus, 0);
    // The export must begin at the first byte, so the old contents were replaced and not added to.
    EXPECT_EQ(ReadFile(strFile).rfind("BEGIN:VCARD\r\nVERSION:3.0\r\n", 0), 0u);
}

}  // namespace
