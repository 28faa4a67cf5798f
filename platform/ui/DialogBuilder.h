// Building a dialog window and its controls from a numbered template.
//
// Dialog units are converted with fixed base units of 6 by 13 pixels (the
// templates' two fonts, "MS Sans Serif" 8 and "Helv" 8, both have them), so a
// layout is the same on every machine: x pixels = x units * 6 / 4, y pixels =
// y units * 13 / 8, rounded to the nearest. The template's size is the
// client area (windows have no frame yet).
//
// The builder makes the dialog window (class "#32770", hidden until it has
// been initialised), then each control in template order, so that template
// order is z-order and tab order; a list or combo box gets the items of the
// template's initialisation list. It sends WM_INITDIALOG (wParam: the first
// enabled, visible tab stop; lParam: the caller's value); a nonzero answer
// gives that control the focus. Last, a template with WS_VISIBLE is shown.
// The windows belong to the window manager. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/DialogTemplate.h"
#include "platform/base/Types.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/WinDef.h"

class CWnd;

#define DIALOG_BASE_UNIT_X 6
#define DIALOG_BASE_UNIT_Y 13

int DialogUnitsToPixelsX(int nUnits);
int DialogUnitsToPixelsY(int nUnits);
// Converts a rectangle in dialog units to pixels in place.
void MapDialogUnits(RECT* pRect);

// Builds the dialog of tpl owned by hWndOwner (may be null). The dialog's
// place is the template's, from the owner's client origin (or the screen's
// corner without an owner); DS_CENTER centres it over the owner or the
// screen. pAttach, when not null, is attached to the dialog window before it
// receives any message; pInit supplies the initial items (may be null). On
// success returns the dialog's handle; returns null, with nothing left
// behind, when a window cannot be made or WM_INITDIALOG destroyed the dialog.
HWND CreateDialogFromTemplate(const CDialogTemplate& tpl, const CDialogInit* pInit, HWND hWndOwner,
                              CWnd* pAttach, LPARAM lInitParam = 0);

FERRY_END_EXPORTS
