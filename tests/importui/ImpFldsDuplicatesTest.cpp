// The import dialog's Duplicates list, driven as a person would: clicked
// open, moved with the arrow keys, chosen with Enter; and what OK then did to
// a table that already holds some of the file's people.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/FileTypes.h"
#include "host/RecTable.h"
#include "importui/SubImpFlds.h"
#include "platform/ui/AfxWin.h"
#include "platform/ui/CDC.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WindowApi.h"
#include "resources/ResourceIds.h"
#include "tests/importui/ImpFldsTestSupport.h"

namespace {

// Anna is there already; the file brings her again with another phone
// format and a mobile number, and Bob, who is new.
const char kFile[] =
    "Smith,,anna,,,,,+44 20 7946 0958,,,,07700 900123\n"
    "Jones,,Bob,,,,,555 0101\n";

// Gives each test a table that already holds Anna under ID 7 and a file that brings her again
// together with Bob. The tests differ in the policy chosen and in what they expect of her record.
class ImpFldsDuplicatesTest : public ImpFldsTest {
protected:
    void SetUp() override {
        ImpFldsTest::SetUp();
        AddressData anna;
        anna.m_strNameOnly = "Smith";
        anna.m_strFirstOnly = "Anna";
        // The file writes this number as +44 20 7946 0958 and the first name in small letters, so
        // she is found only if the comparison sees past both differences.
        anna.m_strPhone[0] = "020 7946 0958";
        anna.m_nId = 7;
        // A stored record does not count as an added one; the skip test relies on this when it
        // expects an added count of 1, for Bob alone.
        m_table.AddStored(anna);
        m_strFile = WriteFile("again.csv", kFile);
    }

    CAddressTable m_table;
    CString m_strFile;
    ImpError m_nLoad = ImpBadFormat;
};

TEST_F(ImpFldsDuplicatesTest, MergeChosenFromTheListFillsTheRecordThere) {
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &m_strFile, &m_table, 16, m_nLoad);
    ASSERT_EQ(m_nLoad, ImpOK);
    HWND hCombo = nullptr;
    // Opening, moving, taking the picture and choosing are separate steps, so the picture shows
    // the list still open, before Enter closes it.
    Run(dlg, {[&] {
                  hCombo = dlg.m_comboDuplicates.GetSafeHwnd();
                  ASSERT_NE(hCombo, nullptr);
                  EXPECT_TRUE(::IsWindowVisible(hCombo));
                  EXPECT_EQ(Text(dlg, IDC_DUPLICATES_LABEL), "&Duplicates:");
                  EXPECT_EQ(dlg.m_comboDuplicates.GetCurSel(), DupAdd);
                  m_input.Click(hCombo);
              },
              [&] {
                  // The list starts at DupAdd, and two steps down lead to DupMerge.
                  m_input.Key(VK_DOWN);
                  m_input.Key(VK_DOWN);
              },
              [&] {
                  // Finishes the drawing that is still due, so the saved image shows the moved
                  // selection.
                  AfxPaintPendingWindows();
                  CString strReason;
                  EXPECT_TRUE(AfxSaveWindowImage(
                      dlg, ScreenshotPath("import-fields-duplicates.png").c_str(), &strReason))
                      << strReason.GetString();
                  m_input.Key(VK_RETURN);
              },
              [&] {
                  EXPECT_EQ(dlg.m_comboDuplicates.GetCurSel(), DupMerge);
                  ClickButton(dlg, IDOK);
              }});
    // Anna is merged in place and Bob is added, which makes two records, not three.
    ASSERT_EQ(m_table.GetRecordCount(), 2);
    const AddressData& anna = *m_table.GetRecordData(0);
    EXPECT_EQ(anna.m_strPhone[0], "020 7946 0958") << "never overwritten";
    // The mobile number stands in column 11 and the phones start at column 7, so it is the fifth
    // phone, index 4. Its label is asked for as 5 because default labels count from one.
    EXPECT_EQ(anna.m_strPhone[4], "07700 900123");
    EXPECT_EQ(anna.m_nPhoneLabelID[4], m_table.GetDefaultPhoneLabelID(5));
    EXPECT_TRUE(anna.m_bChanged);
    EXPECT_EQ(m_table.GetRecordData(1)->m_strNameOnly, "Jones");
    const CImportDuplicates* pDuplicates = dlg.GetDuplicates();
    ASSERT_NE(pDuplicates, nullptr);
    ASSERT_EQ(pDuplicates->GetFoundCount(), 1);
    // The existing record is named by its ID, 7, not by its row, 0. The incoming one is counted
    // from one, so Anna, first in the file, is 1.
    EXPECT_EQ(pDuplicates->GetFound()[0].m_nExistingId, 7);
    EXPECT_EQ(pDuplicates->GetFound()[0].m_nIncoming, 1);
}

