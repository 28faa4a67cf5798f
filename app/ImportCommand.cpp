// The import command: it hands a vCard file to the vCard import, asks for
// the file on the desktop when none is given, and runs the import job of
// the file's kind (ImportJob.h): the delimited and text import through the
// Specify Import Fields dialog (DelimitedImportJob.h), the vCard import
// (VCardImportJob.h), the LDIF import (LdifImportJob.h).

#include <vector>

#include "app/CardDavImportJob.h"
#include "app/CardDavSession.h"
#include "app/Commands.h"
#include "app/DelimitedImportJob.h"
#include "app/ImportSupport.h"
#include "app/LdifCommand.h"
#include "app/TypeResolution.h"
#include "app/VCardCommand.h"
#include "app/desktop/Desktop.h"
#include "app/desktop/OutcomeBox.h"
#include "app/terminal/TerminalUi.h"
#include "catalogue/FileTypes.h"
#include "ldif/LdifTypes.h"
#include "module/ModuleEntry.h"
#include "platform/ui/CFileDialog.h"
#include "resources/ResourceIds.h"

namespace {

// The host's Import dialog (template 4030): the types of the catalogue that
// this host imports into the table, the file the person picks. Returns
// ExitOK with the path in strFile and the chosen type's format in nFormat,
// or ExitFailed when the dialog was cancelled.
int AskImportFile(const CImportRequest& request, CString& strFile, int& nFormat) {
    const int nMask = request.bAddress ? AppMaskAddress : AppMaskMemo;
    CAllTemplates catalogue(nMask);
    catalogue.ReadTemplates(CString(), CString(), ReadImportTypes);  // built-in: always TplOK
    CString strFilter;
    std::vector<int> formats;  // by the dialog's type row
    for (int i = 0;; ++i) {
        CFileTypes* pType = nullptr;
        if (catalogue.GetFileType(i, pType) != TplOK || pType == nullptr) {
            break;
        }
        // Types listed but not run here (archives, vCard) would only fail later.
        if (HostHandlesFormat(pType->Format(), nMask, false)) {
            strFilter += pType->GetDesc();
            formats.push_back(pType->Format());
        }
    }
    if (HostHandlesFormat(FmtLDIF, nMask, false)) {
        strFilter += kLdifFilter;
        formats.push_back(FmtLDIF);
    }
    strFilter += "|";
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, strFilter,
                       nullptr);
    dialog.m_ofn.Flags &= ~OFN_EXPLORER;
    dialog.m_ofn.Flags |= OFN_ENABLETEMPLATE;
    dialog.m_ofn.hInstance = FerryGetResourceHandle();
    if (dialog.m_ofn.hInstance == nullptr) {
        dialog.m_ofn.hInstance = FerryGetEnglishResources();
    }
    dialog.m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_IMPORT_FILE);
    if (dialog.DoModal() != IDOK) {
        ReportCancel("the import was cancelled; nothing was imported");
        return ExitFailed;
    }
    strFile = dialog.GetPathName();
    const size_t nRow = dialog.m_ofn.nFilterIndex - 1;
    nFormat = nRow < formats.size() ? formats[nRow] : -1;
    return ExitOK;
}

// A file that plainly holds vCards is read as one, whatever its name says:
// read as comma-separated it would add a junk record per line. Returns -1
// when the file is not such a case; else the exit status of the vCard
// import, or ExitFailed when a type or a template was given for it.
int ImportVCardContent(const CImportRequest& request, const CString& strFile, CTerminalUi& ui) {
    if (!LooksLikeVCard(strFile)) {
        return -1;
    }
    CString strText;
    if (request.bTypeGiven || request.bTemplateGiven) {
        strText.Format(
            "%s holds vCards (it begins with BEGIN:VCARD), not what %s says; "
            "import it with --type vcard",
            strFile.GetString(), request.bTypeGiven ? "--type" : "the template");
        ReportError(strText);
        return ExitFailed;
    }
    strText.Format("%s holds vCards (it begins with BEGIN:VCARD): importing it as a vCard file",
                   strFile.GetString());
    ReportNotice(strText);
    CImportRequest vcard = request;
    vcard.strFile = strFile;
    vcard.bTypeGiven = true;
    vcard.nFormat = FmtVCard;
    return RunVCardImport(vcard, ui);
}

// The import once the desktop is settled: the file asked for when none is
// given, then the job of its kind.
int RunImportOn(const CImportRequest& request, CDesktop& desktop, CTerminalUi& ui) {
    CString strFile = request.strFile;
    int nAskedFormat = -1;  // the type chosen in the Import dialog
    if (strFile.IsEmpty()) {
        if (!desktop.IsActive()) {
            ReportError(
                "no FILE given, and no display to ask for one on (see 'ferry import --help')");
            return ExitUsage;
        }
        const int nAsked = AskImportFile(request, strFile, nAskedFormat);
        if (nAsked != ExitOK) {
            return nAsked;
        }
    }
    if (nAskedFormat == FmtVCard || nAskedFormat == FmtLDIF) {
        // A vCard or LDIF file chosen there is read without the fields dialog.
        CImportRequest withFile = request;
        withFile.strFile = strFile;
        return nAskedFormat == FmtLDIF ? RunLdifImport(withFile, ui) : RunVCardImport(withFile, ui);
    }
    if (const int nVCard = ImportVCardContent(request, strFile, ui); nVCard >= 0) {
        return nVCard;
    }
    CDelimitedImportJob job(request, ui, strFile, nAskedFormat, desktop.IsActive());
    return job.Run();
}

}  // namespace

int RunImport(const CImportRequest& request) {
    if (IsServerAddress(request.strFile)) {
        CTerminalUi ui(AnswerFromRequest(request));
        CCardDavImportJob job(request, ui);
        return job.Run();
    }
    if (request.server.bGiven) {
        ReportError(
            "--addressbook, --netrc-file and --ca-file apply only to an http:// or https:// "
            "address");
        return ExitUsage;
    }
    if (IsLdifImport(request) && request.strFile.IsEmpty()) {
        ReportError("an LDIF import needs FILE (see 'ferry import --help')");
        return ExitUsage;
    }
    if (IsVCardImport(request) && request.strFile.IsEmpty()) {
        // The vCard import has no dialog to ask for the file with.
        ReportError("a vCard import needs FILE (see 'ferry import --help')");
        return ExitUsage;
    }
    // The terminal's handler first: the desktop's boxes, when it opens, take over.
    CTerminalUi ui(AnswerFromRequest(request));
    CDesktop desktop;
    if (const int nDesktop = desktop.Open(request.global); nDesktop != ExitOK) {
        return nDesktop;
    }
    auto fnRun = [&] {
        return IsLdifImport(request)    ? RunLdifImport(request, ui)
               : IsVCardImport(request) ? RunVCardImport(request, ui)
                                        : RunImportOn(request, desktop, ui);
    };
    if (!desktop.IsActive()) {
        return fnRun();
    }
    // On the desktop every outcome the terminal prints is also shown.
    COutcomeTranscript transcript;
    desktop.SetMessageListener(&transcript);
    const int nStatus = fnRun();
    desktop.SetMessageListener(nullptr);
    transcript.Show(nStatus);
    return nStatus;
}
