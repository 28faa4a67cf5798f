// The ferry command on a real X server (tests/app/DesktopFixture.h): what
// the command leaves behind after a person's steps, the database or the
// exported bytes, must equal what the same steps give headless. Each test
// saves a picture of the screen at its key moment into the build folder.

#include "import/RecordKinds.h"
#include "tests/app/DesktopFixture.h"

// One drag, one untick and a step through the records by the arrow button
// and the right arrow key, then OK: the records that arrive are the ones the
// same arrangement gives headless.
TEST_F(DesktopTest, ImportWithOneDragAndOneUntickMatchesHeadless) {
    const pid_t pid = StartGui({"import", Sample("contacts.csv")});
    const CShownWindow dialog = WaitForWindow("Specify Import Fields");
    Screenshot("import-opened");
    // Last Name (row 0) onto First Name's row (row 2): the two exchange.
    Drag(dialog, RowPoint(IDD_IMPORT_FIELDS, IDC_FIELD_LIST, 0, 40),
         RowPoint(IDD_IMPORT_FIELDS, IDC_FIELD_LIST, 2, 40));
    // Title (row 4) is left out.
    Click(dialog, RowPoint(IDD_IMPORT_FIELDS, IDC_FIELD_LIST, 4, 7));
    // The next-record arrow: a click, then the right arrow key on it.
    Click(dialog, Centre(IDD_IMPORT_FIELDS, IDC_NEXT_BUTTON));
    Xdo({"key", "Right"});
    Screenshot("import-arranged");
    Click(dialog, Centre(IDD_IMPORT_FIELDS, IDOK));
    AnswerMessageBox("import-arranged-outcome");
    const CRunResult result = Finish(pid, 20000);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut,
              "12 records added to the address table.\n7 values in columns no field takes were "
              "left out (column 5); --dry-run shows where each column goes.\n")
        << "the titles of the untick are said";

    // Headless: the same exchange and the same cleared box, as --order.
    const std::string strHeadless = Path("headless.db");
    const CRunResult headless = Run({"--no-gui", "--db", strHeadless, "import",
                                     Sample("contacts.csv"), "--order", "2,0|1,0|0,0|3,0|4,1"});
    ASSERT_EQ(headless.nStatus, 0) << headless.strErr;
    const std::string strList = ListOf(Db());
    EXPECT_EQ(strList, ListOf(strHeadless));
    // The drag took: the first names are in the Last Name column.
    EXPECT_NE(strList.find("\tGrace\t\tAbernathy\t"), std::string::npos) << strList;
}

// City dragged to the top of the Specify Export Fields list (the list
// scrolled with the wheel to reach it), OK, and the message box answered:
// the bytes are those of the headless export with the same field order.
TEST_F(DesktopTest, ExportWithCityMovedToTheTopMatchesHeadless) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    const std::string strFile = Path("people.csv");
    const pid_t pid = StartGui({"export", strFile});
    const CShownWindow dialog = WaitForWindow("Specify Export Fields");
    // Two notches down show rows 6 on; City (row 13) goes onto row 6, then,
    // scrolled back, from row 6 onto row 0.
    const CPoint ptList = Centre(IDD_EXPORT_FIELDS, IDC_EXPORT_FIELD_LIST);
    Xdo(At(dialog, ptList));
    Xdo({"click", "5", "click", "5"});
    Drag(dialog, RowPoint(IDD_EXPORT_FIELDS, IDC_EXPORT_FIELD_LIST, 7, 40),
         RowPoint(IDD_EXPORT_FIELDS, IDC_EXPORT_FIELD_LIST, 0, 40));
    Xdo(At(dialog, ptList));
    Xdo({"click", "4", "click", "4"});
    Drag(dialog, RowPoint(IDD_EXPORT_FIELDS, IDC_EXPORT_FIELD_LIST, 6, 40),
         RowPoint(IDD_EXPORT_FIELDS, IDC_EXPORT_FIELD_LIST, 0, 40));
    Screenshot("export-city-on-top");
    Click(dialog, Centre(IDD_EXPORT_FIELDS, IDOK));
    AnswerMessageBox("export-complete");
    const CRunResult result = Finish(pid, 20000);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;

    // The rows after the two exchanges, by column name, for --fields.
    std::vector<int> rows;
    for (int i = 0; i < static_cast<int>(AddressKind::kFields.size()); ++i) {
        rows.push_back(i);
    }
    std::swap(rows[6], rows[13]);
    std::swap(rows[0], rows[6]);
    std::string strFields;
    for (int nField : rows) {
        strFields +=
            (strFields.empty() ? "" : ",") + std::string(AddressKind::kFields[nField].column);
    }
    const std::string strHeadless = Path("headless.csv");
    const CRunResult headless = RunDb({"--no-gui", "export", strHeadless, "--fields", strFields});
    ASSERT_EQ(headless.nStatus, 0) << headless.strErr;
    const std::string strBytes = ReadFile(strFile);
    EXPECT_EQ(strBytes, ReadFile(strHeadless));
    // A record's line begins with its city.
    EXPECT_NE(strBytes.find("\"Brookfield\",\"\",\"Grace\""), std::string::npos) << strBytes;
}

