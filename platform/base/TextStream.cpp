// Text-mode streams over a file descriptor, through glibc's fopencookie.
//
// Reading translates in a buffer of raw bytes that the cookie keeps, so that a
// CR at the end of one read(2) can wait for the next to see whether an LF
// follows it. Writing translates each buffer that stdio hands over into a
// second buffer twice its size and writes that whole. Once a read or a write
// has failed the stream stays failed: later calls fail at once rather than
// leave a gap in what was read or written, and the close reports a failed
// write again, so that fclose tells the truth even after an fflush failed.
#include "platform/base/TextStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/base/TextStreamFaults.h"

namespace {

const size_t kStdioBufferSize = 64 * 1024;
// Room for one stdio buffer with every byte an LF, written as CR LF.
const size_t kWorkBufferSize = 2 * kStdioBufferSize;

struct CTextStreamCookie {
    int m_nFd = -1;
    bool m_bWriting = false;
    bool m_bFailed = false;
    int m_nFailErrno = 0;
    bool m_bEndOfFile = false;
    // For a regular file read: its size at open and the raw bytes read so far.
    // A file that ends before that size was cut short while it was read, and
    // must not pass for the whole file; -1 when the size is not known.
    off_t m_nSizeAtOpen = -1;
    off_t m_nRawRead = 0;
    // The raw bytes read and not yet translated: m_achWork[m_nPos, m_nLength).
    size_t m_nPos = 0;
    size_t m_nLength = 0;
    char m_achStdio[kStdioBufferSize];
    char m_achWork[kWorkBufferSize];
};

TextStreamFault s_eFault = TextStreamFaultNone;
int s_nFaultCountdown = 0;
int s_nFaultErrno = 0;
TextStreamReadProgress s_pfnReadProgress = nullptr;
void* s_pReadProgressContext = nullptr;

// True when the armed fault of kind eFault fires on this call; errno is then set.
bool FaultFires(TextStreamFault eFault) {
    if (s_eFault != eFault) {
        return false;
    }
    if (s_nFaultCountdown > 0) {
        --s_nFaultCountdown;
        return false;
    }
    s_eFault = TextStreamFaultNone;
    errno = s_nFaultErrno;
    return true;
}

// Marks the stream failed with the current errno.
void MarkFailed(CTextStreamCookie* pCookie) {
    pCookie->m_bFailed = true;
    pCookie->m_nFailErrno = errno != 0 ? errno : EIO;
}

// One read(2), retried on EINTR. Returns the count, 0 at end of file, or -1.
ssize_t ReadSome(int nFd, char* pch, size_t nSize) {
    if (FaultFires(TextStreamFaultRead)) {
        return -1;
    }
    for (;;) {
        ssize_t n = read(nFd, pch, nSize);
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

// Writes all nSize bytes. Returns true on success; false with errno set.
bool WriteAll(int nFd, const char* pch, size_t nSize) {
    if (FaultFires(TextStreamFaultWrite)) {
        return false;
    }
    while (nSize > 0) {
        ssize_t n = write(nFd, pch, nSize);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            errno = EIO;  // no progress and no reason: do not spin
            return false;
        }
        pch += n;
        nSize -= static_cast<size_t>(n);
    }
    return true;
}

// Reads raw bytes of a stream being read, and reports a regular file that
// ends short of its size at open as a read error (EIO).
ssize_t ReadRaw(CTextStreamCookie* c, char* pch, size_t nSize) {
    ssize_t n = ReadSome(c->m_nFd, pch, nSize);
    if (n > 0) {
        c->m_nRawRead += n;
        if (s_pfnReadProgress != nullptr) {
            s_pfnReadProgress(s_pReadProgressContext, c->m_nRawRead, c->m_nSizeAtOpen);
        }
    } else if (n == 0 && c->m_nRawRead < c->m_nSizeAtOpen) {
        errno = EIO;
        return -1;
    }
    return n;
}

ssize_t CookieRead(void* pvCookie, char* pchBuffer, size_t nSize) {
    CTextStreamCookie* c = static_cast<CTextStreamCookie*>(pvCookie);
    if (c->m_bFailed) {
        errno = c->m_nFailErrno;
        return -1;
    }
    size_t nOut = 0;
    while (nOut < nSize) {
        if (c->m_nPos == c->m_nLength) {
            if (nOut > 0 || c->m_bEndOfFile) {
                break;
            }
            ssize_t n = ReadRaw(c, c->m_achWork, kStdioBufferSize);
            if (n < 0) {
                MarkFailed(c);
                return -1;
            }
            if (n == 0) {
                c->m_bEndOfFile = true;
                break;
            }
            c->m_nPos = 0;
            c->m_nLength = static_cast<size_t>(n);
        }
        const char* pchRaw = c->m_achWork + c->m_nPos;
        size_t nAvail = std::min(c->m_nLength - c->m_nPos, nSize - nOut);
        const char* pchCR = static_cast<const char*>(std::memchr(pchRaw, '\r', nAvail));
        size_t nRun = pchCR != nullptr ? static_cast<size_t>(pchCR - pchRaw) : nAvail;
        std::memcpy(pchBuffer + nOut, pchRaw, nRun);
        nOut += nRun;
        c->m_nPos += nRun;
        if (pchCR == nullptr) {
            continue;
        }
        // At a CR, with room for one more byte of output.
        if (c->m_nPos + 1 == c->m_nLength && !c->m_bEndOfFile) {
            // The CR ends what was read: read on to see whether an LF follows.
            c->m_achWork[0] = '\r';
            c->m_nPos = 0;
            c->m_nLength = 1;
            ssize_t n = ReadRaw(c, c->m_achWork + 1, kStdioBufferSize);
            if (n < 0) {
                MarkFailed(c);
                if (nOut > 0) {
                    return static_cast<ssize_t>(nOut);  // the failure comes with the next call
                }
                errno = c->m_nFailErrno;
                return -1;
            }
            if (n == 0) {
                c->m_bEndOfFile = true;
            }
            c->m_nLength += static_cast<size_t>(n);
        }
        if (c->m_nPos + 1 < c->m_nLength && c->m_achWork[c->m_nPos + 1] == '\n') {
            pchBuffer[nOut++] = '\n';
            c->m_nPos += 2;
        } else {
            pchBuffer[nOut++] = '\r';  // a lone CR passes
            c->m_nPos += 1;
        }
    }
    return static_cast<ssize_t>(nOut);
}

// Returns nSize when everything was written, 0 on failure (as fopencookie
// asks: never a negative count), with errno set.
ssize_t CookieWrite(void* pvCookie, const char* pchBuffer, size_t nSize) {
    CTextStreamCookie* c = static_cast<CTextStreamCookie*>(pvCookie);
    if (c->m_bFailed) {
        errno = c->m_nFailErrno;
        return 0;
    }
    size_t nDone = 0;
    while (nDone < nSize) {
        size_t nChunk = std::min(nSize - nDone, kStdioBufferSize);
        const char* pch = pchBuffer + nDone;
        const char* pchEnd = pch + nChunk;
        char* pchOut = c->m_achWork;
        while (pch < pchEnd) {
            const char* pchLF =
                static_cast<const char*>(std::memchr(pch, '\n', static_cast<size_t>(pchEnd - pch)));
            size_t nRun = pchLF != nullptr ? static_cast<size_t>(pchLF - pch)
                                           : static_cast<size_t>(pchEnd - pch);
            std::memcpy(pchOut, pch, nRun);
            pchOut += nRun;
            pch += nRun;
            if (pchLF != nullptr) {
                *pchOut++ = '\r';
                *pchOut++ = '\n';
                ++pch;
            }
        }
        if (!WriteAll(c->m_nFd, c->m_achWork, static_cast<size_t>(pchOut - c->m_achWork))) {
            MarkFailed(c);
            errno = c->m_nFailErrno;
            return 0;
        }
        nDone += nChunk;
    }
    return static_cast<ssize_t>(nSize);
}

// stdio has flushed before this runs and does not touch the buffer after it,
// so the cookie, stdio buffer included, goes here.
int CookieClose(void* pvCookie) {
    CTextStreamCookie* c = static_cast<CTextStreamCookie*>(pvCookie);
    int nResult = 0;
    int nErrno = 0;
    if (FaultFires(TextStreamFaultClose)) {
        nErrno = errno;
        nResult = EOF;
        close(c->m_nFd);  // the failure is the one injected
    } else if (close(c->m_nFd) != 0) {
        nErrno = errno;
        nResult = EOF;
    }
    if (nResult == 0 && c->m_bWriting && c->m_bFailed) {
        nErrno = c->m_nFailErrno;
        nResult = EOF;
    }
    delete c;
    if (nResult != 0) {
        errno = nErrno;
    }
    return nResult;
}

}  // namespace

FILE* OpenTextStream(const char* pszPath, const char* pszMode) {
    if (pszPath == nullptr || pszMode == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    bool bWriting;
    if (std::strcmp(pszMode, "r") == 0) {
        bWriting = false;
    } else if (std::strcmp(pszMode, "w") == 0) {
        bWriting = true;
    } else {
        errno = EINVAL;
        return nullptr;
    }
    int nFlags = bWriting ? (O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC) : (O_RDONLY | O_CLOEXEC);
    int nFd;
    do {
        nFd = open(pszPath, nFlags, 0666);
    } while (nFd < 0 && errno == EINTR);
    if (nFd < 0) {
        return nullptr;
    }
    // A directory opens for reading here but not on the original platform;
    // reading it would only fail later and look like an empty file.
    struct stat st;
    const bool bStat = !bWriting && fstat(nFd, &st) == 0;
    if (bStat && S_ISDIR(st.st_mode)) {
        close(nFd);
        errno = EISDIR;
        return nullptr;
    }
    CTextStreamCookie* pCookie = new (std::nothrow) CTextStreamCookie;
    if (pCookie == nullptr) {
        close(nFd);
        errno = ENOMEM;
        return nullptr;
    }
    pCookie->m_nFd = nFd;
    pCookie->m_bWriting = bWriting;
    if (bStat && S_ISREG(st.st_mode)) {
        pCookie->m_nSizeAtOpen = st.st_size;
    }
    cookie_io_functions_t functions = {};
    functions.read = CookieRead;
    functions.write = CookieWrite;
    functions.seek = nullptr;
    functions.close = CookieClose;
    FILE* pFile = fopencookie(pCookie, bWriting ? "w" : "r", functions);
    if (pFile == nullptr) {
        int nErrno = errno;
        close(nFd);
        delete pCookie;
        errno = nErrno;
        return nullptr;
    }
    // Without the large buffer the stream is only slower, so a refusal is not
    // a failure to open.
    (void)setvbuf(pFile, pCookie->m_achStdio, _IOFBF, kStdioBufferSize);
    return pFile;
}

void SetTextStreamFaultForTesting(TextStreamFault eFault, int nSucceedFirst, int nErrno) {
    s_eFault = eFault;
    s_nFaultCountdown = nSucceedFirst > 0 ? nSucceedFirst : 0;
    s_nFaultErrno = nErrno;
}

void ClearTextStreamFaultForTesting() {
    s_eFault = TextStreamFaultNone;
}

void SetTextStreamReadProgress(TextStreamReadProgress pfnProgress, void* pContext) {
    s_pfnReadProgress = pfnProgress;
    s_pReadProgressContext = pContext;
}
