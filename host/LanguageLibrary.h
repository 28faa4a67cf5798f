// The host's language-library service: finding, loading and releasing the
// language library that the module asks for by name.
//
// A language library here is a language file (platform/base/LanguageFile.h,
// resources/LANGUAGE-FORMAT.md) in the language directory. The directory is
// the environment variable FERRY_LANG_DIR when it is set and not empty, else
// the one the host gave SetLanguageDirectory, else there is none. The name the
// module asks for maps to a file name by replacing a final ".DLL" (in any
// case) with ".lang", or by appending ".lang" when it has no such ending:
// "FERRYLANG.DLL" is the file FERRYLANG.lang.
//
// A loaded library is a new CResourceModule whose fallback is the module's own
// instance, so that what the file lacks comes from the English set. This
// service owns the libraries it loaded until FreeLanguageLibrary releases
// them. Why the last load returned the own instance is kept for the host
// (GetLanguageLibraryError). UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/CString.h"
#include "platform/base/Resource.h"
#include "platform/base/Types.h"

// Finds pszFileName in the language directory and loads it. pScratch is not
// used (it may be null). On success returns the new language module, with
// hOwnInstance as its fallback, and empties the error text. When there is no
// language directory, no such file, the name is not a plain file name (empty,
// ".", "..", or holding a '/'), the file is not a regular file, cannot be read
// or is larger than kMaxLanguageFile, or is malformed or refers to a dialog or
// control the own instance lacks, returns hOwnInstance and keeps the reason.
HINSTANCE LoadLanguageLibrary(const char* pszFileName, HINSTANCE hOwnInstance, DWORD* pScratch);

// Releases hLang, a module that LoadLanguageLibrary returned. Every
// registration of hLang in the chain of resource sources is pointed at
// hOwnInstance first, so that none is left naming the released module.
// Returns nonzero when hLang is no longer held: it was released, or it was
// hOwnInstance or null and there was nothing to release. Returns 0, and
// releases nothing, for a module this service did not load, or when a test has
// made releases fail.
int FreeLanguageLibrary(HINSTANCE hLang, HINSTANCE hOwnInstance);

// Sets the directory the host keeps language files in; null or "" for none.
// FERRY_LANG_DIR, when set, takes precedence.
void SetLanguageDirectory(const char* pszDirectory);
// The directory LoadLanguageLibrary searches now, or "" for none.
CString GetLanguageDirectory();
// The file name that the library name pszFileName maps to ("FERRYLANG.lang").
CString MapLanguageFileName(const char* pszFileName);

// Why the last LoadLanguageLibrary returned the own instance; "" after a load
// that succeeded (and before any load).
const CString& GetLanguageLibraryError();
// TRUE when the last LoadLanguageLibrary found a file under the name and
// could not use it (unreadable, not a regular file, too large, malformed);
// FALSE after a load that succeeded, or found no directory or no file, which
// is the ordinary way to run in English.
BOOL LanguageLibraryWasUnusable();
// How many loaded libraries are held (loaded and not yet released).
int GetLoadedLanguageLibraryCount();
// How many times a library has been loaded in this process.
int GetLanguageLibraryLoadCount();

// Test seam: while bFail is TRUE, FreeLanguageLibrary releases nothing and
// returns 0.
void SetFreeLanguageLibraryFailsForTesting(BOOL bFail);

FERRY_END_EXPORTS
