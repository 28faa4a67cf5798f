#include "app/LdifImportJob.h"

#include <cstdio>
#include <string>

#include "app/ImportSupport.h"
#include "host/RecTable.h"
#include "ldif/LdifTransfer.h"
#include "platform/base/CodePage.h"

namespace {

// The option of the delimited import that means nothing for an LDIF file,
// or null. Such an option is refused rather than ignored, so that nobody
// believes it took effect.
const char* NotForLdifImport(const CImportRequest& request) {
    return request.bTemplateGiven    ? "--template"
           : request.bOrderGiven     ? "--order"
           : request.bCharSetGiven   ? "--charset"
           : request.bHeaderGiven    ? "--header"
           : request.bSeparatorGiven ? "--separator"
                                     : nullptr;
}

}  // namespace

int CLdifImportJob::CheckOptions() {
    CString strError;
    if (!m_request.bAddress) {
        ReportError("an LDIF file can be imported only into the address table");
        return ExitUsage;
    }
    if (const char* pszOption = NotForLdifImport(m_request)) {
        strError.Format(
            "%s does not apply to an LDIF file (its entries name their own "
            "attributes and are UTF-8)",
            pszOption);
        ReportError(strError);
        return ExitUsage;
    }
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
    m_pDuplicates = std::make_unique<CImportDuplicates>(m_request.nDuplicates);
    m_pDuplicates->Begin(&table);
    options.m_pDuplicates = m_pDuplicates.get();
    m_bar.SetFileName(m_strFile);
    CLdifImportResult result;
    const int nResult = ImportLdifFile(m_strFile, &table, options, result, &m_bar);
    m_bar.End();
    m_nLists = result.m_nLists;
    m_nDirectoryEntries = result.m_nDirectoryEntries;
    m_outcome = result;
    return ReportRead(nResult);
}

int CLdifImportJob::ReportRead(int nResult) {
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
        case LdifOK:
            if (m_outcome.m_nCards > m_nLists + m_nDirectoryEntries) {
                return ExitOK;
            }
            strError.Format("no LDIF entry of a contact found in %s", m_strFile.GetString());
            break;
        case LdifOpenFailed:
            strError.Format("cannot read the import file %s", m_strFile.GetString());
            break;
        case LdifMalformed:
            strError.Format(m_request.bStrict
                                ? "the import of %s stopped at the first problem (--strict); "
                                  "nothing was imported"
                                : "%s cannot be imported; nothing was imported",
                            m_strFile.GetString());
            break;
        case LdifReadFailed:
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

void CLdifImportJob::PrintPreview() {
    // The records are in the table; only the save is left out.
    PrintFirstRecords(m_session, true, 5);
    PrintResult(
        "Entries in the file: %d (lists: %d, of the directory itself: %d), of them "
        "skipped: %d\n",
        m_outcome.m_nCards, m_nLists, m_nDirectoryEntries, m_outcome.m_nSkipped);
    PrintResult("Lines left out: %d\n", m_outcome.m_nPropertiesSkipped);
    PrintResult("Values cut to their field's length: %d\n", m_outcome.m_nCut);
    PrintResult("Values with changed characters: %d\n", m_outcome.m_nChanged);
}

void CLdifImportJob::ReportAfterSave() {
    CString strLine;
    if (m_outcome.m_nSkipped > 0) {
        strLine.Format("%d of %d %s skipped", m_outcome.m_nSkipped, m_outcome.m_nCards,
                       m_outcome.m_nCards == 1 ? "entry was" : "entries were");
        ReportError(strLine);
    }
    if (m_nDirectoryEntries > 0) {
        strLine.Format(
            "%d %s of the directory itself (domains, organisational units) "
            "held no contact and %s left out",
            m_nDirectoryEntries, m_nDirectoryEntries == 1 ? "entry" : "entries",
            m_nDirectoryEntries == 1 ? "was" : "were");
        ReportNotice(strLine);
    }
    const int nLines = m_outcome.m_nPropertiesSkipped;
    if (nLines > 0) {
        strLine.Format("%d unreadable %s left out; %s kept the rest", nLines,
                       nLines == 1 ? "line was" : "lines were",
                       nLines == 1 ? "its entry" : "their entries");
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
