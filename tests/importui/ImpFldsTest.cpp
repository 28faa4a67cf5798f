// Sessions on the real Specify Import Fields dialog, driven through the input
// point, each checked against the table and the settings store afterwards.
#include "importui/ImpFlds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "catalogue/FileTypes.h"
#include "host/RecTable.h"
#include "import/GetImportFields.h"
#include "platform/ui/AfxWin.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WindowApi.h"
#include "resources/ResourceIds.h"
#include "tests/importui/ImpFldsTestSupport.h"
#include "textio/CharSet.h"

namespace {

using ImpFldsSessionTest = ImpFldsTest;

// Five records of 24 columns, column c of record r holding "r.c".
std::string GridFile(int nRecords, int nColumns) {
    // Values are joined unquoted and every record ends in a line feed, so GridFile(2, 3) gives
    // "0.0,0.1,0.2", then "1.0,1.1,1.2". A value names its own record and column, both counted
    // from 0, which lets a test read off where each one landed.
    std::string strBytes;
    for (int r = 0; r < nRecords; ++r) {
        for (int c = 0; c < nColumns; ++c) {
            // The separator is a plain char pointer, so it has to be added to a std::string first.
            // Adding the number itself to it would move the pointer instead of joining text.
            strBytes += (c > 0 ? "," : "") + std::to_string(r) + "." + std::to_string(c);
        }
        strBytes += "\n";
    }
    return strBytes;
}

// A drag exchanges two rows, so two drags make a three-way move. After 13 with 3, City is on row 3
// and field 3 on row 13. After 3 with 0, City is on row 0 and Last Name on row 3. Since row n
// takes column n of the file, the written record shows the arrangement directly.
TEST_F(ImpFldsSessionTest, DragCityOntoRowZeroClearNoteThenOK) {
    CAddressTable table;
    CString strFile = WriteFile("grid.csv", GridFile(2, 24));
    // The result starts as a failure code, so the check for ImpOK below can pass only if the
    // constructor has set it.
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    const INT_PTR nResult = Run(
        dlg, {[&] {
                  // City (field 13) is on view: rows 0 to 10 show.
                  ScrollTo(dlg, 3);
              },
              [&] {
                  // Eleven rows show at once, so top row 3 puts rows 3 to 13 on view and both ends
                  // of the coming drag can be reached with the mouse.
                  EXPECT_EQ(dlg.m_fieldList.GetTopIndex(), 3)
                      << "the field list follows the data list";
                  DragRow(dlg, 13, 3);
              },
              [&] { ScrollTo(dlg, 0); }, [&] { DragRow(dlg, 3, 0); }, [&] { ScrollTo(dlg, 13); },
              [&] {
                  // The list was scrolled to 13 in the step before, as row 21 is out of view from
                  // the top and its check box could not be clicked.
                  EXPECT_EQ(FieldRows(dlg)[21], "Note");
                  ClickCheck(dlg, 21);
              },
              [&] {
                  EXPECT_EQ(FieldRows(dlg)[0], "City");
                  ClickButton(dlg, IDOK);
              }});
    EXPECT_EQ(nResult, IDOK);
    ASSERT_EQ(table.GetRecordCount(), 2);
    const AddressData* pData = table.GetRecordData(0);
    // Column 0 of record 0 goes to whichever field sits on row 0, which is now City. The saved
    // order further down says the same by field: entry n is "row,skip" for field n, so entry 13
    // reads "0,0", entry 0 reads "3,0", and entry 21, the cleared Note, ends in 1.
    EXPECT_EQ(pData->m_strCity, "0.0");
    EXPECT_EQ(pData->m_strNameOnly, "0.3") << "Last Name took City's row 13 then row 3";
    // A file of the table's own 24 columns keeps its readings.
    EXPECT_EQ(pData->m_strFirstYomi, "0.13");
    EXPECT_EQ(pData->m_strTitle, "0.4");
    // The Note field is skipped, so the note holds only what the category
    // rule keeps there: the name no category of the table has.
    EXPECT_EQ(pData->m_strNote, "Categories: 0.23");
    // Fields 0, 4 and 13 moved (two drags: 13 <-> 3, then 3 <-> 0); Note skipped.
    EXPECT_EQ(m_store.m_values["Address Book/1_ImportOrder"],
              "3,0|1,0|2,0|13,0|4,0|5,0|6,0|7,0|8,0|9,0|10,0|11,0|12,0|0,0|14,0|15,0|16,0|17,0|"
              "18,0|19,0|20,0|21,1|22,0|23,0");
}

// Cancel has to leave both stores alone: no record in the table, and the saved order exactly as it
// was before the drag and the cleared box.
TEST_F(ImpFldsSessionTest, CancelAfterChangesWritesAndSavesNothing) {
    CMemoTable table;
    m_store.m_values["Memo Pad/1_ImportOrder"] = "1,0|0,0|2,0";
    CString strFile = WriteFile("m.csv", "0,text,Business\n");
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    const INT_PTR nResult = Run(
        dlg,
        {[&] { DragRow(dlg, 0, 2); }, [&] { ClickCheck(dlg, 1); },
         [&] {
             // The saved order puts Memo on row 1 and Private on row 0, so the dialog opens with
             // Private, Memo, Category. Exchanging rows 0 and 2 gives this list, and clearing the
             // box on row 1 does not change the names.
             EXPECT_EQ(FieldRows(dlg), (std::vector<std::string>{"Category", "Memo", "Private"}));
             ClickButton(dlg, IDCANCEL);
         }});
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_EQ(table.GetRecordCount(), 0);
    EXPECT_EQ(m_store.m_values["Memo Pad/1_ImportOrder"], "1,0|0,0|2,0");
}

// The arrow keys step through the records whichever of the two buttons has the focus: Right goes
// forward even from Previous, and Left goes back. The label, the data rows and the enabled state
// of the buttons are checked after each step.
TEST_F(ImpFldsSessionTest, RightArrowOnThePreviousButtonStepsToRecordThree) {
    CMemoTable table;
    CString strFile = WriteFile("m.csv", GridFile(4, 3));
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    Run(dlg, {[&] {
                  EXPECT_EQ(Text(dlg, IDC_RECORD_LABEL), "Record 1 of 4");
                  EXPECT_FALSE(dlg.m_btnPrev.IsWindowEnabled());
                  EXPECT_TRUE(dlg.m_btnNext.IsWindowEnabled());
                  // The first move is made with Next because Previous is disabled on record 1 and
                  // could not take the focus the arrow key needs.
                  ClickButton(dlg, IDC_NEXT_BUTTON);
              },
              [&] {
                  EXPECT_EQ(Text(dlg, IDC_RECORD_LABEL), "Record 2 of 4");
                  EXPECT_TRUE(dlg.m_btnPrev.IsWindowEnabled());
                  dlg.m_btnPrev.SetFocus();
                  m_input.Key(VK_RIGHT);
              },
              [&] {
                  EXPECT_EQ(Text(dlg, IDC_RECORD_LABEL), "Record 3 of 4");
                  EXPECT_EQ(DataRows(dlg)[0], "2.0");
                  // The step forward came from the key alone, so the focus stays on Previous and
                  // the next Right arrives at the same button.
                  EXPECT_EQ(::GetFocus(), dlg.m_btnPrev.GetSafeHwnd());
                  m_input.Key(VK_RIGHT);
              },
              [&] {
                  // The last record: Next is disabled and the focus is on Previous.
                  EXPECT_EQ(Text(dlg, IDC_RECORD_LABEL), "Record 4 of 4");
                  EXPECT_FALSE(dlg.m_btnNext.IsWindowEnabled());
                  EXPECT_EQ(::GetFocus(), dlg.m_btnPrev.GetSafeHwnd());
                  // There is no record 5. The key must change nothing, which the next step checks
                  // by the label and by the first value still being "3.0".
                  m_input.Key(VK_RIGHT);
              },
              [&] {
                  EXPECT_EQ(Text(dlg, IDC_RECORD_LABEL), "Record 4 of 4");
                  EXPECT_EQ(DataRows(dlg)[0], "3.0");
                  m_input.Key(VK_LEFT);
              },
              [&] {
                  EXPECT_EQ(Text(dlg, IDC_RECORD_LABEL), "Record 3 of 4");
                  EXPECT_TRUE(dlg.m_btnNext.IsWindowEnabled());
                  ClickButton(dlg, IDCANCEL);
              }});
}

// A step past the last record yields none; the record on show stays current,
// so Reset refills the data list and both lists keep one row count.
TEST_F(ImpFldsSessionTest, ResetAfterAStepPastTheEndStillShowsTheRecord) {
    CMemoTable table;
    CString strFile = WriteFile("m.csv", GridFile(2, 5));
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    Run(dlg, {[&] { ClickButton(dlg, IDC_NEXT_BUTTON); },
              [&] {
                  // The click on Next reached the last of two records. That disables Next, so the
                  // focus has gone to Previous and the key below goes there.
                  EXPECT_EQ(::GetFocus(), dlg.m_btnPrev.GetSafeHwnd());
                  m_input.Key(VK_RIGHT);
              },
              [&] { ClickButton(dlg, IDC_RESET_ORDER); },
              [&] {
                  EXPECT_EQ(Text(dlg, IDC_RECORD_LABEL), "Record 2 of 2");
                  EXPECT_EQ(DataRows(dlg)[0], "1.0");
                  // A memo has three fields but the record has five columns. Both lists take the
                  // larger number, so that field row n always stands beside data row n.
                  EXPECT_EQ(dlg.m_dataList.GetCount(), 5);
                  EXPECT_EQ(dlg.m_fieldList.GetCount(), 5);
                  ClickButton(dlg, IDCANCEL);
              }});
}

TEST_F(ImpFldsSessionTest, ResetPutsTheTableOrderBackAllTicked) {
    CMemoTable table;
    m_store.m_values["Memo Pad/1_ImportOrder"] = "4,1|0,0|2,1";  // a gap: rows 1 and 3 empty
    CString strFile = WriteFile("m.csv", "a,b,c,d,e,f\n");
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    Run(dlg, {[&] {
                  // Entry n of the saved order is the row of field n: "4,1" puts Memo on row 4,
                  // "0,0" Private on row 0 and "2,1" Category on row 2. Rows 1 and 3 have no
                  // field, and row 5 is there for the sixth column.
                  EXPECT_EQ(FieldRows(dlg),
                            (std::vector<std::string>{"Private", "", "Category", "", "Memo", ""}));
                  ClickButton(dlg, IDC_RESET_ORDER);
              },
              [&] {
                  // The sixth row stays: the record has six columns.
                  EXPECT_EQ(FieldRows(dlg),
                            (std::vector<std::string>{"Memo", "Private", "Category", "", "", ""}));
                  EXPECT_EQ(DataRows(dlg).size(), 6u);
                  ClickButton(dlg, IDOK);
              }});
    // Only the three fields are saved, not the blank rows, and each skip flag is back to 0
    // although Memo and Category were left out before the reset.
    EXPECT_EQ(m_store.m_values["Memo Pad/1_ImportOrder"], "0,0|1,0|2,0");
    ASSERT_EQ(table.GetRecordCount(), 1);
    EXPECT_EQ(table.GetRecordData(0)->m_strMemo, "a");
}

TEST_F(ImpFldsSessionTest, DosCharacterSetShowsAtTheNextStepAndIsWritten) {
    CMemoTable table;
    // 0x82 is e-acute in code page 850 and 0xE9 in 1252.
    CString strFile = WriteFile("dos.csv", "Caf\x82\nRen\x82\n");
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    Run(dlg, {[&] {
                  EXPECT_EQ(dlg.m_comboCharSet.GetCurSel(), CharSetANSI);
                  ::SendMessage(dlg.m_comboCharSet.GetSafeHwnd(), CB_SETCURSEL, CharSetDOS, 0);
                  // CB_SETCURSEL does not send the parent a CBN_SELCHANGE, so the selection
                  // changes here without the notice a user's own choice would give. The idle pass
                  // comes before the checks of the next step.
                  Idle(dlg);
              },
              [&] {
                  EXPECT_EQ(DataRows(dlg)[0], "Caf\x82") << "no redraw until the next step";
                  ClickButton(dlg, IDC_NEXT_BUTTON);
              },
              [&] {
                  EXPECT_EQ(DataRows(dlg)[0], "Ren\xE9");
                  ClickButton(dlg, IDOK);
              }});
    ASSERT_EQ(table.GetRecordCount(), 2);
    // The first record was on view only as ANSI, before the change, yet it is written as DOS text.
    // The set chosen when OK is pressed applies to the whole file, not just to the records stepped
    // to since.
    EXPECT_EQ(table.GetRecordData(0)->m_strMemo, "Caf\xE9");
    EXPECT_EQ(table.GetRecordData(1)->m_strMemo, "Ren\xE9");
}

// Files of unusual shapes: what the lists and buttons show at the start.
struct ShapeCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* pszName;
    std::string strBytes;
    // The larger of the three memo fields and the columns of the first record.
    int nFieldRows;
    // 0 without a record. Otherwise it equals nFieldRows, even when the record has fewer columns
    // than the table has fields.
    int nDataRows;
    // True only when there is a second record to step to.
    bool bNextEnabled;
    // Used twice: as the total in the record label, where 0 means no total is shown, and as the
    // size of the table after OK.
    int nRecordsWritten;
};

