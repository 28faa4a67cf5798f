#include "app/LdifCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/ExportSelection.h"
#include "app/HostSession.h"
#include "app/ImportSupport.h"
#include "app/LdifImportJob.h"
#include "app/terminal/Progress.h"
#include "app/terminal/TerminalText.h"
#include "app/terminal/TerminalUi.h"
#include "host/RecTable.h"
#include "ldif/LdifTransfer.h"
#include "platform/base/CodePage.h"

namespace {

bool HasLdifExtension(const CString& strFile) {
    const CString strExtension = FileExtension(strFile);
    return strExtension.CompareNoCase("ldif") == 0 || strExtension.CompareNoCase("ldi") == 0;
}

// The options an LDIF export refuses: ExitOK, or ExitUsage with the reason
// reported.
int CheckLdifExportOptions(const CExportRequest& request) {
    if (request.bVCardGiven) {
        ReportError("--vcard applies only to a vCard export (--type vcard), not to LDIF");
        return ExitUsage;
    }
    if (!request.bAddress) {
        ReportError("only the address table can be exported as LDIF");
        return ExitUsage;
    }
    if (request.bFieldsGiven) {
        ReportError("--fields does not apply to an LDIF export: every field is written");
        return ExitUsage;
    }
    if (request.bCharSetGiven || request.bByteOrderMark || request.bHeader) {
        ReportError(
            "--charset, --bom and --header do not apply to an LDIF export: it is UTF-8 "
            "(in base64 where not ASCII), one entry a record");
        return ExitUsage;
    }
    return ExitOK;
}

// What ExportLdifFile returned, reported: ExitOK for LdifOK, else
// ExitFailed (nErrno: the cause of a failed open).
int ReportLdifExport(int nResult, int nErrno, const CString& strFile,
                     const CLdifExportResult& result) {
    CString strError;
    if (nResult == LdifOpenFailed) {
        strError.Format("cannot open the export file %s: %s", strFile.GetString(),
                        strerror(nErrno));
        ReportError(strError);
        return ExitFailed;
    }
    if (nResult != LdifOK) {
        strError.Format("cannot write the export file %s; it is as it was", strFile.GetString());
        ReportError(strError);
        return ExitFailed;
    }
    if (!OutputOptions().bQuiet) {
        CString strLists;
        if (result.m_nLists > 0) {
            strLists.Format(", with %d %s of their categories", result.m_nLists,
                            result.m_nLists == 1 ? "list" : "lists");
        }
        // One result line, which the desktop's outcome box shows too.
        PrintResult("%d %s written to %s%s.\n", result.m_nWritten,
                    CountedNoun(true, result.m_nWritten), FileNameToTerminal(strFile).GetString(),
                    strLists.GetString());
    }
    if (fflush(stdout) != 0) {
        return ExitFailed;
    }
    if (result.m_nChanged > 0) {
        strError.Format(
            "%d %s not be written exactly (a lone carriage return, or bytes "
            "that are no text of code page %u)",
            result.m_nChanged, result.m_nChanged == 1 ? "value could" : "values could",
            GetAnsiCodePage());
        ReportError(strError);
    }
    return ExitOK;
}

}  // namespace

bool IsLdifImport(const CImportRequest& request) {
    if (request.bTypeGiven) {
        return request.nFormat == FmtLDIF;
    }
    return !request.bTemplateGiven && !request.strFile.IsEmpty() &&
           HasLdifExtension(request.strFile);
}

int RunLdifImport(const CImportRequest& request, CTerminalUi& ui) {
    CLdifImportJob job(request, ui);
    return job.Run();
}

bool IsLdifExport(const CExportRequest& request) {
    if (request.bTypeGiven) {
        return request.nFormat == FmtLDIF;
    }
    // --vcard with a .ldif name is refused as LDIF, not written as a vCard
    // under a name that says otherwise.
    return !request.strFile.IsEmpty() && HasLdifExtension(request.strFile);
}

int RunLdifExport(const CExportRequest& request) {
    const CString strFile = request.strFile;
    CString strError;
    if (const int nCheck = CheckLdifExportOptions(request); nCheck != ExitOK) {
        return nCheck;
    }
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
    CLdifExportResult result;
    const int nResult =
        ExportLdifFile(strFile, bHasSelection ? &selection : &session.GetAddressTable(),
                       ReadHidePrivatePreference(), result, &bar);
    const int nErrno = errno;
    bar.End();
    if (session.CheckReads() != ExitOK) {
        return ExitFailed;  // the table could not be read whole; the file is as it was
    }
    return ReportLdifExport(nResult, nErrno, strFile, result);
}
