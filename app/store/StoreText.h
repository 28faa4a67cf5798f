// Where the host's text meets the store's: the host keeps its text as bytes
// in its ANSI code page (platform/base/CodePage.h), the store keeps UTF-8,
// which is what SQLite's TEXT is and what the sqlite3 shell and every other
// SQLite tool show. Every text of a record, a category or a label crosses
// here, in both directions; nothing else of the store converts.
//
// A host text that is no text of its page (bytes a double-byte page does not
// define, or invalid UTF-8 under the UTF-8 page) cannot become UTF-8 without
// loss: it is stored as a BLOB of its bytes instead, and read back as they
// are, so the host always gets its bytes back. The settings and the import
// log's file names and times are not host text and do not come here.
//
// The converters (ICU's, for the two legacy pages 1252 and 932) are owned
// here, one set for each thread that converts, and live to the end of that
// thread. Any thread.
#pragma once

#include <string>

#include "platform/base/CString.h"
#include "platform/base/Types.h"

namespace store_detail {

// A value as the store keeps it: nType is SQLITE_TEXT (UTF-8) or SQLITE_BLOB
// (bytes that are no text), at p for n bytes.
struct CStoredText {
    int nType;
    const char* p;
    int n;
};

// The stored form of the nLength bytes at pch, text of the host's ANSI page.
// Points at pch itself when nothing needs converting (ASCII, or the host's
// page is UTF-8), else at strBuffer, which then holds the UTF-8; either must
// stay unchanged while the result is used.
CStoredText ToStoredText(const char* pch, int nLength, std::string& strBuffer);

// The host's text for a stored value of SQLite type nType (n bytes at p):
// TEXT is converted from UTF-8 into the host's page (a character the page
// lacks becomes '?'), anything else comes back byte for byte. Replaces str,
// reusing its buffer when the bytes fit.
void FromStoredText(int nType, const void* p, int n, CString& str);

// The stored form of bytes that a database of schema version 4 or older
// holds: text of code page nPage (1252 or 932), as the previous versions
// stored every text. Bytes that are no text of that page stay a BLOB.
CStoredText FromLegacyText(UINT nPage, const char* pch, int nLength, std::string& strBuffer);

// The code page of the texts in a database of schema version 4 or older,
// which did not record it: the host's page when it is one of the legacy
// pages (a user who ran with 932 still does), else 1252, the default of
// those versions.
UINT LegacyCodePage();

}  // namespace store_detail