// Joins the dialog fixture with the parameter that TEST_P needs, so each shape gets a fresh
// fixture and is reported as a test of its own.
class ImpFldsShapeTest : public ImpFldsTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(ImpFldsShapeTest, ListsAndButtonsAtTheStart) {
    const ShapeCase& c = GetParam();
    CMemoTable table;
    CString strFile = WriteFile("shape.csv", c.strBytes);
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    Run(dlg, {[&] {
            EXPECT_EQ(dlg.m_fieldList.GetCount(), c.nFieldRows);
            EXPECT_EQ(dlg.m_dataList.GetCount(), c.nDataRows);
            // "Record 1 of 2"; a file without records has no total.
            EXPECT_EQ(
                Text(dlg, IDC_RECORD_LABEL),
                "Record 1" + (c.nRecordsWritten > 0 ? " of " + std::to_string(c.nRecordsWritten)
                                                    : std::string()));
            EXPECT_FALSE(dlg.m_btnPrev.IsWindowEnabled());
            // IsWindowEnabled gives a BOOL, where any nonzero value means true. Comparing it with
            // FALSE first makes it a bool that can be checked against the case.
            EXPECT_EQ(dlg.m_btnNext.IsWindowEnabled() != FALSE, c.bNextEnabled);
            EXPECT_EQ(FieldRows(dlg)[0], "Memo");
            ClickButton(dlg, IDOK);
        }});
    EXPECT_EQ(table.GetRecordCount(), c.nRecordsWritten);
}

