// The export command: the Export To File dialog and the Specify Export Fields
// dialog run on the headless window model, the command line as their input.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/ExportDriver.h"
#include "app/ExportSelection.h"
#include "app/HostSession.h"
#include "app/TypeResolution.h"
#include "app/VCardCommand.h"
#include "app/desktop/Desktop.h"
#include "app/terminal/Progress.h"
#include "app/terminal/TerminalText.h"
#include "app/terminal/TerminalUi.h"
#include "catalogue/FileTypes.h"
#include "export/ExpFileDialog.h"
#include "export/ExpFlds.h"
#include "host/Iterators.h"
#include "host/RecTable.h"
#include "import/RecordKinds.h"
#include "platform/base/AnsiText.h"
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

// The store's column name of field nIndex of the field model: a stable
// English name for every field, whatever its label; empty for an index the
// kind does not have.
CString FieldColumnName(bool bAddress, int nIndex, bool bHeading = false) {
    if (nIndex < 0) {
        return CString();
    }
    if (bAddress) {
        if (nIndex >= static_cast<int>(AddressKind::kFields.size())) {
            return CString();
        }
        const auto& field = AddressKind::kFields[nIndex];
        return bHeading ? field.heading : field.column;
    }
    if (nIndex >= static_cast<int>(MemoKind::kFields.size())) {
        return CString();
    }
    const auto& field = MemoKind::kFields[nIndex];
    return bHeading ? field.heading : field.column;
}

// The writer's walk over the table, as the job's exporting phase (its total
// given when the phase began).
void OnIterationProgress(void* pContext, int nPosition, int /*nCount*/) {
    static_cast<IJobProgress*>(pContext)->OnProgress(JobExporting, nPosition, 0);
}

// What the file's character set lacked, said even with --quiet: the file
// does not hold what the table holds.
void ReportCharSetChanges(const CCharsetChanges& changes, const CString& strCharSet) {
    if (changes.m_nCharacters == 0) {
        return;
    }
    CString strText;
    strText.Format("%d %s that %s lacks %s written as the closest %s it has, or '?'",
                   changes.m_nCharacters, changes.m_nCharacters == 1 ? "character" : "characters",
                   strCharSet.GetString(), changes.m_nCharacters == 1 ? "was" : "were",
                   changes.m_nCharacters == 1 ? "one" : "ones");
    for (size_t i = 0; i < changes.m_examples.size(); ++i) {
        const auto& [strFrom, strTo] = changes.m_examples[i];
        std::string strFromAnsi;
        std::string strToAnsi;
        Utf8ToAnsiText(strFrom.data(), strFrom.size(), strFromAnsi);
        Utf8ToAnsiText(strTo.data(), strTo.size(), strToAnsi);
        strText += i == 0 ? ": \"" : ", \"";
        strText += AnsiToTerminal(CString(strFromAnsi.c_str())) + "\" as \"" +
                   AnsiToTerminal(CString(strToAnsi.c_str())) + "\"";
    }
    ReportNotice(strText);
}

}  // namespace

