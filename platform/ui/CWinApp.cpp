/*
 * Keeps the living application objects in a linked list whose head is the current one, and answers
 * questions about the application and its main window from that head. The help hook is one global,
 * shared by all of them.
 */
#include "platform/ui/CWinApp.h"

namespace {

// The application objects alive, the current one first, linked through
// m_pPrevious.
CWinApp* g_pCurrentApp = nullptr;
AFX_WINHELP_HOOK g_pfnWinHelpHook = nullptr;

}  // namespace

CWinApp::CWinApp(const char* pszAppName)
    : m_strAppName(pszAppName != nullptr ? pszAppName : ""), m_pPrevious(g_pCurrentApp) {
    g_pCurrentApp = this;
}

CWinApp::~CWinApp() {
    // Objects may end in any order; unlink this one wherever it is.
    if (g_pCurrentApp == this) {
        g_pCurrentApp = m_pPrevious;
        return;
    }
    for (CWinApp* pApp = g_pCurrentApp; pApp != nullptr; pApp = pApp->m_pPrevious) {
        // With C current, then B, then A, destroying B makes C's m_pPrevious name A, and C stays
        // current.
        if (pApp->m_pPrevious == this) {
            pApp->m_pPrevious = m_pPrevious;
            return;
        }
    }
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    if (g_pfnWinHelpHook != nullptr) {
        g_pfnWinHelpHook(dwData, nCmd);
    }
}

AFX_WINHELP_HOOK AfxSetWinHelpHook(AFX_WINHELP_HOOK pfnHook) {
    AFX_WINHELP_HOOK pfnPrevious = g_pfnWinHelpHook;
    g_pfnWinHelpHook = pfnHook;
    return pfnPrevious;
}

CWinApp* AfxGetApp() {
    return g_pCurrentApp;
}

CWnd* AfxGetMainWnd() {
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->GetMainWnd() : nullptr;
}

void AfxForgetMainWnd(const CWnd* pWnd) {
    if (pWnd == nullptr) {
        return;
    }
    // Checks the whole list, as an object below the current one may name the window and become
    // current again later.
    for (CWinApp* pApp = g_pCurrentApp; pApp != nullptr; pApp = pApp->m_pPrevious) {
        if (pApp->m_pMainWnd == pWnd) {
            pApp->m_pMainWnd = nullptr;
        }
    }
}
