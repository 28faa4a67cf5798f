// The current user: which of the desktop's users the module works for.
//
// The module asks the application's main window with WM_GETCURRENTUSER
// (wParam 1, lParam the address of an int32_t that the window fills with the
// user's number; 0 means no user). CHostMainWnd is a main window that answers
// it; QueryCurrentUser is the module's side of the question. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstdint>

#include "platform/base/Types.h"
#include "platform/ui/CWnd.h"

#define WM_GETCURRENTUSER 0xBEC2

// Sends WM_GETCURRENTUSER to AfxGetMainWnd(). Returns the number the main
// window gives; 0 when there is no main window, it has no window, or it does
// not answer.
int32_t QueryCurrentUser();

class CHostMainWnd : public CWnd {
public:
    CHostMainWnd();
    ~CHostMainWnd() override;

    // Creates the main window (hidden, top-level, class "AfxWnd"). Returns
    // FALSE when the object has a window already or creation fails.
    BOOL CreateMainWindow(const char* pszTitle);

    void SetCurrentUser(int32_t nUser) { m_nCurrentUser = nUser; }
    int32_t GetCurrentUser() const { return m_nCurrentUser; }

protected:
    // Fills the int32_t at lParam and returns TRUE; a question in another form
    // (wParam not 1, or lParam null) is answered FALSE and fills nothing.
    LRESULT OnGetCurrentUser(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    int32_t m_nCurrentUser = 0;
};

FERRY_END_EXPORTS
