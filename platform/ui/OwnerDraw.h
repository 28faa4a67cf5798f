// The requests by which a control asks its parent to draw, measure, compare
// or forget one of its items (WM_DRAWITEM, WM_MEASUREITEM, WM_COMPAREITEM,
// WM_DELETEITEM), as owner-drawn buttons, list boxes and combo boxes send
// them.
//
// The structures are built by the control, live for the duration of the send
// and are not owned by the receiver. A parent that does not handle one of
// these messages passes it, by its default handling, to the CWnd attached to
// the control (CWnd::OnChildNotify), so that CButton::DrawItem,
// CListBox::DrawItem and the like draw their own items. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstdint>

#include "platform/base/Types.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/WinDef.h"

struct HDC__;
typedef HDC__* HDC;
// Item data of a row: a pointer-sized value.
typedef uintptr_t ULONG_PTR;

// Control types.
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5

// What to draw (itemAction).
#define ODA_DRAWENTIRE 0x0001u
#define ODA_SELECT 0x0002u
#define ODA_FOCUS 0x0004u

// The item's state (itemState).
#define ODS_SELECTED 0x0001u
#define ODS_GRAYED 0x0002u
#define ODS_DISABLED 0x0004u
#define ODS_CHECKED 0x0008u
#define ODS_FOCUS 0x0010u
#define ODS_DEFAULT 0x0020u
#define ODS_COMBOBOXEDIT 0x1000u

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;  // the row; (UINT)-1 for an empty list that draws only its focus
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;  // CDC::FromHandle gives the CDC; clipped to the control
    RECT rcItem;
    ULONG_PTR itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
typedef MEASUREITEMSTRUCT* LPMEASUREITEMSTRUCT;

struct COMPAREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    HWND hwndItem;
    UINT itemID1;
    ULONG_PTR itemData1;
    UINT itemID2;
    ULONG_PTR itemData2;
    DWORD dwLocaleId;
};
typedef COMPAREITEMSTRUCT* LPCOMPAREITEMSTRUCT;

struct DELETEITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    HWND hwndItem;
    ULONG_PTR itemData;
};
typedef DELETEITEMSTRUCT* LPDELETEITEMSTRUCT;

// Hands an owner-draw request that the parent hParent did not handle to the
// CWnd attached to the control it names (by hwndItem, or by CtlID for
// WM_MEASUREITEM). Returns TRUE, with the answer in *pResult, when that
// CWnd's OnChildNotify took it; FALSE for any other message or when no CWnd
// is attached.
BOOL AfxReflectOwnerDraw(HWND hParent, UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

FERRY_END_EXPORTS
