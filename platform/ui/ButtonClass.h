// The button class's default procedure: push buttons, check boxes, radio
// buttons, group boxes and owner-drawn buttons.
//
// A button is clicked by the left button pressed and released over it (the
// press takes the capture and the focus; moving off the button while the
// mouse button is held shows it released, and a release off it clicks
// nothing), by the space key pressed and released, or by BM_CLICK. A click
// toggles an automatic check box (BS_AUTOCHECKBOX, BS_AUTO3STATE), checks an
// automatic radio button, and then sends WM_COMMAND with BN_CLICKED and the
// button's id to the parent. Group boxes take no clicks. A disabled button
// gets no input at all (the dispatch point drops it), and BM_CLICK on one does
// nothing. UI thread only.
#pragma once

#include "platform/base/Types.h"
#include "platform/ui/WinDef.h"
#include "platform/ui/WindowManager.h"

class CButtonData : public CWindowData {
public:
    int m_nCheck = 0;          // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE
    bool m_bPushed = false;    // shown pressed
    bool m_bTracking = false;  // the left button went down on it and is held
    bool m_bSpaceDown = false;
};

LRESULT ButtonWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
