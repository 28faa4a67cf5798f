// Keyboard accelerators: tables of shortcut keys that stand for commands.
//
// An accelerator table (HACCEL) maps a virtual key with the modifiers held
// (FCONTROL, FSHIFT, FALT; exactly those) to a command id. Only virtual-key
// entries (FVIRTKEY) are matched; they are set in code, not loaded. Tables
// live in this file's own table under handles never given out twice.
//
// TranslateAccelerator turns a matching key-down (WM_KEYDOWN or
// WM_SYSKEYDOWN) into WM_COMMAND for hWnd (the low word of wParam the id,
// the high word 1): when hWnd has a menu bar (MenuBar.h) that holds the
// command, hWnd first gets WM_INITMENU and WM_INITMENUPOPUP for the
// drop-down that holds it, and a grayed item's command is not sent (the key
// is still taken). The place to call it is the PreTranslateMessage of the
// window that owns the table: every key goes through that chain (the focus
// window and its parents up to the top-level window) before the dialog
// manager and the focus window see it (Input.h). UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"
#include "platform/ui/WinDef.h"

struct HACCEL__;
typedef HACCEL__* HACCEL;

#define FVIRTKEY 0x01
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

// Copies the entries. Returns null when there are none or pAccel is null.
HACCEL CreateAcceleratorTable(const ACCEL* pAccel, int nCount);
BOOL DestroyAcceleratorTable(HACCEL hAccel);
// See the header comment. Returns TRUE when the key was an accelerator of
// the table (the message must then go no further), FALSE otherwise (also
// for a disabled hWnd or a bad handle).
BOOL TranslateAccelerator(HWND hWnd, HACCEL hAccel, const MSG* pMsg);

FERRY_END_EXPORTS
