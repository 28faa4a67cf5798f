// Shared pieces of the window-model tests: a fixture that checks each test
// leaves no window and no queued message behind, and a window that records
// the messages it gets.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/AfxWin.h"
#include "platform/ui/WindowManager.h"
#include "tests/support/TestSupport.h"

class UiTest : public testing::Test {
protected:
    void SetUp() override {
        m_nWindowsBefore = CWindowManager::Get().GetWindowCount();
        AfxPumpMessages();
    }
    void TearDown() override {
        AfxPumpMessages();
        EXPECT_EQ(CWindowManager::Get().GetWindowCount(), m_nWindowsBefore)
            << "the test left windows behind";
        EXPECT_EQ(GetQueuedMessageCount(), 0);
        EXPECT_EQ(GetFocus(), nullptr);
        EXPECT_EQ(GetCapture(), nullptr);
    }

    // A plain top-level window of the test's own.
    static HWND MakeFrame(const char* pszText = "frame") {
        return CreateWindowEx(0, WC_AFXWND, pszText, WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr,
                              0);
    }
    static HWND MakeChild(HWND hParent, const char* pszClass, UINT nID, DWORD dwStyle = 0,
                          const char* pszText = "", CRect rc = CRect(0, 0, 50, 20)) {
        return CreateWindowEx(0, pszClass, pszText, WS_CHILD | WS_VISIBLE | dwStyle, rc.left,
                              rc.top, rc.Width(), rc.Height(), hParent, nID);
    }

private:
    int m_nWindowsBefore = 0;
};

// A window that records every message its map sees, in order.
class CRecordingWnd : public CWnd {
public:
    std::vector<UINT> m_messages;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
        m_messages.push_back(nMsg);
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }
};

inline LPARAM PointParam(int x, int y) {
    return MAKELPARAM(x, y);
}
