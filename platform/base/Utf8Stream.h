// A write stream that turns the system's ANSI code page (1252 or 932) into
// UTF-8 on its way to another stream, for exports read by today's programs.
//
// Every byte written is taken as text of the ANSI page (AnsiText.h converts
// it); a double-byte character split between two writes is joined. The
// returned stream borrows the target: fclose of it flushes into the target
// and leaves the target open. A failed write to the target shows in the
// fwrite, fflush or fclose of the returned stream. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstdio>

// Returns the stream, or null with errno set when it cannot be made.
FILE* OpenUtf8WriteStream(FILE* pTarget);

FERRY_END_EXPORTS
