// CLdifImportJob: the import of an LDIF file into the address table, as one
// kind of CImportJob. Its entries name their own attributes and are UTF-8,
// so the options of the delimited import are refused; the reader's messages
// about bad lines and entries are reported, then the shared end of every
// import.
//
// The job borrows the request and the terminal interface (CImportJob).
// One thread.
#pragma once

#include "app/ImportJob.h"

class CLdifImportJob : public CImportJob {
public:
    using CImportJob::CImportJob;

protected:
    int CheckOptions() override;
    int WriteRecords() override;
    void PrintPreview() override;
    void ReportAfterSave() override;

private:
    // Reports the reader's messages and, when the read failed, why nothing
    // was imported. Returns ExitOK for nResult LdifOK, else ExitFailed.
    int ReportRead(int nResult);

    int m_nLists = 0;
    int m_nDirectoryEntries = 0;
};
