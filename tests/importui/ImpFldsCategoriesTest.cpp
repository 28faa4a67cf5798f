// The dialog's check box "Create the categories the table lacks": ticked,
// OK creates a category named in the file that the table lacks; clear, the
// record goes to Unfiled and its note keeps the name. Shown only where the
// import files records by the file's category names.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/FileTypes.h"
#include "host/RecTable.h"
#include "importui/ImpFlds.h"
#include "platform/ui/WindowApi.h"
#include "resources/ResourceIds.h"
#include "tests/importui/ImpFldsTestSupport.h"

namespace {

using ImpFldsCategoriesTest = ImpFldsTest;

// Records keep the order of the file, so record 0 is the one in Friends and record 1 the one in
// Business. The header line does not become a record.
const char kFile[] =
    "Last Name,First Name,Category\r\n"
    "One,Ann,Friends\r\n"
    "Two,Bo,Business\r\n";

// Gives "?" for an index the table does not know, so a bad index shows up as a failed comparison
// and the null pCategory is not followed.
std::string CategoryOf(CAddressTable& table, int nRecord) {
    CCategory* pCategory = nullptr;
    const int nIndex = table.GetRecordData(nRecord)->m_nCategoryId;
    return table.GetCategoryManager()->FindIndex(nIndex, pCategory) == CatOK
               ? std::string(pCategory->GetName().GetString())
               : "?";
}

TEST_F(ImpFldsCategoriesTest, TheBoxCreatesTheMissingCategoriesOnOk) {
    CAddressTable table;
    // Business is there already, which leaves Friends as the only category to create.
    table.GetCategoryManager()->SetCategory(1, "Business");
    CString strFile = WriteFile("people.csv", kFile);
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    // The steps run in order on the open dialog, so the second one sees what the first one's click
    // did.
    Run(dlg,
        {[&] {
             EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dlg.GetSafeHwnd(), IDC_NEW_CATEGORIES)));
             EXPECT_EQ(Text(dlg, IDC_NEW_CATEGORIES), "&Create the categories the table lacks");
             EXPECT_FALSE(dlg.GetNewCategories());
             ClickButton(dlg, IDC_NEW_CATEGORIES);
         },
         [&] {
             EXPECT_TRUE(dlg.GetNewCategories());
             ClickButton(dlg, IDOK);
         }});
    ASSERT_EQ(table.GetRecordCount(), 2);
    EXPECT_EQ(CategoryOf(table, 0), "Friends");
    EXPECT_EQ(CategoryOf(table, 1), "Business");
    // The name went into the category, so the note gets no "Categories:" line.
    EXPECT_EQ(std::string(table.GetRecordData(0)->m_strNote.GetString()), "");
}

TEST_F(ImpFldsCategoriesTest, WithoutTheBoxTheRecordIsUnfiledAndKeepsTheName) {
    CAddressTable table;
    // No category is set up here, so the table does not know Friends, and the name would be lost
    // if the note did not keep it.
    CString strFile = WriteFile("people.csv", kFile);
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    Run(dlg, {[&] { ClickButton(dlg, IDOK); }});
    ASSERT_EQ(table.GetRecordCount(), 2);
    EXPECT_EQ(CategoryOf(table, 0), "Unfiled");
    EXPECT_EQ(std::string(table.GetRecordData(0)->m_strNote.GetString()), "Categories: Friends");
}

TEST_F(ImpFldsCategoriesTest, TheBoxIsHiddenWhenOneCategoryIsChosen) {
    CAddressTable table;
    table.GetCategoryManager()->SetCategory(1, "Business");
    CString strFile = WriteFile("people.csv", kFile);
    ImpError nLoad = ImpBadFormat;
    // The 1 picks a single category for all records, where the 16 of the other tests files them by
    // the names in the file. With nothing to look up by name, there is nothing to create.
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 1, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    Run(dlg, {[&] {
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg.GetSafeHwnd(), IDC_NEW_CATEGORIES)));
            ClickButton(dlg, IDCANCEL);
        }});
}

}  // namespace
