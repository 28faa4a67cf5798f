#include "app/VCardImportJob.h"

#include <cstdio>
#include <string>

#include "app/ImportSupport.h"
#include "host/RecTable.h"
#include "platform/base/CodePage.h"
#include "vcard/VCardTransfer.h"

namespace {

// The option of the delimited import that means nothing for a vCard, or
// null. Such an option is refused rather than ignored, so that nobody
// believes it took effect.
const char* NotForVCardImport(const CImportRequest& request) {
    return request.bTemplateGiven    ? "--template"
           : request.bOrderGiven     ? "--order"
           : request.bCharSetGiven   ? "--charset"
           : request.bHeaderGiven    ? "--header"
           : request.bSeparatorGiven ? "--separator"
                                     : nullptr;
}

}  // namespace

int CVCardImportJob::CheckOptions() {
    CString strError;
    if (!m_request.bAddress) {
        ReportError("a vCard file can be imported only into the address table");
        return ExitUsage;
    }
    if (const char* pszOption = NotForVCardImport(m_request)) {
        strError.Format(
            "%s does not apply to a vCard file (its cards say their own "
            "fields and character set)",
            pszOption);
        ReportError(strError);
        return ExitUsage;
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
    m_pDuplicates = std::make_unique<CImportDuplicates>(m_request.nDuplicates);
    m_pDuplicates->Begin(&table);
    options.m_pDuplicates = m_pDuplicates.get();
    const int nResult = ImportCards(table, options);
    m_bar.End();
    return ReportRead(nResult);
}

int CVCardImportJob::ReportRead(int nResult) {
    CString strError;
    for (const std::string& strIssue : m_outcome.m_issues) {
        ReportError(strIssue.c_str());
    }
    if (m_outcome.m_nIssueCount > static_cast<int>(m_outcome.m_issues.size())) {
        strError.Format("%d more problems are not listed",
                        m_outcome.m_nIssueCount - static_cast<int>(m_outcome.m_issues.size()));
        ReportError(strError);
    }
    switch (nResult) {
        case VCardOK:
            if (m_outcome.m_nCards > 0) {
                return ExitOK;
            }
            strError.Format("no vCard found in %s", m_strFile.GetString());
            break;
        case VCardOpenFailed:
            strError.Format("cannot read the import file %s", m_strFile.GetString());
            break;
        case VCardMalformed:
            strError.Format(m_request.bStrict
                                ? "the import of %s stopped at the first problem (--strict); "
                                  "nothing was imported"
                                : "%s cannot be imported; nothing was imported",
                            m_strFile.GetString());
            break;
        case VCardReadFailed:
            strError.Format("reading %s failed part way; nothing was imported",
                            m_strFile.GetString());
            break;
        default:
            strError.Format("cannot import %s: out of memory; nothing was imported",
                            m_strFile.GetString());
            break;
    }
    ReportError(strError);
    return ExitFailed;
}

void CVCardImportJob::PrintPreview() {
    // The cards are in the table; only the save is left out.
    PrintFirstRecords(m_session, true, 5);
    PrintResult("Cards in the %s: %d, of them skipped: %d\n", SourceWord(), m_outcome.m_nCards,
                m_outcome.m_nSkipped);
    PrintResult("Properties left out: %d\n", m_outcome.m_nPropertiesSkipped);
    PrintResult("Values cut to their field's length: %d\n", m_outcome.m_nCut);
    PrintResult("Values with changed characters: %d\n", m_outcome.m_nChanged);
}

void CVCardImportJob::ReportAfterSave() {
    CString strLine;
    if (m_outcome.m_nSkipped > 0) {
        strLine.Format("%d of %d %s skipped", m_outcome.m_nSkipped, m_outcome.m_nCards,
                       m_outcome.m_nCards == 1 ? "card was" : "cards were");
        ReportError(strLine);
    }
    const int nProperties = m_outcome.m_nPropertiesSkipped;
    if (nProperties > 0) {
        strLine.Format("%d unreadable %s left out; %s kept the rest", nProperties,
                       nProperties == 1 ? "property was" : "properties were",
                       nProperties == 1 ? "its card" : "their cards");
        ReportError(strLine);
    }
    const int nChanged = m_outcome.m_nChanged;
    if (nChanged > 0) {
        strLine.Format("%d %s characters that the ANSI code page (%u) lacks; each became '?'",
                       nChanged, nChanged == 1 ? "value held" : "values held", GetAnsiCodePage());
        ReportError(strLine);
    }
    const int nCut = m_outcome.m_nCut;
    if (nCut > 0) {
        strLine.Format("%d %s longer than %s field and %s cut", nCut,
                       nCut == 1 ? "value was" : "values were", nCut == 1 ? "its" : "their",
                       nCut == 1 ? "was" : "were");
        ReportError(strLine);
    }
}
