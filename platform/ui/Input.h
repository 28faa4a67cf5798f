// Input: the one point where mouse and keyboard events enter the window model.
//
// A raw event (what a mouse or keyboard reports, before any window is chosen)
// is queued with PostInputEvent and handled in its turn by
// DispatchInputEvent, exactly as a live display's events are:
// - mouse events (WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN,
//   WM_RBUTTONUP; lParam: the point on the screen, packed as MAKELPARAM) go to
//   the window holding the capture, else to the window found by hit testing
//   down the tree (visible windows only, the top one first; a window that
//   answers WM_NCHITTEST with HTTRANSPARENT, as statics and group boxes do,
//   lets the point through to the one below). Without a capture the window
//   first gets WM_SETCURSOR. The message arrives in the window's client
//   coordinates with the MK_ flags of the buttons and keys held. A second
//   press of the left button on the same window, soon and near enough, is a
//   WM_LBUTTONDBLCLK when the window's class has CS_DBLCLKS.
// - key events (WM_KEYDOWN and WM_KEYUP with a virtual-key code, WM_CHAR with
//   a character) update the key state (GetKeyState) and go to the focus
//   window, after an open menu (which takes every key), the
//   PreTranslateMessage of the focus window's object and its parents'
//   (accelerators), the dialog manager of its dialog (IsDialogMessage) and
//   the menu bar's own keys (F10, Alt, Alt+mnemonic; MenuBar.h) have had
//   their say. While Alt is held, keys arrive as WM_SYSKEYDOWN and
//   WM_SYSKEYUP (Alt's own release after another key is a WM_KEYUP). With no
//   focus, keys go to the top visible top-level window. Keys are not turned
//   into characters: typed text comes as WM_CHAR events of its own.
// The dispatch point drops input for disabled windows (WindowManager.h).
// UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/WinDef.h"

// Queues a raw event behind the messages already posted. Returns TRUE.
BOOL PostInputEvent(UINT nMsg, WPARAM wParam, LPARAM lParam);
// Handles a raw event now. Returns the receiving window's result, or 0 when
// no window took it.
LRESULT DispatchInputEvent(UINT nMsg, WPARAM wParam, LPARAM lParam);

// The state of a key or mouse button: the high bit (the value is negative)
// while it is held, bit 0 toggled by each press.
short GetKeyState(int nVirtKey);
short GetAsyncKeyState(int nVirtKey);
// The pointer's last position on the screen.
BOOL GetCursorPos(POINT* pPoint);
// Forgets every held key and button and the last press, so that one test's
// input does not leak into the next.
void ResetInputState();

// The visible window under a point on the screen, the deepest child that
// takes the point; null when none.
HWND WindowFromPoint(POINT ptScreen);
// The visible child of hParent under a point in hParent's client
// coordinates that takes the point, else hParent itself when the point is
// inside it; null when it is outside.
HWND ChildWindowFromPoint(HWND hParent, POINT ptClient);

// The longest gap between the presses of a double click, in milliseconds.
UINT GetDoubleClickTime();

FERRY_END_EXPORTS
