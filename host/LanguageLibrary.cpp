// The host's language-library service.
#include "host/LanguageLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/base/LanguageFile.h"

namespace {

// Never destroyed: the module entry loads and releases libraries from the
// shared library's constructor and destructor, outside the order of static
// construction and destruction.
struct CLanguageState {
    CString strDirectory;
    CString strError;
    BOOL bUnusable = FALSE;  // the last load found a file and could not use it
    std::vector<CResourceModule*> libraries;
    int nLoads = 0;
    BOOL bFailRelease = FALSE;
};

CLanguageState& State() {
    static CLanguageState* s_pState = new CLanguageState();
    return *s_pState;
}

BOOL IsPlainFileName(const char* pszName) {
    if (pszName == nullptr || *pszName == '\0') {
        return FALSE;
    }
    if (std::strcmp(pszName, ".") == 0 || std::strcmp(pszName, "..") == 0) {
        return FALSE;
    }
    return std::strchr(pszName, '/') == nullptr;
}

// Reads the whole regular file at strPath into data. Returns FALSE with the
// reason on failure.
BOOL ReadLanguageFile(const CString& strPath, std::vector<char>& data, CString& strReason,
                      BOOL& bMissing) {
    bMissing = FALSE;
    // Non-blocking, so that a FIFO or device under the name cannot hang the
    // open; the file-type check below then turns it away.
    int fd = open(strPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        int nError = errno;
        if (nError == ENOENT) {
            bMissing = TRUE;
            strReason = "there is no such file";
        } else {
            strReason.Format("it cannot be opened (%s)", std::strerror(nError));
        }
        return FALSE;
    }
    struct stat st;
    BOOL bOk = FALSE;
    if (fstat(fd, &st) != 0) {
        strReason.Format("it cannot be examined (%s)", std::strerror(errno));
    } else if (!S_ISREG(st.st_mode)) {
        strReason = "it is not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > kMaxLanguageFile) {
        strReason.Format("it is larger than %zu bytes", kMaxLanguageFile);
    } else {
        // Read to the end rather than trusting the size: the file may change.
        data.clear();
        char buffer[16384];
        bOk = TRUE;
        for (;;) {
            ssize_t n = read(fd, buffer, sizeof(buffer));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                strReason.Format("it cannot be read (%s)", std::strerror(errno));
                bOk = FALSE;
                break;
            }
            if (n == 0) {
                break;
            }
            data.insert(data.end(), buffer, buffer + n);
            if (data.size() > kMaxLanguageFile) {
                strReason.Format("it is larger than %zu bytes", kMaxLanguageFile);
                bOk = FALSE;
                break;
            }
        }
    }
    close(fd);  // read-only: nothing to lose if close reports an error
    return bOk;
}

}  // namespace

void SetLanguageDirectory(const char* pszDirectory) {
    State().strDirectory = pszDirectory != nullptr ? pszDirectory : "";
}

CString GetLanguageDirectory() {
    const char* pszEnv = std::getenv("FERRY_LANG_DIR");
    if (pszEnv != nullptr && *pszEnv != '\0') {
        return CString(pszEnv);
    }
    return State().strDirectory;
}

CString MapLanguageFileName(const char* pszFileName) {
    CString strName(pszFileName != nullptr ? pszFileName : "");
    int nLength = strName.GetLength();
    if (nLength > 4 && strName.Right(4).CompareNoCase(".DLL") == 0) {
        strName = strName.Left(nLength - 4);
    }
    strName += ".lang";
    return strName;
}

HINSTANCE LoadLanguageLibrary(const char* pszFileName, HINSTANCE hOwnInstance, DWORD* pScratch) {
    (void)pScratch;  // the caller's scratch value carries nothing in either direction
    CLanguageState& state = State();
    state.bUnusable = FALSE;
    // An exception must not leave the module: running out of memory while
    // loading is one more reason to go on in English.
    try {
        CString strShown(pszFileName != nullptr ? pszFileName : "(null)");
        if (!IsPlainFileName(pszFileName)) {
            state.strError.Format("%s: not a plain file name", strShown.GetString());
            return hOwnInstance;
        }
        CString strDirectory = GetLanguageDirectory();
        if (strDirectory.IsEmpty()) {
            state.strError.Format("%s: no language directory is set", strShown.GetString());
            return hOwnInstance;
        }
        CString strPath = strDirectory;
        if (strPath[strPath.GetLength() - 1] != '/') {
            strPath += '/';
        }
        strPath += MapLanguageFileName(pszFileName);

        std::vector<char> data;
        CString strReason;
        BOOL bMissing = FALSE;
        if (!ReadLanguageFile(strPath, data, strReason, bMissing)) {
            state.bUnusable = !bMissing;
            state.strError.Format("%s: %s", strPath.GetString(), strReason.GetString());
            return hOwnInstance;
        }
        auto pLanguage = std::make_unique<CResourceModule>(strShown);
        if (!ParseLanguageFile(data.data(), data.size(), hOwnInstance, *pLanguage, strReason)) {
            state.bUnusable = TRUE;
            state.strError.Format("%s: %s", strPath.GetString(), strReason.GetString());
            return hOwnInstance;
        }
        pLanguage->SetFallback(hOwnInstance);
        state.libraries.push_back(pLanguage.get());
        ++state.nLoads;
        state.strError.Empty();
        return pLanguage.release();
    } catch (const std::bad_alloc&) {
        state.bUnusable = TRUE;
        state.strError = "out of memory while loading the language library";
        return hOwnInstance;
    }
}

int FreeLanguageLibrary(HINSTANCE hLang, HINSTANCE hOwnInstance) {
    CLanguageState& state = State();
    if (hLang == nullptr || hLang == hOwnInstance) {
        return 1;
    }
    if (state.bFailRelease) {
        return 0;
    }
    auto it = std::find(state.libraries.begin(), state.libraries.end(), hLang);
    if (it == state.libraries.end()) {
        return 0;
    }
    state.libraries.erase(it);
    AfxReplaceResourceSource(hLang, hOwnInstance);
    delete hLang;
    return 1;
}

const CString& GetLanguageLibraryError() {
    return State().strError;
}

BOOL LanguageLibraryWasUnusable() {
    return State().bUnusable;
}

int GetLoadedLanguageLibraryCount() {
    return static_cast<int>(State().libraries.size());
}

int GetLanguageLibraryLoadCount() {
    return State().nLoads;
}

void SetFreeLanguageLibraryFailsForTesting(BOOL bFail) {
    State().bFailRelease = bFail;
}
