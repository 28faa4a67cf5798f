// The module's start and end.
#include "module/ModuleEntry.h"

#include <cstdlib>
#include <new>

#include "host/LanguageLibrary.h"
#include "resources/EnglishResources.h"
#include "textio/ControlCharSet.h"

namespace {

struct CModuleState {
    int nAttachCount = 0;
    HINSTANCE hOwnInstance = nullptr;
    HINSTANCE hResource = nullptr;
    AFX_EXTENSION_MODULE extension;
    BOOL bFailAllocation = FALSE;
};

// Never destroyed: the entry runs from the library's constructor and
// destructor, before and after the process's static objects.
CModuleState& State() {
    static CModuleState* s_pState = new CModuleState();
    return *s_pState;
}

// Set when the process has begun to exit: the static objects of the process
// are destroyed before the library's destructor runs then.
bool s_bProcessExiting = false;

void OnProcessExit() {
    s_bProcessExiting = true;
}

void NewLibrary() {
    CModuleState& state = State();
    if (state.bFailAllocation) {
        return;
    }
    // The library registers itself and is kept in the class library's list;
    // the module never deletes it. A failed allocation is ignored.
    try {
        (void)new (std::nothrow) CDynLinkLibrary(state.extension);
    } catch (const std::bad_alloc&) {
    }
}

void Attach(HINSTANCE hInstance) {
    CModuleState& state = State();
    if (state.nAttachCount == 0) {
        state.hOwnInstance = hInstance;
        DWORD dwScratch = 0;
        state.hResource = LoadLanguageLibrary(FERRY_LANGUAGE_LIBRARY, hInstance, &dwScratch);
    }
    ++state.nAttachCount;
    // The resource handle, not the own instance: every lookup of the module
    // goes to the language library first.
    AfxInitExtensionModule(state.extension, state.hResource);
    NewLibrary();
}

void Detach() {
    CModuleState& state = State();
    if (state.nAttachCount == 0) {
        return;  // nothing attached: a count below zero would never load again
    }
    AfxTermExtensionModule(state.extension);
    --state.nAttachCount;
    if (state.nAttachCount == 0) {
        if (FreeLanguageLibrary(state.hResource, state.hOwnInstance) != 0) {
            state.hResource = state.hOwnInstance;
        }
    }
}

}  // namespace

BOOL FerryModuleEntry(HINSTANCE hInstance, DWORD dwReason) {
    if (dwReason == DLL_PROCESS_ATTACH) {
        Attach(hInstance);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        Detach();
    }
    return 1;
}

extern "C" __attribute__((visibility("default"))) void InitFerry5DLL() {
    NewLibrary();
}

int FerryGetAttachCount() {
    return State().nAttachCount;
}

HINSTANCE FerryGetOwnInstance() {
    return State().hOwnInstance;
}

HINSTANCE FerryGetResourceHandle() {
    return State().hResource;
}

AFX_EXTENSION_MODULE& FerryGetExtensionModule() {
    return State().extension;
}

HINSTANCE FerryGetEnglishResources() {
    static HINSTANCE s_hEnglish = FerryCreateEnglishResources();
    return s_hEnglish;
}

void FerrySetLibraryAllocationFailsForTesting(BOOL bFail) {
    State().bFailAllocation = bFail;
}

namespace {

__attribute__((constructor)) void FerryModuleStart() {
    BuildControlCharSet();
    // Failing to register only means the destructor cannot tell exit from
    // unloading; it then leaves ControlCharSet to its own destructor.
    if (std::atexit(OnProcessExit) != 0) {
        s_bProcessExiting = true;
    }
    FerryModuleEntry(FerryGetEnglishResources(), DLL_PROCESS_ATTACH);
}

__attribute__((destructor)) void FerryModuleEnd() {
    FerryModuleEntry(FerryGetOwnInstance(), DLL_PROCESS_DETACH);
    // At process exit ControlCharSet has already been destroyed as a static
    // object; only an unload (dlclose) comes here before that.
    if (!s_bProcessExiting) {
        DestroyControlCharSet();
    }
}

}  // namespace