TEST_F(ImpFldsDuplicatesTest, TheDefaultAddsAsImportsAlwaysDidAndCounts) {
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &m_strFile, &m_table, 16, m_nLoad);
    Run(dlg, {[&] { ClickButton(dlg, IDOK); }});
    // Anna as stored, Anna from the file, and Bob. Her old record stays unchanged, but the match
    // is still counted.
    EXPECT_EQ(m_table.GetRecordCount(), 3);
    EXPECT_EQ(m_table.GetChangedCount(), 0);
    ASSERT_NE(dlg.GetDuplicates(), nullptr);
    EXPECT_EQ(dlg.GetDuplicates()->GetCount(DupAddedAgain), 1);
}

TEST_F(ImpFldsDuplicatesTest, SkipSetByTheHostLeavesTheTableAsItWasForTheDuplicates) {
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &m_strFile, &m_table, 16, m_nLoad);
    // Set before the dialog runs, so the list already shows this choice when it opens.
    dlg.SetDuplicatePolicy(DupSkip);
    Run(dlg, {[&] {
            EXPECT_EQ(dlg.m_comboDuplicates.GetCurSel(), DupSkip);
            ClickButton(dlg, IDOK);
        }});
    ASSERT_EQ(m_table.GetRecordCount(), 2);
    // With merge this slot would hold the mobile number; skip leaves her record alone and still
    // adds Bob.
    EXPECT_EQ(m_table.GetRecordData(0)->m_strPhone[4], "");
    EXPECT_FALSE(m_table.GetRecordData(0)->m_bChanged);
    EXPECT_EQ(m_table.GetAddedCount(), 1);
}

TEST_F(ImpFldsDuplicatesTest, TheMemoFormShowsNoList) {
    CMemoTable table;
    CString strFile = WriteFile("memo.csv", "a\n");
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    Run(dlg, {[&] {
            EXPECT_FALSE(::IsWindowVisible(dlg.m_comboDuplicates.GetSafeHwnd()));
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg.GetSafeHwnd(), IDC_DUPLICATES_LABEL)));
            ClickButton(dlg, IDOK);
        }});
    EXPECT_EQ(table.GetRecordCount(), 1);
    // For a memo table no duplicate search exists at all, so the result is null and not an empty
    // list.
    EXPECT_EQ(dlg.GetDuplicates(), nullptr);
}

TEST_F(ImpFldsDuplicatesTest, TheSubImportDialogWritesNothingAndShowsNoList) {
    CString strOrder;
    CSubImpFlds dlg(nullptr, FmtCSV, nullptr, &m_strFile, &m_table, 16, m_nLoad, strOrder);
    Run(dlg, {[&] {
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg.GetSafeHwnd(), IDC_DUPLICATES_COMBO)));
            ClickButton(dlg, IDOK);
        }});
    // Still only Anna: OK in this dialog adds no record, not even Bob, who is new.
    EXPECT_EQ(m_table.GetRecordCount(), 1);
    EXPECT_EQ(dlg.GetDuplicates(), nullptr);
}

}  // namespace
