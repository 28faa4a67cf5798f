// The message box as a dialog: it is built, painted while the run waits for
// input, and answers with the button the input presses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/AfxWin.h"
#include "platform/ui/DialogMessageBox.h"
#include "platform/ui/Input.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Presses the button with id m_nPress of the box on top, once, after
// saving the box as a PNG file; then has nothing more.
class CPressButton : public CInputSource {
public:
    explicit CPressButton(int nPress) : m_nPress(nPress) {}
    // The waiting box calls this when it needs more input. TRUE says that something was posted,
    // FALSE that nothing more will come. The flag is set before any work, so a second call ends at
    // once.
    BOOL PostNextInput() override {
        if (m_bDone) {
            return FALSE;
        }
        m_bDone = true;
        HWND hBox = CWindowManager::Get().GetTopLevelWindows().front();
        m_strText.Empty();
        // The text and the pixel are copied now because the box is gone by the time the test
        // compares them.
        CWnd::FromHandle(hBox)->GetDlgItemText(0xFFF1, m_strText);
        m_crFace = AfxGetWindowPixel(hBox, 2, 2);
        const std::string strPath =
            ScreenshotPath(("message-box-" + std::to_string(m_nPress) + ".png").c_str());
        m_bSaved = AfxSaveWindowImage(hBox, strPath.c_str());
        HWND hButton = GetDlgItem(hBox, m_nPress);
        m_bHadButton = hButton != nullptr;
        // This holds only for a box whose default button is No, as MB_DEFBUTTON2 makes it in a
        // Yes, No, Cancel box. The null check comes first because there may be no focus at all.
        m_bDefaultFocused = GetFocus() != nullptr && GetDlgCtrlID(GetFocus()) == IDNO;
        // The message is posted, not sent, so the box handles it in its own loop after this call
        // has returned. Without the wanted button the box is closed instead.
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
    // The tests install sources that live on their own stack, so the pointer is cleared before the
    // rest of the fixture is taken down.
    void TearDown() override {
        SetInputSource(nullptr);
        UiTest::TearDown();
    }
};

TEST_F(DialogMessageBoxTest, TheBoxIsPaintedAndAnswersWithThePressedButton) {
    // Constructing the handler is enough to make AfxMessageBox use it; it must stay alive until
    // the box has answered.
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

// Escape, or the frame's close box, backs out of a box: Cancel where it has
// one, OK when that is all it has, No for a question without Cancel; a box
// with none of those refuses and waits (here: until input runs out, when its
// default button answers).
TEST_F(DialogMessageBoxTest, EscapeAndTheCloseBoxAnswerCancelOkOrNo) {
    // The last row is the refusing box: Abort, Retry, Ignore has nothing to back out to, so it
    // goes on waiting, the next call for input gets FALSE, and the second button, Retry, answers.
    const struct {
        UINT nType;
        int nAnswer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDCANCEL},
        {MB_YESNOCANCEL, IDCANCEL},
        {MB_YESNO, IDNO},
        {MB_YESNO | MB_ICONQUESTION, IDNO},
        {MB_RETRYCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
    };
    CDialogMessageBox handler;
    for (const auto& c : cases) {
        for (bool bEscape : {true, false}) {
            // Gives one event and then reports the end of input. That end is what lets a box which
            // refuses the event still return an answer.
            class CBackOut : public CInputSource {
            public:
                explicit CBackOut(bool bKey) : m_bKey(bKey) {}
                BOOL PostNextInput() override {
                    if (m_bDone) {
                        return FALSE;
                    }
                    m_bDone = true;
                    if (m_bKey) {
                        // The key goes in as user input and finds its own way to the box, while
                        // the close message below is addressed to the top window directly.
                        return PostInputEvent(WM_KEYDOWN, VK_ESCAPE, 1);
                    }
                    return PostMessage(CWindowManager::Get().GetTopLevelWindows().front(),
                                       WM_CLOSE);
                }
                bool m_bKey;
                bool m_bDone = false;
            } input(bEscape);
            SetInputSource(&input);
            // Keeps anything written to stderr out of the test output. Only one capture can be
            // open at a time, so it is ended in each round before the next begins.
            testing::internal::CaptureStderr();
            EXPECT_EQ(AfxMessageBox("Replace people.csv?", c.nType), c.nAnswer)
                << c.nType << (bEscape ? " Escape" : " close box");
            testing::internal::GetCapturedStderr();
            // The source dies at the end of this round, so it is uninstalled first.
            SetInputSource(nullptr);
        }
    }
}

// A box shown from a dialog belongs to that dialog, not to the hidden main
// window: owned by it, centred on it, the dialog disabled while it shows;
// once it is answered the control that had the focus has it again.
TEST_F(DialogMessageBoxTest, ABoxBelongsToTheDialogThatShowsItAndGivesTheFocusBack) {
    CWinApp app("box test");
    CWnd mainWnd;
    ASSERT_TRUE(mainWnd.CreateEx(0, WC_AFXWND, "main", 0, CRect(0, 0, 50, 50), nullptr, 0));
    // This window is the owner a box would get if no dialog were in use, which makes the owner
    // check below meaningful.
    app.m_pMainWnd = &mainWnd;
    CDialogMessageBox handler;

    CDialogTemplate tpl;
    tpl.m_strCaption = "Asking";
    tpl.m_nX = 150;
    tpl.m_nY = 120;
    tpl.m_nWidth = 200;
    tpl.m_nHeight = 120;
    tpl.m_strFontName = "MS Sans Serif";
    tpl.m_dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
    // Two buttons are needed: the dialog starts on the first tab stop, so finding the focus on the
    // second one afterwards shows that it was given back and not merely reset.
    for (UINT nID : {101u, 102u}) {
        CDialogItemTemplate item;
        item.m_nID = nID;
        item.m_nKind = DlgItemPushButton;
        item.m_dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        item.m_strText = nID == 101 ? "First" : "Second";
        item.m_nX = 10;
        item.m_nY = nID == 101 ? 10 : 30;
        item.m_nWidth = 50;
        item.m_nHeight = 14;
        tpl.m_items.push_back(item);
    }
    CDialogItemTemplate label;
    label.m_nID = 103;
    label.m_nKind = DlgItemStatic;
    label.m_dwStyle = WS_CHILD | WS_VISIBLE | SS_LEFT;
    label.m_strText = "A label to read";
    label.m_nX = 10;
    label.m_nY = 60;
    label.m_nWidth = 80;
    label.m_nHeight = 10;
    tpl.m_items.push_back(label);
    CDialog dlg;
    dlg.InitModalIndirect(&tpl);

    // The two steps run nested, not one after the other. The first shows the message box, whose
    // own loop then asks for input and so runs the second while the first is still waiting for its
    // answer.
    std::deque<std::function<void()>> steps;
    class CSteps : public CInputSource {
    public:
        explicit CSteps(std::deque<std::function<void()>>& steps) : m_steps(steps) {}
        BOOL PostNextInput() override {
            if (m_steps.empty()) {
                return FALSE;
            }
            // The step is taken out of the queue before it runs, because it may come back into
            // this method through the box's loop. Left at the front, the first step would start
            // again instead of the second.
            auto step = std::move(m_steps.front());
            m_steps.pop_front();
            step();
            return TRUE;
        }
        std::deque<std::function<void()>>& m_steps;
    } input(steps);
    // The steps store what they see in these locals. The dialog's window no longer exists when
    // DoModal returns, so it could not be asked then.
    HWND hBoxOwner = nullptr;
    bool bDialogDisabled = false;
    CRect rcBox;
    int nAnswer = 0;
    HWND hFocusAfter = nullptr;
    HWND hDialog = nullptr;
    HWND hSecond = nullptr;
    CRect rcDialog;
    // The look of the dialog's label, before the box and while the box is up.
    auto fnLook = [&]() {
        // Pending painting is done first, otherwise the pixels could still show the state before
        // the last change.
        AfxPaintPendingWindows();
        CRect rcLabel;
        GetWindowRect(GetDlgItem(hDialog, 103), &rcLabel);
        // The label's rectangle comes in screen coordinates, but pixels are read relative to the
        // dialog, so both corners are converted.
        CPoint ptTopLeft = rcLabel.TopLeft();
        CPoint ptBottomRight = rcLabel.BottomRight();
        ScreenToClient(hDialog, &ptTopLeft);
        ScreenToClient(hDialog, &ptBottomRight);
        rcLabel = CRect(ptTopLeft.x, ptTopLeft.y, ptBottomRight.x, ptBottomRight.y);
        std::vector<COLORREF> pixels;
        // Right and bottom are exclusive. The fixed order, row by row, lets two looks be compared
        // element by element.
        for (int y = rcLabel.top; y < rcLabel.bottom; ++y) {
            for (int x = rcLabel.left; x < rcLabel.right; ++x) {
                pixels.push_back(AfxGetWindowPixel(hDialog, x, y));
            }
        }
        return pixels;
    };
    std::vector<COLORREF> lookBefore;
    std::vector<COLORREF> lookUnder;
    steps.push_back([&] {
        hDialog = dlg.m_hWnd;
        hSecond = dlg.GetDlgItem(102)->m_hWnd;
        dlg.GetWindowRect(&rcDialog);
        dlg.GetDlgItem(102)->SetFocus();
        lookBefore = fnLook();
        // This does not return until the second step has answered the box, so the next line sees
        // the focus as the box left it.
        nAnswer = AfxMessageBox("Replace people.csv?", MB_YESNO | MB_ICONQUESTION);
        hFocusAfter = GetFocus();
        // Queued for the dialog's own loop, which ends DoModal once this step has returned.
        dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    steps.push_back([&] {
        HWND hBox = CWindowManager::Get().GetTopLevelWindows().front();
        hBoxOwner = GetParent(hBox);
        bDialogDisabled = !dlg.IsWindowEnabled();
        GetWindowRect(hBox, &rcBox);
        lookUnder = fnLook();
        PostInputEvent(WM_KEYDOWN, VK_ESCAPE, 1);
    });
    SetInputSource(&input);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    SetInputSource(nullptr);

    EXPECT_EQ(nAnswer, IDNO);
    EXPECT_EQ(hBoxOwner, hDialog) << "not the hidden main window";
    EXPECT_TRUE(bDialogDisabled);
    // One pixel is allowed for halving odd sizes. A box 151 wide on a dialog 300 wide, for
    // example, starts at 74 and has its centre at 149, not 150.
    EXPECT_LE(std::abs(rcBox.CenterPoint().x - rcDialog.CenterPoint().x), 1);
    EXPECT_LE(std::abs(rcBox.CenterPoint().y - rcDialog.CenterPoint().y), 1);
    EXPECT_EQ(hFocusAfter, hSecond);
    EXPECT_TRUE(lookUnder == lookBefore) << "the dialog under the box does not look disabled";
    mainWnd.DestroyWindow();
}

TEST_F(DialogMessageBoxTest, WithNoInputTheDefaultButtonAnswers) {
    CDialogMessageBox handler;
    // With the second button as default the answer is No, which an answer taken from the first
    // button would not give.
    EXPECT_EQ(AfxMessageBox("Nobody is there.", MB_YESNO | MB_DEFBUTTON2), IDNO);
}

TEST_F(DialogMessageBoxTest, TheHandlerIsInstalledWhileItLives) {
    CMessageBoxHandler* pBefore = GetMessageBoxHandler();
    {
        // The inner block ends the handler's life, which must bring back whatever was installed
        // before, even if that was nothing.
        CDialogMessageBox handler;
        EXPECT_EQ(GetMessageBoxHandler(), &handler);
    }
    EXPECT_EQ(GetMessageBoxHandler(), pBefore);
}

}  // namespace
