// Timers and the window model's clock.
//
// The clock counts milliseconds from 0 and moves only when told to
// (AdvanceTickCount): tests move it through the input driver, a live display
// moves it with real time. A timer belongs to a window and an id; when it is
// due, the idle step of a message loop posts one WM_TIMER (wParam: the id)
// for it, however many periods have passed, and the next is due a period
// later. A timer of a destroyed window is dropped unseen. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"
#include "platform/ui/WinDef.h"

// Starts, or restarts with the new period, the timer nIDEvent of hWnd; a
// period of 0 counts as 1. Returns nIDEvent (1 for id 0), or 0 when hWnd
// names no window.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse, void* pReserved = nullptr);
// Stops it. Returns FALSE when there is no such timer. A WM_TIMER already
// queued for it is removed too.
BOOL KillTimer(HWND hWnd, UINT_PTR nIDEvent);

// The clock, in milliseconds.
DWORD GetTickCount();
// Moves the clock forward; posts nothing (see PostDueTimers).
void AdvanceTickCount(DWORD nMilliseconds);
// The time the next timer falls due; FALSE when no timer runs.
BOOL GetNextTimerDue(DWORD* pTime);
// Posts WM_TIMER for every due timer of a live window. Returns how many it
// posted.
int PostDueTimers();

FERRY_END_EXPORTS