// Without FILE the Export To File dialog asks: the name typed into its name
// box, Export pressed, then OK in Specify Export Fields and the message box
// answered. The file holds what the headless export of that name holds.
TEST_F(DesktopTest, ExportToFileTakesATypedName) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    const pid_t pid = StartGui({"export"});
    const CShownWindow fileDialog = WaitForWindow("Export To File");
    Click(fileDialog, Centre(IDD_EXPORT_FILE, IDC_FILEDLG_NAME_EDIT));
    const std::string strFile = Path("typed.csv");
    Xdo({"type", "--delay", "1", strFile});
    Screenshot("export-file-typed");
    Click(fileDialog, Centre(IDD_EXPORT_FILE, IDOK));
    const CShownWindow fields = WaitForWindow("Specify Export Fields");
    Click(fields, Centre(IDD_EXPORT_FIELDS, IDOK));
    AnswerMessageBox("export-file-complete");
    const CRunResult result = Finish(pid, 20000);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strOut.find("12 records written to " + strFile), std::string::npos)
        << result.strOut;

    const std::string strHeadless = Path("headless.csv");
    ASSERT_EQ(RunDb({"--no-gui", "export", strHeadless}).nStatus, 0);
    EXPECT_EQ(ReadFile(strFile), ReadFile(strHeadless));
}

// Alt pressed in the dialog and released after the focus went to another
// window (as Alt+Tab does) does not stay down: the name typed afterwards
// arrives as text, not as Alt keys.
TEST_F(DesktopTest, AnAltReleasedElsewhereDoesNotStayDown) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    const pid_t pid = StartGui({"export"});
    const CShownWindow fileDialog = WaitForWindow("Export To File");
    Click(fileDialog, Centre(IDD_EXPORT_FILE, IDC_FILEDLG_NAME_EDIT));
    std::string strRoot;
    RunTool({"xwininfo", "-root"}, &strRoot, {{"DISPLAY", m_strDisplay}});
    const size_t nAt = strRoot.find("Window id: ");
    ASSERT_NE(nAt, std::string::npos) << strRoot;
    strRoot = strRoot.substr(nAt + 11, strRoot.find(' ', nAt + 11) - nAt - 11);
    Xdo({"windowfocus", "--sync", fileDialog.strId, "keydown", "alt", "windowfocus", "--sync",
         strRoot, "keyup", "alt", "windowfocus", "--sync", fileDialog.strId});
    const std::string strFile = Path("after-alt.csv");
    Xdo({"type", "--delay", "1", strFile});
    Click(fileDialog, Centre(IDD_EXPORT_FILE, IDOK));
    const CShownWindow fields = WaitForWindow("Specify Export Fields");
    Click(fields, Centre(IDD_EXPORT_FIELDS, IDOK));
    AnswerMessageBox("export-after-alt-complete");
    const CRunResult result = Finish(pid, 20000);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_TRUE(Exists(strFile)) << result.strOut;
}

// The character-set box's list opens as a window of its own, without a
// frame, under the box; DOS clicked there reads the file's
// bytes as the DOS code page, as --charset dos does headless.
TEST_F(DesktopTest, TheCharacterSetListIsAWindowOfItsOwn) {
    const std::string strFile = WriteFile("dos.csv", "\"M\x81ller\",\"\",\"J\x94rg\"\r\n");
    const pid_t pid = StartGui({"import", strFile});
    const CShownWindow dialog = WaitForWindow("Specify Import Fields");
    // The template's height of a drop-down box is its list's: the box itself
    // is its top line.
    const CRect rcCombo = ControlRect(IDD_IMPORT_FIELDS, IDC_CHARSET_COMBO);
    Click(dialog, CPoint(rcCombo.CenterPoint().x, rcCombo.top + 8));
    const CShownWindow list = WaitForWindow("");
    EXPECT_EQ(list.x, dialog.x + rcCombo.left);
    EXPECT_GT(list.y, dialog.y + rcCombo.top);
    Screenshot("import-charset-list");
    // Its four rows (ANSI, DOS, Macintosh, UTF-8): DOS is the second.
    Click(list, CPoint(list.cx / 2, list.cy * 3 / 8));
    Click(dialog, Centre(IDD_IMPORT_FIELDS, IDOK));
    AnswerMessageBox("import-charset-list-outcome");
    const CRunResult result = Finish(pid, 20000);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;

    const std::string strHeadless = Path("headless.db");
    ASSERT_EQ(Run({"--no-gui", "--db", strHeadless, "import", strFile, "--charset", "dos"}).nStatus,
              0);
    const std::string strList = ListOf(Db());
    EXPECT_EQ(strList, ListOf(strHeadless));
    EXPECT_NE(strList.find("\tM\xC3\xBCller\t"), std::string::npos) << strList;
}

