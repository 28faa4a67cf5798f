/*
 * Gives template dialogs optional centring and a help topic. The Help button and F1 both end in
 * OnHelp, which hands the topic to the application.
 */
#include "host/KestrelUI.h"

#include "platform/ui/CWinApp.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WinDef.h"

BEGIN_MESSAGE_MAP(CBaseDialog, CDialog)
ON_COMMAND(ID_HELP, OnHelp)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CBaseDialog::CBaseDialog(UINT nIDTemplate, CWnd* pParent, int nFlag1, int nFlag2)
    : CDialog(nIDTemplate, pParent), m_nHostFlag1(nFlag1), m_nHostFlag2(nFlag2) {}

CBaseDialog::~CBaseDialog() = default;

BOOL CBaseDialog::OnInitDialog() {
    BOOL bResult = CDialog::OnInitDialog();
    if (m_nHostFlag1 != 0) {
        CenterWindow();
    }
    return bResult;
}

void CBaseDialog::OnHelp() {
    if (CWinApp* pApp = AfxGetApp()) {
        pApp->WinHelp(HID_BASE_RESOURCE + m_nIDHelp, HELP_CONTEXT);
    }
}

LRESULT CBaseDialog::OnCommandHelp(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    // The TRUE below reports F1 as handled even when OnHelp found no application object.
    OnHelp();
    return TRUE;
}
