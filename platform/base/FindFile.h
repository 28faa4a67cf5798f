// Directory search in the manner of FindFirstFileA, FindNextFileA and FindClose.
//
// A search is opened on a pattern "dir/name", where the name part may hold the
// wildcards '*' (any run of bytes, none included) and '?' (exactly one byte),
// and "*.*" matches every name as it does on the original platform. The name
// is matched without regard to the case of ASCII letters, so "*.csv" finds
// "A.CSV". Directory entries are read once, when the search opens: "." and
// ".." are left out, and so are entries that are neither regular files nor
// directories once symbolic links are followed (pipes, sockets and devices,
// which would hang or mislead a reader). An entry whose type cannot be learnt
// (a dangling link, a folder without search permission) is kept as a plain
// file, so that opening it fails where the caller can report it. Names too long
// for cFileName are skipped rather than cut. The matches are yielded in byte
// order of their names, so a scan is repeatable.
//
// The handle owns the search state; FindClose frees it. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"

#ifndef MAX_PATH
#define MAX_PATH 260
#endif

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;  // FILE_ATTRIBUTE_DIRECTORY or FILE_ATTRIBUTE_NORMAL
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    char cFileName[MAX_PATH];  // the name alone, without the directory; NUL-terminated
};

struct CFindState;
typedef CFindState* HFINDFILE;
inline constexpr HFINDFILE INVALID_FIND_HANDLE = nullptr;

// Opens a search on pszPattern and fills *pData with the first match. On
// success returns the search handle. On failure returns INVALID_FIND_HANDLE
// with errno set: the directory's open error (ENOENT for a missing one), ENOENT
// when nothing matches, EINVAL for a null or empty pattern or name part.
HFINDFILE FindFirstFileA(const char* pszPattern, WIN32_FIND_DATAA* pData);

// Fills *pData with the next match and returns TRUE; returns FALSE when the
// matches are used up (errno ENOENT) or the handle is invalid (errno EBADF).
BOOL FindNextFileA(HFINDFILE hFind, WIN32_FIND_DATAA* pData);

// Ends the search and frees its state. Returns FALSE for an invalid handle.
BOOL FindClose(HFINDFILE hFind);

// TRUE when pszName matches the wildcard pattern pszPattern ('*' and '?',
// ASCII letters folded). Exposed for tests and for the file dialog's filters.
BOOL MatchFindPattern(const char* pszPattern, const char* pszName);

FERRY_END_EXPORTS
