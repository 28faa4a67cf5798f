/*
 * Keeps settings in memory by section and key, with writes noted in a second map.
 */
#include "app/store/SqliteSettings.h"

BOOL CSqliteSettings::Read(const CString& strSection, const CString& strKey,
                           CString& strValue) const {
    auto it = m_values.find({strSection, strKey});
    if (it == m_values.end()) {
        return FALSE;
    }
    strValue = it->second;
    return TRUE;
}

BOOL CSqliteSettings::Write(const CString& strSection, const CString& strKey,
                            const CString& strValue) {
    // Both maps, so Read sees the new value at once.
    m_values[{strSection, strKey}] = strValue;
    m_changed[{strSection, strKey}] = strValue;
    return TRUE;
}
