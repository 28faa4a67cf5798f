// How the built-in controls look: the drawing half of the default
// procedures of the button and static classes, and a plain framed look for
// the list box, combo box and edit classes until they draw themselves.
//
// Each Paint function handles the control's WM_PAINT (BeginPaint to
// EndPaint) in the system colours and the dialog font: statics draw their
// text (aligned, word-wrapped, SS_NOPREFIX honoured) or their icon; buttons
// draw as push buttons (the default one with a black frame), check boxes,
// radio buttons and group boxes; an owner-drawn button sends WM_DRAWITEM to
// its parent. A disabled control's text is embossed grey. UI thread only.
#pragma once

#include "platform/base/Types.h"
#include "platform/ui/WinDef.h"

class CDC;

// The static class's own state: the icon an SS_ICON static shows.
// Handles the static messages that concern drawing (creation of the icon,
// STM_SETICON, STM_GETICON, WM_PAINT, WM_ENABLE). Returns TRUE, with the
// answer in *pResult, when it took the message.
BOOL StaticDrawingProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

// WM_PAINT of a button of any kind.
void PaintButton(HWND hWnd);
// WM_PAINT of a list box, combo box or edit: a sunken frame on the window
// colour (a combo box shows its closed field and drop button).
void PaintFramedControl(HWND hWnd);

// Draws a control's text in rc: normally in crText, embossed grey when
// bEnabled is FALSE. Keeps the context's colours and mode.
void DrawControlText(CDC& dc, const char* pszText, RECT rc, UINT nFormat, BOOL bEnabled,
                     COLORREF crText);
