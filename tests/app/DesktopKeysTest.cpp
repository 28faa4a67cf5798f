// The dialogs on a real X server without a window manager, worked as a
// person who uses the wheel and the keyboard would: the paired lists scroll
// together, a whole import is arranged by keys alone (the keys still reach
// the dialog after a popup closes), and a message box belongs to the dialog
// that shows it and comes back over it when the dialog is clicked.

#include <cstdlib>
#include <string>

#include "platform/ui/SysColors.h"
#include "tests/app/DesktopFixture.h"

namespace {

class DesktopKeysTest : public DesktopTest {
protected:
    // One property of a window as xprop prints it ("" when it has none).
    std::string Property(const std::string& strId, const char* pszName) {
        std::string strOut;
        RunTool({"xprop", "-id", strId, pszName}, &strOut, {{"DISPLAY", m_strDisplay}});
        return strOut;
    }
    // The ids of the command's top-level windows, the top one first.
    std::vector<unsigned long> Stacking() {
        std::string strOut;
        RunTool({"xwininfo", "-root", "-children"}, &strOut, {{"DISPLAY", m_strDisplay}});
        std::vector<unsigned long> ids;
        std::istringstream lines(strOut);
        std::string strLine;
        while (std::getline(lines, strLine)) {
            const size_t nAt = strLine.find("0x");
            if (nAt != std::string::npos && strLine.find("\"ferry\"") != std::string::npos) {
                ids.push_back(strtoul(strLine.c_str() + nAt, nullptr, 16));
            }
        }
        return ids;
    }
    // A list's rows on view, nFirst to nFirst + nCount - 1, inside its border
    // and left of a scroll bar.
    static CRect Rows(UINT nList, int nFirst, int nCount) {
        const CRect rc = ControlRect(IDD_IMPORT_FIELDS, nList);
        return CRect(rc.left + 1, rc.top + 1 + nFirst * kRowHeight, rc.right - 20,
                     rc.top + 1 + (nFirst + nCount) * kRowHeight);
    }
};

// One notch of the wheel over the field list, which has no scroll bar of
// its own: both lists show rows 3 on, so each value still stands beside its
// field, and a drag made there imports what the same exchange imports
// headless.
TEST_F(DesktopKeysTest, TheWheelOverTheFieldListScrollsBothLists) {
    const pid_t pid = StartGui({"import", Sample("contacts.csv")});
    const CShownWindow dialog = WaitForWindow("Specify Import Fields");
    CSurface before(1, 1);
    Screenshot("import-before-wheel", &before);
    Xdo(At(dialog, Centre(IDD_IMPORT_FIELDS, IDC_FIELD_LIST)));
    Xdo({"click", "5"});
    CSurface after(1, 1);
    Screenshot("import-wheel-down", &after);
    for (UINT nList : {IDC_FIELD_LIST, IDC_DATA_LIST}) {
        EXPECT_TRUE(Pixels(after, dialog, Rows(nList, 0, 8)) ==
                    Pixels(before, dialog, Rows(nList, 3, 8)))
            << "list " << nList << " shows rows 3 to 10 on top";
        EXPECT_FALSE(Pixels(after, dialog, Rows(nList, 0, 1)) ==
                     Pixels(before, dialog, Rows(nList, 0, 1)))
            << "list " << nList << " moved";
    }
    // First Name Reading (row 3, now on top) onto Title (row 4).
    Drag(dialog, RowPoint(IDD_IMPORT_FIELDS, IDC_FIELD_LIST, 0, 40),
         RowPoint(IDD_IMPORT_FIELDS, IDC_FIELD_LIST, 1, 40));
    Click(dialog, Centre(IDD_IMPORT_FIELDS, IDOK));
    AnswerMessageBox("import-wheel-outcome");
    const CRunResult result = Finish(pid, 20000);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;

    const std::string strHeadless = Path("headless.db");
    const CRunResult headless = Run({"--no-gui", "--db", strHeadless, "import",
                                     Sample("contacts.csv"), "--order", "0,0|1,0|2,0|4,0|3,0"});
    ASSERT_EQ(headless.nStatus, 0) << headless.strErr;
    const std::string strList = ListOf(Db());
    EXPECT_EQ(strList, ListOf(strHeadless));
    EXPECT_NE(strList.find("\tOffice Manager\t"), std::string::npos) << strList;
}

// Only the keyboard, from the opening of the dialog to OK: Last Name moved
// down two rows and back up one, Title cleared and moved up, DOS chosen in
// the character set's list opened by Alt+Down, the field list reached again
// by its mnemonic after the list has closed, and Enter. The records are
// those of the headless import with the same order and character set.
TEST_F(DesktopKeysTest, AnImportByTheKeysAloneMovesTwoFields) {
    const pid_t pid = StartGui({"import", Sample("contacts.csv")});
    const CShownWindow dialog = WaitForWindow("Specify Import Fields");
    WaitForFocus(dialog);
    Xdo({"key", "--delay", "40", "ctrl+Down", "alt+Down", "Down", "Down", "space", "ctrl+Up"});
    Screenshot("import-keys-arranged");
    Xdo({"key", "--delay", "40", "alt+s", "alt+Down"});
    const CShownWindow list = WaitForWindow("");
    EXPECT_GT(list.y, dialog.y);
    Screenshot("import-keys-charset-list");
    Xdo({"key", "--delay", "40", "Down", "Return"});
    // The list is gone; the keys must reach the dialog again: without a
    // window manager the X focus would otherwise stay on None.
    WaitForFocus(dialog);
    Xdo({"key", "--delay", "40", "alt+k", "Up", "ctrl+Up"});
    Screenshot("import-keys-before-ok");
    Xdo({"key", "Return"});
    AnswerMessageBox("import-keys-outcome");
    const CRunResult result = Finish(pid, 20000);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;

    // Rows: Last Name Reading, Last Name, First Name, Title (cleared),
    // First Name Reading, then the rest in table order (--order gives each
    // field's row and flag, field by field).
    const std::string strHeadless = Path("headless.db");
    const CRunResult headless =
        Run({"--no-gui", "--db", strHeadless, "import", Sample("contacts.csv"), "--order",
             "1,0|0,0|2,0|4,0|3,1", "--charset", "dos"});
    ASSERT_EQ(headless.nStatus, 0) << headless.strErr;
    const std::string strList = ListOf(Db());
    EXPECT_EQ(strList, ListOf(strHeadless));
    // Grace's title went with its column to First Name Reading; Dr. Mwangi's
    // column 3 came to the cleared Title and was left out.
    EXPECT_NE(strList.find("\tAbernathy\tGrace\tOffice Manager\t\tHartley"), std::string::npos)
        << strList;
    EXPECT_EQ(strList.find("Dr."), std::string::npos) << strList;
}

// The overwrite question of Export To File is the file dialog's own box:
// transient for it, of the dialog type, centred on it. The dialog raised
// over it (as a window manager raises a clicked window) and clicked, the box
// is on top again; Escape answers No, and the keys then go on in the file
// dialog, whose next name is exported.
TEST_F(DesktopKeysTest, ABoxComesBackOverItsClickedOwner) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    const std::string strOld = WriteFile("people.csv", "kept\r\n");
    const pid_t pid = StartGui({"export"});
    const CShownWindow fileDialog = WaitForWindow("Export To File");
    Click(fileDialog, Centre(IDD_EXPORT_FILE, IDC_FILEDLG_NAME_EDIT));
    WaitForFocus(fileDialog);
    Xdo({"type", "--delay", "1", strOld});
    Xdo({"key", "Return"});
    const CShownWindow box = WaitForWindow("Ferry");
    const unsigned long nDialog = std::stoul(fileDialog.strId);
    const unsigned long nBox = std::stoul(box.strId);
    const std::string strTransient = Property(box.strId, "WM_TRANSIENT_FOR");
    const size_t nAt = strTransient.find("0x");
    ASSERT_NE(nAt, std::string::npos) << strTransient;
    EXPECT_EQ(strtoul(strTransient.c_str() + nAt, nullptr, 16), nDialog);
    EXPECT_NE(Property(box.strId, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"),
              std::string::npos);
    EXPECT_LE(std::abs((box.x + box.cx / 2) - (fileDialog.x + fileDialog.cx / 2)), 2);
    EXPECT_LE(std::abs((box.y + box.cy / 2) - (fileDialog.y + fileDialog.cy / 2)), 2);

    Xdo({"windowraise", fileDialog.strId});
    ASSERT_FALSE(Stacking().empty());
    EXPECT_EQ(Stacking().front(), nDialog) << "the dialog is over its box";
    Click(fileDialog, CPoint(12, fileDialog.cy - 12));
    Screenshot("export-box-over-clicked-owner");
    EXPECT_EQ(Stacking().front(), nBox) << "the click brought the box back on top";

    // The click handed the keyboard to the box; Escape sent before that
    // would reach the disabled dialog.
    WaitForFocus(box);
    Xdo({"key", "Escape"});
    EXPECT_TRUE(WaitUntilGone(box));
    WaitForFocus(fileDialog);
    const std::string strNew = Path("other.csv");
    Xdo({"key", "shift+Home"});
    Xdo({"type", "--delay", "1", strNew});
    Xdo({"key", "Return"});
    WaitForFocus(WaitForWindow("Specify Export Fields"));
    Xdo({"key", "Return"});
    AnswerMessageBox("export-after-no-complete");
    const CRunResult result = Finish(pid, 20000);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(ReadFile(strOld), "kept\r\n") << "No kept the old file";
    EXPECT_TRUE(Exists(strNew)) << result.strOut;
}

// A drag shows the row that would take the field; let go over the Tip,
// outside the list, it puts the field nowhere: the import is the one the
// dialog opened with.
TEST_F(DesktopKeysTest, ADragReleasedOutsideTheListChangesNothing) {
    const pid_t pid = StartGui({"import", Sample("contacts.csv")});
    const CShownWindow dialog = WaitForWindow("Specify Import Fields");
    std::vector<std::string> args = At(dialog, RowPoint(IDD_IMPORT_FIELDS, IDC_FIELD_LIST, 0, 40));
    args.insert(args.end(), {"mousedown", "1"});
    for (int nRow : {1, 2, 3}) {
        const std::vector<std::string> step =
            At(dialog, RowPoint(IDD_IMPORT_FIELDS, IDC_FIELD_LIST, nRow, 40));
        args.insert(args.end(), step.begin(), step.end());
    }
    Xdo(args);
    CSurface image(1, 1);
    Screenshot("import-drag-mark", &image);
    const CPoint ptRow3 = RowPoint(IDD_IMPORT_FIELDS, IDC_FIELD_LIST, 3, 40);
    EXPECT_EQ(image.GetPixel(dialog.x + ptRow3.x, dialog.y + ptRow3.y - kRowHeight / 2 + 1),
              GetSysColor(COLOR_HIGHLIGHT))
        << "row 3 is marked";
    const CRect rcTip = ControlRect(IDD_IMPORT_FIELDS, IDI_TIP);
    std::vector<std::string> release = At(dialog, CPoint(rcTip.right + 40, rcTip.top + 10));
    release.insert(release.end(), {"mouseup", "1"});
    Xdo(release);
    Screenshot("import-drag-let-go");
    Click(dialog, Centre(IDD_IMPORT_FIELDS, IDOK));
    AnswerMessageBox("import-drag-let-go-outcome");
    const CRunResult result = Finish(pid, 20000);
    ASSERT_EQ(result.nStatus, 0) << result.strErr;

    const std::string strHeadless = Path("headless.db");
    ASSERT_EQ(Run({"--no-gui", "--db", strHeadless, "import", Sample("contacts.csv")}).nStatus, 0);
    EXPECT_EQ(ListOf(Db()), ListOf(strHeadless));
}

// FERRY_DISPLAY_SCALE 3 on a 1024 by 768 screen: Specify Import Fields
// would be 1311 pixels tall, so it comes at the largest scale that fits
// (1), and Specify Export Fields at 2; OK is where the person clicks it.
TEST_F(DesktopKeysTest, TheScaleIsLoweredUntilTheDialogFitsTheScreen) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    const struct {
        std::vector<std::string> args;
        const char* pszCaption;
        UINT nDialog;
        int nScale;
    } cases[] = {
        {{"import", "CONTACTS"}, "Specify Import Fields", IDD_IMPORT_FIELDS, 1},
        {{"export", "OUT"}, "Specify Export Fields", IDD_EXPORT_FIELDS, 2},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args;
        for (const std::string& strArg : c.args) {
            args.push_back(strArg == "CONTACTS" ? Sample("contacts.csv")
                           : strArg == "OUT"    ? Path("scaled.csv")
                                                : strArg);
        }
        const pid_t pid = StartGui(args, 3);
        const CShownWindow dialog = WaitForWindow(c.pszCaption);
        const CDialogTemplate* pTemplate =
            FerryGetEnglishResources()->FindDialogTemplate(c.nDialog);
        ASSERT_NE(pTemplate, nullptr);
        RECT rc = {0, 0, pTemplate->m_nWidth, pTemplate->m_nHeight};
        MapDialogUnits(&rc);
        EXPECT_EQ(dialog.cy, rc.bottom * c.nScale) << c.pszCaption;
        EXPECT_LE(dialog.y + dialog.cy, 768) << c.pszCaption << " ends on the screen";
        EXPECT_GE(dialog.y, 0);
        Screenshot(c.nScale == 1 ? "import-scale-3-capped" : "export-scale-3-capped");
        const CPoint ptOk = ControlRect(c.nDialog, IDOK).CenterPoint();
        Click(dialog, CPoint(ptOk.x * c.nScale, ptOk.y * c.nScale));
        AnswerMessageBox(c.nScale == 1 ? "import-scale-3-outcome" : "export-scale-3-outcome");
        const CRunResult result = Finish(pid, 20000);
        EXPECT_EQ(result.nStatus, 0) << c.pszCaption << ": " << result.strErr;
    }
}

