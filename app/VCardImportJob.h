// CVCardImportJob: the import of a vCard file into the address table, as
// one kind of CImportJob. Its cards say their own fields and character set,
// so the options of the delimited import are refused; the reader's messages
// about bad cards are reported, then the shared end of every import.
//
// The job borrows the request and the terminal interface (CImportJob).
// One thread.
#pragma once

#include "app/ImportJob.h"
#include "vcard/VCardTransfer.h"

class CVCardImportJob : public CImportJob {
public:
    using CImportJob::CImportJob;

protected:
    int CheckOptions() override;
    int WriteRecords() override;
    void PrintPreview() override;
    void ReportAfterSave() override;

    // Where the cards come from: checks the file can be read. Returns ExitOK,
    // or the exit status after reporting why.
    virtual int CheckSource();
    // Reads the cards into the table (ImportVCardTexts' or ImportVCardFile's
    // result).
    virtual int ImportCards(CAddressTable& table, const CVCardImportOptions& options);
    // What "Cards in the file" of the preview calls the cards' source.
    virtual const char* SourceWord() const { return "file"; }

private:
    // Reports the reader's messages and, when the read failed, why nothing
    // was imported. Returns ExitOK for nResult VCardOK, else ExitFailed.
    int ReportRead(int nResult);
};
