// The host's settings store and the setting services the module calls.
//
// Settings are texts stored under a section and a key; sections and keys
// compare byte for byte. ISettingsStore is what a host provides: the command
// keeps its settings in its database, tests and a host without one use the
// in-memory store that is installed by default. SetSettingsStore installs a
// store the caller keeps alive (it is not owned) until another is installed.
//
// ReadSettingString, ReadSettingInt and WriteSettingString are the services
// as the module calls them, with NUL-terminated texts, over the installed
// store. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <map>
#include <utility>

#include "platform/base/CString.h"
#include "platform/base/Types.h"

class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;
    // On success stores the value in strValue and returns TRUE; returns FALSE,
    // leaving strValue as it was, when nothing is stored under the key.
    virtual BOOL Read(const CString& strSection, const CString& strKey,
                      CString& strValue) const = 0;
    // Stores the value, replacing any before. Returns TRUE on success.
    virtual BOOL Write(const CString& strSection, const CString& strKey,
                       const CString& strValue) = 0;
};

class CMemorySettingsStore : public ISettingsStore {
public:
    BOOL Read(const CString& strSection, const CString& strKey, CString& strValue) const override;
    BOOL Write(const CString& strSection, const CString& strKey, const CString& strValue) override;

    // Forgets every setting.
    void Clear() { m_values.clear(); }
    int GetCount() const { return static_cast<int>(m_values.size()); }

private:
    // Byte order of section, then key. (The pair's own ordering would compare
    // the strings' addresses through their const char* conversion.)
    struct KeyLess {
        bool operator()(const std::pair<CString, CString>& a,
                        const std::pair<CString, CString>& b) const {
            int nSection = a.first.Compare(b.first);
            return nSection != 0 ? nSection < 0 : a.second.Compare(b.second) < 0;
        }
    };
    std::map<std::pair<CString, CString>, CString, KeyLess> m_values;
};

// Installs pStore (not owned); null installs the default in-memory store.
void SetSettingsStore(ISettingsStore* pStore);
// The installed store; never null.
ISettingsStore* GetSettingsStore();
// The default in-memory store, installed unless another is.
CMemorySettingsStore& GetDefaultSettingsStore();

// Copies the stored value of the key, or pszDefault (null counts as "") when
// none is stored, into pszBuffer, whose capacity in bytes is *pdwSize. It
// never writes more than *pdwSize bytes and, when *pdwSize is at least 1,
// always terminates the text. A value that does not fit is cut to at most
// *pdwSize - 1 bytes, and never inside a double-byte character of the ANSI
// code page (a lead byte that ends the value with no trail byte, half a
// character, is dropped too; see ValidateNumberDec). A null pszSection or pszKey finds nothing.
// *pdwSize is read, not changed. Returns the number of bytes copied, without the NUL; 0 (with
// nothing written) when pszBuffer or pdwSize is null or *pdwSize is 0.
DWORD ReadSettingString(const char* pszSection, const char* pszKey, char* pszBuffer, DWORD* pdwSize,
                        const char* pszDefault);

// Reads the key as a decimal integer: optional blanks (spaces or tabs), an
// optional sign, digits, optional blanks, and nothing else. A value that is
// not such an integer, or does not fit an int, counts as absent. Stores the
// value, or nDefault when it is absent, in *pnValue (when not null) and
// returns the same number.
int ReadSettingInt(const char* pszSection, const char* pszKey, int* pnValue, int nDefault);

// Stores pszValue under the key. Returns 1 on success; 0 when an argument is
// null or the store fails.
int WriteSettingString(const char* pszSection, const char* pszKey, const char* pszValue);

FERRY_END_EXPORTS
