/*
 * Runs the Open and Save As dialogs over a POSIX file system. DoModal copies a template and starts
 * the modal run, and OnInitDialog fills the type box and finds a first folder. ChangeFolder moves
 * the view: it sets m_strFolder, from which the folder list, file list and drive box are then
 * refilled. The list handlers feed the name edit or change the folder, and OnOK reads the edit and
 * decides whether its text is a pattern, a folder or a file name. A file name that passes the
 * checks becomes m_strPathName and ends the dialog.
 */
#include "platform/ui/CFileDialog.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/FindFile.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/WindowApi.h"

namespace {

// The indent of one level of the folder tree and the folder glyph's size.
const int kFolderIndent = 6;
const int kGlyphWidth = 13;
const int kGlyphHeight = 10;

// stat follows links, so a link to a folder counts as a folder. A path that cannot be examined
// counts as none.
bool IsFolder(const CString& strPath) {
    struct stat st;
    return stat(strPath, &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const CString& strPath) {
    struct stat st;
    return stat(strPath, &st) == 0;
}

// HOME comes first, then the user database; either is taken only when it is an absolute path. The
// fallback is "/", so the result starts with a slash in every case.
CString HomeFolder() {
    const char* pszHome = getenv("HOME");
    if (pszHome != nullptr && *pszHome == '/') {
        return pszHome;
    }
    if (const passwd* pUser = getpwuid(getuid())) {
        if (pUser->pw_dir != nullptr && *pUser->pw_dir == '/') {
            return pUser->pw_dir;
        }
    }
    return "/";
}

// "/" joined with the parts; "/" itself for none.
CString JoinParts(const std::vector<std::string>& parts, size_t nCount) {
    std::string strPath;
    for (size_t i = 0; i < nCount && i < parts.size(); ++i) {
        strPath += "/";
        strPath += parts[i];
    }
    return strPath.empty() ? CString("/") : CString(strPath.c_str());
}

// Empty parts are dropped: "/a//b/" gives "a" and "b", and "/" gives no parts at all.
std::vector<std::string> SplitPath(const CString& strPath) {
    std::vector<std::string> parts;
    const char* pch = strPath.GetString();
    while (*pch != '\0') {
        const char* pchEnd = std::strchr(pch, '/');
        const size_t nLength = pchEnd ? static_cast<size_t>(pchEnd - pch) : std::strlen(pch);
        if (nLength > 0) {
            parts.emplace_back(pch, nLength);
        }
        pch += nLength;
        if (*pch == '/') {
            ++pch;
        }
    }
    return parts;
}

// strAbsolute with "." and ".." resolved and repeated slashes dropped.
CString Tidy(const CString& strAbsolute) {
    std::vector<std::string> parts;
    for (std::string& strPart : SplitPath(strAbsolute)) {
        if (strPart == ".") {
            continue;
        }
        if (strPart == "..") {
            // ".." at the root stays there, so "/../a" becomes "/a". The work is on the text
            // alone: "/a/b/../c" becomes "/a/c" even where b is a link to somewhere else.
            if (!parts.empty()) {
                parts.pop_back();
            }
            continue;
        }
        parts.push_back(std::move(strPart));
    }
    return JoinParts(parts, parts.size());
}

// "/a/b" gives "/a". A slash at position 0, as in "/a", or no slash at all gives "/".
CString ParentOf(const CString& strPath) {
    const int nSlash = strPath.ReverseFind('/');
    return nSlash <= 0 ? CString("/") : strPath.Left(nSlash);
}

// The root "/" has an empty last part, which OnOK treats as nothing to accept.
CString LastPart(const CString& strPath) {
    const int nSlash = strPath.ReverseFind('/');
    return nSlash < 0 ? strPath : strPath.Mid(nSlash + 1);
}

bool HasWildcard(const CString& str) {
    return str.Find('*') >= 0 || str.Find('?') >= 0;
}

// Tries the patterns of a list separated by semicolons. In "*.txt; *.log" the first piece ends at
// position 5, the next starts at 6 and loses its blank by trimming. Empty pieces are skipped, so
// an empty list matches nothing.
bool MatchesAny(const CString& strPatterns, const char* pszName) {
    int nStart = 0;
    while (nStart <= strPatterns.GetLength()) {
        int nEnd = strPatterns.Find(';', nStart);
        if (nEnd < 0) {
            nEnd = strPatterns.GetLength();
        }
        CString strPattern = strPatterns.Mid(nStart, nEnd - nStart);
        strPattern.TrimLeft();
        strPattern.TrimRight();
        if (!strPattern.IsEmpty() && MatchFindPattern(strPattern, pszName)) {
            return true;
        }
        nStart = nEnd + 1;
    }
    return false;
}

// The names in strFolder that are not hidden, folders (bFolders) or files.
std::vector<std::string> ListFolder(const CString& strFolder, bool bFolders) {
    std::vector<std::string> names;
    DIR* pDir = opendir(strFolder);
    if (pDir == nullptr) {
        return names;
    }
    // The root already ends in a slash; other folders need one before the entry's name.
    const std::string strPrefix = strFolder == "/" ? "/" : std::string(strFolder.GetString()) + "/";
    while (const dirent* pEntry = readdir(pDir)) {
        if (pEntry->d_name[0] == '.') {
            continue;
        }
        struct stat st;
        if (stat((strPrefix + pEntry->d_name).c_str(), &st) != 0) {
            continue;  // a dangling link names nothing to open or replace
        }
        // Whatever is not a folder is listed as a file, devices and sockets included. Links are
        // judged by their target.
        if (bFolders ? S_ISDIR(st.st_mode) : !S_ISDIR(st.st_mode)) {
            names.emplace_back(pEntry->d_name);
        }
    }
    closedir(pDir);
    // The order is by byte value, so capitals come before small letters. The fill functions append
    // rows in this order.
    std::sort(names.begin(), names.end());
    return names;
}

// The text of row nRow of a list box or combo box.
CString RowText(HWND hControl, int nRow) {
    char szClass[16] = "";
    // List boxes and combo boxes use different messages for the same job, so the window class
    // picks the set.
    const bool bCombo = GetClassName(hControl, szClass, sizeof szClass) > 0 &&
                        std::strcmp(szClass, "ComboBox") == 0;
    CString strText;
    const int nLength =
        static_cast<int>(::SendMessage(hControl, bCombo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, nRow));
    // The length message answers a negative error code for a row that does not exist, which leaves
    // the text empty.
    if (nLength > 0) {
        ::SendMessage(hControl, bCombo ? CB_GETLBTEXT : LB_GETTEXT, nRow,
                      reinterpret_cast<LPARAM>(strText.GetBuffer(nLength)));
        strText.ReleaseBuffer(nLength);
    }
    return strText;
}

CDialogItemTemplate Item(UINT nID, DialogItemKind nKind, DWORD dwStyle, const char* pszText, int x,
                         int y, int cx, int cy) {
    CDialogItemTemplate item;
    item.m_nID = nID;
    item.m_nKind = nKind;
    item.m_dwStyle = WS_CHILD | WS_VISIBLE | dwStyle;
    item.m_strText = pszText;
    item.m_nX = x;
    item.m_nY = y;
    item.m_nWidth = cx;
    item.m_nHeight = cy;
    return item;
}

CDialogTemplate BuildTemplate(BOOL bOpen) {
    CDialogTemplate tpl;
    tpl.m_strCaption = bOpen ? "Open" : "Save As";
    tpl.m_nX = 36;
    tpl.m_nY = 24;
    tpl.m_nWidth = 268;
    tpl.m_nHeight = 134;
    tpl.m_strFontName = "Helv";
    tpl.m_nPointSize = 8;
    tpl.m_dwStyle = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    // The lists are drawn by DrawListRow but must still hold their strings (LBS_HASSTRINGS),
    // because RowText reads the names back from them.
    const DWORD dwList = LBS_SORT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_DISABLENOSCROLL |
                         WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    tpl.m_items = {
        Item(IDC_FILEDLG_NAME_LABEL, DlgItemStatic, SS_LEFT, "File &name:", 6, 6, 76, 9),
        Item(IDC_FILEDLG_NAME_EDIT, DlgItemEdit,
             ES_AUTOHSCROLL | ES_OEMCONVERT | WS_BORDER | WS_TABSTOP, "", 6, 16, 90, 12),
        Item(IDC_FILEDLG_FILE_LIST, DlgItemListBox, dwList, "", 6, 30, 90, 68),
        Item(IDC_STATIC, DlgItemStatic, SS_LEFT, "&Folders:", 110, 6, 96, 9),
        Item(IDC_FILEDLG_FOLDER_PATH, DlgItemStatic, SS_LEFT | SS_NOPREFIX, "", 110, 18, 96, 9),
        Item(IDC_FILEDLG_FOLDER_LIST, DlgItemListBox, dwList, "", 110, 32, 96, 68),
        Item(IDC_FILEDLG_TYPE_LABEL, DlgItemStatic, SS_LEFT,
             bOpen ? "List files of &type:" : "Save file as &type:", 6, 104, 90, 9),
        Item(IDC_FILEDLG_TYPE_COMBO, DlgItemComboBox,
             CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER | WS_TABSTOP, "", 6, 114, 90, 36),
        Item(IDC_FILEDLG_DRIVE_LABEL, DlgItemStatic, SS_LEFT, "Dri&ves:", 110, 104, 96, 9),
        Item(IDC_FILEDLG_DRIVE_COMBO, DlgItemComboBox,
             CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_SORT | WS_VSCROLL |
                 WS_BORDER | WS_TABSTOP,
             "", 110, 114, 96, 68),
        Item(IDOK, DlgItemDefPushButton, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, "OK", 212, 6, 50,
             14),
        Item(IDCANCEL, DlgItemPushButton, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 212, 24, 50, 14),
    };
    // A Save As dialog has no such box. The code that uses it looks it up first and skips the work
    // when it is absent.
    if (bOpen) {
        tpl.m_items.push_back(Item(IDC_FILEDLG_READONLY, DlgItemCheckBox,
                                   BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, "&Read only", 212, 68,
                                   50, 12));
    }
    return tpl;
}

}  // namespace

const CDialogTemplate& GetBuiltInFileDialogTemplate(BOOL bOpen) {
    // Both templates are built at the first call and live until the program ends, so the reference
    // stays valid.
    static const CDialogTemplate s_open = BuildTemplate(TRUE);
    static const CDialogTemplate s_save = BuildTemplate(FALSE);
    return bOpen ? s_open : s_save;
}

BEGIN_MESSAGE_MAP(CFileDialog, CDialog)
ON_LBN_SELCHANGE(IDC_FILEDLG_FILE_LIST, OnFileSelChange)
ON_LBN_DBLCLK(IDC_FILEDLG_FILE_LIST, OnFileDblClk)
ON_LBN_DBLCLK(IDC_FILEDLG_FOLDER_LIST, OnFolderDblClk)
ON_CBN_SELCHANGE(IDC_FILEDLG_TYPE_COMBO, OnTypeSelChange)
ON_CBN_SELCHANGE(IDC_FILEDLG_DRIVE_COMBO, OnDriveSelChange)
ON_MESSAGE(WM_DRAWITEM, OnDrawItemMessage)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* pszDefExt, const char* pszFileName,
                         DWORD dwFlags, const char* pszFilter, CWnd* pParentWnd)
    : CDialog(0, pParentWnd), m_bOpenFileDialog(bOpenFileDialog) {
    m_ofn.Flags = dwFlags;
    m_ofn.lpstrDefExt = pszDefExt;
    if (pszFileName != nullptr) {
        m_strInitialName = pszFileName;
    }
    ParseFilter(pszFilter);
}

