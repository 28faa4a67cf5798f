// The English dialog templates and the initialisation list of the import
// dialog's character-set combo box.
//
// Places and sizes are in dialog units. Every control is a visible child;
// push buttons are tab stops, as buttons of a dialog are by default; the other
// tab stops and groups are those each dialog lists.
#include "platform/base/DialogTemplate.h"
#include "resources/EnglishResources.h"
#include "resources/ResourceIds.h"

namespace {

// The buttons every dialog addresses by the platform's own ids.
constexpr UINT kIdOk = 1;
constexpr UINT kIdCancel = 2;

struct CItemRow {
    UINT nID;
    DialogItemKind nKind;
    DWORD dwStyle;  // beyond the kind's own bits
    const char* pszText;
    int x, y, cx, cy;
    UINT nImageID;
};

DWORD KindStyle(DialogItemKind nKind) {
    switch (nKind) {
        case DlgItemPushButton:
            return BS_PUSHBUTTON | WS_TABSTOP;
        case DlgItemDefPushButton:
            return BS_DEFPUSHBUTTON | WS_TABSTOP;
        case DlgItemCheckBox:
            return BS_AUTOCHECKBOX | WS_TABSTOP;
        case DlgItemRadioButton:
            return BS_AUTORADIOBUTTON;
        case DlgItemGroupBox:
            return BS_GROUPBOX;
        case DlgItemOwnerDrawButton:
            return BS_OWNERDRAW;
        case DlgItemStatic:
            return SS_LEFT;
        case DlgItemIcon:
            return SS_ICON;
        case DlgItemListBox:
        case DlgItemComboBox:
        case DlgItemEdit:
            return 0;
    }
    return 0;
}

// Adds the controls of aRows after those tpl already has, in row order.
template <size_t N>
void AppendRows(CDialogTemplate& tpl, const CItemRow (&aRows)[N]) {
    tpl.m_items.reserve(tpl.m_items.size() + N);
    for (const CItemRow& row : aRows) {
        CDialogItemTemplate item;
        item.m_nID = row.nID;
        item.m_nKind = row.nKind;
        item.m_dwStyle = WS_CHILD | WS_VISIBLE | KindStyle(row.nKind) | row.dwStyle;
        item.m_strText = row.pszText;
        item.m_nImageID = row.nImageID;
        item.m_nX = row.x;
        item.m_nY = row.y;
        item.m_nWidth = row.cx;
        item.m_nHeight = row.cy;
        tpl.m_items.push_back(item);
    }
}

template <size_t N>
CDialogTemplate MakeTemplate(const char* pszCaption, int x, int y, int cx, int cy,
                             const char* pszFont, DWORD dwStyle, const CItemRow (&aRows)[N]) {
    CDialogTemplate tpl;
    tpl.m_strCaption = pszCaption;
    tpl.m_nX = x;
    tpl.m_nY = y;
    tpl.m_nWidth = cx;
    tpl.m_nHeight = cy;
    tpl.m_strFontName = pszFont;
    tpl.m_nPointSize = 8;
    tpl.m_dwStyle = dwStyle | DS_SETFONT;
    AppendRows(tpl, aRows);
    return tpl;
}

// 4015, Specify Export Fields.
const CItemRow s_aExportFields[] = {
    {kIdOk, DlgItemDefPushButton, 0, "OK", 140, 5, 50, 14, 0},
    {kIdCancel, DlgItemPushButton, 0, "Cancel", 140, 22, 50, 14, 0},
    {IDC_HELP_BUTTON, DlgItemPushButton, 0, "&Help", 140, 44, 50, 15, 0},
    {IDC_EXPORT_FIELD_LIST, DlgItemListBox,
     LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL | WS_VSCROLL |
         WS_BORDER | WS_TABSTOP,
     "", 6, 6, 123, 114, 0},
    {IDC_STATIC, DlgItemGroupBox, 0, "Tip", 7, 125, 123, 42, 0},
    {IDC_STATIC, DlgItemStatic, 0,
     "To change the field order, click on a field and drag it up or down the list.", 37, 134, 86,
     25, 0},
    {IDC_STATIC, DlgItemIcon, 0, "", 13, 136, 18, 20, IDI_TIP},
};

// 4016, Specify Import Fields.
const CItemRow s_aImportFields[] = {
    {IDC_STATIC, DlgItemStatic, 0, "&Kestrel Fields", 5, 5, 65, 8, 0},
    {IDC_FIELD_LIST, DlgItemListBox,
     LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT | WS_BORDER | WS_TABSTOP, "", 5, 15,
     69, 110, 0},
    {IDC_DATA_HEADING, DlgItemStatic, 0, "Data in ", 75, 5, 26, 8, 0},
    {IDC_DATA_LIST, DlgItemListBox,
     LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_BORDER | WS_VSCROLL, "", 75, 15, 130,
     110, 0},
    {IDC_FILE_LABEL, DlgItemStatic, 0, "\"FILE\"", 101, 5, 101, 8, 0},
    {IDC_PREV_BUTTON, DlgItemOwnerDrawButton, WS_TABSTOP, "PREVBTN", 75, 128, 11, 10, 0},
    {IDC_STATIC, DlgItemStatic, 0, "Scan Records", 89, 130, 47, 9, 0},
    {IDC_NEXT_BUTTON, DlgItemOwnerDrawButton, WS_TABSTOP, "NEXTBTN", 139, 128, 11, 10, 0},
    // Room on the left for "Record 123 of 4567".
    {IDC_RECORD_LABEL, DlgItemStatic, SS_RIGHT, "Record 0", 152, 130, 53, 9, 0},
    {IDC_STATIC, DlgItemStatic, 0,
     "To change the field order, click a field name on the left and drag it up or down the list "
     "to match the data on the right.",
     35, 155, 163, 27, 0},
    {IDC_STATIC, DlgItemStatic, 0,
     "If the 'ALL' category is selected before importing records,  the category field will be "
     "available in the field list.  Drag the category field to match the data position on the "
     "right.  ",
     35, 184, 163, 34, 0},
    {IDC_STATIC, DlgItemStatic, 0,
     "Only existing categories will be matched.  Unmatched categories will be placed in "
     "'Unfiled'.",
     35, 223, 163, 19, 0},
    {IDC_STATIC, DlgItemStatic, 0, "&Source file character set:", 7, 254, 85, 8, 0},
    {IDC_STATIC, DlgItemGroupBox, 0, "Tip", 5, 145, 201, 101, 0},
    // This icon control carries the number of its icon as its id.
    {IDI_TIP, DlgItemIcon, 0, "", 11, 156, 21, 20, IDI_TIP},
    // Narrower than 110, to leave the duplicates list and its label room on
    // the same line.
    {IDC_CHARSET_COMBO, DlgItemComboBox, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "", 97, 252,
     75, 54, 0},
    {kIdOk, DlgItemDefPushButton, 0, "OK", 215, 15, 50, 14, 0},
    {kIdCancel, DlgItemPushButton, 0, "Cancel", 215, 33, 50, 14, 0},
    {IDC_RESET_ORDER, DlgItemPushButton, 0, "&Reset", 215, 51, 50, 14, 0},
    {IDC_HELP_BUTTON, DlgItemPushButton, 0, "&Help", 215, 77, 50, 14, 0},
    // The header-row check box; its text is string 4018, set by the dialog.
    {IDC_HEADER_ROW, DlgItemCheckBox, BS_MULTILINE | WS_TABSTOP, "", 212, 100, 60, 28, 0},
    // Whether the category names the table lacks become categories (else
    // Unfiled, the names kept in the note); its text is string 4045.
    {IDC_NEW_CATEGORIES, DlgItemCheckBox, BS_MULTILINE | WS_TABSTOP, "", 212, 132, 60, 36, 0},
    // What the import does with duplicates, beside the character set, its
    // label beside it as the character set's is; the label's text is string
    // 4019, set by the dialog.
    {IDC_DUPLICATES_LABEL, DlgItemStatic, 0, "", 176, 254, 37, 8, 0},
    {IDC_DUPLICATES_COMBO, DlgItemComboBox, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "", 213,
     252, 58, 48, 0},
};

// 4017, the import's progress window: the number goes into the empty static.
const CItemRow s_aImportProgress[] = {
    {IDC_PROGRESS_LABEL, DlgItemStatic, SS_CENTER, "Importing record number", 10, 8, 130, 8, 0},
    {IDC_PROGRESS_NUMBER, DlgItemStatic, SS_CENTER, "", 10, 20, 130, 8, 0},
    {kIdCancel, DlgItemPushButton, 0, "Cancel", 50, 34, 50, 14, 0},
};

// The controls that 4028 and 4030 share, first in both: the old-style file
// dialog's name box, file and folder lists and drive box.
const CItemRow s_aFileDialogRows[] = {
    {IDC_FILEDLG_NAME_LABEL, DlgItemStatic, 0, "File &name:", 6, 6, 76, 9, 0},
    {IDC_FILEDLG_NAME_EDIT, DlgItemEdit, ES_AUTOHSCROLL | ES_OEMCONVERT | WS_BORDER | WS_TABSTOP,
     "", 6, 16, 90, 12, 0},
    {IDC_FILEDLG_FILE_LIST, DlgItemListBox,
     LBS_SORT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_DISABLENOSCROLL | WS_VSCROLL | WS_BORDER |
         WS_TABSTOP,
     "", 6, 30, 90, 100, 0},
    {IDC_STATIC, DlgItemStatic, 0, "&Folders:", 110, 6, 96, 9, 0},
    {IDC_FILEDLG_FOLDER_PATH, DlgItemStatic, SS_NOPREFIX, "", 110, 18, 96, 9, 0},
    {IDC_FILEDLG_FOLDER_LIST, DlgItemListBox,
     LBS_SORT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_DISABLENOSCROLL | WS_VSCROLL | WS_BORDER |
         WS_TABSTOP,
     "", 110, 32, 96, 68, 0},
    {IDC_FILEDLG_DRIVE_LABEL, DlgItemStatic, 0, "Dri&ves:", 110, 104, 96, 9, 0},
    {IDC_FILEDLG_DRIVE_COMBO, DlgItemComboBox,
     CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_SORT | WS_VSCROLL | WS_BORDER |
         WS_TABSTOP,
     "", 110, 114, 96, 68, 0},
};

// 4028, Export To File: the old-style save dialog with the range group; its
// controls after the shared ones.
const CItemRow s_aExportFile[] = {
    {IDC_FILEDLG_TYPE_LABEL, DlgItemStatic, 0, "Expor&t as:", 7, 135, 90, 9, 0},
    {IDC_FILEDLG_TYPE_COMBO, DlgItemComboBox,
     CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER | WS_TABSTOP, "", 7, 145, 198, 45, 0},
    {IDC_STATIC, DlgItemStatic, 0, "Range:", 5, 170, 30, 10, 0},
    {IDC_RANGE_ALL, DlgItemRadioButton, WS_GROUP | WS_TABSTOP, "&All", 50, 170, 34, 10, 0},
    {IDC_RANGE_SELECTED, DlgItemRadioButton, WS_TABSTOP, "&Currently selected records", 90, 170,
     100, 10, 0},
    {kIdOk, DlgItemDefPushButton, WS_GROUP, "E&xport", 212, 6, 50, 14, 0},
    {kIdCancel, DlgItemPushButton, 0, "Cancel", 212, 24, 50, 14, 0},
    {IDC_HELP_BUTTON, DlgItemPushButton, 0, "&Help", 212, 46, 50, 14, 0},
};

// 4030, Import: the old-style open dialog. The module's code does not use it;
// it keeps the layout of 4028 without the range group. Its controls after the
// shared ones.
const CItemRow s_aImportFile[] = {
    {IDC_FILEDLG_TYPE_LABEL, DlgItemStatic, 0, "Files of &type:", 7, 135, 90, 9, 0},
    {IDC_FILEDLG_TYPE_COMBO, DlgItemComboBox,
     CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER | WS_TABSTOP, "", 7, 145, 198, 45, 0},
    {kIdOk, DlgItemDefPushButton, WS_GROUP, "&Import", 212, 6, 50, 14, 0},
    {kIdCancel, DlgItemPushButton, 0, "Cancel", 212, 24, 50, 14, 0},
    {IDC_HELP_BUTTON, DlgItemPushButton, 0, "&Help", 212, 46, 50, 14, 0},
};

}  // namespace

