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
#include "app/terminal/TerminalText.h"
#include "app/terminal/TerminalUi.h"
#include "catalogue/FileTypes.h"
#include "host/RecTable.h"
#include "import/RecordKinds.h"
#include "platform/base/CodePage.h"
#include "resources/ResourceIds.h"
#include "vcard/VCardTransfer.h"

namespace {

// The progress bar of either direction: for an import, reading the file
// (as the delimited import shows it), then writing the records, whose total
// is known only once the cards are read; each phase begins with its first
// report.
class CVCardProgressBar : public IVCardProgress {
public:
    CVCardProgressBar(CProgressBar& bar, const char* pszWhat, const CString& strFile = CString())
        : m_bar(bar), m_pszWhat(pszWhat), m_strFile(strFile) {}
    void OnVCardReading(long long nRead, long long nSize) override {
        if (m_nPhase == 0) {
            CString strReading;
            // The name alone: a long path would leave no room for the bar.
            strReading.Format("Reading %s",
                              m_strFile.Mid(m_strFile.ReverseFind('/') + 1).GetString());
            m_bar.Begin(strReading, nSize > 0 ? nSize : 0, "bytes");
            m_nPhase = 1;
        }
        m_bar.Update(nRead);
    }
    void OnVCardProgress(int nDone, int nTotal) override {
        if (m_nPhase != 2) {
            m_bar.Begin(m_pszWhat, nTotal, "records");
            m_nPhase = 2;
        }
        m_bar.Update(nDone);
    }

private:
    CProgressBar& m_bar;
    const char* m_pszWhat;
    CString m_strFile;
    int m_nPhase = 0;  // 0 none yet, 1 reading, 2 the records
};

// Options of the delimited import that mean nothing for a vCard; refused
// rather than ignored, so that nobody believes they took effect.
const char* const kNotForVCardImport[] = {"--template", "--order", "--charset", "--header"};

BOOL IsVCardTypeName(const CString& strType) {
    return strType.CompareNoCase("vcard") == 0;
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

bool IsVCardImport(const CCommandArgs& args) {
    if (args.HasValue("--type")) {
        return IsVCardTypeName(args.GetValue("--type"));
    }
    if (args.HasValue("--template") || args.positionals.empty()) {
        return false;
    }
    // The address catalogue's types decide, whatever --table says, so that
    // a .vcf file for the memo table is refused as a vCard.
    CTypeChoice choice;
    CString strError;
    return ResolveFileType(args.positionals[0], false, choice, strError) &&
           choice.nFormat == FmtVCard;
}

int RunVCardImport(const CCommandArgs& args) {
    const CString strFile = args.positionals[0];
    CString strError;
    bool bAddress = true;
    if (args.HasValue("--table") && !ParseTableName(args.GetValue("--table"), bAddress)) {
        ReportError("--table takes address or memo");
        return ExitUsage;
    }
    if (!bAddress) {
        ReportError("a vCard file can be imported only into the address table");
        return ExitUsage;
    }
    for (const char* pszOption : kNotForVCardImport) {
        if (args.HasValue(pszOption)) {
            strError.Format(
                "%s does not apply to a vCard file (its cards say their own "
                "fields and character set)",
                pszOption);
            ReportError(strError);
            return ExitUsage;
        }
    }
    DupPolicy nDuplicates = DupAdd;
    if (!DuplicatePolicyFromArgs(args, nDuplicates)) {
        return ExitUsage;
    }
    if (!CheckReadableFile(strFile, "import file", strError)) {
        ReportError(strError);
        return ExitFailed;
    }

    const bool bDryRun = args.HasFlag("--dry-run");
    CProgressBar bar;
    CHostSession session;
    session.GetStore().SetMemoryWhenMissing(bDryRun);
    const int nOpen = session.Open(args, true, &bar);
    if (nOpen != ExitOK) {
        return nOpen;
    }
    if (!bDryRun) {
        LogImport(session, strFile, true);
    }
    CAddressTable& table = session.GetAddressTable();
    CVCardImportOptions options;
    options.m_bStrict = args.HasFlag("--strict");
    if (!FindImportCategory(args, table, AddressKind::kName, options.m_nCategory, strError)) {
        ReportError(strError);
        return ExitFailed;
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

    CTerminalUi ui(AnswerFromArgs(args));
    CVCardProgressBar progress(bar, "Importing", strFile);
    CVCardImportResult result;
    const int nResult = ImportVCardFile(strFile, &table, options, result, &progress);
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
                                ? "the import of %s stopped at the first bad card (--strict); "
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

    const int nAdded = table.GetAddedCount();
    if (bDryRun) {
        // The cards are in the table; only the save is left out.
        PrintFirstRecords(session, true, 5);
        printf("Cards in the file: %d, of them skipped: %d\n", result.m_nCards, result.m_nSkipped);
        printf("Values cut to their field's length: %d\n", result.m_nCut);
        printf("Values with changed characters: %d\n", result.m_nChanged);
        PrintDuplicateReport(duplicates, true, true);
        PrintDryRunEnd(true, nAdded);
        return ui.WasShown(IDS_TABLE_FULL) ? ExitPartial : ExitOK;
    }
    const int nSave = SaveImport(session, true, nAdded);
    if (nSave != ExitOK) {
        return nSave;
    }
    PrintDuplicateReport(duplicates, args.HasValue("--duplicates"));
    if (result.m_nSkipped > 0) {
        strError.Format("%d of %d %s skipped", result.m_nSkipped, result.m_nCards,
                        result.m_nCards == 1 ? "card was" : "cards were");
        ReportError(strError);
    }
    ReportChanges(result.m_nChanged, result.m_nCut, true);
    if (ui.WasShown(IDS_TABLE_FULL)) {
        ReportError(TableFullAdvice(AddressKind::kName, session.GetMaxRecords(), nAdded,
                                    CountedNoun(true, nAdded), strFile));
        return ExitPartial;
    }
    return ExitOK;
}

bool IsVCardExport(const CCommandArgs& args) {
    if (args.HasValue("--type")) {
        return IsVCardTypeName(args.GetValue("--type")) || args.HasValue("--vcard");
    }
    if (args.HasValue("--vcard")) {
        return true;
    }
    return !args.positionals.empty() &&
           FileExtension(args.positionals[0]).CompareNoCase("vcf") == 0;
}

int RunVCardExport(const CCommandArgs& args) {
    const CString strFile = args.positionals[0];
    CString strError;
    if (args.HasValue("--type") && !IsVCardTypeName(args.GetValue("--type"))) {
        ReportError("--vcard applies only to a vCard export (--type vcard)");
        return ExitUsage;
    }
    bool bAddress = true;
    if (args.HasValue("--table") && !ParseTableName(args.GetValue("--table"), bAddress)) {
        ReportError("--table takes address or memo");
        return ExitUsage;
    }
    if (!bAddress) {
        ReportError("only the address table can be exported as vCard");
        return ExitUsage;
    }
    if (args.HasValue("--fields")) {
        ReportError("--fields does not apply to a vCard export: every field is written");
        return ExitUsage;
    }
    if (args.HasValue("--charset") || args.HasFlag("--bom") || args.HasFlag("--header")) {
        ReportError(
            "--charset, --bom and --header do not apply to a vCard export: it is UTF-8 "
            "without a mark, one card a record");
        return ExitUsage;
    }
    int nVersion = VCardVersion30;
    const CString strVersion = args.GetValue("--vcard", "3.0");
    if (strVersion == "4.0" || strVersion == "4") {
        nVersion = VCardVersion40;
    } else if (strVersion != "3.0" && strVersion != "3") {
        ReportError("--vcard takes 3.0 or 4.0");
        return ExitUsage;
    }

    std::vector<long> selectedIds;
    CString strSelectedCategory;
    bool bHasSelection = false;
    if (!ParseSelectionArgs(args, selectedIds, strSelectedCategory, bHasSelection, strError)) {
        ReportError(strError);
        return ExitUsage;
    }

    CProgressBar bar;
    CHostSession session;
    const int nOpen = session.Open(args, false, &bar);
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
    CVCardProgressBar progress(bar, "Exporting");
    CVCardExportResult result;
    const int nResult =
        ExportVCardFile(strFile, bHasSelection ? &selection : &session.GetAddressTable(), nVersion,
                        ReadHidePrivatePreference(), result, &progress);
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
               FileNameToTerminal(strFile).GetString());
    }
    if (fflush(stdout) != 0) {
        return ExitFailed;
    }
    ReportChanges(result.m_nChanged, 0, false);
    return ExitOK;
}
