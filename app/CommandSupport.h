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
// The same for the end of a job the person cancelled (a front end that
// shows outcomes need not show this one: the person knows).
void ReportCancel(const char* pszReason);
// Prints a result of the command (a count, a summary, a report line) on
// stdout, as printf does.
void PrintResult(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

// What a command reports, as a front end that shows it elsewhere as well
// hears it (the desktop's outcome box, app/desktop/OutcomeBox.h): each
// error, notice and result as given, without the "ferry: " and before any
// terminal conversion (ANSI text; a result may hold several lines).
class IReportListener {
public:
    enum Kind { ReportedError, ReportedNotice, ReportedResult, ReportedCancel };
    virtual ~IReportListener() = default;
    virtual void OnReport(Kind nKind, const CString& strText) = 0;
};
// Installs pListener (null: none; not owned) and returns the previous one.
IReportListener* SetReportListener(IReportListener* pListener);
// Tells the installed listener, if any.
void TellReportListener(IReportListener::Kind nKind, const CString& strText);
// The extension of the file's name (after its last dot, without it), or
// empty when the name has none or only begins with a dot.
CString FileExtension(const CString& strPath);
// "record" or "records" for the address table (bAddress), "memo" or
// "memos" for the memo table, as nCount asks.
const char* CountedNoun(bool bAddress, int nCount);
