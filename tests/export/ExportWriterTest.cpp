/*
 * Pins down the exact bytes the export writer produces as comma-separated, tab-separated and plain
 * text, and the result codes it returns when it cannot write. Most tests fill a table, build a
 * dialog on the fixture's path, narrow the fields and compare the whole file after
 * WriteExportData. Others make the open, a write or the close fail, or call the steps themselves
 * in the order open, begin, field, end, close. The last test loads the output with the import
 * engine and compares the values with those stored.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "catalogue/FileTypes.h"
#include "platform/base/TextStreamFaults.h"
#include "tests/export/ExportTestSupport.h"

namespace {

using namespace exporttest;

// Field model indices of the address table.
enum {
    kLast = 0,
    kFirst = 2,
    kWork = 7,
    kCity = 13,
    kNote = 21,
    kPrivate = 22,
    kCategory = 23,
};

class ExportWriterTest : public CExportTest {
protected:
    // The base class, and with it m_dir, is built before this member, so the folder exists when
    // the path is formed.
    CString m_strPath = m_dir.PathName("out.txt");
};

// The file is created in both cases but holds nothing, not even a line of field names.
TEST_F(ExportWriterTest, EmptyOrAllHiddenTableGivesEmptyFile) {
    for (int nFormat : {FmtCSV, FmtTSV, FmtText}) {
        CAddressTable empty;
        CTestExpFlds dialog(nullptr, nFormat, &m_strPath, &empty);
        EXPECT_EQ(ImpOK, dialog.WriteExportData(&empty));
        EXPECT_EQ("", ReadBytes(m_strPath)) << nFormat;

        CMemoTable memos;
        AddMemo(memos, "gone");
        AddMemo(memos, "stored away");
        CMemoRecord record(&memos, 1);
        CMemoIterator it(&memos);
        // The iterator puts the record on the first memo, which is then deleted. FindNext must
        // still move on to the second, or the archived case would go untested.
        ASSERT_EQ(0, it.FindFirst(record, 1));
        record.SetDeleted(1);
        ASSERT_EQ(0, it.FindNext(record, 1));
        record.SetArchived(1);
        CTestExpFlds memoDialog(nullptr, nFormat, &m_strPath, &memos);
        EXPECT_EQ(ImpOK, memoDialog.WriteExportData(&memos));
        EXPECT_EQ("", ReadBytes(m_strPath)) << nFormat;
    }
}

TEST_F(ExportWriterTest, ExistingFileIsReplaced) {
    // The old content is far longer than the 6 bytes of the new line, so anything left over from
    // it would show in the comparison.
    WriteBytes(m_strPath, std::string(10000, 'o'));
    CAddressTable table;
    AddPerson(table, "Ng");
    CTestExpFlds dialog(nullptr, FmtCSV, &m_strPath, &table);
    dialog.ChooseOnly({kLast});
    EXPECT_EQ(ImpOK, dialog.WriteExportData(&table));
    EXPECT_EQ("\"Ng\"\r\n", ReadBytes(m_strPath));
}

// A record ends its line even when it has no fields, so two records give two CR LF pairs in each
// of the three formats.
TEST_F(ExportWriterTest, NoFieldChosenWritesEmptyLines) {
    for (int nFormat : {FmtCSV, FmtTSV, FmtText}) {
        CAddressTable table;
        AddPerson(table, "A", "B", "C");
        AddPerson(table, "D");
        CTestExpFlds dialog(nullptr, nFormat, &m_strPath, &table);
        dialog.ChooseOnly({});
        EXPECT_EQ(ImpOK, dialog.WriteExportData(&table));
        EXPECT_EQ("\r\n\r\n", ReadBytes(m_strPath)) << nFormat;
    }
}

// The formats treat an empty value differently: CSV writes a pair of quotes, TSV writes nothing
// between its tabs, and plain text writes an empty line. In plain text each value ends in CR LF
// and the record adds one more, hence the two pairs after B.
TEST_F(ExportWriterTest, EmptyValueBetweenTwoOthers) {
    struct Case {
        int nFormat;
        const char* pszExpected;
    } cases[] = {
        {FmtCSV, "\"A\",\"\",\"B\"\r\n"},
        {FmtTSV, "\"A\"\t\t\"B\"\r\n"},
        {FmtText, "A\r\n\r\nB\r\n\r\n"},
    };
    for (const Case& c : cases) {
        CAddressTable table;
        AddPerson(table, "A", "", "B");
        CTestExpFlds dialog(nullptr, c.nFormat, &m_strPath, &table);
        dialog.ChooseOnly({kLast, kFirst, kCity});
        EXPECT_EQ(ImpOK, dialog.WriteExportData(&table));
        EXPECT_EQ(Visible(c.pszExpected), Visible(ReadBytes(m_strPath))) << c.nFormat;
    }
}

// The private flag is written as 0 or 1 and the category by name. The second memo is private and
// still appears, because the cleared settings leave private records shown.
TEST_F(ExportWriterTest, PlainTextMemoLayout) {
    CMemoTable table;
    AddMemo(table, "Shopping\r\nmilk", FALSE, 0);
    AddMemo(table, "Second", TRUE, 7);  // category 7 is not defined
    CTestExpFlds dialog(nullptr, FmtText, &m_strPath, &table);
    EXPECT_EQ(ImpOK, dialog.WriteExportData(&table));
    EXPECT_EQ(Visible("Shopping\r\nmilk\r\n0\r\nUnfiled\r\n\r\n"
                      "Second\r\n1\r\nUnfiled\r\n\r\n"),
              Visible(ReadBytes(m_strPath)));
}

// A value's CR LF used to reach the file as CR CR LF, which other programs
// show as two line breaks; each is now one CR LF. A lone CR or LF is written
// as the text stream writes it.
TEST_F(ExportWriterTest, InValueLineBreakIsOneCrLf) {
    // In "a\r\r\nb" the first CR stands alone and stays, and the pair after it is one break. The
    // value "\r" in plain text gives that CR, then CR LF for the end of the field and CR LF for
    // the end of the record. A lone LF gains a CR, as "a\nb" shows.
    struct Case {
        const char* pszNote;
        int nFormat;
        const char* pszExpected;
    } cases[] = {
        {"a\r\nb", FmtCSV, "\"a\r\nb\"\r\n"},
        {"a\r\nb", FmtText, "a\r\nb\r\n\r\n"},
        {"a\r\n\r\nb\r\n", FmtCSV, "\"a\r\n\r\nb\r\n\"\r\n"},
        {"a\r\n\r\nb\r\n", FmtText, "a\r\n\r\nb\r\n\r\n\r\n"},
        {"a\rb", FmtCSV, "\"a\rb\"\r\n"},
        {"a\nb", FmtText, "a\r\nb\r\n\r\n"},
        {"a\r\r\nb", FmtCSV, "\"a\r\r\nb\"\r\n"},
        {"\r", FmtText, "\r\r\n\r\n"},
        // The tab-separated writer has its own rule: the pair becomes one CR.
        {"a\r\nb", FmtTSV, "\"a\rb\"\r\n"},
    };
    for (const Case& c : cases) {
        CAddressTable table;
        AddressData data;
        data.m_strNote = c.pszNote;
        table.AddStored(data);
        CTestExpFlds dialog(nullptr, c.nFormat, &m_strPath, &table);
        dialog.ChooseOnly({kNote});
        EXPECT_EQ(ImpOK, dialog.WriteExportData(&table));
        EXPECT_EQ(Visible(c.pszExpected), Visible(ReadBytes(m_strPath)))
            << Visible(c.pszNote) << " " << c.nFormat;
    }
}

TEST_F(ExportWriterTest, PrivateRecordsHiddenOrShown) {
    CAddressTable table;
    AddPerson(table, "Open");
    AddressData secret;
    secret.m_strNameOnly = "Secret";
    secret.m_bPrivate = TRUE;
    table.AddStored(secret);

    CTestExpFlds dialog(nullptr, FmtCSV, &m_strPath, &table);
    dialog.ChooseOnly({kLast, kPrivate});
    // The flag takes effect at each WriteExportData, so one dialog can run twice with different
    // settings. The second run replaces the first file instead of adding to it.
    dialog.m_bHidePrivate = 1;
    EXPECT_EQ(ImpOK, dialog.WriteExportData(&table));
    EXPECT_EQ("\"Open\",\"0\"\r\n", ReadBytes(m_strPath));
    dialog.m_bHidePrivate = 0;
    EXPECT_EQ(ImpOK, dialog.WriteExportData(&table));
    EXPECT_EQ("\"Open\",\"0\"\r\n\"Secret\",\"1\"\r\n", ReadBytes(m_strPath));
}

TEST_F(ExportWriterTest, CityMovedAboveLastNameAndNoteCleared) {
    CAddressTable table;
    AddressData data;
    data.m_strNameOnly = "Last";
    data.m_strFirstOnly = "First";
    data.m_strCity = "Town";
    data.m_strNote = "note";
    table.AddStored(data);
    CTestExpFlds dialog(nullptr, FmtCSV, &m_strPath, &table);
    dialog.MoveToTop({kCity});
    // Moving index 13 to the front can shift only indices 0 to 12, so 21 names the note whether or
    // not the model itself is reordered.
    dialog.m_pImportFields->GetField(kNote)->m_nSkip = 1;
    EXPECT_EQ(ImpOK, dialog.WriteExportData(&table));
    // City, then the other 22 fields in table order: the note is gone and
    // the record's category is the table's "Unfiled".
    std::string strExpected = "\"Town\",\"Last\",\"\",\"First\",";
    // Indices 3 to 20 are 18 fields, and leaving out the city at 13 makes 17. With the four values
    // above and the two below, that is 23 of the 24 fields.
    for (int i = 0; i < 17; ++i) {  // first-name reading to custom 4, less the city
        strExpected += "\"\",";
    }
    strExpected += "\"0\",\"Unfiled\"\r\n";
    EXPECT_EQ(strExpected, ReadBytes(m_strPath));
}

TEST_F(ExportWriterTest, EveryAddressFieldInTableOrder) {
    CAddressTable table;
    ASSERT_EQ(0, table.GetCategoryManager()->SetCategory(3, "Business"));
    AddressData data;
    const char* const values[] = {"ln", "lr", "fn", "fr", "ti", "co", "cr", "p1", "p2", "p3", "p4",
                                  "p5", "ad", "ci", "st", "zi", "cn", "c1", "c2", "c3", "c4", "no"};
    // Runs parallel to values: entry i is the member behind model index i, for 0 to 21. Indices 22
    // and 23, the private flag and the category, are not strings here and are added to the
    // expected line separately. Both arrays must keep the model's order, or the comparison fails.
    CString* const fields[] = {
        &data.m_strNameOnly,  &data.m_strNameYomi,    &data.m_strFirstOnly,   &data.m_strFirstYomi,
        &data.m_strTitle,     &data.m_strCompanyOnly, &data.m_strCompanyYomi, &data.m_strPhone[0],
        &data.m_strPhone[1],  &data.m_strPhone[2],    &data.m_strPhone[3],    &data.m_strPhone[4],
        &data.m_strAddress,   &data.m_strCity,        &data.m_strState,       &data.m_strZipCode,
        &data.m_strCountry,   &data.m_strCustom[0],   &data.m_strCustom[1],   &data.m_strCustom[2],
        &data.m_strCustom[3], &data.m_strNote};
    std::string strExpected;
    for (int i = 0; i < 22; ++i) {
        *fields[i] = values[i];
        strExpected += std::string("\"") + values[i] + "\",";
    }
    // Set so that a phone label leaking into the output would break the comparison.
    data.m_nPhoneLabelID[0] = 5;
    data.m_nCategoryId = 3;
    data.m_bPrivate = TRUE;
    table.AddStored(data);
    strExpected += "\"1\",\"Business\"\r\n";

    CTestExpFlds dialog(nullptr, FmtCSV, &m_strPath, &table);
    // The record is private, so with hiding on the file would be empty.
    dialog.m_bHidePrivate = 0;
    EXPECT_EQ(ImpOK, dialog.WriteExportData(&table));
    // Phones carry their numbers only: no label, and no field names anywhere.
    EXPECT_EQ(strExpected, ReadBytes(m_strPath));
}

// Addresses are added out of order on purpose. The two Millers come out with first name "a" before
// "b", the reverse of how they were added, and the record without a last name comes last. The
// memos, "zeta" before "alpha", show that no sorting is applied to them.
TEST_F(ExportWriterTest, AddressesInLastNameOrderMemosInTableOrder) {
    CAddressTable table;
    AddPerson(table, "miller", "b");
    AddPerson(table, "", "Nobody");
    AddPerson(table, "Adams");
    AddPerson(table, "Miller", "a");
    CTestExpFlds dialog(nullptr, FmtTSV, &m_strPath, &table);
    dialog.ChooseOnly({kLast, kFirst});
    EXPECT_EQ(ImpOK, dialog.WriteExportData(&table));
    EXPECT_EQ("\"Adams\"\t\r\n\"Miller\"\t\"a\"\r\n\"miller\"\t\"b\"\r\n\t\"Nobody\"\r\n",
              ReadBytes(m_strPath));

    CMemoTable memos;
    AddMemo(memos, "zeta");
    AddMemo(memos, "alpha");
    CTestExpFlds memoDialog(nullptr, FmtCSV, &m_strPath, &memos);
    EXPECT_EQ(ImpOK, memoDialog.WriteExportData(&memos));
    EXPECT_EQ("\"zeta\",\"0\",\"Unfiled\"\r\n\"alpha\",\"0\",\"Unfiled\"\r\n",
              ReadBytes(m_strPath));
}

TEST_F(ExportWriterTest, CategoryNames) {
    CMemoTable table;
    // Renaming slot 0 separates two cases: a record in category 0 shows the manager's name "Ohne",
    // while an id outside the range falls back to "Unfiled" and not to the name in slot 0.
    ASSERT_EQ(0, table.GetCategoryManager()->SetCategory(0, "Ohne"));
    ASSERT_EQ(0, table.GetCategoryManager()->SetCategory(15, "Last slot"));
    AddMemo(table, "a", FALSE, 15);
    AddMemo(table, "b", FALSE, 0);
    AddMemo(table, "c", FALSE, 16);  // outside the manager's range
    AddMemo(table, "d", FALSE, -1);
    CTestExpFlds dialog(nullptr, FmtTSV, &m_strPath, &table);
    // Index 2 is the memo's category; 0 is its text and 1 the private flag.
    dialog.ChooseOnly({2});
    EXPECT_EQ(ImpOK, dialog.WriteExportData(&table));
    EXPECT_EQ("\"Last slot\"\r\n\"Ohne\"\r\n\"Unfiled\"\r\n\"Unfiled\"\r\n", ReadBytes(m_strPath));
}

// WriteExportData returns ImpOK for a format it cannot write, so the result alone does not prove
// that a file exists. Called one by one, open and close also return ImpOK and only the record and
// field steps return ImpUnsupported.
TEST_F(ExportWriterTest, UnsupportedFormatCreatesNothing) {
    CAddressTable table;
    AddPerson(table, "A");
    // The elements of a braced list in a range for must share one type, hence the casts beside the
    // plain integers.
    for (int nFormat : {int(FmtDBF), int(FmtVCard), -1, 42}) {
        CTestExpFlds dialog(nullptr, nFormat, &m_strPath, &table);
        EXPECT_EQ(ImpOK, dialog.WriteExportData(&table)) << nFormat;
        EXPECT_FALSE(FileExists(m_strPath)) << nFormat;
        EXPECT_EQ(ImpOK, dialog.OpenExportFile());
        EXPECT_EQ(ImpUnsupported, dialog.BeginExportRecord());
        CString str = "x";
        EXPECT_EQ(ImpUnsupported, dialog.WriteExportField(str, 0, 1));
        EXPECT_EQ(ImpUnsupported, dialog.EndExportRecord());
        EXPECT_EQ(ImpOK, dialog.CloseExportFile());
        EXPECT_FALSE(FileExists(m_strPath)) << nFormat;
    }
}

// The three paths fail for different reasons: a parent folder that does not exist, a path that is
// itself a folder, and an empty name. The last check makes sure that the failed export did not
// create the parent folder.
TEST_F(ExportWriterTest, FileThatCannotBeCreated) {
    CAddressTable table;
    AddPerson(table, "A");
    const CString paths[] = {m_dir.PathName("missing/out.csv"), CString(m_dir.Dir().c_str()),
                             CString("")};
    for (const CString& strPath : paths) {
        CString strCopy = strPath;
        CTestExpFlds dialog(nullptr, FmtCSV, &strCopy, &table);
        EXPECT_EQ(ImpOpenFailed, dialog.WriteExportData(&table)) << strPath.GetString();
    }
    EXPECT_FALSE(FileExists(m_dir.PathName("missing")));
}

// A full disk must not read as "Export complete.".
TEST_F(ExportWriterTest, FullDeviceIsReported) {
    // /dev/full can be opened but refuses writes as a full disk would, so the error arises after
    // the open has succeeded. It is still reported as ImpOpenFailed.
    if (!FileExists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    CString strFull = "/dev/full";
    for (int nFormat : {FmtCSV, FmtTSV, FmtText}) {
        CAddressTable small;
        AddPerson(small, "One");  // fits the stream's buffer: fails at the close
        CTestExpFlds dialog(nullptr, nFormat, &strFull, &small);
        EXPECT_EQ(ImpOpenFailed, dialog.WriteExportData(&small)) << nFormat;

        // More than 200,000 bytes cannot all wait in the buffer, so here a write fails while
        // records are still being produced, unlike the small table, whose error appears only at
        // the close.
        CMemoTable big;
        for (int i = 0; i < 200; ++i) {
            AddMemo(big, std::string(1000, 'm').c_str());
        }
        CTestExpFlds memoDialog(nullptr, nFormat, &strFull, &big);
        EXPECT_EQ(ImpOpenFailed, memoDialog.WriteExportData(&big)) << nFormat;
    }
}

TEST_F(ExportWriterTest, WriteAndCloseFaultsAreReported) {
    CMemoTable table;
    for (int i = 0; i < 300; ++i) {
        AddMemo(table, std::string(500, 'x').c_str());
    }
    // nSucceedFirst is how many calls pass before one fails. The table makes 155,400 bytes, which
    // by these cases leave in three writes: two full buffers and the final flush. Changing the
    // number or length of the memos can shift which write a case hits.
    struct Case {
        const char* pszName;
        TextStreamFault eFault;
        int nSucceedFirst;
    } cases[] = {
        {"first buffer write", TextStreamFaultWrite, 0},
        {"a later buffer write", TextStreamFaultWrite, 1},
        {"final flush", TextStreamFaultWrite, 2},
        {"descriptor close", TextStreamFaultClose, 0},
    };
    for (const Case& c : cases) {
        CTestExpFlds dialog(nullptr, FmtCSV, &m_strPath, &table);
        // Set just before the export and cleared right after it, so that the fault cannot reach
        // the next case. The check between is an EXPECT, so the clearing runs even when it fails.
        SetTextStreamFaultForTesting(c.eFault, c.nSucceedFirst, EIO);
        EXPECT_EQ(ImpOpenFailed, dialog.WriteExportData(&table)) << c.pszName;
        ClearTextStreamFaultForTesting();
    }
    // And without a fault the same export succeeds.
    CTestExpFlds dialog(nullptr, FmtCSV, &m_strPath, &table);
    EXPECT_EQ(ImpOK, dialog.WriteExportData(&table));
    // Each line is 518 bytes: 502 for the quoted text, 4 for a comma and "0" in quotes, 10 for a
    // comma and "Unfiled" in quotes, and 2 for CR LF.
    EXPECT_EQ(300u * (502 + 4 + 10 + 2), ReadBytes(m_strPath).size());
}

// The table stays empty, since the field step takes its value from the caller. A last argument of
// 1 puts a tab after the value and 0 puts none, so the empty second value leaves just the tab
// before CR LF. Index 99 names no field of the table and is still accepted.
TEST_F(ExportWriterTest, StepsOnAnOpenStream) {
    CAddressTable table;
    CTestExpFlds dialog(nullptr, FmtTSV, &m_strPath, &table);
    ASSERT_EQ(ImpOK, dialog.OpenExportFile());
    EXPECT_EQ(ImpOK, dialog.BeginExportRecord());
    CString str = "say \"hi\"\tnow";
    EXPECT_EQ(ImpOK, dialog.WriteExportField(str, 5, 1));
    // Quotes are doubled and the tab, which would read as a separator, becomes a space. Reusing
    // the same string for a second call would double its quotes again.
    EXPECT_STREQ("say \"\"hi\"\" now", str);  // the caller's string is escaped
    CString strEmpty;
    EXPECT_EQ(ImpOK, dialog.WriteExportField(strEmpty, 99, 0));
    EXPECT_EQ(ImpOK, dialog.EndExportRecord());
    EXPECT_EQ(ImpOK, dialog.CloseExportFile());
    EXPECT_EQ("\"say \"\"hi\"\" now\"\t\r\n", ReadBytes(m_strPath));
}

// What the writer writes, the engine reads back as the same values.
TEST_F(ExportWriterTest, RoundTripThroughTheImportEngine) {
    // None of these values holds a tab, because the tab-separated writer turns tabs into spaces
    // and they could not come back. Line breaks do return as CR LF, even though that writer stores
    // each as one CR.
    const char* const awkward[] = {
        "plain",
        "comma, inside",
        "\"quoted\" and \"\"doubled\"\"",
        "line one\r\nline two\r\n\r\nline four",
        "trailing break\r\n",
        "semi;colon|pipe",
        "\xe9t\xe9 caf\xe9",
        "x",
    };
    const int nValues = sizeof(awkward) / sizeof(awkward[0]);
    for (int nFormat : {FmtCSV, FmtTSV}) {
        CAddressTable table;
        for (int r = 0; r < nValues; ++r) {
            AddressData data;
            // Addresses are written in last name order, so the padded number keeps file record r
            // matched to table row r in the checks below.
            data.m_strNameOnly.Format("Name%02d", r);  // keeps the order
            data.m_strNote = awkward[r];
            // Offsets 3 and 5 give the three fields of a record different values. For r = 6 the
            // note takes entry 6, the address entry 1 and the custom field entry 3.
            data.m_strAddress = awkward[(r + 3) % nValues];
            data.m_strCustom[2] = awkward[(r + 5) % nValues];
            table.AddStored(data);
        }
        CTestExpFlds dialog(nullptr, nFormat, &m_strPath, &table);
        ASSERT_EQ(ImpOK, dialog.WriteExportData(&table));

        CGetImportFields engine(AppAddress, nFormat, DeviceABMap, CString(), m_strPath, 16);
        ASSERT_EQ(ImpOK, engine.LoadImportData(nFormat, m_strPath)) << nFormat;
        std::vector<std::vector<std::string>> records = LoadedRecords(engine);
        // Must stop the test on a mismatch, because the loop below indexes records by r.
        ASSERT_EQ(static_cast<size_t>(nValues), records.size()) << nFormat;
        for (int r = 0; r < nValues; ++r) {
            const std::vector<std::string>& fields = records[r];
            ASSERT_EQ(24u, fields.size()) << nFormat << " record " << r;
            const AddressData* p = table.GetRecordData(r);
            EXPECT_EQ(Visible(p->m_strNameOnly.GetString()), Visible(fields[0]));
            EXPECT_EQ(Visible(awkward[r]), Visible(fields[21])) << nFormat << " note " << r;
            EXPECT_EQ(Visible(awkward[(r + 3) % nValues]), Visible(fields[12])) << nFormat;
            EXPECT_EQ(Visible(awkward[(r + 5) % nValues]), Visible(fields[19])) << nFormat;
            // Index 7 is the first phone, which was never set. Index 19 above is the third custom
            // field, counting from 17.
            EXPECT_EQ("", fields[7]);
            EXPECT_EQ("0", fields[22]);
            EXPECT_EQ("Unfiled", fields[23]);
        }
    }
}

}  // namespace
