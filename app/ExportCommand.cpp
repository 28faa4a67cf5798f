// The export command: the Specify Export Fields dialog run without a window,
// its rows arranged as --fields says, then its OK.

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "app/Commands.h"
#include "app/HostSession.h"
#include "app/Progress.h"
#include "app/TerminalText.h"
#include "app/TerminalUi.h"
#include "app/TypeResolution.h"
#include "catalogue/FileTypes.h"
#include "export/HeadlessExport.h"
#include "host/Iterators.h"
#include "host/RecTable.h"
#include "import/GetImportFields.h"
#include "import/RecordKinds.h"

namespace {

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

// What the command calls field nIndex: its label, or its column name when
// the label is empty (the reading fields without a language library).
CString ShownFieldName(const CGetImportFields& fields, bool bAddress, int nIndex) {
    const CString& strLabel = fields.GetField(nIndex)->m_strLabel;
    return strLabel.IsEmpty() ? FieldColumnName(bAddress, nIndex) : strLabel;
}

// The labels of --fields as field indices. On failure says why in strError.
BOOL ChooseFields(const CGetImportFields& fields, bool bAddress, const CString& strList,
                  std::vector<int>& chosen, CString& strError) {
    std::vector<bool> taken(fields.GetFieldCount(), false);
    int nStart = 0;
    while (nStart <= strList.GetLength()) {
        int nComma = strList.Find(',', nStart);
        if (nComma < 0) {
            nComma = strList.GetLength();
        }
        CString strLabel = strList.Mid(nStart, nComma - nStart);
        strLabel.TrimLeft();
        strLabel.TrimRight();
        nStart = nComma + 1;
        if (strLabel.IsEmpty()) {
            strError = "--fields holds an empty label";
            return FALSE;
        }
        int nFound = -1;
        bool bAlreadyChosen = false;
        // The labels first; then the column names and the list's headings,
        // English names that every field has, labelled or not.
        for (int nPass = 0; nPass < 2 && nFound < 0; ++nPass) {
            for (int i = 0; i < fields.GetFieldCount() && nFound < 0; ++i) {
                const bool bMatch =
                    nPass == 0
                        ? fields.GetField(i)->m_strLabel.CompareNoCase(strLabel) == 0
                        : FieldColumnName(bAddress, i).CompareNoCase(strLabel) == 0 ||
                              FieldColumnName(bAddress, i, true).CompareNoCase(strLabel) == 0;
                if (bMatch && taken[i]) {
                    bAlreadyChosen = true;  // a second field may carry the same label
                } else if (bMatch) {
                    nFound = i;
                }
            }
        }
        if (nFound < 0) {
            if (bAlreadyChosen) {
                strError.Format("--fields names '%s' twice", strLabel.GetString());
                return FALSE;
            }
            CString strKnown;
            for (int i = 0; i < fields.GetFieldCount(); ++i) {
                strKnown += strKnown.IsEmpty() ? "" : ", ";
                strKnown += ShownFieldName(fields, bAddress, i);
            }
            strError.Format("no field is labelled '%s'; the fields are: %s", strLabel.GetString(),
                            strKnown.GetString());
            return FALSE;
        }
        taken[nFound] = true;
        chosen.push_back(nFound);
    }
    return TRUE;
}

void OnIterationProgress(void* pContext, int nPosition, int /*nCount*/) {
    static_cast<CProgressBar*>(pContext)->Update(nPosition);
}

}  // namespace

int RunExport(const CCommandArgs& args) {
    CString strFile = args.positionals[0];
    CString strError;
    bool bAddress = true;
    if (args.HasValue("--table") && !ParseTableName(args.GetValue("--table"), bAddress)) {
        ReportError("--table takes address or memo");
        return ExitUsage;
    }

    CTypeChoice choice;
    choice.bTableGiven = args.HasValue("--table");
    choice.bAddress = bAddress;
    if (args.HasValue("--type") && !ParseTypeName(args.GetValue("--type"), choice.nFormat)) {
        ReportError("--type takes csv, tsv or text");
        return ExitUsage;
    }
    if (!ResolveFileType(strFile, true, choice, strError)) {
        ReportError(strError);
        return choice.nFormat == FmtText ? ExitUsage : ExitFailed;
    }
    bAddress = choice.bAddress;
    const int nFormat = choice.nFormat;
    ReportNotice(choice.strNotice);

    CProgressBar bar;
    CHostSession session;
    const int nOpen = session.Open(args, false, &bar);
    if (nOpen != ExitOK) {
        return nOpen;
    }
    struct stat stExport;
    struct stat stDatabase;
    if (stat(strFile, &stExport) == 0 && stat(session.GetPath(), &stDatabase) == 0 &&
        stExport.st_dev == stDatabase.st_dev && stExport.st_ino == stDatabase.st_ino) {
        ReportError("the export file is the database itself; give another file");
        return ExitFailed;
    }
    if (!CExpFlds::CanOpenExportFile(nFormat, strFile, strError)) {
        ReportError(strError);
        return ExitFailed;
    }

    CTerminalUi ui(CTerminalUi::AskUser);
    std::unique_ptr<CHeadlessExport> pExport;
    if (bAddress) {
        pExport = std::make_unique<CHeadlessExport>(nullptr, nFormat, &strFile,
                                                    &session.GetAddressTable());
    } else {
        pExport =
            std::make_unique<CHeadlessExport>(nullptr, nFormat, &strFile, &session.GetMemoTable());
    }
    CGetImportFields* pFields = pExport->GetFields();
    if (pFields == nullptr) {
        ReportError("the export's field model could not be built");
        return ExitFailed;
    }
    std::vector<int> chosen;
    if (args.HasValue("--fields")) {
        if (!ChooseFields(*pFields, bAddress, args.GetValue("--fields"), chosen, strError)) {
            ReportError(strError);
            return ExitUsage;
        }
    } else {
        for (int i = 0; i < pFields->GetFieldCount(); ++i) {
            chosen.push_back(i);
        }
    }
    // The writer walks the table once; the walk's place is the progress.
    bar.Begin("Exporting", session.GetTable(bAddress).GetRecordCount(), "records");
    SetIterationProgress(&OnIterationProgress, &bar);
    const ImpError nResult = pExport->Run(chosen);
    SetIterationProgress(nullptr, nullptr);
    bar.End();
    const int nRecords = pExport->GetWrittenCount();
    if (nResult != ImpOK) {
        strError.Format("cannot write the export file %s", strFile.GetString());
        ReportError(strError);
        return ExitFailed;
    }
    if (!OutputOptions().bQuiet) {
        printf("%d %s written to %s.\n", nRecords, CountedNoun(bAddress, nRecords),
               strFile.GetString());
    }
    if (fflush(stdout) != 0) {
        return ExitFailed;
    }
    return ExitOK;
}
