// CArrowButton: the bitmap push button of the import dialog's two
// record-scanning buttons.
//
// It asks the dialog manager for the arrow keys and turns the left and right
// arrows into WM_LEFTARROW and WM_RIGHTARROW posted to its parent, so that
// while either button has the focus the arrow keys step through the records
// (the step runs after the key message has been handled). Every other key
// gets a push button's own handling. Its four images are those of
// CBitmapButton, loaded by the dialog. It owns nothing beyond its base.
// UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"
#include "platform/ui/CButton.h"

// Posted by an arrow button to its parent, wParam 0 and lParam 0.
#define WM_RIGHTARROW 7478
#define WM_LEFTARROW 7479

class CArrowButton : public CBitmapButton {
    DECLARE_DYNAMIC(CArrowButton)

public:
    CArrowButton();
    ~CArrowButton() override;

protected:
    // DLGC_WANTARROWS and nothing else.
    UINT OnGetDlgCode();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

    DECLARE_MESSAGE_MAP()
};

FERRY_END_EXPORTS
