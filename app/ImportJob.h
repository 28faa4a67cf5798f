// CImportJob: one import of a file into a table, as the ferry command runs
// it, whatever the file's kind. Run is the one sequence of steps: check the
// options, open the database, find the category, load the file, log the
// import, hold the table for a merge, write the records, then a preview
// (--dry-run) or the save, the duplicates report, what the write met, and
// the exit status, all decided here from the job's CImportOutcome. A kind of
// file (CDelimitedImportJob through the Specify Import Fields dialog,
// CVCardImportJob) fills in the steps that are its own.
//
// The job borrows the request and the terminal interface, which must
// outlive it; it owns its session, its progress bar and what the write found
// of duplicates. One thread.
#pragma once

#include <memory>

#include "app/HostSession.h"
#include "app/cli/Requests.h"
#include "app/terminal/Progress.h"
#include "app/terminal/TerminalUi.h"
#include "import/ImportDuplicates.h"
#include "import/ImportOutcome.h"
#include "platform/base/CString.h"

class CImportJob {
public:
    CImportJob(const CImportRequest& request, CTerminalUi& ui);
    virtual ~CImportJob();
    CImportJob(const CImportJob&) = delete;
    CImportJob& operator=(const CImportJob&) = delete;

    // Runs every step. Returns ExitOK; ExitPartial when the import stopped
    // early (a full table, a declined split) and what it added is saved (or,
    // for a dry run, would be); ExitFailed or ExitUsage, with the reason
    // reported and nothing saved.
    int Run();

protected:
    // The steps of a kind, in the order Run takes them. Each returns ExitOK,
    // or the exit status to end with after reporting why.
    // What the request asks of this kind, before anything is opened.
    virtual int CheckOptions() = 0;
    // Reads the file (the session is open and m_nCategory found).
    virtual int LoadFile() { return ExitOK; }
    // Writes the records into the table; fills m_outcome and, for the
    // address table, m_pDuplicates.
    virtual int WriteRecords() = 0;
    // What --dry-run shows of this kind, before the shared end.
    virtual void PrintPreview() = 0;
    // What the write changed in values, printed after the count on a save
    // ("" for nothing); the kind may free the file's memory after it.
    virtual CString TakeChangesText() { return CString(); }
    // What the kind says once the records are saved.
    virtual void ReportAfterSave() {}
    // The number of records the write will hand to the save, or -1 when
    // unknown: with it, and no question that could wait for the user, the
    // records go into the save's transaction as they are made.
    virtual int StreamedRecordCount() const { return -1; }

    // The table the records go into.
    CBaseTable& Table() { return m_session.GetTable(m_bAddress); }
    const char* TableName() const;

    const CImportRequest& m_request;
    CTerminalUi& m_ui;
    CString m_strFile;
    bool m_bAddress = true;
    bool m_bDesktop = false;  // the dialogs are on the user's desktop
    CProgressBar m_bar;
    CHostSession m_session;
    int m_nCategory = 0;
    CImportOutcome m_outcome;
    std::unique_ptr<CImportDuplicates> m_pDuplicates;

private:
    int OpenSession();
    // Logs the import, holds the table for a merge and, when the records
    // can stream into the save, begins it.
    int PrepareTable();
    // The dry run's end: the preview, the duplicates, nothing saved.
    int EndDryRun();
    // The save and what follows it.
    int SaveAndReport();
};
