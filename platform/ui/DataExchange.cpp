/*
 * Runs one pass of dialog data exchange, with m_bSaveAndValidate choosing the direction in the
 * value functions. Each of them gets its control through PrepareCtrl, which records a missing
 * dialog or control as a failure in the exchange; the function then returns with the caller's
 * variable unchanged. Values travel as window text or as button, combo box and list box messages.
 */
#include "platform/ui/DataExchange.h"

#include "platform/ui/CWnd.h"
#include "platform/ui/ControlMessages.h"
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
    // A control that is already bound returns before PrepareCtrl, so repeating the exchange
    // neither subclasses it twice nor marks a failure.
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

void DDX_Radio(CDataExchange* pDX, int nIDC, int& nValue) {
    if (pDX == nullptr) {
        return;
    }
    HWND hButton = pDX->PrepareCtrl(nIDC);
    if (hButton == nullptr) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        // Doubles as the mark for "none found yet": the nValue < 0 test below keeps the first
        // checked button if several are checked.
        nValue = -1;
    }
    int nIndex = 0;
    for (HWND h = hButton; h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        // The first button may carry WS_GROUP itself, so it is exempt from the end test.
        if (h != hButton && (::GetWindowLongPtr(h, GWL_STYLE) & WS_GROUP)) {
            break;
        }
        // Other controls in the group use up no index: radio, label, radio gives 0 and 1.
        if (!(::SendMessage(h, WM_GETDLGCODE) & DLGC_RADIOBUTTON)) {
            continue;
        }
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessage(h, BM_GETCHECK) == BST_CHECKED && nValue < 0) {
                nValue = nIndex;
            }
        } else {
            ::SendMessage(h, BM_SETCHECK, nIndex == nValue ? BST_CHECKED : BST_UNCHECKED);
        }
        ++nIndex;
    }
}

namespace {

// Combo and list boxes differ here in their message numbers alone. An index of -1 goes through
// INT_PTR, so it reaches WPARAM sign-extended.
void IndexExchange(CDataExchange* pDX, int nIDC, int& nIndex, UINT nGet, UINT nSet) {
    if (pDX == nullptr) {
        return;
    }
    HWND hCtrl = pDX->PrepareCtrl(nIDC);
    if (hCtrl == nullptr) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        nIndex = static_cast<int>(::SendMessage(hCtrl, nGet));
    } else {
        ::SendMessage(hCtrl, nSet, static_cast<WPARAM>(static_cast<INT_PTR>(nIndex)));
    }
}

}  // namespace

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& nIndex) {
    IndexExchange(pDX, nIDC, nIndex, CB_GETCURSEL, CB_SETCURSEL);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& nIndex) {
    IndexExchange(pDX, nIDC, nIndex, LB_GETCURSEL, LB_SETCURSEL);
}
