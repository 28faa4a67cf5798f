// The types command: the catalogue of one application's file types and the
// templates of a folder, split into what this host can run and the rest,
// with a word about every template file of the folder that is not listed.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/Commands.h"
#include "app/LanguageSetting.h"
#include "app/TypeResolution.h"
#include "app/terminal/Progress.h"
#include "app/terminal/TerminalText.h"
#include "catalogue/FileTypes.h"
#include "ldif/LdifTypes.h"
#include "platform/base/FindFile.h"
#include "resources/ResourceIds.h"

namespace {

const char* FormatName(int nFormat) {
    switch (nFormat) {
        case FmtCSV:
            return "csv";
        case FmtTSV:
            return "tsv";
        case FmtDBF:
            return "dbf";
        case FmtText:
            return "text";
        case FmtAddressArchive:
            return "address-archive";
        case FmtMemoArchive:
            return "memo-archive";
        case FmtDateBookArchive:
            return "datebook-archive";
        case FmtTaskListArchive:
            return "todo-archive";
        case FmtVCard:
            return "vcard";
        case FmtVCal:
            return "vcal";
        case FmtLDIF:
            return "ldif";
        default:
            return "unknown";
    }
}

// nIndex -1: a type of the host's own, which has no index in the catalogue.
void PrintEntry(int nIndex, const CFileTypes& type) {
    CString strLine;
    if (nIndex < 0) {
        strLine.Format("-\t%s\t", FormatName(type.Format()));
    } else {
        strLine.Format("%d\t%s\t", nIndex, FormatName(type.Format()));
    }
    strLine += OneLine(type.GetDesc());
    strLine += '\t';
    strLine += type.GetFilename();
    strLine = AnsiToTerminal(strLine);
    fwrite(strLine.GetString(), 1, static_cast<size_t>(strLine.GetLength()), stdout);
    fputc('\n', stdout);
}

// Why a template file cannot be opened, in a few words.
CString OpenFailure(const CString& strPath) {
    struct stat st;
    if (stat(strPath, &st) != 0) {
        return CString(strerror(errno));
    }
    if (S_ISDIR(st.st_mode)) {
        return "it is a folder";
    }
    FILE* pFile = fopen(strPath, "r");
    if (pFile == nullptr) {
        return CString(strerror(errno));
    }
    fclose(pFile);  // read only: nothing to lose
    return "it cannot be read";
}

// Looks at every template file of the folder as the catalogue does and
// names each one that is not listed: the ones that cannot be read (an error)
// and the ones that are no template (a notice). Returns how many cannot be
// read.
int CheckTemplateFiles(const CString& strDir, int& nFiles) {
    nFiles = 0;
    int nUnreadable = 0;
    WIN32_FIND_DATAA data;
    HFINDFILE hFind = FindFirstFileA(strDir + "/*.csv", &data);
    if (hFind == INVALID_FIND_HANDLE) {
        return 0;
    }
    do {
        ++nFiles;
        const CString strPath = strDir + "/" + data.cFileName;
        CFileTypes type;
        const int nResult = CAllTemplates::ReadTemplateHeader(strPath, type);
        CString strLine;
        if (nResult == TplOpenFailed) {
            ++nUnreadable;
            strLine.Format("the template file %s cannot be read: %s", strPath.GetString(),
                           OpenFailure(strPath).GetString());
            ReportError(strLine);
        } else if (nResult == TplNotFound) {
            strLine.Format(
                "%s is not a template (its first line does not begin with CSV, TSV "
                "or DBF); it is not listed",
                strPath.GetString());
            ReportNotice(strLine);
        }
    } while (FindNextFileA(hFind, &data));
    FindClose(hFind);
    return nUnreadable;
}

// Whether the template folder can be scanned: TRUE when it can, or when
// none was given (bScan then says whether there is one to scan); FALSE when
// one was given that is missing or no folder, said on stderr.
BOOL CanScanFolder(const CTypesRequest& request, bool& bScan) {
    const CString& strDir = request.strTemplates;
    bScan = !strDir.IsEmpty();
    if (!request.bTemplatesGiven) {
        return TRUE;
    }
    struct stat st;
    CString strLine;
    if (stat(strDir, &st) != 0) {
        strLine.Format(
            "the template folder %s cannot be used: %s; only the built-in types "
            "are listed",
            strDir.GetString(), strerror(errno));
    } else if (!S_ISDIR(st.st_mode)) {
        strLine.Format(
            "the template folder %s is not a folder; only the built-in types are "
            "listed",
            strDir.GetString());
    } else {
        return TRUE;
    }
    ReportError(strLine);
    bScan = false;
    return FALSE;
}

// Prints the catalogue's entries: those this host runs, then the others
// under their heading. Returns ExitOK, or ExitFailed when stdout fails.
int PrintCatalogue(CAllTemplates& catalogue, int nMask, bool bExport) {
    std::vector<int> others;
    CFileTypes* pType = nullptr;
    bool bHandled = false;
    for (int i = 0; catalogue.GetFileType(i, pType) == TplOK && pType != nullptr; ++i) {
        if (HostHandlesFormat(pType->Format(), nMask, bExport)) {
            PrintEntry(i, *pType);
            bHandled = true;
        } else {
            others.push_back(i);
        }
    }
    // The catalogue offers vCard for import only; this host also writes it
    // (ferry export FILE.vcf), so it is listed as the host's own type, with no
    // catalogue index.
    if (bExport && (nMask & AppMaskAddress) != 0) {
        CFileTypes vcard;
        vcard.SetFormat(FmtVCard);
        CString strDesc;
        strDesc.LoadString(IDS_FILTER_VCARD);
        vcard.SetDesc(strDesc);
        PrintEntry(-1, vcard);
        bHandled = true;
    }
    // LDIF is not in the catalogue at all: the host reads and writes it
    // itself (ferry import FILE.ldif), for the address table.
    if ((nMask & AppMaskAddress) != 0) {
        CFileTypes ldif;
        ldif.SetFormat(FmtLDIF);
        ldif.SetDesc("LDIF File (*.ldif)|*.ldif;*.ldi|");
        PrintEntry(-1, ldif);
        bHandled = true;
    }
    if (!others.empty()) {
        printf("%sknown types this host does not handle:\n", bHandled ? "\n" : "");
        for (int i : others) {
            catalogue.GetFileType(i, pType);
            PrintEntry(i, *pType);
        }
    }
    if (fflush(stdout) != 0) {
        ReportError("cannot write the list to standard output");
        return ExitFailed;
    }
    return ExitOK;
}

// After the list: why the scan stopped early (ExitFailed), or that the folder
// holds no template files (a notice, ExitOK).
int ReportScan(const CString& strDir, int nResult) {
    int nFiles = 0;
    const int nUnreadable = CheckTemplateFiles(strDir, nFiles);
    CString strLine;
    if (nResult != TplOK || nUnreadable > 0) {
        strLine.Format(
            "the list of templates stops before the first template file in %s "
            "that cannot be read",
            strDir.GetString());
        ReportError(strLine);
        return ExitFailed;
    }
    if (nFiles == 0) {
        strLine.Format("the template folder %s holds no template files (*.csv)",
                       strDir.GetString());
        ReportNotice(strLine);
    }
    return ExitOK;
}

}  // namespace

int RunTypes(const CTypesRequest& request) {
    bool bScan = false;
    int nStatus = CanScanFolder(request, bScan) ? ExitOK : ExitFailed;
    ApplyStoredLanguageSetting(request.global);
    CAllTemplates catalogue(request.nAppMask);
    const CString strDir = bScan ? request.strTemplates : CString();
    const int nResult = catalogue.ReadTemplates(
        strDir, bScan ? "csv" : "", request.bExport ? ReadExportTypes : ReadImportTypes);
    if (PrintCatalogue(catalogue, request.nAppMask, request.bExport) != ExitOK) {
        return ExitFailed;
    }
    if (bScan && ReportScan(strDir, nResult) != ExitOK) {
        nStatus = ExitFailed;
    }
    return nStatus;
}
