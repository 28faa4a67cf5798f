// The dialog on today's contacts files: the header-row check box, the fields
// arranged by column names, the UTF-8 character set, and every corpus file
// written into the table as its records file says.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/FileTypes.h"
#include "host/RecTable.h"
#include "import/GetImportFields.h"
#include "import/RecordKinds.h"
#include "importui/ImpFlds.h"
#include "platform/base/AnsiFromUtf8.h"
#include "platform/base/CodePage.h"
#include "platform/ui/AfxWin.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WindowApi.h"
#include "resources/ResourceIds.h"
#include "tests/importui/ImpFldsTestSupport.h"
#include "textio/CharSet.h"

namespace {

using ImpFldsHeaderTest = ImpFldsTest;

// The path of a file in the contacts corpus, found from the source tree so that it does not depend
// on the working directory.
std::string Corpus(const std::string& strName) {
    return std::string(FERRY_SOURCE_DIR) + "/tests/data/contacts/" + strName;
}

// The rows of a records file (the list's tab-separated form, UTF-8), header
// first, with the list's escapes undone and the text in the ANSI page.
std::vector<std::vector<std::string>> ReadRecords(const std::string& strPath) {
    std::ifstream in(strPath);
    std::vector<std::vector<std::string>> rows;
    std::string strLine;
    while (std::getline(in, strLine)) {
        std::vector<std::string> row;
        std::stringstream line(strLine);
        std::string strCell;
        // The line is split at tabs before the escapes are undone, so a tab written as an escape
        // stays inside its cell.
        while (std::getline(line, strCell, '\t')) {
            std::string strPlain;
            for (size_t i = 0; i < strCell.size(); ++i) {
                // A backslash takes the next character with it: r, n and t become control
                // characters and anything else stands for itself, so a doubled backslash gives
                // one. A lone backslash at the end of a cell is kept as it is.
                if (strCell[i] == '\\' && i + 1 < strCell.size()) {
                    const char ch = strCell[++i];
                    strPlain += ch == 'r' ? '\r' : ch == 'n' ? '\n' : ch == 't' ? '\t' : ch;
                } else {
                    strPlain += strCell[i];
                }
            }
            std::string strAnsi;
            // Converts to the ANSI page in force at the moment, so the caller must have set the
            // file's page first.
            Utf8ToAnsi(strPlain.data(), strPlain.size(), strAnsi);
            row.push_back(strAnsi);
        }
        // getline yields no last cell when a line ends in a tab: three cells with the third empty
        // come out as two. The missing one is added here, so that every heading has its cell.
        if (!strLine.empty() && strLine.back() == '\t') {
            row.emplace_back();
        }
        rows.push_back(row);
    }
    return rows;
}

// A corpus file with the ANSI page to read it under and what the dialog must detect by itself:
// whether the first row is a header, and whether the text is UTF-8.
struct CorpusCase {
    const char* pszFile;
    UINT nAnsi;
    bool bHeader;
    bool bUtf8;
};

const CorpusCase kCorpus[] = {
    {"google-en", 1252, true, true},
    {"no-header", 1252, false, false},
    {"outlook-de", 1252, true, true},
    {"outlook-en", 1252, true, false},
    {"outlook-es", 1252, true, true},
    {"outlook-fr", 1252, true, true},
    {"outlook-it", 1252, true, true},
    {"outlook-ja", 932, true, true},
    {"outlook-nl", 1252, true, true},
    {"outlook-pt", 1252, true, true},
    {"thunderbird-de", 1252, true, true},
    {"thunderbird-en", 1252, true, true},
    {"address-book-tab", 1252, true, true},
    {"desktop-book-de", 1252, true, true},
    {"headerless-other-program", 1252, false, false},
    {"mail-client-ja-variants", 932, true, true},
    {"name-only", 932, true, true},
    {"phone-list-pipe", 1252, true, false},
    {"spreadsheet-semicolon-de", 1252, true, false},
    {"thirteen-phones", 1252, true, false},
    {"webmail-four-emails", 1252, true, false},
};

// With no choice but OK, each file gives exactly the records of its records
// file: every text field, by the list's column names.
TEST_F(ImpFldsHeaderTest, EveryCorpusFileGivesItsRecordsWithOKAlone) {
    for (const CorpusCase& c : kCorpus) {
        SCOPED_TRACE(c.pszFile);
        // The page is set before the table and the dialog exist, because the file's text and the
        // expected records are both turned into it.
        ASSERT_TRUE(SetCodePagePair(c.nAnsi, c.nAnsi == 932 ? 932 : 850));
        CAddressTable table;
        // The categories of a new store, as the records files were made with;
        // a category the table lacks stays in the note.
        int nIndex = 1;
        for (const char* pszName : {"Business", "Personal", "QuickList"}) {
            table.GetCategoryManager()->SetCategory(nIndex++, pszName);
        }
        CString strFile(Corpus(std::string(c.pszFile) + ".csv").c_str());
        ImpError nLoad = ImpBadFormat;
        CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
        ASSERT_EQ(nLoad, ImpOK);
        Run(dlg, {[&] {
                // Nothing has been clicked yet, so these are the dialog's own findings, and OK
                // then imports with them.
                EXPECT_EQ(::IsDlgButtonChecked(dlg.GetSafeHwnd(), IDC_HEADER_ROW) == BST_CHECKED,
                          c.bHeader);
                EXPECT_EQ(dlg.m_comboCharSet.GetCurSel(), c.bUtf8 ? CharSetUTF8 : CharSetANSI);
                ClickButton(dlg, IDOK);
            }});
        const auto rows = ReadRecords(Corpus(std::string(c.pszFile) + ".records.tsv"));
        // A records file holds its headings and at least one record; without this check an empty
        // one would prove nothing.
        ASSERT_GE(rows.size(), 2u);
        ASSERT_EQ(table.GetRecordCount(), static_cast<int>(rows.size()) - 1);
        // Cells are looked up by heading, so the records file need not list its columns in the
        // order of AddressKind::kFields.
        std::map<std::string, int> columns;
        for (size_t k = 0; k < rows[0].size(); ++k) {
            columns[rows[0][k]] = static_cast<int>(k);
        }
        for (int r = 0; r < table.GetRecordCount(); ++r) {
            const AddressData* pData = table.GetRecordData(r);
            const std::string strLast = Bytes(pData->m_strNameOnly);
            const std::vector<std::string>* pRow = nullptr;
            // Rows are paired with records by last name, because the table may keep another order
            // than the file. The last match wins, so last names have to be unique within a records
            // file.
            for (size_t k = 1; k < rows.size(); ++k) {
                pRow = rows[k][columns["Last Name"]] == strLast ? &rows[k] : pRow;
            }
            ASSERT_NE(pRow, nullptr) << strLast << " of " << rows.size() - 1;
            for (const auto& field : AddressKind::kFields) {
                // Text returns null for a field that holds no text, and such fields are passed
                // over.
                if (const CString* pText = AddressKind::Text(*pData, field)) {
                    EXPECT_EQ(Bytes(*pText), (*pRow)[columns[field.heading]])
                        << strLast << ", " << field.heading;
                }
            }
        }
        // Puts the code pages back, so that neither the next file nor a later test runs under this
        // one's.
        ResetCodePagePairForTesting();
    }
}

TEST_F(ImpFldsHeaderTest, ClearingTheBoxPutsTheRowBackAndTheArrangementToo) {
    CAddressTable table;
    CString strFile(Corpus("thunderbird-en.csv").c_str());
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    // Declared outside the steps, because the first one fills it and the last one compares with
    // it.
    std::vector<std::string> before;
    Run(dlg, {[&] {
                  // DataRows shows the file's values and FieldRows the table's fields beside them.
                  // While the box is ticked, both follow the header row.
                  EXPECT_EQ(DataRows(dlg)[0], "First Name: Lukasz") << "labelled by its column";
                  EXPECT_EQ(FieldRows(dlg)[0], "First Name") << "column 1 holds the first name";
                  EXPECT_EQ(FieldRows(dlg)[1], "Last Name");
                  before = FieldRows(dlg);
                  // With the box clear the names become the first record, and there is nothing
                  // left to arrange the fields by.
                  ClickButton(dlg, IDC_HEADER_ROW);
              },
              [&] {
                  EXPECT_EQ(DataRows(dlg)[0], "First Name") << "the row of names is a record again";
                  EXPECT_EQ(FieldRows(dlg)[0], "Last Name") << "in the table's order";
                  ClickButton(dlg, IDC_HEADER_ROW);
              },
              [&] {
                  EXPECT_EQ(FieldRows(dlg), before);
                  ClickButton(dlg, IDOK);
              }});
    // The box is ticked again when OK is clicked, so the names are not imported and two people
    // remain.
    EXPECT_EQ(table.GetRecordCount(), 2);
}

// Clearing the box, dragging, ticking it and clearing it again once gave back
// the first arrangement: the drags were lost.
TEST_F(ImpFldsHeaderTest, TickingTheBoxAgainKeepsTheDragsMadeWithoutIt) {
    CAddressTable table;
    CString strFile(Corpus("thunderbird-en.csv").c_str());
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    std::vector<std::string> dragged;
    Run(dlg, {[&] { ClickButton(dlg, IDC_HEADER_ROW); },
              [&] {
                  EXPECT_EQ(FieldRows(dlg)[0], "Last Name");
                  // Swaps the first and third rows, as a drag would, while the box is clear.
                  EXPECT_TRUE(dlg.ExchangeRows(0, 2));
                  dragged = FieldRows(dlg);
                  EXPECT_NE(dragged[0], "Last Name");
                  // Ticking has to put the arrangement by names on screen without throwing away
                  // the dragged one.
                  ClickButton(dlg, IDC_HEADER_ROW);
              },
              [&] {
                  EXPECT_EQ(FieldRows(dlg)[0], "First Name") << "arranged by the names";
                  ClickButton(dlg, IDC_HEADER_ROW);
              },
              [&] {
                  // Both arrangements are kept side by side: clearing the box brings back the
                  // dragged rows, not the table's order from the start.
                  EXPECT_EQ(FieldRows(dlg), dragged);
                  ClickButton(dlg, IDCANCEL);
              }});
}

TEST_F(ImpFldsHeaderTest, TheSavedOrderWinsOnlyForTheSameHeaderRow) {
    // Each block below has its own table and dialog, so the saved settings are all that passes
    // from one to the next.
    CString strFile(Corpus("outlook-nl.csv").c_str());
    // An order saved by an import of this very file: Last Name on column 0.
    {
        CAddressTable table;
        ImpError nLoad = ImpBadFormat;
        CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
        // The drag swaps the first two fields, so the last name now reads the file's first column;
        // OK then saves that order.
        Run(dlg, {[&] { DragRow(dlg, 0, 1); }, [&] { ClickButton(dlg, IDOK); }});
        ASSERT_EQ(table.GetRecordCount(), 1);
        // The expected text is in the ANSI page, where \xEB is one byte, although the file is
        // UTF-8.
        EXPECT_EQ(table.GetRecordData(0)->m_strNameOnly, "Jo\xEBlle");
    }
    {
        CAddressTable table;
        ImpError nLoad = ImpBadFormat;
        CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
        // Nothing is dragged this time. The same value in the last name can only come from the
        // order the first block saved.
        Run(dlg, {[&] { ClickButton(dlg, IDOK); }});
        EXPECT_EQ(table.GetRecordData(0)->m_strNameOnly, "Jo\xEBlle") << "the user's order stands";
    }
    {
        CString strOther(Corpus("outlook-pt.csv").c_str());
        CAddressTable table;
        ImpError nLoad = ImpBadFormat;
        CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strOther, &table, 16, nLoad);
        Run(dlg, {[&] { ClickButton(dlg, IDOK); }});
        // Under the saved order the last name would have read the first column of this file too.
        // Its header row is a different one, so that order is set aside.
        EXPECT_EQ(table.GetRecordData(0)->m_strNameOnly, "Concei\xE7\xE3o")
            << "another header row: the names arrange the fields";
    }
}

TEST_F(ImpFldsHeaderTest, ScreenshotOfAContactsFileWithItsHeaderRow) {
    CAddressTable table;
    CString strFile(Corpus("outlook-de.csv").c_str());
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    Run(dlg, {[&] {
            // Anything still waiting to be drawn is drawn first, or the image could show an
            // unfinished window.
            AfxPaintPendingWindows();
            CString strReason;
            // The image goes to the build directory, not the source tree, and a failure prints the
            // reason that was handed back.
            EXPECT_TRUE(AfxSaveWindowImage(
                dlg, (std::string(FERRY_BINARY_DIR) + "/import-fields-header.png").c_str(),
                &strReason))
                << strReason.GetString();
            ClickButton(dlg, IDCANCEL);
        }});
}

}  // namespace
