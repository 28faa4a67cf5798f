/*
 * Runs the main window: it shows one table at a time in an owner-data list, and starts import,
 * export and undo as separate processes. The list control knows rows by number while the store
 * knows records by id, so the selection is translated to ids when it changes and back to rows
 * after a reload. A single timer drives what happens in the background: it completes an estimated
 * count, notices the end of a job and picks up changes to the database. Actions that change what
 * is shown end by noting the selection and refreshing the menus and the status line, which read
 * their state from the list, the list control and the kind of job running.
 */
#include "app/desktop/MainWindow.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "app/CommandSupport.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SelectionRanges.h"

// POSIX leaves this declaration to the program. The documentation viewer is started with it and so
// inherits the session's environment.
extern char** environ;

namespace {

constexpr UINT_PTR kRefreshTimer = 1;
// How often the window looks for another command's changes and its job's end.
constexpr UINT kRefreshMs = 250;

// The values index the job texts in UpdateStatus, so a new kind needs its text at the same place
// there. JobNone must stay 0, the value m_nJobKind starts with.
enum JobKind { JobNone, JobImport, JobExport, JobUndo };

// The order is fixed by ShowTable and OnTableChosen, which take row 0 for the address book and row
// 1 for the memo pad.
const char* const s_pszTables[] = {"Address Book", "Memo Pad"};

struct CItemRow {
    UINT nID;
    DialogItemKind nKind;
    DWORD dwStyle;
    const char* pszText;
    int x, y, cx, cy;
};

// The list view is not among these items: OnInitDialog creates it from kMainListUnits. Positions
// and sizes are in dialog units.
const CItemRow s_aItems[] = {
    {IDC_STATIC, DlgItemStatic, SS_LEFT, "&Show:", 6, 17, 22, 9},
    {IDC_MAIN_TABLE, DlgItemComboBox, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "", 30, 15, 80,
     60},
    {IDC_STATIC, DlgItemStatic, SS_LEFT, "Ca&tegory:", 122, 17, 36, 9},
    {IDC_MAIN_CATEGORY, DlgItemComboBox, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "", 160, 15,
     90, 140},
    {IDC_MAIN_STATUS, DlgItemStatic, SS_LEFT, "", 6, 248, 388, 9},
};

// A job's message for a box: its lines without the command's "ferry: ".
CString BoxText(const std::string& strText) {
    // Works line by line: the prefix goes, lines left empty are dropped, and the first letter of
    // the result becomes a capital. "ferry: undone\n\nferry: 3 records\n" becomes "Undone\n3
    // records".
    std::string strOut;
    size_t nAt = 0;
    while (nAt < strText.size()) {
        size_t nEnd = strText.find('\n', nAt);
        if (nEnd == std::string::npos) {
            nEnd = strText.size();
        }
        std::string strLine = strText.substr(nAt, nEnd - nAt);
        if (strLine.rfind("ferry: ", 0) == 0) {
            strLine.erase(0, 7);
        }
        if (!strLine.empty()) {
            if (!strOut.empty()) {
                strOut += '\n';
            }
            strOut += strLine;
        }
        // Steps past the newline. After a last line without one, nAt is one more than the size,
        // which ends the loop as well.
        nAt = nEnd + 1;
    }
    if (!strOut.empty()) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which bytes above 127 are where char is signed.
        strOut[0] = static_cast<char>(toupper(static_cast<unsigned char>(strOut[0])));
    }
    return CString(strOut.c_str(), static_cast<int>(strOut.size()));
}

bool FileExists(const std::string& strPath) {
    struct stat st;
    // stat follows symbolic links, so a link to a README counts, while a directory of that name
    // does not.
    return stat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The README beside the installed command, else the one of the source tree
// the command was built in; empty when neither is there.
std::string DocumentationPath() {
    std::string strExe = CDesktopJob::FerryPath();
    // Both candidates are relative to the command's directory: for /usr/bin/ferry the first is
    // /usr/bin/../share/doc/ferry/README.md.
    const std::string strDir = strExe.substr(0, strExe.rfind('/'));
    for (const char* pszRelative : {"/../share/doc/ferry/README.md", "/../README.md"}) {
        const std::string strPath = strDir + pszRelative;
        if (FileExists(strPath)) {
            return strPath;
        }
    }
    return std::string();
}

}  // namespace

