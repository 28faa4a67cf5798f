#include "app/ImportJob.h"

#include <cstdio>
#include <string>

#include "app/DuplicateReport.h"
#include "app/ImportSupport.h"
#include "host/RecTable.h"
#include "import/RecordKinds.h"

CImportJob::CImportJob(const CImportRequest& request, CTerminalUi& ui)
    : m_request(request), m_ui(ui), m_strFile(request.strFile), m_bAddress(request.bAddress) {}

CImportJob::~CImportJob() = default;

const char* CImportJob::TableName() const {
    return m_bAddress ? AddressKind::kName : MemoKind::kName;
}

int CImportJob::Run() {
    int nStatus = CheckOptions();
    if (nStatus == ExitOK) {
        nStatus = OpenSession();
    }
    if (nStatus == ExitOK) {
        nStatus = LoadFile();
    }
    if (nStatus == ExitOK) {
        nStatus = PrepareTable();
    }
    if (nStatus == ExitOK) {
        nStatus = WriteRecords();
    }
    if (nStatus != ExitOK) {
        return nStatus;
    }
    return m_request.bDryRun ? EndDryRun() : SaveAndReport();
}

int CImportJob::OpenSession() {
    // A preview of an import into a database that does not exist leaves no
    // file behind.
    m_session.GetStore().SetMemoryWhenMissing(m_request.bDryRun);
    const int nOpen = m_session.Open(m_request.global, true, &m_bar);
    if (nOpen != ExitOK) {
        return nOpen;
    }
    m_nCategory = kAllCategories;
    CString strError;
    if (!FindImportCategory(m_request.strCategory, Table(), TableName(), m_nCategory, strError)) {
        ReportError(strError);
        return ExitUsage;  // a name the command line got wrong, as for export
    }
    return ExitOK;
}

int CImportJob::PrepareTable() {
    // A dry run keeps the records in the table, where the preview finds them
    // and from where nothing is saved.
    if (!m_request.bDryRun) {
        LogImport(m_session, m_strFile, m_bAddress);
    }
    // A merge changes records anywhere in the table: the table holds them
    // all, and the records wait in it for the save (the save writes what
    // the merges changed).
    const bool bMerge = m_bAddress && m_request.nDuplicates == DupMerge;
    if (bMerge) {
        const int nHold = m_session.HoldAddressTable();
        if (nHold != ExitOK) {
            return nHold;
        }
    }
    // When no question can wait for the user, the records go into the
    // save's transaction as the writer makes them; otherwise (a terminal
    // that may be asked, or a dialog on the desktop) they wait in the table,
    // so that no lock is held while the user thinks.
    const int nStreamed = StreamedRecordCount();
    if (!m_request.bDryRun && !bMerge && !m_ui.CanAsk() && !m_bDesktop && nStreamed >= 0) {
        return m_session.BeginSave(m_bAddress, nStreamed);
    }
    // A dry run keeps only the records its preview shows; the others are
    // counted and forgotten, so that it holds no more than the import would.
    if (m_request.bDryRun && !bMerge && !m_bDesktop && nStreamed >= 0) {
        m_session.KeepOnlyFirstRecords();
    }
    return ExitOK;
}

int CImportJob::EndDryRun() {
    // Everything ran against the tables; only the save is left out, so
    // neither the records nor the field order reach the database.
    PrintPreview();
    // The category rule reports alike for every kind of file.
    for (const std::string& strLine : m_outcome.m_categoryReport) {
        PrintResult("Categories: %s\n", strLine.c_str());
    }
    if (m_pDuplicates != nullptr) {
        PrintDuplicateReport(*m_pDuplicates, true, true);
    }
    PrintDryRunEnd(m_bAddress, Table().GetAddedCount());
    return m_outcome.StoppedEarly() ? ExitPartial : ExitOK;
}

int CImportJob::SaveAndReport() {
    const int nAdded = Table().GetAddedCount();
    const int nSave = SaveImport(m_session, m_bAddress, nAdded, TakeChangesText());
    if (nSave != ExitOK) {
        return nSave;
    }
    if (m_pDuplicates != nullptr) {
        // On the desktop the person may have chosen a policy the command
        // line did not give.
        PrintDuplicateReport(*m_pDuplicates,
                             m_request.bDuplicatesGiven || m_pDuplicates->GetPolicy() != DupAdd);
    }
    ReportAfterSave();
    for (const std::string& strLine : m_outcome.m_categoryReport) {
        ReportError(strLine.c_str());
    }
    if (m_outcome.m_bTableFull) {
        ReportError(TableFullAdvice(TableName(), m_session.GetMaxRecords(), nAdded,
                                    CountedNoun(m_bAddress, nAdded)));
        return ExitPartial;
    }
    if (m_outcome.m_bSplitDeclined) {
        ReportError("the import stopped at a text too long for one memo: the split was declined");
        return ExitPartial;
    }
    return ExitOK;
}
