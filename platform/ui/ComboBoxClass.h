// The combo box class's default procedure, in its drop-down list form
// (CBS_DROPDOWNLIST): a face that shows the chosen item and a list that drops
// down below it. (The other forms behave as this one.)
//
// The items live in a list box of the combo box's own: a hidden top-level
// popup owned by the combo box's top-level window, made with the combo box
// and destroyed with it. The CB_ messages are that list's LB_ messages; the
// combo box's text is the chosen item's. The window itself is cut to the
// height of its face at creation; the height it was made with is the height
// of the face and the dropped list together.
//
// Mouse: a press on the face drops the list (CBN_DROPDOWN) and gives it the
// capture; while it is down the selection follows the pointer over it, a
// release or click on a row chooses that row, and a press anywhere outside
// the list closes it without a choice. Keys: up, down, page up, page down,
// home and end change the choice at once when the list is up or down, a
// character chooses the next item that starts with it; F4, Alt+Down or
// Alt+Up drop the list or close it choosing its selection, Enter closes it
// choosing, Escape closes it without a choice. A choice that changes the
// selection sends CBN_SELCHANGE; closing sends CBN_CLOSEUP and then
// CBN_SELENDOK (chosen) or CBN_SELENDCANCEL. Owner-drawn combo boxes
// (CBS_OWNERDRAWFIXED, with or without CBS_HASSTRINGS) get WM_MEASUREITEM,
// WM_DRAWITEM (ODT_COMBOBOX; the face is drawn with ODS_COMBOBOXEDIT),
// WM_COMPAREITEM and WM_DELETEITEM in their parent, naming the combo box.
// UI thread only.
#pragma once

#include "platform/base/Types.h"
#include "platform/ui/WinDef.h"
#include "platform/ui/WindowManager.h"

class CComboBoxData : public CWindowData {
public:
    HWND m_hList =
        nullptr;  // the drop-down; owned by the window manager, destroyed with the combo box
    bool m_bDropped = false;
    int m_nSelAtDrop = -1;
    int m_nDroppedHeight = 0;  // face and list together
    int m_nFaceHeight = 0;
};

LRESULT ComboBoxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

// The drop-down list box of a combo box, or null.
HWND GetComboBoxList(HWND hCombo);
// The face's arrow button, in the combo box's client coordinates.
CRect GetComboBoxButtonRect(HWND hCombo);
