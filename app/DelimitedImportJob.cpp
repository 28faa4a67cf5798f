#include "app/DelimitedImportJob.h"

#include <sys/stat.h>

#include <utility>

#include "app/ImportPreview.h"
#include "app/ImportSupport.h"
#include "app/TypeResolution.h"
#include "catalogue/FileTypes.h"
#include "host/RecTable.h"
#include "import/GetImportFields.h"
#include "importui/FieldOrder.h"
#include "platform/base/TextStream.h"

namespace {

// The bytes the text stream has read, as the reading phase of the job.
void OnReadProgress(void* pContext, long long nRead, long long nSize) {
    static_cast<IJobProgress*>(pContext)->OnProgress(JobReading, nRead, nSize);
}

// The --order items as rows for the dialog. An item that moves a field onto a
// column that no loaded record has is refused: the field would import empty
// values, and the order, saved, would empty it in every later import. A field
// left on its own column is not moved, so it passes whatever the file holds.
BOOL OrderFitsTheRecords(const std::vector<CString>& items, const CGetImportFields& engine,
                         const CString& strFile, std::vector<CFieldPlacementWish>& wishes,
                         CString& strError) {
    const int nWidest = engine.GetWidestRecord();
    for (size_t i = 0; i < items.size(); ++i) {
        int nColumn = 0;
        int nSkip = 0;
        ParseFieldOrderItem(items[i], nColumn, nSkip);  // checked by CheckOrderSyntax
        const int nField = static_cast<int>(i);
        if (nColumn != nField && nColumn >= nWidest) {
            const ImportFlds* pField = engine.GetField(nField);
            strError.Format(
                "bad --order: item %d puts the field '%s' on column %d, but no record of %s "
                "has more than %d column%s",
                nField + 1, pField != nullptr ? pField->m_strLabel.GetString() : "", nColumn,
                strFile.GetString(), nWidest, nWidest == 1 ? "" : "s");
            return FALSE;
        }
        wishes.push_back({nField, nColumn, nSkip});
    }
    return TRUE;
}

}  // namespace

CDelimitedImportJob::CDelimitedImportJob(const CImportRequest& request, CTerminalUi& ui,
                                         const CString& strFile, int nAskedFormat, bool bDesktop)
    : CImportJob(request, ui), m_nAskedFormat(nAskedFormat) {
    m_strFile = strFile;
    m_bDesktop = bDesktop;
}

// The dialog borrows the session's tables: it goes first.
CDelimitedImportJob::~CDelimitedImportJob() {
    m_pDialog.reset();
}

int CDelimitedImportJob::CheckOptions() {
    CString strError;
    if (!CheckReadableFile(m_strFile, "import file", strError)) {
        ReportError(strError);
        return ExitFailed;
    }
    int nStatus = CheckTemplate();
    if (nStatus == ExitOK) {
        nStatus = ResolveType();
    }
    if (nStatus != ExitOK) {
        return nStatus;
    }
    if (!m_bAddress && m_request.nDuplicates != DupAdd) {
        // A memo names no person: there is nothing to compare it by.
        ReportError("--duplicates skip and merge are for the address table; memos are all added");
        return ExitUsage;
    }
    return ExitOK;
}

int CDelimitedImportJob::CheckTemplate() {
    if (!m_request.bTemplateGiven) {
        return ExitOK;
    }
    if (m_request.strTemplate.IsEmpty()) {
        ReportError("--template needs a file");
        return ExitUsage;
    }
    CString strError;
    if (!CheckReadableFile(m_request.strTemplate, "template", strError)) {
        ReportError(strError);
        return ExitFailed;
    }
    return ExitOK;
}

int CDelimitedImportJob::ResolveType() {
    const CString& strTemplate = m_request.strTemplate;
    CString strError;
    CTypeChoice choice;
    choice.bTableGiven = m_request.bTableGiven;
    choice.bAddress = m_bAddress;
    if (m_request.bTypeGiven) {
        choice.nFormat = m_request.nFormat;
    } else if (!strTemplate.IsEmpty()) {
        CFileTypes header;
        if (CAllTemplates::ReadTemplateHeader(strTemplate, header) != TplOK) {
            strError.Format("%s is not a template: its first line must begin with CSV, TSV or DBF",
                            strTemplate.GetString());
            ReportError(strError);
            return ExitFailed;
        }
        choice.nFormat = header.Format();
        if (choice.nFormat == FmtDBF) {
            strError.Format("the template %s is for dBase files, which ferry cannot import",
                            strTemplate.GetString());
            ReportError(strError);
            return ExitFailed;
        }
    } else if (m_nAskedFormat >= 0) {
        // The person chose the type with the file.
        choice.nFormat = m_nAskedFormat;
    }
    if (!ResolveFileType(m_strFile, false, choice, strError)) {
        ReportError(strError);
        return choice.nFormat == FmtText ? ExitUsage : ExitFailed;
    }
    m_bAddress = choice.bAddress;
    m_nFormat = choice.nFormat;
    ReportNotice(choice.strNotice);
    return ExitOK;
}

