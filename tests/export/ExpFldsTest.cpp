/*
 * Checks the dialog in which a user picks and orders the fields of an export, and the file,
 * message and outcome that follow. A table, a format and a path go into the constructor, which
 * builds the field model; OK writes the records in the order of that model, frees it and reports,
 * while Cancel frees it and writes nothing. The first group of tests calls these handlers directly
 * without running the dialog, and the second runs it with queued mouse and key input. A message
 * box handler has to be in place before OK, and the model has to be read before either button is
 * handled.
 */
#include "export/ExpFlds.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/FileTypes.h"
#include "platform/ui/AfxWin.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/ListBoxClass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScriptedMessageBox.h"
#include "resources/ResourceIds.h"
#include "tests/export/ExportTestSupport.h"

namespace {

using namespace exporttest;

// The tests here construct the dialog and call OnOK or OnCancel themselves, so DoModal and its
// message loop are not involved.
class ExpFldsTest : public CExportTest {
protected:
    // The dialogs are given the address of this string, so it has to outlive them. It can be set
    // here because the base class, with m_dir, is constructed first.
    CString m_strPath = m_dir.PathName("out.csv");
};

TEST_F(ExpFldsTest, AddressFormHasEveryFieldInTableOrder) {
    // City, State and Zip are named after the country, so it is fixed before the dialog builds its
    // labels.
    CCountryScope country("en_US.UTF-8");
    CAddressTable table;
    CTestExpFlds dialog(nullptr, FmtCSV, &m_strPath, &table);
    ASSERT_NE(nullptr, dialog.m_pImportFields);
    // A null entry is a field whose label is not compared; its place in the order still is.
    const char* const labels[] = {"Last Name", nullptr,   "First Name", nullptr,    "Title",
                                  "Company",   nullptr,   "Work",       "Home",     "Fax",
                                  "E-Mail",    "Mobile",  "Address",    "City",     "State",
                                  "Zip",       "Country", "Custom 1",   "Custom 2", "Custom 3",
                                  "Custom 4",  "Note",    "Private",    "Category"};
    ASSERT_EQ(24, dialog.m_pImportFields->GetFieldCount());
    for (int i = 0; i < 24; ++i) {
        ImportFlds* pField = dialog.m_pImportFields->GetField(i);
        // Zero means the field is exported, so a new dialog starts with all of them ticked.
        EXPECT_EQ(0, pField->m_nSkip) << i;
        EXPECT_EQ(i, pField->m_nSortPosition) << i;
        if (labels[i]) {
            EXPECT_STREQ(labels[i], pField->m_strLabel) << i;
        }
    }
    std::vector<ImportFlds*> rows;
    dialog.GetRowFields(rows);
    ASSERT_EQ(24u, rows.size());
    // The rows point at the fields of the model itself and are not copies.
    EXPECT_EQ(dialog.m_pImportFields->GetField(23), rows[23]);
}

TEST_F(ExpFldsTest, MemoFormHasThreeFields) {
    CMemoTable table;
    CTestExpFlds dialog(nullptr, FmtText, &m_strPath, &table);
    // The type of the table passed in decides the set of fields: three for memos against 24 for
    // addresses.
    ASSERT_EQ(3, dialog.m_pImportFields->GetFieldCount());
    EXPECT_STREQ("Memo", dialog.m_pImportFields->GetField(0)->m_strLabel);
    EXPECT_STREQ("Private", dialog.m_pImportFields->GetField(1)->m_strLabel);
    EXPECT_STREQ("Category", dialog.m_pImportFields->GetField(2)->m_strLabel);
}

TEST_F(ExpFldsTest, PhoneLabelsEndBeforeTheirLastColonAndCustomLabelsAreTheTables) {
    CAddressTable table;
    // One label for each case: a single colon, two colons, none, one after a hyphenated word, and
    // a colon alone.
    ASSERT_EQ(0, table.SetPhoneLabels({"Office:", "Car:Work:", "NoColon", "E-mail:", ":"}));
    for (int nSlot = 1; nSlot <= 5; ++nSlot) {
        // Slots count from 1 and label numbers from 0, so slot 1 shows label 0, "Office:".
        ASSERT_EQ(0, table.SetDefaultPhoneLabelID(nSlot, nSlot - 1));
    }
    ASSERT_EQ(0, table.SetCustomLabel(2, "Birthday:"));
    CTestExpFlds dialog(nullptr, FmtCSV, &m_strPath, &table);
    // The text is cut at the last colon, so "Car:Work:" keeps its first one. Without a colon
    // nothing is left, and "NoColon" becomes empty just as ":" does.
    const char* const expected[] = {"Office", "Car:Work", "", "E-mail", ""};
    for (int n = 1; n <= 5; ++n) {
        // The five phone slots are fields 7 to 11.
        EXPECT_STREQ(expected[n - 1], dialog.m_pImportFields->GetField(6 + n)->m_strLabel) << n;
    }
    EXPECT_STREQ("Custom 1", dialog.m_pImportFields->GetField(17)->m_strLabel);
    // A custom label is taken whole, with its colon. Label 2 is field 18, and field 17 keeps its
    // default name.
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
        // The country has to be set before the dialog is constructed, since the labels are made
        // then; hence a new table and dialog for each locale.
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
    // The order of the cases matters: a stored value stays for the rounds after it, so the case
    // with nothing stored has to be first.
    for (const Case& c : cases) {
        if (c.pszStored) {
            SetPrivatePreference(c.pszStored);
        }
        CMemoTable table;
        CTestExpFlds dialog(nullptr, FmtCSV, &m_strPath, &table);
        // Private records are hidden only when the stored text reads as zero. Spaces around it do
        // no harm, while "7" and "no" both leave the records visible.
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
    // The text format puts one field on a line and ends the record with an empty line: memo,
    // private flag, category. The secret memo leaves no trace, not even an empty record.
    EXPECT_EQ("public\r\n0\r\nUnfiled\r\n\r\n", ReadBytes(m_strPath));
}

TEST_F(ExpFldsTest, OkWritesFreesTheModelAndReportsSuccess) {
    CAddressTable table;
    AddPerson(table, "Ng", "", "Hanoi");
    CScriptedMessageBox boxes;
    CTestExpFlds dialog(nullptr, FmtCSV, &m_strPath, &table);
    dialog.OnOK();
    // OK has freed the model, so from here on the fields can no longer be asked for.
    EXPECT_EQ(nullptr, dialog.m_pImportFields);
    EXPECT_EQ(IDOK, dialog.GetDialogResult());
    ASSERT_EQ(1, boxes.GetShownCount());
    EXPECT_STREQ("Export complete.", boxes.GetText(0));
    EXPECT_EQ(MB_OK | MB_ICONINFORMATION, boxes.GetType(0));
    std::string strBytes = ReadBytes(m_strPath);
    // Last Name is the first field, so its quoted value opens the file.
    EXPECT_EQ(0u, strBytes.find("\"Ng\","));
    EXPECT_NE(std::string::npos, strBytes.find("\"Hanoi\""));
    // What the message said comes back as the outcome, with what was written.
    const CExportOutcome& outcome = dialog.GetOutcome();
    EXPECT_TRUE(outcome.Succeeded());
    EXPECT_EQ(1, outcome.m_nRecords);
    // The count covers all bytes of the file, separators and line ends included.
    EXPECT_EQ(static_cast<long long>(strBytes.size()), outcome.m_nBytes);
    EXPECT_EQ(0, outcome.m_nErrno);
}

// A write that fails after the open says why, so that a full disk is not
// described only as a file that could not be opened.
TEST_F(ExpFldsTest, OkReportsOpenAndWriteFailures) {
    CAddressTable table;
    AddPerson(table, "Ng");
    // The first path fails at the open because its folder is missing. /dev/full is a Linux device
    // that opens normally and then refuses the data with ENOSPC, so that failure comes later.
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
        // A new handler for each case, so that the count of boxes starts from zero again.
        CScriptedMessageBox boxes;
        CTestExpFlds dialog(nullptr, FmtCSV, &strPath, &table);
        dialog.OnOK();
        // The dialog result says which button ended the dialog, not whether the export worked.
        // That has to be taken from the outcome.
        EXPECT_EQ(IDOK, dialog.GetDialogResult());
        ASSERT_EQ(1, boxes.GetShownCount());
        EXPECT_STREQ(c.pszMessage, boxes.GetText(0)) << strPath.GetString();
        EXPECT_EQ(MB_OK | MB_ICONEXCLAMATION, boxes.GetType(0));
        const CExportOutcome& outcome = dialog.GetOutcome();
        EXPECT_TRUE(outcome.m_bRan);
        EXPECT_FALSE(outcome.Succeeded());
        // Both failures carry the same result code; the error number and the extra sentence tell
        // them apart.
        EXPECT_EQ(ImpOpenFailed, outcome.m_nResult);
        // A record that did not reach the file is not counted, even though the open succeeded.
        EXPECT_EQ(0, outcome.m_nRecords);
        EXPECT_EQ(0, outcome.m_nBytes);
        if (strPath == "/dev/full") {
            EXPECT_EQ(ENOSPC, outcome.m_nErrno) << "the cause travels with the failure";
        }
    }
}

TEST_F(ExpFldsTest, CancelWritesNothingAndKeepsNoOrder) {
    CAddressTable table;
    AddPerson(table, "Ng");
    CScriptedMessageBox boxes;
    {
        // The inner block destroys this dialog before the next one is made, so anything the next
        // one shows would have to come from stored state.
        CTestExpFlds dialog(nullptr, FmtCSV, &m_strPath, &table);
        // Field 13 is City. The move gives Cancel a changed order to throw away.
        dialog.MoveToTop({13});
        dialog.OnCancel();
        EXPECT_EQ(nullptr, dialog.m_pImportFields);
        EXPECT_EQ(IDCANCEL, dialog.GetDialogResult());
    }
    EXPECT_FALSE(FileExists(m_strPath));
    EXPECT_EQ(0, boxes.GetShownCount());
    CTestExpFlds next(nullptr, FmtCSV, &m_strPath, &table);
    for (int i = 0; i < next.m_pImportFields->GetFieldCount(); ++i) {
        // Position equal to index is the order of a new model, so the move was not kept.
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
    // The cast picks the constructor for address tables; a bare nullptr would not say which kind
    // of table is meant.
    CTestExpFlds dialog(nullptr, FmtCSV, nullptr, static_cast<CAddressTable*>(nullptr));
    // The fields come from the kind of table and not from its contents, so a null table still
    // gives all 24.
    EXPECT_EQ(24, dialog.m_pImportFields->GetFieldCount());
    dialog.OnOK();  // an empty name cannot be opened
    ASSERT_EQ(1, boxes.GetShownCount());
    EXPECT_STREQ("Export Error: Unable to open file for export.", boxes.GetText(0));
}

TEST_F(ExpFldsTest, CanOpenExportFile) {
    CString strError = "untouched";
    for (int nFormat : {int(FmtDBF), int(FmtVCard), 42}) {
        // A format that cannot be written gives 0 and leaves strError alone, whereas a path that
        // cannot be opened gives 0 with a message. A caller can tell the two apart by the text.
        EXPECT_EQ(0, CExpFlds::CanOpenExportFile(nFormat, m_strPath, strError)) << nFormat;
        EXPECT_STREQ("untouched", strError);
    }
    EXPECT_FALSE(FileExists(m_strPath));

    // A new name: the test once left an empty file behind, which an export
    // refused or cancelled afterwards never replaced.
    EXPECT_EQ(1, CExpFlds::CanOpenExportFile(FmtTSV, m_strPath, strError));
    EXPECT_FALSE(FileExists(m_strPath));
    // Through a link that names no file yet: the link stays, and no file
    // appears where it points.
    const std::string strTarget = m_dir.Path("target.csv");
    const std::string strLink = m_dir.Path("link.csv");
    // The target does not exist, so the link leads nowhere. An open that creates files would
    // follow it and make target.csv.
    ASSERT_EQ(0, symlink(strTarget.c_str(), strLink.c_str()));
    CString strLinkName = strLink.c_str();
    EXPECT_EQ(1, CExpFlds::CanOpenExportFile(FmtCSV, strLinkName, strError));
    EXPECT_FALSE(FileExists(strTarget.c_str()));
    struct stat st;
    // lstat looks at the link itself; stat would follow it and fail, because the target is still
    // missing.
    EXPECT_EQ(0, lstat(strLink.c_str(), &st));
    // An existing file keeps its content.
    WriteBytes(m_strPath, "keep me\r\n");
    EXPECT_EQ(1, CExpFlds::CanOpenExportFile(FmtText, m_strPath, strError));
    EXPECT_EQ("keep me\r\n", ReadBytes(m_strPath));
    EXPECT_STREQ("untouched", strError);

    CString strMissing = m_dir.PathName("nowhere/out.csv");
    EXPECT_EQ(0, CExpFlds::CanOpenExportFile(FmtCSV, strMissing, strError));
    EXPECT_EQ(0, strError.Find("Export error: "));
    // The opening "Export error: " is 14 characters long, so a greater length means that a reason
    // follows it.
    EXPECT_GT(strError.GetLength(), 14);
    EXPECT_NE(-1, strError.Find("out.csv"));
    EXPECT_FALSE(FileExists(m_dir.PathName("nowhere")));
}

TEST_F(ExpFldsTest, CanOpenExportFileMessageIsBounded) {
    // The path is over 400 characters long, but neither part exceeds the usual limit of 255 for
    // one name. The open fails because the folder is missing.
    std::string strLong = m_dir.Dir() + "/" + std::string(200, 'd') + "/" + std::string(200, 'f');
    CString strPath = strLong.c_str();
    CString strError;
    EXPECT_EQ(0, CExpFlds::CanOpenExportFile(FmtCSV, strPath, strError));
    EXPECT_EQ(0, strError.Find("Export error: "));
    // The 14 characters of the opening, then at most 255 of detail, although the path alone is
    // longer than that.
    EXPECT_LE(strError.GetLength(), 14 + 255);
}

TEST_F(ExpFldsTest, ShowExportResult) {
    CScriptedMessageBox boxes;
    CExpFlds::ShowExportResult(ImpOK);
    CExpFlds::ShowExportResult(ImpOpenFailed);
    // This code has no text of its own and is reported in the same words as a failed open.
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

// The dialog run as a person runs it: the field list through real input.
namespace {

using namespace exporttest;

// A test sets m_pDialog, queues its steps and then calls DoModal. The helpers look up controls
// through that pointer, so they belong inside the steps.
class ExpFldsSessionTest : public CExportTest {
protected:
    HWND List() const { return GetDlgItem(m_pDialog->GetSafeHwnd(), IDC_EXPORT_FIELD_LIST); }
    HWND Button(UINT nID) const {
        return GetDlgItem(m_pDialog->GetSafeHwnd(), static_cast<int>(nID));
    }
    // The caller chooses x because it decides what is hit: 8 is the check box and 40 is the label,
    // where a drag starts.
    CPoint RowPoint(int nRow, int x) const {
        RECT rc = {};
        SendMessage(List(), LB_GETITEMRECT, nRow, reinterpret_cast<LPARAM>(&rc));
        return CPoint(x, (rc.top + rc.bottom) / 2);
    }
    std::vector<std::string> RowLabels() const {
        std::vector<std::string> labels;
        const int nCount = static_cast<int>(SendMessage(List(), LB_GETCOUNT));
        for (int i = 0; i < nCount; ++i) {
            // The item data of a row is a pointer into the field model, so the labels can be read
            // only while the dialog still has that model. A ticked Note reads "Note+" and a
            // cleared one "Note-".
            auto* pField = reinterpret_cast<ImportFlds*>(SendMessage(List(), LB_GETITEMDATA, i));
            labels.push_back(pField ? std::string(pField->m_strLabel.GetString()) +
                                          (pField->m_nSkip ? "-" : "+")
                                    : "<empty>");
        }
        return labels;
    }
    // Every field of the address table, ticked, in table order.
    static std::vector<std::string> TableOrder(CTestExpFlds& dialog) {
        // Reads the model and not the list, so it works before the window exists. It has to be
        // called before DoModal, which leaves the model null.
        std::vector<std::string> labels;
        for (int i = 0; i < dialog.m_pImportFields->GetFieldCount(); ++i) {
            labels.push_back(
                std::string(dialog.m_pImportFields->GetField(i)->m_strLabel.GetString()) + "+");
        }
        return labels;
    }
    // Moves the clock beyond the double click time, so that the next click stands alone.
    void Pause() { m_input.AdvanceClock(GetDoubleClickTime() + 1); }

    // Drags City (row 13) to the top: the list scrolled to show it, the
    // pointer held above the list until it has scrolled to the first row.
    void DragCityToTop() {
        // With row 5 at the top, row 13 is in view and can be pressed, and there are still five
        // rows to scroll.
        SendMessage(List(), LB_SETTOPINDEX, 5);
        m_input.Press(List(), RowPoint(13, 40));
        // A negative y is above the list. The button stays down, and the caller releases it once
        // the list has scrolled.
        m_input.MoveTo(List(), CPoint(40, -4));
    }

    CInputDriver m_input;
    CTestExpFlds* m_pDialog = nullptr;
    CString m_strPath = m_dir.PathName("out.csv");
};

TEST_F(ExpFldsSessionTest, CityDraggedToTheTopAndNoteClearedWriteThatLine) {
    CAddressTable table;
    AddressData data;
    data.m_strNameOnly = "Ng";
    data.m_strFirstOnly = "Anh";
    data.m_strCity = "Hanoi";
    // A note with a line break would be easy to spot in the file if clearing its box had no
    // effect.
    data.m_strNote = "call\r\nsoon";
    table.AddStored(data);
    CScriptedMessageBox boxes;
    CTestExpFlds dialog(nullptr, FmtCSV, &m_strPath, &table);
    m_pDialog = &dialog;
    // Taken now, because the model is gone once DoModal returns.
    const std::vector<std::string> start = TableOrder(dialog);
    m_input.Then([&] {
        EXPECT_EQ(RowLabels(), start);
        // Rows 16 pixels high put y = 8, used for the release below, in the middle of the top row.
        EXPECT_EQ(16, SendMessage(List(), LB_GETITEMHEIGHT, 0));
        DragCityToTop();
    });
    // The top row has to go from 5 to 0. The clock moves one interval per step, so that the list
    // can act on a tick before the next one comes.
    for (int i = 0; i < 6; ++i) {
        m_input.Then([&] { m_input.AdvanceClock(LISTBOX_TRACK_INTERVAL); });
    }
    m_input.Then([&] {
        EXPECT_EQ(0, SendMessage(List(), LB_GETTOPINDEX));
        // Back inside the list, onto the top row: a release above it would
        // let go of the field.
        m_input.MoveTo(List(), CPoint(40, 8));
        m_input.Release(List(), CPoint(40, 8));
    });
    m_input.Then([&] {
        // Keeps the click on the check box from pairing with the press that began the drag.
        Pause();
        // Row 21 has to be scrolled into view before its rectangle can be clicked.
        SendMessage(List(), LB_SETTOPINDEX, 13);
        m_input.Click(List(), RowPoint(21, 8));  // Note's check box
    });
    m_input.Then([&] {
        std::vector<std::string> expected = start;
        // A drop exchanges the two fields and does not shift those between them: City and Last
        // Name trade places, rows 1 to 12 stay.
        std::swap(expected[0], expected[13]);
        expected[21] = "Note-";
        EXPECT_EQ(RowLabels(), expected);
        EXPECT_EQ(GetFocus(), m_pDialog->GetSafeHwnd());  // a release hands the focus back
        m_input.Click(Button(IDOK));
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(nullptr, dialog.m_pImportFields);
    // City first, Last Name in City's old place, no Note.
    std::string strLine = "\"Hanoi\",\"\",\"Anh\"";
    for (int i = 3; i < 13; ++i) {
        strLine += ",\"\"";
    }
    strLine += ",\"Ng\"";
    for (int i = 14; i < 21; ++i) {
        strLine += ",\"\"";
    }
    strLine += ",\"0\",\"Unfiled\"\r\n";
    EXPECT_EQ(Visible(strLine), Visible(ReadBytes(m_strPath)));
    ASSERT_EQ(1, boxes.GetShownCount());
    EXPECT_STREQ("Export complete.", boxes.GetText(0));
    EXPECT_EQ(1, dialog.GetWrittenCount());
}

// The message comes after the dialog has ended, and nothing is left for the
// list to draw from: the box's own loop paints whatever is pending.
class CCheckingBox : public CMessageBoxHandler {
public:
    // Takes over as message box handler for its own lifetime and puts the previous one back. It
    // keeps a reference to the dialog, so it has to be declared after it and is then destroyed
    // first.
    explicit CCheckingBox(CTestExpFlds& dialog)
        : m_dialog(dialog), m_pPrevious(SetMessageBoxHandler(this)) {}
    ~CCheckingBox() override { SetMessageBoxHandler(m_pPrevious); }
    // Runs at the moment the message would appear and notes the state of the dialog for the test
    // to check later.
    int Show(const CString& strText, UINT /*nType*/) override {
        m_strText = strText;
        m_bDialogVisible = m_dialog.IsWindowVisible();
        // The dialog is hidden by now, but its window still exists and the list can be asked for
        // its rows.
        HWND hList = GetDlgItem(m_dialog.GetSafeHwnd(), IDC_EXPORT_FIELD_LIST);
        m_nRows = static_cast<int>(SendMessage(hList, LB_GETCOUNT));
        AfxPaintPendingWindows();
        return IDOK;
    }
    CTestExpFlds& m_dialog;
    CMessageBoxHandler* m_pPrevious;
    CString m_strText;
    // This and the row count start with values the test does not accept, so it also fails if no
    // message is ever shown.
    BOOL m_bDialogVisible = TRUE;
    int m_nRows = -1;
};

TEST_F(ExpFldsSessionTest, TheMessageComesAfterTheListLetGoOfTheFields) {
    CMemoTable table;
    AddMemo(table, "hello\r\nworld");
    CTestExpFlds dialog(nullptr, FmtText, &m_strPath, &table);
    m_pDialog = &dialog;
    CCheckingBox box(dialog);
    // Return presses the default button, which is OK.
    m_input.Then([&] { m_input.Key(VK_RETURN); });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ("Export complete.", box.m_strText);
    EXPECT_FALSE(box.m_bDialogVisible);
    EXPECT_EQ(0, box.m_nRows);
    // The line break inside the memo is written as it is, so this one field takes two lines.
    EXPECT_EQ("hello\r\nworld\r\n0\r\nUnfiled\r\n\r\n", ReadBytes(m_strPath));
}

TEST_F(ExpFldsSessionTest, CancelEscapeAndTheCloseBoxWriteNothingAndTheNextRunStartsAfresh) {
    CAddressTable table;
    AddPerson(table, "Ng", "Anh", "Hanoi");
    CScriptedMessageBox boxes;
    enum { kCancel, kEscape, kClose };
    // The three ways out share a table and a path, so a change or a file left by one round would
    // show up in the next.
    for (int nWay : {kCancel, kEscape, kClose}) {
        CTestExpFlds dialog(nullptr, FmtCSV, &m_strPath, &table);
        m_pDialog = &dialog;
        const std::vector<std::string> start = TableOrder(dialog);
        m_input.Then([&] {
            // The expected labels are all ticked and in model order. A cleared box or a moved
            // field carried over from the round before would differ.
            EXPECT_EQ(RowLabels(), start) << nWay;
            // The input driver is shared by the rounds, so the last click of one must not pair
            // with the first of the next.
            Pause();
            m_input.Click(List(), RowPoint(0, 8));  // clears Last Name
            // Drags the second field onto the fifth row, so that the order changes as well as a
            // tick.
            m_input.Press(List(), RowPoint(1, 40));
            m_input.MoveTo(List(), RowPoint(4, 40));
            m_input.Release(List(), RowPoint(4, 40));
        });
        m_input.Then([&] {
            // Makes sure there was something to discard; otherwise the check at the start of the
            // next round would prove nothing.
            EXPECT_NE(RowLabels(), start);
            if (nWay == kCancel) {
                m_input.Click(Button(IDCANCEL));
            } else if (nWay == kEscape) {
                m_input.Key(VK_ESCAPE);
            } else {
                // Posts the message that a window's close box leads to, and the step returns
                // before it is handled.
                PostMessage(m_pDialog->GetSafeHwnd(), WM_CLOSE, 0, 0);
            }
        });
        EXPECT_EQ(IDCANCEL, dialog.DoModal()) << nWay;
        EXPECT_EQ(nullptr, dialog.m_pImportFields);
        EXPECT_FALSE(FileExists(m_strPath));
    }
    EXPECT_EQ(0, boxes.GetShownCount());
}

// The picture for the README: the list as it opens.
TEST_F(ExpFldsSessionTest, Screenshot) {
    CAddressTable table;
    CTestExpFlds dialog(nullptr, FmtCSV, &m_strPath, &table);
    m_pDialog = &dialog;
    m_input.Then([&] {
        Pause();
        // Clears one box, so that the picture shows both a ticked and an unticked field.
        m_input.Click(List(), RowPoint(4, 8));  // Title cleared
    });
    m_input.Then([&] {
        // The change has to be drawn before the window is saved, and the dialog is still open
        // because the image is taken from its window.
        AfxPaintPendingWindows();
        EXPECT_TRUE(AfxSaveWindowImage(m_pDialog->GetSafeHwnd(),
                                       ScreenshotPath("export-fields-dialog.png").c_str()));
        m_input.Click(Button(IDCANCEL));
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

}  // namespace
