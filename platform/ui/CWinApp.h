// CWinApp: the application object, and the way to its main window.
//
// The host constructs one application object and sets m_pMainWnd to its main
// window; the module reaches both through AfxGetApp() and AfxGetMainWnd().
// The object does not own the main window. When the main window's window is
// destroyed, or its CWnd deleted, m_pMainWnd is cleared, so it never names a
// window that is gone. Constructing a second application object (as tests
// do) makes it the current one until it is destroyed; the previous one is
// current again after. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/ui/WinDef.h"

class CWnd;

class CWinApp : public CObject {
public:
    explicit CWinApp(const char* pszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    CString m_strAppName;
    CWnd* m_pMainWnd = nullptr;  // not owned

    virtual CWnd* GetMainWnd() { return m_pMainWnd; }
    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }
    // Shows help: dwData is the topic's context number for HELP_CONTEXT. The
    // help system is the host's: this one hands the request to the hook the
    // host set (AfxSetWinHelpHook), and shows nothing without one.
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);

private:
    friend FERRY_EXPORT void AfxForgetMainWnd(const CWnd* pWnd);
    CWinApp* m_pPrevious;
};

// The host's help system, as CWinApp::WinHelp reaches it.
typedef void (*AFX_WINHELP_HOOK)(DWORD_PTR dwData, UINT nCmd);
// Installs pfnHook (null: none) and returns the previous hook.
AFX_WINHELP_HOOK AfxSetWinHelpHook(AFX_WINHELP_HOOK pfnHook);

// The current application object, or null when there is none.
CWinApp* AfxGetApp();
// The current application's main window, or null.
CWnd* AfxGetMainWnd();
// Clears m_pMainWnd of every application object that names pWnd. The window
// code calls it when a window is destroyed or its CWnd deleted.
void AfxForgetMainWnd(const CWnd* pWnd);

FERRY_END_EXPORTS