// An empty file still loads and shows the three fields. "a,0," counts as three columns because the
// comma at the end opens an empty one. "a,0,,x,y" has five, so two field rows are blank. "a" has
// one, and its data list is filled up to three rows.
INSTANTIATE_TEST_SUITE_P(
    Files, ImpFldsShapeTest,
    testing::Values(ShapeCase{"NoRecords", "", 3, 0, false, 0},
                    ShapeCase{"OneRecord", "a,0,\n", 3, 3, false, 1},
                    ShapeCase{"MoreColumnsThanFields", "a,0,,x,y\nb,0,\n", 5, 5, true, 2},
                    ShapeCase{"FewerColumns", "a\nb\n", 3, 3, true, 2}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.pszName; });

TEST_F(ImpFldsSessionTest, LineBreaksShowAsSpacesAndLongValuesAreCut) {
    CMemoTable table;
    const std::string strLong(400, 'x');
    CString strFile = WriteFile("m.csv", "\"one\r\ntwo\"," + strLong + "\n");
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    Run(dlg, {[&] {
            const std::vector<std::string> rows = DataRows(dlg);
            // The carriage return and the line feed each become a space, hence the two spaces
            // between the words.
            EXPECT_EQ(rows[0], "one  two");
            // Twice the average-width characters that fit the list's client width.
            CClientDC dc(&dlg.m_dataList);
            TEXTMETRIC tm{};
            ASSERT_TRUE(dc.GetTextMetrics(&tm));
            // Stops the test here rather than dividing by zero below.
            ASSERT_GT(tm.tmAveCharWidth, 0);
            CRect rc;
            dlg.m_dataList.GetClientRect(&rc);
            // The division comes first and drops its remainder, and the order matters: a width of
            // 200 with characters of 7 gives 28 * 2 = 56, while doubling first would give 57.
            const size_t nLimit = static_cast<size_t>(rc.Width() / tm.tmAveCharWidth * 2);
            // Makes sure the value is too long for the list. With a limit of 400 or more, substr
            // would return the whole text and the next check would prove no cut.
            EXPECT_LT(nLimit, strLong.size());
            EXPECT_EQ(rows[1], strLong.substr(0, nLimit));
            ClickButton(dlg, IDOK);
        }});
    ASSERT_EQ(table.GetRecordCount(), 1);
    EXPECT_EQ(table.GetRecordData(0)->m_strMemo, "one\r\ntwo") << "the table gets the value whole";
}

