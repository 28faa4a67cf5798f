// The window model in one include: windows, messages, message maps, the
// queue, input, timers, cursors, dialogs and their controls, message boxes,
// the application object, and drawing.
#pragma once

#include "platform/base/Export.h"
// Gathers the headers of the window model into one exported region, so that a source file can
// reach windows, messages, controls and drawing through a single include. Export.h comes first
// because the opening marker is used straight after it. CButton.h opens and closes a region of its
// own, so the markers nest here and must allow that. A further header belongs between the two
// markers, in the alphabetical list.
FERRY_BEGIN_EXPORTS

#include "platform/ui/Accelerators.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CImageList.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Controls.h"
#include "platform/ui/CurrentCursor.h"
#include "platform/ui/CursorIcon.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Input.h"
#include "platform/ui/ListViewMessages.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/OwnerDraw.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SelectionRanges.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WinDef.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowStyles.h"

FERRY_END_EXPORTS
