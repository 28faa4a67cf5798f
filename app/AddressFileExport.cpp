/*
 * Runs an address export to a contacts file for whichever writer it is handed, and turns the
 * result into messages and an exit status. RunAddressExport sets the order: the source opens the
 * session, the target is compared with the open database, the selected records are taken out, the
 * writer runs, and its outcome is reported. CAddressExportSource lives through all of it, because
 * the table lent to the writer is the session's or the selection's. The option refusals stand
 * apart in CheckAddressExportOptions, which RunAddressExport does not call.
 */
#include "app/AddressFileExport.h"

#include <cstdio>
#include <cstring>

#include "app/ExportSelection.h"
#include "app/terminal/Progress.h"
#include "app/terminal/TerminalText.h"
#include "app/terminal/TerminalUi.h"
#include "host/RecTable.h"
#include "platform/base/CodePage.h"
#include "vcard/VCardTransfer.h"

namespace {

// What the writer did, reported: ExitOK when the file was written, else
// ExitFailed.
int ReportAddressExport(const CString& strFile, const CAddressExportOutcome& outcome) {
    CString strError;
    // Tested before bWritten, which by default is false after a failed open too; only this branch
    // can give the system's reason from nErrno.
    if (outcome.bOpenFailed) {
        strError.Format("cannot open the export file %s: %s", strFile.GetString(),
                        strerror(outcome.nErrno));
        ReportError(strError);
        return ExitFailed;
    }
    if (!outcome.bWritten) {
        strError.Format("cannot write the export file %s; it is as it was", strFile.GetString());
        ReportError(strError);
        return ExitFailed;
    }
    if (!OutputOptions().bQuiet) {
        // One result line, which the desktop's outcome box shows too.
        PrintResult("%d %s written to %s%s.\n", outcome.nWritten,
                    CountedNoun(true, outcome.nWritten), FileNameToTerminal(strFile).GetString(),
                    outcome.strAfterCount.GetString());
    }
    // stdout is buffered, so a full disk or a closed pipe may show only here; without the flush a
    // lost result line would still end in ExitOK.
    if (fflush(stdout) != 0) {
        return ExitFailed;
    }
    // A warning only: the file is written, so the status stays ExitOK.
    if (outcome.nChanged > 0) {
        strError.Format(
            "%d %s not be written exactly (a lone carriage return, or bytes "
            "that are no text of code page %u)",
            outcome.nChanged, outcome.nChanged == 1 ? "value could" : "values could",
            GetAnsiCodePage());
        ReportError(strError);
    }
    return ExitOK;
}

}  // namespace

int CheckAddressExportOptions(const CExportRequest& request, const CAddressExportWords& words) {
    CString strError;
    if (!request.bAddress) {
        strError.Format("only the address table can be exported as %s", words.pszName);
        ReportError(strError);
        return ExitUsage;
    }
    if (request.bFieldsGiven) {
        strError.Format("--fields does not apply to %s: every field is written", words.pszAnExport);
        ReportError(strError);
        return ExitUsage;
    }
    if (request.bCharSetGiven || request.bByteOrderMark || request.bHeader) {
        strError.Format("--charset, --bom and --header do not apply to %s: it is %s",
                        words.pszAnExport, words.pszForm);
        ReportError(strError);
        return ExitUsage;
    }
    return ExitOK;
}

int CAddressExportSource::Open(const CExportRequest& request, CProgressBar* pBar) {
    CString strError;
    // Parsed before the open, so a malformed selection is refused without touching the database.
    // Select and Table later go by the members filled here.
    if (!ParseSelectionOf(request, m_selectedIds, m_strSelectedCategory, m_bHasSelection,
                          strError)) {
        ReportError(strError);
        return ExitUsage;
    }
    return m_session.Open(request.global, false, pBar);
}

int CAddressExportSource::Select() {
    CString strError;
    // Without a selection nothing is built and Table gives the session's whole table. With one,
    // the records come out of the open table, so Open must have succeeded first.
    if (m_bHasSelection && !BuildSelection(m_session.GetAddressTable(), m_selectedIds,
                                           m_strSelectedCategory, m_selection, strError)) {
        ReportError(strError);
        return ExitUsage;
    }
    return ExitOK;
}

int RunAddressExport(const CExportRequest& request, const AddressFileWriter& write) {
    const CString strFile = request.strFile;
    CProgressBar bar;
    CAddressExportSource source;
    if (const int nOpen = source.Open(request, &bar); nOpen != ExitOK) {
        return nOpen;
    }
    // Needs the open session to compare with, and has to come before the writer runs, which would
    // otherwise write over the database it is reading.
    if (source.Session().IsDatabaseFile(strFile)) {
        ReportError("the export file is the database itself; give another file");
        return ExitFailed;
    }
    if (const int nSelect = source.Select(); nSelect != ExitOK) {
        return nSelect;
    }

    CTerminalUi ui(CTerminalUi::AskUser);
    const CAddressExportOutcome outcome =
        write(strFile, source.Table(), ReadHidePrivatePreference(), bar);
    bar.End();
    if (source.Session().CheckReads() != ExitOK) {
        return ExitFailed;  // the table could not be read whole; the file is as it was
    }
    return ReportAddressExport(strFile, outcome);
}