TEST_F(ImpFldsSessionTest, WithoutTemplateTakesTheTablesLabelsAndTheSavedOrder) {
    CAddressTable table;
    table.SetPhoneLabels(
        {"Work:", "Home:", "Fax:", "Other:", "E-Mail:", "Main:", "Pager:", "Mobile::x", "NoColon"});
    // Phones count from 1 and labels from 0: phone 2 is field 8 and takes label 7, "Mobile::x",
    // while phone 3 is field 9 and takes label 8, "NoColon".
    table.SetDefaultPhoneLabelID(2, 7);
    table.SetDefaultPhoneLabelID(3, 8);
    table.SetCustomLabel(2, "Birthday");
    // First Name goes to row 0, Last Name to row 2, and the reading between them is on row 1 but
    // skipped. The file's "Smith,x,John" therefore gives first name Smith and last name John, and
    // the x is dropped.
    m_store.m_values["Address Book/1_ImportOrder"] = "2,0|1,1|0,0";
    CString strFile = WriteFile("a.csv", "Smith,x,John\n");
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    CGetImportFields* pEngine = dlg.m_pImportFields;
    // The labels are read before the dialog runs, so they must be in place once the constructor
    // returns.
    EXPECT_EQ(pEngine->GetField(7)->m_strLabel, "Work");
    EXPECT_EQ(pEngine->GetField(8)->m_strLabel, "Mobile:");  // cut before the last colon
    EXPECT_EQ(pEngine->GetField(9)->m_strLabel, "");         // no colon at all
    EXPECT_EQ(pEngine->GetField(18)->m_strLabel, "Birthday");
    Run(dlg, {[&] {
            const std::vector<std::string> rows = FieldRows(dlg);
            EXPECT_EQ(rows[0], "First Name");
            EXPECT_EQ(rows[2], "Last Name");
            EXPECT_EQ(Text(dlg, IDC_FILE_LABEL), "\"a.csv\"");
            ClickButton(dlg, IDOK);
        }});
    ASSERT_EQ(table.GetRecordCount(), 1);
    EXPECT_EQ(table.GetRecordData(0)->m_strNameOnly, "John");
    EXPECT_EQ(table.GetRecordData(0)->m_strNameYomi, "");
    EXPECT_EQ(table.GetRecordData(0)->m_strFirstOnly, "Smith");
    // The bar after the third entry shows that more follow: the saved text named three fields, and
    // OK writes entries for the others as well.
    EXPECT_EQ(m_store.m_values["Address Book/1_ImportOrder"].substr(0, 12), "2,0|1,1|0,0|");
}

