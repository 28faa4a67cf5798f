/*
 * Turns the arrow keys pressed on a button into step messages for its parent window, and leaves
 * other keys to the base class.
 */
#include "importui/ArrowButton.h"

IMPLEMENT_DYNAMIC(CArrowButton, CBitmapButton)

BEGIN_MESSAGE_MAP(CArrowButton, CBitmapButton)
ON_WM_GETDLGCODE()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CArrowButton::CArrowButton() = default;

CArrowButton::~CArrowButton() = default;

UINT CArrowButton::OnGetDlgCode() {
    // Without this answer the dialog manager would use the arrows to move the focus, and OnKeyDown
    // would not see them.
    return DLGC_WANTARROWS;
}

void CArrowButton::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    UINT nMessage = 0;
    if (nChar == VK_RIGHT) {
        nMessage = WM_RIGHTARROW;
    } else if (nChar == VK_LEFT) {
        nMessage = WM_LEFTARROW;
    } else {
        CBitmapButton::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // Posted, so that the record step runs after this key message.
    if (CWnd* pParent = GetParent()) {
        pParent->PostMessage(nMessage, 0, 0);
    }
}
