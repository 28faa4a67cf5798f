/*
 * Decides whether an import or export request is about vCards and runs those that are. An import
 * goes to a CVCardImportJob, which borrows the request and the terminal interface. An export has
 * its options checked first; then RunAddressExport gets a callback that writes the cards and turns
 * the vCard result into the general export outcome.
 */
#include "app/VCardCommand.h"

#include <cerrno>

#include "app/AddressFileExport.h"
#include "app/CommandSupport.h"
#include "app/DuplicateReport.h"
#include "app/ImportSupport.h"
#include "app/TypeResolution.h"
#include "app/VCardImportJob.h"
#include "app/terminal/TerminalUi.h"
#include "catalogue/FileTypes.h"
#include "host/RecTable.h"
#include "import/RecordKinds.h"
#include "resources/ResourceIds.h"
#include "vcard/VCardTransfer.h"

bool IsVCardImport(const CImportRequest& request) {
    // A given type is final: with --type csv, even a .vcf file is not a vCard here.
    if (request.bTypeGiven) {
        return request.nFormat == FmtVCard;
    }
    if (request.bTemplateGiven || request.strFile.IsEmpty()) {
        return false;
    }
    // The address catalogue's types decide, whatever --table says, so that
    // a .vcf file for the memo table is refused as a vCard.
    CTypeChoice choice;
    // The reason for a failed look-up is dropped, since false here only means that this is no
    // vCard import.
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
    // A --vcard beside another --type still counts as a vCard export, so that
    // CheckVCardExportOptions can refuse the pair with a reason.
    if (request.bTypeGiven) {
        return request.nFormat == FmtVCard || request.bVCardGiven;
    }
    if (request.bVCardGiven) {
        return true;
    }
    return !request.strFile.IsEmpty() && FileExtension(request.strFile).CompareNoCase("vcf") == 0;
}

namespace {

const CAddressExportWords kVCardExportWords = {
    .pszName = "vCard",
    .pszAnExport = "a vCard export",
    .pszForm = "UTF-8 without a mark, one card a record",
};

// The options a vCard export refuses: ExitOK, or ExitUsage with the reason
// reported.
int CheckVCardExportOptions(const CExportRequest& request) {
    if (request.bTypeGiven && request.nFormat != FmtVCard) {
        ReportError("--vcard applies only to a vCard export (--type vcard)");
        return ExitUsage;
    }
    return CheckAddressExportOptions(request, kVCardExportWords);
}

}  // namespace

int RunVCardExport(const CExportRequest& request) {
    if (const int nCheck = CheckVCardExportOptions(request); nCheck != ExitOK) {
        return nCheck;
    }
    const int nVersion = request.nVCardVersion;
    return RunAddressExport(request, [nVersion](const CString& strFile, CAddressTable& table,
                                                bool bHidePrivate, IJobProgress& progress) {
        CVCardExportResult result;
        const int nResult =
            ExportVCardFile(strFile, &table, nVersion, bHidePrivate, result, &progress);
        // errno is taken straight after the export, before other calls can change it.
        const int nErrno = errno;
        CAddressExportOutcome outcome;
        outcome.nErrno = nErrno;
        // A result that is neither VCardOK nor VCardOpenFailed leaves both flags false: the file
        // was opened, but the export did not succeed.
        outcome.bOpenFailed = nResult == VCardOpenFailed;
        outcome.bWritten = nResult == VCardOK;
        outcome.nWritten = result.m_nWritten;
        outcome.nChanged = result.m_nChanged;
        return outcome;
    });
}
