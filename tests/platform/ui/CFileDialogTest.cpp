// The old-style file dialog on its built-in templates and on a replacement
// template, driven through real input over a real folder tree.
#include "platform/ui/CFileDialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/base/Resource.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/ScriptedMessageBox.h"
#include "resources/EnglishResources.h"
#include "resources/ResourceIds.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Pairs of a label and its patterns, separated by bars, with semicolons between patterns. The
// types count from 1 in nFilterIndex, so 1 is the comma separated one and 2 is all files.
const char kFilter[] = "Comma Separated (*.csv; *.txt)|*.csv;*.txt|All files (*.*)|*|";

class CFileDialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The folders come first, since sub/in.csv cannot be created without its folder.
        mkdir(m_dir.Path("sub").c_str(), 0777);
        mkdir(m_dir.Path("home").c_str(), 0777);
        for (const char* pszName : {"z.txt", "a.csv", "m.CSV", "other.dat", "sub/in.csv"}) {
            std::ofstream(m_dir.Path(pszName)) << "x";
        }
        const char* pszHome = getenv("HOME");
        m_strHome = pszHome ? pszHome : "";
        // The drive box offers the home folder as a row. Pointing HOME into the temporary tree
        // makes that row predictable on every machine.
        setenv("HOME", m_dir.Path("home").c_str(), 1);
    }
    void TearDown() override {
        setenv("HOME", m_strHome.c_str(), 1);
        UiTest::TearDown();
    }

    // Call this after constructing the dialog and before DoModal. It sets the folder to start in
    // and lets Item() find the controls of this dialog.
    void Start(CFileDialog& dialog) {
        m_pDialog = &dialog;
        m_strStart = m_dir.Dir().c_str();
        // lpstrInitialDir is a bare pointer into the text of m_strStart. That string is a member
        // so that the text lasts through DoModal.
        dialog.m_ofn.lpstrInitialDir = m_strStart;
    }
    HWND Item(UINT nID) const {
        // The dialog has a window only while DoModal runs, so this is of use only inside the steps
        // given to m_input.Then.
        return GetDlgItem(m_pDialog->GetSafeHwnd(), static_cast<int>(nID));
    }
    std::vector<std::string> Rows(UINT nID) const {
        std::vector<std::string> rows;
        // Combo boxes and list boxes answer different messages for the same questions. A further
        // combo box has to be named here, or it would be asked with the LB_ messages.
        const bool bCombo = nID == IDC_FILEDLG_TYPE_COMBO || nID == IDC_FILEDLG_DRIVE_COMBO;
        const int nCount =
            static_cast<int>(SendMessage(Item(nID), bCombo ? CB_GETCOUNT : LB_GETCOUNT));
        for (int i = 0; i < nCount; ++i) {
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
    CPoint RowPoint(UINT nID, int nRow) const {
        RECT rc = {};
        SendMessage(Item(nID), LB_GETITEMRECT, nRow, reinterpret_cast<LPARAM>(&rc));
        // Halfway down the row and 30 pixels in from its left edge, in the coordinates of the list
        // box.
        return CPoint(rc.left + 30, (rc.top + rc.bottom) / 2);
    }
    // Replaces the whole name: the click gives the edit the focus, Home and Shift+End select
    // everything, and the typed text takes the place of the selection. Without the selection,
    // "second.csv" would be mixed into the name already there.
    void TypeName(const char* pszText) {
        m_input.Click(Item(IDC_FILEDLG_NAME_EDIT), CPoint(2, 2));
        m_input.Key(VK_HOME);
        m_input.Key(VK_END, KEYMOD_SHIFT);
        m_input.Type(pszText);
    }

    CTempDir m_dir;
    CInputDriver m_input;
    CFileDialog* m_pDialog = nullptr;
    CString m_strStart;
    std::string m_strHome;
};

TEST_F(CFileDialogTest, TheSaveFormOnItsBuiltInTemplate) {
    CFileDialog dialog(FALSE, "csv", "report", OFN_HIDEREADONLY, kFilter);
    Start(dialog);
    EXPECT_STREQ("report", dialog.GetPathName());  // before the run: the initial name
    // Steps are queued before DoModal, which does not return until the dialog closes, and run
    // while the dialog is open. The last step must therefore close it.
    m_input.Then([&] {
        char szCaption[64] = "";
        GetWindowText(m_pDialog->GetSafeHwnd(), szCaption, sizeof szCaption);
        EXPECT_STREQ("Save As", szCaption);
        EXPECT_EQ(Text(IDC_FILEDLG_TYPE_LABEL), "Save file as &type:");
        // The save form has no such control at all, whereas the open form has one that can be
        // hidden.
        EXPECT_EQ(nullptr, Item(IDC_FILEDLG_READONLY));
        EXPECT_EQ(Text(IDC_FILEDLG_NAME_EDIT), "report");
        // Several patterns, case folded, sorted; hidden names left out.
        EXPECT_EQ(Rows(IDC_FILEDLG_FILE_LIST),
                  (std::vector<std::string>{"a.csv", "m.CSV", "z.txt"}));
        // The rows of the path to the current folder come first, then the folders inside it in
        // order, here home and sub.
        EXPECT_EQ(Rows(IDC_FILEDLG_FOLDER_LIST).back(), "sub");
        m_input.Key(VK_RETURN);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    // The name was accepted as "report"; the dialog added the extension and the folder.
    EXPECT_STREQ(m_dir.Path("report.csv").c_str(), dialog.GetPathName());
    EXPECT_EQ(1u, dialog.m_ofn.nFilterIndex);
}

TEST_F(CFileDialogTest, Utf8NamesAreListedAndTypedAsTheFileSystemHasThem) {
    // With 65001, UTF-8, as the first page, a name's bytes pass between the file system and the
    // controls as they are.
    ASSERT_TRUE(SetCodePagePair(65001, 850));
    const std::string strName = "Adressbuch M\xC3\xBCller.csv";
    std::ofstream(m_dir.Path(strName)) << "x";
    mkdir(m_dir.Path("\xD0\x9A\xD0\xB8\xD1\x97\xD0\xB2").c_str(), 0777);  // Київ
    CFileDialog dialog(FALSE, "csv", nullptr, OFN_HIDEREADONLY, kFilter);
    Start(dialog);
    m_input.Then([&] {
        // The capital A stands before the small a of a.csv. Case is ignored when patterns are
        // matched, but not in this order.
        EXPECT_EQ(Rows(IDC_FILEDLG_FILE_LIST),
                  (std::vector<std::string>{strName, "a.csv", "m.CSV", "z.txt"}));
        const std::vector<std::string> folders = Rows(IDC_FILEDLG_FOLDER_LIST);
        EXPECT_NE(std::find(folders.begin(), folders.end(), "\xD0\x9A\xD0\xB8\xD1\x97\xD0\xB2"),
                  folders.end());
        // Typed: the edit takes each character's bytes whole.
        TypeName("\xE5\xB1\xB1\xE7\x94\xB0x");
        // Takes back only the x. Were the edit to work on single bytes, the two characters of
        // three bytes before it could be damaged.
        m_input.Key(VK_BACK);
        m_input.Key(VK_RETURN);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ(m_dir.Path("\xE5\xB1\xB1\xE7\x94\xB0.csv").c_str(), dialog.GetPathName());
    // The pair would otherwise stay in force for the tests that run after this one.
    SetCodePagePair(1252, 850);
}

TEST_F(CFileDialogTest, TheTypeWithoutAnExtensionGivesTheDefaultOne) {
    CFileDialog dialog(FALSE, "csv", nullptr, OFN_HIDEREADONLY, kFilter);
    Start(dialog);
    // Type 2 has the pattern *, which supplies no extension, so the "csv" given to the constructor
    // is used for "plain".
    dialog.m_ofn.nFilterIndex = 2;
    m_input.Then([&] {
        EXPECT_EQ(Rows(IDC_FILEDLG_FILE_LIST),
                  (std::vector<std::string>{"a.csv", "m.CSV", "other.dat", "z.txt"}));
        TypeName("plain");
        m_input.Key(VK_RETURN);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ(m_dir.Path("plain.csv").c_str(), dialog.GetPathName());
    EXPECT_EQ(2u, dialog.m_ofn.nFilterIndex);
}

// A typed name's extension chooses the type that lists it, by first
// patterns before later ones, unless the type on view lists it or the
// person chose the type by hand (or the caller settled it).
TEST_F(CFileDialogTest, ATypedExtensionChoosesTheTypeThatListsIt) {
    // The .txt pattern is second in type 1, third in type 2 and first in type 4. That is why
    // "p.txt" typed under type 3 goes to type 4, while under type 1 it stays where it is.
    const char szFilter[] =
        "Comma Separated (*.csv; *.txt)|*.csv;*.txt|Tab Separated (*.tab; *.tsv; *.txt)|"
        "*.tab;*.tsv;*.txt|vCard File (*.vcf)|*.vcf|Text (*.txt)|*.txt|";
    const struct {
        const char* pszName;
        DWORD nStart;
        // Rows count from 0 and types from 1, so row 1 is type 2. In that case "p.vcf" stays with
        // type 2, although type 3 lists it.
        int nHandChosen;  // a row chosen in the type box by keys first; -1: none
        // FALSE is the caller settling the type: "p.vcf" then leaves type 1 as it was.
        bool bFromName;
        // "p.dat" is listed by no type and "p" has no extension, so both keep the type they
        // started with.
        DWORD nChosen;
    } cases[] = {
        {"p.vcf", 1, -1, true, 3}, {"p.VCF", 1, -1, true, 3}, {"p.tsv", 1, -1, true, 2},
        {"p.txt", 1, -1, true, 1}, {"p.txt", 3, -1, true, 4}, {"p.dat", 3, -1, true, 3},
        {"p", 2, -1, true, 2},     {"p.vcf", 1, 1, true, 2},  {"p.vcf", 1, -1, false, 1},
    };
    for (const auto& c : cases) {
        // No default extension, so the accepted path must end in exactly the typed name, even for
        // plain "p".
        CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY, szFilter);
        Start(dialog);
        dialog.m_ofn.nFilterIndex = c.nStart;
        dialog.SetTypeFromName(c.bFromName ? TRUE : FALSE);
        m_input.Then([&] {
            if (c.nHandChosen >= 0) {
                // The click gives the box the focus but also drops its list. Escape closes only
                // the list, Home goes to the first row, and each Down then moves one row on.
                m_input.Click(Item(IDC_FILEDLG_TYPE_COMBO), CPoint(4, 4));
                m_input.Key(VK_ESCAPE);
                m_input.Key(VK_HOME);
                for (int i = 0; i < c.nHandChosen; ++i) {
                    m_input.Key(VK_DOWN);
                }
            }
            TypeName(c.pszName);
            m_input.Key(VK_RETURN);
        });
        EXPECT_EQ(IDOK, dialog.DoModal()) << c.pszName;
        EXPECT_EQ(c.nChosen, dialog.m_ofn.nFilterIndex) << c.pszName << " from " << c.nStart;
        EXPECT_STREQ(m_dir.Path(c.pszName).c_str(), dialog.GetPathName());
    }
}

// The caller's check of an accepted name keeps the dialog open when it
// refuses; the next name is taken.
TEST_F(CFileDialogTest, TheNameCheckKeepsTheDialogOpen) {
    CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY, kFilter);
    Start(dialog);
    std::vector<std::string> checked;
    // The check is called with the full path already in place. It refuses the first name by
    // returning FALSE and accepts the second.
    dialog.SetNameCheck([&](CFileDialog& shown) {
        checked.emplace_back(shown.GetPathName().GetString());
        return checked.size() > 1 ? TRUE : FALSE;
    });
    m_input.Then([&] {
        TypeName("first.csv");
        m_input.Key(VK_RETURN);
    });
    // A separate step, so that the refusal of the first name has been dealt with before the dialog
    // is looked at again.
    m_input.Then([&] {
        EXPECT_NE(m_pDialog->GetSafeHwnd(), nullptr) << "still open";
        TypeName("second.csv");
        m_input.Key(VK_RETURN);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(checked,
              (std::vector<std::string>{m_dir.Path("first.csv"), m_dir.Path("second.csv")}));
    EXPECT_STREQ(m_dir.Path("second.csv").c_str(), dialog.GetPathName());
}

TEST_F(CFileDialogTest, TheOpenFormWantsAnExistingFileAndOffersReadOnly) {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, kFilter);
    Start(dialog);
    // Takes the message boxes shown during the run, so the complaint about the missing file needs
    // no one to close it and can be read in the next step.
    CScriptedMessageBox boxes;
    m_input.Then([&] {
        // A failed ASSERT inside a step leaves only that step, not the test function around it.
        ASSERT_NE(nullptr, Item(IDC_FILEDLG_READONLY));
        EXPECT_TRUE(IsWindowVisible(Item(IDC_FILEDLG_READONLY)));
        EXPECT_EQ(Text(IDC_FILEDLG_TYPE_LABEL), "List files of &type:");
        TypeName("missing.csv");
        m_input.Key(VK_RETURN);
    });
    m_input.Then([&] {
        ASSERT_EQ(1, boxes.GetShownCount());
        EXPECT_STREQ("missing.csv\nThe file does not exist.\nCheck the file name and try again.",
                     boxes.GetText(0));
        m_input.Click(Item(IDC_FILEDLG_READONLY));
        // A name with a folder in it is resolved against the folder on view, and the result is the
        // full path.
        TypeName("sub/in.csv");
        m_input.Key(VK_RETURN);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ(m_dir.Path("sub/in.csv").c_str(), dialog.GetPathName());
    EXPECT_TRUE(dialog.GetReadOnlyPref());
}

TEST_F(CFileDialogTest, HideReadOnlyHidesTheBox) {
    // The read-only choice is also preset here, to show that the box stays hidden all the same.
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_READONLY, kFilter);
    Start(dialog);
    m_input.Then([&] {
        EXPECT_FALSE(IsWindowVisible(Item(IDC_FILEDLG_READONLY)));
        m_input.Key(VK_ESCAPE);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

TEST_F(CFileDialogTest, TheDriveBoxGoesToTheRootAndToTheHome) {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, kFilter);
    Start(dialog);
    m_input.Then([&] {
        EXPECT_EQ(Rows(IDC_FILEDLG_DRIVE_COMBO),
                  (std::vector<std::string>{"/", m_dir.Path("home")}));
        // The start folder is the parent of the home folder, not inside it, so it counts as
        // belonging to the root.
        EXPECT_EQ(Text(IDC_FILEDLG_DRIVE_COMBO), "/");
        // Alt+V reaches the box through the underlined letter of its label. End then picks the
        // last row, the home folder.
        m_input.Key('V', KEYMOD_ALT);  // "Dri&ves:"
        m_input.Key(VK_END);
    });
    // The folder changes in answer to the key, so the result is checked in a step of its own.
    m_input.Then([&] {
        EXPECT_EQ(Text(IDC_FILEDLG_FOLDER_PATH), m_dir.Path("home"));
        m_input.Key(VK_HOME);
    });
    m_input.Then([&] {
        EXPECT_EQ(Text(IDC_FILEDLG_FOLDER_PATH), "/");
        EXPECT_EQ(Rows(IDC_FILEDLG_FOLDER_LIST).front(), "/");
        m_input.Key(VK_ESCAPE);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

// A double click on a row of the path opens that folder.
TEST_F(CFileDialogTest, ADoubleClickUpThePathOpensThatFolder) {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, kFilter);
    Start(dialog);
    const std::string strSub = m_dir.Path("sub");
    m_strStart = strSub.c_str();
    // Start() has already stored a pointer to the old text. Assigning m_strStart can move the
    // text, so the pointer has to be taken again.
    dialog.m_ofn.lpstrInitialDir = m_strStart;
    m_input.Then([&] {
        // The folder sub has no folders of its own, so the list ends with sub itself and the row
        // before it is its parent. With 4 rows, numbered 0 to 3, that is row 2.
        const int nParent = static_cast<int>(Rows(IDC_FILEDLG_FOLDER_LIST).size()) - 2;
        m_input.DoubleClick(Item(IDC_FILEDLG_FOLDER_LIST),
                            RowPoint(IDC_FILEDLG_FOLDER_LIST, nParent));
    });
    m_input.Then([&] {
        EXPECT_EQ(Text(IDC_FILEDLG_FOLDER_PATH), m_dir.Dir());
        m_input.Key(VK_ESCAPE);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

// The host's import file dialog: the module's template 4030.
TEST_F(CFileDialogTest, TheImportTemplateServesAsReplacement) {
    // The dialog gets only a bare pointer to this module, so the module has to outlive the run.
    std::unique_ptr<CResourceModule> pEnglish(FerryCreateEnglishResources());
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kFilter);
    // Added to the flags with |= so that those given to the constructor stay in force.
    dialog.m_ofn.Flags |= OFN_ENABLETEMPLATE;
    dialog.m_ofn.hInstance = pEnglish.get();
    dialog.m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_IMPORT_FILE);
    Start(dialog);
    m_input.Then([&] {
        char szCaption[64] = "";
        GetWindowText(m_pDialog->GetSafeHwnd(), szCaption, sizeof szCaption);
        EXPECT_STREQ("Import", szCaption);
        EXPECT_EQ(Text(IDC_FILEDLG_TYPE_LABEL), "Files of &type:");
        EXPECT_EQ(Text(IDOK), "&Import");
        CString strReason;
        EXPECT_TRUE(AfxSaveWindowImage(
            m_pDialog->GetSafeHwnd(), ScreenshotPath("import-file-dialog.png").c_str(), &strReason))
            << strReason;
        // Rows are a.csv, m.CSV and z.txt, so row 1 is m.CSV. The double click both chooses the
        // file and accepts the dialog, with no Return needed.
        m_input.DoubleClick(Item(IDC_FILEDLG_FILE_LIST), RowPoint(IDC_FILEDLG_FILE_LIST, 1));
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ(m_dir.Path("m.CSV").c_str(), dialog.GetPathName());
}

TEST_F(CFileDialogTest, AMissingReplacementTemplateDoesNotRun) {
    std::unique_ptr<CResourceModule> pEnglish(FerryCreateEnglishResources());
    CFileDialog dialog(TRUE);
    dialog.m_ofn.Flags |= OFN_ENABLETEMPLATE;
    dialog.m_ofn.hInstance = pEnglish.get();
    dialog.m_ofn.lpTemplateName = MAKEINTRESOURCE(9999);
    // -1 tells a dialog that could not be made from one the person cancelled, which gives
    // IDCANCEL. No input is queued, as no window appears.
    EXPECT_EQ(-1, dialog.DoModal());
    // The other way round: the template number is a real one, but there is no module to look it up
    // in.
    dialog.m_ofn.hInstance = nullptr;
    dialog.m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_IMPORT_FILE);
    EXPECT_EQ(-1, dialog.DoModal());
}

TEST_F(CFileDialogTest, ThePathNameParts) {
    const struct {
        const char* pszPath;
        const char* pszName;
        const char* pszExt;
        const char* pszTitle;
    } cases[] = {
        {"/a/b/report.csv", "report.csv", "csv", "report"},
        {"/a/b/archive.tar.gz", "archive.tar.gz", "gz", "archive.tar"},
        {"/a/b/noext", "noext", "", "noext"},
        {"/a/b/.profile", ".profile", "", ".profile"},
        {"name.txt", "name.txt", "txt", "name"},
    };
    // The extension starts after the last dot, so archive.tar.gz gives "gz" and the title
    // "archive.tar". A dot at the very start, as in .profile, begins a name and not an extension.
    for (const auto& c : cases) {
        // The parts are read without a run, so they come from the initial name alone, and the
        // folders in it need not exist.
        CFileDialog dialog(FALSE, nullptr, c.pszPath);
        EXPECT_STREQ(c.pszName, dialog.GetFileName()) << c.pszPath;
        EXPECT_STREQ(c.pszExt, dialog.GetFileExt()) << c.pszPath;
        EXPECT_STREQ(c.pszTitle, dialog.GetFileTitle()) << c.pszPath;
    }
}

}  // namespace
