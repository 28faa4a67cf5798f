// Message maps: each window class's table of the messages it handles.
//
// A class that handles messages puts DECLARE_MESSAGE_MAP() in its declaration
// and a BEGIN_MESSAGE_MAP(Class, BaseClass) ... END_MESSAGE_MAP() block in its
// source file. Each entry names a message (for WM_COMMAND also the
// notification code and a range of control ids), the kind of signature its
// handler has and the handler. The tables are constant data; each one points at
// its base class's table, and CWnd::OnWndMsg walks the chain from the most
// derived table to CWnd's, taking the first entry that matches. A message that
// no entry takes goes to the window class's default procedure.
//
// The handler is kept as a member pointer of CWnd in the union member that
// matches its signature kind; the entry macros convert it with static_cast, so
// a handler whose signature does not fit its entry fails to compile. Handlers
// named by the entries must be members of the mapped class or of its bases.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WinDef.h"

class CWnd;
class CScrollBar;
struct NMHDR;

// The signature kinds of handlers, and how OnWndMsg unpacks wParam and lParam
// for each.
enum MsgSig : int {
    MsgSig_End = 0,   // marks the end of a table
    MsgSig_lwl,       // LRESULT (WPARAM, LPARAM): the message as it came
    MsgSig_vv,        // void (): commands, notifications, WM_DESTROY, WM_PAINT, ...
    MsgSig_vu,        // void (UINT nID): a range of command ids
    MsgSig_vupt,      // void (UINT nFlags, CPoint point): mouse messages
    MsgSig_vuuu,      // void (UINT nChar, UINT nRepCnt, UINT nFlags): key messages
    MsgSig_uv,        // UINT (): WM_GETDLGCODE
    MsgSig_bWuu,      // BOOL (CWnd* pWnd, UINT nHitTest, UINT message): WM_SETCURSOR
    MsgSig_vW,        // void (CWnd* pOther): WM_SETFOCUS, WM_KILLFOCUS
    MsgSig_vb,        // void (BOOL): WM_ENABLE
    MsgSig_vbu,       // void (BOOL bShow, UINT nStatus): WM_SHOWWINDOW
    MsgSig_vuii,      // void (UINT nType, int cx, int cy): WM_SIZE
    MsgSig_iCS,       // int (CREATESTRUCT*): WM_CREATE
    MsgSig_vt,        // void (UINT_PTR nIDEvent): WM_TIMER
    MsgSig_vuuW,      // void (UINT nSBCode, UINT nPos, CScrollBar* pBar): WM_VSCROLL, WM_HSCROLL
    MsgSig_vNMHDRpl,  // void (NMHDR* pNotify, LRESULT* pResult): WM_NOTIFY of a code and an id
};

union MessageHandler {
    LRESULT (CWnd::*pfn_lwl)(WPARAM, LPARAM);
    void (CWnd::*pfn_vv)();
    void (CWnd::*pfn_vu)(UINT);
    void (CWnd::*pfn_vupt)(UINT, CPoint);
    void (CWnd::*pfn_vuuu)(UINT, UINT, UINT);
    UINT (CWnd::*pfn_uv)();
    BOOL (CWnd::*pfn_bWuu)(CWnd*, UINT, UINT);
    void (CWnd::*pfn_vW)(CWnd*);
    void (CWnd::*pfn_vb)(BOOL);
    void (CWnd::*pfn_vbu)(BOOL, UINT);
    void (CWnd::*pfn_vuii)(UINT, int, int);
    int (CWnd::*pfn_iCS)(CREATESTRUCT*);
    void (CWnd::*pfn_vt)(UINT_PTR);
    void (CWnd::*pfn_vuuW)(UINT, UINT, CScrollBar*);
    void (CWnd::*pfn_vNMHDRpl)(NMHDR*, LRESULT*);
};

struct MESSAGEMAP_ENTRY {
    UINT nMessage;  // the message
    UINT nCode;     // WM_COMMAND, WM_NOTIFY: the notification code
    UINT nID;       // WM_COMMAND, WM_NOTIFY: the first control id of the range
    UINT nLastID;   // WM_COMMAND, WM_NOTIFY: the last control id of the range
    int nSig;       // a MsgSig
    MessageHandler pfn;
};

struct MESSAGEMAP {
    const MESSAGEMAP* (*pfnGetBaseMap)();  // null for the root of the chain
    const MESSAGEMAP_ENTRY* lpEntries;     // ends with an MsgSig_End entry
};

// In the class declaration. It leaves the declaration in the protected part.
#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const MESSAGEMAP* GetThisMessageMap(); \
    const MESSAGEMAP* GetMessageMap() const override;

// clang-format off
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const MESSAGEMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const MESSAGEMAP* theClass::GetThisMessageMap() {                                 \
        using ThisClass [[maybe_unused]] = theClass;                                  \
        using TheBaseClass = baseClass;                                               \
        static const MESSAGEMAP_ENTRY s_entries[] = {

#define END_MESSAGE_MAP()                                                                     \
            {0, 0, 0, 0, MsgSig_End, {.pfn_vv = nullptr}}};                                   \
        static const MESSAGEMAP s_messageMap = {&TheBaseClass::GetThisMessageMap,             \
                                                &s_entries[0]};                               \
        return &s_messageMap;                                                                 \
    }

// One entry; the static_cast makes a handler of the wrong signature a compile error.
#define FERRY_MSG_ENTRY(message, code, id, lastId, sig, member, type, fn)         \
    {(UINT)(message), (UINT)(code), (UINT)(id), (UINT)(lastId), sig,              \
     {.member = static_cast<type>(&ThisClass::fn)}},
