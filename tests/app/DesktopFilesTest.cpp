// The file dialogs and the outcomes of the ferry command on a real X server
// (tests/app/DesktopFixture.h): a typed name's extension chooses the type,
// only the types the command handles are offered, a file's content is not
// read as a type it plainly is not, and what the terminal would print of an
// outcome is shown in a box.

#include <sys/stat.h>

#include <algorithm>

#include "tests/app/DesktopFixture.h"

namespace {

std::string PeopleVcf() {
    return std::string(FERRY_SOURCE_DIR) + "/tests/data/desktop/people.vcf";
}

}  // namespace

class DesktopFilesTest : public DesktopTest {
protected:
    // A folder no file can be created in, whoever runs the test (root may
    // write into any folder of a disk, not into /proc).
    std::string ReadOnlyFolder() {
        if (geteuid() == 0) {
            return "/proc";
        }
        const std::string strFolder = Path("read-only");
        mkdir(strFolder.c_str(), 0555);
        return strFolder;
    }
};

// In the Import dialog a name typed with .vcf, the type left at
// comma-separated, is read as the vCard file it is: the records are those
// of the headless vCard import, not a junk record per line.
TEST_F(DesktopFilesTest, ATypedVcfNameInTheImportDialogIsReadAsVCards) {
    const std::string strFile = WriteFile("people2.vcf", ReadFile(PeopleVcf()));
    const pid_t pid = StartGui({"import"});
    const CShownWindow fileDialog = WaitForWindow("Import");
    Click(fileDialog, Centre(IDD_IMPORT_FILE, IDC_FILEDLG_NAME_EDIT));
    Xdo({"type", "--delay", "1", strFile});
    Click(fileDialog, Centre(IDD_IMPORT_FILE, IDOK));
    AnswerMessageBox("import-vcf-outcome");
    const CRunResult result = Finish(pid, 20000);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut, "3 records added to the address table.\n");

    const std::string strHeadless = Path("headless.db");
    ASSERT_EQ(Run({"--no-gui", "--db", strHeadless, "import", strFile}).nStatus, 0);
    const std::string strList = ListOf(Db());
    EXPECT_EQ(strList, ListOf(strHeadless));
    EXPECT_EQ(strList.find("BEGIN:VCARD"), std::string::npos) << strList;
}

// In Export To File a name typed with .vcf, the type left at
// comma-separated, writes vCards: the bytes of the headless vCard export.
TEST_F(DesktopFilesTest, ATypedVcfNameInExportToFileWritesVCards) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    const pid_t pid = StartGui({"export"});
    const CShownWindow fileDialog = WaitForWindow("Export To File");
    Click(fileDialog, Centre(IDD_EXPORT_FILE, IDC_FILEDLG_NAME_EDIT));
    const std::string strFile = Path("people.vcf");
    Xdo({"type", "--delay", "1", strFile});
    Click(fileDialog, Centre(IDD_EXPORT_FILE, IDOK));
    AnswerMessageBox("export-vcf-outcome");
    const CRunResult result = Finish(pid, 20000);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strOut.find("12 records written to " + strFile), std::string::npos)
        << result.strOut;

    const std::string strHeadless = Path("headless.vcf");
    ASSERT_EQ(RunDb({"--no-gui", "export", strHeadless}).nStatus, 0);
    const std::string strBytes = ReadFile(strFile);
    EXPECT_EQ(strBytes.substr(0, 11), "BEGIN:VCARD");
    EXPECT_EQ(strBytes, ReadFile(strHeadless));
}

// In Export To File a name typed with .ldif writes LDIF: the bytes of the
// headless LDIF export.
TEST_F(DesktopFilesTest, ATypedLdifNameInExportToFileWritesLdif) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    const pid_t pid = StartGui({"export"});
    const CShownWindow fileDialog = WaitForWindow("Export To File");
    Click(fileDialog, Centre(IDD_EXPORT_FILE, IDC_FILEDLG_NAME_EDIT));
    const std::string strFile = Path("people.ldif");
    Xdo({"type", "--delay", "1", strFile});
    Click(fileDialog, Centre(IDD_EXPORT_FILE, IDOK));
    AnswerMessageBox("export-ldif-outcome");
    const CRunResult result = Finish(pid, 20000);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    const std::string strHeadless = Path("headless.ldif");
    ASSERT_EQ(RunDb({"--no-gui", "export", strHeadless}).nStatus, 0);
    EXPECT_FALSE(ReadFile(strFile).empty());
    EXPECT_EQ(ReadFile(strFile), ReadFile(strHeadless));
}

