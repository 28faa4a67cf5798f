/*
 * Gets a user name and password from one of two sources and hands them over in a CDavCredentials.
 * The netrc path splits the file's text into words, then walks them as entries, preferring the
 * host's own over "default". The prompt path reads standard input byte by byte and turns the echo
 * off for the password. While it is off, the saved terminal mode and signal actions are shared
 * with a signal handler through file-level variables, so only one prompt may run at a time.
 */
#include "app/carddav/DavCredentials.h"

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// explicit_bzero is used because a plain memset of memory about to be released may be optimised
// away. The overwrite has to come before clear(), which sets the size to zero.
void Wipe(std::string& str) {
    if (!str.empty()) {
        explicit_bzero(str.data(), str.size());
    }
    str.clear();
}

// The words of a netrc text, each with whether it was quoted (a quoted
// "machine" is a host's name, not a keyword). A macdef's body is skipped.
struct CNetrcWord {
    std::string strText;
    bool bQuoted = false;
};

std::vector<CNetrcWord> NetrcWords(const std::string& str) {
    std::vector<CNetrcWord> words;
    size_t i = 0;
    const size_t n = str.size();
    while (i < n) {
        const char ch = str[i];
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
            ++i;
            continue;
        }
        // Only a '#' at the start of a word opens a comment; in "pass#1" it is an ordinary
        // character, since the loop for unquoted words takes it.
        if (ch == '#') {
            // A comment runs to the end of its line.
            while (i < n && str[i] != '\n') {
                ++i;
            }
            continue;
        }
        CNetrcWord word;
        if (ch == '"') {
            word.bQuoted = true;
            // A backslash makes the next character literal, so "a\"b" in quotes gives a"b. A quote
            // that is not closed takes the rest of the text.
            for (++i; i < n && str[i] != '"'; ++i) {
                if (str[i] == '\\' && i + 1 < n) {
                    ++i;
                }
                word.strText.push_back(str[i]);
            }
            ++i;  // the closing quote
        } else {
            for (; i < n && str[i] != ' ' && str[i] != '\t' && str[i] != '\r' && str[i] != '\n';
                 ++i) {
                word.strText.push_back(str[i]);
            }
        }
        // Skipped here so that words such as "login" inside a macro never reach FindNetrcEntry as
        // keywords. Without an empty line after it, the macro takes the rest of the text.
        if (!word.bQuoted && word.strText == "macdef") {
            // The macro's body runs to the first empty line.
            const size_t nEnd = str.find("\n\n", i);
            i = nEnd == std::string::npos ? n : nEnd + 2;
            continue;
        }
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace

// Clears first so that the old texts are overwritten rather than merely replaced.
void CDavCredentials::Set(std::string strUser, std::string strPassword) {
    Clear();
    m_strUser = std::move(strUser);
    m_strPassword = std::move(strPassword);
}

void CDavCredentials::Clear() {
    Wipe(m_strUser);
    Wipe(m_strPassword);
}

// Collects the host's entry and the default side by side in one pass and decides at the end, so
// their order in the file does not matter. For host b, "machine a login x machine b login y" goes
// through states 3 and 1, and only y is kept.
bool FindNetrcEntry(const std::string& strNetrc, const std::string& strHost,
                    CDavCredentials& credentials) {
    std::vector<CNetrcWord> words = NetrcWords(strNetrc);
    bool bFound = false;
    bool bDefaultFound = false;
    std::string strUser;
    std::string strPassword;
    std::string strDefaultUser;
    std::string strDefaultPassword;
    // Which entry the words belong to: 0 none, 1 the host's, 2 the default,
    // 3 another host's.
    int nEntry = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        const CNetrcWord& word = words[i];
        const bool bKeyword = !word.bQuoted;
        if (bKeyword && word.strText == "machine" && i + 1 < words.size()) {
            ++i;
            // The name must match exactly, case included. Once the host was found, a second entry
            // for it counts as another host's, so it cannot overwrite the first.
            nEntry = !bFound && words[i].strText == strHost ? 1 : 3;
            if (nEntry == 1) {
                bFound = true;
            }
        } else if (bKeyword && word.strText == "default") {
            nEntry = bDefaultFound ? 3 : 2;
            bDefaultFound = true;
        } else if (bKeyword &&
                   (word.strText == "login" || word.strText == "password" ||
                    word.strText == "account") &&
                   i + 1 < words.size()) {
            // The value is consumed together with its keyword, so a password that reads "machine"
            // or "login" is not taken for a keyword. This is also why "account" is recognised
            // although its value is dropped.
            const std::string& strValue = words[++i].strText;
            std::string* pTarget = nullptr;
            if (word.strText == "login") {
                pTarget = nEntry == 1 ? &strUser : nEntry == 2 ? &strDefaultUser : nullptr;
            } else if (word.strText == "password") {
                pTarget = nEntry == 1 ? &strPassword : nEntry == 2 ? &strDefaultPassword : nullptr;
            }
            if (pTarget != nullptr) {
                *pTarget = strValue;
            }
        }
    }
    for (CNetrcWord& word : words) {
        Wipe(word.strText);
    }
    if (bFound) {
        credentials.Set(std::move(strUser), std::move(strPassword));
    } else if (bDefaultFound) {
        credentials.Set(std::move(strDefaultUser), std::move(strDefaultPassword));
    }
    Wipe(strUser);
    Wipe(strPassword);
    Wipe(strDefaultUser);
    Wipe(strDefaultPassword);
    return bFound || bDefaultFound;
}