// CImpFlds labels City, State and Zip by the user's country, template or not,
// but leaves them alone for country code 81.
TEST_F(ImpFldsTest, CountryLabelsLeaveJapanAlone) {
    const struct {
        const char* pszLocale;
        const char* apszLabels[3];  // fields 13 to 15
    } cases[] = {
        {"ja_JP.UTF-8", {"City", "State", "Zip"}},
        {"en_AU.UTF-8", {"City", "State", "Post Code"}},
        {"en_GB.UTF-8", {"Town", "County", "Post Code"}},
        {"en_US.UTF-8", {"City", "State", "Zip"}},
    };
    CString strFile = WriteFile("a.csv", "Smith\n");
    CString strTemplate = WriteFile("t.csv", "CSV,People\n0,0\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszLocale);
        // Has to come before the dialogs are built, because their labels are checked without
        // running either of them.
        CCountryScope country(c.pszLocale);
        CAddressTable table;
        ImpError nLoad = ImpBadFormat;
        CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
        ASSERT_EQ(nLoad, ImpOK);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Bytes(dlg.m_pImportFields->GetField(13 + i)->m_strLabel), c.apszLabels[i]);
        }
        // The same country rule with a template that maps only Last Name and gives no labels. One
        // label is enough to show that the rule is applied on this path too.
        CTestImpFlds templated(nullptr, FmtCSV, &strTemplate, &strFile, &table, 16, nLoad);
        ASSERT_EQ(nLoad, ImpOK);
        EXPECT_EQ(Bytes(templated.m_pImportFields->GetField(15)->m_strLabel), c.apszLabels[2]);
    }
}

TEST_F(ImpFldsSessionTest, TemplateKeepsItsLabelsAndIgnoresTheSavedOrder) {
    CCountryScope country("en_GB.UTF-8");
    CAddressTable table;
    table.SetCustomLabel(1, "Table label");
    // If this order were applied, Last Name would sit on row 5 and be skipped. Finding it on row 0
    // below shows that a template takes precedence.
    m_store.m_values["Address Book/1_ImportOrder"] = "5,1|4,1|3,1";
    CString strTemplate =
        WriteFile("t.csv", "CSV,People\n0,1\n2,0\n7,2\n8,Mobile\n22,Longer than fifteen\n");
    CString strFile = WriteFile("p.csv", "Ann,Lee,555-0100\n");
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, &strTemplate, &strFile, &table, 16, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    ASSERT_EQ(dlg.IsTemplateFileValid(), 1);
    Run(dlg, {[&] {
            const std::vector<std::string> rows = FieldRows(dlg);
            EXPECT_EQ(rows[0], "Last Name") << "the saved order is not applied";
            EXPECT_EQ(rows[7], "Mobile");
            // The template's one phone label belongs to the first phone, so the second keeps its
            // default.
            EXPECT_EQ(rows[8], "Phone 2");
            EXPECT_EQ(rows[13], "Town") << "the country labels are";
            EXPECT_EQ(rows[17], "Custom 1") << "the table's custom labels are not";
            ClickButton(dlg, IDOK);
        }});
    ASSERT_EQ(table.GetRecordCount(), 1);
    // The template line "0,1" feeds Last Name from column 1, "2,0" First Name from column 0 and
    // "7,2" the first phone from column 2, so "Ann,Lee,555-0100" lands as checked here.
    EXPECT_EQ(table.GetRecordData(0)->m_strNameOnly, "Lee");
    EXPECT_EQ(table.GetRecordData(0)->m_strFirstOnly, "Ann");
    EXPECT_EQ(table.GetRecordData(0)->m_strPhone[0], "555-0100");
    // What the template produced is saved, as OK saves it.
    EXPECT_EQ(m_store.m_values["Address Book/1_ImportOrder"].substr(0, 8), "0,0|1,0|");
}

