// How the list view looks: the drawing half of its default procedure
// (ListViewClass.h). PaintListView handles WM_PAINT, BeginPaint to EndPaint,
// in the system colours and the dialog font: the frame (WS_BORDER), the
// heading bar as raised buttons with the columns' titles, then the visible
// rows (the owner gets LVN_ODCACHEHINT for them, then LVN_GETDISPINFO for
// each cell), selected rows in the highlight colours while the list has the
// focus and in the button face otherwise, the focus row's dotted rectangle
// while it has the focus, and the scroll bar. UI thread only.
#pragma once

#include "platform/ui/WinDef.h"

void PaintListView(HWND hWnd);
