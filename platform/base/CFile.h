// CFile, CStdioFile and CFileException: files in the manner of the class
// library, over POSIX descriptors and the platform's text-mode streams.
//
// Nothing here throws. Open returns FALSE and describes the failure in the
// CFileException the caller passes; Read, Write and Close return what happened
// and remember a failure in the object (HadReadError, HadWriteError,
// GetLastCause), so that a caller can tell a short read from the end of a file.
//
// Share modes are advisory locks (flock) among the openers that ask for one:
// shareExclusive and shareDenyRead take an exclusive lock, shareDenyWrite a
// shared one, shareDenyNone none. A lock that another holder has makes Open
// fail at once with sharingViolation; nothing waits. Folders cannot be opened
// as files (accessDenied), and neither can pipes and sockets, whose open or
// read would wait for another process (invalidFile).
//
// A file object owns its descriptor (and, for CStdioFile, its stream) and
// closes it in its destructor; errors of that implicit close are lost, so a
// writer calls Close and checks it. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstdint>
#include <cstdio>

#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CFileException : public CObject {
public:
    enum {
        none = 0,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int nCause = none, LONG lOsError = -1,
                            const char* pszFileName = nullptr);
    ~CFileException() override = default;

    // The cause that best describes an errno value; genericException for one
    // without a closer match, none for 0.
    static int OsErrorToException(LONG lOsError);

    // Writes a sentence that names the cause and the file into pszError, cut
    // to nMaxError - 1 bytes and always NUL-terminated. Sets *pnHelpContext to
    // 0 when given. Returns FALSE, writing nothing, when pszError is null or
    // nMaxError is 0; TRUE otherwise.
    BOOL GetErrorMessage(char* pszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;

    int m_cause;
    LONG m_lOsError;  // the errno behind the cause, or -1
    CString m_strFileName;
};

class CFile : public CObject {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile();
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens pszFileName. modeCreate creates a missing file and, without
    // modeNoTruncate, empties an existing one (only once the share lock is
    // held, so a refused open never harms another holder's file). On success
    // returns TRUE. On failure returns FALSE, leaves the object closed and, when
    // pError is given, fills it with the cause, errno and the file name:
    // fileNotFound for a missing file, badPath when a folder on its path is
    // missing. An object that is already open refuses with genericException.
    virtual BOOL Open(const char* pszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

    // Closes the file. Returns FALSE when the close reported an error (for a
    // stream: data that could not be written). The object is closed either way.
    virtual BOOL Close();
    // Closes the file, ignoring every error. Safe on a closed object.
    virtual void Abort();
    // Closes the file as Abort does and, when this object's Open created it
    // (modeCreate on a missing file), removes it again: a test of whether a
    // file can be written leaves nothing behind. Safe on a closed object.
    void AbortRemovingCreated();
    // Whether the last successful Open created the file.
    BOOL WasCreated() const { return m_bCreated; }

    // Reads up to nCount bytes. Returns the number read: 0 at the end of the
    // file, and 0 with HadReadError() on a read error or a closed object.
    virtual UINT Read(void* pBuf, UINT nCount);
    // Writes all nCount bytes. Returns FALSE (HadWriteError()) if not all of
    // them could be written.
    virtual BOOL Write(const void* pBuf, UINT nCount);
    // Pushes buffered data to the system. Returns FALSE on failure.
    virtual BOOL Flush();

    // Moves the position. Returns the new position, or UINT64_MAX on failure
    // (cause badSeek).
    virtual uint64_t Seek(int64_t nOffset, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    uint64_t SeekToEnd() { return Seek(0, end); }
    // The current position, or UINT64_MAX on failure.
    virtual uint64_t GetPosition() const;
    // The size of the open file in bytes, or 0 when it cannot be learnt
    // (GetLastCause says why).
    virtual uint64_t GetLength() const;

    BOOL IsOpen() const { return m_hFile != hFileNull; }
    const CString& GetFilePath() const { return m_strFileName; }

    BOOL HadReadError() const { return m_bReadError; }
    BOOL HadWriteError() const { return m_bWriteError; }
    // The cause of the last failure on this object since it was opened, or none.
    int GetLastCause() const { return m_nLastCause; }
    LONG GetLastOsError() const { return m_lLastOsError; }

    int m_hFile;  // the descriptor, or hFileNull

protected:
    // Opens, checks the kind and takes the share lock; the descriptor goes to
    // m_hFile. Truncates only when bTruncate. Returns FALSE with pError filled.
    BOOL OpenDescriptor(const char* pszFileName, UINT nOpenFlags, bool bTruncate,
                        CFileException* pError);
    void RecordFailure(int nErrno) const;
    void ResetState();
    // What every Open does first: clears pError (when given) to name the
    // file, and refuses an object that is already open. Returns TRUE to go on.
    BOOL BeginOpen(const char* pszFileName, CFileException* pError);

    CString m_strFileName;
    mutable int m_nLastCause = CFileException::none;
    mutable LONG m_lLastOsError = 0;
    BOOL m_bReadError = FALSE;
    BOOL m_bWriteError = FALSE;
    BOOL m_bCreated = FALSE;
};

// A file read and written as text through the platform's text-mode stream: CR
// LF reads as LF, LF writes as CR LF. Only modeRead, and modeWrite with
// modeCreate (a new or emptied file), are offered: the stream cannot keep an
// existing file's content while writing it, so modeWrite without modeCreate,
// modeNoTruncate, modeReadWrite and typeBinary fail with genericException
// (EINVAL) rather than empty the file. GetLength counts the bytes that have
// reached the file, not those still in the stream's buffer.
class CStdioFile : public CFile {
public:
    CStdioFile();
    ~CStdioFile() override;

    BOOL Open(const char* pszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    BOOL Close() override;
    void Abort() override;

    // Reads one line into str without its line end. Lines of any length are
    // read whole, NUL bytes included. Returns TRUE when a line (possibly empty)
    // was read; FALSE at the end of the file with nothing read, or on a read
    // error (HadReadError() tells them apart; a line cut by an error is still
    // returned, with TRUE, and the error is remembered).
    BOOL ReadString(CString& str);
    // Writes the text; a failure is remembered (HadWriteError()).
    void WriteString(const char* psz);

    UINT Read(void* pBuf, UINT nCount) override;
    BOOL Write(const void* pBuf, UINT nCount) override;
    BOOL Flush() override;
    // Seeks the stream; fails with badSeek where the text stream cannot.
    uint64_t Seek(int64_t nOffset, UINT nFrom) override;
    uint64_t GetPosition() const override;

    FILE* m_pStream;  // the text-mode stream while open, else null

private:
    char* m_pchLine = nullptr;  // ReadString's reusable line buffer (malloc'd)
    size_t m_nLineCapacity = 0;
};

FERRY_END_EXPORTS
