/*
 * Moves text between a dialog's controls and members and binds CWnd members to controls, in the
 * direction m_bSaveAndValidate gives. PrepareCtrl finds each control and marks the exchange failed
 * when it is missing.
 */
#include "platform/ui/DataExchange.h"

#include "platform/ui/CWnd.h"
#include "platform/ui/WindowApi.h"

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND hCtrl = m_pDlgWnd != nullptr ? ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC) : nullptr;
    if (hCtrl == nullptr) {
        Fail();
    }
    return hCtrl;
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // A control already bound is skipped, so repeated exchanges bind once; SubclassWindow would
    // refuse it and fail the exchange.
    if (pDX == nullptr || rControl.GetSafeHwnd() != nullptr) {
        return;
    }
    HWND hCtrl = pDX->PrepareCtrl(nIDC);
    if (hCtrl != nullptr && !rControl.SubclassWindow(hCtrl)) {
        pDX->Fail();
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& strValue) {
    if (pDX == nullptr) {
        return;
    }
    HWND hCtrl = pDX->PrepareCtrl(nIDC);
    if (hCtrl == nullptr) {
        return;
    }
    CWnd* pCtrl = CWnd::FromHandle(hCtrl);
    if (pDX->m_bSaveAndValidate) {
        pCtrl->GetWindowText(strValue);
    } else {
        pCtrl->SetWindowText(strValue);
    }
}