TEST_F(ImpFldsSessionTest, CorruptSavedOrderStillShowsEveryFieldOnce) {
    CMemoTable table;
    // Two fields claim row 0 and the third has a negative row. A field whose row is taken or out
    // of range must still get a free one, or it would vanish from the list.
    m_store.m_values["Memo Pad/1_ImportOrder"] = "0,0|0,0|-4,0";
    CString strFile = WriteFile("m.csv", "text,1,Business\n");
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    Run(dlg, {[&] {
            EXPECT_EQ(FieldRows(dlg), (std::vector<std::string>{"Memo", "Private", "Category"}));
            ClickButton(dlg, IDOK);
        }});
    ASSERT_EQ(table.GetRecordCount(), 1);
    EXPECT_EQ(table.GetRecordData(0)->m_strMemo, "text");
    EXPECT_TRUE(table.GetRecordData(0)->m_bPrivate);
    // OK replaces the damaged text with the order that was really shown, so the next run starts
    // from a sound one.
    EXPECT_EQ(m_store.m_values["Memo Pad/1_ImportOrder"], "0,0|1,0|2,0");
}

// A saved order made on a wider file once put the memo text on a column
// this file does not have, and the import made an empty memo without a word.
TEST_F(ImpFldsSessionTest, ASavedOrderFromAWiderFileFallsBackAndSaysSo) {
    CMemoTable table;
    // The file has columns 0 to 2 and these rows are 5, 4 and 3, so no field would receive a
    // value.
    m_store.m_values["Memo Pad/1_ImportOrder"] = "5,0|4,0|3,1";
    CString strFile = WriteFile("m.csv", "text,1,Business\n");
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    // The fallback is decided in the constructor, so a host can ask about it before the dialog is
    // shown. The message itself is already up and answered by the first step below.
    EXPECT_TRUE(dlg.DidSavedOrderFallBack());
    Run(dlg, {[&] {
            ASSERT_EQ(m_boxes.GetShownCount(), 1);
            // Searching backwards from position 0 can match only at the start, so this tests the
            // beginning of the message and leaves the rest of its wording free.
            EXPECT_EQ(std::string(m_boxes.GetText(0)).rfind("Your saved field order was made", 0),
                      0u);
            EXPECT_EQ(FieldRows(dlg), (std::vector<std::string>{"Memo", "Private", "Category"}));
            ClickButton(dlg, IDOK);
        }});
    ASSERT_EQ(table.GetRecordCount(), 1);
    EXPECT_EQ(table.GetRecordData(0)->m_strMemo, "text");
    EXPECT_TRUE(table.GetRecordData(0)->m_bPrivate);
}

TEST_F(ImpFldsSessionTest, TruncatedCustomLabelIsReportedAndTheOrderStillSaved) {
    CAddressTable table;
    CString strTemplate = WriteFile("t.csv", "CSV,Custom\n0,0\n22,1\n23,A label of twenty bytes\n");
    CString strFile = WriteFile("p.csv", "Lee,blue\n");
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, &strTemplate, &strFile, &table, 16, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    // A shortened label is a notice and not a failure: the dialog still ends with IDOK, and the
    // code is passed on through GetWriteResult.
    EXPECT_EQ(Run(dlg, {[&] { ClickButton(dlg, IDOK); }}), IDOK);
    EXPECT_EQ(dlg.GetWriteResult(), ImpLabelTruncated);
    CString strExpected;
    strExpected.LoadString(IDS_LABEL_TRUNCATED);
    ASSERT_EQ(m_boxes.GetShownCount(), 1);
    EXPECT_EQ(m_boxes.GetText(0), strExpected);
    // The label in the template is longer than the 15 bytes the table ends up with.
    EXPECT_EQ(table.GetCustomLabel(1).GetLength(), 15);
    // Uses count because operator[] would add an empty entry and hide that nothing was saved.
    EXPECT_EQ(m_store.m_values.count("Address Book/1_ImportOrder"), 1u);
}

