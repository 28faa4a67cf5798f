// The new file is made beside the target, so that the rename stays on one
// file system and is atomic. The signal handler only unlinks and re-raises:
// both are async-signal-safe, and the paths it reads are written before the
// slot is marked in use.
#include "platform/base/FileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/TextStream.h"

namespace {

const int kSlots = 8;
const int kSignals[] = {SIGINT, SIGTERM};
const int kSignalCount = 2;

struct CPendingFile {
    volatile sig_atomic_t m_bInUse = 0;
    char m_szPath[PATH_MAX] = "";
};

CPendingFile s_pending[kSlots];
int s_nPendingCount = 0;
struct sigaction s_previous[kSignalCount];
bool s_bInstalled[kSignalCount] = {};

void OnTerminatingSignal(int nSignal) {
    RemovePendingReplacementFiles();
    for (int i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] == nSignal && s_bInstalled[i]) {
            sigaction(nSignal, &s_previous[i], nullptr);
        }
    }
    raise(nSignal);
}

}  // namespace

void RemovePendingReplacementFiles() {
    for (CPendingFile& pending : s_pending) {
        if (pending.m_bInUse) {
            unlink(pending.m_szPath);
        }
    }
}

namespace {

void InstallHandlers() {
    for (int i = 0; i < kSignalCount; ++i) {
        struct sigaction current;
        if (sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
            continue;  // an ignored signal ends nothing, so nothing is left behind
        }
        struct sigaction action = {};
        action.sa_handler = OnTerminatingSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        if (sigaction(kSignals[i], &action, &s_previous[i]) == 0) {
            s_bInstalled[i] = true;
        }
    }
}

void RestoreHandlers() {
    for (int i = 0; i < kSignalCount; ++i) {
        if (s_bInstalled[i]) {
            sigaction(kSignals[i], &s_previous[i], nullptr);
            s_bInstalled[i] = false;
        }
    }
}

int TakeSlot(const std::string& strPath) {
    if (strPath.size() >= PATH_MAX) {
        return -1;
    }
    for (int i = 0; i < kSlots; ++i) {
        if (!s_pending[i].m_bInUse) {
            std::memcpy(s_pending[i].m_szPath, strPath.c_str(), strPath.size() + 1);
            s_pending[i].m_bInUse = 1;
            if (s_nPendingCount++ == 0) {
                InstallHandlers();
            }
            return i;
        }
    }
    return -1;  // the file is still removed on failure, only not on a signal
}

void ReleaseSlot(int nSlot) {
    if (nSlot < 0) {
        return;
    }
    s_pending[nSlot].m_bInUse = 0;
    if (--s_nPendingCount == 0) {
        RestoreHandlers();
    }
}

mode_t NewFileMode() {
    const mode_t nMask = umask(0);
    umask(nMask);
    return 0666 & ~nMask;
}

// Syncs the folder that holds the renamed file, so that the new name lasts
// a crash too. Best effort: some file systems refuse to sync a folder.
void SyncFolder(const std::string& strFolder) {
    int nFd = open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (nFd >= 0) {
        (void)fsync(nFd);
        close(nFd);
    }
}

// A text-mode stream, or with bBinary a plain one that writes the bytes as
// they are.
FILE* OpenStream(const char* pszPath, bool bBinary) {
    return bBinary ? fopen(pszPath, "wb") : OpenTextStream(pszPath, "w");
}

bool s_bUnnamedFiles = true;  // SetUnnamedReplacementFilesForTesting

// Whether strName is a new file of a replacement of strBase: "." strBase "."
// and six characters of a temporary name.
bool IsPartialName(const std::string& strName, const std::string& strBase) {
    if (strName.size() != strBase.size() + 8 || strName[0] != '.' ||
        strName.compare(1, strBase.size(), strBase) != 0 || strName[strBase.size() + 1] != '.') {
        return false;
    }
    for (size_t i = strBase.size() + 2; i < strName.size(); ++i) {
        const char ch = strName[i];
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'))) {
            return false;
        }
    }
    return true;
}