// Gives an empty path when HOME is unset or empty; ReadNetrcFile takes that as no file and returns
// 0.
std::string NetrcPath(const std::string& strGiven) {
    if (!strGiven.empty()) {
        return strGiven;
    }
    const char* pszHome = std::getenv("HOME");
    return pszHome != nullptr && *pszHome != '\0' ? std::string(pszHome) + "/.netrc"
                                                  : std::string();
}

int ReadNetrcFile(const std::string& strPath, bool bRequired, const std::string& strHost,
                  CDavCredentials& credentials, std::string& strError) {
    if (strPath.empty()) {
        return 0;
    }
    FILE* pFile = std::fopen(strPath.c_str(), "rb");
    if (pFile == nullptr) {
        // Only a missing file is excused. One that exists but may not be opened is reported even
        // when it was not required.
        if (errno == ENOENT && !bRequired) {
            return 0;
        }
        strError = "cannot read the netrc file " + strPath + ": " + strerror(errno);
        return -1;
    }
    std::string strText;
    char buffer[4096];
    size_t nRead = 0;
    // Bounds the text kept to 1 MiB, which is 256 full buffers of 4096 bytes.
    while ((nRead = std::fread(buffer, 1, sizeof buffer, pFile)) > 0 &&
           strText.size() < (1u << 20)) {
        strText.append(buffer, nRead);
    }
    explicit_bzero(buffer, sizeof buffer);
    const bool bFailed = std::ferror(pFile) != 0;
    std::fclose(pFile);
    if (bFailed) {
        Wipe(strText);
        strError = "cannot read the netrc file " + strPath;
        return -1;
    }
    const bool bFound = FindNetrcEntry(strText, strHost, credentials);
    Wipe(strText);
    return bFound ? 1 : 0;
}

bool CanPromptForCredentials() {
    return isatty(STDIN_FILENO) != 0 && isatty(STDERR_FILENO) != 0;
}

namespace {

// Reads one line from stdin into str (without its line end). Returns false
// at the end of the input or on an error.
bool ReadLine(std::string& str) {
    Wipe(str);
    for (;;) {
        char ch = 0;
        const ssize_t n = read(STDIN_FILENO, &ch, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return !str.empty();
        }
        if (ch == '\n') {
            return true;
        }
        if (ch != '\r') {
            str.push_back(ch);
        }
    }
}

// The terminal's mode while the password is read without echo, so that a
// signal that ends the command gives the echo back first.
termios s_echoing{};
// The actions in force before the prompt; entry i belongs to kRestoringSignals[i].
struct sigaction s_previous[2]{};
constexpr int kRestoringSignals[2] = {SIGINT, SIGTERM};

// Puts the earlier action back before raising the signal again, so that it then acts as it would
// have without the prompt. The signal is blocked while its handler runs, so the raised one is
// delivered when the handler returns.
void RestoreEchoAndReraise(int nSignal) {
    tcsetattr(STDIN_FILENO, TCSANOW, &s_echoing);  // async-signal-safe
    for (int i = 0; i < 2; ++i) {
        if (kRestoringSignals[i] == nSignal) {
            sigaction(nSignal, &s_previous[i], nullptr);
        }
    }
    raise(nSignal);
}

void CatchSignals(bool bCatch) {
    for (int i = 0; i < 2; ++i) {
        if (bCatch) {
            struct sigaction action {};
            action.sa_handler = &RestoreEchoAndReraise;
            sigemptyset(&action.sa_mask);
            sigaction(kRestoringSignals[i], &action, &s_previous[i]);
        } else {
            sigaction(kRestoringSignals[i], &s_previous[i], nullptr);
        }
    }
}

}  // namespace

bool PromptForCredentials(const std::string& strHost, CDavCredentials& credentials) {
    std::string strUser;
    std::string strPassword;
    std::fprintf(stderr, "User name for %s: ", strHost.c_str());
    std::fflush(stderr);
    if (!ReadLine(strUser) || strUser.empty()) {
        std::fputc('\n', stderr);
        return false;
    }
    std::fprintf(stderr, "Password for %s@%s: ", strUser.c_str(), strHost.c_str());
    std::fflush(stderr);
    termios old{};
    const bool bTerminal = tcgetattr(STDIN_FILENO, &old) == 0;
    if (bTerminal) {
        // The handler reads s_echoing, so it must be filled before the signals are caught, and
        // they must be caught before the echo goes off.
        s_echoing = old;
        CatchSignals(true);
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // ECHONL still shows the line end the user types, so later output starts on a new line;
        // without a terminal mode to set, the fputc below does that.
        quiet.c_lflag |= ECHONL;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    const bool bRead = ReadLine(strPassword);
    if (bTerminal) {
        // The echo comes back before the handlers go; the other way round, a signal in between
        // could end the command with the echo still off.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
        CatchSignals(false);
    } else {
        std::fputc('\n', stderr);
    }
    // An empty line is accepted as an empty password; only the end of the input or an error with
    // nothing read fails here.
    if (!bRead) {
        Wipe(strUser);
        return false;
    }
    credentials.Set(std::move(strUser), std::move(strPassword));
    Wipe(strPassword);
    return true;
}
