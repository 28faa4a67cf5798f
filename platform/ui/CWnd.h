// CWnd: the object side of a window.
//
// A CWnd wraps a window handle. Creating through a CWnd (Create, CreateEx), or
// attaching one to an existing window (Attach, SubclassWindow,
// SubclassDlgItem: the way a dialog binds its controls), makes the window's
// messages reach the CWnd: they go to WindowProc, which walks the message-map
// chain (OnWndMsg) and hands what no entry takes to DefWindowProc, the window
// class's default procedure. A handler passes its message on to that default
// handling with Default().
//
// The window belongs to the window manager; the CWnd only names it. When the
// window is destroyed, the CWnd is detached (m_hWnd becomes null) and its
// PostNcDestroy is called. Destroying a CWnd that is still attached destroys
// its window (detaching first, so no message reaches the half-destroyed
// object). FromHandle gives a CWnd for any window: the attached one, or a
// stand-in owned by the window (valid until the window is destroyed) that
// only wraps the handle.
//
// Every operation on a CWnd with no window fails quietly (null, 0 or FALSE,
// or nothing). UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WinDef.h"
#include "platform/ui/WindowStyles.h"

class CDC;
class CDataExchange;

class CWnd : public CObject {
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const;
    operator HWND() const { return GetSafeHwnd(); }  // NOLINT: implicit, as the class library's

    // The CWnd attached to hWnd, else the window's own stand-in; null when
    // hWnd names no window.
    static CWnd* FromHandle(HWND hWnd);
    // The CWnd attached to hWnd, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);

    // Creates a window attached to this object. rect is in the parent's client
    // coordinates for a child, on the screen otherwise. Returns FALSE when the
    // object already has a window or creation fails.
    BOOL Create(const char* pszClassName, const char* pszWindowName, DWORD dwStyle,
                const RECT& rect, CWnd* pParentWnd, UINT nID, void* pParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, const char* pszClassName, const char* pszWindowName,
                  DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                  void* pParam = nullptr);
    // Binds this object to an existing window, whose messages then reach it.
    // Returns FALSE when this object already has a window, hWnd names none, or
    // another CWnd is attached to it.
    BOOL Attach(HWND hWnd);
    // Unbinds the object from its window without destroying the window;
    // returns the handle (null when there was none).
    HWND Detach();
    // Attach followed by PreSubclassWindow.
    BOOL SubclassWindow(HWND hWnd);
    // SubclassWindow on the child of pParent with id nID.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow() { return Detach(); }
    // Destroys the window (see CWindowManager::Destroy). FALSE when there is none.
    virtual BOOL DestroyWindow();

    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    // The child with id nID (see FromHandle for the lifetime), or null.
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    CWnd* GetWindow(UINT nCmd) const;
    BOOL IsChild(const CWnd* pWnd) const;

    void SetWindowText(const char* pszText);
    int GetWindowText(char* pszBuffer, int nMaxCount) const;
    void GetWindowText(CString& strText) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int nID, const char* pszText);
    // Fills strText with the child's text; returns its length. With no such
    // child strText is emptied and 0 returned.
    int GetDlgItemText(int nID, CString& strText) const;
    int GetDlgItemText(int nID, char* pszBuffer, int nMaxCount) const;

    // See ::EnableWindow and ::ShowWindow for the results.
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // Removes then adds style bits. Returns FALSE when nothing changed.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd);

    void GetWindowRect(RECT* pRect) const;
    void GetClientRect(RECT* pRect) const;
    void MoveWindow(int x, int y, int cx, int cy, BOOL bRepaint = TRUE);
    void MoveWindow(const RECT& rect, BOOL bRepaint = TRUE);
    void ClientToScreen(POINT* pPoint) const;
    void ScreenToClient(POINT* pPoint) const;
    // Centres the window over pAlternateOwner, else over its parent or owner
    // when that is visible, else on the screen; a top-level window is kept
    // on the screen.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    void Invalidate(BOOL bErase = TRUE);
    void UpdateWindow();
    // Painting, as the free functions of Paint.h do it.
    void InvalidateRect(const RECT* pRect, BOOL bErase = TRUE);
    void ValidateRect(const RECT* pRect);
    BOOL RedrawWindow(const RECT* pRect = nullptr, UINT nFlags = 0x0005u /* invalidate, erase */);
    // A context on the client area (see ::GetDC); give it back with ReleaseDC.
    CDC* GetDC();
    int ReleaseDC(CDC* pDC);

    // Gives this window the focus; returns the window that had it, or null.
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();

    LRESULT SendMessage(UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendDlgItemMessage(int nID, UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0);

    // Timers of this window (Timer.h); WM_TIMER reaches OnTimer.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* pReserved = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);
    // The wait cursor (CurrentCursor.h). Restore is kept for callers that
    // restore it after a message box; nothing can displace it while it is on.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // The dialog manager's helpers on this window's controls (DialogManager.h).
    void CheckRadioButton(int nIDFirst, int nIDLast, int nIDCheck);
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;

    // Runs DoDataExchange in the given direction. Returns FALSE when the
    // exchange failed (a control it names is missing).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // Binds controls and moves data between them and members; nothing here.
    virtual void DoDataExchange(CDataExchange* pDX);

    // A key on its way to the focus window: the input point offers it to
    // the focus window's object and then to each parent's, up to the
    // top-level window, before the dialog manager and the focus window see
    // it (Input.h). Returns TRUE when it took the key (it then goes no
    // further); the base takes none. The place for TranslateAccelerator.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

protected:
    // Called after the window is gone and the object detached: the place for
    // an object that owns itself to delete itself.
    virtual void PostNcDestroy();
    // Called after SubclassWindow has bound the object to its window.
    virtual void PreSubclassWindow();
    // An owner-draw request (OwnerDraw.h) that the parent left unhandled,
    // handed to the control's object. Returns TRUE, with the answer in
    // *pResult, when it took the message; the base takes none.
    virtual BOOL OnChildNotify(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    // Every message for the window arrives here: OnWndMsg, then DefWindowProc
    // for what it did not handle.
    virtual LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam);
    // Walks the message maps. Returns TRUE, with the result in *pResult, when
    // an entry handled the message.
    virtual BOOL OnWndMsg(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The window class's default procedure.
    virtual LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam);
    // Passes the message being handled, as it came, to DefWindowProc. Returns
    // 0 when called outside the handling of one of this window's messages.
    LRESULT Default();

    static const MESSAGEMAP* GetThisMessageMap();
    virtual const MESSAGEMAP* GetMessageMap() const;

    // The default handlers of the standard messages: each runs Default(), so a
    // derived handler can pass the message on by calling its base's.
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    UINT OnGetDlgCode();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT nMsg);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnEnable(BOOL bEnable);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnSize(UINT nType, int cx, int cy);
    int OnCreate(CREATESTRUCT* pCreateStruct);
    void OnDestroy();
    void OnPaint();
    void OnClose();
    void OnSysColorChange();
    void OnCancelMode();
    void OnTimer(UINT_PTR nIDEvent);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

private:
    friend class CWindowManager;
    friend FERRY_EXPORT BOOL AfxReflectOwnerDraw(HWND hParent, UINT nMsg, WPARAM wParam,
                                                 LPARAM lParam, LRESULT* pResult);
};

FERRY_END_EXPORTS
