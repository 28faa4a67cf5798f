#include "importui/FieldOrder.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/CurrentUser.h"
#include "host/Settings.h"
#include "import/GetImportFields.h"

namespace {

// One signed decimal number as "%d" reads it: blanks, an optional sign,
// digits. Returns false when no digit came or the value does not fit an int.
// strtol rather than sscanf because sscanf's result is undefined for numbers
// out of range, and such numbers must leave the field alone.
bool ReadInt(const char* psz, int& nValue, const char*& pszEnd) {
    errno = 0;
    char* pEnd = nullptr;
    const long nRead = strtol(psz, &pEnd, 10);
    if (pEnd == psz) {
        return false;
    }
    if (errno == ERANGE || nRead < INT_MIN || nRead > INT_MAX) {
        return false;
    }
    nValue = static_cast<int>(nRead);
    pszEnd = pEnd;
    return true;
}

}  // namespace

CString BuildFieldOrder(const CGetImportFields& engine) {
    CString strOrder;
    const int nCount = engine.GetFieldCount();
    for (int i = 0; i < nCount; ++i) {
        const ImportFlds* pField = engine.GetField(i);
        if (pField == nullptr) {
            continue;
        }
        CString strItem;
        strItem.Format("%d,%d", pField->m_nSortPosition, pField->m_nSkip);
        if (i > 0) {
            strOrder += '|';
        }
        strOrder += strItem;
    }
    return strOrder;
}

std::vector<CString> SplitFieldOrder(const CString& strOrder) {
    std::vector<CString> items;
    const char* psz = strOrder.GetString();
    const size_t nLength = strlen(psz);
    size_t nStart = 0;
    while (nStart < nLength) {
        while (nStart < nLength && psz[nStart] == '|') {
            ++nStart;
        }
        size_t nEnd = nStart;
        while (nEnd < nLength && psz[nEnd] != '|') {
            ++nEnd;
        }
        if (nEnd > nStart) {
            items.emplace_back(psz + nStart, static_cast<int>(nEnd - nStart));
        }
        nStart = nEnd;
    }
    return items;
}

BOOL ParseFieldOrderItem(const CString& strItem, int& nColumn, int& nSkip, int* pnEnd) {
    // The item is data: it is read here, never handed to a format function.
    const char* psz = strItem.GetString();
    int nFirst = 0;
    int nSecond = 0;
    const char* pszAfter = nullptr;
    if (!ReadInt(psz, nFirst, pszAfter) || *pszAfter != ',') {
        return FALSE;
    }
    if (!ReadInt(pszAfter + 1, nSecond, pszAfter)) {
        return FALSE;
    }
    nColumn = nFirst;
    nSkip = nSecond;
    if (pnEnd != nullptr) {
        *pnEnd = static_cast<int>(pszAfter - psz);
    }
    return TRUE;
}

void ApplyFieldOrder(CGetImportFields& engine, const CString& strOrder) {
    const int nCount = engine.GetFieldCount();
    const char* psz = strOrder.GetString();
    const size_t nLength = strlen(psz);
    size_t nStart = 0;
    int nField = 0;
    // Walks the text once and stops at the last field, so a huge value costs
    // no more than its items up to there.
    while (nStart < nLength && nField < nCount) {
        while (nStart < nLength && psz[nStart] == '|') {
            ++nStart;
        }
        size_t nEnd = nStart;
        while (nEnd < nLength && psz[nEnd] != '|') {
            ++nEnd;
        }
        if (nEnd == nStart) {
            break;
        }
        const CString strItem(psz + nStart, static_cast<int>(nEnd - nStart));
        int nColumn = 0;
        int nSkip = 0;
        ImportFlds* pField = engine.GetField(nField);
        if (pField != nullptr && ParseFieldOrderItem(strItem, nColumn, nSkip)) {
            pField->m_nSortPosition = nColumn;
            pField->m_nSkip = nSkip;
        }
        ++nField;
        nStart = nEnd;
    }
}

CString FieldOrderKey(int nUser) {
    CString strKey;
    strKey.Format("%d_", nUser);
    CString strName;
    strName.LoadString(4013);
    return strKey + strName;
}

CString FieldOrderSection(AppID appId) {
    return appId == AppAddress ? CString("Address Book") : CString("Memo Pad");
}

BOOL LoadSavedFieldOrder(CGetImportFields& engine, AppID appId) {
    const int32_t nUser = QueryCurrentUser();
    if (nUser == 0) {
        return FALSE;
    }
    char buffer[261];
    buffer[0] = '\0';
    DWORD dwSize = sizeof buffer;
    // The result is not needed: the buffer holds the value or the default.
    ReadSettingString(FieldOrderSection(appId), FieldOrderKey(nUser), buffer, &dwSize, "");
    buffer[sizeof buffer - 1] = '\0';
    if (buffer[0] == '\0') {
        return FALSE;
    }
    ApplyFieldOrder(engine, CString(buffer));
    return TRUE;
}

void SaveFieldOrder(const CGetImportFields& engine, AppID appId) {
    const int32_t nUser = QueryCurrentUser();
    if (nUser == 0) {
        return;
    }
    // A store that fails to write loses only the arrangement; nothing to tell.
    WriteSettingString(FieldOrderSection(appId), FieldOrderKey(nUser), BuildFieldOrder(engine));
}

namespace {

CString HeaderKey(int nUser) {
    return FieldOrderKey(nUser) + " Header";
}

CString SavedOrderHeader(AppID appId);

}  // namespace

CString HeaderRowDigest(const CStringArray* pHeader) {
    if (pHeader == nullptr) {
        return CString();
    }
    // FNV-1a over the values, each ended by a byte no value holds here.
    uint64_t nHash = 14695981039346656037ull;
    for (int i = 0; i < pHeader->GetSize(); ++i) {
        const CString& strValue = pHeader->GetAt(i);
        for (int k = 0; k < strValue.GetLength(); ++k) {
            nHash = (nHash ^ static_cast<unsigned char>(strValue[k])) * 1099511628211ull;
        }
        nHash = (nHash ^ 0x1F) * 1099511628211ull;
    }
    CString strDigest;
    strDigest.Format("%d:%016llx", pHeader->GetSize(), static_cast<unsigned long long>(nHash));
    return strDigest;
}

void SaveOrderHeader(const CStringArray* pHeader, AppID appId) {
    const int32_t nUser = QueryCurrentUser();
    if (nUser == 0) {
        return;
    }
    WriteSettingString(FieldOrderSection(appId), HeaderKey(nUser), HeaderRowDigest(pHeader));
}

namespace {

CString SavedOrderHeader(AppID appId) {
    const int32_t nUser = QueryCurrentUser();
    if (nUser == 0) {
        return CString();
    }
    char buffer[64];
    buffer[0] = '\0';
    DWORD dwSize = sizeof buffer;
    ReadSettingString(FieldOrderSection(appId), HeaderKey(nUser), buffer, &dwSize, "");
    buffer[sizeof buffer - 1] = '\0';
    return CString(buffer);
}

}  // namespace

bool SavedOrderIsForHeader(const CStringArray& header, AppID appId) {
    const CString strSaved = SavedOrderHeader(appId);
    return !strSaved.IsEmpty() && HeaderRowDigest(&header) == strSaved;
}

bool SavedOrderHasHeader(AppID appId) {
    return !SavedOrderHeader(appId).IsEmpty();
}