CFileDialog::~CFileDialog() = default;

// Reads pairs of description and patterns separated by bars. "Text|*.txt|All|*.*||" gives "Text"
// with "*.txt" and "All" with "*.*"; the last bar then stands where a description should start and
// ends the loop. A description with no bar after it is dropped.
void CFileDialog::ParseFilter(const char* pszFilter) {
    m_filters.clear();
    if (pszFilter == nullptr) {
        return;
    }
    const char* pch = pszFilter;
    while (*pch != '\0') {
        const char* pchBar = std::strchr(pch, '|');
        if (pchBar == nullptr || pchBar == pch) {
            break;  // the closing bar, or a list cut short
        }
        CFilterEntry entry;
        entry.m_strDescription = CString(pch, static_cast<int>(pchBar - pch));
        pch = pchBar + 1;
        const char* pchEnd = std::strchr(pch, '|');
        const int nLength =
            pchEnd ? static_cast<int>(pchEnd - pch) : static_cast<int>(std::strlen(pch));
        entry.m_strPatterns = CString(pch, nLength);
        m_filters.push_back(entry);
        pch += nLength;
        if (*pch == '|') {
            ++pch;
        }
    }
}

const CDialogTemplate* CFileDialog::FindTemplate() const {
    if (m_ofn.Flags & OFN_ENABLETEMPLATE) {
        // The template name field carries a number here, not a pointer to text. Only 1 to 0xFFFF
        // is accepted; anything else, or no module, makes DoModal return -1.
        const uintptr_t nID = reinterpret_cast<uintptr_t>(m_ofn.lpTemplateName);
        if (m_ofn.hInstance == nullptr || nID == 0 || nID > 0xFFFF) {
            return nullptr;
        }
        return m_ofn.hInstance->FindDialogTemplate(static_cast<UINT>(nID));
    }
    return &GetBuiltInFileDialogTemplate(m_bOpenFileDialog);
}

