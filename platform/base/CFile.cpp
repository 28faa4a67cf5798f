#include "platform/base/CFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/TextStream.h"

// ---------------------------------------------------------------------------
// CFile

namespace {

// Callers may pass no exception object, so null is accepted here and the error is dropped. Some
// callers overwrite m_cause afterwards when the errno alone would give a less fitting cause;
// m_lOsError then still holds the errno.
void FillException(CFileException* pError, int nErrno, const char* pszFileName) {
    if (pError == nullptr) {
        return;
    }
    pError->m_cause = CFileException::OsErrorToException(nErrno);
    pError->m_lOsError = nErrno;
    pError->m_strFileName = pszFileName ? pszFileName : "";
}

// A missing file and a missing folder on its path both give ENOENT; the
// causes tell them apart, so the user learns which of the two is wrong.
void FillOpenException(CFileException* pError, int nErrno, const char* pszFileName) {
    FillException(pError, nErrno, pszFileName);
    if (pError == nullptr || nErrno != ENOENT) {
        return;
    }
    // For "data/in.txt" the parent is "data": if that is not an existing folder the cause becomes
    // badPath, otherwise the cause set by FillException stays. A name such as "in.txt" or
    // "/in.txt" needs no check.
    const char* pszSlash = std::strrchr(pszFileName, '/');
    if (pszSlash == nullptr || pszSlash == pszFileName) {
        return;  // the current folder or the root: both exist
    }
    std::string strParent(pszFileName, pszSlash);
    struct stat st;
    if (stat(strParent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        pError->m_cause = CFileException::badPath;
    }
}

// Closes fd keeping the errno of the failure being reported.
void CloseKeepingErrno(int fd) {
    // A call to close may change errno, and the callers read errno for their report only after
    // this returns.
    int nSaved = errno;
    close(fd);
    errno = nSaved;
}

}  // namespace

CFile::CFile() : m_hFile(hFileNull) {}

// The qualified call names the version that runs: by this point the derived part of the object is
// gone, so no override could be reached.
CFile::~CFile() {
    CFile::Abort();
}

namespace {

// Removes the file a name stands for; through a symbolic link, the file the
// link names (an open that created a file through a dangling link made it
// there), leaving the link.
void UnlinkNamedFile(const char* pszName) {
    if (char* pszReal = realpath(pszName, nullptr)) {
        unlink(pszReal);
        free(pszReal);
    }
}

}  // namespace

void CFile::AbortRemovingCreated() {
    const bool bCreated = IsOpen() && m_bCreated;
    Abort();
    if (bCreated) {
        UnlinkNamedFile(m_strFileName);
    }
}

// Called only once an open has succeeded, so a refused open leaves the failure state of the
// previous use readable.
void CFile::ResetState() {
    m_nLastCause = CFileException::none;
    m_lLastOsError = 0;
    m_bReadError = FALSE;
    m_bWriteError = FALSE;
}

// Const because GetPosition and GetLength report through it, which is why the two fields it sets
// are mutable. The read and write flags are not touched here; callers set those themselves.
void CFile::RecordFailure(int nErrno) const {
    m_nLastCause = CFileException::OsErrorToException(nErrno);
    // A failure must never look like success in GetLastCause, so an errno that maps to none is
    // stored as genericException.
    if (m_nLastCause == CFileException::none) {
        m_nLastCause = CFileException::genericException;
    }
    m_lLastOsError = nErrno;
}

BOOL CFile::OpenDescriptor(const char* pszFileName, UINT nOpenFlags, bool bTruncate,
                           CFileException* pError) {
    if (pszFileName == nullptr || *pszFileName == '\0') {
        FillException(pError, ENOENT, pszFileName);
        if (pError != nullptr) {
            pError->m_cause = CFileException::badPath;
        }
        return FALSE;
    }
    int nAccess;
    switch (nOpenFlags & 0x3) {
        case modeRead:
            nAccess = O_RDONLY;
            break;
        case modeWrite:
            nAccess = O_WRONLY;
            break;
        case modeReadWrite:
            nAccess = O_RDWR;
            break;
        default:
            FillException(pError, EINVAL, pszFileName);
            return FALSE;
    }
    int nLock;
    switch (nOpenFlags & 0x70) {
        case shareCompat:
        case shareDenyNone:
            nLock = 0;
            break;
        case shareDenyWrite:
            nLock = LOCK_SH;
            break;
        case shareExclusive:
        case shareDenyRead:
            nLock = LOCK_EX;
            break;
        default:
            FillException(pError, EINVAL, pszFileName);
            return FALSE;
    }

    // O_NONBLOCK keeps the open of a pipe from waiting for its other end; it
    // is cleared again once the file is known to be an ordinary one.
    int nFlags = nAccess | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (nOpenFlags & modeCreate) {
        nFlags |= O_CREAT;
    }
    // A missing file is created by a second open, so that the object knows
    // the file is its own (RemoveCreatedFile) and no failure below leaves one.
    int fd;
    do {
        fd = open(pszFileName, nFlags & ~O_CREAT, 0666);
    } while (fd < 0 && errno == EINTR);
    bool bCreated = false;
    if (fd < 0 && errno == ENOENT && (nFlags & O_CREAT)) {
        do {
            fd = open(pszFileName, nFlags, 0666);
        } while (fd < 0 && errno == EINTR);
        bCreated = fd >= 0;
    }
    if (fd < 0) {
        FillOpenException(pError, errno, pszFileName);
        return FALSE;
    }
    struct CCreatedGuard {
        const char* pszName;
        bool bArmed;
        ~CCreatedGuard() {
            if (bArmed) {
                const int nErrno = errno;
                UnlinkNamedFile(pszName);
                errno = nErrno;
            }
        }
    } created{pszFileName, bCreated};
    struct stat st;
    if (fstat(fd, &st) != 0) {
        CloseKeepingErrno(fd);
        FillException(pError, errno, pszFileName);
        return FALSE;
    }
    if (S_ISDIR(st.st_mode)) {
        close(fd);
        FillException(pError, EISDIR, pszFileName);
        return FALSE;
    }
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
        close(fd);
        FillException(pError, EINVAL, pszFileName);
        if (pError != nullptr) {
            pError->m_cause = CFileException::invalidFile;
        }
        return FALSE;
    }
    int nStatus = fcntl(fd, F_GETFL);
    if (nStatus == -1 || fcntl(fd, F_SETFL, nStatus & ~O_NONBLOCK) == -1) {
        CloseKeepingErrno(fd);
        FillException(pError, errno, pszFileName);
        return FALSE;
    }
    if (nLock != 0) {
        int rc;
        do {
            rc = flock(fd, nLock | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            CloseKeepingErrno(fd);
            FillException(pError, errno, pszFileName);
            return FALSE;
        }
    }
    // Emptying waits for the lock, so a refused open leaves the holder's data alone.
    if (bTruncate && nAccess != O_RDONLY && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0) {
        CloseKeepingErrno(fd);
        FillException(pError, errno, pszFileName);
        return FALSE;
    }
    m_hFile = fd;
    m_strFileName = pszFileName;
    ResetState();
    m_bCreated = bCreated;
    created.bArmed = false;
    return TRUE;
}

BOOL CFile::BeginOpen(const char* pszFileName, CFileException* pError) {
    // Cause none and system error -1 are what the caller finds after a successful open, even if
    // the exception object was used before.
    if (pError != nullptr) {
        pError->m_cause = CFileException::none;
        pError->m_lOsError = -1;
        pError->m_strFileName = pszFileName ? pszFileName : "";
    }
    if (IsOpen()) {
        // The file that is already open is left as it is; only the caller's exception object
        // reports the refusal.
        FillException(pError, EBUSY, pszFileName);
        if (pError != nullptr) {
            pError->m_cause = CFileException::genericException;
        }
        return FALSE;
    }
    return TRUE;
}

BOOL CFile::Open(const char* pszFileName, UINT nOpenFlags, CFileException* pError) {
    if (!BeginOpen(pszFileName, pError)) {
        return FALSE;
    }
    // modeCreate alone (0x1000) empties the file, while modeCreate with modeNoTruncate (0x3000)
    // does not. OpenDescriptor also skips the emptying for a read-only open.
    bool bTruncate = (nOpenFlags & modeCreate) && !(nOpenFlags & modeNoTruncate);
    return OpenDescriptor(pszFileName, nOpenFlags, bTruncate, pError);
}

BOOL CFile::Close() {
    if (!IsOpen()) {
        return TRUE;
    }
    int fd = m_hFile;
    // Cleared before the close, so that the object counts as closed whatever the close returns.
    m_hFile = hFileNull;
    // Linux releases the descriptor even when close reports an error, so it is
    // never retried.
    if (close(fd) != 0) {
        RecordFailure(errno);
        return FALSE;
    }
    return TRUE;
}

void CFile::Abort() {
    if (IsOpen()) {
        close(m_hFile);  // errors do not matter to a caller who gives up the file
        m_hFile = hFileNull;
    }
}

UINT CFile::Read(void* pBuf, UINT nCount) {
    if (!IsOpen()) {
        m_bReadError = TRUE;
        RecordFailure(EBADF);
        return 0;
    }
    char* pch = static_cast<char*>(pBuf);
    UINT nDone = 0;
    // One read call may deliver less than was asked for, so the loop goes on until the count is
    // met, the file ends or an error occurs. With 60 bytes left and 100 requested, the first call
    // gives 60, the second gives 0, and 60 is returned with no error flag. An error after 40 bytes
    // also returns 40, but with the flag set.
    while (nDone < nCount) {
        ssize_t n = read(m_hFile, pch + nDone, nCount - nDone);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            m_bReadError = TRUE;
            RecordFailure(errno);
            break;
        }
        if (n == 0) {
            break;
        }
        nDone += static_cast<UINT>(n);
    }
    return nDone;
}

