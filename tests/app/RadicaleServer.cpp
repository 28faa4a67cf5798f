/*
 * Runs a Radicale server as a child process on the loopback address and lets a test work on its
 * storage folder directly. Start writes the users file and the configuration, forks the server and
 * polls its port until it answers; Stop ends and reaps it. The address book methods build their
 * paths from the folder and user that Start recorded, so Start comes first, yet they touch files
 * only and send the server no request. A positive m_pid stands for a child still to be reaped.
 */
#include "tests/app/RadicaleServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

const char kRadicale[] = "/usr/bin/radicale";

void WriteText(const std::string& strPath, const std::string& strText) {
    std::ofstream file(strPath, std::ios::binary | std::ios::trunc);
    file << strText;
}

// A file that cannot be opened gives an empty string, so a missing log only leaves the error
// message shorter.
std::string ReadText(const std::string& strPath) {
    std::ifstream file(strPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool Accepts(int nPort) {
    const int nSocket = socket(AF_INET, SOCK_STREAM, 0);
    if (nSocket < 0) {
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(nPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool bConnected =
        connect(nSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(nSocket);
    return bConnected;
}

// Makes each parent in turn: "/a/b" gives mkdir of "/a" at n = 2 and of "/a/b" at n = 4. Results
// are ignored because a folder that exists already also makes mkdir fail. The size is tested first
// to keep the index in range.
void MakeDirs(const std::string& strPath) {
    for (size_t n = 1; n <= strPath.size(); ++n) {
        if (n == strPath.size() || strPath[n] == '/') {
            mkdir(strPath.substr(0, n).c_str(), 0700);
        }
    }
}

}  // namespace

int FreeLoopbackPort() {
    const int nSocket = socket(AF_INET, SOCK_STREAM, 0);
    if (nSocket < 0) {
        return 0;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t nLength = sizeof address;
    int nPort = 0;
    // Binding to port 0 lets the system choose a free port, and getsockname tells which. The port
    // is free again after close, so another process may take it first; Start tries again with a
    // new one.
    if (bind(nSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(nSocket, reinterpret_cast<sockaddr*>(&address), &nLength) == 0) {
        nPort = ntohs(address.sin_port);
    }
    close(nSocket);
    return nPort;
}

std::string CRadicaleServer::Missing() {
    return access(kRadicale, X_OK) == 0
               ? std::string()
               : std::string(
                     "radicale is not installed (scripts/install-deps installs it; CI runs "
                     "these tests)");
}

// Go by the return value and not by strError, which may still hold the message of an earlier
// attempt when a later one succeeds. An empty strCert means plain HTTP, and strKey is then not
// used.
bool CRadicaleServer::Start(const std::string& strDir, const std::string& strUser,
                            const std::string& strPassword, std::string& strError,
                            const std::string& strCert, const std::string& strKey) {
    m_strDir = strDir;
    m_strUser = strUser;
    m_bTls = !strCert.empty();
    MakeDirs(strDir + "/storage/collection-root/" + strUser);
    WriteText(strDir + "/users", strUser + ":" + strPassword + "\n");
    for (int nAttempt = 0; nAttempt < 5; ++nAttempt) {
        m_nPort = FreeLoopbackPort();
        std::ostringstream config;
        config << "[server]\nhosts = 127.0.0.1:" << m_nPort << "\n";
        if (m_bTls) {
            config << "ssl = True\ncertificate = " << strCert << "\nkey = " << strKey << "\n";
        }
        config << "[auth]\ntype = htpasswd\nhtpasswd_filename = " << strDir
               << "/users\nhtpasswd_encryption = plain\ndelay = 0\n"
               << "[storage]\nfilesystem_folder = " << strDir << "/storage\n"
               << "[rights]\ntype = owner_only\n[web]\ntype = none\n"
               << "[logging]\nlevel = warning\n";
        WriteText(strDir + "/config", config.str());
        const std::string strLog = strDir + "/radicale.log";
        m_pid = fork();
        if (m_pid == 0) {
            const int nLog = ::open(strLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (nLog >= 0) {
                dup2(nLog, STDOUT_FILENO);
                dup2(nLog, STDERR_FILENO);
            }
            setenv("HOME", strDir.c_str(), 1);
            execl(kRadicale, kRadicale, "--config", (strDir + "/config").c_str(),
                  static_cast<char*>(nullptr));
            // Reached only if execl fails. _exit leaves out the exit handlers and buffered output
            // that the child copied from the test process.
            _exit(127);
        }
        if (m_pid < 0) {
            strError = "cannot start radicale";
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            int nStatus = 0;
            // Looks at the child before the port: if another process took the port, a connection
            // would succeed there and pass for this server.
            if (waitpid(m_pid, &nStatus, WNOHANG) == m_pid) {
                m_pid = -1;
                break;  // it ended: the port was taken meanwhile, perhaps
            }
            if (Accepts(m_nPort)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Does nothing if the child was reaped above, as m_pid is then -1; after a timeout it ends
        // the server before the log is read.
        Stop();
        strError = "radicale did not start: " + ReadText(strLog);
    }
    return false;
}

void CRadicaleServer::Stop() {
    if (m_pid <= 0) {
        return;
    }
    kill(m_pid, SIGTERM);
    // Waits up to 200 * 25 ms = 5 s for an orderly end, then kills. Each way out reaps the child
    // and resets m_pid, so a second call is harmless.
    for (int n = 0; n < 200; ++n) {
        int nStatus = 0;
        if (waitpid(m_pid, &nStatus, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

std::string CRadicaleServer::BaseUrl() const {
    return std::string(m_bTls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_nPort);
}

std::string CRadicaleServer::BookDir(const std::string& strBook) const {
    return m_strDir + "/storage/collection-root/" + m_strUser + "/" + strBook;
}

void CRadicaleServer::MakeAddressBook(const std::string& strBook,
                                      const std::string& strName) const {
    MakeDirs(BookDir(strBook));
    // This properties file marks the folder as an address book. strName goes into the JSON as it
    // stands, so it must hold no quote or backslash.
    WriteText(BookDir(strBook) + "/.Radicale.props",
              "{\"tag\": \"VADDRESSBOOK\", \"D:displayname\": \"" + strName + "\"}");
}

void CRadicaleServer::PutCard(const std::string& strBook, const std::string& strFile,
                              const std::string& strText) const {
    // The book's folder must exist, as MakeAddressBook leaves it: opening a file for writing
    // creates no folders.
    WriteText(CardPath(strBook, strFile), strText);
}

std::string CRadicaleServer::CardPath(const std::string& strBook,
                                      const std::string& strFile) const {
    return BookDir(strBook) + "/" + strFile;
}

std::vector<std::string> CRadicaleServer::CardFiles(const std::string& strBook) const {
    std::vector<std::string> files;
    if (DIR* pDir = opendir(BookDir(strBook).c_str())) {
        while (const dirent* pEntry = readdir(pDir)) {
            const std::string strName = pEntry->d_name;
            // The size test leaves out a file named just ".vcf". The properties file fails the
            // suffix test, and a folder that cannot be opened gives an empty list.
            if (strName.size() > 4 && strName.compare(strName.size() - 4, 4, ".vcf") == 0) {
                files.push_back(strName);
            }
        }
        closedir(pDir);
    }
    std::sort(files.begin(), files.end());
    return files;
}