INT_PTR CFileDialog::DoModal() {
    const CDialogTemplate* pTemplate = FindTemplate();
    if (pTemplate == nullptr) {
        return -1;
    }
    // A copy, so that the caption can be changed without touching the shared built-in template. It
    // is a member because the base class keeps a pointer to it during the run.
    m_template = *pTemplate;
    if (m_ofn.lpstrTitle != nullptr) {
        m_template.m_strCaption = m_ofn.lpstrTitle;
    }
    InitModalIndirect(&m_template);
    // Results of an earlier run are cleared; until a file is accepted GetPathName then falls back
    // to the initial name.
    m_strPathName.Empty();
    m_strTypedPattern.Empty();
    return CDialog::DoModal();
}

BOOL CFileDialog::OnInitDialog() {
    // The lists report selections and double clicks whatever the template says.
    for (UINT nID : {IDC_FILEDLG_FILE_LIST, IDC_FILEDLG_FOLDER_LIST}) {
        // A replacement template may lack any of these controls, so each is tested before use.
        if (CWnd* pList = GetDlgItem(static_cast<int>(nID))) {
            // Sorting is turned off because a row's number has a meaning in the folder list:
            // FolderRowPath and DrawListRow compare it with m_nCurrentFolderRow.
            pList->ModifyStyle(LBS_SORT, LBS_NOTIFY);
        }
    }
    if (CWnd* pReadOnly = GetDlgItem(IDC_FILEDLG_READONLY)) {
        if (m_ofn.Flags & OFN_HIDEREADONLY) {
            pReadOnly->ShowWindow(SW_HIDE);
        } else {
            CheckDlgButton(IDC_FILEDLG_READONLY, (m_ofn.Flags & OFN_READONLY) ? 1 : 0);
        }
    }
    SendDlgItemMessage(IDC_FILEDLG_TYPE_COMBO, CB_RESETCONTENT);
    for (const CFilterEntry& entry : m_filters) {
        SendDlgItemMessage(IDC_FILEDLG_TYPE_COMBO, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(entry.m_strDescription.GetString()));
    }
    // nFilterIndex counts from 1, so 2 selects row 1. Zero or a number past the end selects the
    // first type.
    int nType = static_cast<int>(m_ofn.nFilterIndex) - 1;
    if (nType < 0 || nType >= static_cast<int>(m_filters.size())) {
        nType = 0;
    }
    SendDlgItemMessage(IDC_FILEDLG_TYPE_COMBO, CB_SETCURSEL, nType);

    CString strFolder =
        m_ofn.lpstrInitialDir != nullptr ? CString(m_ofn.lpstrInitialDir) : CString();
    CString strName = m_strInitialName;
    if (strName.Find('/') >= 0) {
        const CString strPath = Resolve(strName);
        // A folder given with the initial name wins over lpstrInitialDir, but only if it exists;
        // otherwise the name goes into the edit whole.
        if (IsFolder(ParentOf(strPath))) {
            strFolder = ParentOf(strPath);
            strName = LastPart(strPath);
        }
    }
    // If the wanted folder cannot be opened the working directory is tried, and then the root.
    if (strFolder.IsEmpty() || !ChangeFolder(strFolder)) {
        char szCwd[4096];
        if (getcwd(szCwd, sizeof szCwd) == nullptr || !ChangeFolder(szCwd)) {
            ChangeFolder("/");
        }
    }
    SetDlgItemText(IDC_FILEDLG_NAME_EDIT, strName);
    // Selects the whole name, so that typing replaces it.
    SendDlgItemMessage(IDC_FILEDLG_NAME_EDIT, EM_SETSEL, 0, -1);
    CDialog::OnInitDialog();  // the derived dialog's exchange towards its controls
    return TRUE;
}