BOOL CFile::Write(const void* pBuf, UINT nCount) {
    if (!IsOpen()) {
        m_bWriteError = TRUE;
        RecordFailure(EBADF);
        return FALSE;
    }
    const char* pch = static_cast<const char*>(pBuf);
    UINT nDone = 0;
    // A write may accept only part of the data; the rest is sent from where it stopped. On failure
    // the bytes already accepted stay in the file, and the caller is not told how many there were.
    while (nDone < nCount) {
        ssize_t n = write(m_hFile, pch + nDone, nCount - nDone);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            m_bWriteError = TRUE;
            RecordFailure(errno);
            return FALSE;
        }
        nDone += static_cast<UINT>(n);
    }
    return TRUE;
}

BOOL CFile::Flush() {
    if (!IsOpen()) {
        RecordFailure(EBADF);
        return FALSE;
    }
    // Writes go straight to the descriptor; nothing is buffered here.
    return TRUE;
}

uint64_t CFile::Seek(int64_t nOffset, UINT nFrom) {
    // An invalid nFrom falls through to SEEK_END here, but the check below refuses it before the
    // value is used.
    int nWhence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : SEEK_END;
    if (!IsOpen() || nFrom > end) {
        RecordFailure(IsOpen() ? EINVAL : EBADF);
        // Replaces the cause that RecordFailure derived from the errno, so that every failed seek
        // reads as badSeek; the errno itself is kept.
        m_nLastCause = CFileException::badSeek;
        return UINT64_MAX;
    }
    off_t nPos = lseek(m_hFile, static_cast<off_t>(nOffset), nWhence);
    if (nPos < 0) {
        RecordFailure(errno);
        m_nLastCause = CFileException::badSeek;
        return UINT64_MAX;
    }
    return static_cast<uint64_t>(nPos);
}

