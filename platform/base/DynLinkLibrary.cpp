// The extension-module registration.
#include "platform/base/DynLinkLibrary.h"

#include <algorithm>
#include <vector>

namespace {

// Never destroyed: libraries are made from the shared library's constructor
// and may outlive every static object of the process.
std::vector<CDynLinkLibrary*>& Libraries() {
    static std::vector<CDynLinkLibrary*>* s_pLibraries = new std::vector<CDynLinkLibrary*>();
    return *s_pLibraries;
}

}  // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
    if (hModule == nullptr) {
        return FALSE;
    }
    state.hModule = hModule;
    state.hResource = hModule;
    state.bInitialized = TRUE;
    for (CDynLinkLibrary* pLibrary : Libraries()) {
        if (pLibrary->GetState() == &state) {
            AfxSetResourceSourceFor(pLibrary, hModule);
        }
    }
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll) {
    state.bInitialized = FALSE;
    if (!bAll) {
        return;
    }
    std::vector<CDynLinkLibrary*> doomed;
    for (CDynLinkLibrary* pLibrary : Libraries()) {
        if (pLibrary->GetState() == &state) {
            doomed.push_back(pLibrary);
        }
    }
    for (CDynLinkLibrary* pLibrary : doomed) {
        delete pLibrary;
    }
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state) : m_pState(&state) {
    AfxAddResourceSourceFor(this, state.hResource);
    try {
        Libraries().push_back(this);
    } catch (...) {
        // A library the list does not know would be neither retargeted nor
        // deleted: take the registration back and let the allocation fail.
        AfxRemoveResourceSourceFor(this);
        throw;
    }
}

CDynLinkLibrary::~CDynLinkLibrary() {
    AfxRemoveResourceSourceFor(this);
    std::vector<CDynLinkLibrary*>& libraries = Libraries();
    libraries.erase(std::remove(libraries.begin(), libraries.end(), this), libraries.end());
}

HMODULE CDynLinkLibrary::GetResourceHandle() const {
    return AfxGetResourceSourceFor(this);
}

int AfxGetDynLinkLibraryCount(const AFX_EXTENSION_MODULE& state) {
    return static_cast<int>(
        std::count_if(Libraries().begin(), Libraries().end(),
                      [&state](const CDynLinkLibrary* p) { return p->GetState() == &state; }));
}
