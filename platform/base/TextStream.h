// Text-mode streams: the stand-in for the C runtime's text mode.
//
// A stream opened here reads CR LF as LF and writes every LF as CR LF; all
// other bytes, a lone CR and byte 26 included, pass unchanged. The result is a
// plain FILE*, so the field reader and the writers keep taking a FILE*, and it
// is closed with fclose. The stream has a 64 KiB buffer and cannot seek.
//
// Errors are stdio's: a failed read sets the error indicator and reads as the
// end of the file; a failed write (a full disk) shows in the result of the
// fwrite or fflush that reached it, in ferror, and again in fclose. After a
// failure the stream stays failed. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstdio>

// Opens pszPath in text mode. pszMode is "r" (read) or "w" (create or cut to
// zero length, then write). On success returns the stream; on failure returns
// null with errno set: EINVAL for a bad mode or a null argument, EISDIR for a
// directory, otherwise open(2)'s.
FILE* OpenTextStream(const char* pszPath, const char* pszMode);

// Told, after each raw read of a stream opened for reading, how many bytes of
// the file have been read and the file's size at open (-1 when unknown), so a
// host can show how far a long read has come. Called once per buffer (64
// KiB), not per byte. Null (the default) for none; pContext is passed back.
typedef void (*TextStreamReadProgress)(void* pContext, long long nRead, long long nSize);
void SetTextStreamReadProgress(TextStreamReadProgress pfnProgress, void* pContext);
FERRY_END_EXPORTS
