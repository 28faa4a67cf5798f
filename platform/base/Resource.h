// Resource modules and the process-wide chain of resource sources.
//
// A CResourceModule is what an HINSTANCE names: a set of resources by number
// (strings here; the other kinds are added beside them). The module's own
// English set is one; a language library loaded from a file is another, whose
// fallback is the English set, so that a number the language file lacks still
// resolves. Registering a module (what CDynLinkLibrary does) appends it to the
// chain; every lookup walks the chain from the first registration and takes the
// first module that has the number, asking each module's fallback after it.
//
// The chain does not own the modules. UI thread only.
#pragma once

#include <map>
#include <memory>

#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CResourceModule {
public:
    explicit CResourceModule(const char* pszName);
    virtual ~CResourceModule();

    const CString& GetName() const { return m_strName; }

    // Adds or replaces string nID.
    void SetString(UINT nID, const CString& strText);
    // The text of string nID in this module alone, or null.
    const CString* FindOwnString(UINT nID) const;
    // The text in this module, else in its fallback chain, or null.
    const CString* FindString(UINT nID) const;
    size_t GetStringCount() const { return m_strings.size(); }

    // Not owned; must outlive this module's lookups. Null for none.
    void SetFallback(const CResourceModule* pFallback) { m_pFallback = pFallback; }
    const CResourceModule* GetFallback() const { return m_pFallback; }

private:
    CString m_strName;
    std::map<UINT, CString> m_strings;
    const CResourceModule* m_pFallback = nullptr;
};

typedef CResourceModule* HINSTANCE;
typedef CResourceModule* HMODULE;

// Appends hModule to the chain of resource sources (a module may appear more
// than once: each registration counts).
void AfxAddResourceSource(HINSTANCE hModule);
// Removes the last registration of hModule; returns FALSE when it has none.
BOOL AfxRemoveResourceSource(HINSTANCE hModule);
// Removes every registration of hModule.
void AfxRemoveAllResourceSources(HINSTANCE hModule);
// How many registrations the chain holds.
int AfxGetResourceSourceCount();
// The registration at nIndex (0 = first), or null.
HINSTANCE AfxGetResourceSource(int nIndex);

// The text of string nID from the first registered module that has it, or null.
const CString* AfxFindStringResource(UINT nID);