// Hears the records done and looks at the progress window while it counts.
class CProgressWatch : public IJobProgress {
public:
    explicit CProgressWatch(HWND hMain) : m_hMain(hMain) {}
    void OnProgress(JobPhase nPhase, long long nDone, long long nTotal) override {
        // One entry is added per report, so the size of this list is also the number of calls so
        // far, which the test below at 2500 relies on.
        m_numbers.push_back(std::to_string(nDone));
        // Once false it stays false, so one wrong report among thousands is still seen at the end.
        // The total is fixed at 5000, so the class fits only files of that many records.
        m_bPhasesRight = m_bPhasesRight && nPhase == JobImporting && nTotal == 5000;
        // Looks once, halfway through, while the writer is still at work. The count is compared
        // for equality so that the search and the picture are not repeated for every record.
        if (m_numbers.size() == 2500) {
            m_hWindow = FindProgressWindow();
            if (m_hWindow != nullptr) {
                m_bVisible = ::IsWindowVisible(m_hWindow) != FALSE;
                // The window shows the number of the record about to be written.
                char szShown[32] = "";
                ::GetDlgItemText(m_hWindow, IDC_PROGRESS_NUMBER, szShown, sizeof szShown);
                // 2500 records are done at this point and the window names the one coming next, so
                // the text expected is "2,501 of 5,000".
                m_strShown = szShown;
                // The number the writer set shows once the window is painted.
                ::UpdateWindow(m_hWindow);
                const std::string strPath = ScreenshotPath("import-progress.png");
                m_bSaved = AfxSaveWindowImage(m_hWindow, strPath.c_str()) != FALSE;
            }
        }
    }
    // Walks the windows on the same level as the main window, from the top of the Z order down,
    // and returns the first whose title is exactly "Import", or null when there is none.
    HWND FindProgressWindow() const {
        for (HWND h = ::GetWindow(m_hMain, GW_HWNDFIRST); h != nullptr;
             h = ::GetWindow(h, GW_HWNDNEXT)) {
            char szText[64] = "";
            ::GetWindowText(h, szText, sizeof szText);
            if (std::string(szText) == "Import") {
                return h;
            }
        }
        return nullptr;
    }

    HWND m_hMain;
    std::vector<std::string> m_numbers;
    // Stays null if the window was not found. It is kept after the run only to ask whether the
    // window still exists.
    HWND m_hWindow = nullptr;
    bool m_bVisible = false;
    bool m_bSaved = false;
    std::string m_strShown;
    bool m_bPhasesRight = true;
    bool m_bEnded = false;
    // Holds the answer for the last phase that ended, as each call overwrites the one before.
    void OnPhaseEnd(JobPhase nPhase) override { m_bEnded = nPhase == JobImporting; }
};

TEST_F(ImpFldsSessionTest, ProgressWindowCountsDuringOK) {
    CAddressTable table;
    // The limit must be above the 5000 records of the file, since a full table ends the write
    // early and the counts below would not be reached.
    table.SetMaxRecords(10000);
    std::string strBytes;
    for (int i = 0; i < 5000; ++i) {
        strBytes += "Name" + std::to_string(i) + "\n";
    }
    CString strFile = WriteFile("p.csv", strBytes);
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    CProgressWatch watch(m_mainWnd.GetSafeHwnd());
    // The dialog is given a pointer to a local object. It lives through Run, but it is destroyed
    // before dlg, being declared after it.
    dlg.SetProgress(&watch);
    Run(dlg, {[&] { ClickButton(dlg, IDOK); }});
    ASSERT_EQ(watch.m_numbers.size(), 5000u);
    EXPECT_EQ(watch.m_numbers.front(), "1");
    EXPECT_EQ(watch.m_numbers.back(), "5000");
    EXPECT_TRUE(watch.m_bPhasesRight) << "every report is of the writing phase, of 5000";
    EXPECT_TRUE(watch.m_bEnded);
    ASSERT_NE(watch.m_hWindow, nullptr) << "the progress window is open while OK writes";
    EXPECT_TRUE(watch.m_bVisible);
    EXPECT_TRUE(watch.m_bSaved);
    EXPECT_EQ(watch.m_strShown, "2,501 of 5,000");
    EXPECT_EQ(table.GetRecordCount(), 5000);
    EXPECT_FALSE(::IsWindow(watch.m_hWindow)) << "and destroyed afterwards";
}

// The progress window's close box (as its Cancel) stops the write at the
// next record: the dialog ends as a Cancel does, and the outcome says so.
TEST_F(ImpFldsSessionTest, ClosingTheProgressWindowStopsTheWrite) {
    CAddressTable table;
    table.SetMaxRecords(10000);
    std::string strBytes;
    for (int i = 0; i < 5000; ++i) {
        strBytes += "Name" + std::to_string(i) + "\n";
    }
    CString strFile = WriteFile("p.csv", strBytes);
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    struct CCloser : CProgressWatch {
        using CProgressWatch::CProgressWatch;
        // The base runs first because it adds to the count and finds the window, and both are
        // needed for the test that follows. SendMessage returns only after the close has been
        // handled, so the writer already knows of it when this report returns.
        void OnProgress(JobPhase nPhase, long long nDone, long long nTotal) override {
            CProgressWatch::OnProgress(nPhase, nDone, nTotal);
            if (m_numbers.size() == 2500 && m_hWindow != nullptr) {
                ::SendMessage(m_hWindow, WM_CLOSE, 0, 0);
            }
        }
    } closer(m_mainWnd.GetSafeHwnd());
    dlg.SetProgress(&closer);
    // Stopping the write makes the dialog end with IDCANCEL, unlike a declined split, which ends
    // with IDOK and shows only in the write result.
    EXPECT_EQ(Run(dlg, {[&] { ClickButton(dlg, IDOK); }}), IDCANCEL);
    EXPECT_TRUE(dlg.GetOutcome().m_bCancelled);
    EXPECT_EQ(closer.m_numbers.size(), 2500u) << "no record after the close";
    EXPECT_FALSE(::IsWindow(closer.m_hWindow));
}