ImpError CDelimitedImportJob::ConstructDialog() {
    ImpError nLoad = ImpOK;
    CString strTemplate = m_request.strTemplate;
    CString strFile = m_strFile;
    struct stat stFile;
    m_bar.SetFileName(m_strFile);
    m_bar.OnProgress(JobReading, 0, stat(m_strFile, &stFile) == 0 ? stFile.st_size : 0);
    SetTextStreamReadProgress(&OnReadProgress, static_cast<IJobProgress*>(&m_bar));
    if (m_bAddress) {
        m_pDialog = std::make_unique<CImpFlds>(nullptr, m_nFormat, &strTemplate, &strFile,
                                               &m_session.GetAddressTable(), m_nCategory, nLoad);
    } else {
        m_pDialog = std::make_unique<CImpFlds>(nullptr, m_nFormat, &strTemplate, &strFile,
                                               &m_session.GetMemoTable(), m_nCategory, nLoad);
    }
    if (m_request.chSeparator != 0 && nLoad == ImpOK) {
        nLoad = m_pDialog->ReadWithSeparator(m_request.chSeparator);
    }
    SetTextStreamReadProgress(nullptr, nullptr);
    m_bar.OnPhaseEnd(JobReading);
    return nLoad;
}

int CDelimitedImportJob::LoadFile() {
    const ImpError nLoad = ConstructDialog();
    if (!m_pDialog->IsTemplateFileValid()) {
        CString strError;
        strError.Format(
            "the template %s cannot be used: a mapping line does not begin with a "
            "row number, or the file cannot be read",
            m_request.strTemplate.GetString());
        ReportError(strError);
        return ExitFailed;
    }
    if (nLoad != ImpOK) {
        ReportLoadFailure(nLoad);
        return ExitFailed;
    }
    ReportSourceRepairs(*m_pDialog->GetImportFields(), m_strFile);
    if (m_request.bOrderGiven) {
        const int nOrder = CheckOrder(m_wishes);
        if (nOrder != ExitOK) {
            return nOrder;
        }
    }
    if (m_nCategory != kAllCategories) {
        // Records imported while a single category is selected go into it:
        // the engine offers no Category field then and leaves them Unfiled.
        Table().SetNewRecordCategory(m_nCategory);
    }
    return ExitOK;
}

void CDelimitedImportJob::ReportLoadFailure(ImpError nLoad) const {
    CString strError;
    if (nLoad == ImpOpenFailed) {
        strError.Format("cannot read the import file %s", m_strFile.GetString());
    } else if (nLoad == ImpTooLarge) {
        strError.Format(
            "cannot import %s: record %d holds a value longer than 2 GiB, more than any "
            "field can take; nothing was imported",
            m_strFile.GetString(), m_pDialog->GetImportFields()->GetTooLargeRecord());
    } else {
        strError.Format("cannot import %s: the module reports error %d", m_strFile.GetString(),
                        static_cast<int>(nLoad));
    }
    ReportError(strError);
}

int CDelimitedImportJob::CheckOrder(std::vector<CFieldPlacementWish>& wishes) const {
    const CGetImportFields& engine = *m_pDialog->GetImportFields();
    const int nFields = engine.GetFieldCount();
    const std::vector<CString> items = SplitFieldOrder(m_request.strOrder);
    CString strError;
    if (static_cast<int>(items.size()) > nFields) {
        strError.Format(
            "bad --order: it has %d items, but the %s table offers %d fields%s",
            static_cast<int>(items.size()), TableName(), nFields,
            m_nCategory == kAllCategories ? "" : " (no Category field with --category)");
        ReportError(strError);
        return ExitUsage;
    }
    if (!OrderFitsTheRecords(items, engine, m_strFile, wishes, strError)) {
        ReportError(strError);
        return ExitUsage;
    }
    return ExitOK;
}

int CDelimitedImportJob::StreamedRecordCount() const {
    return m_pDialog->GetImportFields()->GetRecordCount();
}

int CDelimitedImportJob::WriteRecords() {
    m_pDialog->SetProgress(&m_bar);
    m_pDialog->SetNewCategories(m_request.bNewCategories);
    CImportDialogChoices choices;
    choices.bArrange = m_request.bOrderGiven;
    choices.wishes = std::move(m_wishes);
    // Without --charset the dialog's own choice stands: ANSI, or UTF-8 for
    // a file that says so by its byte-order mark or its text.
    choices.nCharSet = m_request.nCharSet;
    choices.strCharSetName = m_request.strCharSetName;
    choices.nHeader = m_request.nHeader;
    // --duplicates is the list's first choice; on a desktop the person may change it.
    choices.nDuplicatePolicy = m_bAddress ? m_request.nDuplicates : -1;
    CImportDialogInput input(*m_pDialog, std::move(choices), !m_bDesktop);
    const INT_PTR nModal = m_pDialog->DoModal();
    m_bar.End();
    if (m_bDesktop && nModal == IDCANCEL && !input.Failed()) {
        ReportCancel("the import was cancelled; nothing was imported");
        return ExitFailed;
    }
    if (nModal != IDOK || input.Failed()) {
        ReportError(
            "the Specify Import Fields dialog did not take the arrangement; nothing was "
            "imported");
        return ExitFailed;
    }
    m_outcome = m_pDialog->GetOutcome();
    // What the import found of duplicates outlives the dialog, for the report.
    m_pDuplicates = m_pDialog->ReleaseDuplicates();
    if (!OutputOptions().bQuiet || m_request.bDryRun) {
        ReportSeparator(*m_pDialog->GetImportFields(), m_request.bDryRun);
        ReportCharSet(*m_pDialog, m_request.bCharSetGiven);
        ReportHeaderChoice(*m_pDialog, m_request.nHeader);
    }
    return ExitOK;
}

void CDelimitedImportJob::PrintPreview() {
    PrintImportPreview(*m_pDialog, m_session, m_bAddress);
}

CString CDelimitedImportJob::TakeChangesText() {
    const CString strChanges =
        ValueChangesText(*m_pDialog->GetImportFields(), m_outcome, m_pDialog->GetCharSet());
    // The file's values are written: their memory (twice the file) goes
    // before the save, whose index build then does not add to the peak.
    m_pDialog.reset();
    return strChanges;
}
