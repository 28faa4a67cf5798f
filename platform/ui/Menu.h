// Menus: the data of menu bars and drop-down menus, in the original
// platform's manner.
//
// A menu (HMENU) is a list of items: a command (a text and an id), a
// separator, or a drop-down (a text and a menu of its own). An item's text
// marks its mnemonic with '&' ("&&" is one '&'); the part after a tab is the
// shortcut shown at the right ("&Import...\tCtrl+I"). Items may be grayed
// (MF_GRAYED or MF_DISABLED: shown grey, never chosen) and checked
// (MF_CHECKED, drawn as a tick, or as a dot with MFT_RADIOCHECK).
//
// The menus live in a table of this file, named by handles never given out
// twice, so a stale handle names nothing and every call on it fails
// quietly. DestroyMenu destroys the menu and its drop-downs. A menu given
// to a window with SetMenu (MenuBar.h) is destroyed with that window.
// Functions that take an item take either its id (MF_BYCOMMAND, the
// default; drop-downs are searched too) or its position (MF_BYPOSITION).
// UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/ui/WinDef.h"

struct HMENU__;
typedef HMENU__* HMENU;

// Item kinds and states (AppendMenu's nFlags, GetMenuState's answer).
#define MF_STRING 0x0000u
#define MF_ENABLED 0x0000u
#define MF_UNCHECKED 0x0000u
#define MF_BYCOMMAND 0x0000u
#define MF_GRAYED 0x0001u
#define MF_DISABLED 0x0002u
#define MF_CHECKED 0x0008u
#define MF_POPUP 0x0010u
#define MF_HILITE 0x0080u
#define MFT_RADIOCHECK 0x0200u
#define MF_BYPOSITION 0x0400u
#define MF_SEPARATOR 0x0800u

// Sent to the menu's owner: WM_INITMENU (wParam: the bar's menu) when a menu
// bar becomes active, before an accelerator's command too; WM_INITMENUPOPUP
// (wParam: the drop-down's menu, low word of lParam: its position in its
// parent) before a drop-down shows or an accelerator's command in it is
// checked, so that the owner can enable and check its items.
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its drop-downs. FALSE for a handle that names none.
BOOL DestroyMenu(HMENU hMenu);
BOOL IsMenu(HMENU hMenu);

// Adds an item at the end: nIDNewItem is the command id, or the drop-down's
// HMENU (cast) with MF_POPUP; pszNewItem its text (unused for a separator).
// FALSE when hMenu names no menu, or a drop-down would hold itself.
BOOL AppendMenu(HMENU hMenu, UINT nFlags, UINT_PTR nIDNewItem = 0,
                const char* pszNewItem = nullptr);
// The same before the item nPosition names (by command or position; past
// the end adds at the end).
BOOL InsertMenu(HMENU hMenu, UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0,
                const char* pszNewItem = nullptr);
// Removes the item (a drop-down is destroyed with it). FALSE when none.
BOOL DeleteMenu(HMENU hMenu, UINT nPosition, UINT nFlags);
// Changes the item's text. FALSE when there is no such item.
BOOL SetMenuItemText(HMENU hMenu, UINT nItem, const char* pszText, UINT nFlags = MF_BYCOMMAND);

// Each returns the item's previous state (MF_ENABLED/MF_GRAYED/MF_DISABLED,
// or MF_CHECKED/MF_UNCHECKED), or (UINT)-1 when there is no such item.
UINT EnableMenuItem(HMENU hMenu, UINT nIDEnableItem, UINT nEnable);
UINT CheckMenuItem(HMENU hMenu, UINT nIDCheckItem, UINT nCheck);
// Checks nIDCheck with a radio dot and clears the other items nIDFirst..
// nIDLast of the menu that holds it. FALSE when nIDCheck is not found.
BOOL CheckMenuRadioItem(HMENU hMenu, UINT nIDFirst, UINT nIDLast, UINT nIDCheck,
                        UINT nFlags = MF_BYCOMMAND);
// The item's flags, (UINT)-1 when there is no such item.
UINT GetMenuState(HMENU hMenu, UINT nID, UINT nFlags);
// The number of items, -1 for a bad handle.
int GetMenuItemCount(HMENU hMenu);
// The id of the item at nPos; (UINT)-1 for a drop-down, a separator's 0.
UINT GetMenuItemID(HMENU hMenu, int nPos);
// The drop-down at nPos, or null.
HMENU GetSubMenu(HMENU hMenu, int nPos);
// The item's text, '&' and shortcut included; empty when there is none.
// Returns FALSE when there is no such item.
BOOL GetMenuString(HMENU hMenu, UINT nIDItem, CString& strText, UINT nFlags);

// For the menu bar and its drawing: one item as kept.
struct CMenuItemInfo {
    UINT nFlags = 0;
    UINT nID = 0;
    HMENU hSubMenu = nullptr;
    CString strText;
};
// The items of hMenu, or null when it names no menu. Valid until the menu
// changes.
const std::vector<CMenuItemInfo>* AfxGetMenuItems(HMENU hMenu);
// The menu that directly holds the command nID, searching hMenu's
// drop-downs, and its position there; null when none.
HMENU AfxFindMenuCommand(HMENU hMenu, UINT nID, int* pnPos);
// The mnemonic an item text marks, upper-cased; 0 when none.
int AfxMenuMnemonic(const char* pszText);

FERRY_END_EXPORTS