TEST_F(ImpFldsSessionTest, DeclinedSplitComesBackAsTheWriteResult) {
    CMemoTable table;
    CString strFile = WriteFile("long.txt", std::string(5000, 'x'));
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtText, nullptr, &strFile, &table, 16, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    // The answer is queued before Run, because the question about splitting the long text comes up
    // while OK is being handled inside it.
    m_boxes.PushAnswer(IDCANCEL);
    EXPECT_EQ(Run(dlg, {[&] { ClickButton(dlg, IDOK); }}), IDOK) << "the dialog closes silently";
    EXPECT_EQ(dlg.GetWriteResult(), ImpCancelled) << "but the host can tell the user";
    EXPECT_EQ(table.GetRecordCount(), 0);
    // The order is saved although no memo was written. Declining the split does not undo OK,
    // whereas the Cancel button leaves the saved order untouched.
    EXPECT_EQ(m_store.m_values["Memo Pad/1_ImportOrder"], "0,0|1,0|2,0");
}

TEST_F(ImpFldsSessionTest, ScreenshotsOfTheSampleContacts) {
    CAddressTable table;
    CString strFile(FERRY_SOURCE_DIR "/samples/contacts.csv");
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    auto save = [&](const char* pszName) {
        // Pending painting is done first, so the picture shows the rows as the last step left
        // them.
        AfxPaintPendingWindows();
        CString strReason;
        EXPECT_TRUE(AfxSaveWindowImage(dlg, ScreenshotPath(pszName).c_str(), &strReason))
            << strReason.GetString();
    };
    Run(dlg, {[&] {
                  EXPECT_EQ(DataRows(dlg)[0], "Abernathy");
                  EXPECT_EQ(Text(dlg, IDC_FILE_LABEL), "\"contacts.csv\"");
                  save("import-fields.png");
                  // Saved before the drag on purpose: the first picture shows the starting order
                  // and the second the exchange of rows 0 and 5.
                  DragRow(dlg, 5, 0);
              },
              [&] {
                  EXPECT_EQ(FieldRows(dlg)[0], "Company");
                  EXPECT_EQ(FieldRows(dlg)[5], "Last Name");
                  save("import-fields-after-drag.png");
                  ClickButton(dlg, IDCANCEL);
              }});
}

TEST_F(ImpFldsTest, LoadResultComesBackForAMissingFile) {
    CAddressTable table;
    // Starts as ImpOK here, the reverse of the other tests, so that the error can only have come
    // from the constructor.
    ImpError nLoad = ImpOK;
    CString strMissing("/nonexistent/ferry/none.csv");
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strMissing, &table, 16, nLoad);
    EXPECT_EQ(nLoad, ImpOpenFailed);
    // With no template given the answer is 1. Only a template that was named and could not be used
    // gives 0, as at the end of this test.
    EXPECT_EQ(dlg.IsTemplateFileValid(), 1);
    ImpError nUnsupported = ImpOK;
    CString strDbf("/nonexistent/ferry/none.dbf");
    CTestImpFlds dbase(nullptr, FmtDBF, nullptr, &strDbf, &table, 16, nUnsupported);
    // This file is missing too, yet the result is ImpUnsupported and not ImpOpenFailed: the format
    // is refused before the file matters.
    EXPECT_EQ(nUnsupported, ImpUnsupported);
    CString strTemplate("/nonexistent/ferry/t.csv");
    CTestImpFlds templated(nullptr, FmtCSV, &strTemplate, &strMissing, &table, 16, nLoad);
    EXPECT_EQ(templated.IsTemplateFileValid(), 0);
}

TEST_F(ImpFldsTest, FileLabelIsTheNameAfterTheLastSeparator) {
    CMemoTable table;
    ImpError nLoad = ImpOK;
    // A name with no separator in it is the edge case: the whole text is the file name, and the
    // label puts it in quotes. The load result is not checked, as the label does not depend on it.
    CString strBare("plain.csv");
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strBare, &table, 16, nLoad);
    Run(dlg, {[&] {
            EXPECT_EQ(Text(dlg, IDC_FILE_LABEL), "\"plain.csv\"");
            ClickButton(dlg, IDCANCEL);
        }});
}

}  // namespace