// Makes typed text an absolute, tidy path. With "/home/u" on view, "../x" becomes "/home/x". "~/a"
// is the home folder plus "/a", as Mid(1) drops just the tilde. "~bob" gets no special meaning and
// is a name in the folder on view.
CString CFileDialog::Resolve(const CString& strTyped) const {
    CString strPath;
    if (strTyped.GetLength() > 0 && strTyped[0] == '/') {
        strPath = strTyped;
    } else if (strTyped == "~" || strTyped.Left(2) == "~/") {
        strPath = HomeFolder() + strTyped.Mid(1);
    } else {
        strPath = m_strFolder + "/" + strTyped;
    }
    return Tidy(strPath);
}

BOOL CFileDialog::ChangeFolder(const char* pszFolder) {
    if (pszFolder == nullptr) {
        return FALSE;
    }
    CString strFolder = Tidy(pszFolder[0] == '/' ? CString(pszFolder) : Resolve(pszFolder));
    // Opening the folder proves that it can be listed, which a check of its type would not. On
    // failure nothing has changed yet and the old folder stays on view.
    DIR* pDir = opendir(strFolder);
    if (pDir == nullptr) {
        return FALSE;
    }
    closedir(pDir);
    // Must be set before the fills below, which all read it.
    m_strFolder = strFolder;
    SetDlgItemText(IDC_FILEDLG_FOLDER_PATH, m_strFolder);
    FillFolderList();
    FillFileList();
    FillDriveBox();
    return TRUE;
}

