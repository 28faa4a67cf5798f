// The message box as a dialog: it is built, painted while the run waits for
// input, and answers with the button the input presses.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/AfxWin.h"
#include "platform/ui/DialogMessageBox.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Presses the button with id m_nPress of the box on top, once, after
// saving the box as a PNG file; then has nothing more.
class CPressButton : public CInputSource {
public:
    explicit CPressButton(int nPress) : m_nPress(nPress) {}
    BOOL PostNextInput() override {
        if (m_bDone) {
            return FALSE;
        }
        m_bDone = true;
        HWND hBox = CWindowManager::Get().GetTopLevelWindows().front();
        m_strText.Empty();
        CWnd::FromHandle(hBox)->GetDlgItemText(0xFFF1, m_strText);
        m_crFace = AfxGetWindowPixel(hBox, 2, 2);
        const std::string strPath =
            ScreenshotPath(("message-box-" + std::to_string(m_nPress) + ".png").c_str());
        m_bSaved = AfxSaveWindowImage(hBox, strPath.c_str());
        HWND hButton = GetDlgItem(hBox, m_nPress);
        m_bHadButton = hButton != nullptr;
        m_bDefaultFocused = GetFocus() != nullptr && GetDlgCtrlID(GetFocus()) == IDNO;
        return PostMessage(hButton != nullptr ? hButton : hBox,
                           hButton != nullptr ? BM_CLICK : WM_CLOSE);
    }
    int m_nPress;
    bool m_bDone = false;
    bool m_bSaved = false;
    bool m_bHadButton = false;
    bool m_bDefaultFocused = false;
    COLORREF m_crFace = 0;
    CString m_strText;
};

class DialogMessageBoxTest : public UiTest {
protected:
    void TearDown() override {
        SetInputSource(nullptr);
        UiTest::TearDown();
    }
};

TEST_F(DialogMessageBoxTest, TheBoxIsPaintedAndAnswersWithThePressedButton) {
    CDialogMessageBox handler;
    CPressButton input(IDYES);
    SetInputSource(&input);
    int nAnswer = AfxMessageBox("Split the memo over several memos?\n\nIt is too long for one.",
                                MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_EQ(nAnswer, IDYES);
    EXPECT_TRUE(input.m_bSaved);
    EXPECT_TRUE(input.m_bHadButton);
    EXPECT_TRUE(input.m_bDefaultFocused);
    EXPECT_EQ(input.m_crFace, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(input.m_strText, "Split the memo over several memos?\n\nIt is too long for one.");
}

TEST_F(DialogMessageBoxTest, ClosingAnOkBoxAnswersOk) {
    CDialogMessageBox handler;
    CPressButton input(0);  // no such button: the box is closed instead
    SetInputSource(&input);
    EXPECT_EQ(AfxMessageBox("Export complete.", MB_OK | MB_ICONINFORMATION), IDOK);
}

TEST_F(DialogMessageBoxTest, WithNoInputTheDefaultButtonAnswers) {
    CDialogMessageBox handler;
    EXPECT_EQ(AfxMessageBox("Nobody is there.", MB_YESNO | MB_DEFBUTTON2), IDNO);
}

TEST_F(DialogMessageBoxTest, TheHandlerIsInstalledWhileItLives) {
    CMessageBoxHandler* pBefore = GetMessageBoxHandler();
    {
        CDialogMessageBox handler;
        EXPECT_EQ(GetMessageBoxHandler(), &handler);
    }
    EXPECT_EQ(GetMessageBoxHandler(), pBefore);
}

}  // namespace
