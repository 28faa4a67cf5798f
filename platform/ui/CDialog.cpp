/*
 * Builds a dialog window from a template and runs it either modeless or in a nested message loop.
 * Create, CreateIndirect and DoModal all go through BuildWindow, which resets the end state before
 * the window is made, so an EndDialog call during the build is not lost. In a modal run EndDialog
 * just records the result and a flag; the loop sees the flag, and DoModal then enables the owner,
 * destroys the window and returns the result.
 */
#include "platform/ui/CDialog.h"

#include "platform/base/Resource.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowManager.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

HWND CDialog::OwnerFor(CWnd* pParentWnd) {
    // A parent object that has no window yet counts as no parent.
    if (pParentWnd != nullptr && pParentWnd->GetSafeHwnd() != nullptr) {
        return pParentWnd->GetSafeHwnd();
    }
    CWnd* pMain = AfxGetMainWnd();
    return pMain != nullptr ? ::GetLastActivePopup(pMain->GetSafeHwnd()) : nullptr;
}

BOOL CDialog::BuildWindow(const CDialogTemplate& tpl, const CDialogInit* pInit, HWND hOwner) {
    m_bEndRequested = false;
    m_nModalResult = -1;
    return CreateDialogFromTemplate(tpl, pInit, hOwner, this) != nullptr;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    const CDialogTemplate* pTemplate = AfxFindDialogTemplate(nIDTemplate);
    if (pTemplate == nullptr) {
        return FALSE;
    }
    m_nIDTemplate = nIDTemplate;
    // A help number set earlier, by the constructor or the caller, is kept.
    if (m_nIDHelp == 0) {
        m_nIDHelp = nIDTemplate;
    }
    m_pParentWnd = pParentWnd;
    return BuildWindow(*pTemplate, AfxFindDialogInit(nIDTemplate), OwnerFor(pParentWnd));
}

BOOL CDialog::CreateIndirect(const CDialogTemplate& tpl, CWnd* pParentWnd) {
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    m_pParentWnd = pParentWnd;
    return BuildWindow(tpl, nullptr, OwnerFor(pParentWnd));
}

INT_PTR CDialog::DoModal() {
    if (m_hWnd != nullptr || m_bInModalLoop) {
        return -1;
    }
    const CDialogTemplate* pTemplate =
        m_pIndirectTemplate != nullptr ? m_pIndirectTemplate : AfxFindDialogTemplate(m_nIDTemplate);
    if (pTemplate == nullptr) {
        return -1;
    }
    HWND hOwner = OwnerFor(m_pParentWnd);
    // The control the person was in gets the focus back when the dialog
    // goes, as the owner becomes the active window again.
    const HWND hFocusBefore = ::GetFocus();
    // An owner that was already disabled is left alone, so a nested dialog does not enable a
    // window that an outer one disabled.
    bool bOwnerDisabled = false;
    if (hOwner != nullptr && ::IsWindowEnabled(hOwner)) {
        ::EnableWindow(hOwner, FALSE);
        bOwnerDisabled = true;
    }

    // Set before the build, so that an EndDialog from OnInitDialog leaves the window to this
    // function, and a second DoModal on the object returns -1.
    m_bInModalLoop = true;
    const CDialogInit* pInit =
        m_pIndirectTemplate != nullptr ? nullptr : AfxFindDialogInit(m_nIDTemplate);
    if (BuildWindow(*pTemplate, pInit, hOwner)) {
        // OnInitDialog may have ended the dialog already; it is then not shown and the loop
        // returns at once.
        if (!m_bEndRequested) {
            ShowWindow(SW_SHOW);
        }
        RunModalLoop();
    }
    m_bInModalLoop = false;

    // The owner comes back before the dialog goes, so it is never left
    // disabled with nothing in front of it.
    if (bOwnerDisabled) {
        ::EnableWindow(hOwner, TRUE);
    }
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
    if (hFocusBefore != nullptr && ::IsWindow(hFocusBefore) && ::IsWindowVisible(hFocusBefore) &&
        CWindowManager::Get().IsEnabledForInput(hFocusBefore)) {
        ::SetFocus(hFocusBefore);
    }
    // The loop also ends when the window is destroyed or the input runs out; without an EndDialog
    // call the result is -1.
    return m_bEndRequested ? m_nModalResult : -1;
}

void CDialog::RunModalLoop() {
    // The flag is tested after each message, so messages queued behind the one that ended the
    // dialog stay in the queue.
    while (!m_bEndRequested && m_hWnd != nullptr) {
        MSG msg;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessage(&msg);
            continue;
        }
        // The queue is idle: paint what is due, then the timers that are due,
        // before waiting for input.
        AfxPaintPendingWindows();
        // Painting runs handlers that may end the dialog or post messages, so both are checked
        // again before the input source is asked.
        if (m_bEndRequested || m_hWnd == nullptr || GetQueuedMessageCount() > 0 ||
            PostDueTimers() > 0) {
            continue;
        }
        // An input source that says it gave something but queued nothing
        // would keep the run waiting for ever.
        CInputSource* pSource = GetInputSource();
        if (pSource == nullptr || !pSource->PostNextInput() || GetQueuedMessageCount() == 0) {
            break;
        }
    }
}

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    m_bEndRequested = true;
    // A modal dialog is left for DoModal to destroy.
    if (!m_bInModalLoop && m_hWnd != nullptr) {
        ShowWindow(SW_HIDE);
    }
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::MapDialogRect(RECT* pRect) const {
    MapDialogUnits(pRect);
}

LRESULT CDialog::HandleInitDialog(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    return OnInitDialog();
}
