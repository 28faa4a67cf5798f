// The menu bar of a top-level window and its drop-down menus: the part of
// the window model that shows menus (Menu.h) and lets a person choose from
// them with the mouse or the keyboard.
//
// SetMenu gives a top-level window a bar: a child window of the class
// "FerryMenuBar" along the top of its client area, MENUBAR_HEIGHT pixels
// high and as wide as the window (the owner lays out its other children
// below it, and calls DrawMenuBar after it resizes or changes the menu). A
// drop-down is a top-level popup window of the class "FerryMenuPopup",
// owned by the window, made when it opens and destroyed when it closes.
//
// A menu is active from the moment it is opened until a command is chosen or
// the menu is left; while it is active the bar holds the mouse capture and
// every key goes to it (MenuTranslateKey), so the focus stays where it was.
// - Mouse: a press on a title opens its drop-down; moving over the bar moves
//   to the title under the pointer, over a drop-down to the item under it
//   (opening a cascading drop-down); releasing on an item chooses it; a
//   press on the open title, or anywhere outside the bar and the drop-downs,
//   leaves the menu.
// - Keys: F10, or Alt pressed and released alone, makes the bar active with
//   its first title marked; Alt+letter opens the title of that mnemonic.
//   Then Left and Right move between titles (and out of a cascade), Down,
//   Up and Enter open the marked title, Up and Down move between the items
//   that can be chosen, Home and End to the first and last, Right opens a
//   cascade, Enter chooses, a letter chooses the item of that mnemonic (or
//   moves between several), Escape closes one level, and F10 (or Alt, while
//   no drop-down is open) leaves.
// Choosing an item posts WM_COMMAND (low word: its id, high word 0, lParam
// 0) to the window; grayed items cannot be chosen. The window gets
// WM_INITMENU when the menu becomes active and WM_INITMENUPOPUP before each
// drop-down shows. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WinDef.h"

#define WC_MENUBAR "FerryMenuBar"
#define WC_MENUPOPUP "FerryMenuPopup"
#define MENUBAR_HEIGHT 20
#define MENU_ITEM_HEIGHT 19
#define MENU_SEPARATOR_HEIGHT 9
#define VK_F10 0x79

// Gives hWnd (a top-level window) the menu as its bar, replacing the bar's
// menu when it has one (the old menu is not destroyed); null removes the
// bar. The window destroys its menu when it is destroyed. FALSE when hWnd
// is not a top-level window or hMenu names no menu.
BOOL SetMenu(HWND hWnd, HMENU hMenu);
// The window's bar menu, or null.
HMENU GetMenu(HWND hWnd);
// Lays the bar out again (after the menu changed or the window was resized)
// and repaints it. FALSE when the window has no bar.
BOOL DrawMenuBar(HWND hWnd);
// The bar's window, or null.
HWND GetMenuBarWindow(HWND hWnd);
// The bar's rectangle in the window's client coordinates (empty when none).
CRect GetMenuBarRect(HWND hWnd);

// The input point's hook (Input.cpp). While a menu is active every key
// message goes to it: returns TRUE. Otherwise, when bEntry is set, takes
// the keys that make hTop's bar active (F10, Alt alone, Alt+mnemonic) and
// returns TRUE for them; FALSE for the rest.
BOOL MenuTranslateKey(HWND hTop, MSG* pMsg, BOOL bEntry);
// TRUE while a menu is active.
BOOL IsMenuActive();
// The open drop-down window at nLevel (0: the one below the bar), or null.
HWND GetOpenMenuPopup(int nLevel = 0);
// The marked title of the active bar (-1 when none) and the marked item of
// the drop-down at nLevel (-1 when none or not open).
int GetMenuBarHotTitle();
int GetMenuPopupHotItem(int nLevel = 0);
// Leaves the active menu without a choice; nothing when none is active.
void EndMenu();
// The same when the active menu is hWnd's (its bar's window).
void EndMenuOf(HWND hWnd);
// Where title nIndex lies in the bar and item nItem in a drop-down window,
// in their client coordinates (empty when there is none). For tests.
CRect GetMenuBarTitleRect(HWND hWnd, int nIndex);
CRect GetMenuPopupItemRect(HWND hPopup, int nItem);

// The two window classes' procedures (registered with the built-in classes).
LRESULT MenuBarWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
LRESULT MenuPopupWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

FERRY_END_EXPORTS
