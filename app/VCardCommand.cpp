#include "app/VCardCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/DuplicateReport.h"
#include "app/ExportSelection.h"
#include "app/HostSession.h"
#include "app/ImportSupport.h"
#include "app/TypeResolution.h"
#include "app/terminal/Progress.h"
#include "app/terminal/TerminalUi.h"
#include "catalogue/FileTypes.h"
#include "host/RecTable.h"
#include "import/RecordKinds.h"
#include "platform/base/CodePage.h"
#include "resources/ResourceIds.h"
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

// Says on stderr how many values the code-page conversion and the field
// lengths changed.
void ReportChanges(int nChanged, int nCut, bool bImport) {
    CString strLine;
    if (nChanged > 0) {
        if (bImport) {
            strLine.Format("%d %s characters that the ANSI code page (%u) lacks; each became '?'",
                           nChanged, nChanged == 1 ? "value held" : "values held",
                           GetAnsiCodePage());
        } else {
            strLine.Format(
                "%d %s not be written exactly (a lone carriage return, or bytes "
                "that are no text of code page %u)",
                nChanged, nChanged == 1 ? "value could" : "values could", GetAnsiCodePage());
        }
        ReportError(strLine);
    }
    if (nCut > 0) {
        strLine.Format("%d %s longer than %s field and %s cut", nCut,
                       nCut == 1 ? "value was" : "values were", nCut == 1 ? "its" : "their",
                       nCut == 1 ? "was" : "were");
        ReportError(strLine);
    }
}

}  // namespace

bool IsVCardImport(const CImportRequest& request) {
    if (request.bTypeGiven) {
        return request.nFormat == FmtVCard;
    }
    if (request.bTemplateGiven || request.strFile.IsEmpty()) {
        return false;
    }
    // The address catalogue's types decide, whatever --table says, so that
    // a .vcf file for the memo table is refused as a vCard.
    CTypeChoice choice;
    CString strError;
    return ResolveFileType(request.strFile, false, choice, strError) && choice.nFormat == FmtVCard;
}

int RunVCardImport(const CImportRequest& request) {
    const CString strFile = request.strFile;
    CString strError;
    if (!request.bAddress) {
        ReportError("a vCard file can be imported only into the address table");
        return ExitUsage;
    }
    if (const char* pszOption = NotForVCardImport(request)) {
        strError.Format(
            "%s does not apply to a vCard file (its cards say their own "
            "fields and character set)",
            pszOption);
        ReportError(strError);
        return ExitUsage;
    }
    const DupPolicy nDuplicates = request.nDuplicates;
    if (!CheckReadableFile(strFile, "import file", strError)) {
        ReportError(strError);
        return ExitFailed;
    }

    const bool bDryRun = request.bDryRun;
    CProgressBar bar;
    CHostSession session;
    session.GetStore().SetMemoryWhenMissing(bDryRun);
    const int nOpen = session.Open(request.global, true, &bar);
    if (nOpen != ExitOK) {
        return nOpen;
    }
    if (!bDryRun) {
        LogImport(session, strFile, true);
    }
    CAddressTable& table = session.GetAddressTable();
    CVCardImportOptions options;
    options.m_bStrict = request.bStrict;
    options.m_bNewCategories = request.bNewCategories;
    if (!FindImportCategory(request.strCategory, table, AddressKind::kName, options.m_nCategory,
                            strError)) {
        ReportError(strError);
        return ExitUsage;  // a name the command line got wrong, as for export
    }

    // A merge changes records anywhere in the table: the table holds them all.
    if (nDuplicates == DupMerge) {
        const int nHold = session.HoldAddressTable();
        if (nHold != ExitOK) {
            return nHold;
        }
    }
    CImportDuplicates duplicates(nDuplicates);
    duplicates.Begin(&table);
    options.m_pDuplicates = &duplicates;

    CTerminalUi ui(AnswerFromRequest(request));
    bar.SetFileName(strFile);
    CImportOutcome result;
    const int nResult = ImportVCardFile(strFile, &table, options, result, &bar);
    bar.End();
    for (const std::string& strIssue : result.m_issues) {
        ReportError(strIssue.c_str());
    }
    if (result.m_nIssueCount > static_cast<int>(result.m_issues.size())) {
        strError.Format("%d more problems are not listed",
                        result.m_nIssueCount - static_cast<int>(result.m_issues.size()));
        ReportError(strError);
    }
    switch (nResult) {
        case VCardOK:
            break;
        case VCardOpenFailed:
            strError.Format("cannot read the import file %s", strFile.GetString());
            ReportError(strError);
            return ExitFailed;
        case VCardMalformed:
            strError.Format(options.m_bStrict
                                ? "the import of %s stopped at the first problem (--strict); "
                                  "nothing was imported"
                                : "%s cannot be imported; nothing was imported",
                            strFile.GetString());
            ReportError(strError);
            return ExitFailed;
        case VCardReadFailed:
            strError.Format("reading %s failed part way; nothing was imported",
                            strFile.GetString());
            ReportError(strError);
            return ExitFailed;
        default:
            strError.Format("cannot import %s: out of memory; nothing was imported",
                            strFile.GetString());
            ReportError(strError);
            return ExitFailed;
    }

    if (result.m_nCards == 0) {
        strError.Format("no vCard found in %s", strFile.GetString());
        ReportError(strError);
        return ExitFailed;
    }

    const int nAdded = table.GetAddedCount();
    if (bDryRun) {
        // The cards are in the table; only the save is left out.
        PrintFirstRecords(session, true, 5);
        printf("Cards in the file: %d, of them skipped: %d\n", result.m_nCards, result.m_nSkipped);
        printf("Properties left out: %d\n", result.m_nPropertiesSkipped);
        printf("Values cut to their field's length: %d\n", result.m_nCut);
        printf("Values with changed characters: %d\n", result.m_nChanged);
        for (const std::string& strLine : result.m_categoryReport) {
            printf("Categories: %s\n", strLine.c_str());
        }
        PrintDuplicateReport(duplicates, true, true);
        PrintDryRunEnd(true, nAdded);
        return result.StoppedEarly() ? ExitPartial : ExitOK;
    }
    const int nSave = SaveImport(session, true, nAdded);
    if (nSave != ExitOK) {
        return nSave;
    }
    PrintDuplicateReport(duplicates, request.bDuplicatesGiven);
    if (result.m_nSkipped > 0) {
        strError.Format("%d of %d %s skipped", result.m_nSkipped, result.m_nCards,
                        result.m_nCards == 1 ? "card was" : "cards were");
        ReportError(strError);
    }
    if (result.m_nPropertiesSkipped > 0) {
        strError.Format("%d unreadable %s left out; %s kept the rest", result.m_nPropertiesSkipped,
                        result.m_nPropertiesSkipped == 1 ? "property was" : "properties were",
                        result.m_nPropertiesSkipped == 1 ? "its card" : "their cards");
        ReportError(strError);
    }
    ReportChanges(result.m_nChanged, result.m_nCut, true);
    for (const std::string& strLine : result.m_categoryReport) {
        ReportError(strLine.c_str());
    }
    if (result.m_bTableFull) {
        ReportError(TableFullAdvice(AddressKind::kName, session.GetMaxRecords(), nAdded,
                                    CountedNoun(true, nAdded)));
        return ExitPartial;
    }
    return ExitOK;
}