uint64_t CFile::GetPosition() const {
    if (!IsOpen()) {
        RecordFailure(EBADF);
        return UINT64_MAX;
    }
    off_t nPos = lseek(m_hFile, 0, SEEK_CUR);
    if (nPos < 0) {
        RecordFailure(errno);
        m_nLastCause = CFileException::badSeek;
        return UINT64_MAX;
    }
    return static_cast<uint64_t>(nPos);
}

uint64_t CFile::GetLength() const {
    struct stat st;
    if (!IsOpen()) {
        RecordFailure(EBADF);
        return 0;
    }
    if (fstat(m_hFile, &st) != 0) {
        RecordFailure(errno);
        return 0;
    }
    return static_cast<uint64_t>(st.st_size);
}

// ---------------------------------------------------------------------------
// CStdioFile

CStdioFile::CStdioFile() : m_pStream(nullptr) {}

CStdioFile::~CStdioFile() {
    // Abort closes the stream and the descriptor but leaves the line buffer, which is why it is
    // freed separately. The base destructor's own Abort then finds nothing open.
    CStdioFile::Abort();
    std::free(m_pchLine);
}

BOOL CStdioFile::Open(const char* pszFileName, UINT nOpenFlags, CFileException* pError) {
    if (!BeginOpen(pszFileName, pError)) {
        return FALSE;
    }
    const char* pszMode = nullptr;
    UINT nAccess = nOpenFlags & 0x3;
    if (nAccess == modeRead) {
        pszMode = "r";
    } else if (nAccess == modeWrite && (nOpenFlags & modeCreate) &&
               !(nOpenFlags & modeNoTruncate)) {
        // The text stream can only write a file from empty; a write that was
        // asked to keep the content must not empty it instead.
        pszMode = "w";
    }
    // Refused before the descriptor is opened, so an unsupported mode neither creates nor empties
    // a file.
    if (pszMode == nullptr || (nOpenFlags & typeBinary)) {
        FillException(pError, EINVAL, pszFileName);
        return FALSE;
    }
    // The descriptor checks the file's kind and holds the share lock; the
    // text stream, opened once both are settled, does the reading and writing
    // (and, for "w", the emptying).
    if (!OpenDescriptor(pszFileName, nOpenFlags, false, pError)) {
        return FALSE;
    }
    // This opens the path a second time. The flock lock stays with the first descriptor and is not
    // lost when the stream is closed.
    m_pStream = OpenTextStream(pszFileName, pszMode);
    if (m_pStream == nullptr) {
        // Saved first, because closing the descriptor may change errno.
        int nErrno = errno;
        CFile::Abort();
        FillOpenException(pError, nErrno, pszFileName);
        return FALSE;
    }
    return TRUE;
}

