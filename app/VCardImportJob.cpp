/*
 * Supplies the vCard steps of an import job: checking options and source, reading the cards into
 * the address table, the preview and the reports after the save. The read fills m_outcome, and the
 * preview and reports take their counts and messages from it, so they must come after
 * WriteRecords. Wording and result codes reach the shared contact functions through kVCardWords.
 */
#include "app/VCardImportJob.h"

#include "app/ContactImportReport.h"
#include "app/ImportSupport.h"
#include "host/RecTable.h"
#include "vcard/VCardTransfer.h"

namespace {

const CContactFileWords kVCardWords = {
    .nOK = VCardOK,
    .nOpenFailed = VCardOpenFailed,
    .nMalformed = VCardMalformed,
    .nReadFailed = VCardReadFailed,
    .pszNoneFound = "no vCard found in",
    .pszRecordWas = "card was",
    .pszRecordsWere = "cards were",
    .pszPartWas = "property was",
    .pszPartsWere = "properties were",
    .pszItsRecord = "its card",
    .pszTheirRecords = "their cards",
    .pszAFile = "a vCard file",
    .pszOwnWords = "its cards say their own fields and character set",
};

}  // namespace

int CVCardImportJob::CheckOptions() {
    // Options are checked before the source, so a wrong option is reported without touching the
    // file.
    if (const int nCheck = CheckContactImportOptions(m_request, kVCardWords); nCheck != ExitOK) {
        return nCheck;
    }
    return CheckSource();
}

int CVCardImportJob::CheckSource() {
    CString strError;
    if (!CheckReadableFile(m_strFile, "import file", strError)) {
        ReportError(strError);
        return ExitFailed;
    }
    return ExitOK;
}

int CVCardImportJob::ImportCards(CAddressTable& table, const CVCardImportOptions& options) {
    m_bar.SetFileName(m_strFile);
    return ImportVCardFile(m_strFile, &table, options, m_outcome, &m_bar);
}

int CVCardImportJob::WriteRecords() {
    CAddressTable& table = m_session.GetAddressTable();
    CVCardImportOptions options;
    options.m_bStrict = m_request.bStrict;
    options.m_bNewCategories = m_request.bNewCategories;
    options.m_nCategory = m_nCategory;
    // options holds a bare pointer to this object, so the job owns it as a member and it outlives
    // the read. Begin gets the table before the first card is read into it.
    m_pDuplicates = std::make_unique<CImportDuplicates>(m_request.nDuplicates);
    m_pDuplicates->Begin(&table);
    options.m_pDuplicates = m_pDuplicates.get();
    const int nResult = ImportCards(table, options);
    // The bar ends whether the read succeeded or not, before ReportRead has anything to say.
    m_bar.End();
    return ReportRead(nResult);
}

int CVCardImportJob::ReportRead(int nResult) {
    return ReportContactRead(m_outcome, nResult, m_outcome.m_nCards > 0, m_strFile,
                             m_request.bStrict, kVCardWords);
}

void CVCardImportJob::PrintPreview() {
    // The cards are in the table; only the save is left out.
    PrintFirstRecords(m_session, true, 5);
    PrintResult("Cards in the %s: %d, of them skipped: %d\n", SourceWord(), m_outcome.m_nCards,
                m_outcome.m_nSkipped);
    PrintContactCounts(m_outcome, "Properties");
}

void CVCardImportJob::ReportAfterSave() {
    ReportSkippedRecords(m_outcome, kVCardWords);
    ReportLeftOutAndChanged(m_outcome, kVCardWords);
}
