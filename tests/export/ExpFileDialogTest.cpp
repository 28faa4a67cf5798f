// The Export To File dialog run as a person runs it: clicks, double clicks and
// keys through the input driver, on template 4028 over a real folder tree.
#include "export/ExpFileDialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "catalogue/FileTypes.h"
#include "platform/ui/AfxWin.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/ScriptedMessageBox.h"
#include "resources/ResourceIds.h"
#include "tests/export/ExportTestSupport.h"

namespace {

using namespace exporttest;

// The address table's export types as the host offers them.
CString AddressFilter() {
    // Takes the descriptions by index and joins them with nothing in between, so a description has
    // to bring its own bars. The bar added at the end closes the list, as the filter string of a
    // file dialog requires.
    CAllTemplates catalogue(AppMaskAddress);
    catalogue.ReadTemplates(CString(), CString(), 0);
    CString strFilter;
    CFileTypes* pType = nullptr;
    // The first index that does not give TplOK ends the list, and pType is read only after a
    // success.
    for (int i = 0; catalogue.GetFileType(i, pType) == TplOK; ++i) {
        strFilter += pType->GetDesc();
    }
    return strFilter + "|";
}

// At file scope because the help hook is a plain function and cannot reach the fixture. SetUp
// empties it, so a test sees its own requests alone.
std::vector<DWORD_PTR> s_helpTopics;
// Takes the place of the help program: notes the topic in the order asked for and checks that the
// request was for a context number.
void RecordHelp(DWORD_PTR dwData, UINT nCmd) {
    EXPECT_EQ(static_cast<UINT>(HELP_CONTEXT), nCmd);
    s_helpTopics.push_back(dwData);
}

// A test makes a dialog, queues its actions and checks with m_input.Then, and then calls DoModal,
// which runs them while the window exists. Results such as the path and the range are read after
// DoModal returns.
class ExpFileDialogTest : public CExportTest {
protected:
    void SetUp() override {
        CExportTest::SetUp();
        mkdir(m_dir.Path("docs").c_str(), 0777);
        mkdir(m_dir.Path("docs/reports").c_str(), 0777);
        mkdir(m_dir.Path(".cache").c_str(), 0777);
        // The names cover upper and lower case, other extensions, a dot file and a subfolder with
        // files of its own. The common content "old\r\n" shows afterwards whether a file was
        // written to.
        for (const char* pszName : {"b.csv", "A.CSV", "c.tab", "notes.txt", ".hidden.csv",
                                    "docs/old.csv", "docs/x.tab"}) {
            WriteBytes(m_dir.PathName(pszName), "old\r\n");
        }
        m_strFilter = AddressFilter();
        s_helpTopics.clear();
        // The hook is shared by the whole process, so the previous one is kept and TearDown puts
        // it back.
        m_pfnPreviousHelp = AfxSetWinHelpHook(RecordHelp);
    }
    void TearDown() override {
        AfxSetWinHelpHook(m_pfnPreviousHelp);
        CExportTest::TearDown();
    }

    // A save dialog as a host makes it, starting in the test's folder with
    // the comma-separated type chosen.
    std::unique_ptr<CExpFileDialog> MakeDialog(int bHasSelection, DWORD dwFlags,
                                               const char* pszDefExt = "csv") {
        auto pDialog = std::make_unique<CExpFileDialog>(FALSE, pszDefExt, nullptr, dwFlags,
                                                        m_strFilter, nullptr, bHasSelection);
        // m_ofn takes a bare pointer to the folder name, so the string is a member and stays alive
        // until DoModal reads it.
        m_strStart = m_dir.Dir().c_str();
        pDialog->m_ofn.lpstrInitialDir = m_strStart;
        // Filter indexes count from 1: 2 is the second type, which is row 1 of the combo box.
        pDialog->m_ofn.nFilterIndex = 2;
        // A second, non-owning pointer for the helpers below. It holds good only while the test
        // keeps the returned dialog.
        m_pDialog = pDialog.get();
        return pDialog;
    }

