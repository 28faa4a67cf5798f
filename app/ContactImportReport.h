// What the imports of contact files (vCard, LDIF) say about a read and a
// save, given once with the words and result codes of the file's kind
// (CContactFileWords), so that both imports report alike: the table and
// options they refuse, the reader's messages and why nothing was imported,
// the preview's counts, and what the save left out or changed.
//
// Plain functions on a borrowed outcome; the words are static strings.
// One thread.
#pragma once

#include "app/cli/Requests.h"
#include "import/ImportOutcome.h"
#include "platform/base/CString.h"

// The words and reader result codes of one kind of contact file.
struct CContactFileWords {
    int nOK;
    int nOpenFailed;
    int nMalformed;
    int nReadFailed;              // any other code is out of memory
    const char* pszNoneFound;     // "no vCard found in" (the file's name follows)
    const char* pszRecordWas;     // "card was"
    const char* pszRecordsWere;   // "cards were"
    const char* pszPartWas;       // "property was": a left-out piece of a record
    const char* pszPartsWere;     // "properties were"
    const char* pszItsRecord;     // "its card"
    const char* pszTheirRecords;  // "their cards"
    const char* pszAFile;         // "a vCard file"
    const char* pszOwnWords;      // why the delimited options mean nothing for it
};

// The refusals of a contact file's import: another table than the address
// table, an option of the delimited import (refused rather than ignored, so
// that nobody believes it took effect). Returns ExitOK, or ExitUsage with
// the reason reported.
int CheckContactImportOptions(const CImportRequest& request, const CContactFileWords& words);

// Reports the reader's messages and, when the read failed or bFound is
// false, why nothing was imported from strFile. Returns ExitOK when
// nResult is words.nOK and bFound, else ExitFailed.
int ReportContactRead(const CImportOutcome& outcome, int nResult, bool bFound,
                      const CString& strFile, bool bStrict, const CContactFileWords& words);

// The last lines of a dry run's preview: the pieces left out (pszPartsLeft
// names them: "Properties"), the values cut and changed.
void PrintContactCounts(const CImportOutcome& outcome, const char* pszPartsLeft);

// After a save: how many records of the file were skipped.
void ReportSkippedRecords(const CImportOutcome& outcome, const CContactFileWords& words);
// After a save: the unreadable pieces left out, the values whose characters
// changed and the values cut.
void ReportLeftOutAndChanged(const CImportOutcome& outcome, const CContactFileWords& words);
