// The look of the built-in controls, read from the pixels of their window.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/AfxWin.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

class ControlDrawTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        CDialogTemplate tpl;
        tpl.m_nWidth = 160;
        tpl.m_nHeight = 40;
        tpl.m_dwStyle = WS_POPUP | WS_VISIBLE;
        ASSERT_TRUE(m_dlg.CreateIndirect(tpl));
    }
    void TearDown() override {
        m_dlg.DestroyWindow();
        UiTest::TearDown();
    }
    HWND Make(const char* pszClass, DWORD dwStyle, const char* pszText,
              CRect rc = CRect(0, 0, 120, 20)) {
        return MakeChild(m_dlg, pszClass, 10, dwStyle, pszText, rc);
    }
    // The columns of rcArea (hWnd's client coordinates; empty: the whole
    // client) that hold a pixel for which test says yes: the first and one
    // past the last; (0, 0) when none does.
    template <class Test>
    static std::pair<int, int> Columns(HWND hWnd, Test test, CRect rcArea = CRect()) {
        if (rcArea.IsRectEmpty()) {
            GetClientRect(hWnd, &rcArea);
        }
        int nFirst = -1, nLast = -1;
        for (int x = rcArea.left; x < rcArea.right; ++x) {
            for (int y = rcArea.top; y < rcArea.bottom; ++y) {
                if (test(AfxGetWindowPixel(hWnd, x, y))) {
                    nFirst = nFirst < 0 ? x : nFirst;
                    nLast = x;
                    break;
                }
            }
        }
        return nFirst < 0 ? std::make_pair(0, 0) : std::make_pair(nFirst, nLast + 1);
    }
    // Text ink: anything but the face the control stands on.
    static bool IsInk(COLORREF cr) { return cr != GetSysColor(COLOR_BTNFACE); }
    // Dark enough to be the text colour (antialiased edges are lighter).
    static bool IsDark(COLORREF cr) {
        return GetRValue(cr) < 64 && GetGValue(cr) < 64 && GetBValue(cr) < 64;
    }

    CDialog m_dlg;
};

TEST_F(ControlDrawTest, StaticTextFollowsItsAlignment) {
    struct Case {
        DWORD dwStyle;
        int nLeft;   // -1: not checked
        int nRight;  // -1: not checked
    } const cases[] = {{SS_LEFT, 0, -1}, {SS_RIGHT, -1, 120}, {SS_CENTER, -1, -1}};
    for (const Case& c : cases) {
        HWND hStatic = Make(WC_STATIC, c.dwStyle, "Record 0");
        auto cols = Columns(hStatic, IsInk);
        ASSERT_LT(cols.first, cols.second) << c.dwStyle;
        if (c.nLeft >= 0) {
            EXPECT_LE(cols.first, c.nLeft + 2);
        }
        if (c.nRight >= 0) {
            EXPECT_GE(cols.second, c.nRight - 2);
        }
        if (c.dwStyle == SS_CENTER) {
            EXPECT_NEAR((cols.first + cols.second) / 2, 60, 2);
        }
        DestroyWindow(hStatic);
    }
}

TEST_F(ControlDrawTest, NoPrefixShowsTheAmpersand) {
    HWND hPrefix = Make(WC_STATIC, SS_LEFT, "a&b");
    HWND hPlain = Make(WC_STATIC, SS_LEFT | SS_NOPREFIX, "a&b", CRect(0, 20, 120, 40));
    // "a&b" drawn whole is wider than "ab" with b underlined.
    EXPECT_GT(Columns(hPlain, IsInk).second, Columns(hPrefix, IsInk).second);
    DestroyWindow(hPrefix);
    DestroyWindow(hPlain);
}

TEST_F(ControlDrawTest, DisabledTextIsGrey) {
    HWND hButton = Make(WC_BUTTON, BS_PUSHBUTTON | WS_DISABLED, "Next");
    const CRect rcFace(4, 4, 116, 16);  // inside the edges and the focus frame
    auto isGrey = [](COLORREF cr) { return cr == GetSysColor(COLOR_GRAYTEXT); };
    EXPECT_NE(Columns(hButton, isGrey, rcFace), std::make_pair(0, 0));
    EXPECT_EQ(Columns(hButton, IsDark, rcFace), std::make_pair(0, 0));
    EnableWindow(hButton, TRUE);
    EXPECT_EQ(Columns(hButton, isGrey, rcFace), std::make_pair(0, 0));
    EXPECT_NE(Columns(hButton, IsDark, rcFace), std::make_pair(0, 0));
    DestroyWindow(hButton);
}

