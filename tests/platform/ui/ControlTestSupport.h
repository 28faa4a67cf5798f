// Shared pieces of the control tests: a dialog built from a template of the
// test's own, shown on the screen, with the notifications it gets recorded,
// and an input driver through which the test plays the user.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Resource.h"
#include "platform/ui/AfxWin.h"
#include "platform/ui/InputDriver.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/TestSupport.h"

inline CDialogItemTemplate ControlItem(UINT nID, DialogItemKind nKind, DWORD dwStyle,
                                       const char* pszText, int x, int y, int cx, int cy) {
    CDialogItemTemplate item;
    item.m_nID = nID;
    item.m_nKind = nKind;
    item.m_dwStyle = WS_CHILD | WS_VISIBLE | dwStyle;
    item.m_strText = pszText;
    item.m_nX = x;
    item.m_nY = y;
    item.m_nWidth = cx;
    item.m_nHeight = cy;
    return item;
}

inline CDialogTemplate ControlTemplate(int cx = 200, int cy = 150) {
    CDialogTemplate tpl;
    tpl.m_strCaption = "Controls";
    tpl.m_nWidth = cx;
    tpl.m_nHeight = cy;
    tpl.m_strFontName = "MS Sans Serif";
    tpl.m_dwStyle = WS_POPUP | WS_CAPTION | DS_SETFONT;
    return tpl;
}

// One notification as the dialog got it.
struct CNotice {
    UINT nMsg;
    UINT nID;
    UINT nCode;
    bool operator==(const CNotice&) const = default;
};

// A dialog that records the WM_COMMAND, WM_VSCROLL and WM_HSCROLL it gets.
class CRecordingDialog : public CDialog {
public:
    std::vector<CNotice> m_notices;
    std::vector<UINT> m_commands;  // ids of WM_COMMAND with BN_CLICKED

    // The notices of one control, codes only.
    std::vector<UINT> CodesOf(UINT nID) const {
        std::vector<UINT> codes;
        for (const CNotice& n : m_notices) {
            if (n.nMsg == WM_COMMAND && n.nID == nID) {
                codes.push_back(n.nCode);
            }
        }
        return codes;
    }

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
        if (nMsg == WM_COMMAND) {
            m_notices.push_back({nMsg, LOWORD(wParam), HIWORD(wParam)});
            if (HIWORD(wParam) == BN_CLICKED) {
                m_commands.push_back(LOWORD(wParam));
            }
        } else if (nMsg == WM_VSCROLL || nMsg == WM_HSCROLL) {
            m_notices.push_back({nMsg, static_cast<UINT>(GetDlgCtrlIDOf(lParam)), LOWORD(wParam)});
        }
        return CDialog::WindowProc(nMsg, wParam, lParam);
    }
    // OK and Cancel are only recorded; the dialog stays open.
    void OnOK() override {}
    void OnCancel() override {}

private:
    static int GetDlgCtrlIDOf(LPARAM lParam) {
        return ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
    }
};

class ControlTest : public UiTest {
protected:
    static constexpr UINT kTemplateID = 61500;

    ControlTest() : m_module("control-test") {}

    void SetUp() override {
        UiTest::SetUp();
        AfxAddResourceSource(&m_module);
    }
    void TearDown() override {
        ::DestroyWindow(m_hDialog);
        AfxRemoveResourceSource(&m_module);
        UiTest::TearDown();
    }

    // Builds the dialog of tpl (with initial items from pInit) into dlg and
    // shows it at the screen's corner, in place of the one open before.
    void Open(CDialog& dlg, CDialogTemplate tpl, const CDialogInit* pInit = nullptr) {
        ::DestroyWindow(m_hDialog);
        m_module.SetDialogTemplate(kTemplateID, tpl);
        if (pInit != nullptr) {
            m_module.SetDialogInit(kTemplateID, *pInit);
        }
        ASSERT_TRUE(dlg.Create(kTemplateID));
        dlg.ShowWindow(SW_SHOW);
        m_hDialog = dlg.GetSafeHwnd();
    }
    void Open(CDialogTemplate tpl, const CDialogInit* pInit = nullptr) { Open(m_dlg, tpl, pInit); }

    HWND Ctl(UINT nID) const { return ::GetDlgItem(m_hDialog, static_cast<int>(nID)); }

    CResourceModule m_module;
    CRecordingDialog m_dlg;
    // The dialog open now; a handle, since the object may be the test's own.
    HWND m_hDialog = nullptr;
    CInputDriver m_input;
};
