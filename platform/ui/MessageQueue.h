// The message queue of the UI thread, and the input source that feeds it.
//
// PostMessage puts a message at the back of the one queue and returns at once;
// the pump (AfxPumpMessages, or a modal run) takes messages from the front and
// delivers them through the same dispatch point as SendMessage. A message
// whose window is destroyed before its turn is dropped unseen.
//
// When a modal run finds the queue empty it asks the input source for more:
// in tests a script, in live use the display. The source is not owned.
// UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"
#include "platform/ui/WinDef.h"

// Queues the message. hWnd may be null (a message for the thread itself,
// which PeekMessage returns and DispatchMessage drops). Returns FALSE, and
// queues nothing, when hWnd is not null and names no window.
BOOL PostMessage(HWND hWnd, UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0);

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
// Looks for the first queued message for hWnd or its descendants (any window
// when hWnd is null) whose number lies in [nFilterMin, nFilterMax] (both 0:
// any). On success copies it to *pMsg, removes it when nRemove has PM_REMOVE,
// and returns TRUE; FALSE when there is none.
BOOL PeekMessage(MSG* pMsg, HWND hWnd, UINT nFilterMin, UINT nFilterMax, UINT nRemove);
// Delivers a message taken from the queue; returns the handler's result, or
// 0 when its window no longer exists.
LRESULT DispatchMessage(const MSG* pMsg);
// Delivers queued messages, those posted meanwhile included, until the queue
// is empty. Returns how many were delivered to a window.
int AfxPumpMessages();
// The number of messages waiting.
int GetQueuedMessageCount();

class CInputSource {
public:
    virtual ~CInputSource() = default;
    // Called when a modal run waits and the queue is empty. Posts the next
    // input (one or more messages) and returns TRUE; returns FALSE when it has
    // nothing more to give.
    virtual BOOL PostNextInput() = 0;
    // Called by a long job that keeps its windows answering (a progress
    // window's Cancel): posts the input that is already waiting, without
    // waiting for more. Returns TRUE when it posted something; the default
    // has nothing (a script's input is for the modal runs).
    virtual BOOL PostPendingInput() { return FALSE; }
};

// Delivers the input the source has waiting, with what the queue holds,
// without waiting (CInputSource::PostPendingInput). Returns how many
// messages were delivered; 0, touching nothing, when the source had none.
int AfxPumpPendingInput();

// Installs the input source (null for none); returns the previous one.
CInputSource* SetInputSource(CInputSource* pSource);
CInputSource* GetInputSource();

FERRY_END_EXPORTS
