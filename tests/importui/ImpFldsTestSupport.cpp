/*
 * Sets up the settings store and main window that an import dialog needs, and turns test steps
 * into scripted mouse input. Steps are queued before DoModal and run inside the modal loop, so the
 * helpers that take a dialog look its controls up by resource id while its window exists. List
 * contents are read back from the list boxes themselves, so a test compares what the dialog shows.
 */
#include "tests/importui/ImpFldsTestSupport.h"

#include "import/ImportTypes.h"
#include "platform/ui/AfxWin.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WindowApi.h"
#include "resources/ResourceIds.h"

BOOL CMemorySettings::Read(const CString& strSection, const CString& strKey,
                           CString& strValue) const {
    // Section and key join into one map key, such as "Memo Pad/1_ImportOrder"; tests seed and
    // check m_values in that form.
    auto it = m_values.find(std::string(strSection) + "/" + strKey.GetString());
    if (it == m_values.end()) {
        // strValue keeps the caller's content when the key is absent.
        return FALSE;
    }
    strValue = it->second.c_str();
    return TRUE;
}

BOOL CMemorySettings::Write(const CString& strSection, const CString& strKey,
                            const CString& strValue) {
    m_values[std::string(strSection) + "/" + strKey.GetString()] = strValue.GetString();
    return TRUE;
}

void ImpFldsTest::SetUp() {
    AfxPumpMessages();
    SetSettingsStore(&m_store);
    ASSERT_TRUE(m_mainWnd.CreateMainWindow("test"));
    m_mainWnd.SetCurrentUser(1);
    m_app.m_pMainWnd = &m_mainWnd;
}

void ImpFldsTest::TearDown() {
    // Withdrawn here because m_store is a member and dies with the fixture, after TearDown.
    SetSettingsStore(nullptr);
    m_app.m_pMainWnd = nullptr;
    AfxPumpMessages();
    // A drag that was never released would still hold the mouse capture.
    EXPECT_EQ(nullptr, GetCapture());
}

INT_PTR ImpFldsTest::Run(CDialog& dlg, const std::vector<std::function<void()>>& steps) {
    for (const auto& step : steps) {
        m_input.Then(step);
    }
    return dlg.DoModal();
}

void ImpFldsTest::ClickButton(CWnd& dlg, int nID) {
    m_input.Click(::GetDlgItem(dlg.GetSafeHwnd(), nID));
}

namespace {

CPoint RowPoint(HWND hList, int nRow, int x) {
    RECT rc{};
    ::SendMessage(hList, LB_GETITEMRECT, nRow, reinterpret_cast<LPARAM>(&rc));
    // Halfway down the row: top 20 and bottom 36 give y 28. The rectangle reflects the list's
    // scroll position at the time of the call.
    return CPoint(x, (rc.top + rc.bottom) / 2);
}

}  // namespace

void ImpFldsTest::DragRow(CWnd& dlg, int nFrom, int nTo) {
    HWND hList = ::GetDlgItem(dlg.GetSafeHwnd(), IDC_FIELD_LIST);
    m_input.Press(hList, RowPoint(hList, nFrom, 40));
    const int nStep = nTo > nFrom ? 1 : -1;
    // From 0 to 2 this moves over row 1, then row 2; from 2 to 0 the step is -1. Equal rows give
    // no move at all.
    for (int i = nFrom; i != nTo; i += nStep) {
        m_input.MoveTo(hList, RowPoint(hList, i + nStep, 40));
    }
    m_input.Release(hList, RowPoint(hList, nTo, 40));
    // Keeps a following click from pairing with this one as a double click.
    m_input.AdvanceClock(GetDoubleClickTime() + 1);
}

void ImpFldsTest::ClickCheck(CWnd& dlg, int nRow) {
    HWND hList = ::GetDlgItem(dlg.GetSafeHwnd(), IDC_FIELD_LIST);
    m_input.Click(hList, RowPoint(hList, nRow, 8));
    m_input.AdvanceClock(GetDoubleClickTime() + 1);
}

void ImpFldsTest::ScrollTo(CWnd& dlg, int nTop) {
    ::SendDlgItemMessage(dlg.GetSafeHwnd(), IDC_DATA_LIST, LB_SETTOPINDEX, nTop, 0);
    // LB_SETTOPINDEX is sent, not posted, so it leaves nothing in the queue for the run to go on
    // with.
    Idle(dlg);
}

void ImpFldsTest::Idle(CWnd& dlg) {
    dlg.PostMessage(WM_NULL, 0, 0);
}

std::vector<std::string> ImpFldsTest::DataRows(CWnd& dlg) {
    std::vector<std::string> rows;
    HWND hList = ::GetDlgItem(dlg.GetSafeHwnd(), IDC_DATA_LIST);
    const int nCount = static_cast<int>(::SendMessage(hList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        char szText[1024] = "";
        ::SendMessage(hList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(szText));
        rows.emplace_back(szText);
    }
    return rows;
}

std::vector<std::string> ImpFldsTest::FieldRows(CWnd& dlg) {
    std::vector<std::string> rows;
    HWND hList = ::GetDlgItem(dlg.GetSafeHwnd(), IDC_FIELD_LIST);
    const int nCount = static_cast<int>(::SendMessage(hList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        const auto* pField =
            reinterpret_cast<const ImportFlds*>(::SendMessage(hList, LB_GETITEMDATA, i, 0));
        // An empty row still adds an entry, which keeps vector indexes equal to row numbers.
        rows.emplace_back(pField != nullptr ? Bytes(pField->m_strLabel) : std::string());
    }
    return rows;
}

std::string ImpFldsTest::Text(CWnd& dlg, int nID) {
    char szText[256] = "";
    ::GetDlgItemText(dlg.GetSafeHwnd(), nID, szText, sizeof szText);
    return szText;
}
