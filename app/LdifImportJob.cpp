/*
 * Supplies the LDIF steps of an import job: checking the options, reading the file into the
 * address table, and reporting. WriteRecords leaves its counts in m_outcome, m_nLists and
 * m_nDirectoryEntries, and the preview and the closing report read them from there, so both depend
 * on it having run.
 */
#include "app/LdifImportJob.h"

#include "app/ContactImportReport.h"
#include "app/ImportSupport.h"
#include "host/RecTable.h"
#include "ldif/LdifTransfer.h"

namespace {

// The four codes let the shared contact reports interpret the LDIF reader's result; the phrases
// are fitted into their sentences, hence the singular and plural pairs.
const CContactFileWords kLdifWords = {
    .nOK = LdifOK,
    .nOpenFailed = LdifOpenFailed,
    .nMalformed = LdifMalformed,
    .nReadFailed = LdifReadFailed,
    .pszNoneFound = "no LDIF entry of a contact found in",
    .pszRecordWas = "entry was",
    .pszRecordsWere = "entries were",
    .pszPartWas = "line was",
    .pszPartsWere = "lines were",
    .pszItsRecord = "its entry",
    .pszTheirRecords = "their entries",
    .pszAFile = "an LDIF file",
    .pszOwnWords = "its entries name their own attributes and are UTF-8",
};

}  // namespace

// The options come before the file, so a wrong command line is refused without looking at the
// disk.
int CLdifImportJob::CheckOptions() {
    if (const int nCheck = CheckContactImportOptions(m_request, kLdifWords); nCheck != ExitOK) {
        return nCheck;
    }
    CString strError;
    if (!CheckReadableFile(m_strFile, "import file", strError)) {
        ReportError(strError);
        return ExitFailed;
    }
    return ExitOK;
}

int CLdifImportJob::WriteRecords() {
    CAddressTable& table = m_session.GetAddressTable();
    CVCardImportOptions options;
    options.m_bStrict = m_request.bStrict;
    options.m_bNewCategories = m_request.bNewCategories;
    options.m_nCategory = m_nCategory;
    // The job owns the duplicate check and options only borrows it, so it must outlive the import
    // call. Begin is given the table before the first entry is written.
    m_pDuplicates = std::make_unique<CImportDuplicates>(m_request.nDuplicates);
    m_pDuplicates->Begin(&table);
    options.m_pDuplicates = m_pDuplicates.get();
    m_bar.SetFileName(m_strFile);
    CLdifImportResult result;
    const int nResult = ImportLdifFile(m_strFile, &table, options, result, &m_bar);
    // The bar is ended before ReportRead prints, so that messages do not run into its line.
    m_bar.End();
    // The shared reports work from m_outcome, so the two counts special to LDIF are kept beside
    // it.
    m_nLists = result.m_nLists;
    m_nDirectoryEntries = result.m_nDirectoryEntries;
    m_outcome = result;
    return ReportRead(nResult);
}

int CLdifImportJob::ReportRead(int nResult) {
    // Lists and directory entries are counted among m_nCards but are not contacts. With 3 lists
    // and 2 directory entries, 5 cards mean no contact was found (5 > 5 is false), while 6 mean
    // there was one.
    return ReportContactRead(m_outcome, nResult,
                             m_outcome.m_nCards > m_nLists + m_nDirectoryEntries, m_strFile,
                             m_request.bStrict, kLdifWords);
}

void CLdifImportJob::PrintPreview() {
    // The records are in the table; only the save is left out.
    PrintFirstRecords(m_session, true, 5);
    PrintResult(
        "Entries in the file: %d (lists: %d, of the directory itself: %d), of them "
        "skipped: %d\n",
        m_outcome.m_nCards, m_nLists, m_nDirectoryEntries, m_outcome.m_nSkipped);
    PrintContactCounts(m_outcome, "Lines");
}

// Directory entries get a notice of their own here; lists do not, and their number is shown only
// by PrintPreview.
void CLdifImportJob::ReportAfterSave() {
    ReportSkippedRecords(m_outcome, kLdifWords);
    if (m_nDirectoryEntries > 0) {
        CString strLine;
        strLine.Format(
            "%d %s of the directory itself (domains, organisational units) "
            "held no contact and %s left out",
            m_nDirectoryEntries, m_nDirectoryEntries == 1 ? "entry" : "entries",
            m_nDirectoryEntries == 1 ? "was" : "were");
        ReportNotice(strLine);
    }
    ReportLeftOutAndChanged(m_outcome, kLdifWords);
}