// The address table's export types are comma-separated, tab-separated,
// vCard and LDIF, in that order, and nothing the command cannot write (an
// archive type chosen once ended the command with an empty "ferry: "): the
// third row, chosen by keys, writes vCards whatever the name.
TEST_F(DesktopFilesTest, ExportToFileOffersOnlyTheTypesItWrites) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    const pid_t pid = StartGui({"export"});
    const CShownWindow fileDialog = WaitForWindow("Export To File");
    const std::string strFile = Path("people.list");
    Click(fileDialog, Centre(IDD_EXPORT_FILE, IDC_FILEDLG_NAME_EDIT));
    Xdo({"type", "--delay", "1", strFile});
    Xdo({"key", "alt+t", "Home", "Down", "Down"});
    Screenshot("export-file-types");
    Click(fileDialog, Centre(IDD_EXPORT_FILE, IDOK));
    AnswerMessageBox("export-file-types-outcome");
    const CRunResult result = Finish(pid, 20000);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(ReadFile(strFile).substr(0, 11), "BEGIN:VCARD");
}

// Without FILE, --type vcard or ldif opens Export To File with that type
// chosen, and a name of another extension is written in it.
TEST_F(DesktopFilesTest, ATypeGivenWithoutFileIsChosenInExportToFile) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    const struct {
        const char* pszType;
        const char* pszStart;
    } cases[] = {{"vcard", "BEGIN:VCARD"}, {"ldif", "dn: "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszType);
        const pid_t pid = StartGui({"export", "--type", c.pszType});
        const CShownWindow fileDialog = WaitForWindow("Export To File");
        const std::string strFile = Path(std::string("people-") + c.pszType + ".list");
        Click(fileDialog, Centre(IDD_EXPORT_FILE, IDC_FILEDLG_NAME_EDIT));
        Xdo({"type", "--delay", "1", strFile});
        Click(fileDialog, Centre(IDD_EXPORT_FILE, IDOK));
        AnswerMessageBox((std::string("export-given-") + c.pszType + "-outcome").c_str());
        const CRunResult result = Finish(pid, 20000);
        ASSERT_EQ(result.nStatus, 0) << result.strErr;
        const std::string strBytes = ReadFile(strFile);
        EXPECT_NE(strBytes.find(c.pszStart), std::string::npos) << strBytes.substr(0, 80);
        EXPECT_EQ(strBytes.find("Last Name"), std::string::npos);
    }
}

// A file that holds vCards under a comma-separated name is read as vCards,
// and the box says so; headless the same, and with --type csv the command
// refuses it rather than add a junk record per line.
TEST_F(DesktopFilesTest, AVCardFileNamedCsvIsReadAsVCards) {
    const std::string strFile = WriteFile("people.csv", ReadFile(PeopleVcf()));
    const pid_t pid = StartGui({"import", strFile});
    AnswerMessageBox("import-vcards-named-csv");
    const CRunResult result = Finish(pid, 20000);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strErr.find("holds vCards"), std::string::npos) << result.strErr;
    EXPECT_EQ(result.strOut, "3 records added to the address table.\n");

    const std::string strHeadless = Path("headless.db");
    const CRunResult headless = Run({"--no-gui", "--db", strHeadless, "import", strFile});
    ASSERT_EQ(headless.nStatus, 0) << headless.strErr;
    EXPECT_NE(headless.strErr.find("importing it as a vCard file"), std::string::npos);
    EXPECT_EQ(ListOf(Db()), ListOf(strHeadless));

    const std::string strRefused = Path("refused.db");
    const CRunResult refused =
        Run({"--no-gui", "--db", strRefused, "import", strFile, "--type", "csv"});
    EXPECT_EQ(refused.nStatus, 1);
    EXPECT_NE(refused.strErr.find("import it with --type vcard"), std::string::npos)
        << refused.strErr;
    EXPECT_FALSE(Exists(strRefused));
}

