// Dialog templates and dialog initialisation lists: the numbered layouts from
// which the window model builds a dialog and its controls.
//
// These are plain data. A CDialogTemplate holds the dialog's caption, its
// place and size in dialog units, its font and style word, and its controls in
// template order (the order of creation, of the Tab key and of the z-order).
// A CDialogInit holds the initial items of the template's list and combo boxes
// (the strings a combo box shows before any code fills it), by control id; it
// is a resource of its own, under the number of the template it belongs to.
//
// Templates are owned by the resource module that holds them (Resource.h);
// callers get const pointers that stay valid while that module lives and is
// not changed. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/base/WindowStyles.h"

// The id the templates give to controls that no code addresses (labels,
// group boxes); several controls of one template may carry it.
#define IDC_STATIC 65535u

// The controls that the platform's old-style open and save dialog looks for
// in a replacement template; it fills and runs them itself.
#define IDC_FILEDLG_FOLDER_PATH 1088u  // static: the current folder
#define IDC_FILEDLG_TYPE_LABEL 1089u   // static: label of the type box
#define IDC_FILEDLG_NAME_LABEL 1090u   // static: label of the name box
#define IDC_FILEDLG_DRIVE_LABEL 1091u  // static: label of the drive box
#define IDC_FILEDLG_FILE_LIST 1120u    // list box: files of the folder that match the type
#define IDC_FILEDLG_FOLDER_LIST 1121u  // list box: the folder tree of the current path
#define IDC_FILEDLG_TYPE_COMBO 1136u   // combo box: the filter list
#define IDC_FILEDLG_DRIVE_COMBO 1137u  // combo box: the drives
#define IDC_FILEDLG_NAME_EDIT 1152u    // edit: the file name

// What a control is, so that a builder need not decode class and style bits.
enum DialogItemKind {
    DlgItemPushButton,       // "Button", BS_PUSHBUTTON
    DlgItemDefPushButton,    // "Button", BS_DEFPUSHBUTTON
    DlgItemCheckBox,         // "Button", BS_AUTOCHECKBOX
    DlgItemRadioButton,      // "Button", BS_AUTORADIOBUTTON
    DlgItemGroupBox,         // "Button", BS_GROUPBOX
    DlgItemOwnerDrawButton,  // "Button", BS_OWNERDRAW: bitmap buttons; the text names the bitmaps
    DlgItemStatic,           // "Static" text, SS_LEFT / SS_CENTER / SS_RIGHT
    DlgItemIcon,             // "Static", SS_ICON: m_nImageID names the icon
    DlgItemListBox,          // "ListBox"
    DlgItemComboBox,         // "ComboBox"
    DlgItemEdit,             // "Edit"
};

// The window class name of a kind: "Button", "Static", "ListBox", "ComboBox"
// or "Edit".
const char* GetDialogItemClassName(DialogItemKind nKind);

// One control of a template. Places and sizes are in dialog units.
class CDialogItemTemplate {
public:
    UINT m_nID = IDC_STATIC;
    DialogItemKind m_nKind = DlgItemStatic;
    DWORD m_dwStyle = 0;  // the whole style word, WS_CHILD | WS_VISIBLE included
    CString m_strText;
    UINT m_nImageID = 0;  // the icon of a DlgItemIcon; 0 otherwise
    int m_nX = 0;
    int m_nY = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

class CDialogTemplate {
public:
    CString m_strCaption;
    int m_nX = 0;  // dialog units, relative to the owner (or the screen)
    int m_nY = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    CString m_strFontName;  // "MS Sans Serif", "Helv"
    int m_nPointSize = 8;
    DWORD m_dwStyle = 0;
    std::vector<CDialogItemTemplate> m_items;

    // The first control whose id is nID, or null.
    const CDialogItemTemplate* FindItem(UINT nID) const;
    CDialogItemTemplate* FindItem(UINT nID);
    // How many controls carry id nID.
    int CountItems(UINT nID) const;
};

// New texts for one template: what a language library says about a dialog.
// A change names its control either by template-order index (m_nIndex >= 0),
// which reaches controls that share IDC_STATIC, or by id (m_nIndex < 0), which
// names the first control with that id.
class CDialogTextChange {
public:
    UINT m_nControlID = 0;
    int m_nIndex = -1;
    CString m_strText;
};

class CDialogTextOverrides {
public:
    BOOL m_bHasCaption = FALSE;
    CString m_strCaption;
    std::vector<CDialogTextChange> m_changes;

    // Puts the caption and the control texts into tpl. A change that names no
    // control of tpl changes nothing.
    void ApplyTo(CDialogTemplate& tpl) const;
};

// The initial items of one list or combo box.
class CDialogInitEntry {
public:
    UINT m_nControlID = 0;
    std::vector<CString> m_items;
};

class CDialogInit {
public:
    std::vector<CDialogInitEntry> m_entries;

    // The entry of control nControlID, or null.
    const CDialogInitEntry* FindEntry(UINT nControlID) const;
    // Replaces the entry of its control, or appends it when there is none.
    void SetEntry(const CDialogInitEntry& entry);
};

FERRY_END_EXPORTS
