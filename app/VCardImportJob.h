// CVCardImportJob: the import of a vCard file into the address table, as
// one kind of CImportJob. Its cards say their own fields and character set,
// so the options of the delimited import are refused; the reader's messages
// about bad cards are reported, then the shared end of every import.
//
// The job borrows the request and the terminal interface (CImportJob).
// One thread.
#pragma once

#include "app/ImportJob.h"

class CVCardImportJob : public CImportJob {
public:
    using CImportJob::CImportJob;

protected:
    int CheckOptions() override;
    int WriteRecords() override;
    void PrintPreview() override;
    void ReportAfterSave() override;

private:
    // Reports the reader's messages and, when the read failed, why nothing
    // was imported. Returns ExitOK for nResult VCardOK, else ExitFailed.
    int ReportRead(int nResult);
};
