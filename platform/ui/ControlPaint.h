// How the list box, combo box, edit and scroll bar classes look: the
// drawing half of their default procedures (ControlDraw.h has the buttons'
// and statics').
//
// Each Paint function handles its control's WM_PAINT, BeginPaint to
// EndPaint, in the system colours and the dialog font:
// - a list box draws a 1-pixel frame (WS_BORDER), then its visible rows: an
//   owner-drawn list asks its parent (or its combo box's parent) to draw each
//   row with WM_DRAWITEM (ODA_DRAWENTIRE; ODS_SELECTED, ODS_FOCUS and
//   ODS_DISABLED in the state; an empty list with the focus gets one request
//   with itemID -1 and ODA_FOCUS), each request clipped to its row; a plain
//   list draws the text, the selected row in the highlight colours and the
//   focus row with a dotted rectangle; then its scroll bar;
// - a drop-down combo box draws its face: a sunken frame, the chosen item
//   (owner-drawn: WM_DRAWITEM with ODS_COMBOBOXEDIT), highlighted with a
//   focus rectangle while it has the focus, and the drop button;
// - an edit draws its text from the first character shown, the selection in
//   the highlight colours while it has the focus, and the caret as a line;
// - a scroll bar draws two arrow buttons, the track and the thumb (none
//   when there is nothing to scroll; arrows grey when disabled).
// UI thread only.
#pragma once

#include "platform/base/Types.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/WinDef.h"

class CDC;
class CScrollBarState;

void PaintListBox(HWND hWnd);
void PaintComboBox(HWND hWnd);
void PaintEdit(HWND hWnd);
void PaintScrollBarControl(HWND hWnd);
// Draws a bar in rcBar of pDC.
void DrawScrollBar(CDC& dc, const CScrollBarState& bar, const CRect& rcBar);
// The width of the first nLength bytes of pszText in the dialog font.
int MeasureDialogText(HWND hWnd, const char* pszText, int nLength);
