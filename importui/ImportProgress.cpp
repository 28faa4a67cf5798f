#include "importui/ImportProgress.h"

#include "platform/ui/MessageQueue.h"
#include "platform/ui/WindowApi.h"
#include "resources/ResourceIds.h"

namespace {

// How often the window is painted and its input taken during the write: a
// person sees the number move, and the write is not slowed by the drawing.
constexpr std::chrono::milliseconds kPaintInterval(100);

}  // namespace

CImportProgress::~CImportProgress() {
    if (GetSafeHwnd() != nullptr) {
        DestroyWindow();
    }
}

BOOL CImportProgress::Open(CWnd* pOwner, IJobProgress* pNext) {
    m_pNext = pNext;
    if (!Create(IDD_IMPORT_PROGRESS, pOwner)) {
        return FALSE;
    }
    CenterWindow();
    ShowWindow(SW_SHOW);
    UpdateWindow();
    m_nextPaint = std::chrono::steady_clock::now();
    return TRUE;
}

void CImportProgress::OnProgress(JobPhase nPhase, long long nDone, long long nTotal) {
    if (nPhase == JobImporting && GetSafeHwnd() != nullptr) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= m_nextPaint || nDone >= nTotal) {
            m_nextPaint = now + kPaintInterval;
            UpdateWindow();
            AfxPumpPendingInput();
        }
    }
    if (m_pNext != nullptr) {
        m_pNext->OnProgress(nPhase, nDone, nTotal);
    }
}

void CImportProgress::OnPhaseEnd(JobPhase nPhase) {
    if (m_pNext != nullptr) {
        m_pNext->OnPhaseEnd(nPhase);
    }
}

void CImportProgress::OnMessage() {
    if (m_pNext != nullptr) {
        m_pNext->OnMessage();
    }
}

void CImportProgress::OnCancel() {
    m_bCancelled = true;
    // Said at once: the write stops at the next record.
    if (CWnd* pButton = GetDlgItem(IDCANCEL)) {
        pButton->EnableWindow(FALSE);
    }
    CString strStopping;
    if (strStopping.LoadString(IDS_IMPORT_STOPPING)) {
        SetDlgItemText(IDC_PROGRESS_LABEL, strStopping);
    }
    UpdateWindow();
}
