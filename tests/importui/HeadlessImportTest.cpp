/*
 * Runs whole imports through CHeadlessImport, without a dialog, into tables held in memory. The
 * constructor loads the file, applies a template, a given order or the saved one, and reports
 * through nLoad; RunOK then writes the records and saves the field order. The fixture supplies
 * what both steps reach through globals: a settings store, a main window with a current user, and
 * scripted answers to message boxes. The tests seed the store before they build an import and read
 * it again after RunOK.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "host/CurrentUser.h"
#include "host/RecTable.h"
#include "host/Settings.h"
#include "import/GetImportFields.h"
#include "importui/FieldOrder.h"
#include "importui/HeadlessImport.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ScriptedMessageBox.h"
#include "tests/support/TestSupport.h"
#include "textio/CharSet.h"

namespace {

// Settings held in a map under "section/key". Tests seed a saved order and read the new one
// straight from m_values.
class CTestStore : public ISettingsStore {
public:
    // A missing key returns FALSE and leaves strValue as the caller had it.
    BOOL Read(const CString& strSection, const CString& strKey, CString& strValue) const override {
        auto it = m_values.find(std::string(strSection) + "/" + strKey.GetString());
        if (it == m_values.end()) {
            return FALSE;
        }
        strValue = it->second.c_str();
        return TRUE;
    }
    // Overwrites, so after RunOK a seeded order is gone and the saved one stands in its place.
    BOOL Write(const CString& strSection, const CString& strKey, const CString& strValue) override {
        m_values[std::string(strSection) + "/" + strKey.GetString()] = strValue.GetString();
        return TRUE;
    }
    std::map<std::string, std::string> m_values;
};

// Keeps the progress texts in the order they arrive, so a test can compare the whole sequence.
class CNumbers : public IImportProgressSink {
public:
    void OnImportProgress(const CString& strNumber) override { m_numbers.emplace_back(strNumber); }
    std::vector<std::string> m_numbers;
};

class HeadlessImportTest : public testing::Test {
protected:
    // The store has to be in place before a test builds its import, because the constructor
    // already reads the saved order.
    void SetUp() override {
        SetSettingsStore(&m_store);
        ASSERT_TRUE(m_mainWnd.CreateMainWindow("test"));
        m_mainWnd.SetCurrentUser(1);
        m_app.m_pMainWnd = &m_mainWnd;
    }
    // The store and the window are members of the fixture, so the pointers to them are cleared
    // before they are destroyed.
    void TearDown() override {
        SetSettingsStore(nullptr);
        m_app.m_pMainWnd = nullptr;
    }
    CString WriteFile(const char* pszName, const std::string& strBytes) {
        return m_dir.Write(pszName, strBytes);
    }

    CTempDir m_dir;
    CTestStore m_store;
    CWinApp m_app;
    CHostMainWnd m_mainWnd;
    CScriptedMessageBox m_boxes;
};

TEST_F(HeadlessImportTest, WithoutTemplateTakesTheTablesLabelsAndTheSavedOrder) {
    CAddressTable table;
    table.SetPhoneLabels(
        {"Work:", "Home:", "Fax:", "Other:", "E-Mail:", "Main:", "Pager:", "Mobile::x", "NoColon"});
    // Label IDs count from zero, so the second phone gets "Mobile::x" and the third "NoColon". The
    // phones are fields 7 onwards, which makes these two fields 8 and 9.
    table.SetDefaultPhoneLabelID(2, 7);
    table.SetDefaultPhoneLabelID(3, 8);
    table.SetCustomLabel(2, "Birthday");
    // Each pair is a column and a skip flag, in field order. Field 0 reads column 2, field 1 would
    // read column 1 but is skipped, and field 2 reads column 0. From "Smith,x,John" the name is
    // therefore John and the first name Smith, while x goes nowhere.
    m_store.m_values["Address Book/1_ImportOrder"] = "2,0|1,1|0,0";
    const CString strFile = WriteFile("a.csv", "Smith,x,John\n");
    // Starts as an error, so the ImpOK below can only come from the constructor.
    ImpError nLoad = ImpBadFormat;
    CHeadlessImport import(0, CString(), strFile, &table, 16, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    CGetImportFields* pEngine = import.GetEngine();
    EXPECT_EQ(pEngine->GetField(7)->m_strLabel, "Work");
    EXPECT_EQ(pEngine->GetField(8)->m_strLabel, "Mobile:");  // cut before the last colon
    EXPECT_EQ(pEngine->GetField(9)->m_strLabel, "");         // no colon at all
    EXPECT_EQ(pEngine->GetField(18)->m_strLabel, "Birthday");
    EXPECT_EQ(pEngine->GetField(0)->m_nSortPosition, 2);
    EXPECT_EQ(pEngine->GetField(1)->m_nSkip, 1);

    EXPECT_EQ(import.RunOK(CharSetANSI), ImpOK);
    ASSERT_EQ(table.GetRecordCount(), 1);
    EXPECT_EQ(table.GetRecordData(0)->m_strNameOnly, "John");
    EXPECT_EQ(table.GetRecordData(0)->m_strNameYomi, "");
    EXPECT_EQ(table.GetRecordData(0)->m_strFirstOnly, "Smith");
    // Twelve characters cover the three seeded pairs with their bars; the table's other fields are
    // saved behind them.
    EXPECT_EQ(m_store.m_values["Address Book/1_ImportOrder"].substr(0, 12), "2,0|1,1|0,0|");
}

// The import road labels City, State and Zip by the user's country, but
// leaves them alone for country code 81, which only the export and the
// sub-import dialog relabel.
TEST_F(HeadlessImportTest, CountryLabelsLeaveJapanAlone) {
    const struct {
        const char* pszLocale;
        const char* apszLabels[3];  // fields 13 to 15
    } cases[] = {
        {"ja_JP.UTF-8", {"City", "State", "Zip"}},
        {"en_AU.UTF-8", {"City", "State", "Post Code"}},
        {"en_GB.UTF-8", {"Town", "County", "Post Code"}},
        {"en_US.UTF-8", {"City", "State", "Zip"}},
    };
    const CString strFile = WriteFile("a.csv", "Smith\n");
    const CString strTemplate = WriteFile("t.csv", "CSV,People\n0,0\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszLocale);
        // The country must be set before the import is built, since the labels are already in
        // place when the constructor returns.
        CCountryScope country(c.pszLocale);
        CAddressTable table;
        ImpError nLoad = ImpBadFormat;
        CHeadlessImport import(0, CString(), strFile, &table, 16, nLoad);
        ASSERT_EQ(nLoad, ImpOK);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Bytes(import.GetEngine()->GetField(13 + i)->m_strLabel), c.apszLabels[i]);
        }
        // With a template too.
        CHeadlessImport templated(0, strTemplate, strFile, &table, 16, nLoad);
        ASSERT_EQ(nLoad, ImpOK);
        EXPECT_EQ(Bytes(templated.GetEngine()->GetField(15)->m_strLabel), c.apszLabels[2]);
    }
}

TEST_F(HeadlessImportTest, ExplicitOrderReplacesTheSavedOneAndIsSaved) {
    CMemoTable table;
    m_store.m_values["Memo Pad/1_ImportOrder"] = "1,0|0,0|2,0";
    const CString strFile = WriteFile("m.csv", "1,hello,Business\n0,world,\n");
    // The given order differs from the saved one only in the last flag, which skips the category.
    // The memo reads column 1 and the private flag column 0, so the first line gives "hello",
    // marked private, and "Business" is not used.
    const CString strOrder = "1,0|0,0|2,1";
    ImpError nLoad = ImpBadFormat;
    // The order is passed by address; the tests that leave this argument out get the saved order.
    CHeadlessImport import(0, CString(), strFile, &table, 16, nLoad, &strOrder);
    ASSERT_EQ(nLoad, ImpOK);
    EXPECT_EQ(import.RunOK(CharSetANSI), ImpOK);
    ASSERT_EQ(table.GetRecordCount(), 2);
    EXPECT_EQ(table.GetRecordData(0)->m_strMemo, "hello");
    EXPECT_TRUE(table.GetRecordData(0)->m_bPrivate);
    EXPECT_EQ(table.GetRecordData(0)->m_nCategoryId, 0);  // the Category field was skipped
    EXPECT_EQ(m_store.m_values["Memo Pad/1_ImportOrder"], "1,0|0,0|2,1");
}

TEST_F(HeadlessImportTest, CorruptSavedOrderStillImportsEveryFieldSomewhere) {
    CMemoTable table;
    // Both fields claim column 0; the second is moved to the next free row.
    m_store.m_values["Memo Pad/1_ImportOrder"] = "0,0|0,0|-4,0";
    const CString strFile = WriteFile("m.csv", "text,1,Business\n");
    ImpError nLoad = ImpBadFormat;
    CHeadlessImport import(0, CString(), strFile, &table, 16, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    import.RunOK(CharSetANSI);
    ASSERT_EQ(table.GetRecordCount(), 1);
    EXPECT_EQ(table.GetRecordData(0)->m_strMemo, "text");
    EXPECT_TRUE(table.GetRecordData(0)->m_bPrivate);
    // The repaired columns are what gets saved, so the next import starts from an order without
    // clashes.
    EXPECT_EQ(m_store.m_values["Memo Pad/1_ImportOrder"], "0,0|1,0|2,0");
}

TEST_F(HeadlessImportTest, TemplateKeepsItsLabelsAndIgnoresTheSavedOrder) {
    CAddressTable table;
    m_store.m_values["Address Book/1_ImportOrder"] = "5,1|4,1|3,1";
    // The first three pairs are a field and its column: the name reads column 1, the first name
    // column 0 and the first phone column 2. The line "8,Mobile" labels that phone, which is field
    // 7.
    const CString strTemplate =
        WriteFile("t.csv", "CSV,People\n0,1\n2,0\n7,2\n8,Mobile\n22,Longer than fifteen\n");
    const CString strFile = WriteFile("p.csv", "Ann,Lee,555-0100\n");
    ImpError nLoad = ImpBadFormat;
    CHeadlessImport import(0, strTemplate, strFile, &table, 16, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    ASSERT_EQ(import.IsTemplateFileValid(), 1);
    EXPECT_EQ(import.GetEngine()->GetField(7)->m_strLabel, "Mobile");
    // The saved order would have put field 0 at 5. The template's own mapping is not written into
    // the sort positions either, or this would be 1.
    EXPECT_EQ(import.GetEngine()->GetField(0)->m_nSortPosition, 0);
    EXPECT_EQ(import.RunOK(CharSetANSI), ImpOK);
    ASSERT_EQ(table.GetRecordCount(), 1);
    EXPECT_EQ(table.GetRecordData(0)->m_strNameOnly, "Lee");
    EXPECT_EQ(table.GetRecordData(0)->m_strFirstOnly, "Ann");
    EXPECT_EQ(table.GetRecordData(0)->m_strPhone[0], "555-0100");
    // The record takes the table's label ID for the template's "Mobile"; the table stores that
    // label with its colon.
    EXPECT_EQ(table.GetPhoneLabel(table.GetRecordData(0)->m_nPhoneLabelID[0]), "Mobile:");
    // What the template produced is saved, as the dialog's OK saves it.
    EXPECT_EQ(m_store.m_values["Address Book/1_ImportOrder"].substr(0, 8), "0,0|1,0|");
}

TEST_F(HeadlessImportTest, TruncatedCustomLabelIsReportedAndTheOrderStillSaved) {
    CAddressTable table;
    // The label on the last line is 23 bytes long, and the table ends up with 15 of them.
    const CString strTemplate =
        WriteFile("t.csv", "CSV,Custom\n0,0\n22,1\n23,A label of twenty bytes\n");
    const CString strFile = WriteFile("p.csv", "Lee,blue\n");
    ImpError nLoad = ImpBadFormat;
    CHeadlessImport import(0, strTemplate, strFile, &table, 16, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    // The result reports the cut label although the import went through: the message is shown once
    // and the order is saved as after ImpOK.
    EXPECT_EQ(import.RunOK(CharSetANSI), ImpLabelTruncated);
    CString strExpected;
    // The expected text comes from the same string resource, so rewording the message does not
    // break the test.
    strExpected.LoadString(4017);
    ASSERT_EQ(m_boxes.GetShownCount(), 1);
    EXPECT_EQ(m_boxes.GetText(0), strExpected);
    EXPECT_EQ(table.GetCustomLabel(1).GetLength(), 15);
    EXPECT_EQ(m_store.m_values.count("Address Book/1_ImportOrder"), 1u);
}

TEST_F(HeadlessImportTest, ProgressWindowNumbersReachTheSink) {
    CAddressTable table;
    const CString strFile = WriteFile("p.csv", "A\nB\nC\n");
    ImpError nLoad = ImpBadFormat;
    CHeadlessImport import(0, CString(), strFile, &table, 16, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    CNumbers numbers;
    import.RunOK(CharSetANSI, &numbers);
    // Three records give three calls, and the text runs one ahead of the record: "2" for the
    // first, "4" for the third.
    EXPECT_EQ(numbers.m_numbers, (std::vector<std::string>{"2", "3", "4"}));
    EXPECT_EQ(table.GetRecordCount(), 3);
}

TEST_F(HeadlessImportTest, DeclinedSplitReturnsCancelledAndSavesTheOrder) {
    CMemoTable table;
    // A single text of 5000 characters is long enough to make the import ask whether to split it.
    const CString strFile = WriteFile("long.txt", std::string(5000, 'x'));
    ImpError nLoad = ImpBadFormat;
    CHeadlessImport import(3, CString(), strFile, &table, 16, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    // The answer is queued first, because the question comes up inside RunOK.
    m_boxes.PushAnswer(IDCANCEL);
    EXPECT_EQ(import.RunOK(CharSetANSI), ImpCancelled);
    EXPECT_EQ(table.GetRecordCount(), 0);
    // Cancelling stops the record but not the saving of the order, here the table's own since none
    // was seeded.
    EXPECT_EQ(m_store.m_values["Memo Pad/1_ImportOrder"], "0,0|1,0|2,0");
}

TEST_F(HeadlessImportTest, LoadResultComesBackForAMissingFile) {
    CAddressTable table;
    // Starts as ImpOK, the reverse of the other tests, so that the error must come from the
    // constructor.
    ImpError nLoad = ImpOK;
    CHeadlessImport import(0, CString(), CString("/nonexistent/ferry/none.csv"), &table, 16, nLoad);
    EXPECT_EQ(nLoad, ImpOpenFailed);
    ImpError nUnsupported = ImpOK;
    // This file is missing too, yet the answer is ImpUnsupported and not ImpOpenFailed: the format
    // is ruled out before a missing file counts.
    CHeadlessImport dbase(2, CString(), CString("/nonexistent/ferry/none.dbf"), &table, 16,
                          nUnsupported);
    EXPECT_EQ(nUnsupported, ImpUnsupported);
}

}  // namespace
