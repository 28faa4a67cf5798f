/*
 * Gives the module string and integer settings on top of a replaceable store. A read or write goes
 * to whatever GetSettingsStore returns at that moment, so installing another store redirects the
 * next call without moving values across. Reads start from the caller's default and let a stored
 * value override it, cutting strings to the buffer and parsing integers strictly.
 */
#include "host/Settings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "host/LocaleKit.h"

namespace {

ISettingsStore* g_pSettingsStore = nullptr;

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

// A stored integer as ReadSettingInt documents it; false for anything else.
bool ParseInt(const CString& strText, int& nValue) {
    const char* psz = strText.GetString();
    // A NUL inside the value would hide what follows it from strtol.
    if (static_cast<int>(strlen(psz)) != strText.GetLength()) {
        return false;
    }
    while (IsBlank(*psz)) {
        ++psz;
    }
    const char* pszDigits = (*psz == '+' || *psz == '-') ? psz + 1 : psz;
    // Refuses an empty or all-blank value, which strtol would turn into 0, and a newline before
    // the digits, which strtol would skip.
    if (*pszDigits < '0' || *pszDigits > '9') {
        return false;
    }
    // strtol does not clear errno on success, so an old ERANGE would reject a good number.
    errno = 0;
    char* pszEnd = nullptr;
    long lValue = strtol(psz, &pszEnd, 10);
    // Both tests are needed: 2147483648 sets ERANGE where long has 32 bits, but fits a 64-bit long
    // and then exceeds INT_MAX.
    if (errno == ERANGE || lValue < INT_MIN || lValue > INT_MAX) {
        return false;
    }
    while (IsBlank(*pszEnd)) {
        ++pszEnd;
    }
    if (*pszEnd != '\0') {
        return false;
    }
    nValue = static_cast<int>(lValue);
    return true;
}

}  // namespace

BOOL CMemorySettingsStore::Read(const CString& strSection, const CString& strKey,
                                CString& strValue) const {
    auto it = m_values.find(std::make_pair(strSection, strKey));
    if (it == m_values.end()) {
        return FALSE;
    }
    strValue = it->second;
    return TRUE;
}

BOOL CMemorySettingsStore::Write(const CString& strSection, const CString& strKey,
                                 const CString& strValue) {
    m_values[std::make_pair(strSection, strKey)] = strValue;
    return TRUE;
}

CMemorySettingsStore& GetDefaultSettingsStore() {
    static CMemorySettingsStore s_store;
    return s_store;
}

void SetSettingsStore(ISettingsStore* pStore) {
    g_pSettingsStore = pStore;
}

ISettingsStore* GetSettingsStore() {
    return g_pSettingsStore != nullptr ? g_pSettingsStore : &GetDefaultSettingsStore();
}

DWORD ReadSettingString(const char* pszSection, const char* pszKey, char* pszBuffer, DWORD* pdwSize,
                        const char* pszDefault) {
    if (pszBuffer == nullptr || pdwSize == nullptr || *pdwSize == 0) {
        return 0;
    }
    // Read leaves strValue alone when it finds nothing, so the default loaded here survives a
    // miss.
    CString strValue(pszDefault != nullptr ? pszDefault : "");
    if (pszSection != nullptr && pszKey != nullptr) {
        GetSettingsStore()->Read(pszSection, pszKey, strValue);
    }
    // The cut keeps whole double-byte characters; room is left for the NUL.
    DWORD dwRoom = *pdwSize - 1;
    // A plain cast of a huge size could turn negative, and ValidateNumberDec would then keep
    // nothing.
    int nLimit = dwRoom > static_cast<DWORD>(INT_MAX) ? INT_MAX : static_cast<int>(dwRoom);
    int nCopy = ValidateNumberDec(strValue.GetString(), nLimit);
    memcpy(pszBuffer, strValue.GetString(), static_cast<size_t>(nCopy));
    // For "abcdef" and a size of 5, nLimit is 4: four bytes are copied and the NUL takes index 4.
    pszBuffer[nCopy] = '\0';
    return static_cast<DWORD>(nCopy);
}

int ReadSettingInt(const char* pszSection, const char* pszKey, int* pnValue, int nDefault) {
    int nValue = nDefault;
    CString strValue;
    if (pszSection != nullptr && pszKey != nullptr &&
        GetSettingsStore()->Read(pszSection, pszKey, strValue)) {
        int nParsed;
        if (ParseInt(strValue, nParsed)) {
            nValue = nParsed;
        }
    }
    if (pnValue != nullptr) {
        *pnValue = nValue;
    }
    return nValue;
}

int WriteSettingString(const char* pszSection, const char* pszKey, const char* pszValue) {
    if (pszSection == nullptr || pszKey == nullptr || pszValue == nullptr) {
        return 0;
    }
    return GetSettingsStore()->Write(pszSection, pszKey, pszValue) ? 1 : 0;
}