// Shows the path from the root down, then the subfolders, with each row's depth as its item data.
// For "/home/u" holding "a" and "b" the rows are "/", "home", "u", "a", "b" with depths 0, 1, 2,
// 3, 3, and m_nCurrentFolderRow is 2.
void CFileDialog::FillFolderList() {
    CWnd* pList = GetDlgItem(IDC_FILEDLG_FOLDER_LIST);
    if (pList == nullptr) {
        return;
    }
    pList->SendMessage(LB_RESETCONTENT);
    const std::vector<std::string> parts = SplitPath(m_strFolder);
    // Inserted in place: the path's order is not the alphabet's.
    int nRow = static_cast<int>(pList->SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(-1),
                                                   reinterpret_cast<LPARAM>("/")));
    pList->SendMessage(LB_SETITEMDATA, nRow, 0);
    for (size_t i = 0; i < parts.size(); ++i) {
        nRow = static_cast<int>(pList->SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(-1),
                                                   reinterpret_cast<LPARAM>(parts[i].c_str())));
        pList->SendMessage(LB_SETITEMDATA, nRow, static_cast<LPARAM>(i + 1));
    }
    m_nCurrentFolderRow = static_cast<int>(parts.size());
    for (const std::string& strName : ListFolder(m_strFolder, true)) {
        nRow = static_cast<int>(pList->SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(-1),
                                                   reinterpret_cast<LPARAM>(strName.c_str())));
        pList->SendMessage(LB_SETITEMDATA, nRow, static_cast<LPARAM>(parts.size() + 1));
    }
    pList->SendMessage(LB_SETCURSEL, m_nCurrentFolderRow);
}

// Rows up to the current folder stand for the start of its path: with "/home/u" on view, row 1
// joins one part and gives "/home". Later rows are subfolders, whose name is added to m_strFolder.
// The result holds only while the list still shows m_strFolder.
CString CFileDialog::FolderRowPath(int nRow) const {
    if (nRow <= m_nCurrentFolderRow) {
        return JoinParts(SplitPath(m_strFolder), static_cast<size_t>(std::max(nRow, 0)));
    }
    const CString strName = ItemText(IDC_FILEDLG_FOLDER_LIST, nRow);
    return m_strFolder == "/" ? "/" + strName : m_strFolder + "/" + strName;
}

// A pattern typed into the name edit outranks the chosen type. It survives a change of folder and
// is dropped when a type is selected or a new run starts. With neither a typed pattern nor a type,
// every name is listed.
CString CFileDialog::CurrentPatterns() const {
    if (!m_strTypedPattern.IsEmpty()) {
        return m_strTypedPattern;
    }
    const int nType =
        static_cast<int>(::SendDlgItemMessage(GetSafeHwnd(), IDC_FILEDLG_TYPE_COMBO, CB_GETCURSEL));
    if (nType >= 0 && nType < static_cast<int>(m_filters.size())) {
        return m_filters[nType].m_strPatterns;
    }
    return "*";
}

void CFileDialog::FillFileList() {
    CWnd* pList = GetDlgItem(IDC_FILEDLG_FILE_LIST);
    if (pList == nullptr) {
        return;
    }
    // This drops the list's selection but leaves the name edit as it is.
    pList->SendMessage(LB_RESETCONTENT);
    const CString strPatterns = CurrentPatterns();
    for (const std::string& strName : ListFolder(m_strFolder, false)) {
        if (MatchesAny(strPatterns, strName.c_str())) {
            pList->SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(strName.c_str()));
        }
    }
}

// The "drives" are the root and the home folder; a home of "/" adds no second row.
void CFileDialog::FillDriveBox() {
    CWnd* pBox = GetDlgItem(IDC_FILEDLG_DRIVE_COMBO);
    if (pBox == nullptr) {
        return;
    }
    pBox->SendMessage(CB_RESETCONTENT);
    const CString strHome = HomeFolder();
    pBox->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("/"));
    if (strHome != "/") {
        pBox->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strHome.GetString()));
    }
    // The slash is part of the comparison so that a home of "/home/al" does not claim
    // "/home/albert": the first 9 characters, "/home/alb", differ from "/home/al/".
    const bool bUnderHome =
        strHome != "/" &&
        (m_strFolder == strHome || m_strFolder.Left(strHome.GetLength() + 1) == strHome + "/");
    // The message matches by prefix, and "/" begins both rows. The search starts at the top, where
    // the "/" row stands, so asking for "/" does not land on the home folder.
    pBox->SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(bUnderHome ? strHome.GetString() : "/"));
}

void CFileDialog::OnFileSelChange() {
    const int nRow = static_cast<int>(SendDlgItemMessage(IDC_FILEDLG_FILE_LIST, LB_GETCURSEL));
    if (nRow >= 0) {
        // OnOK reads the edit and not the list, so a selected name has to be copied there.
        SetDlgItemText(IDC_FILEDLG_NAME_EDIT, ItemText(IDC_FILEDLG_FILE_LIST, nRow));
    }
}

void CFileDialog::OnFileDblClk() {
    // Copies the name first, since OnOK would otherwise act on older text in the edit.
    OnFileSelChange();
    OnOK();
}

