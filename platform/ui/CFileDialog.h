// CFileDialog: the common open and save dialog, in its old form: a name box,
// the current folder's files and the folder tree side by side, a drive box
// and a type box, on a built-in template or on a replacement template.
//
// The dialog runs the standard controls itself, by their ids (1088 current
// folder, 1089 type label, 1090 name label, 1091 drive label, 1120 files, 1121
// folders, 1136 types, 1137 drives, 1152 name; 1040 the read-only box of the
// built-in open form). A replacement template holds those controls and adds
// its own: set OFN_ENABLETEMPLATE in m_ofn.Flags, the resource module in
// m_ofn.hInstance and the template's number in m_ofn.lpTemplateName
// (MAKEINTRESOURCE) before DoModal. A derived dialog binds and fills its own
// controls in DoDataExchange and OnInitDialog, and its map chains to this one.
//
// - The file list shows the current folder's files that match the chosen
//   type's patterns (several separated by ';'), sorted; selecting one copies
//   its name to the name box, a double click accepts it.
// - The folder list shows the path from the root down to the current folder,
//   then the current folder's subfolders; a double click opens a row.
// - The drive box offers the root of the file system and the user's home.
// - Accepting (OK, Enter, a double click on a file) first takes the data from
//   the controls (UpdateData), then reads the name box: a folder goes there,
//   a pattern (with '*' or '?') becomes the filter, a name is accepted, with
//   the default extension added when it has none. Until the type box is
//   changed by hand (or SetTypeFromName(FALSE)), a name whose extension the
//   chosen type does not list, but another type does, chooses that type
//   (first by the types' first patterns, then by any) and the type box
//   shows it: the name says what the file is. The options checked are
//   OFN_PATHMUSTEXIST, OFN_FILEMUSTEXIST (open form), OFN_OVERWRITEPROMPT
//   (save form) and OFN_HIDEREADONLY. A refused name keeps the dialog open
//   after a message box; the next OK reads everything again.
// Names starting with '.' are not listed. Paths use '/'.
//
// The object owns copies of the filter and the names; m_ofn's pointers are
// the caller's and must outlive DoModal. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Resource.h"
#include "platform/base/Types.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/OwnerDraw.h"

#define OFN_READONLY 0x00000001u
#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_NOCHANGEDIR 0x00000008u
#define OFN_SHOWHELP 0x00000010u
#define OFN_ENABLEHOOK 0x00000020u
#define OFN_ENABLETEMPLATE 0x00000040u
#define OFN_ENABLETEMPLATEHANDLE 0x00000080u
#define OFN_NOVALIDATE 0x00000100u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u
#define OFN_CREATEPROMPT 0x00002000u
#define OFN_NOREADONLYRETURN 0x00008000u
#define OFN_EXPLORER 0x00080000u
#define OFN_ENABLESIZING 0x00800000u

// The read-only check box of the built-in open form.
#define IDC_FILEDLG_READONLY 1040u

#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE(i) (reinterpret_cast<const char*>(static_cast<uintptr_t>(i)))
#endif

struct OPENFILENAME {
    DWORD Flags = 0;
    HINSTANCE hInstance = nullptr;          // the module that holds lpTemplateName
    const char* lpTemplateName = nullptr;   // MAKEINTRESOURCE(number)
    const char* lpstrInitialDir = nullptr;  // null: the working folder
    const char* lpstrTitle = nullptr;       // null: the template's caption
    const char* lpstrDefExt = nullptr;      // without the dot; null: none
    DWORD nFilterIndex = 1;                 // 1-based, in and out
};

class CFileDialog : public CDialog {
public:
    // bOpenFileDialog: TRUE for the open form, FALSE for the save form.
    // pszFilter: pairs of description and patterns, each ending in '|', the
    // list ending in a second '|' ("Text (*.txt)|*.txt||"); null for none.
    // The parent is the owner; none gives the application's main window.
    explicit CFileDialog(BOOL bOpenFileDialog, const char* pszDefExt = nullptr,
                         const char* pszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         const char* pszFilter = nullptr, CWnd* pParentWnd = nullptr);
    ~CFileDialog() override;