// A command line the desktop cannot carry out (a missing import file, an
// export into a folder that does not exist or takes no file) says why in a
// box, not only on standard error, and ends with status 1.
TEST_F(DesktopFilesTest, AFailureGivenOnTheCommandLineShowsABox) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    const struct {
        std::vector<std::string> args;
        const char* pszShot;
        const char* pszError;
    } cases[] = {
        {{"import", Path("missing.csv")}, "import-missing-file", "cannot open the import file"},
        {{"export", Path("nowhere/people.csv")}, "export-missing-folder", "Export error: "},
        {{"export", ReadOnlyFolder() + "/people.csv"}, "export-read-only-folder", "Export error: "},
    };
    for (const auto& c : cases) {
        const pid_t pid = StartGui(c.args);
        AnswerMessageBox(c.pszShot);
        const CRunResult result = Finish(pid, 20000);
        EXPECT_EQ(result.nStatus, 1) << c.args.back();
        EXPECT_NE(result.strErr.find(c.pszError), std::string::npos) << result.strErr;
    }
}

// A name typed in Export To File whose folder does not exist or takes no
// file is refused in a box while the dialog stays open; the next name is
// taken.
TEST_F(DesktopFilesTest, ExportToFileRefusesAFolderThatTakesNoFile) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    const pid_t pid = StartGui({"export"});
    const CShownWindow fileDialog = WaitForWindow("Export To File");
    const std::string strFile = Path("people.csv");
    for (const std::string& strName :
         {Path("nowhere/people.csv"), ReadOnlyFolder() + "/people.csv", strFile}) {
        // The focus as a window manager gives it to a clicked window.
        Xdo({"windowfocus", "--sync", fileDialog.strId});
        Click(fileDialog, Centre(IDD_EXPORT_FILE, IDC_FILEDLG_NAME_EDIT));
        Xdo({"key", "Home", "shift+End", "BackSpace"});
        Xdo({"type", "--delay", "1", strName});
        Click(fileDialog, Centre(IDD_EXPORT_FILE, IDOK));
        if (strName != strFile) {
            AnswerMessageBox(strName.find("nowhere") != std::string::npos
                                 ? "export-file-missing-folder"
                                 : "export-file-read-only-folder");
            EXPECT_EQ(WaitForWindow("Export To File").strId, fileDialog.strId);
        }
    }
    const CShownWindow fields = WaitForWindow("Specify Export Fields");
    Click(fields, Centre(IDD_EXPORT_FIELDS, IDOK));
    AnswerMessageBox("export-file-after-refusals");
    const CRunResult result = Finish(pid, 20000);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_TRUE(Exists(strFile));
}

// A table that fills during the import: one box holds the module's message
// and what the terminal adds to it (what was saved, how to raise the limit).
TEST_F(DesktopFilesTest, TheTableFullBoxSaysWhatWasSavedAndHowToRaiseTheLimit) {
    ASSERT_EQ(RunDb({"config", "set", "max-records", "3"}).nStatus, 0);
    const pid_t pid = StartGui({"import", Sample("contacts.csv")});
    const CShownWindow dialog = WaitForWindow("Specify Import Fields");
    Click(dialog, Centre(IDD_IMPORT_FIELDS, IDOK));
    AnswerMessageBox("import-table-full");
    const CRunResult result = Finish(pid, 20000);
    EXPECT_EQ(result.nStatus, 3) << result.strErr;
    EXPECT_EQ(result.strOut, "3 records added to the address table.\n");
    EXPECT_NE(result.strErr.find("raise the limit"), std::string::npos) << result.strErr;
}

