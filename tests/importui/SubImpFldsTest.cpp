// The sub-import dialog: it captures an arrangement in the field-order string
// and never writes a record or the user's saved order.
#include "importui/SubImpFlds.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/FileTypes.h"
#include "host/RecTable.h"
#include "import/GetImportFields.h"
#include "resources/ResourceIds.h"
#include "tests/importui/ImpFldsTestSupport.h"

namespace {

// Opens up the field set, so a test can look at the arrangement right after construction, without
// running the dialog.
class CTestSubImpFlds : public CSubImpFlds {
public:
    using CSubImpFlds::CSubImpFlds;
    using CSubImpFlds::m_pImportFields;
};

using SubImpFldsTest = ImpFldsTest;

TEST_F(SubImpFldsTest, EmptyStringAndOKGiveTheTableOrder) {
    CMemoTable table;
    // Differs from the table order on purpose: if it were read, the rows would come out as
    // Category, Private, Memo.
    m_store.m_values["Memo Pad/1_ImportOrder"] = "2,1|1,0|0,0";
    CString strFile = WriteFile("m.csv", "text,0,Business\n");
    CString strOrder;
    ImpError nLoad = ImpBadFormat;
    CTestSubImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad, strOrder);
    ASSERT_EQ(nLoad, ImpOK);
    EXPECT_EQ(
        Run(dlg, {[&] {
                EXPECT_EQ(FieldRows(dlg), (std::vector<std::string>{"Memo", "Private", "Category"}))
                    << "the saved order is not read";
                ClickButton(dlg, IDOK);
            }}),
        IDOK);
    CString strResult;
    dlg.GetFieldOrder(strResult);
    // Each entry is a field number and its skip flag, in row order, so this is fields 0, 1 and 2
    // with none skipped.
    EXPECT_EQ(strResult, "0,0|1,0|2,0");
    EXPECT_EQ(table.GetRecordCount(), 0) << "nothing is imported";
    EXPECT_EQ(m_boxes.GetShownCount(), 0);
    // The seeded order must survive OK unchanged, which shows that the dialog doesn't save over
    // it.
    EXPECT_EQ(m_store.m_values["Memo Pad/1_ImportOrder"], "2,1|1,0|0,0");
}

// On a file with a header row an empty string once gave most fields skipped
// (the arrangement by the row's names) and took the row out of the records,
// neither of which the string says.
TEST_F(SubImpFldsTest, AHeaderRowDoesNotChangeWhatAnEmptyStringGives) {
    CAddressTable table;
    CString strFile = WriteFile("h.csv",
                                "First Name,Last Name,E-mail Address\n"
                                "Ann,Adams,ann@example.com\n"
                                "Bo,Baker,bo@example.com\n");
    CString strOrder;
    ImpError nLoad = ImpBadFormat;
    CTestSubImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad, strOrder);
    ASSERT_EQ(nLoad, ImpOK);
    // One heading row and two people make 3; had the heading been taken out, the count would be 2.
    EXPECT_EQ(dlg.m_pImportFields->GetRecordCount(), 3) << "the header row is a record";
    EXPECT_EQ(Run(dlg, {[&] { ClickButton(dlg, IDOK); }}), IDOK);
    CString strResult;
    dlg.GetFieldOrder(strResult);
    std::string strTableOrder;
    for (int i = 0; i < dlg.m_pImportFields->GetFieldCount(); ++i) {
        // Builds "0,0|1,0|2,0" and so on up to the table's field count, so the test doesn't depend
        // on how many fields there are.
        strTableOrder += (i > 0 ? "|" : "") + std::to_string(i) + ",0";
    }
    EXPECT_EQ(std::string(strResult.GetString()), strTableOrder);
}

TEST_F(SubImpFldsTest, OKReturnsTheArrangementOnScreen) {
    CMemoTable table;
    CString strFile = WriteFile("m.csv", "0,text,Business\n");
    // Field 1 comes first, so Private is expected above Memo.
    CString strOrder("1,0|0,0|2,0");
    ImpError nLoad = ImpBadFormat;
    CTestSubImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad, strOrder);
    Run(dlg,
        {[&] {
             EXPECT_EQ(FieldRows(dlg), (std::vector<std::string>{"Private", "Memo", "Category"}));
             // Flips the skip flag of the third row, turning its entry from 2,0 into 2,1. OK waits
             // for the next step so that this click has been delivered by then.
             ClickCheck(dlg, 2);
         },
         [&] { ClickButton(dlg, IDOK); }});
    CString strResult;
    dlg.GetFieldOrder(strResult);
    EXPECT_EQ(strResult, "1,0|0,0|2,1");
    EXPECT_EQ(table.GetRecordCount(), 0);
    // count looks the key up without creating it, whereas operator[] would insert an empty value.
    EXPECT_EQ(m_store.m_values.count("Memo Pad/1_ImportOrder"), 0u);
}

