// The ferry command on a real X server: each test starts the built command
// with --gui on an Xvfb display of the suite's own and works its windows
// with xdotool as a person would (the pointer onto a control, press, drag,
// release, keys, typed text). What the command leaves behind, the database
// or the exported bytes, must equal what the same steps give headless.
// Each test saves a picture of the screen at its key moment into the build
// folder (desktop-*.png). Without Xvfb or xdotool the tests are skipped and
// say why.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <thread>

#include "import/RecordKinds.h"
#include "module/ModuleEntry.h"
#include "platform/base/DialogTemplate.h"
#include "platform/base/Resource.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/render/Surface.h"
#include "resources/ResourceIds.h"
#include "tests/app/FerryRunner.h"

extern char** environ;

namespace {

// An Xvfb server on a display it chose itself (-displayfd), so that tests
// running side by side never meet.
class CXServer {
public:
    ~CXServer() { Stop(); }

    // Returns false with the reason when Xvfb cannot run here.
    bool Start(const std::string& strLog, std::string& strReason) {
        int fds[2];
        if (pipe(fds) != 0) {
            strReason = "no pipe for Xvfb";
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, strLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const char* argv[] = {"Xvfb",        "-displayfd", "3",   "-screen",  "0",
                              "1024x768x24", "-nolisten",  "tcp", "-noreset", nullptr};
        const int nSpawn = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr,
                                        const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (nSpawn != 0) {
            close(fds[0]);
            m_pid = -1;
            strReason = "Xvfb is not installed (scripts/install-deps installs the package xvfb)";
            return false;
        }
        // The server writes its display number once it takes connections.
        std::string strNumber;
        pollfd pfd = {fds[0], POLLIN, 0};
        char ch = 0;
        while (poll(&pfd, 1, 10000) > 0 && read(fds[0], &ch, 1) == 1 && ch != '\n') {
            strNumber += ch;
        }
        close(fds[0]);
        if (strNumber.empty()) {
            Stop();
            strReason = "Xvfb did not start; see " + strLog;
            return false;
        }
        m_strDisplay = ":" + strNumber;
        return true;
    }

    void Stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

    // Ends the server at once, as a crash would.
    void Kill() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

    const std::string& Display() const { return m_strDisplay; }

private:
    pid_t m_pid = -1;
    std::string m_strDisplay;
};

// A window of the command on the screen: its id and its client area's place.
struct CShownWindow {
    std::string strId;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

// A control's rectangle in its dialog's client pixels, from the template.
CRect ControlRect(UINT nDialog, UINT nControl) {
    const CDialogTemplate* pTemplate = FerryGetEnglishResources()->FindDialogTemplate(nDialog);
    if (pTemplate == nullptr) {
        ADD_FAILURE() << "no template " << nDialog;
        return CRect();
    }
    for (const CDialogItemTemplate& item : pTemplate->m_items) {
        if (item.m_nID == nControl) {
            RECT rc = {item.m_nX, item.m_nY, item.m_nX + item.m_nWidth, item.m_nY + item.m_nHeight};
            MapDialogUnits(&rc);
            return CRect(rc);
        }
    }
    ADD_FAILURE() << "template " << nDialog << " has no control " << nControl;
    return CRect();
}

uint32_t BigEndian32(const std::string& str, size_t nAt) {
    const auto* p = reinterpret_cast<const unsigned char*>(str.data() + nAt);
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// What a window manager sends when the person clicks a window's close box:
// WM_PROTOCOLS with WM_DELETE_WINDOW, to the client that made the window.
// Spoken over the display's socket in the core protocol, as there is no
// window manager on the test server. Returns false when it cannot be sent.
bool SendCloseBox(const std::string& strDisplay, uint32_t nWindow) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    snprintf(addr.sun_path, sizeof(addr.sun_path), "/tmp/.X11-unix/X%s", strDisplay.c_str() + 1);
    auto fnSend = [fd](const std::string& str) {
        return write(fd, str.data(), str.size()) == static_cast<ssize_t>(str.size());
    };
    auto fnRead = [fd](size_t nBytes, std::string& str) {
        str.resize(nBytes);
        size_t nDone = 0;
        while (nDone < nBytes) {
            const ssize_t n = read(fd, &str[nDone], nBytes - nDone);
            if (n <= 0) {
                return false;
            }
            nDone += static_cast<size_t>(n);
        }
        return true;
    };
    auto fnWord = [](uint32_t n) { return std::string(reinterpret_cast<const char*>(&n), 4); };
    auto fnHalf = [](uint16_t n) { return std::string(reinterpret_cast<const char*>(&n), 2); };
    // The connection set-up, little-endian, without authorisation.
    std::string strReply;
    bool bOk = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
               fnSend(std::string("l\0", 2) + fnHalf(11) + fnHalf(0) + fnHalf(0) + fnHalf(0) +
                      fnHalf(0)) &&
               fnRead(8, strReply) && strReply[0] == 1;
    if (bOk) {
        const uint16_t nMore =
            static_cast<uint16_t>(static_cast<unsigned char>(strReply[6]) |
                                  (static_cast<unsigned char>(strReply[7]) << 8));
        bOk = fnRead(nMore * 4u, strReply);
    }
    // InternAtom for the two names.
    uint32_t atoms[2] = {0, 0};
    const char* names[2] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW"};
    for (int i = 0; bOk && i < 2; ++i) {
        std::string strName = names[i];
        const uint16_t nLength = static_cast<uint16_t>(strName.size());
        strName.resize((strName.size() + 3) / 4 * 4, '\0');
        bOk = fnSend(std::string("\x10\0", 2) +
                     fnHalf(static_cast<uint16_t>(2 + strName.size() / 4)) + fnHalf(nLength) +
                     fnHalf(0) + strName) &&
              fnRead(32, strReply) && strReply[0] == 1;
        if (bOk) {
            memcpy(&atoms[i], strReply.data() + 8, 4);
        }
    }
    if (bOk) {
        // SendEvent, no mask: the event goes to the window's own client.
        std::string strEvent = std::string("\x21\x20", 2) + fnHalf(0) + fnWord(nWindow) +
                               fnWord(atoms[0]) + fnWord(atoms[1]) + fnWord(0);
        strEvent.resize(32, '\0');
        bOk =
            fnSend(std::string("\x19\0", 2) + fnHalf(11) + fnWord(nWindow) + fnWord(0) + strEvent);
        // A round trip (GetInputFocus) so that the event is out before the close.
        bOk = bOk && fnSend(std::string("\x2b\0", 2) + fnHalf(1)) && fnRead(32, strReply);
    }
    close(fd);
    return bOk;
}

// The rows of the two export field lists and the import's field list are 16
// pixels high, inside a one-pixel border.
constexpr int kRowHeight = 16;

}  // namespace

class DesktopTest : public CFerryTest {
protected:
    static void SetUpTestSuite() {
        s_strSkip.clear();
        std::string strOut;
        if (system("command -v xdotool >/dev/null 2>&1") != 0) {
            s_strSkip = "xdotool is not installed (scripts/install-deps installs it)";
            return;
        }
        // The server's own log, kept only when it would not start.
        s_strLog = testing::TempDir() + "ferry-xvfb-" + std::to_string(getpid()) + ".log";
        s_pServer = new CXServer;
        if (!s_pServer->Start(s_strLog, s_strSkip)) {
            delete s_pServer;
            s_pServer = nullptr;
        }
    }
    static void TearDownTestSuite() {
        if (s_pServer != nullptr) {
            delete s_pServer;
            s_pServer = nullptr;
            unlink(s_strLog.c_str());
        }
    }

