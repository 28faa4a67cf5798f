// Painting: when windows get WM_ERASEBKGND and WM_PAINT, in which order,
// and where their drawing lands in the top-level image.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/AfxWin.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

std::vector<UINT>* g_pOrder = nullptr;

// Paints its whole client in its colour and tries to paint far outside it
// too; records its id in the paint order.
class CPainter : public CWnd {
public:
    explicit CPainter(COLORREF cr) : m_cr(cr) {}
    COLORREF m_cr;
    int m_nPaints = 0;
    int m_nErases = 0;

protected:
    void OnPaint() {
        CPaintDC dc(this);
        ++m_nPaints;
        if (g_pOrder != nullptr) {
            g_pOrder->push_back(static_cast<UINT>(GetDlgCtrlID()));
        }
        dc.FillSolidRect(-1000, -1000, 3000, 3000, m_cr);
    }
    LRESULT OnEraseBkgnd(WPARAM, LPARAM) {
        ++m_nErases;
        return Default();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPainter, CWnd)
ON_WM_PAINT()
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
END_MESSAGE_MAP()

class PaintTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_pOrder = &m_order;
        ASSERT_TRUE(m_frame.CreateEx(0, WC_AFXWND, "", WS_POPUP | WS_VISIBLE,
                                     CRect(100, 100, 200, 160), nullptr, 0));
    }
    void TearDown() override {
        m_frame.DestroyWindow();
        g_pOrder = nullptr;
        UiTest::TearDown();
    }
    // A child made on the frame; creation order is z-order, the first on top.
    void MakePainter(CPainter& wnd, UINT nID, CRect rc) {
        ASSERT_TRUE(wnd.Create(WC_AFXWND, "", WS_CHILD | WS_VISIBLE, rc, &m_frame, nID));
    }

    std::vector<UINT> m_order;
    CPainter m_frame{kBlue};
};

TEST_F(PaintTest, AParentPaintsFirstThenItsChildrenFromTheBottomUp) {
    CPainter top(kRed), bottom(RGB(0, 255, 0));
    MakePainter(top, 1, CRect(10, 10, 40, 40));
    MakePainter(bottom, 2, CRect(30, 30, 60, 50));
    AfxPaintPendingWindows();
    EXPECT_EQ(m_order, (std::vector<UINT>{0, 2, 1}));
    // The overlap shows the top child.
    EXPECT_EQ(AfxGetWindowPixel(m_frame, 35, 35), kRed);
    EXPECT_EQ(AfxGetWindowPixel(m_frame, 50, 45), RGB(0, 255, 0));
    EXPECT_EQ(AfxGetWindowPixel(m_frame, 5, 5), kBlue);
    top.DestroyWindow();
    bottom.DestroyWindow();
}

TEST_F(PaintTest, AChildPaintsOnlyInsideItselfAndItsParent) {
    CPainter child(kRed);
    // It reaches past the frame's right edge (the frame is 100 wide).
    MakePainter(child, 1, CRect(80, 10, 150, 20));
    AfxPaintPendingWindows();
    EXPECT_EQ(AfxGetWindowPixel(m_frame, 79, 15), kBlue);
    EXPECT_EQ(AfxGetWindowPixel(m_frame, 99, 15), kRed);
    EXPECT_EQ(AfxGetWindowPixel(m_frame, 85, 20), kBlue);
    EXPECT_EQ(AfxGetWindowPixel(child, 0, 0), kRed);
    EXPECT_EQ(AfxGetWindowPixel(child, 0, 10), CLR_INVALID);  // below the child
    child.DestroyWindow();
}

TEST_F(PaintTest, RepaintingTheParentRepaintsTheChildrenOverTheArea) {
    CPainter child(kRed);
    MakePainter(child, 1, CRect(10, 10, 20, 20));
    AfxPaintPendingWindows();
    m_order.clear();
    CRect rc(0, 0, 15, 15);
    m_frame.InvalidateRect(&rc);
    AfxPaintPendingWindows();
    EXPECT_EQ(m_order, (std::vector<UINT>{0, 1}));
    EXPECT_EQ(AfxGetWindowPixel(m_frame, 12, 12), kRed);
    // Outside the child nothing asks it again.
    m_order.clear();
    rc = CRect(50, 50, 60, 60);
    m_frame.InvalidateRect(&rc);
    AfxPaintPendingWindows();
    EXPECT_EQ(m_order, std::vector<UINT>{0});
    child.DestroyWindow();
}