TEST_F(SubImpFldsTest, CancelReturnsTheGivenStringExactly) {
    CMemoTable table;
    m_store.m_values["Memo Pad/1_ImportOrder"] = "0,0|1,0|2,0";
    CString strFile = WriteFile("m.csv", "0,text,Business\n");
    CString strOrder("|1,0||0,0|2,1|");  // odd separators, kept as they were
    ImpError nLoad = ImpBadFormat;
    CTestSubImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad, strOrder);
    // The drag changes the arrangement on screen before Cancel, so returning the given string
    // shows that the edit was dropped. The empty entries between separators must come back too,
    // which a string rebuilt from the fields would lose.
    EXPECT_EQ(Run(dlg, {[&] { DragRow(dlg, 0, 2); }, [&] { ClickButton(dlg, IDCANCEL); }}),
              IDCANCEL);
    CString strResult;
    dlg.GetFieldOrder(strResult);
    EXPECT_EQ(strResult, "|1,0||0,0|2,1|");
    EXPECT_EQ(table.GetRecordCount(), 0);
    EXPECT_EQ(m_store.m_values["Memo Pad/1_ImportOrder"], "0,0|1,0|2,0");
}

TEST_F(SubImpFldsTest, TemplateIgnoresTheStringButOKReplacesIt) {
    CAddressTable table;
    CString strTemplate = WriteFile("t.csv", "CSV,People\n0,0\n2,1\n");
    CString strFile = WriteFile("p.csv", "Lee,Ann\n");
    CString strOrder("5,1|4,1|3,1");
    ImpError nLoad = ImpBadFormat;
    CTestSubImpFlds dlg(nullptr, FmtCSV, &strTemplate, &strFile, &table, 16, nLoad, strOrder);
    ASSERT_EQ(nLoad, ImpOK);
    // Had the string been applied, its first entry, 5,1, would give a sort position of 5 and a
    // skip of 1 here.
    EXPECT_EQ(dlg.m_pImportFields->GetField(0)->m_nSortPosition, 0);
    EXPECT_EQ(dlg.m_pImportFields->GetField(0)->m_nSkip, 0);
    Run(dlg, {[&] { ClickButton(dlg, IDOK); }});
    CString strResult;
    dlg.GetFieldOrder(strResult);
    // Compares the first 12 characters, which cover three entries and the separator after them;
    // the address table has more fields than that.
    EXPECT_EQ(Bytes(strResult).substr(0, 12), "0,0|1,0|2,0|");
    EXPECT_EQ(table.GetRecordCount(), 0);
    EXPECT_EQ(m_store.m_values.count("Address Book/1_ImportOrder"), 0u);
}

// Country code 81 gets the labels of 61 here, and none in CImpFlds.
TEST_F(SubImpFldsTest, Country81LabelsDifferFromTheImportDialogs) {
    // Must come before the dialogs, whose labels are already settled when their constructors
    // return. The scope lasts until the test ends.
    CCountryScope country("ja_JP.UTF-8");
    CAddressTable table;
    CString strFile = WriteFile("p.csv", "Lee\n");
    CString strOrder;
    ImpError nLoad = ImpBadFormat;
    CTestSubImpFlds sub(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad, strOrder);
    CTestImpFlds imp(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    const char* apszSub[] = {"City", "State", "Post Code"};
    const char* apszImp[] = {"City", "State", "Zip"};
    for (int i = 0; i < 3; ++i) {
        // The loop covers fields 13 to 15. City and State agree in both dialogs; at field 15 this
        // one has Post Code and the import dialog has Zip.
        EXPECT_EQ(Bytes(sub.m_pImportFields->GetField(13 + i)->m_strLabel), apszSub[i]);
        EXPECT_EQ(Bytes(imp.m_pImportFields->GetField(13 + i)->m_strLabel), apszImp[i]);
    }
}

TEST_F(SubImpFldsTest, PhoneAndCustomLabelsComeFromTheTableBeforeTheString) {
    CAddressTable table;
    table.SetCustomLabel(1, "Birthday");
    CString strFile = WriteFile("p.csv", "Lee\n");
    CString strOrder("1,0|0,1");
    ImpError nLoad = ImpBadFormat;
    CTestSubImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad, strOrder);
    // The label set on the table shows up although the order string carries numbers alone, and
    // neither dialog run nor OK is needed for it.
    EXPECT_EQ(dlg.m_pImportFields->GetField(17)->m_strLabel, "Birthday");
    // The string's first entry, 1,0, shows as sort position 1 at index 0, and its second, 0,1, as
    // skip 1 at index 1.
    EXPECT_EQ(dlg.m_pImportFields->GetField(0)->m_nSortPosition, 1);
    EXPECT_EQ(dlg.m_pImportFields->GetField(1)->m_nSkip, 1);
}

}  // namespace
