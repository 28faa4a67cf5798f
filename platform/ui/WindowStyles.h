// Window styles as the window model uses them, the commands of ShowWindow and
// the relations of GetWindow.
//
// The style bits themselves are those of the dialog templates
// (platform/base/WindowStyles.h). A window's enabled and visible states are
// its WS_DISABLED and WS_VISIBLE bits, as the original platform keeps them;
// the low word of a control's style is its class's own (BS_ for buttons, SS_
// for statics, ...). Nothing here allocates.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/WindowStyles.h"

#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)

// ShowWindow commands.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_SHOWNA 8

// GetWindow relations. Siblings are kept in z-order, the top one first.
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

FERRY_END_EXPORTS
