/*
 * Turns errno values into a small set of cause codes, and a cause into an English sentence.
 * OsErrorToException does the first step and keeps no state, so a caller passes its result to the
 * constructor together with the raw error and the file name. GetErrorMessage then builds its text
 * from the stored cause and name alone; the raw error number does not appear in it.
 */
#include "platform/base/CFile.h"

#include <cerrno>
#include <cstdio>

CFileException::CFileException(int nCause, LONG lOsError, const char* pszFileName)
    : m_cause(nCause), m_lOsError(lOsError), m_strFileName(pszFileName ? pszFileName : "") {}

// Several errno values share one cause, so the mapping cannot be reversed: EEXIST and EROFS both
// come back as accessDenied. A value not listed becomes genericException.
int CFileException::OsErrorToException(LONG lOsError) {
    switch (lOsError) {
        case 0:
            return none;
        case ENOENT:
        case ENXIO:
        case ENODEV:
            return fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return badPath;
        case EMFILE:
        case ENFILE:
            return tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
        case EEXIST:
            return accessDenied;
        case EBADF:
            return invalidFile;
        case EWOULDBLOCK:
        case EBUSY:
            return sharingViolation;
        case ENOLCK:
        case EDEADLK:
            return lockViolation;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return diskFull;
        case EIO:
            return hardIO;
        case ESPIPE:
        case EOVERFLOW:
            return badSeek;
        default:
            return genericException;
    }
}

BOOL CFileException::GetErrorMessage(char* pszError, UINT nMaxError, UINT* pnHelpContext) const {
    // Cleared before the buffer check, so the caller gets 0 here even when the result is FALSE.
    if (pnHelpContext != nullptr) {
        *pnHelpContext = 0;
    }
    if (pszError == nullptr || nMaxError == 0) {
        return FALSE;
    }
    // Each text names the file through one %s: "the file "name"", or "the
    // file" when no name is known. The formats are ours; the name is only ever
    // an argument.
    static const char* const s_apszMessages[] = {
        "No error occurred with %s.",
        "An unexpected error occurred with %s.",
        "Could not find %s.",
        "The path is not valid for %s.",
        "Could not open %s: too many files are open.",
        "Access was denied to %s.",
        "Could not use %s: it is not a valid file.",
        "Could not remove %s: it is the current folder.",
        "Could not create %s: the folder is full.",
        "Could not move to a position in %s.",
        "A hardware error occurred while accessing %s.",
        "Could not share %s: another program is using it.",
        "Could not lock %s.",
        "The disk is full: could not write %s.",
        "Tried to read past the end of %s.",
    };
    // The cause is the index into the table, so the order of the texts must follow the numbering
    // of the causes. The 15 entries accept 0 to 14; a cause of -1 or 15 takes the genericException
    // text instead.
    int nCause = m_cause;
    if (nCause < 0 ||
        nCause >= static_cast<int>(sizeof(s_apszMessages) / sizeof(s_apszMessages[0]))) {
        nCause = genericException;
    }
    CString strName("the file");
    if (!m_strFileName.IsEmpty()) {
        strName += " \"";
        strName += m_strFileName;
        strName += "\"";
    }
    // snprintf stops at nMaxError - 1 bytes and always terminates.
    snprintf(pszError, nMaxError, s_apszMessages[nCause], strName.GetString());
    // The result of snprintf is not looked at, so a text cut short to fit still counts as success.
    return TRUE;
}