// The Help buttons show the dialog's help in a box and the dialog goes on.
TEST_F(DesktopFilesTest, HelpShowsTheDialogsHelpInABox) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    const pid_t pid = StartGui({"export", Path("people.csv")});
    const CShownWindow dialog = WaitForWindow("Specify Export Fields");
    Click(dialog, Centre(IDD_EXPORT_FIELDS, IDC_HELP_BUTTON));
    AnswerMessageBox("export-fields-help");
    Click(dialog, Centre(IDD_EXPORT_FIELDS, IDOK));
    AnswerMessageBox("export-fields-help-complete");
    const CRunResult result = Finish(pid, 20000);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strErr.find("Help: run"), std::string::npos) << result.strErr;
}

// The progress window while a long import writes: it paints its number as
// the write goes ("N of TOTAL", a screenshot taken mid-import shows it), and
// its Cancel button or its close box stops the import with nothing saved.
class DesktopProgressTest : public DesktopFilesTest {
protected:
    // A file of nRecords short records.
    std::string LongFile(int nRecords) {
        std::string strBytes;
        strBytes.reserve(static_cast<size_t>(nRecords) * 40);
        for (int i = 0; i < nRecords; ++i) {
            strBytes += "\"Sample" + std::to_string(i) + "\",\"\",\"Person\",\"\",\"Clerk\"\r\n";
        }
        return WriteFile("long.csv", strBytes);
    }
    // Starts the import of strFile and presses OK; returns the progress
    // window once it is on the screen.
    CShownWindow StartLongImport(pid_t& pid, const std::string& strFile) {
        EXPECT_EQ(RunDb({"config", "set", "max-records", "-1"}).nStatus, 0);
        pid = StartGui({"import", strFile});
        const CShownWindow dialog = WaitForWindow("Specify Import Fields");
        Click(dialog, Centre(IDD_IMPORT_FIELDS, IDOK));
        return WaitForWindow("Import");
    }
};

// A million records: the write must outlast the screenshot's wait and the
// click however fast the import becomes.
constexpr int kLongRecords = 1000000;

TEST_F(DesktopProgressTest, TheNumberIsPaintedWhileTheImportRuns) {
    const std::string strFile = LongFile(kLongRecords);
    pid_t pid = -1;
    const CShownWindow progress = StartLongImport(pid, strFile);
    CSurface image(1, 1);
    Screenshot("import-progress-running", &image);
    // The number's line holds text: pixels of the text colour.
    const std::vector<COLORREF> pixels =
        Pixels(image, progress, ControlRect(IDD_IMPORT_PROGRESS, IDC_PROGRESS_NUMBER));
    int nDark = 0;
    for (COLORREF cr : pixels) {
        nDark += GetRValue(cr) < 64 && GetGValue(cr) < 64 && GetBValue(cr) < 64 ? 1 : 0;
    }
    EXPECT_GT(nDark, 20) << "the number is drawn during the write";
    // A million records take a while on a loaded machine.
    AnswerMessageBox("import-progress-outcome", 120000);
    const CRunResult result = Finish(pid, 120000);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut, "1000000 records added to the address table.\n");
}

TEST_F(DesktopProgressTest, CancelAndTheCloseBoxStopTheImportWithNothingSaved) {
    const std::string strFile = LongFile(kLongRecords);
    for (bool bCloseBox : {false, true}) {
        pid_t pid = -1;
        const CShownWindow progress = StartLongImport(pid, strFile);
        if (bCloseBox) {
            ASSERT_TRUE(
                SendCloseBox(m_strDisplay, static_cast<uint32_t>(std::stoul(progress.strId))));
        } else {
            Click(progress, Centre(IDD_IMPORT_PROGRESS, IDCANCEL));
        }
        const CRunResult result = Finish(pid, 60000);
        EXPECT_EQ(result.nStatus, 1) << result.strErr;
        EXPECT_NE(result.strErr.find("the import was cancelled; nothing was imported"),
                  std::string::npos)
            << result.strErr;
        EXPECT_EQ(result.strOut, "");
        const CRunResult list = RunDb({"list", "--tsv"});
        EXPECT_EQ(std::count(list.strOut.begin(), list.strOut.end(), '\n'), 1) << "a header alone";
    }
}
