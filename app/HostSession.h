// CHostSession: everything a command runs inside: the application object and
// its main window (which answers the module's current-user question), the
// database with the transaction the command works in, the record tables
// loaded from it, and the settings store installed for the module.
//
// The session owns all of these and uninstalls the settings store when it
// ends; a session that is not saved rolls its transaction back, so the file
// stays as it was. One session per process, on the one thread.
#pragma once

#include "app/Commands.h"
#include "app/Progress.h"
#include "app/SqliteSettings.h"
#include "app/Store.h"
#include "host/CurrentUser.h"
#include "host/RecTable.h"
#include "platform/ui/CWinApp.h"

class CHostSession {
public:
    CHostSession();
    ~CHostSession();
    CHostSession(const CHostSession&) = delete;
    CHostSession& operator=(const CHostSession&) = delete;

    // Reads --db and --user, opens the database (the default one is created
    // with its folders on first use), starts the transaction (bWrite: with
    // the write lock held until Save), loads the settings and both tables and
    // installs the settings store and the main window; a language folder in
    // the settings is put to use (ApplyLanguageSetting). pBar, when not null,
    // shows the loads and, later, the save; it must outlive the session.
    // Returns ExitOK; on failure has reported why and returns ExitFailed or
    // ExitUsage.
    int Open(const CCommandArgs& args, bool bWrite, CProgressBar* pBar = nullptr);

    // Saves what the job changed, in the one transaction. Returns ExitOK, or
    // reports why and returns ExitFailed, with nothing saved.
    int Save();

    CAddressTable& GetAddressTable() { return m_address; }
    CMemoTable& GetMemoTable() { return m_memo; }
    CBaseTable& GetTable(bool bAddress) {
        return bAddress ? static_cast<CBaseTable&>(m_address) : static_cast<CBaseTable&>(m_memo);
    }
    const CString& GetPath() const { return m_strPath; }
    // TRUE when strPath names the database file itself (under any name).
    BOOL IsDatabaseFile(const CString& strPath) const;
    // The record limit of the tables (negative: none).
    int GetMaxRecords() const { return m_store.GetMaxRecords(); }

private:
    CWinApp m_app;
    CHostMainWnd m_mainWnd;
    CStore m_store;
    CSqliteSettings m_settings;
    CAddressTable m_address;
    CMemoTable m_memo;
    CString m_strPath;
    bool m_bSettingsInstalled = false;
    AFX_WINHELP_HOOK m_pfnPreviousHelp = nullptr;
};

// Parses a table name (address or memo). Returns TRUE and sets bAddress.
BOOL ParseTableName(const CString& strName, bool& bAddress);
// Parses a file type name (csv, tsv, text or vcard). Returns TRUE and sets nFormat
// to its format code.
BOOL ParseTypeName(const CString& strName, int& nFormat);