TEST_F(ControlDrawTest, ACheckBoxShowsItsTickAndARadioButtonItsDot) {
    // The inside of the 13-pixel glyph, centred on the 20-pixel height.
    const CRect rcInside(3, 6, 10, 13);
    for (DWORD dwStyle : {BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON}) {
        HWND hButton = Make(WC_BUTTON, dwStyle, "");
        EXPECT_EQ(Columns(hButton, IsDark, rcInside), std::make_pair(0, 0)) << dwStyle;
        SendMessage(hButton, BM_SETCHECK, BST_CHECKED);
        EXPECT_NE(Columns(hButton, IsDark, rcInside), std::make_pair(0, 0)) << dwStyle;
        DestroyWindow(hButton);
    }
}

// The focus rectangle of a multi-line check box goes round all its lines
// (drawn from the top), not round one line in the middle of them.
TEST_F(ControlDrawTest, TheFocusOfAMultiLineCheckBoxFramesAllItsLines) {
    HWND hBox = Make(WC_BUTTON, BS_AUTOCHECKBOX | BS_MULTILINE,
                     "Create the categories the table lacks", CRect(0, 0, 90, 40));
    CRect rcClient;
    GetClientRect(hBox, &rcClient);
    auto fnPixels = [&]() {
        AfxPaintPendingWindows();
        std::vector<COLORREF> pixels;
        for (int y = 0; y < rcClient.bottom; ++y) {
            for (int x = 17; x < rcClient.right; ++x) {
                pixels.push_back(AfxGetWindowPixel(hBox, x, y));
            }
        }
        return pixels;
    };
    const std::vector<COLORREF> plain = fnPixels();
    const int cx = rcClient.right - 17;
    int nInkTop = -1, nInkBottom = -1;
    for (size_t i = 0; i < plain.size(); ++i) {
        if (IsDark(plain[i])) {
            const int y = static_cast<int>(i) / cx;
            nInkTop = nInkTop < 0 ? y : nInkTop;
            nInkBottom = y;
        }
    }
    ASSERT_GE(nInkTop, 0);
    ASSERT_GT(nInkBottom - nInkTop, 20) << "the text wraps onto three lines";
    SetFocus(hBox);
    const std::vector<COLORREF> focused = fnPixels();
    int nTop = -1, nBottom = -1;
    for (size_t i = 0; i < plain.size(); ++i) {
        if (plain[i] != focused[i]) {
            const int y = static_cast<int>(i) / cx;
            nTop = nTop < 0 ? y : nTop;
            nBottom = y;
        }
    }
    EXPECT_GE(nTop, 0) << "a focus rectangle";
    EXPECT_LT(nTop, nInkTop);
    EXPECT_GT(nBottom, nInkBottom);
    SetFocus(nullptr);
    DestroyWindow(hBox);
}

TEST_F(ControlDrawTest, AGroupBoxFramesItsAreaAndKeepsWhatIsInside) {
    HWND hInside = Make(WC_STATIC, SS_LEFT, "x", CRect(20, 14, 40, 30));
    HWND hGroup = Make(WC_BUTTON, BS_GROUPBOX, "Tip", CRect(10, 0, 150, 40));
    const COLORREF crShadow = GetSysColor(COLOR_BTNSHADOW);
    EXPECT_EQ(AfxGetWindowPixel(hGroup, 0, 30), crShadow);    // left edge
    EXPECT_EQ(AfxGetWindowPixel(hGroup, 138, 38), crShadow);  // bottom right, inside the highlight
    auto cols = Columns(hInside, IsInk);
    EXPECT_LT(cols.first, cols.second);
    DestroyWindow(hGroup);
    DestroyWindow(hInside);
}

TEST_F(ControlDrawTest, AnIconStaticTakesTheSizeOfItsIcon) {
    HWND hIcon = Make(WC_STATIC, SS_ICON, "", CRect(0, 0, 20, 20));
    SendMessage(hIcon, STM_SETICON, reinterpret_cast<WPARAM>(LoadStandardIcon(IDI_ASTERISK)));
    CRect rc;
    GetClientRect(hIcon, &rc);
    EXPECT_EQ(rc, CRect(0, 0, 32, 32));
    EXPECT_EQ(AfxGetWindowPixel(hIcon, 16, 16) != GetSysColor(COLOR_BTNFACE), true);
    DestroyWindow(hIcon);
}

TEST_F(ControlDrawTest, GetDcMeasuresWithTheDialogFont) {
    CDC* pDC = m_dlg.GetDC();
    ASSERT_NE(pDC, nullptr);
    TEXTMETRIC tm;
    EXPECT_TRUE(pDC->GetTextMetrics(&tm));
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_EQ(m_dlg.ReleaseDC(pDC), 1);
}

}  // namespace