// Category commands arrive through one range, 40100 to 40116. FillCategories numbers them 40101
// plus the category's index, so an index above 15 would fall outside the range and its menu item
// would do nothing.
BEGIN_MESSAGE_MAP(CMainWindow, CDialog)
ON_WM_CLOSE()
ON_WM_TIMER()
ON_CBN_SELCHANGE(IDC_MAIN_TABLE, OnTableChosen)
ON_CBN_SELCHANGE(IDC_MAIN_CATEGORY, OnCategoryChosen)
ON_NOTIFY(LVN_GETDISPINFO, IDC_MAIN_LIST, OnGetDispInfo)
ON_NOTIFY(LVN_ODCACHEHINT, IDC_MAIN_LIST, OnCacheHint)
ON_NOTIFY(LVN_ODFINDITEM, IDC_MAIN_LIST, OnFindItem)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_MAIN_LIST, OnItemChanged)
ON_COMMAND(ID_MAIN_IMPORT, OnImport)
ON_COMMAND(ID_MAIN_EXPORT, OnExport)
ON_COMMAND(ID_MAIN_UNDO, OnUndo)
ON_COMMAND(ID_MAIN_QUIT, OnQuit)
ON_COMMAND(ID_MAIN_SELECT_ALL, OnSelectAll)
ON_COMMAND(ID_MAIN_DELETE, OnDelete)
ON_COMMAND(ID_MAIN_VIEW_ADDRESS, OnViewAddress)
ON_COMMAND(ID_MAIN_VIEW_MEMO, OnViewMemo)
ON_COMMAND_RANGE(ID_MAIN_CATEGORY_ALL, ID_MAIN_CATEGORY_LAST, OnViewCategory)
ON_COMMAND(ID_MAIN_HELP_DOCUMENTATION, OnHelpDocumentation)
ON_COMMAND(ID_MAIN_HELP_ABOUT, OnHelpAbout)
END_MESSAGE_MAP()

CMainWindow::CMainWindow(CStore& store, const CGlobalRequest& global, const CString& strDatabase,
                         const char* pszVersion)
    : m_store(store),
      m_global(global),
      m_strDatabase(strDatabase),
      m_strVersion(pszVersion),
      m_template(MakeTemplate()),
      m_list(store) {}

CMainWindow::~CMainWindow() {
    // The table exists only once OnInitDialog has run; a window that was never built has none to
    // free.
    if (m_hAccel != nullptr) {
        DestroyAcceleratorTable(m_hAccel);
    }
}

// Static, because the constructor calls it while the members are still being initialised.
CDialogTemplate CMainWindow::MakeTemplate() {
    CDialogTemplate tpl;
    tpl.m_strCaption = "Ferry";
    tpl.m_nX = 20;
    tpl.m_nY = 20;
    tpl.m_nWidth = kMainWidthUnits;
    tpl.m_nHeight = kMainHeightUnits;
    tpl.m_strFontName = "MS Sans Serif";
    tpl.m_nPointSize = 8;
    tpl.m_dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
    for (const CItemRow& row : s_aItems) {
        CDialogItemTemplate item;
        item.m_nID = row.nID;
        item.m_nKind = row.nKind;
        item.m_dwStyle = WS_CHILD | WS_VISIBLE | row.dwStyle;
        item.m_strText = row.pszText;
        item.m_nX = row.x;
        item.m_nY = row.y;
        item.m_nWidth = row.cx;
        item.m_nHeight = row.cy;
        tpl.m_items.push_back(item);
    }
    return tpl;
}

INT_PTR CMainWindow::Run() {
    InitModalIndirect(&m_template);
    const INT_PTR nResult = DoModal();
    // Closing the window does not end a job. Run blocks here until the job's process is done, and
    // JobEnded is not called for it, so an undo still running at that point reports nothing.
    if (m_job.IsRunning()) {
        m_job.Wait();  // its dialogs are its own; the window only stops watching
    }
    return nResult;
}