// The progress window of a long import belongs to the import dialog as a
// message box does: transient for it, of the dialog type, centred on it.
TEST_F(DesktopKeysTest, TheProgressWindowBelongsToTheImportDialog) {
    // Long enough that the import is still running when Cancel is clicked.
    std::string strBytes;
    for (int i = 0; i < 1000000; ++i) {
        strBytes += "\"Sample" + std::to_string(i) + "\",\"\",\"Person\"\r\n";
    }
    const std::string strFile = WriteFile("long.csv", strBytes);
    ASSERT_EQ(RunDb({"config", "set", "max-records", "-1"}).nStatus, 0);
    const pid_t pid = StartGui({"import", strFile});
    const CShownWindow dialog = WaitForWindow("Specify Import Fields");
    Click(dialog, Centre(IDD_IMPORT_FIELDS, IDOK));
    const CShownWindow progress = WaitForWindow("Import");
    const std::string strTransient = Property(progress.strId, "WM_TRANSIENT_FOR");
    const size_t nAt = strTransient.find("0x");
    ASSERT_NE(nAt, std::string::npos) << strTransient;
    EXPECT_EQ(strtoul(strTransient.c_str() + nAt, nullptr, 16), std::stoul(dialog.strId));
    EXPECT_NE(Property(progress.strId, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"),
              std::string::npos);
    EXPECT_LE(std::abs((progress.x + progress.cx / 2) - (dialog.x + dialog.cx / 2)), 2);
    EXPECT_LE(std::abs((progress.y + progress.cy / 2) - (dialog.y + dialog.cy / 2)), 2);
    Screenshot("import-progress-over-its-dialog");
    Click(progress, Centre(IDD_IMPORT_PROGRESS, IDCANCEL));
    const CRunResult result = Finish(pid, 60000);
    EXPECT_EQ(result.nStatus, 1) << result.strErr;
}

}  // namespace
