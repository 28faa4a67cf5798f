// The export command: the Export To File dialog and the Specify Export Fields
// dialog run on the headless window model, the command line as their input.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CardDavExport.h"
#include "app/CardDavSession.h"
#include "app/Commands.h"
#include "app/ExportDriver.h"
#include "app/ExportSelection.h"
#include "app/HostSession.h"
#include "app/LdifCommand.h"
#include "app/TypeResolution.h"
#include "app/VCardCommand.h"
#include "app/desktop/Desktop.h"
#include "app/desktop/OutcomeBox.h"
#include "app/terminal/Progress.h"
#include "app/terminal/TerminalText.h"
#include "app/terminal/TerminalUi.h"
#include "catalogue/FileTypes.h"
#include "export/ExpFileDialog.h"
#include "export/ExpFlds.h"
#include "host/Iterators.h"
#include "host/RecTable.h"
#include "import/RecordKinds.h"
#include "ldif/LdifTypes.h"
#include "platform/base/AnsiText.h"
#include "platform/ui/MessageBox.h"
#include "resources/ResourceIds.h"

namespace {

// The export types this host writes for the table, as a file dialog's
// filter list: the catalogue's types it handles, then vCard (the host's own
// writer, which the catalogue lists for import only) and LDIF for the
// address table.
// A type that cannot be written is never offered. formats receives each
// row's format; nRow the row of format nFormat (-1 when none has it).
CString ExportFilter(CAllTemplates& catalogue, bool bAddress, int nFormat,
                     std::vector<int>& formats, int& nRow) {
    const int nMask = bAddress ? AppMaskAddress : AppMaskMemo;
    CString strFilter;
    formats.clear();
    for (int i = 0;; ++i) {
        CFileTypes* pType = nullptr;
        if (catalogue.GetFileType(i, pType) != TplOK || pType == nullptr) {
            break;
        }
        if (HostHandlesFormat(pType->Format(), nMask, true)) {
            strFilter += pType->GetDesc();
            formats.push_back(pType->Format());
        }
    }
    CString strVCard;
    if (HostHandlesFormat(FmtVCard, nMask, true) && strVCard.LoadString(IDS_FILTER_VCARD)) {
        strFilter += strVCard;
        formats.push_back(FmtVCard);
    }
    if (HostHandlesFormat(FmtLDIF, nMask, true)) {
        strFilter += kLdifFilter;
        formats.push_back(FmtLDIF);
    }
    nRow = -1;
    for (size_t i = 0; i < formats.size() && nRow < 0; ++i) {
        nRow = formats[i] == nFormat ? static_cast<int>(i) : -1;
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

// One export of a delimited or text file, step by step: the options, the
// database, the Export To File dialog (the path, the type, the range), the
// target checked, the selected records, the Specify Export Fields dialog
// that writes the file, and the report from what it wrote. Each step
// returns ExitOK or the exit status to end with, its reason reported.
class CExportRun {
public:
    explicit CExportRun(const CExportRequest& request)
        : m_request(request), m_strFile(request.strFile), m_bAddress(request.bAddress) {}

    int Run() {
        // On the desktop every outcome the terminal prints is also shown;
        // the dialog's own box has said the export's result.
        COutcomeTranscript transcript;
        const int nStatus = RunSteps();
        if (m_desktop.IsActive()) {
            transcript.Show(nStatus, m_pExport != nullptr);
        }
        return nStatus;
    }

private:
    int RunSteps() {
        int nStatus = CheckOptions();
        if (nStatus == ExitOK) {
            nStatus = OpenSession();
        }
        if (nStatus == ExitOK) {
            nStatus = ChooseFile();
        }
        if (nStatus == ExitOK && (m_nFormat == FmtVCard || m_nFormat == FmtLDIF)) {
            return ExportByHost();
        }
        if (nStatus == ExitOK) {
            nStatus = CheckTarget();
        }
        if (nStatus == ExitOK) {
            nStatus = BuildSelectionTables();
        }
        if (nStatus == ExitOK) {
            nStatus = WriteFile();
        }
        return nStatus == ExitOK ? Report() : nStatus;
    }

    int CheckOptions();
    int OpenSession();
    int ChooseFile();
    // The name the person accepted in the Export To File dialog, checked
    // while the dialog is open: TRUE when the file can be written as type
    // nFormat; else FALSE after a box that says why (the dialog stays).
    BOOL CheckTargetInDialog(const CString& strPath, int nFormat);
    int CheckTarget();
    // A vCard or LDIF file chosen in the Export To File dialog: the host's
    // own export of that type writes it, with the range chosen there.
    int ExportByHost();
    int BuildSelectionTables();
    int WriteFile();
    int Report();
    // The table the export reads: the whole one, or the selected records.
    CBaseTable* ExportedTable() {
        if (m_bAll) {
            return &m_session.GetTable(m_bAddress);
        }
        return m_bAddress ? static_cast<CBaseTable*>(&m_selectedAddresses) : &m_selectedMemos;
    }

    const CExportRequest& m_request;
    CString m_strFile;  // as the user named it
    CString m_strPath;  // as the Export To File dialog made it
    bool m_bAddress;
    int m_nFormat = -1;
    bool m_bAll = true;
    std::vector<long> m_selectedIds;
    CString m_strSelectedCategory;
    bool m_bHasSelection = false;
    CProgressBar m_bar;
    CHostSession m_session;
    std::optional<CTerminalUi> m_ui;
    CDesktop m_desktop;
    CAddressTable m_selectedAddresses;
    CMemoTable m_selectedMemos;
    std::unique_ptr<CExpFlds> m_pExport;
};

int CExportRun::CheckOptions() {
    // The defaults write the stored text as it is (UTF-8 unless
    // FERRY_ANSI_CODEPAGE says otherwise), no byte-order mark, no header row.
    if (m_request.bByteOrderMark && !m_request.bUtf8) {
        ReportError("--bom marks a UTF-8 file: give --charset utf-8 with it");
        return ExitUsage;
    }
    CString strError;
    CTypeChoice choice;
    choice.bTableGiven = m_request.bTableGiven;
    choice.bAddress = m_bAddress;
    choice.nFormat = m_request.nFormat;
    if (m_strFile.IsEmpty() && choice.nFormat < 0) {
        // The Export To File dialog will ask; comma-separated is its first choice.
        choice.nFormat = FmtCSV;
    }
    if (!ResolveFileType(m_strFile, true, choice, strError)) {
        ReportError(strError);
        return choice.nFormat == FmtText ? ExitUsage : ExitFailed;
    }
    m_bAddress = choice.bAddress;
    m_nFormat = choice.nFormat;
    ReportNotice(choice.strNotice);
    if (!ParseSelectionOf(m_request, m_selectedIds, m_strSelectedCategory, m_bHasSelection,
                          strError)) {
        ReportError(strError);
        return ExitUsage;
    }
    return ExitOK;
}

int CExportRun::OpenSession() {
    const int nOpen = m_session.Open(m_request.global, false, &m_bar);
    if (nOpen != ExitOK) {
        return nOpen;
    }
    m_ui.emplace(CTerminalUi::AskUser);
    return m_desktop.Open(m_request.global);
}

int CExportRun::ChooseFile() {
    // The Export To File dialog: the name and the type go in through its
    // controls; the path and the format come out of it.
    CAllTemplates catalogue(m_bAddress ? AppMaskAddress : AppMaskMemo);
    catalogue.ReadTemplates(CString(), CString(), 0);  // built-in types only: always TplOK
    int nTypeRow = -1;
    std::vector<int> formats;  // by the dialog's type row
    const CString strFilter = ExportFilter(catalogue, m_bAddress, m_nFormat, formats, nTypeRow);
    // Without an overwrite prompt: the command line has named the file to replace.
    CExpFileDialog fileDialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY, strFilter, nullptr,
                              m_bHasSelection ? 1 : 0);
    if (m_desktop.IsActive() && m_strFile.IsEmpty()) {
        // The person names the file and the type; this dialog asks before
        // it replaces a file.
        fileDialog.m_ofn.Flags |= OFN_OVERWRITEPROMPT;
        fileDialog.m_ofn.nFilterIndex = static_cast<DWORD>(nTypeRow + 1);
        fileDialog.SetNameCheck([&](CFileDialog& shown) {
            const size_t nRow = shown.m_ofn.nFilterIndex - 1;
            return CheckTargetInDialog(shown.GetPathName(),
                                       nRow < formats.size() ? formats[nRow] : -1);
        });
        if (fileDialog.DoModal() != IDOK) {
            ReportCancel("the export was cancelled; nothing was written");
            return ExitFailed;
        }
        m_strFile = fileDialog.GetPathName();
    } else {
        // The command line settled the type: the name does not change it.
        fileDialog.SetTypeFromName(FALSE);
        if (nTypeRow < 0 ||
            RunExportFileDialog(fileDialog, m_strFile, nTypeRow, m_bHasSelection) != IDOK) {
            CString strError;
            strError.Format("the Export To File dialog did not take %s", m_strFile.GetString());
            ReportError(strError);
            return ExitFailed;
        }
    }
    m_strPath = fileDialog.GetPathName();
    const size_t nRow = fileDialog.m_ofn.nFilterIndex - 1;
    if (nRow >= formats.size()) {
        ReportError("the Export To File dialog chose no type");
        return ExitFailed;
    }
    m_nFormat = formats[nRow];
    // "All" exports the table; the selected records are a table of their own.
    m_bAll = fileDialog.ExportAll() != 0;
    return ExitOK;
}

BOOL CExportRun::CheckTargetInDialog(const CString& strPath, int nFormat) {
    CString strError;
    if (m_session.IsDatabaseFile(strPath)) {
        strError = "The export file is the database itself; give another file.";
    } else if (nFormat == FmtVCard) {
        // The vCard writer replaces the file only once it is written whole:
        // the folder must take a new file, and an existing file be writable.
        const int nSlash = strPath.ReverseFind('/');
        const CString strFolder = nSlash <= 0 ? CString("/") : strPath.Left(nSlash);
        if (access(strFolder, W_OK) != 0 ||
            (access(strPath, F_OK) == 0 && access(strPath, W_OK) != 0)) {
            strError.Format("Export error: %s cannot be written: %s", strPath.GetString(),
                            strerror(errno));
        }
    } else {
        CString strName = strPath;
        CExpFlds::CanOpenExportFile(nFormat, strName, strError);
    }
    if (strError.IsEmpty()) {
        return TRUE;
    }
    AfxMessageBox(strError, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

int CExportRun::CheckTarget() {
    if (m_session.IsDatabaseFile(m_strPath)) {
        ReportError("the export file is the database itself; give another file");
        return ExitFailed;
    }
    CString strError;
    if (!CExpFlds::CanOpenExportFile(m_nFormat, m_strPath, strError)) {
        ReportError(strError);
        return ExitFailed;
    }
    return ExitOK;
}

int CExportRun::ExportByHost() {
    CExportRequest host = m_request;
    host.strFile = m_strPath;
    host.bTypeGiven = true;
    host.nFormat = m_nFormat;
    if (m_bAll) {
        host.bSelectedGiven = false;
        host.bCategoryGiven = false;
    }
    return m_nFormat == FmtLDIF ? RunLdifExport(host) : RunVCardExport(host);
}

int CExportRun::BuildSelectionTables() {
    CString strError;
    if (!m_bAll &&
        !(m_bAddress ? BuildSelection(m_session.GetAddressTable(), m_selectedIds,
                                      m_strSelectedCategory, m_selectedAddresses, strError)
                     : BuildSelection(m_session.GetMemoTable(), m_selectedIds,
                                      m_strSelectedCategory, m_selectedMemos, strError))) {
        ReportError(strError);
        return ExitUsage;
    }
    return ExitOK;
}

int CExportRun::WriteFile() {
    if (m_bAddress) {
        m_pExport = std::make_unique<CExpFlds>(nullptr, m_nFormat, &m_strPath,
                                               static_cast<CAddressTable*>(ExportedTable()));
    } else {
        m_pExport = std::make_unique<CExpFlds>(nullptr, m_nFormat, &m_strPath,
                                               static_cast<CMemoTable*>(ExportedTable()));
    }
    m_pExport->SetFileOptions(m_request.bUtf8, m_request.bByteOrderMark, m_request.bHeader);
    m_pExport->SetFileCharset(m_request.strCharSetName);
    CString strError;
    bool bBadFields = false;
    // The writer walks the table once; the walk's place is the progress.
    m_bar.OnProgress(JobExporting, 0, m_session.GetTable(m_bAddress).GetRecordCount());
    SetIterationProgress(&OnIterationProgress, static_cast<IJobProgress*>(&m_bar));
    INT_PTR nRun = IDCANCEL;
    if (m_desktop.IsActive()) {
        nRun = m_pExport->DoModal();
    } else {
        const bool bAddress = m_bAddress;
        nRun = RunExportFieldsDialog(
            *m_pExport, m_request.bFieldsGiven ? &m_request.strFields : nullptr,
            [bAddress](int nIndex, bool bHeading) {
                return FieldColumnName(bAddress, nIndex, bHeading);
            },
            strError, bBadFields);
    }
    SetIterationProgress(nullptr, nullptr);
    m_bar.OnPhaseEnd(JobExporting);
    if (m_session.CheckReads() != ExitOK) {
        return ExitFailed;  // the table could not be read whole: the export is not complete
    }
    if (m_desktop.IsActive() && nRun == IDCANCEL) {
        ReportCancel("the export was cancelled; nothing was written");
        return ExitFailed;
    }
    if (bBadFields) {
        ReportError(strError);
        return ExitUsage;
    }
    if (nRun != IDOK || !m_pExport->GetOutcome().Succeeded()) {
        if (!strError.IsEmpty()) {
            ReportError(strError);
        }
        strError.Format("cannot write the export file %s", m_strFile.GetString());
        ReportError(strError);
        return ExitFailed;
    }
    return ExitOK;
}

int CExportRun::Report() {
    const int nRecords = m_pExport->GetOutcome().m_nRecords;
    if (!OutputOptions().bQuiet) {
        PrintResult("%d %s written to %s.\n", nRecords, CountedNoun(m_bAddress, nRecords),
                    FileNameToTerminal(m_strFile).GetString());
    }
    ReportCharSetChanges(m_pExport->GetCharsetChanges(), m_request.strCharSetName);
    return fflush(stdout) != 0 ? ExitFailed : ExitOK;
}

}  // namespace

int RunExport(const CExportRequest& request) {
    if (IsServerAddress(request.strFile)) {
        return RunCardDavExport(request);
    }
    if (request.server.bGiven) {
        ReportError(
            "--addressbook, --netrc-file and --ca-file apply only to an http:// or https:// "
            "address");
        return ExitUsage;
    }
    // Without FILE the command line has let a desktop ask for it: Export To
    // File opens with the type chosen, and hands the file back to the host's
    // export of that type. The memo table takes neither type; its own export
    // says so.
    const bool bAsk = request.strFile.IsEmpty() && !(request.bTableGiven && !request.bAddress);
    if (IsLdifExport(request) && !bAsk) {
        if (request.strFile.IsEmpty()) {
            ReportError("an LDIF export needs FILE (see 'ferry export --help')");
            return ExitUsage;
        }
        return RunLdifExport(request);
    }
    if (IsVCardExport(request) && !bAsk) {
        if (request.strFile.IsEmpty()) {
            ReportError("a vCard export needs FILE (see 'ferry export --help')");
            return ExitUsage;
        }
        return RunVCardExport(request);
    }
    // Without FILE (on the desktop only) the Export To File dialog asks for it.
    CExportRun run(request);
    return run.Run();
}