// --charset, on the desktop, is the character set the dialog opens with: a
// DOS file's first record shows in the data list as the same names in a
// UTF-8 file show (which the dialog reads as UTF-8 by itself), and not as
// the Windows set shows them; the records are those of the headless import
// with the same option.
TEST_F(DesktopTest, TheCharsetOptionIsTheDialogsFirstChoice) {
    const std::string strDos = WriteFile("dos.csv", "\"M\x81ller\",\"\",\"J\x94rg\"\r\n");
    const std::string strUtf8 = WriteFile("utf8.csv", "\"M\xC3\xBCller\",\"\",\"J\xC3\xB6rg\"\r\n");
    // The first rows of the data list, where the record's values stand.
    CRect rcRows = ControlRect(IDD_IMPORT_FIELDS, IDC_DATA_LIST);
    rcRows.DeflateRect(2, 2);
    rcRows.bottom = rcRows.top + 3 * kRowHeight;
    std::vector<COLORREF> shown[3];
    const std::vector<std::string> runs[3] = {
        {"import", strDos, "--charset", "dos"}, {"import", strUtf8}, {"import", strDos}};
    for (int i = 0; i < 3; ++i) {
        const pid_t pid = StartGui(runs[i]);
        const CShownWindow dialog = WaitForWindow("Specify Import Fields");
        CSurface image(1, 1);
        Screenshot(i == 0   ? "import-charset-dos"
                   : i == 1 ? "import-charset-utf8"
                            : "import-charset-ansi",
                   &image);
        shown[i] = Pixels(image, dialog, rcRows);
        Click(dialog, Centre(IDD_IMPORT_FIELDS, i == 0 ? IDOK : IDCANCEL));
        if (i == 0) {
            AnswerMessageBox("import-charset-dos-outcome");
        }
        const CRunResult result = Finish(pid, 20000);
        ASSERT_EQ(result.nStatus, i == 0 ? 0 : 1) << result.strErr;
    }
    EXPECT_TRUE(shown[0] == shown[1]) << "the DOS file previews as the UTF-8 one";
    EXPECT_FALSE(shown[0] == shown[2]) << "and not as the Windows set would show it";

    const std::string strHeadless = Path("headless.db");
    const CRunResult preview =
        Run({"--no-gui", "--db", strHeadless, "import", strDos, "--charset", "dos", "--dry-run"});
    ASSERT_EQ(preview.nStatus, 0) << preview.strErr;
    EXPECT_NE(preview.strOut.find("M\xC3\xBCller"), std::string::npos) << preview.strOut;
    ASSERT_EQ(Run({"--no-gui", "--db", strHeadless, "import", strDos, "--charset", "dos"}).nStatus,
              0);
    EXPECT_EQ(ListOf(Db()), ListOf(strHeadless));
}

// --order on the desktop arranges the rows before the person sees them and
// says so; OK then imports what the same --order imports headless.
TEST_F(DesktopTest, TheOrderOptionArrangesTheRowsFirst) {
    const char* pszOrder = "2,0|1,1|0,0|3,1|4,1|5,0|6,1";
    const pid_t pid = StartGui({"import", Sample("contacts.csv"), "--order", pszOrder});
    const CShownWindow dialog = WaitForWindow("Specify Import Fields");
    Screenshot("import-order-option");
    Click(dialog, Centre(IDD_IMPORT_FIELDS, IDOK));
    AnswerMessageBox("import-order-option-outcome");
    const CRunResult result = Finish(pid, 20000);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strErr.find("as --order arranged them"), std::string::npos) << result.strErr;

    const std::string strHeadless = Path("headless.db");
    ASSERT_EQ(Run({"--no-gui", "--db", strHeadless, "import", Sample("contacts.csv"), "--order",
                   pszOrder})
                  .nStatus,
              0);
    EXPECT_EQ(ListOf(Db()), ListOf(strHeadless));
}

