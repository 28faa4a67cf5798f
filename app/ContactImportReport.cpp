/*
 * Turns the outcome of a contact file's import into messages and an exit status. The wording and
 * the reader's result codes come from the caller's CContactFileWords, so the code here names no
 * file kind. The functions follow the stages of an import: the options are checked before the
 * read, the read is then judged, and the counts are given for a preview or after a save. They keep
 * no state and leave the outcome unchanged.
 */
#include "app/ContactImportReport.h"

#include <string>

#include "app/CommandSupport.h"
#include "platform/base/CodePage.h"

namespace {

// The option of the delimited import given, or null.
const char* DelimitedOptionGiven(const CImportRequest& request) {
    // The first match in this order is the one named: with both --charset and --order given, the
    // message speaks of --order.
    return request.bTemplateGiven    ? "--template"
           : request.bOrderGiven     ? "--order"
           : request.bCharSetGiven   ? "--charset"
           : request.bHeaderGiven    ? "--header"
           : request.bSeparatorGiven ? "--separator"
                                     : nullptr;
}

}  // namespace

int CheckContactImportOptions(const CImportRequest& request, const CContactFileWords& words) {
    CString strError;
    // The table is checked before the options, so a request wrong in both ways gets one message,
    // about the table.
    if (!request.bAddress) {
        strError.Format("%s can be imported only into the address table", words.pszAFile);
        ReportError(strError);
        return ExitUsage;
    }
    if (const char* pszOption = DelimitedOptionGiven(request)) {
        strError.Format("%s does not apply to %s (%s)", pszOption, words.pszAFile,
                        words.pszOwnWords);
        ReportError(strError);
        return ExitUsage;
    }
    return ExitOK;
}

int ReportContactRead(const CImportOutcome& outcome, int nResult, bool bFound,
                      const CString& strFile, bool bStrict, const CContactFileWords& words) {
    CString strError;
    // The reader's own messages come first, on success as well, so that the closing reason stands
    // last.
    for (const std::string& strIssue : outcome.m_issues) {
        ReportError(strIssue.c_str());
    }
    // The count may exceed the messages kept: 25 counted with 20 kept gives "5 more problems are
    // not listed".
    if (outcome.m_nIssueCount > static_cast<int>(outcome.m_issues.size())) {
        strError.Format("%d more problems are not listed",
                        outcome.m_nIssueCount - static_cast<int>(outcome.m_issues.size()));
        ReportError(strError);
    }
    // The codes are fields set by the file's kind, not constants, so they are compared one by one;
    // a switch could not take them.
    if (nResult == words.nOK) {
        // A read that worked but found no record is still a failure, with its own reason.
        if (bFound) {
            return ExitOK;
        }
        strError.Format("%s %s", words.pszNoneFound, strFile.GetString());
    } else if (nResult == words.nOpenFailed) {
        strError.Format("cannot read the import file %s", strFile.GetString());
    } else if (nResult == words.nMalformed) {
        // Both texts take exactly one %s, for the file's name; keep it so, as they share the
        // argument.
        strError.Format(bStrict ? "the import of %s stopped at the first problem (--strict); "
                                  "nothing was imported"
                                : "%s cannot be imported; nothing was imported",
                        strFile.GetString());
    } else if (nResult == words.nReadFailed) {
        strError.Format("reading %s failed part way; nothing was imported", strFile.GetString());
    } else {
        strError.Format("cannot import %s: out of memory; nothing was imported",
                        strFile.GetString());
    }
    ReportError(strError);
    return ExitFailed;
}

// Zeros are printed too, so a preview has the same three lines whatever was found.
void PrintContactCounts(const CImportOutcome& outcome, const char* pszPartsLeft) {
    PrintResult("%s left out: %d\n", pszPartsLeft, outcome.m_nPropertiesSkipped);
    PrintResult("Values cut to their field's length: %d\n", outcome.m_nCut);
    PrintResult("Values with changed characters: %d\n", outcome.m_nChanged);
}

void ReportSkippedRecords(const CImportOutcome& outcome, const CContactFileWords& words) {
    if (outcome.m_nSkipped > 0) {
        CString strLine;
        strLine.Format("%d of %d %s skipped", outcome.m_nSkipped, outcome.m_nCards,
                       outcome.m_nCards == 1 ? words.pszRecordWas : words.pszRecordsWere);
        ReportError(strLine);
    }
}

// The three reports are independent, and a count of zero prints nothing, so an import without
// losses stays silent. Singular and plural are chosen for each: a cut count of 1 gives "1 value
// was longer than its field and was cut".
void ReportLeftOutAndChanged(const CImportOutcome& outcome, const CContactFileWords& words) {
    CString strLine;
    const int nParts = outcome.m_nPropertiesSkipped;
    if (nParts > 0) {
        strLine.Format("%d unreadable %s left out; %s kept the rest", nParts,
                       nParts == 1 ? words.pszPartWas : words.pszPartsWere,
                       nParts == 1 ? words.pszItsRecord : words.pszTheirRecords);
        ReportError(strLine);
    }
    const int nChanged = outcome.m_nChanged;
    if (nChanged > 0) {
        strLine.Format("%d %s characters that the ANSI code page (%u) lacks; each became '?'",
                       nChanged, nChanged == 1 ? "value held" : "values held", GetAnsiCodePage());
        ReportError(strLine);
    }
    const int nCut = outcome.m_nCut;
    if (nCut > 0) {
        strLine.Format("%d %s longer than %s field and %s cut", nCut,
                       nCut == 1 ? "value was" : "values were", nCut == 1 ? "its" : "their",
                       nCut == 1 ? "was" : "were");
        ReportError(strLine);
    }
}