void FerryAddEnglishDialogs(CResourceModule& module) {
    module.SetDialogTemplate(
        IDD_EXPORT_FIELDS,
        MakeTemplate("Specify Export Fields", 20, 20, 199, 170, "MS Sans Serif",
                     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, s_aExportFields));
    module.SetDialogTemplate(
        IDD_IMPORT_FIELDS, MakeTemplate("Specify Import Fields", 20, 20, 275, 269, "MS Sans Serif",
                                        WS_POPUP | WS_CAPTION | WS_SYSMENU, s_aImportFields));
    module.SetDialogTemplate(
        IDD_IMPORT_PROGRESS,
        MakeTemplate("Import", 0, 0, 150, 54, "MS Sans Serif",
                     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, s_aImportProgress));
    CDialogTemplate exportFile =
        MakeTemplate("Export To File", 36, 24, 268, 188, "Helv", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                     s_aFileDialogRows);
    AppendRows(exportFile, s_aExportFile);
    module.SetDialogTemplate(IDD_EXPORT_FILE, exportFile);
    CDialogTemplate importFile = MakeTemplate(
        "Import", 36, 24, 268, 164, "Helv", WS_POPUP | WS_CAPTION | WS_SYSMENU, s_aFileDialogRows);
    AppendRows(importFile, s_aImportFile);
    module.SetDialogTemplate(IDD_IMPORT_FILE, importFile);

    // The item index is the character-set code of the import.
    CDialogInit init;
    CDialogInitEntry entry;
    entry.m_nControlID = IDC_CHARSET_COMBO;
    entry.m_items = {"Windows (ANSI)", "DOS", "Macintosh", "UTF-8"};
    init.m_entries.push_back(entry);
    // The item index is the duplicate policy (import/ImportDuplicates.h).
    CDialogInitEntry duplicates;
    duplicates.m_nControlID = IDC_DUPLICATES_COMBO;
    duplicates.m_items = {"Add", "Skip", "Merge"};
    init.m_entries.push_back(duplicates);
    module.SetDialogInit(IDD_IMPORT_FIELDS, init);
}