// A dry run on the desktop whose table fills ends as the headless one does:
// exit status 3, after the message says the table is full.
TEST_F(DesktopTest, ADryRunThatFillsTheTableExitsThree) {
    ASSERT_EQ(Run({"--db", Db(), "config", "set", "max-records", "3"}).nStatus, 0);
    const pid_t pid = StartGui({"import", Sample("contacts.csv"), "--dry-run"});
    const CShownWindow dialog = WaitForWindow("Specify Import Fields");
    Click(dialog, Centre(IDD_IMPORT_FIELDS, IDOK));
    // One box: the module's message and the dry run's result in it.
    AnswerMessageBox("import-dry-run-table-full");
    const CRunResult result = Finish(pid, 20000);
    EXPECT_EQ(result.nStatus, 3) << result.strErr;
    const CRunResult headless =
        Run({"--no-gui", "--db", Db(), "import", Sample("contacts.csv"), "--dry-run"});
    EXPECT_EQ(headless.nStatus, 3) << headless.strErr;
    EXPECT_EQ(result.strOut, headless.strOut);
}

// Without FILE the host's Import dialog (template 4030) asks for it: the
// path typed into its name box, Import pressed, then OK in Specify Import
// Fields. The records are those of the headless import of that file.
TEST_F(DesktopTest, ImportWithoutFileAsksForIt) {
    const pid_t pid = StartGui({"import"});
    const CShownWindow fileDialog = WaitForWindow("Import");
    Click(fileDialog, Centre(IDD_IMPORT_FILE, IDC_FILEDLG_NAME_EDIT));
    Xdo({"type", "--delay", "1", Sample("contacts.csv")});
    Screenshot("import-file-typed");
    Click(fileDialog, Centre(IDD_IMPORT_FILE, IDOK));
    const CShownWindow fields = WaitForWindow("Specify Import Fields");
    Click(fields, Centre(IDD_IMPORT_FIELDS, IDOK));
    AnswerMessageBox("import-file-outcome");
    const CRunResult result = Finish(pid, 20000);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut, "12 records added to the address table.\n");

    const std::string strHeadless = Path("headless.db");
    ASSERT_EQ(Run({"--no-gui", "--db", strHeadless, "import", Sample("contacts.csv")}).nStatus, 0);
    EXPECT_EQ(ListOf(Db()), ListOf(strHeadless));
}

// FERRY_DISPLAY_SCALE 2 draws every pixel of the dialog as two by two: the
// window is twice the size, and the person's click lands on the same
// control.
TEST_F(DesktopTest, AScaleOfTwoDoublesTheWindowAndItsInput) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    const CRect rcOk = ControlRect(IDD_EXPORT_FIELDS, IDOK);
    CSize sizes[2];
    for (int nScale = 1; nScale <= 2; ++nScale) {
        const pid_t pid = StartGui({"export", Path("scaled.csv")}, nScale);
        const CShownWindow dialog = WaitForWindow("Specify Export Fields");
        sizes[nScale - 1] = CSize(dialog.cx, dialog.cy);
        if (nScale == 2) {
            Screenshot("export-scale-2");
        }
        const CPoint ptOk = rcOk.CenterPoint();
        Click(dialog, CPoint(ptOk.x * nScale, ptOk.y * nScale));
        AnswerMessageBox(nScale == 2 ? "export-scale-2-complete" : "export-scale-1-complete");
        const CRunResult result = Finish(pid, 20000);
        EXPECT_EQ(result.nStatus, 0) << result.strErr;
    }
    EXPECT_EQ(sizes[1].cx, 2 * sizes[0].cx);
    EXPECT_EQ(sizes[1].cy, 2 * sizes[0].cy);
}

// Every way the desktop can go away in the middle of the import dialog ends
// the command with a reason and exit status 1, and adds nothing.
enum class Loss { CloseBox, KilledServer, LostConnection };

class DesktopLossTest : public DesktopTest, public testing::WithParamInterface<Loss> {};