// The order matters: the combo boxes, the list control and the menu must exist before ShowTable,
// which fills and marks them, and the timer starts after the first table is shown.
BOOL CMainWindow::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CWinApp* pApp = AfxGetApp()) {
        pApp->m_pMainWnd = this;  // the boxes the window shows belong to it
    }
    m_tableCombo.SubclassDlgItem(IDC_MAIN_TABLE, this);
    m_categoryCombo.SubclassDlgItem(IDC_MAIN_CATEGORY, this);
    for (const char* pszTable : s_pszTables) {
        m_tableCombo.AddString(pszTable);
    }
    // MapDialogRect turns dialog units into pixels for the dialog's font, so the list lines up
    // with the items made from the template.
    RECT rcList = kMainListUnits;
    MapDialogRect(&rcList);
    m_listCtrl.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_SHOWSELALWAYS, rcList,
                      this, IDC_MAIN_LIST);
    BuildMenu();
    const ACCEL accels[] = {
        {FVIRTKEY | FCONTROL, 'I', ID_MAIN_IMPORT}, {FVIRTKEY | FCONTROL, 'E', ID_MAIN_EXPORT},
        {FVIRTKEY | FCONTROL, 'Q', ID_MAIN_QUIT},   {FVIRTKEY | FCONTROL, 'A', ID_MAIN_SELECT_ALL},
        {FVIRTKEY, VK_DELETE, ID_MAIN_DELETE},      {FVIRTKEY, VK_F1, ID_MAIN_HELP_DOCUMENTATION},
    };
    m_hAccel = CreateAcceleratorTable(accels, static_cast<int>(std::size(accels)));
    // The first list paints at once; the count follows at the first tick.
    ShowTable(true, -1, true);
    m_nTimer = SetTimer(kRefreshTimer, kRefreshMs);
    m_listCtrl.SetFocus();
    return FALSE;  // the focus is on the list
}

// FillCategories finds the category menu by position: View is the third menu of the bar (index 2)
// and Category its fourth entry (index 3, the separator counted). Moving or inserting entries
// before them means changing those indexes too.
void CMainWindow::BuildMenu() {
    const HMENU hBar = CreateMenu();
    const HMENU hFile = CreatePopupMenu();
    AppendMenu(hFile, MF_STRING, ID_MAIN_IMPORT, "&Import...\tCtrl+I");
    AppendMenu(hFile, MF_STRING, ID_MAIN_EXPORT, "&Export...\tCtrl+E");
    AppendMenu(hFile, MF_STRING, ID_MAIN_UNDO, "&Undo Last Import");
    AppendMenu(hFile, MF_SEPARATOR);
    AppendMenu(hFile, MF_STRING, ID_MAIN_QUIT, "&Quit\tCtrl+Q");
    const HMENU hEdit = CreatePopupMenu();
    AppendMenu(hEdit, MF_STRING, ID_MAIN_SELECT_ALL, "Select &All\tCtrl+A");
    AppendMenu(hEdit, MF_STRING, ID_MAIN_DELETE, "&Delete...\tDel");
    const HMENU hView = CreatePopupMenu();
    AppendMenu(hView, MF_STRING, ID_MAIN_VIEW_ADDRESS, "&Address Book");
    AppendMenu(hView, MF_STRING, ID_MAIN_VIEW_MEMO, "&Memo Pad");
    AppendMenu(hView, MF_SEPARATOR);
    // Starts empty; FillCategories fills it when a table is shown and again after a reload.
    AppendMenu(hView, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "&Category");
    const HMENU hHelp = CreatePopupMenu();
    AppendMenu(hHelp, MF_STRING, ID_MAIN_HELP_DOCUMENTATION, "&Documentation\tF1");
    AppendMenu(hHelp, MF_STRING, ID_MAIN_HELP_ABOUT, "&About Ferry");
    AppendMenu(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hFile), "&File");
    AppendMenu(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hEdit), "&Edit");
    AppendMenu(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hView), "&View");
    AppendMenu(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hHelp), "&Help");
    SetMenu(m_hWnd, hBar);
}

