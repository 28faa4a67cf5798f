// The list view's messages, notifications and structures (ListViewClass.h
// describes the control; CListCtrl.h wraps it).
//
// The numbers are the original platform's, so code written against it reads
// the same. Notifications travel as WM_NOTIFY to the parent: wParam is the
// control's id, lParam points at a structure that starts with NMHDR. Plain
// macros and structures; nothing here allocates. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/WinDef.h"

class CSelectionRanges;

#define WC_LISTVIEW "SysListView32"

// What every WM_NOTIFY structure starts with.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

// Generic notification codes.
#define NM_FIRST 0u
#define NM_CLICK (NM_FIRST - 2u)
#define NM_DBLCLK (NM_FIRST - 3u)
#define NM_RETURN (NM_FIRST - 4u)
#define NM_SETFOCUS (NM_FIRST - 7u)
#define NM_KILLFOCUS (NM_FIRST - 8u)

// Styles (the low word of the window style).
#define LVS_REPORT 0x0001
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_OWNERDATA 0x1000
#define LVS_NOCOLUMNHEADER 0x4000

// Messages.
#define LVM_FIRST 0x1000
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_REDRAWITEMS (LVM_FIRST + 21)
#define LVM_SETCOLUMN (LVM_FIRST + 26)
#define LVM_INSERTCOLUMN (LVM_FIRST + 27)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_UPDATE (LVM_FIRST + 42)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_SETITEMCOUNT (LVM_FIRST + 47)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_GETSELECTIONMARK (LVM_FIRST + 66)
#define LVM_SETSELECTIONMARK (LVM_FIRST + 67)
// Our own: the whole selection at once. lParam points at a
// CSelectionRanges; wParam is unused. SETSELRANGES replaces the selection
// (rows past the count are dropped) and returns TRUE; GETSELRANGES copies it.
#define LVM_SETSELRANGES (LVM_FIRST + 0x200)
#define LVM_GETSELRANGES (LVM_FIRST + 0x201)
// Our own: the height of a row and of the heading bar in pixels.
#define LVM_GETROWHEIGHT (LVM_FIRST + 0x202)
#define LVM_GETHEADERHEIGHT (LVM_FIRST + 0x203)

// LVM_SETITEMCOUNT's lParam.
#define LVSICF_NOINVALIDATEALL 0x0001
#define LVSICF_NOSCROLL 0x0002

// LVM_GETNEXTITEM's flags.
#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002

// Item states and what LVITEM carries.
#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIF_TEXT 0x0001
#define LVIF_STATE 0x0008

struct LVITEM {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    char* pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};

// Columns.
#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002

struct LVCOLUMN {
    UINT mask;
    int fmt;
    int cx;
    const char* pszText;
    int cchTextMax;
    int iSubItem;
};

// LVM_HITTEST.
#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEM 0x000E
struct LVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
};

// Notifications.
#define LVN_FIRST (0u - 100u)
#define LVN_ITEMCHANGED (LVN_FIRST - 1u)
#define LVN_COLUMNCLICK (LVN_FIRST - 8u)
#define LVN_ODCACHEHINT (LVN_FIRST - 13u)
#define LVN_ITEMACTIVATE (LVN_FIRST - 14u)
#define LVN_GETDISPINFO (LVN_FIRST - 50u)
#define LVN_ODFINDITEM (LVN_FIRST - 52u)

// LVN_ITEMCHANGED, LVN_COLUMNCLICK.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};

// LVN_ITEMACTIVATE.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};

// LVN_GETDISPINFO: the owner copies the text of item.iItem's column
// item.iSubItem, NUL-terminated, into item.pszText (item.cchTextMax bytes).
struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};

// LVN_ODCACHEHINT: rows iFrom..iTo are about to be asked for.
struct NMLVCACHEHINT {
    NMHDR hdr;
    int iFrom;
    int iTo;
};

// LVN_ODFINDITEM: the owner answers the first row from iStart (wrapping
// with LVFI_WRAP) whose text begins with lvfi.psz (LVFI_PARTIAL), or -1.
#define LVFI_STRING 0x0002
#define LVFI_PARTIAL 0x0008
#define LVFI_WRAP 0x0020
struct LVFINDINFO {
    UINT flags;
    const char* psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
};
struct NMLVFINDITEM {
    NMHDR hdr;
    int iStart;
    LVFINDINFO lvfi;
};

FERRY_END_EXPORTS
