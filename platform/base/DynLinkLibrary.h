// The class library's extension-module registration, as the module's entry
// uses it: the loader's reason codes, the extension-module state, and
// CDynLinkLibrary, whose every object is one registration of the state's
// resource module in the chain of resource sources (Resource.h).
//
// A CDynLinkLibrary always names its state's current resource module:
// AfxInitExtensionModule points the registrations of every library made on
// the state at the module it is given, so a registration made before a
// language library was replaced never shadows the new one. A library is
// deleted only by AfxTermExtensionModule with bAll, at the end of the process;
// the process-wide list of libraries holds them until then. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/CObject.h"
#include "platform/base/Resource.h"
#include "platform/base/Types.h"

// The loader's reasons for calling a module entry.
#define DLL_PROCESS_DETACH 0u
#define DLL_PROCESS_ATTACH 1u
#define DLL_THREAD_ATTACH 2u
#define DLL_THREAD_DETACH 3u

struct AFX_EXTENSION_MODULE {
    BOOL bInitialized = FALSE;
    HMODULE hModule = nullptr;    // as given to AfxInitExtensionModule
    HMODULE hResource = nullptr;  // where the state's libraries look resources up
};

// Initialises state on hModule, which becomes its resource module, and points
// every library of the state at it. Returns TRUE; FALSE for a null hModule,
// and then nothing changes.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
// Ends the state: it is no longer initialised. Its libraries stay registered
// (they keep naming its resource module) unless bAll is TRUE, which deletes
// them and so removes their registrations.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

class CDynLinkLibrary : public CObject {
public:
    // Registers state's resource module at the end of the chain.
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state);
    // Removes the registration.
    ~CDynLinkLibrary() override;
    CDynLinkLibrary(const CDynLinkLibrary&) = delete;
    CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

    AFX_EXTENSION_MODULE* GetState() const { return m_pState; }
    // The module this library's registration names now.
    HMODULE GetResourceHandle() const;

private:
    AFX_EXTENSION_MODULE* m_pState;
};

// How many libraries exist on state.
int AfxGetDynLinkLibraryCount(const AFX_EXTENSION_MODULE& state);

FERRY_END_EXPORTS
