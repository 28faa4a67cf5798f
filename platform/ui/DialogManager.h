// The dialog manager: the keyboard interface of a dialog and its default
// push button.
//
// IsDialogMessage gives a key message meant for a control of hDlg (or hDlg
// itself) its dialog meaning before the control sees it, unless the focus
// control claims the key through WM_GETDLGCODE:
// - Tab and Shift+Tab move the focus to the next or previous enabled, visible
//   WS_TABSTOP control (into a radio group: to its checked button), unless
//   the control wants DLGC_WANTTAB;
// - the arrow keys move the focus within the group (from a WS_GROUP control
//   up to the next one), checking an automatic radio button they land on,
//   unless the control wants DLGC_WANTARROWS;
// - Enter presses the focused push button, else the default button
//   (DM_GETDEFID): WM_COMMAND with BN_CLICKED to the dialog, nothing when
//   that button is disabled; Escape sends IDCANCEL the same way; F1 sends
//   the dialog WM_COMMANDHELP;
// - Alt+letter, or the letter alone when the focus control does not want
//   characters, picks the control whose text marks that letter with '&': a
//   button is clicked (a check box or radio button also takes the focus), a
//   label hands the focus to the next control after it.
// A control that answers DLGC_WANTALLKEYS gets every key itself.
//
// The default button's look follows the focus: a focused push button is
// BS_DEFPUSHBUTTON; when the focus is on any other control, the button of
// the dialog's default id is. The default id starts as the template's
// BS_DEFPUSHBUTTON (IDOK when there is none) and is changed by DM_SETDEFID.
// UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"
#include "platform/ui/WinDef.h"

// TRUE when hWnd is a window of the dialog class.
BOOL IsDialogWindow(HWND hWnd);
// Handles *pMsg as described above. Returns TRUE when the dialog manager
// took the message (it then goes to no control), FALSE when it did not.
BOOL IsDialogMessage(HWND hDlg, MSG* pMsg);

// The next (or previous) enabled, visible tab stop after hCtl in z-order,
// wrapping; the first one when hCtl is null. Returns hCtl when there is no
// other, null when the dialog has none.
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
// The next (or previous) enabled, visible control of hCtl's group, wrapping
// within the group. Returns hCtl when there is no other.
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);

// Checks button nIDCheck and clears the other buttons nIDFirst..nIDLast.
BOOL CheckRadioButton(HWND hDlg, int nIDFirst, int nIDLast, int nIDCheck);
BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT nCheck);
UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);

// Called by SetFocus when the focus has moved to hNewFocus: updates the look
// of the default button of hNewFocus's dialog.
void DialogFocusChanged(HWND hNewFocus);

FERRY_END_EXPORTS
