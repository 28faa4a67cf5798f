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
#include "app/VCardImportJob.h"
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

// Says on stderr how many values the export could not write exactly.
void ReportExportChanges(int nChanged) {
    if (nChanged > 0) {
        CString strLine;
        strLine.Format(
            "%d %s not be written exactly (a lone carriage return, or bytes "
            "that are no text of code page %u)",
            nChanged, nChanged == 1 ? "value could" : "values could", GetAnsiCodePage());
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
    CTerminalUi ui(AnswerFromRequest(request));
    return RunVCardImport(request, ui);
}

int RunVCardImport(const CImportRequest& request, CTerminalUi& ui) {
    CVCardImportJob job(request, ui);
    return job.Run();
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

namespace {

// The options a vCard export refuses: ExitOK, or ExitUsage with the reason
// reported.
int CheckVCardExportOptions(const CExportRequest& request) {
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
    return ExitOK;
}

// What ExportVCardFile returned, reported: ExitOK for VCardOK, else
// ExitFailed (nErrno: the cause of a failed open).
int ReportVCardExport(int nResult, int nErrno, const CString& strFile,
                      const CVCardExportResult& result) {
    CString strError;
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
        PrintResult("%d %s written to %s.\n", result.m_nWritten,
                    CountedNoun(true, result.m_nWritten), FileNameToTerminal(strFile).GetString());
    }
    if (fflush(stdout) != 0) {
        return ExitFailed;
    }
    ReportExportChanges(result.m_nChanged);
    return ExitOK;
}

}  // namespace

int RunVCardExport(const CExportRequest& request) {
    const CString strFile = request.strFile;
    CString strError;
    if (const int nCheck = CheckVCardExportOptions(request); nCheck != ExitOK) {
        return nCheck;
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
    return ReportVCardExport(nResult, nErrno, strFile, result);
}
