/*
 * Decides whether an import or export is LDIF and runs it. A given --type settles the question
 * alone; without it the file's extension does. An import becomes a CLdifImportJob, while an export
 * has its options checked and then goes to RunAddressExport with WriteLdifFile as the function
 * that writes the file.
 */
#include "app/LdifCommand.h"

#include <cerrno>

#include "app/AddressFileExport.h"
#include "app/CommandSupport.h"
#include "app/LdifImportJob.h"
#include "app/terminal/TerminalUi.h"
#include "host/RecTable.h"
#include "ldif/LdifTransfer.h"

namespace {

// The case of the extension does not matter, so CONTACTS.LDIF counts too.
bool HasLdifExtension(const CString& strFile) {
    const CString strExtension = FileExtension(strFile);
    return strExtension.CompareNoCase("ldif") == 0 || strExtension.CompareNoCase("ldi") == 0;
}

const CAddressExportWords kLdifExportWords = {
    .pszName = "LDIF",
    .pszAnExport = "an LDIF export",
    .pszForm = "UTF-8 (in base64 where not ASCII), one entry a record",
};

// The options an LDIF export refuses: ExitOK, or ExitUsage with the reason
// reported.
int CheckLdifExportOptions(const CExportRequest& request) {
    // Tested ahead of the shared checks, so this message comes first when other options are wrong
    // as well.
    if (request.bVCardGiven) {
        ReportError("--vcard applies only to a vCard export (--type vcard), not to LDIF");
        return ExitUsage;
    }
    return CheckAddressExportOptions(request, kLdifExportWords);
}

CAddressExportOutcome WriteLdifFile(const CString& strFile, CAddressTable& table, bool bHidePrivate,
                                    IJobProgress& progress) {
    CLdifExportResult result;
    const int nResult = ExportLdifFile(strFile, &table, bHidePrivate, result, &progress);
    // errno is copied at once, since later library calls may overwrite it before the caller
    // reports the failure.
    const int nErrno = errno;
    CAddressExportOutcome outcome;
    outcome.nErrno = nErrno;
    // A result other than LdifOpenFailed and LdifOK leaves both flags false.
    outcome.bOpenFailed = nResult == LdifOpenFailed;
    outcome.bWritten = nResult == LdifOK;
    outcome.nWritten = result.m_nWritten;
    outcome.nChanged = result.m_nChanged;
    if (result.m_nLists > 0) {
        // The text starts with a comma because it continues the count: 3 lists give ", with 3
        // lists of their categories".
        outcome.strAfterCount.Format(", with %d %s of their categories", result.m_nLists,
                                     result.m_nLists == 1 ? "list" : "lists");
    }
    return outcome;
}

}  // namespace

// A template rules LDIF out only when no type was given: with --template, contacts.ldif is not
// taken as LDIF unless --type ldif says so.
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
    // Runs before the export starts, so refused options never reach the writer.
    if (const int nCheck = CheckLdifExportOptions(request); nCheck != ExitOK) {
        return nCheck;
    }
    return RunAddressExport(request, WriteLdifFile);
}