void CFileDialog::OnFolderDblClk() {
    const int nRow = static_cast<int>(SendDlgItemMessage(IDC_FILEDLG_FOLDER_LIST, LB_GETCURSEL));
    if (nRow >= 0) {
        // The path is worked out before ChangeFolder empties the list it is read from.
        ChangeFolder(FolderRowPath(nRow));
    }
}

void CFileDialog::OnTypeSelChange() {
    // The person chose the type: a name typed afterwards does not change it.
    m_bTypeFromName = FALSE;
    m_strTypedPattern.Empty();
    FillFileList();
}

void CFileDialog::OnDriveSelChange() {
    const int nRow = static_cast<int>(SendDlgItemMessage(IDC_FILEDLG_DRIVE_COMBO, CB_GETCURSEL));
    if (nRow < 0) {
        return;
    }
    const CString strDrive = ItemText(IDC_FILEDLG_DRIVE_COMBO, nRow);
    if (!ChangeFolder(strDrive)) {
        FillDriveBox();  // back to the drive of the folder on view
    }
}

CString CFileDialog::ExtensionToAdd() const {
    // Without a default extension nothing is added, even if the chosen type names one.
    if (m_ofn.lpstrDefExt == nullptr) {
        return "";
    }
    // The chosen type's first pattern, when it names one extension, is what
    // the user asked for; the caller's default serves the other types.
    const int nType =
        static_cast<int>(::SendDlgItemMessage(GetSafeHwnd(), IDC_FILEDLG_TYPE_COMBO, CB_GETCURSEL));
    if (nType >= 0 && nType < static_cast<int>(m_filters.size())) {
        CString strFirst = m_filters[nType].m_strPatterns;
        const int nSemicolon = strFirst.Find(';');
        if (nSemicolon >= 0) {
            strFirst = strFirst.Left(nSemicolon);
        }
        strFirst.TrimLeft();
        strFirst.TrimRight();
        // "*.txt;*.log" yields "txt". "*.*" leaves "*" after the first two characters, which is a
        // wildcard, so the default extension is used instead.
        if (strFirst.Left(2) == "*." && strFirst.GetLength() > 2 && !HasWildcard(strFirst.Mid(2))) {
            return strFirst.Mid(2);
        }
    }
    return m_ofn.lpstrDefExt;
}

// Switches the type box to a type that fits the extension in the name. Names with no dot, with
// their last dot at the start or with a dot at the end say nothing about the type and change
// nothing.
void CFileDialog::SelectTypeOfName(const CString& strName) {
    const int nDot = strName.ReverseFind('.');
    if (!m_bTypeFromName || nDot <= 0 || nDot + 1 == strName.GetLength()) {
        return;
    }
    const int nCurrent =
        static_cast<int>(::SendDlgItemMessage(GetSafeHwnd(), IDC_FILEDLG_TYPE_COMBO, CB_GETCURSEL));
    const int nTypes = static_cast<int>(m_filters.size());
    // Whether type nType lists the name: by its first pattern only, or by any.
    auto fnLists = [&](int nType, bool bFirstOnly) {
        CString strPatterns = m_filters[nType].m_strPatterns;
        if (bFirstOnly && strPatterns.Find(';') >= 0) {
            strPatterns = strPatterns.Left(strPatterns.Find(';'));
        }
        strPatterns.TrimLeft();
        strPatterns.TrimRight();
        // "*" lists every name and says nothing of the type.
        return strPatterns != "*" && strPatterns != "*.*" && MatchesAny(strPatterns, strName);
    };
    if (nCurrent >= 0 && nCurrent < nTypes && fnLists(nCurrent, false)) {
        return;  // the type on view takes the name as it is
    }
    int nFound = -1;
    // The first pass looks at first patterns only, the second at all of them. With the types
    // "*.txt;*.csv" and "*.csv" and "*.*" on view, "a.csv" selects the second type, although the
    // first lists it too.
    for (int nPass = 0; nPass < 2 && nFound < 0; ++nPass) {
        for (int i = 0; i < nTypes && nFound < 0; ++i) {
            nFound = fnLists(i, nPass == 0) ? i : -1;
        }
    }
    if (nFound >= 0) {
        SendDlgItemMessage(IDC_FILEDLG_TYPE_COMBO, CB_SETCURSEL, nFound);
        // A typed pattern would still outrank the newly selected type in CurrentPatterns.
        m_strTypedPattern.Empty();
        FillFileList();
    }
}

// After the message the focus returns to the name with its text selected, ready to be corrected or
// replaced.
void CFileDialog::Refuse(const CString& strText) {
    AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* pName = GetDlgItem(IDC_FILEDLG_NAME_EDIT)) {
        pName->SetFocus();
        pName->SendMessage(EM_SETSEL, 0, -1);
    }
}

