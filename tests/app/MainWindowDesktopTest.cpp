// The main window on a real X server (tests/app/DesktopFixture.h): a person
// selects records with Ctrl+click, exports them from the File menu by its
// keys, imports a file from the same menu, takes the import back, and sees
// another ferry command's import arrive while the window stays open.
#include "app/desktop/MainWindow.h"
#include "platform/ui/ListViewClass.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/SysColors.h"
#include "tests/app/DesktopFixture.h"

namespace {

class MainWindowTest : public DesktopTest {
protected:
    // A point on row nRow of the list (counted from the top row shown), x
    // pixels from its left edge, in the window's client pixels.
    static CPoint ListRow(int nRow, int x = 40) {
        RECT rc = kMainListUnits;
        MapDialogUnits(&rc);
        return CPoint(rc.left + 1 + x, rc.top + 1 + LISTVIEW_HEADER_HEIGHT +
                                           nRow * LISTVIEW_ROW_HEIGHT + LISTVIEW_ROW_HEIGHT / 2);
    }
    // The status line under the list: clicking it gives the window the
    // keyboard without changing the selection.
    static CPoint StatusLine() {
        RECT rc = {6, 248, 100, 257};
        MapDialogUnits(&rc);
        return CRect(rc).CenterPoint();
    }
    // Gives the window the keyboard (the status line clicked, and the X
    // focus set: the command's own dialogs had it last).
    void Focus(const CShownWindow& window) {
        Click(window, StatusLine());
        Xdo({"windowfocus", "--sync", window.strId});
    }
    // A moment for a window of another process that has just come on the
    // screen to take input (on a busy machine a click at once may be lost).
    static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(400)); }
    // Whether row nRow is drawn selected: a pixel of its empty right end.
    bool IsRowSelected(const CSurface& image, const CShownWindow& window, int nRow) {
        RECT rc = kMainListUnits;
        MapDialogUnits(&rc);
        const CPoint pt = ListRow(nRow, rc.right - rc.left - 40);
        return image.GetPixel(window.x + pt.x, window.y + pt.y) == GetSysColor(COLOR_HIGHLIGHT);
    }
    // Whether row nRow shows anything but the list's background, in its
    // first column.
    bool RowHasText(const CSurface& image, const CShownWindow& window, int nRow) {
        const CPoint pt = ListRow(nRow, 0);
        for (int x = 2; x < 100; ++x) {
            for (int dy = -5; dy <= 5; ++dy) {
                const COLORREF cr = image.GetPixel(window.x + pt.x + x, window.y + pt.y + dy);
                if (cr != GetSysColor(COLOR_WINDOW) && cr != GetSysColor(COLOR_HIGHLIGHT)) {
                    return true;
                }
            }
        }
        return false;
    }
    // Waits (up to 10 s) for a file to hold bytes.
    std::string WaitForFile(const std::string& strPath) {
        for (int nTry = 0; nTry < 500; ++nTry) {
            if (Exists(strPath)) {
                const std::string strBytes = ReadFile(strPath);
                if (!strBytes.empty()) {
                    return strBytes;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "no file " << strPath;
        return std::string();
    }
};

TEST_F(MainWindowTest, SelectExportImportUndoAndSeeAnotherCommandsImport) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    const auto listed = ListTsv();
    ASSERT_EQ(listed.size(), 13u);  // the heading and the 12 records, in the list's order
    const pid_t pid = StartGui({"gui"});
    const CShownWindow window = WaitForWindow("Address Book - Ferry");
    ASSERT_FALSE(window.strId.empty());
    Screenshot("main-window-opened");

    // A click, then two Ctrl+clicks: three records.
    Click(window, ListRow(1));
    Xdo({"keydown", "ctrl"});
    Click(window, ListRow(4));
    Click(window, ListRow(7));
    Xdo({"keyup", "ctrl"});
    CSurface image(1, 1);
    Screenshot("main-window-selected", &image);
    for (int nRow = 0; nRow < 12; ++nRow) {
        EXPECT_EQ(IsRowSelected(image, window, nRow), nRow == 1 || nRow == 4 || nRow == 7)
            << "row " << nRow;
    }

    // File > Export... by its keys (Ctrl+E): the range offers the selection.
    Focus(window);
    Xdo({"key", "ctrl+e"});
    const CShownWindow fileDialog = WaitForWindow("Export To File");
    Settle();
    Click(fileDialog, Centre(IDD_EXPORT_FILE, IDC_RANGE_SELECTED));
    Click(fileDialog, Centre(IDD_EXPORT_FILE, IDC_FILEDLG_NAME_EDIT));
    const std::string strFile = Path("three.csv");
    Xdo({"type", "--delay", "1", strFile});
    Screenshot("main-window-export-file");
    Click(fileDialog, Centre(IDD_EXPORT_FILE, IDOK));
    const CShownWindow fields = WaitForWindow("Specify Export Fields");
    Settle();
    Click(fields, Centre(IDD_EXPORT_FIELDS, IDOK));
    AnswerMessageBox("main-window-export-complete");
    const std::string strExported = WaitForFile(strFile);
    const std::string strIds = listed[2][0] + "," + listed[5][0] + "," + listed[8][0];
    const CRunResult headless =
        RunDb({"--no-gui", "export", Path("headless.csv"), "--selected", strIds});
    ASSERT_EQ(headless.nStatus, 0) << headless.strErr;
    EXPECT_EQ(strExported, ReadFile(Path("headless.csv")));
    for (const size_t nRow : {2u, 5u, 8u}) {
        EXPECT_NE(strExported.find("\"" + listed[nRow][4] + "\""), std::string::npos) << nRow;
    }

    // File > Import... of the same contacts: each name now twice, the new
    // record after the old one, and the new ones selected.
    // The window sees the export's command end within a moment; until then
    // the jobs of the File menu wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Focus(window);
    Xdo({"key", "ctrl+i"});
    const CShownWindow importDialog = WaitForWindow("Import");
    Settle();
    Click(importDialog, Centre(IDD_IMPORT_FILE, IDC_FILEDLG_NAME_EDIT));
    Xdo({"type", "--delay", "1", Sample("contacts.csv")});
    Click(importDialog, Centre(IDD_IMPORT_FILE, IDOK));
    const CShownWindow importFields = WaitForWindow("Specify Import Fields");
    Settle();
    Click(importFields, Centre(IDD_IMPORT_FIELDS, IDOK));
    AnswerMessageBox("main-window-import-summary");
    ASSERT_EQ(ListTsv().size(), 25u);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("main-window-imported", &image);
    for (int nRow = 0; nRow < 16; ++nRow) {
        EXPECT_EQ(IsRowSelected(image, window, nRow), nRow % 2 == 1) << "row " << nRow;
    }

    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // File > Undo Last Import, confirmed: the records go again
    // (by the mouse: a title, then the item, 19 pixels a row).
    Click(window, CPoint(16, MENUBAR_HEIGHT / 2));
    Click(window, CPoint(40, MENUBAR_HEIGHT + 2 + 2 * MENU_ITEM_HEIGHT + MENU_ITEM_HEIGHT / 2));
    AnswerMessageBox("main-window-undo-question");
    AnswerMessageBox("main-window-undone");
    EXPECT_EQ(ListTsv().size(), 13u);

    // Another command's import while the window is open shows in its list.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("main-window-before-late", &image);
    EXPECT_FALSE(RowHasText(image, window, 12));
    const CRunResult late = RunDb({"import", WriteFile("late.csv", "Zimmer,,Zoe\n"), "--yes"});
    ASSERT_EQ(late.nStatus, 0) << late.strErr;
    bool bShown = false;
    for (int nTry = 0; nTry < 20 && !bShown; ++nTry) {
        Screenshot("main-window-after-late", &image);
        bShown = RowHasText(image, window, 12);
    }
    EXPECT_TRUE(bShown) << "the record another command imported is not in the list";

    Focus(window);
    Xdo({"key", "ctrl+q"});
    const CRunResult result = Finish(pid, 20000);
    EXPECT_EQ(result.nStatus, 0) << result.strErr;
}

}  // namespace