// clang-format on

// Any message, as it came: LRESULT Handler(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn)                                                        \
    FERRY_MSG_ENTRY(message, 0, 0, 0, MsgSig_lwl, pfn_lwl, LRESULT (CWnd::*)(WPARAM, LPARAM), \
                    memberFxn)
// A command from a button, menu or accelerator: void Handler().
#define ON_COMMAND(id, memberFxn) \
    FERRY_MSG_ENTRY(WM_COMMAND, 0, id, id, MsgSig_vv, pfn_vv, void (CWnd::*)(), memberFxn)
// Commands of a range of ids: void Handler(UINT nID).
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    FERRY_MSG_ENTRY(WM_COMMAND, 0, id, idLast, MsgSig_vu, pfn_vu, void (CWnd::*)(UINT), memberFxn)
// A control's notification with the given code: void Handler().
#define ON_CONTROL(code, id, memberFxn) \
    FERRY_MSG_ENTRY(WM_COMMAND, code, id, id, MsgSig_vv, pfn_vv, void (CWnd::*)(), memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
// A control's WM_NOTIFY with the given code (NMHDR::code):
// void Handler(NMHDR* pNotify, LRESULT* pResult); *pResult starts at 0 and
// is the message's answer.
#define ON_NOTIFY(code, id, memberFxn)                                      \
    FERRY_MSG_ENTRY(WM_NOTIFY, code, id, id, MsgSig_vNMHDRpl, pfn_vNMHDRpl, \
                    void (CWnd::*)(NMHDR*, LRESULT*), memberFxn)

// Standard messages, each to the handler of its usual name.
#define FERRY_ON_MOUSE(message, fn) \
    FERRY_MSG_ENTRY(message, 0, 0, 0, MsgSig_vupt, pfn_vupt, void (CWnd::*)(UINT, CPoint), fn)
#define ON_WM_MOUSEMOVE() FERRY_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() FERRY_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() FERRY_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() FERRY_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() FERRY_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() FERRY_ON_MOUSE(WM_RBUTTONUP, OnRButtonUp)

#define FERRY_ON_KEY(message, fn) \
    FERRY_MSG_ENTRY(message, 0, 0, 0, MsgSig_vuuu, pfn_vuuu, void (CWnd::*)(UINT, UINT, UINT), fn)
#define ON_WM_KEYDOWN() FERRY_ON_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() FERRY_ON_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() FERRY_ON_KEY(WM_CHAR, OnChar)

#define FERRY_ON_VOID(message, fn) \
    FERRY_MSG_ENTRY(message, 0, 0, 0, MsgSig_vv, pfn_vv, void (CWnd::*)(), fn)
#define ON_WM_DESTROY() FERRY_ON_VOID(WM_DESTROY, OnDestroy)
#define ON_WM_PAINT() FERRY_ON_VOID(WM_PAINT, OnPaint)
#define ON_WM_CLOSE() FERRY_ON_VOID(WM_CLOSE, OnClose)
#define ON_WM_SYSCOLORCHANGE() FERRY_ON_VOID(WM_SYSCOLORCHANGE, OnSysColorChange)
#define ON_WM_CANCELMODE() FERRY_ON_VOID(WM_CANCELMODE, OnCancelMode)

#define ON_WM_GETDLGCODE() \
    FERRY_MSG_ENTRY(WM_GETDLGCODE, 0, 0, 0, MsgSig_uv, pfn_uv, UINT (CWnd::*)(), OnGetDlgCode)
#define ON_WM_SETCURSOR()                                         \
    FERRY_MSG_ENTRY(WM_SETCURSOR, 0, 0, 0, MsgSig_bWuu, pfn_bWuu, \
                    BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_SETFOCUS() \
    FERRY_MSG_ENTRY(WM_SETFOCUS, 0, 0, 0, MsgSig_vW, pfn_vW, void (CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() \
    FERRY_MSG_ENTRY(WM_KILLFOCUS, 0, 0, 0, MsgSig_vW, pfn_vW, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_ENABLE() \
    FERRY_MSG_ENTRY(WM_ENABLE, 0, 0, 0, MsgSig_vb, pfn_vb, void (CWnd::*)(BOOL), OnEnable)
#define ON_WM_SHOWWINDOW()                                                                   \
    FERRY_MSG_ENTRY(WM_SHOWWINDOW, 0, 0, 0, MsgSig_vbu, pfn_vbu, void (CWnd::*)(BOOL, UINT), \
                    OnShowWindow)
#define ON_WM_SIZE() \
    FERRY_MSG_ENTRY(WM_SIZE, 0, 0, 0, MsgSig_vuii, pfn_vuii, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_CREATE() \
    FERRY_MSG_ENTRY(WM_CREATE, 0, 0, 0, MsgSig_iCS, pfn_iCS, int (CWnd::*)(CREATESTRUCT*), OnCreate)
#define ON_WM_TIMER() \
    FERRY_MSG_ENTRY(WM_TIMER, 0, 0, 0, MsgSig_vt, pfn_vt, void (CWnd::*)(UINT_PTR), OnTimer)
#define ON_WM_VSCROLL()                                         \
    FERRY_MSG_ENTRY(WM_VSCROLL, 0, 0, 0, MsgSig_vuuW, pfn_vuuW, \
                    void (CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_HSCROLL()                                         \
    FERRY_MSG_ENTRY(WM_HSCROLL, 0, 0, 0, MsgSig_vuuW, pfn_vuuW, \
                    void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)

FERRY_END_EXPORTS