// Tests the typed text in a fixed order: pattern, folder, file name. The first two change what is
// listed and keep the dialog open. UpdateData runs first, so a failed exchange in a derived dialog
// stops everything else.
void CFileDialog::OnOK() {
    if (!UpdateData(TRUE)) {
        return;
    }
    CString strTyped;
    GetDlgItemText(IDC_FILEDLG_NAME_EDIT, strTyped);
    strTyped.TrimLeft();
    strTyped.TrimRight();
    if (strTyped.IsEmpty()) {
        return;
    }
    if (HasWildcard(strTyped)) {
        const int nSlash = strTyped.ReverseFind('/');
        if (nSlash >= 0) {
            const CString strFolder = nSlash == 0 ? CString("/") : Resolve(strTyped.Left(nSlash));
            if (!ChangeFolder(strFolder)) {
                Refuse(strTyped + "\nThe folder does not exist.\nCheck the path and try again.");
                return;
            }
            strTyped = strTyped.Mid(nSlash + 1);
        }
        // ChangeFolder has filled the file list with the old patterns, so it is filled again once
        // the new one is set.
        m_strTypedPattern = strTyped;
        FillFileList();
        SetDlgItemText(IDC_FILEDLG_NAME_EDIT, strTyped);
        return;
    }
    CString strPath = Resolve(strTyped);
    if (IsFolder(strPath)) {
        ChangeFolder(strPath);
        // The edit goes back to the pattern in force, or becomes empty if none was typed.
        SetDlgItemText(IDC_FILEDLG_NAME_EDIT, m_strTypedPattern);
        return;
    }
    const CString strFolder = ParentOf(strPath);
    CString strName = LastPart(strPath);
    if (strName.IsEmpty()) {
        return;
    }
    if (!IsFolder(strFolder) && (m_ofn.Flags & OFN_PATHMUSTEXIST)) {
        Refuse(strTyped + "\nThe folder does not exist.\nCheck the path and try again.");
        return;
    }
    // Has to come before ExtensionToAdd and the reading of the filter index below, as both depend
    // on the selected type.
    SelectTypeOfName(strName);
    const CString strExtension = ExtensionToAdd();
    // Find gives -1 for no dot and 0 for a leading one, and both get the extension: "notes"
    // becomes "notes.txt" and ".profile" becomes ".profile.txt". "a.b" stays as it is.
    if (!strExtension.IsEmpty() && strName.Find('.') <= 0) {
        strName += "." + strExtension;
        strPath = (strFolder == "/" ? CString("/") : strFolder + "/") + strName;
    }
    // Looked up after the extension was added, because the longer name may be an existing file or
    // folder where the typed one was not.
    const bool bExists = Exists(strPath);
    if (bExists && IsFolder(strPath)) {
        ChangeFolder(strPath);
        SetDlgItemText(IDC_FILEDLG_NAME_EDIT, m_strTypedPattern);
        return;
    }
    if (m_bOpenFileDialog && !bExists && (m_ofn.Flags & OFN_FILEMUSTEXIST)) {
        Refuse(strName + "\nThe file does not exist.\nCheck the file name and try again.");
        return;
    }
    if (!m_bOpenFileDialog && bExists && (m_ofn.Flags & OFN_OVERWRITEPROMPT)) {
        if (AfxMessageBox(strPath + " already exists.\nDo you want to replace it?",
                          MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
            if (CWnd* pName = GetDlgItem(IDC_FILEDLG_NAME_EDIT)) {
                pName->SetFocus();
            }
            return;
        }
    }
    // The flag is also an answer to the caller. It is rewritten only when the box was on offer;
    // otherwise the caller's value stays.
    if (GetDlgItem(IDC_FILEDLG_READONLY) != nullptr && !(m_ofn.Flags & OFN_HIDEREADONLY)) {
        if (IsDlgButtonChecked(IDC_FILEDLG_READONLY)) {
            m_ofn.Flags |= OFN_READONLY;
        } else {
            m_ofn.Flags &= ~OFN_READONLY;
        }
    }
    const int nType =
        static_cast<int>(::SendDlgItemMessage(GetSafeHwnd(), IDC_FILEDLG_TYPE_COMBO, CB_GETCURSEL));
    // Counts from 1 again, as the caller gave it; 0 means that no type was selected.
    m_ofn.nFilterIndex = nType >= 0 ? static_cast<DWORD>(nType + 1) : 0;
    m_strFolder = strFolder;
    // Stored before the check runs, so that the check can ask this object for the path, name and
    // extension. A refusal empties it again.
    m_strPathName = strPath;
    if (m_fnNameCheck && !m_fnNameCheck(*this)) {
        // The check has said why; the person may name another file.
        m_strPathName.Empty();
        if (CWnd* pName = GetDlgItem(IDC_FILEDLG_NAME_EDIT)) {
            pName->SetFocus();
            pName->SendMessage(EM_SETSEL, 0, -1);
        }
        return;
    }
    EndDialog(IDOK);
}

void CFileDialog::OnHelp() {
    // The topic of a replacement template is its number, as for any dialog.
    const uintptr_t nID =
        (m_ofn.Flags & OFN_ENABLETEMPLATE) ? reinterpret_cast<uintptr_t>(m_ofn.lpTemplateName) : 0;
    if (CWinApp* pApp = AfxGetApp()) {
        pApp->WinHelp(HID_BASE_RESOURCE + nID, HELP_CONTEXT);
    }
}

// Until a file has been accepted this is the name the constructor was given.
CString CFileDialog::GetPathName() const {
    return m_strPathName.IsEmpty() ? m_strInitialName : m_strPathName;
}

CString CFileDialog::GetFileName() const {
    return LastPart(GetPathName());
}

// "a.tar.gz" gives "gz". A name whose last dot is its first character, such as ".profile", has no
// extension, and GetFileTitle returns it whole.
CString CFileDialog::GetFileExt() const {
    const CString strName = GetFileName();
    const int nDot = strName.ReverseFind('.');
    return nDot <= 0 ? CString() : strName.Mid(nDot + 1);
}

CString CFileDialog::GetFileTitle() const {
    const CString strName = GetFileName();
    const int nDot = strName.ReverseFind('.');
    return nDot <= 0 ? strName : strName.Left(nDot);
}

// A control that the template lacks gives an empty text.
CString CFileDialog::ItemText(UINT nID, int nRow) const {
    CWnd* pControl = GetDlgItem(static_cast<int>(nID));
    return pControl ? RowText(pControl->GetSafeHwnd(), nRow) : CString();
}

LRESULT CFileDialog::OnDrawItemMessage(WPARAM wParam, LPARAM lParam) {
    const DRAWITEMSTRUCT* pDis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    const UINT nID = static_cast<UINT>(wParam);
    if (pDis == nullptr || (nID != IDC_FILEDLG_FILE_LIST && nID != IDC_FILEDLG_FOLDER_LIST &&
                            nID != IDC_FILEDLG_DRIVE_COMBO)) {
        return Default();  // a derived dialog's own owner-drawn control
    }
    DrawListRow(*pDis);
    return TRUE;
}

void CFileDialog::DrawListRow(const DRAWITEMSTRUCT& dis) {
    CDC* pDC = CDC::FromHandle(dis.hDC);
    if (pDC == nullptr) {
        return;
    }
    CRect rcItem(dis.rcItem);
    // Item -1 stands for a list with no rows, where the focus frame is all there is to draw.
    if (dis.itemID == static_cast<UINT>(-1)) {
        if (dis.itemState & ODS_FOCUS) {
            pDC->DrawFocusRect(&rcItem);
        }
        return;
    }
    if (dis.itemAction == ODA_FOCUS) {
        pDC->DrawFocusRect(&rcItem);  // inverting: a second drawing removes it
        return;
    }
    const CString strText = RowText(dis.hwndItem, static_cast<int>(dis.itemID));
    const bool bSelected = (dis.itemState & ODS_SELECTED) != 0;
    pDC->FillSolidRect(&rcItem, GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    CRect rcText = rcItem;
    rcText.left += 2;
    if (dis.CtlID == IDC_FILEDLG_FOLDER_LIST) {
        const int nLevel = static_cast<int>(dis.itemData);
        // Rows up to the current folder are the path itself; those below it are its subfolders.
        const bool bOnPath = static_cast<int>(dis.itemID) <= m_nCurrentFolderRow;
        // At depth 2 in a row that starts at 0, the glyph begins at 2 + 2 * 6 = 14 and the text at
        // 14 + 13 + 3 = 30. A row 16 pixels high leaves 3 pixels above the glyph.
        const int x = rcItem.left + 2 + nLevel * kFolderIndent;
        const int y = rcItem.top + (rcItem.Height() - kGlyphHeight) / 2;
        // A folder: a tab on top of a body; the folders on the path are open.
        const COLORREF crEdge = RGB(128, 128, 0);
        const COLORREF crFill = bOnPath ? RGB(255, 255, 255) : RGB(255, 255, 128);
        pDC->FillSolidRect(x, y, 5, 2, crEdge);
        // The body covers the lower line of the tab; the fill after it is one pixel smaller on
        // each side, which leaves the edge colour as an outline.
        pDC->FillSolidRect(x, y + 1, kGlyphWidth, kGlyphHeight - 1, crEdge);
        pDC->FillSolidRect(x + 1, y + 2, kGlyphWidth - 2, kGlyphHeight - 3, crFill);
        rcText.left = x + kGlyphWidth + 3;
    }
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // File names may contain '&', which DT_NOPREFIX shows as it is instead of underlining the next
    // character.
    pDC->DrawText(strText, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The frame inverts pixels, so it comes after the background and text. The closed part of a
    // combo box gets none.
    if ((dis.itemState & ODS_FOCUS) && !(dis.itemState & ODS_COMBOBOXEDIT)) {
        pDC->DrawFocusRect(&rcItem);
    }
}
