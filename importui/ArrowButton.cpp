#include "importui/ArrowButton.h"

namespace {

// The button classes of the platform carry no records of their own; these
// stand for them, so that the arrow button's chain reads as its classes do.
const CRuntimeClass s_classButton = {"CButton", static_cast<int>(sizeof(CButton)), 0xFFFF, nullptr,
                                     RUNTIME_CLASS(CWnd)};
const CRuntimeClass s_classBitmapButton = {"CBitmapButton", static_cast<int>(sizeof(CBitmapButton)),
                                           0xFFFF, nullptr, &s_classButton};

}  // namespace

const CRuntimeClass CArrowButton::classCArrowButton = {
    "CArrowButton", static_cast<int>(sizeof(CArrowButton)), 0xFFFF, nullptr, &s_classBitmapButton};

const CRuntimeClass* CArrowButton::GetRuntimeClass() const {
    return RUNTIME_CLASS(CArrowButton);
}

BEGIN_MESSAGE_MAP(CArrowButton, CBitmapButton)
ON_WM_GETDLGCODE()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CArrowButton::CArrowButton() = default;

CArrowButton::~CArrowButton() = default;

UINT CArrowButton::OnGetDlgCode() {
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