TEST_F(PaintTest, APaintDrawsOnlyInsideTheUpdateArea) {
    AfxPaintPendingWindows();
    m_frame.m_cr = kRed;
    CRect rc(50, 20, 60, 30);
    m_frame.InvalidateRect(&rc);
    AfxPaintPendingWindows();
    EXPECT_EQ(AfxGetWindowPixel(m_frame, 55, 25), kRed);
    EXPECT_EQ(AfxGetWindowPixel(m_frame, 60, 25), kBlue);
    EXPECT_EQ(AfxGetWindowPixel(m_frame, 5, 5), kBlue);
}

TEST_F(PaintTest, EraseComesBeforePaintOnlyWhenAsked) {
    AfxPaintPendingWindows();
    int nErases = m_frame.m_nErases;
    EXPECT_GE(nErases, 1);
    m_frame.InvalidateRect(nullptr, FALSE);
    m_frame.UpdateWindow();
    EXPECT_EQ(m_frame.m_nErases, nErases);
    m_frame.RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(m_frame.m_nErases, nErases + 1);
    EXPECT_EQ(AfxPaintPendingWindows(), 0);  // nothing left
}

TEST_F(PaintTest, HidingAChildShowsTheParentAgain) {
    CPainter child(kRed);
    MakePainter(child, 1, CRect(10, 10, 20, 20));
    AfxPaintPendingWindows();
    child.ShowWindow(SW_HIDE);
    AfxPaintPendingWindows();
    EXPECT_EQ(AfxGetWindowPixel(m_frame, 12, 12), kBlue);
    child.DestroyWindow();
}

TEST_F(PaintTest, HiddenWindowsAreNotPainted) {
    m_frame.ShowWindow(SW_HIDE);
    int nPaints = m_frame.m_nPaints;
    EXPECT_EQ(AfxPaintPendingWindows(), 0);
    EXPECT_EQ(m_frame.m_nPaints, nPaints);
}

TEST_F(PaintTest, AScreenshotIsAPngFile) {
    std::string strPath = std::string(FERRY_BINARY_DIR) + "/paint-test.png";
    ASSERT_TRUE(AfxSaveWindowImage(m_frame, strPath.c_str()));
    FILE* pFile = fopen(strPath.c_str(), "rb");
    ASSERT_NE(pFile, nullptr);
    unsigned char abSignature[8] = {};
    EXPECT_EQ(fread(abSignature, 1, 8, pFile), 8u);
    fclose(pFile);
    EXPECT_EQ(abSignature[1], 'P');
    CString strReason;
    EXPECT_FALSE(AfxSaveWindowImage(m_frame, "/no/such/folder/x.png", &strReason));
    EXPECT_FALSE(strReason.IsEmpty());
}

// A dialog-like window whose controls hear of colour changes.
TEST_F(PaintTest, ChangingASystemColourTellsEveryWindowAndRepaintsInIt) {
    CDialogTemplate tpl;
    tpl.m_nWidth = 40;
    tpl.m_nHeight = 20;
    tpl.m_dwStyle = WS_POPUP | WS_VISIBLE;
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(tpl));
    CRecordingWnd child;
    ASSERT_TRUE(child.Create(WC_AFXWND, "", WS_CHILD, CRect(0, 0, 5, 5), &dlg, 7));
    AfxPaintPendingWindows();
    EXPECT_EQ(AfxGetWindowPixel(dlg, 30, 10), GetSysColor(COLOR_BTNFACE));

    const int anIndex[] = {COLOR_BTNFACE};
    const COLORREF acrNew[] = {RGB(10, 20, 30)};
    child.m_messages.clear();
    ASSERT_TRUE(SetSysColors(1, anIndex, acrNew));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(10, 20, 30));
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE)->m_crColour, RGB(10, 20, 30));
    EXPECT_EQ(child.m_messages, std::vector<UINT>{WM_SYSCOLORCHANGE});
    dlg.Invalidate();
    EXPECT_EQ(AfxGetWindowPixel(dlg, 30, 10), RGB(10, 20, 30));

    ResetSysColorsForTesting();
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_FALSE(SetSysColors(1, nullptr, acrNew));
    child.DestroyWindow();
    dlg.DestroyWindow();
}

}  // namespace
