#include "platform/base/FindFile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

struct CFindState {
    std::vector<WIN32_FIND_DATAA> m_matches;
    size_t m_nNext = 0;
};

namespace {

char FoldAscii(char ch) {
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// Fills the attributes and size of the entry at strPath. Returns false for an
// entry the search leaves out (neither a regular file nor a directory).
bool DescribeEntry(const std::string& strPath, WIN32_FIND_DATAA& data) {
    struct stat st;
    data.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    data.nFileSizeHigh = 0;
    data.nFileSizeLow = 0;
    if (stat(strPath.c_str(), &st) != 0) {
        // Its type is unknown; a later open will say what is wrong with it.
        return true;
    }
    if (S_ISDIR(st.st_mode)) {
        data.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
        return true;
    }
    if (!S_ISREG(st.st_mode)) {
        return false;
    }
    uint64_t nSize = static_cast<uint64_t>(st.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(nSize >> 32);
    data.nFileSizeLow = static_cast<DWORD>(nSize & 0xffffffffu);
    return true;
}

}  // namespace

BOOL MatchFindPattern(const char* pszPattern, const char* pszName) {
    if (pszPattern == nullptr || pszName == nullptr) {
        return FALSE;
    }
    if (std::strcmp(pszPattern, "*.*") == 0) {
        return TRUE;
    }
    // Greedy match with one backtrack point, the last '*' seen: at most
    // pattern length times name length steps, however many stars there are.
    const char* p = pszPattern;
    const char* n = pszName;
    const char* pStar = nullptr;
    const char* nStar = nullptr;
    while (*n != '\0') {
        if (*p == '*') {
            pStar = p++;
            nStar = n;
        } else if (*p != '\0' && (*p == '?' || FoldAscii(*p) == FoldAscii(*n))) {
            ++p;
            ++n;
        } else if (pStar != nullptr) {
            p = pStar + 1;
            n = ++nStar;
        } else {
            return FALSE;
        }
    }
    while (*p == '*') {
        ++p;
    }
    return *p == '\0' ? TRUE : FALSE;
}

HFINDFILE FindFirstFileA(const char* pszPattern, WIN32_FIND_DATAA* pData) {
    if (pszPattern == nullptr || *pszPattern == '\0' || pData == nullptr) {
        errno = EINVAL;
        return INVALID_FIND_HANDLE;
    }
    const char* pszSlash = std::strrchr(pszPattern, '/');
    // Built by one constructor: assigning a literal over the folder part made
    // GCC 12 at -O3 warn of an overlapping copy (-Wrestrict) that cannot happen.
    const std::string strDir = pszSlash == nullptr      ? std::string(".")
                               : pszSlash == pszPattern ? std::string("/")
                                                        : std::string(pszPattern, pszSlash);
    const char* pszName = pszSlash == nullptr ? pszPattern : pszSlash + 1;
    if (*pszName == '\0') {
        errno = EINVAL;
        return INVALID_FIND_HANDLE;
    }

    DIR* pDir = opendir(strDir.c_str());
    if (pDir == nullptr) {
        return INVALID_FIND_HANDLE;  // errno from opendir
    }
    std::vector<WIN32_FIND_DATAA> matches;
    std::string strPrefix = strDir;
    if (strPrefix.back() != '/') {
        strPrefix += '/';
    }
    while (struct dirent* pEntry = readdir(pDir)) {
        const char* pszEntry = pEntry->d_name;
        if (std::strcmp(pszEntry, ".") == 0 || std::strcmp(pszEntry, "..") == 0) {
            continue;
        }
        size_t nLength = std::strlen(pszEntry);
        if (nLength >= sizeof(pData->cFileName)) {
            continue;  // would not fit; a cut name would open another file
        }
        if (!MatchFindPattern(pszName, pszEntry)) {
            continue;
        }
        WIN32_FIND_DATAA data;
        if (!DescribeEntry(strPrefix + pszEntry, data)) {
            continue;
        }
        std::memcpy(data.cFileName, pszEntry, nLength + 1);
        matches.push_back(data);
    }
    // A read error part way through still yields what was read: the caller
    // cannot tell a short listing from a full one anyway, and the entries
    // found are real.
    closedir(pDir);

    if (matches.empty()) {
        errno = ENOENT;
        return INVALID_FIND_HANDLE;
    }
    std::sort(matches.begin(), matches.end(),
              [](const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
                  return std::strcmp(a.cFileName, b.cFileName) < 0;
              });
    CFindState* pState = new CFindState;
    pState->m_matches = std::move(matches);
    *pData = pState->m_matches[0];
    pState->m_nNext = 1;
    return pState;
}

BOOL FindNextFileA(HFINDFILE hFind, WIN32_FIND_DATAA* pData) {
    if (hFind == INVALID_FIND_HANDLE || pData == nullptr) {
        errno = EBADF;
        return FALSE;
    }
    if (hFind->m_nNext >= hFind->m_matches.size()) {
        errno = ENOENT;
        return FALSE;
    }
    *pData = hFind->m_matches[hFind->m_nNext++];
    return TRUE;
}

BOOL FindClose(HFINDFILE hFind) {
    if (hFind == INVALID_FIND_HANDLE) {
        return FALSE;
    }
    delete hFind;
    return TRUE;
}
