// The fixture of the desktop tests: an Xvfb server of the suite's own, the
// built command started with --gui on it, and its windows worked with
// xdotool as a person would (the pointer onto a control, press, drag,
// release, keys, typed text). Screenshots go into the build folder
// (desktop-*.png). Without Xvfb or xdotool the tests are skipped and say why.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <set>
#include <sstream>
#include <thread>

#include "module/ModuleEntry.h"
#include "platform/base/DialogTemplate.h"
#include "platform/base/Resource.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/render/Surface.h"
#include "resources/ResourceIds.h"
#include "tests/app/FerryRunner.h"

extern char** environ;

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
inline CRect ControlRect(UINT nDialog, UINT nControl) {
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

inline uint32_t BigEndian32(const std::string& str, size_t nAt) {
    const auto* p = reinterpret_cast<const unsigned char*>(str.data() + nAt);
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// What a window manager sends when the person clicks a window's close box:
// WM_PROTOCOLS with WM_DELETE_WINDOW, to the client that made the window.
// Spoken over the display's socket in the core protocol, as there is no
// window manager on the test server. Returns false when it cannot be sent.
inline bool SendCloseBox(const std::string& strDisplay, uint32_t nWindow) {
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

    // How many times longer than on an idle machine the waits below allow:
    // the sanitizer builds run the command several times slower, and
    // FERRY_TEST_TIME_SCALE stretches them further on a loaded machine.
    static int TimeScale() {
        int nScale = 1;
#if defined(__SANITIZE_ADDRESS__)
        nScale = 3;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        nScale = 3;
#endif
#endif
        const char* pszScale = getenv("FERRY_TEST_TIME_SCALE");
        if (pszScale != nullptr && atoi(pszScale) > 0) {
            nScale *= atoi(pszScale);
        }
        return nScale;
    }
    // A deadline nMs (times TimeScale()) from now. The waits count time, not
    // tries: each try runs xdotool, which takes far longer when the machine
    // is loaded.
    static std::chrono::steady_clock::time_point Deadline(int nMs) {
        return std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs * TimeScale());
    }
    static bool Before(std::chrono::steady_clock::time_point deadline) {
        return std::chrono::steady_clock::now() < deadline;
    }

    // The ids of the command's windows on the screen (mapped).
    std::vector<std::string> VisibleIds() {
        std::istringstream ids(Xdo({"search", "--onlyvisible", "--class", "ferry"}));
        std::vector<std::string> result;
        std::string strId;
        while (ids >> strId) {
            result.push_back(strId);
        }
        return result;
    }

    // Waits (up to nMs, 15 s unless told) for a window of the command with
    // this caption to be on the screen. A box answered that is still there is never taken for
    // it: by its id, as boxes one after another share caption and place. Fails the
    // test and returns an empty id when none comes.
    CShownWindow WaitForWindow(const std::string& strCaption, int nMs = 15000) {
        const auto deadline = Deadline(nMs);
        do {
            for (const std::string& strId : VisibleIds()) {
                if (m_answered.count(strId) != 0) {
                    continue;
                }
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
                int nOther = 0;
                while (std::getline(shell, strLine)) {
                    const size_t nEq = strLine.find('=');
                    const std::string strKey = strLine.substr(0, nEq);
                    const int nValue = atoi(strLine.c_str() + nEq + 1);
                    (strKey == "X"        ? window.x
                     : strKey == "Y"      ? window.y
                     : strKey == "WIDTH"  ? window.cx
                     : strKey == "HEIGHT" ? window.cy
                                          : nOther) = nValue;
                }
                if (window.cx > 0) {
                    return window;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (Before(deadline));
        ADD_FAILURE() << "no window \"" << strCaption << "\" came on the screen";
        return CShownWindow();
    }

    // Waits (up to 10 s) until the window holds the keyboard, so that keys
    // sent next reach it and not the window that had them before it came.
    // Returns false (and fails the test) when it never does.
    bool WaitForFocus(const CShownWindow& window) {
        const auto deadline = Deadline(10000);
        do {
            std::string strFocus = Xdo({"getwindowfocus"});
            while (!strFocus.empty() && (strFocus.back() == '\n' || strFocus.back() == ' ')) {
                strFocus.pop_back();
            }
            if (strFocus == window.strId) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (Before(deadline));
        ADD_FAILURE() << "the window " << window.strId << " never held the keyboard";
        return false;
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
    // Return goes only once the box holds the keyboard, and the box must be
    // off the screen before this returns, so that the next box looked for
    // is a new one and a second Return never reaches the owner. nMs is how
    // long the box may take to come (a long job's outcome takes longer).
    void AnswerMessageBox(const char* pszShot, int nMs = 15000) {
        const CShownWindow box = WaitForWindow("Ferry", nMs);
        if (box.strId.empty()) {
            return;
        }
        m_answered.insert(box.strId);
        // Off first: a synchronous move onto where the pointer is waits for
        // a motion that never comes (a box before stood in the same place).
        Xdo({"mousemove", "0", "0"});
        Xdo(At(box, CPoint(box.cx / 2, box.cy / 2)));
        Screenshot(pszShot);
        if (!WaitForFocus(box)) {
            return;
        }
        Xdo({"key", "Return"});
        if (WaitUntilGone(box)) {
            // Gone, its id may come again with a window of a later command.
            m_answered.erase(box.strId);
        } else {
            ADD_FAILURE() << "the box " << pszShot << " stayed after Return";
        }
    }
    // Waits (up to 15 s) until the window is off the screen, so that a box
    // that follows is not taken for it. Returns false when it is still
    // there.
    bool WaitUntilGone(const CShownWindow& window) {
        const auto deadline = Deadline(15000);
        do {
            const std::vector<std::string> ids = VisibleIds();
            if (std::find(ids.begin(), ids.end(), window.strId) == ids.end()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (Before(deadline));
        return false;
    }

    // Waits for the command to end, the time allowed stretched as the
    // waits above are.
    CRunResult Finish(pid_t pid, int nTimeoutMs, const std::string& strTag = "") {
        return CFerryTest::Finish(pid, nTimeoutMs * TimeScale(), strTag);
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
    // The boxes answered that would not go, by window id: a box still
    // closing is never answered twice.
    std::set<std::string> m_answered;
};
