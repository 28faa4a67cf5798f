// The export of the address table (or of the --selected records) to a file
// of contacts (vCard, LDIF), as the ferry command runs it whatever the
// file's kind: the options such a file refuses, the database and the
// selection opened, the kind's writer called, and its outcome reported.
// A kind gives its words (CAddressExportWords) and its writer.
//
// Plain functions; the writer is borrowed for the call. One thread.
#pragma once

#include <functional>
#include <vector>

#include "app/HostSession.h"
#include "app/cli/Requests.h"
#include "platform/base/CString.h"
#include "platform/base/JobProgress.h"

class CProgressBar;

// The records an export of the address table takes: the table of the
// opened database or, with --selected, a table of its selected records (as
// the export dialog's "Currently selected records" has them). Owns the
// session and the selection.
class CAddressExportSource {
public:
    // Reads the request's selection and opens the database (read only,
    // progress to pBar). Returns ExitOK; ExitUsage for a bad selection, with
    // the reason reported; or the open's status.
    int Open(const CExportRequest& request, CProgressBar* pBar);
    // Takes the selected records out of the open table. Returns ExitOK, or
    // ExitUsage with the reason reported.
    int Select();

    CHostSession& Session() { return m_session; }
    // The records to export, once Select has succeeded.
    CAddressTable& Table() { return m_bHasSelection ? m_selection : m_session.GetAddressTable(); }

private:
    std::vector<long> m_selectedIds;
    CString m_strSelectedCategory;
    bool m_bHasSelection = false;
    CHostSession m_session;
    CAddressTable m_selection;
};

// What the refusals of one kind of file say.
struct CAddressExportWords {
    const char* pszName;      // "vCard": "only the address table can be exported as vCard"
    const char* pszAnExport;  // "a vCard export"
    const char* pszForm;      // what the file is: "UTF-8 without a mark, one card a record"
};

// The options an export of contacts refuses whatever its kind (another
// table, --fields, --charset, --bom, --header): ExitOK, or ExitUsage with
// the reason reported.
int CheckAddressExportOptions(const CExportRequest& request, const CAddressExportWords& words);

// What a kind's writer did, as the report needs it.
struct CAddressExportOutcome {
    bool bOpenFailed = false;  // the file could not be opened (nErrno says why)
    bool bWritten = false;     // the file is whole on disk
    int nErrno = 0;
    int nWritten = 0;       // records written
    int nChanged = 0;       // values that could not be written exactly
    CString strAfterCount;  // said after the count line's file name (", with 2 lists ...")
};

// Writes table to the file, hiding private records when bHidePrivate.
using AddressFileWriter = std::function<CAddressExportOutcome(
    const CString& strFile, CAddressTable& table, bool bHidePrivate, IJobProgress& progress)>;

// Opens the database, takes the records the request selects, calls write
// and reports its outcome. The options are checked already. Returns ExitOK;
// ExitUsage for a bad selection; ExitFailed (or the open's status) with the
// reason reported, and then the file is as it was.
int RunAddressExport(const CExportRequest& request, const AddressFileWriter& write);
