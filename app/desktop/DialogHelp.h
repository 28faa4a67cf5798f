// The help of the command's dialogs, as their Help buttons (and F1) show
// it: what the dialog does and how to work it, the command that runs it and
// the README section that says more. Plain functions; one thread.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/Types.h"

// The help text of help topic dwData: a dialog's template number plus
// HID_BASE_RESOURCE (the Specify Import and Export Fields dialogs, the Import
// file dialog), or the Export To File dialog's own topic. An unknown topic
// gets the command's general help.
CString DialogHelpText(DWORD_PTR dwData);
