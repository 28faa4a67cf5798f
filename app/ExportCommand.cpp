// The export command: the Export To File dialog and the Specify Export Fields
// dialog run on the headless window model, the command line as their input.

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "app/Commands.h"
#include "app/Desktop.h"
#include "app/ExportDriver.h"
#include "app/HostSession.h"
#include "app/TerminalText.h"
#include "app/TerminalUi.h"
#include "catalogue/FileTypes.h"
#include "export/ExpFileDialog.h"
#include "export/ExpFlds.h"
#include "host/RecTable.h"
#include "resources/ResourceIds.h"

namespace {

// The export types of the table as a file dialog's filter list, and the row
// of the first type with format nFormat (-1 when none has it).
CString ExportFilter(const CAllTemplates& catalogue, int nFormat, int& nRow) {
    CString strFilter;
    nRow = -1;
    for (int i = 0;; ++i) {
        CFileTypes* pType = nullptr;
        if (const_cast<CAllTemplates&>(catalogue).GetFileType(i, pType) != TplOK) {
            break;
        }
        if (nRow < 0 && pType->Format() == nFormat) {
            nRow = i;
        }
        strFilter += pType->GetDesc();
    }
    return strFilter + "|";
}

}  // namespace

int RunExport(const CCommandArgs& args) {
    // Without FILE (on the desktop only) the Export To File dialog asks for it.
    CString strFile = args.positionals.empty() ? CString() : args.positionals[0];
    CString strError;
    bool bAddress = true;
    if (args.HasValue("--table") && !ParseTableName(args.GetValue("--table"), bAddress)) {
        ReportError("--table takes address or memo");
        return ExitUsage;
    }

    int nFormat = -1;
    if (args.HasValue("--type")) {
        if (!ParseTypeName(args.GetValue("--type"), nFormat)) {
            ReportError("--type takes csv, tsv or text");
            return ExitUsage;
        }
    } else if (strFile.IsEmpty()) {
        nFormat = FmtCSV;
    } else {
        nFormat = BuiltInTypeOfFile(strFile, bAddress, ReadExportTypes);
        if (nFormat != FmtCSV && nFormat != FmtTSV && nFormat != FmtText) {
            strError.Format(
                "cannot tell the type to write %s in from its name; give --type csv, tsv%s",
                strFile.GetString(), bAddress ? "" : " or text");
            ReportError(strError);
            return ExitFailed;
        }
    }
    if (nFormat == FmtText && bAddress) {
        ReportError("plain text can be exported only from the memo table (--table memo)");
        return ExitUsage;
    }

    CHostSession session;
    const int nOpen = session.Open(args, false);
    if (nOpen != ExitOK) {
        return nOpen;
    }
    CTerminalUi ui(CTerminalUi::AskUser);
    CDesktop desktop;
    if (const int nDesktop = desktop.Open(args); nDesktop != ExitOK) {
        return nDesktop;
    }

    // The Export To File dialog: the name and the type go in through its
    // controls; the path and the format come out of it.
    CAllTemplates catalogue(bAddress ? AppMaskAddress : AppMaskMemo);
    catalogue.ReadTemplates(CString(), CString(), 0);  // built-in types only: always TplOK
    int nTypeRow = -1;
    const CString strFilter = ExportFilter(catalogue, nFormat, nTypeRow);
    // Without an overwrite prompt: the command line has named the file to replace.
    CExpFileDialog fileDialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY, strFilter, nullptr, 0);
    if (desktop.IsActive() && strFile.IsEmpty()) {
        // The person names the file and the type; this dialog asks before
        // it replaces a file.
        fileDialog.m_ofn.Flags |= OFN_OVERWRITEPROMPT;
        fileDialog.m_ofn.nFilterIndex = static_cast<DWORD>(nTypeRow + 1);
        if (fileDialog.DoModal() != IDOK) {
            ReportError("the export was cancelled; nothing was written");
            return ExitFailed;
        }
        strFile = fileDialog.GetPathName();
    } else if (nTypeRow < 0 || RunExportFileDialog(fileDialog, strFile, nTypeRow, false) != IDOK) {
        strError.Format("the Export To File dialog did not take %s", strFile.GetString());
        ReportError(strError);
        return ExitFailed;
    }
    CString strPath = fileDialog.GetPathName();
    CFileTypes* pType = nullptr;
    if (catalogue.GetFileType(static_cast<int>(fileDialog.m_ofn.nFilterIndex) - 1, pType) !=
        TplOK) {
        ReportError("the Export To File dialog chose no type");
        return ExitFailed;
    }
    nFormat = pType->Format();

    struct stat stExport;
    struct stat stDatabase;
    if (stat(strPath, &stExport) == 0 && stat(session.GetPath(), &stDatabase) == 0 &&
        stExport.st_dev == stDatabase.st_dev && stExport.st_ino == stDatabase.st_ino) {
        ReportError("the export file is the database itself; give another file");
        return ExitFailed;
    }
    if (!CExpFlds::CanOpenExportFile(nFormat, strPath, strError)) {
        ReportError(strError);
        return ExitFailed;
    }

    std::unique_ptr<CExpFlds> pExport;
    if (bAddress) {
        pExport =
            std::make_unique<CExpFlds>(nullptr, nFormat, &strPath, &session.GetAddressTable());
    } else {
        pExport = std::make_unique<CExpFlds>(nullptr, nFormat, &strPath, &session.GetMemoTable());
    }
    const CString strFields = args.GetValue("--fields");
    bool bBadFields = false;
    ui.ShowProgress("Exporting to", strFile);
    INT_PTR nRun = IDCANCEL;
    if (desktop.IsActive()) {
        nRun = pExport->DoModal();
        if (nRun == IDCANCEL) {
            ui.EndProgress();
            ReportError("the export was cancelled; nothing was written");
            return ExitFailed;
        }
    } else {
        nRun = RunExportFieldsDialog(*pExport, args.HasValue("--fields") ? &strFields : nullptr,
                                     strError, bBadFields);
    }
    ui.EndProgress();
    if (bBadFields) {
        ReportError(strError);
        return ExitUsage;
    }
    if (nRun != IDOK ||
        !(ui.WasShown(IDS_EXPORT_COMPLETE) || desktop.WasShown(IDS_EXPORT_COMPLETE))) {
        if (!strError.IsEmpty()) {
            ReportError(strError);
        }
        strError.Format("cannot write the export file %s", strFile.GetString());
        ReportError(strError);
        return ExitFailed;
    }
    const int nRecords = pExport->GetWrittenCount();
    printf("%d %s written to %s.\n", nRecords, CountedNoun(bAddress, nRecords),
           strFile.GetString());
    if (fflush(stdout) != 0) {
        return ExitFailed;
    }
    return ExitOK;
}