TEST_P(DesktopLossTest, EndsTheImportWithAReasonAndNothingAdded) {
    // Its own server, as one of the cases kills it.
    CXServer server;
    std::string strReason;
    ASSERT_TRUE(server.Start(Path("xvfb.log"), strReason)) << strReason;
    m_strDisplay = server.Display();
    ASSERT_EQ(RunDb({"import", Sample("team-phones.csv"), "--template",
                     Sample("templates/phone-list.csv")})
                  .nStatus,
              0);
    const std::string strBefore = ListOf(Db());

    const pid_t pid = StartGui({"import", Sample("contacts.csv")});
    const CShownWindow dialog = WaitForWindow("Specify Import Fields");
    Drag(dialog, RowPoint(IDD_IMPORT_FIELDS, IDC_FIELD_LIST, 0, 40),
         RowPoint(IDD_IMPORT_FIELDS, IDC_FIELD_LIST, 2, 40));
    const char* pszReason = "the connection to the X display was lost";
    switch (GetParam()) {
        case Loss::CloseBox:
            Screenshot("import-before-close-box");
            ASSERT_TRUE(
                SendCloseBox(m_strDisplay, static_cast<uint32_t>(std::stoul(dialog.strId))));
            pszReason = "the import was cancelled; nothing was imported";
            break;
        case Loss::KilledServer:
            server.Kill();
            break;
        case Loss::LostConnection:
            // The server cuts the command's connection, as xkill does.
            ASSERT_EQ(RunTool({"xkill", "-id", dialog.strId}, nullptr, {{"DISPLAY", m_strDisplay}}),
                      0)
                << "xkill (package x11-utils) is needed";
            break;
    }
    const CRunResult result = Finish(pid, 20000);
    EXPECT_EQ(result.nStatus, 1);
    EXPECT_NE(result.strErr.find(pszReason), std::string::npos) << result.strErr;
    EXPECT_EQ(result.strOut, "");
    EXPECT_EQ(ListOf(Db()), strBefore);
}

INSTANTIATE_TEST_SUITE_P(Ways, DesktopLossTest,
                         testing::Values(Loss::CloseBox, Loss::KilledServer, Loss::LostConnection),
                         [](const testing::TestParamInfo<Loss>& info) {
                             switch (info.param) {
                                 case Loss::CloseBox:
                                     return std::string("CloseBox");
                                 case Loss::KilledServer:
                                     return std::string("KilledServer");
                                 case Loss::LostConnection:
                                     return std::string("LostConnection");
                             }
                             return std::string();
                         });

// --gui and --no-gui, and what happens without a display to open.
class DesktopOptionsTest : public CFerryTest {};

TEST_F(DesktopOptionsTest, WithoutADisplayTheCommandSaysWhy) {
    const struct {
        std::vector<std::string> args;
        const char* pszDisplay;
        int nStatus;
        const char* pszError;
    } cases[] = {
        {{"--gui", "--no-gui", "import", "x.csv"}, "", 2, "--gui and --no-gui exclude each other"},
        {{"--gui", "import", "CONTACTS"}, "", 1, "--gui needs a display"},
        {{"--gui", "export", "out.csv"}, "", 1, "--gui needs a display"},
        {{"--gui", "import", "CONTACTS"}, ":999", 1, "cannot open the display"},
        {{"import"}, "", 2, "no FILE given"},
        {{"export"}, "", 2, "no FILE given"},
        {{"--no-gui", "import"}, ":999", 2, "no FILE given"},
        {{"--gui", "import", "--type", "vcard"}, ":999", 2, "a vCard import needs FILE"},
        // A vCard export without FILE asks for it in Export To File.
        {{"--gui", "export", "--type", "vcard"}, ":999", 1, "cannot open the display"},
        {{"--gui", "export", "--table", "memo", "--type", "vcard"},
         ":999",
         2,
         "a vCard export needs FILE"},
        // The main window: ferry gui, and ferry alone when a display is wanted.
        {{"gui"}, "", 1, "--gui needs a display"},
        {{"gui"}, ":999", 1, "cannot open the display"},
        {{"--no-gui", "gui"}, ":999", 2, "takes no --no-gui"},
        {{"--gui"}, ":999", 1, "cannot open the display"},
        {{}, "", 2, "Usage: ferry"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--db", Db()};
        for (const std::string& strArg : c.args) {
            args.push_back(strArg == "CONTACTS" ? Sample("contacts.csv") : strArg);
        }
        const CRunResult result = Run(args, "", {{"DISPLAY", c.pszDisplay}});
        EXPECT_EQ(result.nStatus, c.nStatus)
            << (c.args.empty() ? "" : c.args.back()) << ": " << result.strErr;
        EXPECT_NE(result.strErr.find(c.pszError), std::string::npos) << result.strErr;
        EXPECT_EQ(result.strOut, "");
    }
    // --no-gui, with a display named, runs in the terminal as before.
    const CRunResult result = Run({"--no-gui", "--db", Db(), "import", Sample("contacts.csv")}, "",
                                  {{"DISPLAY", ":999"}});
    EXPECT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut, "12 records added to the address table.\n");
}
