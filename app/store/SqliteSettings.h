// CSqliteSettings: the host's settings store (host/Settings.h) over the
// settings the command loaded from its database. Reads come from the loaded
// values; writes change them in memory and are remembered, so that the
// command saves them with everything else in its one transaction
// (CStore::SaveChanges) or not at all. One thread.
#pragma once

#include "app/store/Store.h"
#include "host/Settings.h"

class CSqliteSettings : public ISettingsStore {
public:
    BOOL Read(const CString& strSection, const CString& strKey, CString& strValue) const override;
    BOOL Write(const CString& strSection, const CString& strKey, const CString& strValue) override;

    // The values as loaded; filled by CStore::LoadSettings.
    CSettingsMap& GetValues() { return m_values; }
    // The values written since the load.
    const CSettingsMap& GetChanged() const { return m_changed; }

private:
    CSettingsMap m_values;
    CSettingsMap m_changed;
};