bool IsVCardExport(const CExportRequest& request) {
    if (request.bTypeGiven) {
        return request.nFormat == FmtVCard || request.bVCardGiven;
    }
    if (request.bVCardGiven) {
        return true;
    }
    return !request.strFile.IsEmpty() && FileExtension(request.strFile).CompareNoCase("vcf") == 0;
}

int RunVCardExport(const CExportRequest& request) {
    const CString strFile = request.strFile;
    CString strError;
    if (request.bTypeGiven && request.nFormat != FmtVCard) {
        ReportError("--vcard applies only to a vCard export (--type vcard)");
        return ExitUsage;
    }
    if (!request.bAddress) {
        ReportError("only the address table can be exported as vCard");
        return ExitUsage;
    }
    if (request.bFieldsGiven) {
        ReportError("--fields does not apply to a vCard export: every field is written");
        return ExitUsage;
    }
    if (request.bCharSetGiven || request.bByteOrderMark || request.bHeader) {
        ReportError(
            "--charset, --bom and --header do not apply to a vCard export: it is UTF-8 "
            "without a mark, one card a record");
        return ExitUsage;
    }
    const int nVersion = request.nVCardVersion;

    std::vector<long> selectedIds;
    CString strSelectedCategory;
    bool bHasSelection = false;
    if (!ParseSelectionOf(request, selectedIds, strSelectedCategory, bHasSelection, strError)) {
        ReportError(strError);
        return ExitUsage;
    }

    CProgressBar bar;
    CHostSession session;
    const int nOpen = session.Open(request.global, false, &bar);
    if (nOpen != ExitOK) {
        return nOpen;
    }
    if (session.IsDatabaseFile(strFile)) {
        ReportError("the export file is the database itself; give another file");
        return ExitFailed;
    }
    // The selected records are a table of their own, as the export dialog's
    // "Currently selected records" has them.
    CAddressTable selection;
    if (bHasSelection && !BuildSelection(session.GetAddressTable(), selectedIds,
                                         strSelectedCategory, selection, strError)) {
        ReportError(strError);
        return ExitUsage;
    }

    CTerminalUi ui(CTerminalUi::AskUser);
    CVCardExportResult result;
    const int nResult =
        ExportVCardFile(strFile, bHasSelection ? &selection : &session.GetAddressTable(), nVersion,
                        ReadHidePrivatePreference(), result, &bar);
    const int nErrno = errno;
    bar.End();
    if (session.CheckReads() != ExitOK) {
        return ExitFailed;  // the table could not be read whole; the file is as it was
    }
    if (nResult == VCardOpenFailed) {
        strError.Format("cannot open the export file %s: %s", strFile.GetString(),
                        strerror(nErrno));
        ReportError(strError);
        return ExitFailed;
    }
    if (nResult != VCardOK) {
        strError.Format("cannot write the export file %s; it is as it was", strFile.GetString());
        ReportError(strError);
        return ExitFailed;
    }
    if (!OutputOptions().bQuiet) {
        printf("%d %s written to %s.\n", result.m_nWritten, CountedNoun(true, result.m_nWritten),
               strFile.GetString());
    }
    if (fflush(stdout) != 0) {
        return ExitFailed;
    }
    ReportChanges(result.m_nChanged, 0, false);
    return ExitOK;
}