    // Looks the control up at the time of the call, so it is meant for queued steps, when the
    // dialog has a window.
    HWND Item(UINT nID) const {
        return GetDlgItem(m_pDialog->GetSafeHwnd(), static_cast<int>(nID));
    }

    std::vector<std::string> Rows(UINT nID) const {
        std::vector<std::string> rows;
        // Combo boxes and list boxes answer different messages. A combo box not named here would
        // be asked with the list box ones.
        const bool bCombo = nID == IDC_FILEDLG_TYPE_COMBO || nID == IDC_FILEDLG_DRIVE_COMBO;
        const int nCount =
            static_cast<int>(SendMessage(Item(nID), bCombo ? CB_GETCOUNT : LB_GETCOUNT));
        for (int i = 0; i < nCount; ++i) {
            // Neither message takes a buffer size, so a row has to fit in 511 characters and its
            // ending null.
            char szText[512] = "";
            SendMessage(Item(nID), bCombo ? CB_GETLBTEXT : LB_GETTEXT, i,
                        reinterpret_cast<LPARAM>(szText));
            rows.emplace_back(szText);
        }
        return rows;
    }
    std::string Text(UINT nID) const {
        char szText[1024] = "";
        GetWindowText(Item(nID), szText, sizeof szText);
        return szText;
    }
    // The middle of row nRow of a list box, in its client coordinates.
    CPoint RowPoint(UINT nID, int nRow) const {
        RECT rc = {};
        SendMessage(Item(nID), LB_GETITEMRECT, nRow, reinterpret_cast<LPARAM>(&rc));
        // Thirty pixels in from the left edge, halfway down: a row from 32 to 48 gives y = 40. The
        // rectangle follows the scroll position, so the row has to be in view to be hit.
        return CPoint(rc.left + 30, (rc.top + rc.bottom) / 2);
    }
    // Compares the whole text with case, and gives the first match or -1.
    int FindRow(UINT nID, const char* pszText) const {
        const std::vector<std::string> rows = Rows(nID);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i] == pszText) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // The click gives the box the focus, and Home with Shift+End selects what it holds, so the
    // first character typed replaces it. Without that the new name would be mixed into an old one.
    void TypeName(const char* pszText) {
        m_input.Click(Item(IDC_FILEDLG_NAME_EDIT), CPoint(2, 2));
        m_input.Key(VK_HOME);
        m_input.Key(VK_END, KEYMOD_SHIFT);
        m_input.Type(pszText);
    }
    void ChooseType(int nRow) {
        // Alt+T is the key of the "Expor&t as:" label and leads to the combo box. Home makes the
        // count start at the first row whatever was chosen before, so 2 means Home and two Downs:
        // the tab-separated type.
        m_input.Key('T', KEYMOD_ALT);
        m_input.Key(VK_HOME);
        for (int i = 0; i < nRow; ++i) {
            m_input.Key(VK_DOWN);
        }
    }
    void Press(UINT nID) { m_input.Click(Item(nID)); }

    CInputDriver m_input;
    CString m_strFilter;
    CString m_strStart;
    CExpFileDialog* m_pDialog = nullptr;
    AFX_WINHELP_HOOK m_pfnPreviousHelp = nullptr;
};

