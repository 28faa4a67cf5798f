#include "app/HostSession.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "app/ConfigCommand.h"
#include "catalogue/FileTypes.h"
#include "export/ExpFileDialog.h"

namespace {

// The command's help is its --help text: a dialog's Help button says where.
void ShowCommandHelp(DWORD_PTR dwData, UINT /*nCmd*/) {
    if (dwData == HELP_TOPIC_EXPORT_FILE) {
        fputs("Help: run 'ferry export --help'.\n", stderr);
    } else {
        fputs("Help: run 'ferry --help'.\n", stderr);
    }
}

}  // namespace

CHostSession::CHostSession() : m_app("ferry") {
    m_pfnPreviousHelp = AfxSetWinHelpHook(ShowCommandHelp);
}

CHostSession::~CHostSession() {
    AfxSetWinHelpHook(m_pfnPreviousHelp);
    m_store.Close();
    if (m_bSettingsInstalled) {
        SetSettingsStore(nullptr);
    }
    if (m_app.m_pMainWnd == &m_mainWnd) {
        m_app.m_pMainWnd = nullptr;
    }
    if (m_mainWnd.GetSafeHwnd() != nullptr) {
        m_mainWnd.DestroyWindow();
    }
}

BOOL ParseTableName(const CString& strName, bool& bAddress) {
    if (strName == "address") {
        bAddress = true;
        return TRUE;
    }
    if (strName == "memo") {
        bAddress = false;
        return TRUE;
    }
    return FALSE;
}

BOOL ParseTypeName(const CString& strName, int& nFormat) {
    const int nCode = strName == "csv"     ? FmtCSV
                      : strName == "tsv"   ? FmtTSV
                      : strName == "text"  ? FmtText
                      : strName == "vcard" ? FmtVCard
                                           : -1;
    if (nCode < 0) {
        return FALSE;
    }
    nFormat = nCode;
    return TRUE;
}

BOOL CHostSession::IsDatabaseFile(const CString& strPath) const {
    struct stat stFile;
    struct stat stDatabase;
    return stat(strPath, &stFile) == 0 && stat(m_strPath, &stDatabase) == 0 &&
           stFile.st_dev == stDatabase.st_dev && stFile.st_ino == stDatabase.st_ino;
}

int CHostSession::Open(const CCommandArgs& args, bool bWrite, CProgressBar* pBar) {
    int32_t nUser = 1;
    if (args.HasValue("--user")) {
        const CString strUser = args.GetValue("--user");
        char* pEnd = nullptr;
        errno = 0;
        const long n = strtol(strUser, &pEnd, 10);
        if (strUser.IsEmpty() || *pEnd != '\0' || errno != 0 || n < 0 || n > INT32_MAX) {
            CString strReason;
            strReason.Format("--user takes a user number, 0 or more, not '%s'",
                             strUser.GetString());
            ReportError(strReason);
            return ExitUsage;
        }
        nUser = static_cast<int32_t>(n);
    }

    const bool bDefault = !args.HasValue("--db");
    m_strPath = bDefault ? CStore::DefaultPath() : args.GetValue("--db");
    if (m_strPath.IsEmpty()) {
        ReportError(bDefault ? "no home folder for the default database; give --db PATH"
                             : "--db needs a path");
        return ExitUsage;
    }
    CString strError;
    m_store.SetProgress(pBar);
    if (m_store.Open(m_strPath, bDefault, strError) != StoreOK ||
        m_store.Begin(bWrite, strError) != StoreOK ||
        m_store.LoadSettings(m_settings.GetValues(), strError) != StoreOK) {
        ReportError(strError);
        return ExitFailed;
    }
    ApplyLanguageSetting(m_settings.GetValues());
    ReportLanguageLibraryProblem();
    if (m_store.LoadAddressTable(m_address, strError) != StoreOK ||
        m_store.LoadMemoTable(m_memo, strError) != StoreOK) {
        ReportError(strError);
        return ExitFailed;
    }
    SetSettingsStore(&m_settings);
    m_bSettingsInstalled = true;

    if (!m_mainWnd.CreateMainWindow("ferry")) {
        ReportError("cannot create the main window");
        return ExitFailed;
    }
    m_mainWnd.SetCurrentUser(nUser);
    m_app.m_pMainWnd = &m_mainWnd;
    return ExitOK;
}

int CHostSession::Save() {
    CString strError;
    if (m_store.SaveChanges(&m_address, &m_memo, m_settings.GetChanged(), strError) != StoreOK) {
        ReportError(strError);
        return ExitFailed;
    }
    return ExitOK;
}
