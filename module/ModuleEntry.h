// The module's start and end: the entry the loader calls, the exported
// InitFerry5DLL, and the module-wide state they keep.
//
// When the shared library is loaded, its constructor builds ControlCharSet,
// makes the module's English resource set (its own instance) and calls the
// entry with DLL_PROCESS_ATTACH; when it is unloaded, its destructor calls the
// entry with DLL_PROCESS_DETACH and destroys ControlCharSet. The first attach
// asks the host for the language library "FERRYLANG.DLL"; what it returns (the
// library, or the own instance when there is none) is the resource handle,
// registered in the chain of resource sources so that every resource lookup of
// the process finds the language's texts first and the English ones after.
// The last detach releases the library and puts the resource handle back on
// the own instance.
//
// The state is one per process and lives until the process ends. Tests may
// call the entry directly; they must leave it as they found it (attached once).
// UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/DynLinkLibrary.h"
#include "platform/base/Resource.h"
#include "platform/base/Types.h"

// The name the module asks the host to load its language library by.
#define FERRY_LANGUAGE_LIBRARY "FERRYLANG.DLL"

// The module entry. dwReason DLL_PROCESS_ATTACH attaches (hInstance is kept
// as the own instance at the first attach), DLL_PROCESS_DETACH detaches; any
// other reason does nothing. Always returns 1. A detach while nothing is
// attached does nothing.
BOOL FerryModuleEntry(HINSTANCE hInstance, DWORD dwReason);

// Adds one more registration of the module's resources to the chain of
// resource sources, for a module that searches resources through its own
// chain. Meaningful only while the module is attached. The module never calls
// it itself.
extern "C" void InitFerry5DLL();

// The outstanding attachments.
int FerryGetAttachCount();
// The own instance kept at the first attach; null before it.
HINSTANCE FerryGetOwnInstance();
// Where the module's resources are looked up: the language library while it
// is loaded, else the own instance.
HINSTANCE FerryGetResourceHandle();
// The extension-module state the module's CDynLinkLibrary objects are made on.
AFX_EXTENSION_MODULE& FerryGetExtensionModule();
// The module's built-in English set, made at first use and kept for the life
// of the process; null only when it could not be built. The library's
// constructor attaches with it as the instance handle.
HINSTANCE FerryGetEnglishResources();

// Test seam: while bFail is TRUE, making a CDynLinkLibrary fails as an
// exhausted allocation would (attach and InitFerry5DLL go on without it).
void FerrySetLibraryAllocationFailsForTesting(BOOL bFail);

FERRY_END_EXPORTS