BOOL CStdioFile::Close() {
    BOOL bOK = TRUE;
    if (m_pStream != nullptr) {
        // Clearing errno keeps a stale value from an earlier call out of the report; if the
        // failing call sets none, EIO stands in. The other stream methods do the same.
        errno = 0;
        // Text still buffered is written during fclose, so a full disk may first show up here;
        // hence the write flag. The stream closes before the descriptor, so the lock is held until
        // that text is out. The stream is gone even when fclose fails, so the pointer is cleared
        // either way.
        if (fclose(m_pStream) != 0) {
            RecordFailure(errno != 0 ? errno : EIO);
            m_bWriteError = TRUE;
            bOK = FALSE;
        }
        m_pStream = nullptr;
    }
    if (!CFile::Close()) {
        bOK = FALSE;
    }
    std::free(m_pchLine);
    m_pchLine = nullptr;
    m_nLineCapacity = 0;
    return bOK;
}

void CStdioFile::Abort() {
    if (m_pStream != nullptr) {
        fclose(m_pStream);  // a caller who gives up the file wants no report
        m_pStream = nullptr;
    }
    CFile::Abort();
}

BOOL CStdioFile::ReadString(CString& str) {
    str.Empty();
    if (m_pStream == nullptr) {
        m_bReadError = TRUE;
        RecordFailure(EBADF);
        return FALSE;
    }
    errno = 0;
    // getdelim allocates and enlarges the buffer as needed and updates the capacity, so one buffer
    // serves all lines until Close or the destructor frees it.
    ssize_t n = getdelim(&m_pchLine, &m_nLineCapacity, '\n', m_pStream);
    if (n < 0) {
        // The end of the file is the only quiet way out; anything else (a
        // read error, no memory for the line) must not pass for it.
        if (ferror(m_pStream) || !feof(m_pStream)) {
            m_bReadError = TRUE;
            RecordFailure(errno != 0 ? errno : EIO);
        }
        return FALSE;
    }
    // "abc\n" gives 4 and is cut to 3, a lone "\n" becomes an empty line, and a last line without
    // a line end is kept whole.
    if (n > 0 && m_pchLine[n - 1] == '\n') {
        --n;
    }
    if (n > INT_MAX) {
        // A CString cannot hold it; refusing beats returning part of the line.
        m_bReadError = TRUE;
        RecordFailure(EOVERFLOW);
        return FALSE;
    }
    str = CString(m_pchLine, static_cast<int>(n));
    // The line was returned, but the stream is in error, so it may be cut short. The flag is set
    // and the text is still handed over.
    if (ferror(m_pStream)) {
        m_bReadError = TRUE;
        RecordFailure(errno != 0 ? errno : EIO);
    }
    return TRUE;
}

