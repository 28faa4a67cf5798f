// What the import commands share (the delimited and text import of
// ImportCommand.cpp and the vCard import of VCardCommand.cpp), so that both
// check their files, take --category and report a full table the same way.
// Plain functions; one thread.
#pragma once

#include "app/Commands.h"
#include "app/terminal/TerminalUi.h"
#include "platform/base/CString.h"

class CBaseTable;
class CGetImportFields;
class CHostSession;

// Says on stderr what the load had to make of a damaged file: an odd last
// byte of a UTF-16 file (half a character, left out), the unpaired
// surrogates that became U+FFFD, a quote that only the file's end closed
// (where it opened). Nothing when the file was whole.
void ReportSourceRepairs(const CGetImportFields& engine, const CString& strFile);

// A file the import will read: it must exist and be a readable regular file.
// Returns TRUE; otherwise FALSE with the reason in strError (pszWhat names
// the file: "import file", "template").
BOOL CheckReadableFile(const CString& strPath, const char* pszWhat, CString& strError);

// --category: all (the default) gives kAllCategories (host/RecTableTypes.h);
// NAME gives the index of that category of table. Returns TRUE; FALSE with
// the reason in strError when table (named pszTable) has no such category.
BOOL FindImportCategory(const CString& strCategory, CBaseTable& table, const char* pszTable,
                        int& nCategory, CString& strError);

// What the host can do after the module's table-full message of a saved
// import: what was added, how to raise the limit, and how to take the import
// back to import the file again.
CString TableFullAdvice(const char* pszTable, int nLimit, int nAdded, const char* pszNoun);

// The end of an import that has added its nAdded records to the table
// (bAddress: the address table, else the memo table): saves them in the
// session's one transaction and says how many on stdout (not with --quiet).
// Both imports save here, so that what a save must also do for an import is
// done for both. Returns ExitOK, or the failed save's status with nothing
// saved.
// strAfter, when not empty, is printed after the count (what the import
// changed in values).
int SaveImport(CHostSession& session, bool bAddress, int nAdded,
               const CString& strAfter = CString());

// Before an import writes its first record: the save will log it (its file,
// named by its full path, and the records it adds), for 'ferry undo'.
void LogImport(CHostSession& session, const CString& strFile, bool bAddress);

// What --dry-run shows of the records an import added to the table and did
// not save: the first nMax, field by field ("First records as they would be
// stored:"), and then the closing line, which says nothing was saved.
void PrintFirstRecords(CHostSession& session, bool bAddress, int nMax);
void PrintDryRunEnd(bool bAddress, int nAdded);

// The answer to the module's questions that --yes or --no gives; AskUser
// without them.
CTerminalUi::Answer AnswerFromRequest(const CImportRequest& request);
