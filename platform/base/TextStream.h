// Text-mode streams: the stand-in for the C runtime's text mode.
//
// A stream opened here reads CR LF as LF and writes every LF as CR LF; all
// other bytes, a lone CR and byte 26 included, pass unchanged. The result is a
// plain FILE*, so the field reader and the writers keep taking a FILE*, and it
// is closed with fclose. The stream has a 64 KiB buffer.
#pragma once

#include <cstdio>

// Opens pszPath in text mode. pszMode is "r" (read) or "w" (create or cut to
// zero length, then write). On success returns the stream; on failure returns
// null with errno set, and for a bad mode errno is EINVAL.
FILE* OpenTextStream(const char* pszPath, const char* pszMode);
