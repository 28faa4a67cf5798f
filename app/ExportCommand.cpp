// The export command: the Specify Export Fields dialog run without a window,
// its rows arranged as --fields says, then its OK.

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "app/Commands.h"
#include "app/HostSession.h"
#include "app/TerminalText.h"
#include "app/TerminalUi.h"
#include "app/VCardCommand.h"
#include "catalogue/FileTypes.h"
#include "export/HeadlessExport.h"
#include "host/RecTable.h"
#include "import/GetImportFields.h"

namespace {

// The labels of --fields as field indices. On failure says why in strError.
BOOL ChooseFields(const CGetImportFields& fields, const CString& strList, std::vector<int>& chosen,
                  CString& strError) {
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
        for (int i = 0; i < fields.GetFieldCount() && nFound < 0; ++i) {
            if (fields.GetField(i)->m_strLabel.CompareNoCase(strLabel) == 0) {
                if (taken[i]) {
                    bAlreadyChosen = true;  // a second field may carry the same label
                } else {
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
                if (!fields.GetField(i)->m_strLabel.IsEmpty()) {
                    strKnown += strKnown.IsEmpty() ? "" : ", ";
                    strKnown += fields.GetField(i)->m_strLabel;
                }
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

}  // namespace

int RunExport(const CCommandArgs& args) {
    if (IsVCardExport(args)) {
        return RunVCardExport(args);
    }
    CString strFile = args.positionals[0];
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
        if (!ChooseFields(*pFields, args.GetValue("--fields"), chosen, strError)) {
            ReportError(strError);
            return ExitUsage;
        }
    } else {
        for (int i = 0; i < pFields->GetFieldCount(); ++i) {
            chosen.push_back(i);
        }
    }
    ui.ShowProgress("Exporting to", strFile);
    const ImpError nResult = pExport->Run(chosen);
    ui.EndProgress();
    const int nRecords = pExport->GetWrittenCount();
    if (nResult != ImpOK) {
        strError.Format("cannot write the export file %s", strFile.GetString());
        ReportError(strError);
        return ExitFailed;
    }
    printf("%d %s written to %s.\n", nRecords, CountedNoun(bAddress, nRecords),
           strFile.GetString());
    if (fflush(stdout) != 0) {
        return ExitFailed;
    }
    return ExitOK;
}
