/*
 * Creates a static control and passes icon handles to and from its window by message.
 */
#include "platform/ui/CStatic.h"

#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowClass.h"

CStatic::CStatic() = default;
CStatic::~CStatic() = default;

BOOL CStatic::Create(const char* pszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                     UINT nID) {
    return CWnd::Create(WC_STATIC, pszText, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

HICON CStatic::SetIcon(HICON hIcon) {
    return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0));
}

HICON CStatic::GetIcon() const {
    // Uses the global SendMessage because the member one isn't const and can't be called from
    // here.
    return reinterpret_cast<HICON>(::SendMessage(GetSafeHwnd(), STM_GETICON, 0, 0));
}
