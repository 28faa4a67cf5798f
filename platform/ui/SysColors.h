// The system colours: one table of the colours that windows and controls
// draw with, and a brush of each.
//
// The table starts with the classic grey desktop scheme. SetSysColors changes
// entries and then sends WM_SYSCOLORCHANGE to every top-level window (a
// dialog passes it on to its controls), so tests can show what a window does
// when the colours change under it. The brushes of GetSysColorBrush belong to
// the platform, are never freed, and always paint the entry's current value.
// UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"
#include "platform/ui/Gdi.h"

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_BTNHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_COUNT 25

// The entry's colour; 0 (black) for an index outside the table.
COLORREF GetSysColor(int nIndex);
// The platform's brush of the entry; null for an index outside the table.
HBRUSH GetSysColorBrush(int nIndex);

// Sets nElements entries (indices in pnElements, colours in pcrValues) and
// sends WM_SYSCOLORCHANGE to every top-level window. An index outside the
// table is skipped. Returns FALSE, changing nothing, when a pointer is null
// and nElements > 0.
BOOL SetSysColors(int nElements, const int* pnElements, const COLORREF* pcrValues);
// Puts the whole table back to its starting scheme and, when anything
// changed, sends WM_SYSCOLORCHANGE as SetSysColors does. For tests.
void ResetSysColorsForTesting();

// TRUE when hObject is one of GetSysColorBrush's brushes.
BOOL IsSysColorBrush(HGDIOBJ hObject);

FERRY_END_EXPORTS
