// CHostSession: everything a command runs inside: the application object and
// its main window (which answers the module's current-user question), the
// database with the transaction the command works in, the record tables
// loaded from it, and the settings store installed for the module.
//
// The session owns all of these and uninstalls the settings store when it
// ends; a session that is not saved rolls its transaction back, so the file
// stays as it was. One session per process, on the one thread.
#pragma once

#include <vector>

#include "app/CommandSupport.h"
#include "app/PreviewSink.h"
#include "app/cli/Requests.h"
#include "app/store/SqliteSettings.h"
#include "app/store/Store.h"
#include "app/terminal/Progress.h"
#include "host/CurrentUser.h"
#include "host/RecTable.h"
#include "platform/ui/CWinApp.h"

class CHostSession {
public:
    // The records a preview shows.
    static constexpr int kPreviewRecords = 5;

    CHostSession();
    ~CHostSession();
    CHostSession(const CHostSession&) = delete;
    CHostSession& operator=(const CHostSession&) = delete;

    // Takes --db, --user and --wait, opens the database (the default one is
    // created with its folders on first use), loads the settings and both
    // tables in one read transaction, which takes no lock (bWrite: the job
    // will Save, and the read transaction ends after the load; else it
    // lasts as long as the session, so the job sees one snapshot), and
    // installs the settings store and the main window; a language folder in
    // the settings is put to use (ApplyLanguageSetting). pBar, when not
    // null, shows the save of the records that waited in the tables; it must
    // outlive the session. Returns ExitOK; on failure has reported why and
    // returns ExitFailed or ExitUsage.
    int Open(const CGlobalRequest& global, bool bWrite, CProgressBar* pBar = nullptr);

    // Opens the save's transaction before the job writes, so that the
    // records it makes go straight into it (CStore::BeginSave); only when
    // nothing will wait for the user before Save. Returns ExitOK, or reports
    // why and returns ExitFailed, with nothing changed.
    int BeginSave(bool bAddress, int nExpected);
    // Makes ready for a merging import, which may change any stored address
    // record (the save writes those it changed, checking that each is still
    // as it was read): when the store finds its records by their duplicate
    // hashes, the table will hold only those the merge changes; otherwise
    // every stored record is read into the table, which holds them from then
    // on. Call it before the import, on a session not saving yet. Returns
    // ExitOK, or reports why and returns ExitFailed.
    int HoldAddressTable();

    // For a dry run: the records the tables make from now on are forgotten
    // as the next one is made, but for the first kPreviewRecords of each
    // table (the table still counts them all and holds its newest). Not for
    // a merge, which changes records made before.
    void KeepOnlyFirstRecords();
    // The records KeepOnlyFirstRecords kept, first made first (empty without it).
    const std::vector<AddressData>& KeptAddressRecords() const {
        return m_addressPreview.GetKept();
    }
    const std::vector<MemoData>& KeptMemoRecords() const { return m_memoPreview.GetKept(); }

    // Saves what the job changed, in one write transaction, which waits for
    // another command's write lock up to the wait limit. Returns ExitOK, or
    // reports why and returns ExitFailed, with nothing saved.
    int Save();

    // After a job that read the tables: ExitOK, or reports why the store
    // failed part way through a pass (what the job read is incomplete) and
    // returns ExitFailed.
    int CheckReads();

    CAddressTable& GetAddressTable() { return m_address; }
    CMemoTable& GetMemoTable() { return m_memo; }
    CBaseTable& GetTable(bool bAddress) {
        return bAddress ? static_cast<CBaseTable&>(m_address) : static_cast<CBaseTable&>(m_memo);
    }
    const CString& GetPath() const { return m_strPath; }
    CStore& GetStore() { return m_store; }
    // TRUE when strPath names the database file itself (under any name).
    BOOL IsDatabaseFile(const CString& strPath) const;
    // The record limit of the tables (negative: none).
    int GetMaxRecords() const { return m_store.GetMaxRecords(); }

private:
    CWinApp m_app;
    CHostMainWnd m_mainWnd;
    CStore m_store;
    CSqliteSettings m_settings;
    // Before the tables, which borrow them, so that the tables go first.
    CPreviewSink<AddressData> m_addressPreview{kPreviewRecords};
    CPreviewSink<MemoData> m_memoPreview{kPreviewRecords};
    CAddressTable m_address;
    CMemoTable m_memo;
    CString m_strPath;
    bool m_bSettingsInstalled = false;
    AFX_WINHELP_HOOK m_pfnPreviousHelp = nullptr;
};
