// Window classes: a name and the default procedure of every window of it.
//
// The built-in classes are registered at first use: "Button", "Static",
// "Edit", "ListBox", "ComboBox", "ScrollBar", the list view "SysListView32"
// (ListViewClass.h), the menu bar "FerryMenuBar" and its drop-down
// "FerryMenuPopup" (MenuBar.h), the dialog class "#32770" and
// "AfxWnd", a plain window for frames and tests. Class names compare without
// regard to ASCII case. The controls' procedures are in their own files
// (ButtonClass.h, ListBoxClass.h, ...). UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"
#include "platform/ui/WinDef.h"

#define WC_BUTTON "Button"
#define WC_STATIC "Static"
#define WC_EDIT "Edit"
#define WC_LISTBOX "ListBox"
#define WC_COMBOBOX "ComboBox"
#define WC_SCROLLBAR "ScrollBar"
#define WC_DIALOG "#32770"
#define WC_AFXWND "AfxWnd"

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    const char* lpszClassName;
};

// Registers a class. Returns TRUE on success; FALSE when pWndClass is null,
// has no name or procedure, or the name is taken.
BOOL RegisterClass(const WNDCLASS* pWndClass);
// Removes a class of one's own; the built-in classes stay. Windows already
// made keep their procedure. Returns FALSE when there is no such class.
BOOL UnregisterClass(const char* pszClassName);
// Fills *pWndClass (the name points into the registry and stays valid while
// the class is registered). Returns FALSE when there is no such class.
BOOL GetClassInfo(const char* pszClassName, WNDCLASS* pWndClass);

// The handling every window class builds on: text (WM_SETTEXT, WM_GETTEXT,
// WM_GETTEXTLENGTH), WM_CLOSE destroys the window, WM_CANCELMODE releases
// the capture and leaves the window's open menu, WM_PAINT validates, WM_NCHITTEST answers HTCLIENT,
// WM_SETCURSOR asks the parent first and else shows the arrow, WM_VKEYTOITEM
// asks for the list's own handling (-1); everything else answers 0
// (WM_NCCREATE answers TRUE).
LRESULT DefWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// The dialog class's procedure (DialogManager.cpp): WM_CLOSE becomes the
// Cancel command, DM_GETDEFID and DM_SETDEFID keep the default button; the
// rest is DefWindowProc's.
LRESULT DefDlgProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// Calls pfnProc when it is not null; else returns 0.
LRESULT CallWindowProc(WNDPROC pfnProc, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

FERRY_END_EXPORTS