void CStdioFile::WriteString(const char* psz) {
    if (m_pStream == nullptr) {
        m_bWriteError = TRUE;
        RecordFailure(EBADF);
        return;
    }
    // Null text on an open stream writes nothing and is not a failure. No line end is added to the
    // text; the caller supplies its own.
    if (psz == nullptr) {
        return;
    }
    size_t nLength = std::strlen(psz);
    errno = 0;
    if (fwrite(psz, 1, nLength, m_pStream) != nLength) {
        m_bWriteError = TRUE;
        RecordFailure(errno != 0 ? errno : EIO);
    }
}

UINT CStdioFile::Read(void* pBuf, UINT nCount) {
    if (m_pStream == nullptr) {
        m_bReadError = TRUE;
        RecordFailure(EBADF);
        return 0;
    }
    errno = 0;
    size_t n = fread(pBuf, 1, nCount, m_pStream);
    // A short count alone is just the end of the file; it becomes a read error only when the
    // stream's error indicator is set.
    if (n < nCount && ferror(m_pStream)) {
        m_bReadError = TRUE;
        RecordFailure(errno != 0 ? errno : EIO);
    }
    return static_cast<UINT>(n);
}

BOOL CStdioFile::Write(const void* pBuf, UINT nCount) {
    if (m_pStream == nullptr) {
        m_bWriteError = TRUE;
        RecordFailure(EBADF);
        return FALSE;
    }
    errno = 0;
    if (fwrite(pBuf, 1, nCount, m_pStream) != nCount) {
        m_bWriteError = TRUE;
        RecordFailure(errno != 0 ? errno : EIO);
        return FALSE;
    }
    return TRUE;
}

BOOL CStdioFile::Flush() {
    if (m_pStream == nullptr) {
        RecordFailure(EBADF);
        return FALSE;
    }
    errno = 0;
    // Hands the stream's buffered text to the system. It does not wait for the data to reach the
    // disk.
    if (fflush(m_pStream) != 0) {
        m_bWriteError = TRUE;
        RecordFailure(errno != 0 ? errno : EIO);
        return FALSE;
    }
    return TRUE;
}

uint64_t CStdioFile::Seek(int64_t nOffset, UINT nFrom) {
    int nWhence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : SEEK_END;
    errno = 0;
    if (m_pStream == nullptr || nFrom > end || fseeko(m_pStream, nOffset, nWhence) != 0) {
        // A closed stream gives EBADF; otherwise the errno of the failed seek is used, or ESPIPE
        // if none was set. An nFrom of 3 takes that last path, since fseeko is then not called.
        RecordFailure(m_pStream == nullptr ? EBADF : errno != 0 ? errno : ESPIPE);
        m_nLastCause = CFileException::badSeek;
        return UINT64_MAX;
    }
    return GetPosition();
}

uint64_t CStdioFile::GetPosition() const {
    errno = 0;
    // Asks the stream and not m_hFile: the descriptor's own position does not move when the stream
    // reads or writes.
    off_t nPos = m_pStream != nullptr ? ftello(m_pStream) : -1;
    if (nPos < 0) {
        RecordFailure(m_pStream == nullptr ? EBADF : errno != 0 ? errno : ESPIPE);
        m_nLastCause = CFileException::badSeek;
        return UINT64_MAX;
    }
    return static_cast<uint64_t>(nPos);
}
