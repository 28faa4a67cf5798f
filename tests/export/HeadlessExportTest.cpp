/*
 * Runs the export without user input and checks the file, the result code, the messages shown and
 * the count of written records against each other. Each test creates a CScriptedMessageBox before
 * calling Run, so the texts of the run can be read back from it. Run takes field indices in output
 * order.
 */
#include "export/HeadlessExport.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/FileTypes.h"
#include "platform/ui/ScriptedMessageBox.h"
#include "tests/export/ExportTestSupport.h"

namespace {

using namespace exporttest;

class HeadlessExportTest : public CExportTest {
protected:
    CString m_strPath = m_dir.PathName("out.csv");
};

// Field model indices of the address table.
enum { kLast = 0, kFirst = 2, kCity = 13 };

TEST_F(HeadlessExportTest, RunWritesTheChosenFieldsInTheirOrderAndSaysComplete) {
    CAddressTable table;
    AddPerson(table, "Ng", "Anh", "Hanoi");
    CScriptedMessageBox boxes;
    CHeadlessExport dialog(nullptr, FmtCSV, &m_strPath, &table);
    ASSERT_NE(dialog.GetFields(), nullptr);
    EXPECT_EQ(ImpOK, dialog.Run({kCity, kLast}));
    EXPECT_EQ("\"Hanoi\",\"Ng\"\r\n", ReadBytes(m_strPath));
    EXPECT_EQ(dialog.GetFields(), nullptr);  // freed, as OK frees it
    // Checked before the second Run below, so it covers the first run alone.
    ASSERT_EQ(1, boxes.GetShownCount());
    EXPECT_STREQ("Export complete.", boxes.GetText(0));
    EXPECT_EQ(1, dialog.GetWrittenCount());
    EXPECT_EQ(ImpOpenFailed, dialog.Run({kLast}));  // nothing left to run on
}

TEST_F(HeadlessExportTest, IndicesThatNameNoFieldOrComeTwiceArePassedOver) {
    CAddressTable table;
    AddPerson(table, "Ng", "Anh");
    CScriptedMessageBox boxes;
    CHeadlessExport dialog(nullptr, FmtTSV, &m_strPath, &table);
    // Neither -1 nor 99 names one of the 24 fields, and the second kFirst is a repeat, which
    // leaves first name, then last name.
    EXPECT_EQ(ImpOK, dialog.Run({-1, kFirst, 99, kFirst, kLast}));
    EXPECT_EQ("\"Anh\"\t\"Ng\"\r\n", ReadBytes(m_strPath));
}

// The number the command prints is the writer's own count: the lines it
// wrote, which leave out deleted, archived and hidden private records.
TEST_F(HeadlessExportTest, TheWrittenCountIsTheLinesOfTheFile) {
    // A stored "0" means hide, as HidesPrivate confirms below.
    SetPrivatePreference("0");
    CMemoTable table;
    AddMemo(table, "one");
    AddMemo(table, "secret", TRUE);
    AddMemo(table, "gone");
    AddMemo(table, "stored away");
    AddMemo(table, "two");
    CMemoRecord record(&table, 1);
    CMemoIterator it(&table);
    // Starting at "one", two steps pass "secret" and reach "gone", which is deleted; one more
    // reaches "stored away". Of five memos only "one" and "two" remain.
    ASSERT_EQ(0, it.FindFirst(record, 1));
    ASSERT_EQ(0, it.FindNext(record, 1));
    ASSERT_EQ(0, it.FindNext(record, 1));
    record.SetDeleted(1);
    ASSERT_EQ(0, it.FindNext(record, 1));
    record.SetArchived(1);

    CScriptedMessageBox boxes;
    CHeadlessExport dialog(nullptr, FmtCSV, &m_strPath, &table);
    EXPECT_TRUE(dialog.HidesPrivate());
    EXPECT_EQ(ImpOK, dialog.Run({0}));
    EXPECT_EQ("\"one\"\r\n\"two\"\r\n", ReadBytes(m_strPath));
    EXPECT_EQ(2, dialog.GetWrittenCount());
}

TEST_F(HeadlessExportTest, NothingWrittenCountsNothing) {
    CAddressTable table;
    AddPerson(table, "Ng");
    CScriptedMessageBox boxes;
    CHeadlessExport unsupported(nullptr, FmtVCard, &m_strPath, &table);
    EXPECT_EQ(ImpOK, unsupported.Run({kLast}));
    EXPECT_FALSE(FileExists(m_strPath));
    EXPECT_EQ(0, unsupported.GetWrittenCount());

    CString strFull("/dev/full");
    CHeadlessExport full(nullptr, FmtCSV, &strFull, &table);
    EXPECT_EQ(ImpOpenFailed, full.Run({kLast}));
    // One box comes from each run, the unsupported one included, so the error text is at index 1.
    ASSERT_EQ(2, boxes.GetShownCount());
    EXPECT_STREQ("Export Error: Unable to open file for export.", boxes.GetText(1));
    EXPECT_EQ(0, full.GetWrittenCount());
}

}  // namespace
