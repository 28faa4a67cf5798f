// CMainWindow: the organiser's own window on the desktop, where a person
// sees the address book or the memo pad, selects records, and imports and
// exports them from the menus.
//
// The list is an owner-data list view: it holds no rows, only the count and
// the selection (as ranges), and asks the window for the texts of the rows
// it paints, which the window reads from the store a page at a time
// (app/store/StoreList.h), so a table of a million records opens and
// scrolls as fast as one of ten. A timer looks at the file's data version
// a few times a second: when another ferry command has changed the file,
// the list reloads, the selection kept on the records that are still there.
//
// The jobs (File > Import…, Export…, Undo Last Import) run as ferry
// commands of their own (app/desktop/DesktopJob.h) on the same database,
// so that their dialogs, messages and exit statuses are the commands'; the
// window waits for one without blocking, then selects what an import
// brought and says how a job ended. Delete flags the selected records
// deleted, as the store keeps a deletion, after the person confirms.
//
// The window borrows the store (open for the whole run) and the request;
// it owns its list reader, its menu, accelerators and the running job.
// UI thread only.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "app/cli/Requests.h"
#include "app/desktop/DesktopJob.h"
#include "app/store/StoreList.h"
#include "platform/base/DialogTemplate.h"
#include "platform/ui/Accelerators.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/Controls.h"

// The window's controls, and where they are in dialog units (the tests
// find them on the screen from these).
inline constexpr UINT IDC_MAIN_TABLE = 1001;     // combo box: Address Book, Memo Pad
inline constexpr UINT IDC_MAIN_CATEGORY = 1002;  // combo box: All, then the categories
inline constexpr UINT IDC_MAIN_LIST = 1003;      // the list view
inline constexpr UINT IDC_MAIN_STATUS = 1004;    // static: the count and the selection
inline constexpr RECT kMainListUnits = {6, 32, 394, 244};
inline constexpr int kMainWidthUnits = 400;
inline constexpr int kMainHeightUnits = 260;

// The menus' commands.
enum MainCommand : UINT {
    ID_MAIN_IMPORT = 40001,
    ID_MAIN_EXPORT,
    ID_MAIN_UNDO,
    ID_MAIN_QUIT,
    ID_MAIN_SELECT_ALL,
    ID_MAIN_DELETE,
    ID_MAIN_VIEW_ADDRESS,
    ID_MAIN_VIEW_MEMO,
    ID_MAIN_HELP_DOCUMENTATION,
    ID_MAIN_HELP_ABOUT,
    ID_MAIN_CATEGORY_ALL = 40100,  // then one id per category index: 40101 + index
    ID_MAIN_CATEGORY_LAST = ID_MAIN_CATEGORY_ALL + 16,
};

class CMainWindow : public CDialog {
public:
    // store: open; global: the command's options, handed on to the jobs;
    // strDatabase: the database's path; strVersion: for About.
    CMainWindow(CStore& store, const CGlobalRequest& global, const CString& strDatabase,
                const char* pszVersion);
    ~CMainWindow() override;

    // Builds and runs the window until the person quits. Returns IDOK, or
    // -1 when the window could not be made (the reason is reported).
    INT_PTR Run();

    // Builds the window without running it (the benchmark drives it with
    // the queue and the display). Returns FALSE when it cannot be made.
    BOOL CreateModeless() { return CreateIndirect(m_template, nullptr); }

    // What the list shows; for the benchmark and the tests.
    CStoreList& GetList() { return m_list; }
    CListCtrl& GetListCtrl() { return m_listCtrl; }

protected:
    BOOL OnInitDialog() override;
    // Enter and Escape do not close the main window; Quit and the close box do.
    void OnOK() override {}
    void OnCancel() override {}
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void OnClose();
    void OnTimer(UINT_PTR nIDEvent);
    void OnTableChosen();
    void OnCategoryChosen();
    void OnGetDispInfo(NMHDR* pNotify, LRESULT* pResult);
    void OnCacheHint(NMHDR* pNotify, LRESULT* pResult);
    void OnFindItem(NMHDR* pNotify, LRESULT* pResult);
    void OnItemChanged(NMHDR* pNotify, LRESULT* pResult);

    void OnImport();
    void OnExport();
    void OnUndo();
    void OnQuit();
    void OnSelectAll();
    void OnDelete();
    void OnViewAddress();
    void OnViewMemo();
    void OnViewCategory(UINT nID);
    void OnHelpDocumentation();
    void OnHelpAbout();

    DECLARE_MESSAGE_MAP()

private:
    static CDialogTemplate MakeTemplate();
    void BuildMenu();
    // Shows the table and category: the combo boxes, the menu's marks, the
    // list's columns and count. The selection is cleared.
    // bEstimate: the count may follow (CStoreList::Show).
    void ShowTable(bool bAddress, int nCategory, bool bEstimate = false);
    void FillCategories();
    // Reads the count again and keeps the selection on the same records
    // (ids at hand), or selects ids when given.
    void Reload(const std::vector<long long>* pSelect = nullptr);
    // The ids of the selected rows, in list order. Returns false (reported)
    // when they cannot be read.
    bool SelectedIds(std::vector<long long>& ids);
    void UpdateStatus();
    void UpdateMenus();
    // Remembers the records of the selection and the focus row, which a
    // reload after another command's change selects again (a selection of
    // more than kKeptSelection rows is not kept).
    void NoteSelection();
    static constexpr UINT kKeptSelection = 100000;
    // The global options for a job's command line.
    std::vector<std::string> JobArgs() const;
    bool StartJob(int nKind, const std::vector<std::string>& args, const std::string& strInput);
    void JobEnded(int nStatus);
    void ReportFailure(const CString& strWhat);

    CStore& m_store;
    const CGlobalRequest& m_global;
    CString m_strDatabase;
    CString m_strVersion;
    CDialogTemplate m_template;
    CStoreList m_list;
    CListCtrl m_listCtrl;
    CComboBox m_tableCombo;
    CComboBox m_categoryCombo;
    HACCEL m_hAccel = nullptr;
    UINT_PTR m_nTimer = 0;
    CDesktopJob m_job;
    int m_nJobKind = 0;                    // what m_job does (JobImport, ...)
    long long m_nImportBefore = 0;         // the newest import before an import job
    std::vector<int> m_categoryIndex;      // the category combo's rows after All
    std::vector<pid_t> m_viewers;          // documentation viewers not yet reaped
    std::vector<long long> m_selectedIds;  // NoteSelection's
    long long m_nFocusId = -1;
};
