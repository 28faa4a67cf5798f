/*
 * Asks the main window for the current user's number with a message, and answers that message in
 * CHostMainWnd through its message map.
 */
#include "host/CurrentUser.h"

#include "platform/ui/CWinApp.h"
#include "platform/ui/WindowClass.h"

BEGIN_MESSAGE_MAP(CHostMainWnd, CWnd)
ON_MESSAGE(WM_GETCURRENTUSER, OnGetCurrentUser)
END_MESSAGE_MAP()

int32_t QueryCurrentUser() {
    CWnd* pMain = AfxGetMainWnd();
    if (pMain == nullptr || pMain->GetSafeHwnd() == nullptr) {
        return 0;
    }
    // Stays 0 when no handler fills it. The handler writes through this local's address, so the
    // message must be sent, not posted.
    int32_t nUser = 0;
    pMain->SendMessage(WM_GETCURRENTUSER, 1, reinterpret_cast<LPARAM>(&nUser));
    return nUser;
}

CHostMainWnd::CHostMainWnd() = default;

CHostMainWnd::~CHostMainWnd() = default;

BOOL CHostMainWnd::CreateMainWindow(const char* pszTitle) {
    return CreateEx(0, WC_AFXWND, pszTitle, WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480), nullptr, 0);
}

LRESULT CHostMainWnd::OnGetCurrentUser(WPARAM wParam, LPARAM lParam) {
    if (wParam != 1 || lParam == 0) {
        return FALSE;
    }
    *reinterpret_cast<int32_t*>(lParam) = m_nCurrentUser;
    return TRUE;
}
