// The Specify Import Fields dialog worked through its operations (what its
// handlers do, called by a host) and the outcome OK leaves: the same
// arrangement by operations and by the mouse gives the same records, and
// the outcome says what the messages said.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/FileTypes.h"
#include "host/RecTable.h"
#include "import/GetImportFields.h"
#include "importui/ImpFlds.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "resources/ResourceIds.h"
#include "tests/importui/ImpFldsTestSupport.h"
#include "textio/CharSet.h"

namespace {

using ImpFldsOperationsTest = ImpFldsTest;

std::vector<std::string> LastNames(const CAddressTable& table) {
    std::vector<std::string> names;
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        names.emplace_back(table.GetRecordData(i)->m_strNameOnly.GetString());
    }
    return names;
}

// Row 0 onto row 2 and Title left out, once with the mouse and once by the
// operations: the records are the same, and so is the saved order.
TEST_F(ImpFldsOperationsTest, OperationsArrangeAsTheMouseDoes) {
    CString strFile = WriteFile("p.csv", "Lee,x,Ann,y,Dr\nPark,x,Bo,y,Ms\n");
    CAddressTable byMouse;
    {
        ImpError nLoad = ImpBadFormat;
        CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &byMouse, 16, nLoad);
        ASSERT_EQ(nLoad, ImpOK);
        Run(dlg, {[&] { DragRow(dlg, 0, 2); }, [&] { ClickCheck(dlg, 4); },
                  [&] { ClickButton(dlg, IDOK); }});
    }
    const std::string strMouseOrder = m_store.m_values["Address Book/1_ImportOrder"];
    m_store.m_values.clear();  // the second dialog starts where the first did
    CAddressTable byOperations;
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &byOperations, 16, nLoad);
    bool bShown = false;
    dlg.SetOnShown([&](CImpFlds& shown) {
        bShown = true;
        EXPECT_EQ(shown.RowOfField(0), 0);
        EXPECT_TRUE(shown.ExchangeRows(0, 2));
        EXPECT_EQ(shown.RowOfField(0), 2);
        EXPECT_EQ(shown.GetRowField(0), shown.GetImportFields()->GetField(2));
        EXPECT_TRUE(shown.SetFieldSkip(4, 1));
        EXPECT_FALSE(shown.ExchangeRows(0, shown.GetRowCount())) << "no such row";
        EXPECT_TRUE(shown.StepRecord(1));
        EXPECT_FALSE(shown.StepRecord(1)) << "past the last record";
        EXPECT_EQ(Text(shown, IDC_RECORD_LABEL), "Record 2 of 2");
        ::PostMessage(shown.GetSafeHwnd(), WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bShown);
    EXPECT_EQ(LastNames(byOperations), LastNames(byMouse));
    EXPECT_EQ(LastNames(byOperations), (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_EQ(byOperations.GetRecordData(0)->m_strTitle, "");
    EXPECT_EQ(m_store.m_values["Address Book/1_ImportOrder"], strMouseOrder);
    EXPECT_EQ(dlg.GetOutcome().m_nAdded, 2);
    EXPECT_EQ(dlg.GetOutcome().m_nCards, 2);
    EXPECT_FALSE(dlg.GetOutcome().m_bTableFull);
}

// A character set chosen before the run is the one the first record shows
// in, and the one OK writes with; during the run the box changes and the
// rows wait for the next step, as when the person picks it.
TEST_F(ImpFldsOperationsTest, ACharacterSetChosenBeforeTheRunIsItsFirstChoice) {
    CString strFile = WriteFile("dos.csv", "M\x81ller\nJ\x94rg\n");
    CAddressTable table;
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    EXPECT_FALSE(dlg.ChooseCharSet(9));
    EXPECT_TRUE(dlg.ChooseCharSet(CharSetDOS));
    EXPECT_EQ(dlg.GetCharSet(), CharSetDOS);
    Run(dlg, {[&] {
                  EXPECT_EQ(dlg.m_comboCharSet.GetCurSel(), CharSetDOS);
                  EXPECT_EQ(DataRows(dlg)[0], "M\xFCller");
                  EXPECT_TRUE(dlg.ChooseCharSet(CharSetANSI));
                  EXPECT_EQ(DataRows(dlg)[0], "M\xFCller") << "the rows show it at the next step";
                  EXPECT_TRUE(dlg.ChooseCharSet(CharSetDOS));
                  Idle(dlg);
              },
              [&] { ClickButton(dlg, IDOK); }});
    ASSERT_EQ(table.GetRecordCount(), 2);
    EXPECT_EQ(table.GetRecordData(1)->m_strNameOnly, "J\xF6rg");
}

// What OK met comes back in the outcome, whatever the messages were.
TEST_F(ImpFldsOperationsTest, TheOutcomeSaysWhatTheWriteMet) {
    CString strFile = WriteFile("p.csv", "Lee\nPark\nKim\n");
    CAddressTable table;
    table.SetMaxRecords(2);
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    Run(dlg, {[&] { ClickButton(dlg, IDOK); }});
    const CImportOutcome& full = dlg.GetOutcome();
    EXPECT_TRUE(full.m_bTableFull);
    EXPECT_TRUE(full.StoppedEarly());
    EXPECT_EQ(full.m_nAdded, 2);
    EXPECT_EQ(full.m_nResult, ImpOK);
    CString strFull;
    strFull.LoadString(IDS_TABLE_FULL);
    ASSERT_EQ(m_boxes.GetShownCount(), 1);
    EXPECT_EQ(m_boxes.GetText(0), strFull) << "the message shows all the same";

    CMemoTable memos;
    CString strLong = WriteFile("long.txt", std::string(5000, 'x'));
    CTestImpFlds memo(nullptr, FmtText, nullptr, &strLong, &memos, 16, nLoad);
    m_boxes.PushAnswer(IDCANCEL);
    Run(memo, {[&] { ClickButton(memo, IDOK); }});
    EXPECT_TRUE(memo.GetOutcome().m_bSplitDeclined);
    EXPECT_EQ(memo.GetOutcome().m_nResult, ImpCancelled);
    EXPECT_EQ(memo.GetOutcome().m_nAdded, 0);
    EXPECT_FALSE(memo.GetOutcome().m_bTableFull);
}

// Cut and changed values are counted in the outcome of the write that met
// them, with the first few texts.
TEST_F(ImpFldsOperationsTest, CutAndChangedValuesAreInTheOutcome) {
    const std::string strLong(300, 'a');
    CString strFile = WriteFile("u.csv", strLong +
                                             ",\xC5\x81\xC3\xB3"
                                             "d\xC5\xBA\n");
    CAddressTable table;
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    ASSERT_TRUE(dlg.ChooseCharSet(CharSetUTF8));
    Run(dlg, {[&] { ClickButton(dlg, IDOK); }});
    const CImportOutcome& outcome = dlg.GetOutcome();
    EXPECT_EQ(outcome.m_nCut, 1);
    EXPECT_EQ(outcome.m_nAdded, 1);
    // Whether the second value changed depends on the ANSI page; if it did,
    // its texts are kept.
    ASSERT_EQ(static_cast<int>(outcome.m_changedValues.size()), outcome.m_nChanged);
    for (const CChangedValue& change : outcome.m_changedValues) {
        EXPECT_EQ(change.nRecord, 1);
        EXPECT_EQ(change.nField, 1);
    }
}

}  // namespace
