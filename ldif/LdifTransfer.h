// The host's LDIF jobs on the address table: importing an LDIF file into it
// and exporting it to one. The import reads the file into contacts of the
// vCard contact model (LdifReader.h) and writes them through the vCard
// import's own record writing (WriteVCardContacts), so the mapping to
// records, the categories rule, the duplicates, the record limit and the
// progress are that import's. The export walks the table in last-name order
// as the vCard export does, leaving out deleted, archived and, when asked,
// private records, and writes one entry a record, then one list
// (groupOfNames) a category with the records of it as members.
//
// The table and the progress listener are borrowed. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "import/ImportOutcome.h"
#include "ldif/LdifTypes.h"
#include "platform/base/JobProgress.h"
#include "vcard/VCardTransfer.h"

class CAddressTable;

// What the import did: m_nCards counts the file's entries (lists too), the
// rest as for a vCard import; m_nLists the lists among the entries.
struct CLdifImportResult : CImportOutcome {
    int m_nLists = 0;
    int m_nDirectoryEntries = 0;  // the directory's own entries, left out (no contacts)
};

// Reads every entry of the file at pszPath and adds one record per contact
// to pTable (null: only reads) with options as a vCard import takes them.
// Returns LdifOK, also when entries or lines were left out, no entry was
// found (m_nCards 0) or the table became full (see the result);
// LdifOpenFailed, LdifMalformed (strict mode met a problem), LdifReadFailed
// or LdifOutOfMemory, and then nothing was added.
int ImportLdifFile(const char* pszPath, CAddressTable* pTable, const CVCardImportOptions& options,
                   CLdifImportResult& result, IJobProgress* pProgress = nullptr);

struct CLdifExportResult {
    int m_nWritten = 0;  // contacts written
    int m_nLists = 0;    // lists written
    int m_nChanged = 0;  // values that could not be written exactly
};

// Writes the records of pTable as LDIF to a new file that takes the place
// of pszPath once it is whole on disk, leaving out private records when
// bHidePrivate. Returns LdifOK; LdifOpenFailed (errno says why),
// LdifWriteFailed, LdifOutOfMemory, or LdifReadFailed when the table's host
// could not read every record, and then pszPath is as it was.
int ExportLdifFile(const char* pszPath, CAddressTable* pTable, bool bHidePrivate,
                   CLdifExportResult& result, IJobProgress* pProgress = nullptr);

FERRY_END_EXPORTS