// Removes the new files of earlier replacements of strBase in strFolder that
// no live process holds: a writer keeps an exclusive lock on its new file
// until it is renamed or removed, so a file whose lock can be taken was left
// by a process that was killed (SIGKILL) before it could remove it.
void RemoveStalePartialFiles(const std::string& strFolder, const std::string& strBase) {
    DIR* pDir = opendir(strFolder.c_str());
    if (pDir == nullptr) {
        return;
    }
    while (const dirent* pEntry = readdir(pDir)) {
        const std::string strName = pEntry->d_name;
        if (!IsPartialName(strName, strBase)) {
            continue;
        }
        const std::string strPath = strFolder + strName;
        const int nFd = open(strPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (nFd < 0) {
            continue;
        }
        struct stat st;
        if (fstat(nFd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            flock(nFd, LOCK_EX | LOCK_NB) == 0) {
            unlink(strPath.c_str());
        }
        close(nFd);  // releases the lock
    }
    closedir(pDir);
}

// The file a name stands for: the name itself, or through a symbolic link
// (and links to links) the file the last link names, whether or not that
// file exists yet. A dangling link is written through, as a plain "w" stream
// would, so that every export treats a link alike.
std::string LinkTarget(const char* pszName) {
    std::string strName = pszName;
    for (int nDepth = 0; nDepth < 40; ++nDepth) {
        struct stat st;
        if (lstat(strName.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return strName;
        }
        if (char* pszReal = realpath(strName.c_str(), nullptr)) {
            strName = pszReal;
            free(pszReal);
            return strName;
        }
        char szLink[PATH_MAX];
        const ssize_t nLength = readlink(strName.c_str(), szLink, sizeof szLink - 1);
        if (nLength <= 0) {
            return strName;
        }
        const std::string strLink(szLink, static_cast<size_t>(nLength));
        const size_t nSlash = strName.rfind('/');
        if (strLink[0] == '/' || nSlash == std::string::npos) {
            strName = strLink;
        } else {
            strName = strName.substr(0, nSlash + 1) + strLink;
        }
    }
    return strName;  // a loop of links: the open fails on it as it would anyway
}

}  // namespace

CFileReplacement::~CFileReplacement() {
    Abandon();
}

FILE* CFileReplacement::Open(const char* pszTarget, bool bBinary) {
    Abandon();
    if (pszTarget == nullptr || *pszTarget == '\0') {
        errno = ENOENT;
        return nullptr;
    }
    m_strTarget = LinkTarget(pszTarget);
    struct stat st;
    mode_t nMode = NewFileMode();
    if (stat(m_strTarget.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return nullptr;
        }
        if (!S_ISREG(st.st_mode)) {
            m_pFile = OpenStream(m_strTarget.c_str(), bBinary);
            return m_pFile;
        }
        // A file its owner made read-only must not be replaced behind its back.
        if (access(m_strTarget.c_str(), W_OK) != 0) {
            return nullptr;
        }
        nMode = st.st_mode & 07777;
    }

    const size_t nSlash = m_strTarget.rfind('/');
    const std::string strFolder =
        nSlash == std::string::npos ? "./" : m_strTarget.substr(0, nSlash + 1);
    std::string strBase =
        nSlash == std::string::npos ? m_strTarget : m_strTarget.substr(nSlash + 1);
    strBase.resize(std::min<size_t>(strBase.size(), 200));
    m_strPattern = strFolder + "." + strBase + ".XXXXXX";
    RemoveStalePartialFiles(strFolder, strBase);

    // Best an unnamed file, which no kill can leave behind: it gets its name
    // only at Commit. Where the file system has none, a hidden one.
    if (s_bUnnamedFiles) {
        m_nFd = open(strFolder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (m_nFd >= 0) {
            char szProc[64];
            snprintf(szProc, sizeof szProc, "/proc/self/fd/%d", m_nFd);
            if (fchmod(m_nFd, nMode) == 0 && flock(m_nFd, LOCK_EX | LOCK_NB) == 0 &&
                (m_pFile = OpenStream(szProc, bBinary)) != nullptr) {
                return m_pFile;
            }
            close(m_nFd);
            m_nFd = -1;
        }
    }
    std::string strTemp = m_strPattern;
    // The signals wait until the handler knows the new file's name, so that
    // none can end the process between its creation and its registration.
    sigset_t blocked;
    sigset_t previous;
    sigemptyset(&blocked);
    for (int nSignal : kSignals) {
        sigaddset(&blocked, nSignal);
    }
    sigprocmask(SIG_BLOCK, &blocked, &previous);
    int nFd = mkostemp(strTemp.data(), O_CLOEXEC);
    if (nFd < 0) {
        const int nErrno = errno;
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        errno = nErrno;
        return nullptr;
    }
    // Held until the file is renamed or removed: a later export sees that
    // this file is not a stale one.
    (void)flock(nFd, LOCK_EX | LOCK_NB);  // a new file: nobody else can hold it
    m_strTemp = strTemp;
    m_nSlot = TakeSlot(m_strTemp);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    m_nFd = nFd;
    if (fchmod(nFd, nMode) != 0) {
        const int nErrno = errno;
        Abandon();
        errno = nErrno;
        return nullptr;
    }
    m_pFile = OpenStream(m_strTemp.c_str(), bBinary);
    if (m_pFile == nullptr) {
        const int nErrno = errno;
        Abandon();
        errno = nErrno;
    }
    return m_pFile;
}

// Gives the unnamed file a hidden name beside the target, for the rename.
// Returns false with errno set when it cannot.
bool CFileReplacement::NameUnnamedFile() {
    char szProc[64];
    snprintf(szProc, sizeof szProc, "/proc/self/fd/%d", m_nFd);
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned nSeed = static_cast<unsigned>(getpid()) * 2654435761u ^ static_cast<unsigned>(m_nFd);
    for (int nTry = 0; nTry < 100; ++nTry) {
        std::string strTemp = m_strPattern;
        for (size_t i = strTemp.size() - 6; i < strTemp.size(); ++i) {
            nSeed = nSeed * 1103515245u + 12345u + static_cast<unsigned>(nTry);
            strTemp[i] = kChars[(nSeed >> 16) % (sizeof kChars - 1)];
        }
        if (linkat(AT_FDCWD, szProc, AT_FDCWD, strTemp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_strTemp = strTemp;
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    errno = EEXIST;
    return false;
}

BOOL CFileReplacement::Commit() {
    if (m_pFile == nullptr) {
        errno = EBADF;
        return FALSE;
    }
    FILE* pFile = m_pFile;
    m_pFile = nullptr;
    if (m_nFd < 0) {
        return fclose(pFile) == 0;  // a device, written in place
    }
    int nErrno = 0;
    if (fflush(pFile) != 0 || ferror(pFile)) {
        nErrno = errno != 0 ? errno : EIO;
    } else if (fsync(m_nFd) != 0 && errno != EINVAL) {  // EINVAL: cannot be synced
        nErrno = errno;
    }
    // fclose reports a write that failed earlier with its own cause.
    errno = 0;
    if (fclose(pFile) != 0) {
        nErrno = errno != 0 ? errno : (nErrno != 0 ? nErrno : EIO);
    }
    if (nErrno == 0 && m_strTemp.empty()) {
        // Blocked signals: a handler must know the name from its creation on.
        sigset_t blocked;
        sigset_t previous;
        sigemptyset(&blocked);
        for (int nSignal : kSignals) {
            sigaddset(&blocked, nSignal);
        }
        sigprocmask(SIG_BLOCK, &blocked, &previous);
        if (!NameUnnamedFile()) {
            nErrno = errno;
        } else {
            m_nSlot = TakeSlot(m_strTemp);
        }
        sigprocmask(SIG_SETMASK, &previous, nullptr);
    }
    if (nErrno == 0 && rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0) {
        nErrno = errno;
    }
    if (nErrno != 0) {
        if (!m_strTemp.empty()) {
            unlink(m_strTemp.c_str());
        }
    } else {
        const size_t nSlash = m_strTarget.rfind('/');
        SyncFolder(nSlash == std::string::npos ? "." : m_strTarget.substr(0, nSlash + 1));
    }
    ReleaseSlot(m_nSlot);
    m_nSlot = -1;
    m_strTemp.clear();
    close(m_nFd);  // after the rename: the lock covers the file while it has its hidden name
    m_nFd = -1;
    if (nErrno != 0) {
        errno = nErrno;
        return FALSE;
    }
    return TRUE;
}

void CFileReplacement::Abandon() {
    const int nErrno = errno;
    if (m_pFile != nullptr) {
        fclose(m_pFile);  // its result does not matter: the file goes
        m_pFile = nullptr;
    }
    if (!m_strTemp.empty()) {
        unlink(m_strTemp.c_str());
        m_strTemp.clear();
    }
    ReleaseSlot(m_nSlot);
    m_nSlot = -1;
    if (m_nFd >= 0) {
        close(m_nFd);  // an unnamed file goes with its last descriptor
        m_nFd = -1;
    }
    errno = nErrno;
}

void SetUnnamedReplacementFilesForTesting(bool bUnnamed) {
    s_bUnnamedFiles = bUnnamed;
}
