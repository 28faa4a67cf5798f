/*
 * Extends the common file dialog with a choice between all records and the selected ones. The
 * constructor points the dialog at its own template, OnInitDialog sets the starting state of the
 * two buttons, and DoDataExchange carries the user's choice into m_nRange, where ExportAll reads
 * it after the dialog closes.
 */
#include "export/ExpFileDialog.h"

#include "module/ModuleEntry.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Messages.h"
#include "resources/ResourceIds.h"

BEGIN_MESSAGE_MAP(CExpFileDialog, CFileDialog)
ON_COMMAND(IDC_HELP_BUTTON, OnHelp)
ON_MESSAGE(WM_COMMANDHELP, OnSpecialCommandHelp)
END_MESSAGE_MAP()

CExpFileDialog::CExpFileDialog(BOOL bOpenFileDialog, const char* pszDefExt, const char* pszFileName,
                               DWORD dwFlags, const char* pszFilter, CWnd* /*pParentWnd*/,
                               int bHasSelection)
    : CFileDialog(bOpenFileDialog, pszDefExt, pszFileName, dwFlags, pszFilter, nullptr),
      m_nRange(-1),
      m_bHasSelection(bHasSelection) {
    // Without OFN_EXPLORER the template replaces the whole dialog; with it, Windows would treat
    // the template as a child added to the standard one.
    m_ofn.Flags &= ~OFN_EXPLORER;
    m_ofn.Flags |= OFN_ENABLETEMPLATE;
    m_ofn.hInstance = FerryGetResourceHandle();
    if (m_ofn.hInstance == nullptr) {
        // Not attached (a host that uses the classes without the module
        // entry): the built-in English set holds the template.
        m_ofn.hInstance = FerryGetEnglishResources();
    }
    m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_EXPORT_FILE);
}

CExpFileDialog::~CExpFileDialog() = default;

int CExpFileDialog::ExportAll() {
    return m_nRange == 0 ? 1 : 0;
}

void CExpFileDialog::DoDataExchange(CDataExchange* pDX) {
    CFileDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RANGE_ALL, m_btnAll);
    DDX_Control(pDX, IDC_RANGE_SELECTED, m_btnSelected);
    // On saving, m_nRange becomes 0 for the first button of the group, 1 for the second, and -1
    // when neither is checked.
    DDX_Radio(pDX, IDC_RANGE_ALL, m_nRange);
}

BOOL CExpFileDialog::OnInitDialog() {
    CFileDialog::OnInitDialog();  // with the range at -1 both buttons are cleared
    if (m_bHasSelection) {
        m_btnSelected.SetCheck(0);
    } else {
        m_btnSelected.EnableWindow(FALSE);
    }
    // Checks the button itself; m_nRange remains -1 until a later exchange saves the choice.
    m_btnAll.SetCheck(1);
    return TRUE;
}

void CExpFileDialog::OnHelp() {
    if (CWinApp* pApp = AfxGetApp()) {
        pApp->WinHelp(HELP_TOPIC_EXPORT_FILE, HELP_CONTEXT);
    }
}

LRESULT CExpFileDialog::OnSpecialCommandHelp(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    OnHelp();
    return TRUE;
}
