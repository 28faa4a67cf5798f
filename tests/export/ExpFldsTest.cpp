#include "export/ExpFlds.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/FileTypes.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScriptedMessageBox.h"
#include "tests/export/ExportTestSupport.h"

namespace {

using namespace exporttest;

class ExpFldsTest : public CExportTest {
protected:
    CString m_strPath = m_dir.PathName("out.csv");
};

TEST_F(ExpFldsTest, AddressFormHasEveryFieldInTableOrder) {
    CCountryScope country("en_US.UTF-8");
    CAddressTable table;
    CTestExpFlds dialog(nullptr, FmtCSV, &m_strPath, &table);
    ASSERT_NE(nullptr, dialog.m_pImportFields);
    const char* const labels[] = {"Last Name", nullptr,   "First Name", nullptr,    "Title",
                                  "Company",   nullptr,   "Work",       "Home",     "Fax",
                                  "E-Mail",    "Mobile",  "Address",    "City",     "State",
                                  "Zip",       "Country", "Custom 1",   "Custom 2", "Custom 3",
                                  "Custom 4",  "Note",    "Private",    "Category"};
    ASSERT_EQ(24, dialog.m_pImportFields->GetFieldCount());
    for (int i = 0; i < 24; ++i) {
        ImportFlds* pField = dialog.m_pImportFields->GetField(i);
        EXPECT_EQ(0, pField->m_nSkip) << i;
        EXPECT_EQ(i, pField->m_nSortPosition) << i;
        if (labels[i]) {
            EXPECT_STREQ(labels[i], pField->m_strLabel) << i;
        }
    }
    std::vector<ImportFlds*> rows;
    dialog.GetRowFields(rows);
    ASSERT_EQ(24u, rows.size());
    EXPECT_EQ(dialog.m_pImportFields->GetField(23), rows[23]);
}

TEST_F(ExpFldsTest, MemoFormHasThreeFields) {
    CMemoTable table;
    CTestExpFlds dialog(nullptr, FmtText, &m_strPath, &table);
    ASSERT_EQ(3, dialog.m_pImportFields->GetFieldCount());
    EXPECT_STREQ("Memo", dialog.m_pImportFields->GetField(0)->m_strLabel);
    EXPECT_STREQ("Private", dialog.m_pImportFields->GetField(1)->m_strLabel);
    EXPECT_STREQ("Category", dialog.m_pImportFields->GetField(2)->m_strLabel);
}

TEST_F(ExpFldsTest, PhoneLabelsEndBeforeTheirLastColonAndCustomLabelsAreTheTables) {
    CAddressTable table;
    ASSERT_EQ(0, table.SetPhoneLabels({"Office:", "Car:Work:", "NoColon", "E-mail:", ":"}));
    for (int nSlot = 1; nSlot <= 5; ++nSlot) {
        ASSERT_EQ(0, table.SetDefaultPhoneLabelID(nSlot, nSlot - 1));
    }
    ASSERT_EQ(0, table.SetCustomLabel(2, "Birthday:"));
    CTestExpFlds dialog(nullptr, FmtCSV, &m_strPath, &table);
    const char* const expected[] = {"Office", "Car:Work", "", "E-mail", ""};
    for (int n = 1; n <= 5; ++n) {
        EXPECT_STREQ(expected[n - 1], dialog.m_pImportFields->GetField(6 + n)->m_strLabel) << n;
    }
    EXPECT_STREQ("Custom 1", dialog.m_pImportFields->GetField(17)->m_strLabel);
    EXPECT_STREQ("Birthday:", dialog.m_pImportFields->GetField(18)->m_strLabel);
}

// The export relabels City, State and Zip for country code 81 as for 61,
// where the import leaves them alone.
TEST_F(ExpFldsTest, CountryLabelsIncludingJapan) {
    const struct {
        const char* pszLocale;
        const char* apszLabels[3];  // fields 13 to 15
    } cases[] = {
        {"ja_JP.UTF-8", {"City", "State", "Post Code"}},
        {"en_AU.UTF-8", {"City", "State", "Post Code"}},
        {"en_GB.UTF-8", {"Town", "County", "Post Code"}},
        {"en_CA.UTF-8", {"City", "Province", "Postal Code"}},
        {"en_US.UTF-8", {"City", "State", "Zip"}},
    };
    for (const auto& c : cases) {
        CCountryScope country(c.pszLocale);
        CAddressTable table;
        CTestExpFlds dialog(nullptr, FmtCSV, &m_strPath, &table);
        for (int i = 0; i < 3; ++i) {
            EXPECT_STREQ(c.apszLabels[i], dialog.m_pImportFields->GetField(13 + i)->m_strLabel)
                << c.pszLocale;
        }
    }
}

TEST_F(ExpFldsTest, PrivatePreference) {
    struct Case {
        const char* pszStored;  // null: nothing stored
        int bHidePrivate;
    } cases[] = {{nullptr, 0}, {"1", 0}, {"0", 1}, {" 0 ", 1}, {"7", 0}, {"no", 0}};
    for (const Case& c : cases) {
        if (c.pszStored) {
            SetPrivatePreference(c.pszStored);
        }
        CMemoTable table;
        CTestExpFlds dialog(nullptr, FmtCSV, &m_strPath, &table);
        EXPECT_EQ(c.bHidePrivate, dialog.m_bHidePrivate) << (c.pszStored ? c.pszStored : "none");
    }
}

TEST_F(ExpFldsTest, StoredPreferenceHidesPrivateRecordsOnOk) {
    SetPrivatePreference("0");
    CMemoTable table;
    AddMemo(table, "public");
    AddMemo(table, "secret", TRUE);
    CScriptedMessageBox boxes;
    CTestExpFlds dialog(nullptr, FmtText, &m_strPath, &table);
    dialog.OnOK();
    EXPECT_EQ("public\r\n0\r\nUnfiled\r\n\r\n", ReadBytes(m_strPath));
}

TEST_F(ExpFldsTest, OkWritesFreesTheModelAndReportsSuccess) {
    CAddressTable table;
    AddPerson(table, "Ng", "", "Hanoi");
    CScriptedMessageBox boxes;
    CTestExpFlds dialog(nullptr, FmtCSV, &m_strPath, &table);
    dialog.OnOK();
    EXPECT_EQ(nullptr, dialog.m_pImportFields);
    EXPECT_EQ(IDOK, dialog.GetDialogResult());
    ASSERT_EQ(1, boxes.GetShownCount());
    EXPECT_STREQ("Export complete.", boxes.GetText(0));
    EXPECT_EQ(MB_OK | MB_ICONINFORMATION, boxes.GetType(0));
    std::string strBytes = ReadBytes(m_strPath);
    EXPECT_EQ(0u, strBytes.find("\"Ng\","));
    EXPECT_NE(std::string::npos, strBytes.find("\"Hanoi\""));
}

// A write that fails after the open says why, so that a full disk is not
// described only as a file that could not be opened.
TEST_F(ExpFldsTest, OkReportsOpenAndWriteFailures) {
    CAddressTable table;
    AddPerson(table, "Ng");
    const struct {
        CString strPath;
        const char* pszMessage;
    } cases[] = {
        {m_dir.PathName("no/such/folder.csv"), "Export Error: Unable to open file for export."},
        {CString("/dev/full"),
         "Export Error: Unable to open file for export. No space left on device."},
    };
    for (const auto& c : cases) {
        CString strPath = c.strPath;
        CScriptedMessageBox boxes;
        CTestExpFlds dialog(nullptr, FmtCSV, &strPath, &table);
        dialog.OnOK();
        EXPECT_EQ(IDOK, dialog.GetDialogResult());
        ASSERT_EQ(1, boxes.GetShownCount());
        EXPECT_STREQ(c.pszMessage, boxes.GetText(0)) << strPath.GetString();
        EXPECT_EQ(MB_OK | MB_ICONEXCLAMATION, boxes.GetType(0));
    }
}

TEST_F(ExpFldsTest, CancelWritesNothingAndKeepsNoOrder) {
    CAddressTable table;
    AddPerson(table, "Ng");
    CScriptedMessageBox boxes;
    {
        CTestExpFlds dialog(nullptr, FmtCSV, &m_strPath, &table);
        dialog.MoveToTop({13});
        dialog.OnCancel();
        EXPECT_EQ(nullptr, dialog.m_pImportFields);
        EXPECT_EQ(IDCANCEL, dialog.GetDialogResult());
    }
    EXPECT_FALSE(FileExists(m_strPath));
    EXPECT_EQ(0, boxes.GetShownCount());
    CTestExpFlds next(nullptr, FmtCSV, &m_strPath, &table);
    for (int i = 0; i < next.m_pImportFields->GetFieldCount(); ++i) {
        EXPECT_EQ(i, next.m_pImportFields->GetField(i)->m_nSortPosition);
    }
}

TEST_F(ExpFldsTest, UnsupportedFormatOnOkCreatesNothingAndSaysComplete) {
    CAddressTable table;
    AddPerson(table, "Ng");
    CScriptedMessageBox boxes;
    CTestExpFlds dialog(nullptr, FmtVCard, &m_strPath, &table);
    dialog.OnOK();
    EXPECT_FALSE(FileExists(m_strPath));
    ASSERT_EQ(1, boxes.GetShownCount());
    EXPECT_STREQ("Export complete.", boxes.GetText(0));
}

TEST_F(ExpFldsTest, NullFileNameAndTable) {
    CScriptedMessageBox boxes;
    CTestExpFlds dialog(nullptr, FmtCSV, nullptr, static_cast<CAddressTable*>(nullptr));
    EXPECT_EQ(24, dialog.m_pImportFields->GetFieldCount());
    dialog.OnOK();  // an empty name cannot be opened
    ASSERT_EQ(1, boxes.GetShownCount());
    EXPECT_STREQ("Export Error: Unable to open file for export.", boxes.GetText(0));
}

TEST_F(ExpFldsTest, CanOpenExportFile) {
    CString strError = "untouched";
    for (int nFormat : {int(FmtDBF), int(FmtVCard), 42}) {
        EXPECT_EQ(0, CExpFlds::CanOpenExportFile(nFormat, m_strPath, strError)) << nFormat;
        EXPECT_STREQ("untouched", strError);
    }
    EXPECT_FALSE(FileExists(m_strPath));

    // A new name: an empty file is left behind.
    EXPECT_EQ(1, CExpFlds::CanOpenExportFile(FmtTSV, m_strPath, strError));
    EXPECT_EQ("", ReadBytes(m_strPath));
    // An existing file keeps its content.
    WriteBytes(m_strPath, "keep me\r\n");
    EXPECT_EQ(1, CExpFlds::CanOpenExportFile(FmtText, m_strPath, strError));
    EXPECT_EQ("keep me\r\n", ReadBytes(m_strPath));
    EXPECT_STREQ("untouched", strError);

    CString strMissing = m_dir.PathName("nowhere/out.csv");
    EXPECT_EQ(0, CExpFlds::CanOpenExportFile(FmtCSV, strMissing, strError));
    EXPECT_EQ(0, strError.Find("Export error: "));
    EXPECT_GT(strError.GetLength(), 14);
    EXPECT_NE(-1, strError.Find("out.csv"));
    EXPECT_FALSE(FileExists(m_dir.PathName("nowhere")));
}

TEST_F(ExpFldsTest, CanOpenExportFileMessageIsBounded) {
    std::string strLong = m_dir.Dir() + "/" + std::string(200, 'd') + "/" + std::string(200, 'f');
    CString strPath = strLong.c_str();
    CString strError;
    EXPECT_EQ(0, CExpFlds::CanOpenExportFile(FmtCSV, strPath, strError));
    EXPECT_EQ(0, strError.Find("Export error: "));
    EXPECT_LE(strError.GetLength(), 14 + 255);
}

TEST_F(ExpFldsTest, ShowExportResult) {
    CScriptedMessageBox boxes;
    CExpFlds::ShowExportResult(ImpOK);
    CExpFlds::ShowExportResult(ImpOpenFailed);
    CExpFlds::ShowExportResult(ImpUnsupported);
    ASSERT_EQ(3, boxes.GetShownCount());
    EXPECT_STREQ("Export complete.", boxes.GetText(0));
    EXPECT_EQ(MB_OK | MB_ICONINFORMATION, boxes.GetType(0));
    for (int i = 1; i < 3; ++i) {
        EXPECT_STREQ("Export Error: Unable to open file for export.", boxes.GetText(i));
        EXPECT_EQ(MB_OK | MB_ICONEXCLAMATION, boxes.GetType(i));
    }
}

}  // namespace