TEST_F(ExpFileDialogTest, ListsTheTypesFilesAndFolderTreeOfTheStartFolder) {
    auto pDialog = MakeDialog(0, OFN_HIDEREADONLY);
    std::vector<std::string> parts;
    m_input.Then([&] {
        EXPECT_EQ(Text(IDC_FILEDLG_FOLDER_PATH), m_dir.Dir());
        EXPECT_EQ(
            Rows(IDC_FILEDLG_TYPE_COMBO),
            (std::vector<std::string>{"Address Archive (*.aba)", "Comma Separated (*.csv; *.txt)",
                                      "Tab Separated Values (*.tab; *.txt)"}));
        EXPECT_EQ(Text(IDC_FILEDLG_TYPE_COMBO), "Comma Separated (*.csv; *.txt)");
        // The export's comma-separated type offers *.csv alone; case is folded.
        EXPECT_EQ(Rows(IDC_FILEDLG_FILE_LIST), (std::vector<std::string>{"A.CSV", "b.csv"}));
        // The root, the path down to the folder, then its subfolders.
        const std::vector<std::string> folders = Rows(IDC_FILEDLG_FOLDER_LIST);
        ASSERT_GE(folders.size(), 3u);
        EXPECT_EQ(folders.front(), "/");
        EXPECT_EQ(folders.back(), "docs");
        // The row before the last is the start folder under its last name alone, the part after
        // the final slash. With "docs" last, the folder .cache has been left out.
        EXPECT_EQ(folders[folders.size() - 2], m_dir.Dir().substr(m_dir.Dir().rfind('/') + 1));
        EXPECT_EQ(Rows(IDC_FILEDLG_DRIVE_COMBO).front(), "/");
        EXPECT_EQ(Text(IDC_FILEDLG_NAME_EDIT), "");
        ChooseType(2);
    });
    m_input.Then([&] {
        // Looked at in a step of its own, after the keys that changed the type.
        EXPECT_EQ(Rows(IDC_FILEDLG_FILE_LIST), (std::vector<std::string>{"c.tab"}));
        Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, pDialog->DoModal());
    EXPECT_EQ(0, pDialog->ExportAll());
    // Shows that both steps ran. Had the dialog closed early, the checks inside them would have
    // been skipped in silence.
    EXPECT_FALSE(m_input.HasSteps());
}

// Double click into a subfolder, a type from "Expor&t as:", a name without
// an extension, and the overwrite prompt answered No, then Yes.
TEST_F(ExpFileDialogTest, SubfolderTypeNameAndOverwritePrompt) {
    auto pDialog = MakeDialog(0, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
    CScriptedMessageBox boxes;
    // Answers are used in the order they are pushed: No for the first prompt, Yes for the second.
    boxes.PushAnswer(IDNO);
    boxes.PushAnswer(IDYES);
    m_input.Then([&] {
        m_input.DoubleClick(
            Item(IDC_FILEDLG_FOLDER_LIST),
            RowPoint(IDC_FILEDLG_FOLDER_LIST, FindRow(IDC_FILEDLG_FOLDER_LIST, "docs")));
    });
    m_input.Then([&] {
        EXPECT_EQ(Text(IDC_FILEDLG_FOLDER_PATH), m_dir.Path("docs"));
        EXPECT_EQ(Rows(IDC_FILEDLG_FILE_LIST), (std::vector<std::string>{"old.csv"}));
        EXPECT_EQ(Rows(IDC_FILEDLG_FOLDER_LIST).back(), "reports");
        ChooseType(2);
        TypeName("x");
        Press(IDOK);  // x.tab exists: the prompt, answered No
    });
    m_input.Then([&] {
        // A failed ASSERT here leaves this step only; the test function goes on.
        ASSERT_EQ(1, boxes.GetShownCount());
        EXPECT_STREQ(CString(m_dir.Path("docs/x.tab").c_str()) +
                         " already exists.\nDo you want to replace it?",
                     boxes.GetText(0));
        EXPECT_EQ(MB_YESNO | MB_ICONEXCLAMATION, boxes.GetType(0));
        // The refused prompt left the name in the box, so pressing the button again is enough to
        // ask once more.
        Press(IDOK);  // Yes this time
    });
    EXPECT_EQ(IDOK, pDialog->DoModal());
    EXPECT_EQ(2, boxes.GetShownCount());
    EXPECT_STREQ(m_dir.Path("docs/x.tab").c_str(), pDialog->GetPathName());
    EXPECT_STREQ("x.tab", pDialog->GetFileName());
    EXPECT_STREQ("tab", pDialog->GetFileExt());
    EXPECT_STREQ("x", pDialog->GetFileTitle());
    // Row 2 of the combo box comes back as 3, since the index counts from 1.
    EXPECT_EQ(3u, pDialog->m_ofn.nFilterIndex);
    // Nobody touched the range, so the default, all records, is what was read.
    EXPECT_EQ(1, pDialog->ExportAll());
    EXPECT_EQ("old\r\n", ReadBytes(m_dir.PathName("docs/x.tab")));  // the dialog writes nothing
}

// The name box: a folder goes there, a pattern filters, a missing folder is
// refused while the path must exist, and a new name is accepted unasked.
TEST_F(ExpFileDialogTest, NameBoxTakesFoldersPatternsAndNames) {
    auto pDialog = MakeDialog(0, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
    CScriptedMessageBox boxes;
    m_input.Then([&] {
        // The ".." is resolved before the folder is shown: docs/reports/.. ends up in docs, and
        // the dialog stays open.
        TypeName("docs/reports/..");
        Press(IDOK);
    });
    m_input.Then([&] {
        EXPECT_EQ(Text(IDC_FILEDLG_FOLDER_PATH), m_dir.Path("docs"));
        TypeName("*.tab;*.csv");
        m_input.Key(VK_RETURN);
    });
    m_input.Then([&] {
        // The typed patterns replace those of the chosen type. The files come in name order, not
        // pattern order: old.csv is first although *.tab was typed first.
        EXPECT_EQ(Rows(IDC_FILEDLG_FILE_LIST), (std::vector<std::string>{"old.csv", "x.tab"}));
        EXPECT_EQ(Text(IDC_FILEDLG_NAME_EDIT), "*.tab;*.csv");
        TypeName("nowhere/new");
        m_input.Key(VK_RETURN);
    });
    m_input.Then([&] {
        ASSERT_EQ(1, boxes.GetShownCount());
        // The message opens with the name as it was typed, not with a full path.
        EXPECT_EQ(0, boxes.GetText(0).Find("nowhere/new\n"));
        // A full path leads out of docs, where the dialog now stands. It has no extension and
        // comes back with .csv added.
        TypeName(m_dir.Path("fresh").c_str());
        m_input.Key(VK_RETURN);
    });
    EXPECT_EQ(IDOK, pDialog->DoModal());
    EXPECT_EQ(1, boxes.GetShownCount());  // no prompt for a new file
    EXPECT_STREQ(m_dir.Path("fresh.csv").c_str(), pDialog->GetPathName());
}

TEST_F(ExpFileDialogTest, SelectingAFileCopiesItsNameAndADoubleClickAcceptsIt) {
    auto pDialog = MakeDialog(0, OFN_HIDEREADONLY);
    // Row 1 is b.csv, because A.CSV sorts ahead of it.
    m_input.Then(
        [&] { m_input.Click(Item(IDC_FILEDLG_FILE_LIST), RowPoint(IDC_FILEDLG_FILE_LIST, 1)); });
    m_input.Then([&] {
        EXPECT_EQ(Text(IDC_FILEDLG_NAME_EDIT), "b.csv");
        // Moves past the double click time, so that the earlier click cannot count as the first
        // half of this one.
        m_input.AdvanceClock(GetDoubleClickTime() + 1);
        m_input.DoubleClick(Item(IDC_FILEDLG_FILE_LIST), RowPoint(IDC_FILEDLG_FILE_LIST, 0));
    });
    EXPECT_EQ(IDOK, pDialog->DoModal());
    // The name keeps the case it has on disk, and no second extension is added.
    EXPECT_STREQ(m_dir.Path("A.CSV").c_str(), pDialog->GetPathName());
}

TEST_F(ExpFileDialogTest, TheRangeWithoutASelection) {
    auto pDialog = MakeDialog(0, OFN_HIDEREADONLY);
    EXPECT_EQ(0, pDialog->ExportAll());  // before the run the range is still -1
    m_input.Then([&] {
        EXPECT_TRUE(IsWindowEnabled(Item(IDC_RANGE_ALL)));
        EXPECT_FALSE(IsWindowEnabled(Item(IDC_RANGE_SELECTED)));
        EXPECT_EQ(BST_CHECKED, SendMessage(Item(IDC_RANGE_ALL), BM_GETCHECK));
        EXPECT_EQ(BST_UNCHECKED, SendMessage(Item(IDC_RANGE_SELECTED), BM_GETCHECK));
        Press(IDC_RANGE_SELECTED);  // greyed: the click changes nothing
        TypeName("out");
        Press(IDOK);
    });
    EXPECT_EQ(IDOK, pDialog->DoModal());
    EXPECT_EQ(1, pDialog->ExportAll());
}

TEST_F(ExpFileDialogTest, TheRangeWithASelection) {
    auto pDialog = MakeDialog(1, OFN_HIDEREADONLY);
    m_input.Then([&] {
        // A selection makes the second button available but does not choose it: all records stays
        // the default until the click below.
        EXPECT_TRUE(IsWindowEnabled(Item(IDC_RANGE_SELECTED)));
        EXPECT_EQ(BST_CHECKED, SendMessage(Item(IDC_RANGE_ALL), BM_GETCHECK));
        EXPECT_EQ(BST_UNCHECKED, SendMessage(Item(IDC_RANGE_SELECTED), BM_GETCHECK));
        Press(IDC_RANGE_SELECTED);
        TypeName("out");
        Press(IDOK);
    });
    EXPECT_EQ(IDOK, pDialog->DoModal());
    EXPECT_EQ(0, pDialog->ExportAll());
}

// A refused name keeps the dialog open; the next press reads the range again.
TEST_F(ExpFileDialogTest, TheRangeIsReadAgainAfterARefusedName) {
    auto pDialog = MakeDialog(1, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST);
    CScriptedMessageBox boxes;
    m_input.Then([&] {
        Press(IDC_RANGE_SELECTED);
        TypeName("missing/out");
        Press(IDOK);
    });
    m_input.Then([&] {
        EXPECT_EQ(1, boxes.GetShownCount());
        Press(IDC_RANGE_ALL);
        TypeName("out");
        Press(IDOK);
    });
    EXPECT_EQ(IDOK, pDialog->DoModal());
    // The first press found the selection chosen and the second found all records, so 1 shows that
    // the later reading counts.
    EXPECT_EQ(1, pDialog->ExportAll());
}

TEST_F(ExpFileDialogTest, CancelLeavesTheRangeUnread) {
    auto pDialog = MakeDialog(1, OFN_HIDEREADONLY);
    m_input.Then([&] {
        Press(IDC_RANGE_SELECTED);
        m_input.Key(VK_ESCAPE);
    });
    EXPECT_EQ(IDCANCEL, pDialog->DoModal());
    // ExportAll gives 0 both for an unread range and for the selected records, so a caller has to
    // look at the result of DoModal first.
    EXPECT_EQ(0, pDialog->ExportAll());
}

TEST_F(ExpFileDialogTest, HelpButtonAndF1AskForTopic135109) {
    // MFC passes help requests through the application object, so this test makes one.
    CWinApp app("export test");
    auto pDialog = MakeDialog(0, OFN_HIDEREADONLY);
    m_input.Then([&] {
        Press(IDC_HELP_BUTTON);
        // Moves the focus off the help button, so that F1 is pressed in an ordinary control.
        m_input.Click(Item(IDC_FILEDLG_NAME_EDIT), CPoint(2, 2));
        m_input.Key(VK_F1);
    });
    m_input.Then([&] { Press(IDCANCEL); });
    EXPECT_EQ(IDCANCEL, pDialog->DoModal());
    // One entry for the button and one for the key; comparing the whole list would also catch a
    // request made twice.
    EXPECT_EQ((std::vector<DWORD_PTR>{135109, 135109}), s_helpTopics);
}

// The picture for the README: the dialog as a user finds it, a name typed.
TEST_F(ExpFileDialogTest, Screenshot) {
    auto pDialog = MakeDialog(1, OFN_HIDEREADONLY);
    m_input.Then(
        [&] { m_input.Click(Item(IDC_FILEDLG_FILE_LIST), RowPoint(IDC_FILEDLG_FILE_LIST, 1)); });
    m_input.Then([&] {
        // Drawing still pending has to be done first, or the picture would miss the name just
        // copied into the box.
        AfxPaintPendingWindows();
        EXPECT_TRUE(AfxSaveWindowImage(pDialog->GetSafeHwnd(),
                                       ScreenshotPath("export-file-dialog.png").c_str()));
        Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, pDialog->DoModal());
}

}  // namespace
