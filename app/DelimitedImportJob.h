// CDelimitedImportJob: the import of a comma- or tab-separated or plain text
// file, as one kind of CImportJob. It tells the file's type, constructs the
// Specify Import Fields dialog on the session's table (which loads the
// file) and runs it with the options done through the dialog's operations:
// headless the command then presses OK; on the desktop the person sees the
// arrangement the options made and goes on from there.
//
// The job borrows the request and the terminal interface (CImportJob) and
// owns the dialog until the save. One thread.
#pragma once

#include <memory>
#include <vector>

#include "app/ImportDialogInput.h"
#include "app/ImportJob.h"
#include "importui/ImpFlds.h"

class CDelimitedImportJob : public CImportJob {
public:
    // strFile: the file to import (FILE, or the one the desktop's Import
    // dialog gave, with its type in nAskedFormat, -1 for none); bDesktop:
    // the dialog shows on the desktop.
    CDelimitedImportJob(const CImportRequest& request, CTerminalUi& ui, const CString& strFile,
                        int nAskedFormat, bool bDesktop);
    ~CDelimitedImportJob() override;

protected:
    int CheckOptions() override;
    int LoadFile() override;
    int WriteRecords() override;
    void PrintPreview() override;
    CString TakeChangesText() override;
    int StreamedRecordCount() const override;

private:
    // The template named by --template, if any, must be readable.
    int CheckTemplate();
    // The file's type: --type, else the template's header, else the type
    // asked with the file, else its extension (TypeResolution.h).
    int ResolveType();
    // Constructs the dialog, which loads the file, under the reading bar.
    ImpError ConstructDialog();
    // Why the load failed, reported.
    void ReportLoadFailure(ImpError nLoad) const;
    // --order against the fields and the loaded records, as the rows the
    // dialog input arranges.
    int CheckOrder(std::vector<CFieldPlacementWish>& wishes) const;

    int m_nAskedFormat;
    int m_nFormat = -1;
    std::unique_ptr<CImpFlds> m_pDialog;
    std::vector<CFieldPlacementWish> m_wishes;
};