    void SetUp() override {
        CFerryTest::SetUp();
        if (s_pServer == nullptr) {
            GTEST_SKIP() << "no X server for the desktop tests: " << s_strSkip;
        }
        m_strDisplay = s_pServer->Display();
    }

    // Starts ferry --gui on the test's display, its drawing scaled by nScale.
    pid_t StartGui(const std::vector<std::string>& args, int nScale = 1) {
        std::vector<std::string> all = {"--gui", "--db", Db()};
        all.insert(all.end(), args.begin(), args.end());
        const pid_t pid = Start(
            all, {{"DISPLAY", m_strDisplay}, {"FERRY_DISPLAY_SCALE", std::to_string(nScale)}});
        EXPECT_GT(pid, 0);
        return pid;
    }

    // Runs xdotool with its arguments; returns what it printed.
    std::string Xdo(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::string strOut;
        RunTool(argv, &strOut, {{"DISPLAY", m_strDisplay}});
        return strOut;
    }

    // Waits (up to 10 s) for a window of the command with this caption to be
    // on the screen. Fails the test and returns an empty id when none comes.
    CShownWindow WaitForWindow(const std::string& strCaption) {
        for (int nTry = 0; nTry < 500; ++nTry) {
            std::istringstream ids(Xdo({"search", "--onlyvisible", "--class", "ferry"}));
            std::string strId;
            while (ids >> strId) {
                std::string strName = Xdo({"getwindowname", strId});
                if (!strName.empty() && strName.back() == '\n') {
                    strName.pop_back();
                }
                if (strName != strCaption) {
                    continue;
                }
                CShownWindow window;
                window.strId = strId;
                std::istringstream shell(Xdo({"getwindowgeometry", "--shell", strId}));
                std::string strLine;
                while (std::getline(shell, strLine)) {
                    const size_t nEq = strLine.find('=');
                    const std::string strKey = strLine.substr(0, nEq);
                    const int nValue = atoi(strLine.c_str() + nEq + 1);
                    (strKey == "X"        ? window.x
                     : strKey == "Y"      ? window.y
                     : strKey == "WIDTH"  ? window.cx
                     : strKey == "HEIGHT" ? window.cy
                                          : nTry) = nValue;
                }
                if (window.cx > 0) {
                    return window;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "no window \"" << strCaption << "\" came on the screen";
        return CShownWindow();
    }

    // The screen point of a point of the window's client area.
    static std::vector<std::string> At(const CShownWindow& window, CPoint pt) {
        return {"mousemove", "--sync", std::to_string(window.x + pt.x),
                std::to_string(window.y + pt.y)};
    }
    void Click(const CShownWindow& window, CPoint pt) {
        // A synchronous move onto the point the pointer is at already waits
        // for a motion that never comes: the pointer starts off the target.
        Xdo({"mousemove", "0", "0"});
        std::vector<std::string> args = At(window, pt);
        args.insert(args.end(), {"click", "1"});
        Xdo(args);
    }
    // Presses on from, moves in two steps onto to, and releases there.
    void Drag(const CShownWindow& window, CPoint from, CPoint to) {
        std::vector<std::string> args = At(window, from);
        args.push_back("mousedown");
        args.push_back("1");
        const std::vector<std::string> middle = At(window, CPoint(to.x, (from.y + to.y) / 2));
        args.insert(args.end(), middle.begin(), middle.end());
        const std::vector<std::string> end = At(window, to);
        args.insert(args.end(), end.begin(), end.end());
        args.push_back("mouseup");
        args.push_back("1");
        Xdo(args);
    }
    // The centre of a control of the dialog template.
    static CPoint Centre(UINT nDialog, UINT nControl) {
        return ControlRect(nDialog, nControl).CenterPoint();
    }
    // A point on row nVisible (counted from the top row shown) of a list.
    static CPoint RowPoint(UINT nDialog, UINT nList, int nVisible, int x) {
        const CRect rc = ControlRect(nDialog, nList);
        return CPoint(rc.left + 1 + x, rc.top + 1 + nVisible * kRowHeight + kRowHeight / 2);
    }
    // Answers the message box with its default button, the pointer on it as
    // a person's would be; returns its text's picture name's screenshot.
    void AnswerMessageBox(const char* pszShot) {
        const CShownWindow box = WaitForWindow("Ferry");
        Xdo(At(box, CPoint(box.cx / 2, box.cy / 2)));
        Screenshot(pszShot);
        Xdo({"key", "Return"});
    }

    // Saves the whole screen as FERRY_BINARY_DIR/desktop-NAME.png, after the
    // command has had a moment to repaint; pImage, when not null, receives it.
    void Screenshot(const std::string& strName, CSurface* pImage = nullptr) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        std::string strXwd;
        ASSERT_EQ(RunTool({"xwd", "-root", "-silent"}, &strXwd, {{"DISPLAY", m_strDisplay}}), 0)
            << "xwd (package x11-apps) cannot take the screenshot";
        ASSERT_GE(strXwd.size(), 100u);
        // The dump's header: 25 big-endian words, then the colour map.
        const uint32_t nHeader = BigEndian32(strXwd, 0);
        const int cx = static_cast<int>(BigEndian32(strXwd, 16));
        const int cy = static_cast<int>(BigEndian32(strXwd, 20));
        const bool bLsbFirst = BigEndian32(strXwd, 28) == 0;
        const uint32_t nBitsPerPixel = BigEndian32(strXwd, 44);
        const uint32_t nBytesPerLine = BigEndian32(strXwd, 48);
        const uint32_t nColours = BigEndian32(strXwd, 76);
        // A 24-bit dump packs its pixels in three bytes each, a row padded to
        // bytes per line; a 32-bit one keeps each in a word.
        ASSERT_TRUE(nBitsPerPixel == 24 || nBitsPerPixel == 32) << nBitsPerPixel;
        ASSERT_GT(cx, 0);
        const size_t nStride = nBitsPerPixel / 8;
        ASSERT_GE(nBytesPerLine, nStride * static_cast<uint32_t>(cx));
        const size_t nPixels = nHeader + nColours * 12;
        ASSERT_GE(strXwd.size(), nPixels + static_cast<size_t>(nBytesPerLine) * cy);
        CSurface image(cx, cy);
        for (int y = 0; y < cy; ++y) {
            for (int x = 0; x < cx; ++x) {
                const auto* p = reinterpret_cast<const unsigned char*>(
                    strXwd.data() + nPixels + static_cast<size_t>(y) * nBytesPerLine + x * nStride);
                image.SetPixel(x, y,
                               bLsbFirst ? RGB(p[2], p[1], p[0])
                                         : RGB(p[nStride - 3], p[nStride - 2], p[nStride - 1]));
            }
        }
        CString strReason;
        const std::string strPath = FERRY_BINARY_DIR "/desktop-" + strName + ".png";
        EXPECT_TRUE(SaveSurfacePng(image, strPath.c_str(), strReason)) << strReason;
        if (pImage != nullptr) {
            *pImage = std::move(image);
        }
    }

    // The pixels of the rectangle rc of the window's client area in a
    // screenshot, row by row.
    static std::vector<COLORREF> Pixels(const CSurface& image, const CShownWindow& window,
                                        const CRect& rc) {
        std::vector<COLORREF> pixels;
        for (int y = rc.top; y < rc.bottom; ++y) {
            for (int x = rc.left; x < rc.right; ++x) {
                pixels.push_back(image.GetPixel(window.x + x, window.y + y));
            }
        }
        return pixels;
    }

    // "ferry list --tsv" of a database.
    std::string ListOf(const std::string& strDb, const char* pszTable = "address") {
        const CRunResult result = Run({"--db", strDb, "list", "--table", pszTable, "--tsv"});
        EXPECT_EQ(result.nStatus, 0) << result.strErr;
        return result.strOut;
    }

    static CXServer* s_pServer;
    static std::string s_strSkip;
    static std::string s_strLog;
    std::string m_strDisplay;
};

CXServer* DesktopTest::s_pServer = nullptr;
std::string DesktopTest::s_strSkip;
std::string DesktopTest::s_strLog;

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
        {{"--gui", "export", "--type", "vcard"}, ":999", 2, "a vCard export needs FILE"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--db", Db()};
        for (const std::string& strArg : c.args) {
            args.push_back(strArg == "CONTACTS" ? Sample("contacts.csv") : strArg);
        }
        const CRunResult result = Run(args, "", {{"DISPLAY", c.pszDisplay}});
        EXPECT_EQ(result.nStatus, c.nStatus) << c.args.back() << ": " << result.strErr;
        EXPECT_NE(result.strErr.find(c.pszError), std::string::npos) << result.strErr;
        EXPECT_EQ(result.strOut, "");
    }
    // --no-gui, with a display named, runs in the terminal as before.
    const CRunResult result = Run({"--no-gui", "--db", Db(), "import", Sample("contacts.csv")}, "",
                                  {{"DISPLAY", ":999"}});
    EXPECT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut, "12 records added to the address table.\n");
}