int RunExport(const CExportRequest& request) {
    if (IsVCardExport(request)) {
        if (request.strFile.IsEmpty()) {
            // The vCard export has no dialog to ask for the file with.
            ReportError("a vCard export needs FILE (see 'ferry export --help')");
            return ExitUsage;
        }
        return RunVCardExport(request);
    }
    // Without FILE (on the desktop only) the Export To File dialog asks for it.
    CString strFile = request.strFile;
    CString strError;
    bool bAddress = request.bAddress;

    // The defaults write the stored text as it is (UTF-8 unless
    // FERRY_ANSI_CODEPAGE says otherwise), no byte-order mark, no header row.
    const bool bUtf8 = request.bUtf8;
    const bool bByteOrderMark = request.bByteOrderMark;
    if (bByteOrderMark && !bUtf8) {
        ReportError("--bom marks a UTF-8 file: give --charset utf-8 with it");
        return ExitUsage;
    }
    const CString strCharSet = request.strCharSetName;
    const bool bHeader = request.bHeader;

    CTypeChoice choice;
    choice.bTableGiven = request.bTableGiven;
    choice.bAddress = bAddress;
    choice.nFormat = request.nFormat;
    if (strFile.IsEmpty() && choice.nFormat < 0) {
        // The Export To File dialog will ask; comma-separated is its first choice.
        choice.nFormat = FmtCSV;
    }
    if (!ResolveFileType(strFile, true, choice, strError)) {
        ReportError(strError);
        return choice.nFormat == FmtText ? ExitUsage : ExitFailed;
    }
    bAddress = choice.bAddress;
    int nFormat = choice.nFormat;
    ReportNotice(choice.strNotice);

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
    CTerminalUi ui(CTerminalUi::AskUser);
    CDesktop desktop;
    if (const int nDesktop = desktop.Open(request.global); nDesktop != ExitOK) {
        return nDesktop;
    }

    // The Export To File dialog: the name and the type go in through its
    // controls; the path and the format come out of it.
    CAllTemplates catalogue(bAddress ? AppMaskAddress : AppMaskMemo);
    catalogue.ReadTemplates(CString(), CString(), 0);  // built-in types only: always TplOK
    int nTypeRow = -1;
    const CString strFilter = ExportFilter(catalogue, nFormat, nTypeRow);
    // Without an overwrite prompt: the command line has named the file to replace.
    CExpFileDialog fileDialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY, strFilter, nullptr,
                              bHasSelection ? 1 : 0);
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
    } else if (nTypeRow < 0 ||
               RunExportFileDialog(fileDialog, strFile, nTypeRow, bHasSelection) != IDOK) {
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

    if (session.IsDatabaseFile(strPath)) {
        ReportError("the export file is the database itself; give another file");
        return ExitFailed;
    }
    if (!CExpFlds::CanOpenExportFile(nFormat, strPath, strError)) {
        ReportError(strError);
        return ExitFailed;
    }

    // "All" exports the table; the selected records are a table of their own.
    const bool bAll = fileDialog.ExportAll() != 0;
    CAddressTable selectedAddresses;
    CMemoTable selectedMemos;
    if (!bAll && !(bAddress ? BuildSelection(session.GetAddressTable(), selectedIds,
                                             strSelectedCategory, selectedAddresses, strError)
                            : BuildSelection(session.GetMemoTable(), selectedIds,
                                             strSelectedCategory, selectedMemos, strError))) {
        ReportError(strError);
        return ExitUsage;
    }
    std::unique_ptr<CExpFlds> pExport;
    if (bAddress) {
        pExport = std::make_unique<CExpFlds>(
            nullptr, nFormat, &strPath, bAll ? &session.GetAddressTable() : &selectedAddresses);
    } else {
        pExport = std::make_unique<CExpFlds>(nullptr, nFormat, &strPath,
                                             bAll ? &session.GetMemoTable() : &selectedMemos);
    }
    pExport->SetFileOptions(bUtf8, bByteOrderMark, bHeader);
    pExport->SetFileCharset(strCharSet);
    const CString strFields = request.strFields;
    bool bBadFields = false;
    // The writer walks the table once; the walk's place is the progress.
    bar.OnProgress(JobExporting, 0, session.GetTable(bAddress).GetRecordCount());
    SetIterationProgress(&OnIterationProgress, static_cast<IJobProgress*>(&bar));
    INT_PTR nRun = IDCANCEL;
    if (desktop.IsActive()) {
        nRun = pExport->DoModal();
    } else {
        nRun = RunExportFieldsDialog(
            *pExport, request.bFieldsGiven ? &strFields : nullptr,
            [bAddress](int nIndex, bool bHeading) {
                return FieldColumnName(bAddress, nIndex, bHeading);
            },
            strError, bBadFields);
    }
    SetIterationProgress(nullptr, nullptr);
    bar.OnPhaseEnd(JobExporting);
    if (session.CheckReads() != ExitOK) {
        return ExitFailed;  // the table could not be read whole: the export is not complete
    }
    if (desktop.IsActive() && nRun == IDCANCEL) {
        ReportError("the export was cancelled; nothing was written");
        return ExitFailed;
    }
    if (bBadFields) {
        ReportError(strError);
        return ExitUsage;
    }
    const CExportOutcome& outcome = pExport->GetOutcome();
    if (nRun != IDOK || !outcome.Succeeded()) {
        if (!strError.IsEmpty()) {
            ReportError(strError);
        }
        strError.Format("cannot write the export file %s", strFile.GetString());
        ReportError(strError);
        return ExitFailed;
    }
    const int nRecords = outcome.m_nRecords;
    if (!OutputOptions().bQuiet) {
        printf("%d %s written to %s.\n", nRecords, CountedNoun(bAddress, nRecords),
               FileNameToTerminal(strFile).GetString());
    }
    ReportCharSetChanges(pExport->GetCharsetChanges(), strCharSet);
    if (fflush(stdout) != 0) {
        return ExitFailed;
    }
    return ExitOK;
}
