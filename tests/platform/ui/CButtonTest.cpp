// Owner-drawn buttons: the request reaches the parent, or the button's own
// DrawItem when the parent leaves it; a bitmap button shows the image of its
// state.
#include <gtest/gtest.h>

#include "platform/base/Resource.h"
#include "platform/ui/AfxWin.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

// Four different colours, so a single pixel tells which of the images was drawn.
constexpr COLORREF kNormal = RGB(0, 0, 255);
constexpr COLORREF kPressed = RGB(255, 0, 0);
constexpr COLORREF kFocused = RGB(0, 255, 0);
constexpr COLORREF kDisabled = RGB(128, 128, 128);

// A 6 by 4 image all of one colour.
CImageResource Solid(COLORREF cr) {
    CImageResource image;
    image.m_nWidth = 6;
    image.m_nHeight = 4;
    // 24 is 6 times 4. The count has to follow the width and height set above.
    image.m_pixels.assign(24, cr);
    return image;
}

class CParentThatDraws : public CWnd {
public:
    // The itemState of each draw request the parent answered, in order. Requests it leaves to
    // Default() are not recorded.
    std::vector<UINT> m_states;
    bool m_bHandle = true;

protected:
    LRESULT OnDrawItem(WPARAM, LPARAM lParam) {
        if (!m_bHandle) {
            // Default handling hands the request back to the button, where CBitmapButton::DrawItem
            // takes it.
            return Default();
        }
        m_states.push_back(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->itemState);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParentThatDraws, CWnd)
ON_MESSAGE(WM_DRAWITEM, OnDrawItem)
END_MESSAGE_MAP()

class CButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Ids 1 to 4 stand in the order LoadBitmaps takes them: normal, pressed, focused,
        // disabled.
        m_module.SetImage(ImgBitmap, 1, Solid(kNormal));
        m_module.SetImage(ImgBitmap, 2, Solid(kPressed));
        m_module.SetImage(ImgBitmap, 3, Solid(kFocused));
        m_module.SetImage(ImgBitmap, 4, Solid(kDisabled));
        AfxAddResourceSource(&m_module);
        ASSERT_TRUE(m_parent.CreateEx(0, WC_AFXWND, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 60, 40),
                                      nullptr, 0));
    }
    void TearDown() override {
        m_parent.DestroyWindow();
        // The source list was given the address of m_module, so the entry has to go before the
        // fixture and the module with it are destroyed.
        AfxRemoveAllResourceSources(&m_module);
        UiTest::TearDown();
    }

    CResourceModule m_module{"test"};
    CParentThatDraws m_parent;
};

TEST_F(CButtonTest, AnOwnerDrawnButtonAsksItsParentWithItsState) {
    HWND hButton = MakeChild(m_parent, WC_BUTTON, 5, BS_OWNERDRAW, "", CRect(5, 5, 25, 25));
    // The first paint uses up the request for the new button. Otherwise it would merge with the
    // one for the changed state.
    AfxPaintPendingWindows();
    SetFocus(hButton);
    SendMessage(hButton, BM_SETSTATE, TRUE);
    AfxPaintPendingWindows();
    // Focus and pushed state change before a single paint, so they arrive as one request with both
    // flags and not as two.
    ASSERT_EQ(m_parent.m_states.size(), 2u);
    EXPECT_EQ(m_parent.m_states[0], 0u);
    EXPECT_EQ(m_parent.m_states[1], ODS_SELECTED | ODS_FOCUS);
    SetFocus(nullptr);
    DestroyWindow(hButton);
}

TEST_F(CButtonTest, ABitmapButtonShowsTheImageOfItsState) {
    m_parent.m_bHandle = false;  // the request comes back to the button
    HWND hButton =
        MakeChild(m_parent, WC_BUTTON, 5, BS_OWNERDRAW | WS_TABSTOP, "", CRect(5, 5, 30, 30));
    CBitmapButton button;
    ASSERT_TRUE(button.SubclassWindow(hButton));
    ASSERT_TRUE(button.LoadBitmaps(1, 2, 3, 4));
    button.SizeToContent();
    CRect rc;
    button.GetClientRect(&rc);
    // The window was made 25 by 25; SizeToContent shrinks it to the 6 by 4 pixels of the image.
    EXPECT_EQ(rc, CRect(0, 0, 6, 4));

    EXPECT_EQ(AfxGetWindowPixel(button, 2, 2), kNormal);
    button.SetFocus();
    EXPECT_EQ(AfxGetWindowPixel(button, 2, 2), kFocused);
    button.SetState(TRUE);
    // The button still has the focus, so this also shows that the pressed image comes before the
    // focused one.
    EXPECT_EQ(AfxGetWindowPixel(button, 2, 2), kPressed);
    button.SetState(FALSE);
    // The focus goes first, so the disabled state is looked at alone.
    SetFocus(nullptr);
    button.EnableWindow(FALSE);
    EXPECT_EQ(AfxGetWindowPixel(button, 2, 2), kDisabled);
    button.DestroyWindow();
}

TEST_F(CButtonTest, AMissingStateImageFallsBackToTheNormalOne) {
    CBitmapButton button;
    // Without a normal image there is nothing to fall back on, so the load fails.
    EXPECT_FALSE(button.LoadBitmaps(99));
    // Here 0 means no image was asked for and 98 names one that does not exist. Neither fails the
    // load, since the normal image is there.
    ASSERT_TRUE(button.LoadBitmaps(1, 0, 98, 0));
    DRAWITEMSTRUCT dis = {};
    // Declared before the context, so the context that has it selected is destroyed first.
    CBitmap bitmap;
    bitmap.CreateBitmap(6, 4);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    dis.hDC = dc.GetSafeHdc();
    // Focused and disabled at once: neither image was loaded, so whichever state is tried first
    // ends at the normal one.
    dis.itemState = ODS_FOCUS | ODS_DISABLED;
    dis.rcItem = CRect(0, 0, 6, 4);
    button.DrawItem(&dis);
    EXPECT_EQ(bitmap.GetPixel(0, 0), kNormal);
}

TEST_F(CButtonTest, PushButtonsDrawTheirFaceAndTheDefaultOneAFrame) {
    HWND hPlain = MakeChild(m_parent, WC_BUTTON, 1, BS_PUSHBUTTON, "OK", CRect(0, 0, 30, 20));
    HWND hDefault = MakeChild(m_parent, WC_BUTTON, 2, BS_DEFPUSHBUTTON, "OK", CRect(30, 0, 60, 20));
    EXPECT_EQ(AfxGetWindowPixel(hPlain, 0, 0), GetSysColor(COLOR_3DLIGHT));
    // The default button has its frame in the corner pixel, where the plain one has its light
    // edge.
    EXPECT_EQ(AfxGetWindowPixel(hDefault, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(AfxGetWindowPixel(hPlain, 15, 2), GetSysColor(COLOR_BTNFACE));
    DestroyWindow(hPlain);
    DestroyWindow(hDefault);
}

}  // namespace
