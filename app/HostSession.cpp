#include "app/HostSession.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/LanguageSetting.h"
#include "app/desktop/DialogHelp.h"
#include "export/ExpFileDialog.h"
#include "platform/ui/MessageBox.h"

namespace {

// A dialog's Help button: the help of that dialog in a box (on the
// desktop a window; in the terminal its text on stderr), naming the
// command and the README section that say the rest.
void ShowCommandHelp(DWORD_PTR dwData, UINT /*nCmd*/) {
    AfxMessageBox(DialogHelpText(dwData), MB_OK | MB_ICONINFORMATION);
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

BOOL CHostSession::IsDatabaseFile(const CString& strPath) const {
    struct stat stFile;
    struct stat stDatabase;
    return stat(strPath, &stFile) == 0 && stat(m_strPath, &stDatabase) == 0 &&
           stFile.st_dev == stDatabase.st_dev && stFile.st_ino == stDatabase.st_ino;
}

int CHostSession::Open(const CGlobalRequest& global, bool bWrite, CProgressBar* pBar) {
    if (global.nWaitSeconds >= 0) {
        m_store.SetWaitSeconds(global.nWaitSeconds);
    }
    const bool bDefault = !global.bDatabaseGiven;
    m_strPath = bDefault ? CStore::DefaultPath() : global.strDatabase;
    if (m_strPath.IsEmpty()) {
        ReportError(bDefault ? "no home folder for the default database; give --db PATH"
                             : "--db needs a path");
        return ExitUsage;
    }
    CString strError;
    m_store.SetProgress(pBar);
    // A job that only reads keeps its snapshot to the end, so a long pass
    // over it may be read on several connections.
    m_store.ReadPassesOnThreads(!bWrite);
    if (m_store.Open(m_strPath, bDefault, strError) != StoreOK ||
        m_store.BeginRead(strError) != StoreOK ||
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
    if (bWrite) {
        // What a job that saves has read, it has; its save takes the write
        // lock afresh.
        m_store.EndRead();
    }
    SetSettingsStore(&m_settings);
    m_bSettingsInstalled = true;

    if (!m_mainWnd.CreateMainWindow("ferry")) {
        ReportError("cannot create the main window");
        return ExitFailed;
    }
    m_mainWnd.SetCurrentUser(global.nUser);
    m_app.m_pMainWnd = &m_mainWnd;
    return ExitOK;
}

void CHostSession::KeepOnlyFirstRecords() {
    m_address.SetSink(&m_addressPreview);
    m_memo.SetSink(&m_memoPreview);
}

int CHostSession::BeginSave(bool bAddress, int nExpected) {
    CString strError;
    const StoreResult nResult = bAddress ? m_store.BeginSave(m_address, nExpected, strError)
                                         : m_store.BeginSave(m_memo, nExpected, strError);
    if (nResult != StoreOK) {
        ReportError(strError);
        return ExitFailed;
    }
    return ExitOK;
}

int CHostSession::HoldAddressTable() {
    if (m_address.CanFindStored()) {
        // The save checks that what a merge changes is still as read by key.
        m_store.KeepAddressPrints(true);
        return ExitOK;
    }
    std::vector<AddressData> records;
    records.reserve(static_cast<size_t>(m_address.GetStoredCount()));
    long nLastId = 0;
    CAddressRecord record(&m_address, 1);
    CAddressIterator iterator(&m_address);
    // The save checks that what a merge changes is still as read here.
    m_store.KeepAddressPrints(true);
    for (int nFound = iterator.FindFirst(record, 1); nFound == 0;
         nFound = iterator.FindNext(record, 1)) {
        if (const AddressData* pData = record.GetData()) {
            nLastId = std::max(nLastId, pData->m_nId);
            records.push_back(*pData);
        }
    }
    m_store.KeepAddressPrints(false);
    if (m_address.HasReadFailed()) {
        CString strError;
        if (m_store.GetReadFailure(strError) == StoreOK) {
            strError = "cannot read the address records of the database";
        }
        ReportError(strError);
        return ExitFailed;
    }
    // The table takes the records over from its source: they keep their ids.
    m_address.SetSource(nullptr, 0, nLastId);
    for (AddressData& data : records) {
        m_address.AddStored(std::move(data));
    }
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

int CHostSession::CheckReads() {
    CString strError;
    if (m_store.GetReadFailure(strError) != StoreOK) {
        ReportError(strError);
        return ExitFailed;
    }
    return ExitOK;
}
