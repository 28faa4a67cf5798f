// The new file is made beside the target, so that the rename stays on one
// file system and is atomic. The signal handler only unlinks and re-raises:
// both are async-signal-safe, and the paths it reads are written before the
// slot is marked in use.
#include "platform/base/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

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

bool SyncFile(const std::string& strPath) {
    int nFd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (nFd < 0) {
        return false;
    }
    const bool bSynced = fsync(nFd) == 0 || errno == EINVAL;  // EINVAL: cannot be synced at all
    const int nErrno = errno;
    close(nFd);
    errno = nErrno;
    return bSynced;
}

// A text-mode stream, or with bBinary a plain one that writes the bytes as
// they are.
FILE* OpenStream(const char* pszPath, bool bBinary) {
    return bBinary ? fopen(pszPath, "wb") : OpenTextStream(pszPath, "w");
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
        nSlash == std::string::npos ? "." : m_strTarget.substr(0, nSlash + 1);
    std::string strBase =
        nSlash == std::string::npos ? m_strTarget : m_strTarget.substr(nSlash + 1);
    strBase.resize(std::min<size_t>(strBase.size(), 200));
    std::string strTemp =
        strFolder + (nSlash == std::string::npos ? "/." : ".") + strBase + ".XXXXXX";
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
    m_strTemp = strTemp;
    m_nSlot = TakeSlot(m_strTemp);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    const bool bMode = fchmod(nFd, nMode) == 0;
    int nErrno = errno;
    close(nFd);
    if (!bMode) {
        unlink(m_strTemp.c_str());
        ReleaseSlot(m_nSlot);
        m_nSlot = -1;
        m_strTemp.clear();
        errno = nErrno;
        return nullptr;
    }
    m_pFile = OpenStream(m_strTemp.c_str(), bBinary);
    if (m_pFile == nullptr) {
        nErrno = errno;
        unlink(m_strTemp.c_str());
        ReleaseSlot(m_nSlot);
        m_nSlot = -1;
        m_strTemp.clear();
        errno = nErrno;
    }
    return m_pFile;
}

BOOL CFileReplacement::Commit() {
    if (m_pFile == nullptr) {
        errno = EBADF;
        return FALSE;
    }
    FILE* pFile = m_pFile;
    m_pFile = nullptr;
    if (m_strTemp.empty()) {
        return fclose(pFile) == 0;
    }
    int nErrno = 0;
    if (fflush(pFile) != 0 || ferror(pFile)) {
        nErrno = errno != 0 ? errno : EIO;
    } else if (!SyncFile(m_strTemp)) {
        nErrno = errno;
    }
    // fclose reports a write that failed earlier with its own cause.
    errno = 0;
    if (fclose(pFile) != 0) {
        nErrno = errno != 0 ? errno : (nErrno != 0 ? nErrno : EIO);
    }
    if (nErrno == 0 && rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0) {
        nErrno = errno;
    }
    if (nErrno != 0) {
        unlink(m_strTemp.c_str());
    } else {
        const size_t nSlash = m_strTarget.rfind('/');
        SyncFolder(nSlash == std::string::npos ? "." : m_strTarget.substr(0, nSlash + 1));
    }
    ReleaseSlot(m_nSlot);
    m_nSlot = -1;
    m_strTemp.clear();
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
    errno = nErrno;
}
