// What every command of ferry shares: the exit statuses, the one-line error
// report and a few words the messages are made of. Plain functions; one
// thread.
#pragma once

#include "platform/base/CString.h"

// Exit statuses.
enum ExitStatus {
    ExitOK = 0,
    ExitFailed = 1,  // nothing was changed
    ExitUsage = 2,   // the command line is wrong
    ExitPartial =
        3,  // the import stopped early (table full, split declined); what it added is saved
};

// Writes "ferry: " and the reason, on one line, to stderr.
void ReportError(const char* pszReason);
// The extension of the file's name (after its last dot, without it), or
// empty when the name has none or only begins with a dot.
CString FileExtension(const CString& strPath);
// "record" or "records" for the address table (bAddress), "memo" or
// "memos" for the memo table, as nCount asks.
const char* CountedNoun(bool bAddress, int nCount);
