// CExpFileDialog: the "Export To File" dialog, the first step of an export.
//
// An old-style save (or open) file dialog on the module's template 4028,
// which adds the range group to the common dialog's controls: "&All" or
// "&Currently selected records", the latter greyed when the host has no
// selection. The host runs it modally and then reads the path and the filter
// index from the base, and the range from ExportAll. Help and F1 ask the
// application for help topic 135109.
//
// The object owns nothing beyond its base's copies; the filter and the names
// are copied at construction. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CFileDialog.h"

// The help topic of the Export To File dialog.
#define HELP_TOPIC_EXPORT_FILE 135109u

class CExpFileDialog : public CFileDialog {
public:
    // The first five arguments go to the base. pParentWnd is not used: the
    // base gets no parent, so it is owned as a file dialog without one is.
    // bHasSelection is nonzero when the host has selected records to offer.
    CExpFileDialog(BOOL bOpenFileDialog, const char* pszDefExt = nullptr,
                   const char* pszFileName = nullptr,
                   DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                   const char* pszFilter = nullptr, CWnd* pParentWnd = nullptr,
                   int bHasSelection = 0);
    ~CExpFileDialog() override;

    // 1 when "&All" was chosen when the name was accepted; 0 for the
    // selected records, and 0 before the dialog ran or after Cancel.
    int ExportAll();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnHelp();
    // F1 (WM_COMMANDHELP): the same topic as the Help button. Returns TRUE.
    LRESULT OnSpecialCommandHelp(WPARAM wParam, LPARAM lParam);

    CButton m_btnAll;
    CButton m_btnSelected;
    int m_nRange;
    int m_bHasSelection;

    DECLARE_MESSAGE_MAP()
};

FERRY_END_EXPORTS