    // Runs the dialog: IDOK once a name was accepted, IDCANCEL after Cancel,
    // -1 when the template is missing or the input ran out.
    INT_PTR DoModal() override;

    // The accepted file: the whole path, its last part, the extension
    // (without the dot; "" when none) and the last part without it. Before
    // an accepted name they give the initial name.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    // The folder on view (while the dialog runs) or of the accepted file.
    CString GetFolderPath() const { return m_strFolder; }
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }

    // A last check of an accepted name, while the dialog is still open:
    // GetPathName and m_ofn.nFilterIndex give the name and the type. fn
    // returns TRUE to accept; FALSE keeps the dialog open, after fn has said
    // why (a message box, owned by this dialog while it is the active one).
    void SetNameCheck(std::function<BOOL(CFileDialog&)> fn) { m_fnNameCheck = std::move(fn); }
    // Whether a typed name's extension may choose the type (TRUE at first;
    // FALSE once the type box was changed by hand, or for a caller that has
    // settled the type itself).
    void SetTypeFromName(BOOL bFromName) { m_bTypeFromName = bFromName; }

    OPENFILENAME m_ofn;

protected:
    BOOL OnInitDialog() override;
    // Exchanges the data, then takes the name box as the class comment says.
    void OnOK() override;

    // Shows pszFolder (made absolute and tidied): the path, the folder tree,
    // the files, the drive. Returns FALSE, changing nothing, when it is not a
    // folder that can be read.
    BOOL ChangeFolder(const char* pszFolder);

    void OnFileSelChange();
    void OnFileDblClk();
    void OnFolderDblClk();
    void OnTypeSelChange();
    void OnDriveSelChange();
    LRESULT OnDrawItemMessage(WPARAM wParam, LPARAM lParam);
    // The Help button (ID_HELP) of a template that has one: the host's help
    // for topic HID_BASE_RESOURCE plus the template's number.
    void OnHelp();

    DECLARE_MESSAGE_MAP()

private:
    struct CFilterEntry {
        CString m_strDescription;
        CString m_strPatterns;  // "*.csv;*.txt"
    };

    void ParseFilter(const char* pszFilter);
    // The patterns in effect: the one typed in the name box, else the type's.
    CString CurrentPatterns() const;
    void FillFolderList();
    void FillFileList();
    void FillDriveBox();
    // The path of folder row nRow.
    CString FolderRowPath(int nRow) const;
    // A folder or name typed relative to the folder on view, made absolute
    // and tidied ("." and ".." resolved, '~' the home folder).
    CString Resolve(const CString& strTyped) const;
    // The extension to add to a name typed without one, or "" for none.
    CString ExtensionToAdd() const;
    // Chooses, in the type box, the type that strName's extension names
    // when the chosen one does not list it (see the class comment).
    void SelectTypeOfName(const CString& strName);
    // The message of a refused name; the dialog stays open.
    void Refuse(const CString& strText);
    void DrawListRow(const DRAWITEMSTRUCT& dis);
    CString ItemText(UINT nID, int nRow) const;
    const CDialogTemplate* FindTemplate() const;

    BOOL m_bOpenFileDialog;
    std::vector<CFilterEntry> m_filters;
    CString m_strInitialName;
    CString m_strPathName;        // the accepted path
    CString m_strFolder;          // the folder on view
    CString m_strTypedPattern;    // a filter typed in the name box; "" for none
    int m_nCurrentFolderRow = 0;  // the folder list's row of the folder on view
    CDialogTemplate m_template;   // the template DoModal runs, with its caption
    std::function<BOOL(CFileDialog&)> m_fnNameCheck;
    BOOL m_bTypeFromName = TRUE;
};

// The built-in template of the open (bOpen) or save form.
const CDialogTemplate& GetBuiltInFileDialogTemplate(BOOL bOpen);

FERRY_END_EXPORTS