BOOL CMainWindow::PreTranslateMessage(MSG* pMsg) {
    // The accelerators come before the dialog's own key handling, so a key they take does not
    // reach the control with the focus.
    if (m_hAccel != nullptr && TranslateAccelerator(m_hWnd, m_hAccel, pMsg)) {
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

// A failed Show is reported, and the controls are still brought in line with whatever m_list then
// holds, so that the headings, menus and count agree with each other.
void CMainWindow::ShowTable(bool bAddress, int nCategory, bool bEstimate) {
    CString strError;
    if (m_list.Show(bAddress, nCategory, strError, bEstimate) != StoreOK) {
        ReportFailure(strError);
    }
    m_tableCombo.SetCurSel(bAddress ? 0 : 1);
    SetWindowText(bAddress ? "Address Book - Ferry" : "Memo Pad - Ferry");
    FillCategories();
    // The two tables have different columns, so the old ones are removed from the front until none
    // is left.
    while (m_listCtrl.GetColumnCount() > 0) {
        m_listCtrl.DeleteColumn(0);
    }
    const std::vector<CString> headings = CStoreList::ListHeadings(bAddress);
    // One width per heading, in the order of ListHeadings. A heading added there needs a width
    // here, or the loop reads past the end of the array.
    static const int s_anAddressWidths[] = {110, 100, 120, 130, 78, 42};
    static const int s_anMemoWidths[] = {400, 120, 60};
    for (size_t i = 0; i < headings.size(); ++i) {
        m_listCtrl.InsertColumn(static_cast<int>(i), headings[i], LVCFMT_LEFT,
                                bAddress ? s_anAddressWidths[i] : s_anMemoWidths[i]);
    }
    // The selection is held as row numbers, which would point at unrelated records in the new
    // table, so it is cleared before the new count is set.
    m_listCtrl.SetSelection(CSelectionRanges());
    m_listCtrl.SetItemCountEx(static_cast<int>(m_list.GetCount()));
    if (m_list.GetCount() > 0) {
        m_listCtrl.SetFocusItem(0);
    }
    // Replaces the ids remembered from the previous table; otherwise the next Reload would look
    // for them in this one.
    NoteSelection();
    m_listCtrl.Invalidate();
    UpdateMenus();
    UpdateStatus();
}

// Rebuilds the combo box and the View menu's category list together. Unnamed categories are
// skipped, so combo rows and category indexes differ: with names at 0, 2 and 5, m_categoryIndex is
// {0, 2, 5}, combo row 3 stands for category 5, and its menu id is 40106.
void CMainWindow::FillCategories() {
    m_categoryCombo.ResetContent();
    m_categoryCombo.AddString("All");
    m_categoryIndex.clear();
    const HMENU hView = GetSubMenu(GetMenu(m_hWnd), 2);
    const HMENU hCategories = hView != nullptr ? GetSubMenu(hView, 3) : nullptr;
    if (hCategories != nullptr) {
        while (GetMenuItemCount(hCategories) > 0) {
            DeleteMenu(hCategories, 0, MF_BYPOSITION);
        }
        AppendMenu(hCategories, MF_STRING, ID_MAIN_CATEGORY_ALL, "&All");
    }
    // Row 0 is All. It stays chosen when no category is set, and also when the current one has no
    // name and therefore no row.
    int nRow = 0;
    for (int i = 0; i < RecCategoryCount; ++i) {
        const CString strName = m_list.CategoryName(i);
        if (strName.IsEmpty()) {
            continue;
        }
        m_categoryCombo.AddString(strName);
        m_categoryIndex.push_back(i);
        if (hCategories != nullptr) {
            CString strItem = strName;
            // A single & in a menu text marks the next letter as its shortcut; doubled, it shows
            // as a plain &.
            strItem.Replace("&", "&&");
            AppendMenu(hCategories, MF_STRING, ID_MAIN_CATEGORY_ALL + 1 + i, strItem);
        }
        if (i == m_list.GetCategory()) {
            // The index has just been added, so the size is this category's combo row, with All
            // counted as row 0.
            nRow = static_cast<int>(m_categoryIndex.size());
        }
    }
    m_categoryCombo.SetCurSel(nRow);
    if (hCategories != nullptr) {
        CheckMenuRadioItem(hCategories, ID_MAIN_CATEGORY_ALL, ID_MAIN_CATEGORY_LAST,
                           m_list.GetCategory() < 0
                               ? ID_MAIN_CATEGORY_ALL
                               : ID_MAIN_CATEGORY_ALL + 1 + m_list.GetCategory());
    }
}

// Clears ids once and then passes the same vector for each range, so IdsOfRows has to append. The
// ranges include both ends: rows 3 to 5 are asked for as three rows from 3. After a false return
// the ids must not be used as the whole selection.
bool CMainWindow::SelectedIds(std::vector<long long>& ids) {
    ids.clear();
    const CSelectionRanges selection = m_listCtrl.GetSelection();
    for (const auto& [nFirst, nLast] : selection.Ranges()) {
        CString strError;
        if (m_list.IdsOfRows(nFirst, nLast - nFirst + 1, ids, strError) != StoreOK) {
            ReportFailure(strError);
            return false;
        }
    }
    return true;
}

// Without pSelect the remembered selection and focus are kept. With it, those ids become the
// selection and the first of them gets the focus; an empty vector clears the selection.
void CMainWindow::Reload(const std::vector<long long>* pSelect) {
    // The records selected as they were read when the selection was made:
    // the rows now may hold other records.
    std::vector<long long> keep = pSelect != nullptr ? *pSelect : m_selectedIds;
    const long long nFocusId = pSelect != nullptr ? -1 : m_nFocusId;
    // Read before the list changes; it is the row to fall back on when the focused record is gone.
    const int nTop = m_listCtrl.GetTopIndex();
    CString strError;
    if (m_list.Reload(strError) != StoreOK) {
        ReportFailure(strError);
        return;
    }
    FillCategories();  // another command may have added one
    // The focus id goes last into the same query, so its row is rows.back(). With keep {7, 9},
    // focus 9 and record 9 gone, the rows may come back as {4, -1, -1}: row 4 is selected, and the
    // focus needs the fallback below.
    std::vector<long long> wanted = keep;
    if (nFocusId >= 0) {
        wanted.push_back(nFocusId);
    }
    std::vector<long long> rows;
    if (m_list.RowsOfIds(wanted, rows, strError) != StoreOK) {
        ReportFailure(strError);
        // One -1 for each id wanted: the selection is lost, but the loop and rows.back() below
        // stay within bounds and the new count is still shown.
        rows.assign(wanted.size(), -1);
    }
    CSelectionRanges selection;
    for (size_t i = 0; i < keep.size(); ++i) {
        if (rows[i] >= 0) {
            selection.Add(static_cast<int>(rows[i]));
        }
    }
    // The flag keeps the list from scrolling when another command's change reloads it while
    // someone is reading.
    m_listCtrl.SetItemCountEx(static_cast<int>(m_list.GetCount()), LVSICF_NOSCROLL);
    m_listCtrl.SetSelection(selection);
    // The test of nFocusId comes first because rows may be empty without a focus id, and back() on
    // an empty vector is undefined.
    int nFocus = nFocusId >= 0 && rows.back() >= 0 ? static_cast<int>(rows.back()) : -1;
    if (pSelect != nullptr && !selection.IsEmpty()) {
        nFocus = selection.NextFrom(0);
    }
    if (nFocus < 0 && m_list.GetCount() > 0) {
        // Clamped to the last row: if row 40 was at the top and 30 records remain, the focus goes
        // to row 29.
        nFocus = std::min(nTop, static_cast<int>(m_list.GetCount()) - 1);
    }
    if (nFocus >= 0) {
        m_listCtrl.SetFocusItem(nFocus);
    }
    // Reads the ids again, so records that have vanished are forgotten and the focus id matches
    // the row chosen above.
    NoteSelection();
    m_listCtrl.Invalidate();
    UpdateMenus();
    UpdateStatus();
}

// Gives "3 of 120 records selected" with a selection and "1 memo" without one; a running job is
// added after a dash.
void CMainWindow::UpdateStatus() {
    const long long nCount = m_list.GetCount();
    const bool bAddress = m_list.IsAddress();
    const char* pszNoun =
        bAddress ? (nCount == 1 ? "record" : "records") : (nCount == 1 ? "memo" : "memos");
    CString strStatus;
    const UINT nSelected = m_listCtrl.GetSelectedCount();
    if (nSelected > 0) {
        strStatus.Format("%u of %lld %s selected", nSelected, nCount, pszNoun);
    } else {
        strStatus.Format("%lld %s", nCount, pszNoun);
    }
    // Indexed by JobKind; the empty first text stands for JobNone.
    static const char* const s_apszJobs[] = {"", "importing", "exporting", "undoing the import"};
    if (m_nJobKind != JobNone) {
        strStatus += CString(" \xE2\x80\x94 ") + s_apszJobs[m_nJobKind] + "...";
    }
    SetDlgItemText(IDC_MAIN_STATUS, strStatus);
}

void CMainWindow::UpdateMenus() {
    const HMENU hMenu = GetMenu(m_hWnd);
    if (hMenu == nullptr) {
        return;
    }
    // One job runs at a time, so the three commands that start one are greyed together until
    // JobEnded clears the kind.
    const UINT nJob = m_nJobKind == JobNone ? MF_ENABLED : MF_GRAYED;
    for (const UINT nID : {ID_MAIN_IMPORT, ID_MAIN_EXPORT, ID_MAIN_UNDO}) {
        EnableMenuItem(hMenu, nID, MF_BYCOMMAND | nJob);
    }
    // Delete needs a selection and no running job, the same two conditions OnDelete checks itself.
    EnableMenuItem(
        hMenu, ID_MAIN_DELETE,
        MF_BYCOMMAND |
            (m_listCtrl.GetSelectedCount() > 0 && m_nJobKind == JobNone ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(hMenu, ID_MAIN_SELECT_ALL,
                   MF_BYCOMMAND | (m_list.GetCount() > 0 ? MF_ENABLED : MF_GRAYED));
    CheckMenuRadioItem(hMenu, ID_MAIN_VIEW_ADDRESS, ID_MAIN_VIEW_MEMO,
                       m_list.IsAddress() ? ID_MAIN_VIEW_ADDRESS : ID_MAIN_VIEW_MEMO);
}

void CMainWindow::ReportFailure(const CString& strWhat) {
    AfxMessageBox(strWhat, MB_OK | MB_ICONEXCLAMATION);
}

void CMainWindow::OnClose() {
    EndDialog(IDOK);
}

void CMainWindow::OnQuit() {
    EndDialog(IDOK);
}

void CMainWindow::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kRefreshTimer) {
        return;
    }
    // A program the Help menu started (the documentation's viewer) ends on its own.
    std::erase_if(m_viewers, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
    // ShowTable may have put up an estimated count to paint sooner. The exact one is read here,
    // and the list is touched only when the two differ.
    if (m_list.IsCountEstimated()) {
        CString strError;
        const long long nEstimate = m_list.GetCount();
        if (m_list.Count(strError) != StoreOK) {
            ReportFailure(strError);
        } else if (m_list.GetCount() != nEstimate) {
            m_listCtrl.SetItemCountEx(static_cast<int>(m_list.GetCount()), LVSICF_NOSCROLL);
            m_listCtrl.Invalidate();
            UpdateStatus();
        }
    }
    int nStatus = 0;
    // A finished job comes before the check for changes: JobEnded reloads the list itself, and
    // returning here avoids handling the job's own changes as another command's in the same tick.
    if (m_job.IsRunning() && m_job.Poll(nStatus)) {
        JobEnded(nStatus);
        return;
    }
    if (m_list.HasChanged()) {
        Reload();
    }
}

void CMainWindow::OnTableChosen() {
    const int nRow = m_tableCombo.GetCurSel();
    // Choosing the table already shown does nothing, which keeps its category and selection. A
    // change of table starts with all categories (-1).
    if (nRow >= 0 && (nRow == 0) != m_list.IsAddress()) {
        ShowTable(nRow == 0, -1);
    }
}

void CMainWindow::OnCategoryChosen() {
    const int nRow = m_categoryCombo.GetCurSel();
    // Row 0, no row at all or a row beyond the index gives -1, which is All; row 1 is
    // m_categoryIndex[0].
    const int nCategory = nRow > 0 && nRow <= static_cast<int>(m_categoryIndex.size())
                              ? m_categoryIndex[nRow - 1]
                              : -1;
    if (nCategory != m_list.GetCategory()) {
        ShowTable(m_list.IsAddress(), nCategory);
    }
}

void CMainWindow::OnViewAddress() {
    if (!m_list.IsAddress()) {
        ShowTable(true, -1);
    }
}

void CMainWindow::OnViewMemo() {
    if (m_list.IsAddress()) {
        ShowTable(false, -1);
    }
}

void CMainWindow::OnViewCategory(UINT nID) {
    // The reverse of the numbering in FillCategories: 40100 gives -1 for All, 40103 gives category
    // 2.
    const int nCategory = static_cast<int>(nID) - static_cast<int>(ID_MAIN_CATEGORY_ALL) - 1;
    if (nCategory != m_list.GetCategory()) {
        ShowTable(m_list.IsAddress(), nCategory);
    }
}

void CMainWindow::OnGetDispInfo(NMHDR* pNotify, LRESULT* pResult) {
    auto* pInfo = reinterpret_cast<NMLVDISPINFO*>(pNotify);
    *pResult = 0;
    LVITEM& item = pInfo->item;
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) {
        return;
    }
    // Set before the row is looked up, so that a row that cannot be read or a column out of range
    // paints as blank instead of leaving the buffer as it was.
    item.pszText[0] = '\0';
    const CListRow* pRow = m_list.GetRow(item.iItem);
    if (pRow == nullptr || item.iSubItem < 0 ||
        item.iSubItem >= static_cast<int>(pRow->cells.size())) {
        return;
    }
    const CString& strCell = pRow->cells[item.iSubItem];
    // One byte is kept for the terminator: with a buffer of 260, a text of 300 bytes is cut to
    // 259.
    const int nBytes = std::min(strCell.GetLength(), item.cchTextMax - 1);
    memcpy(item.pszText, strCell.GetString(), static_cast<size_t>(nBytes));
    item.pszText[nBytes] = '\0';
}

void CMainWindow::OnCacheHint(NMHDR* pNotify, LRESULT* pResult) {
    const auto* pHint = reinterpret_cast<NMLVCACHEHINT*>(pNotify);
    // The hint includes its last row: 40 to 59 is 20 rows. The subtraction is done as long long to
    // match the list's row numbers.
    m_list.Prefetch(pHint->iFrom, static_cast<long long>(pHint->iTo) - pHint->iFrom + 1);
    *pResult = 0;
}

void CMainWindow::OnFindItem(NMHDR* pNotify, LRESULT* pResult) {
    const auto* pFind = reinterpret_cast<NMLVFINDITEM*>(pNotify);
    *pResult = -1;
    // The result is already -1, which tells the control nothing was found; a failed search leaves
    // it so and shows no box, as this runs while the person types.
    if (pFind->lvfi.psz == nullptr) {
        return;
    }
    long long nRow = -1;
    CString strError;
    if (m_list.FindPrefix(pFind->lvfi.psz, pFind->iStart, nRow, strError) == StoreOK) {
        *pResult = static_cast<LRESULT>(nRow);
    }
}

void CMainWindow::NoteSelection() {
    m_selectedIds.clear();
    m_nFocusId = -1;
    // Reading ids costs more the larger the selection, and this runs at each change of it. Above
    // the limit m_selectedIds stays empty, so a reload drops the selection; export and delete read
    // the ids themselves and are not limited.
    if (m_listCtrl.GetSelectedCount() <= kKeptSelection) {
        SelectedIds(m_selectedIds);
    }
    const int nFocus = m_listCtrl.GetFocusItem();
    if (const CListRow* pRow = nFocus >= 0 ? m_list.GetRow(nFocus) : nullptr) {
        m_nFocusId = pRow->nId;
    }
}

void CMainWindow::OnItemChanged(NMHDR* /*pNotify*/, LRESULT* pResult) {
    *pResult = 0;
    NoteSelection();
    UpdateMenus();
    UpdateStatus();
}

void CMainWindow::OnSelectAll() {
    m_listCtrl.SelectAll();
    NoteSelection();
    UpdateMenus();
    UpdateStatus();
}

// The count is put to the person first, with No as the default button, and the ids are read only
// after a Yes.
void CMainWindow::OnDelete() {
    const UINT nSelected = m_listCtrl.GetSelectedCount();
    if (nSelected == 0 || m_nJobKind != JobNone) {
        return;
    }
    const bool bAddress = m_list.IsAddress();
    CString strQuestion;
    strQuestion.Format(
        "Delete the %u selected %s?", nSelected,
        bAddress ? (nSelected == 1 ? "record" : "records") : (nSelected == 1 ? "memo" : "memos"));
    if (AfxMessageBox(strQuestion, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
        return;
    }
    std::vector<long long> ids;
    if (!SelectedIds(ids)) {
        return;
    }
    int nDeleted = 0;
    CString strError;
    if (m_list.FlagDeleted(ids, nDeleted, strError) != StoreOK) {
        ReportFailure(strError);
        return;
    }
    // An empty list rather than none at all: Reload then clears the selection instead of looking
    // for the deleted records, and the focus goes to the row that was at the top.
    const std::vector<long long> none;
    Reload(&none);
}

// These go before the job's own words, giving for instance "--gui --db PATH --user 0 import
// --table memo". A negative wait counts as not set and is left out; 0 is passed on.
std::vector<std::string> CMainWindow::JobArgs() const {
    std::vector<std::string> args = {"--gui", "--db", m_strDatabase.GetString()};
    args.push_back("--user");
    args.push_back(std::to_string(m_global.nUser));
    if (m_global.nWaitSeconds >= 0) {
        args.push_back("--wait");
        args.push_back(std::to_string(m_global.nWaitSeconds));
    }
    return args;
}

bool CMainWindow::StartJob(int nKind, const std::vector<std::string>& args,
                           const std::string& strInput) {
    // Guards the job's state even if a command arrives while its menu item is greyed.
    if (m_nJobKind != JobNone) {
        return false;
    }
    std::vector<std::string> all = JobArgs();
    all.insert(all.end(), args.begin(), args.end());
    std::string strError;
    if (!m_job.Start(all, strInput, strError)) {
        ReportFailure(strError.c_str());
        return false;
    }
    // Set only after the start succeeded, so a failed start leaves the commands enabled. JobEnded
    // resets it.
    m_nJobKind = nKind;
    UpdateMenus();
    UpdateStatus();
    return true;
}

void CMainWindow::OnImport() {
    CString strError;
    // Taken before the job starts, so that JobEnded can tell a new import from one that was
    // already there.
    if (m_list.LastImportId(m_nImportBefore, strError) != StoreOK) {
        ReportFailure(strError);
        return;
    }
    StartJob(JobImport, {"import", "--table", m_list.IsAddress() ? "address" : "memo"}, "");
}

void CMainWindow::OnExport() {
    std::vector<long long> ids;
    if (!SelectedIds(ids)) {
        return;
    }
    std::vector<std::string> args = {"export", "--table", m_list.IsAddress() ? "address" : "memo"};
    std::string strInput;
    // Without a selection the option is left out and the export is not limited to chosen records.
    if (!ids.empty()) {
        // A selection of any size goes on the command's standard input.
        args.push_back("--selected");
        args.push_back("-");
        // Room for seven digits and a newline per id; longer ids merely make the string grow.
        strInput.reserve(ids.size() * 8);
        for (const long long nId : ids) {
            strInput += std::to_string(nId);
            strInput += '\n';
        }
    }
    StartJob(JobExport, args, strInput);
}

void CMainWindow::OnUndo() {
    if (AfxMessageBox("Undo the last import? The records it added are removed, when none of "
                      "them has changed since.",
                      MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    StartJob(JobUndo, {"undo"}, "");
}

void CMainWindow::JobEnded(int nStatus) {
    const int nKind = m_nJobKind;
    // Cleared before the reload, whose UpdateMenus and UpdateStatus then enable the commands again
    // and drop the job's text.
    m_nJobKind = JobNone;
    const CString strErrors = BoxText(m_job.GetErrors());
    const CString strOutput = BoxText(m_job.GetOutput());
    // A partial success counts as done, so the records it did bring in are selected too.
    const bool bDone = nStatus == ExitOK || nStatus == ExitPartial;
    if (nKind == JobImport && bDone) {
        // The new records, selected; then what the import said.
        long long nImport = 0;
        std::vector<long long> ids;
        CString strError;
        // If the newest import was 12 before the job and is 13 now, the records of 13 are
        // selected. If it is still 12, ids stays empty and the reload clears the selection.
        if (m_list.LastImportId(nImport, strError) == StoreOK && nImport > m_nImportBefore) {
            m_list.IdsOfImport(nImport, ids, strError);
        }
        Reload(&ids);
    } else {
        Reload();
    }
    if (nKind != JobUndo) {
        // An import or export on the desktop shows its own outcome (the
        // counts, the duplicates, the characters replaced, or why it failed).
        return;
    }
    // After an undo that worked, its output is shown as information; after a failure, its error
    // text as a warning.
    const CString strText = bDone ? strOutput : strErrors;
    if (!strText.IsEmpty()) {
        AfxMessageBox(strText, MB_OK | (bDone ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
    }
}

void CMainWindow::OnHelpDocumentation() {
    const std::string strPath = DocumentationPath();
    if (!strPath.empty()) {
        pid_t pid = -1;
        const char* argv[] = {"xdg-open", strPath.c_str(), nullptr};
        // posix_spawnp looks the program up in PATH and returns 0 once it is started. On failure,
        // or without a README, the message below tells where to read instead.
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv),
                         environ) == 0) {
            m_viewers.push_back(pid);  // the timer reaps it
            return;
        }
    }
    CString strText =
        "The documentation of Ferry is its manual page ('man ferry'), each command's --help "
        "('ferry --help'), and the README";
    strText += strPath.empty() ? CString(" of its sources.") : " at " + CString(strPath.c_str());
    AfxMessageBox(strText, MB_OK | MB_ICONINFORMATION);
}

void CMainWindow::OnHelpAbout() {
    CString strText;
    strText.Format(
        "Ferry %s\n\nThe organiser's address book and memo pad, with the module that imports "
        "and exports them.\n\nDatabase: %s",
        m_strVersion.GetString(), m_strDatabase.GetString());
    AfxMessageBox(strText, MB_OK | MB_ICONINFORMATION);
}
