// CBaseDialog: the host's base of every dialog it runs from a template.
//
// It behaves as CDialog on its template, with two host flags: a nonzero first
// flag centres the dialog over its owner (or the screen) when it opens; the
// second is kept for the host and changes nothing. Its message map serves the
// Help button (ID_HELP) and F1 (WM_COMMANDHELP) by asking the application for
// the dialog's help topic, HID_BASE_RESOURCE plus m_nIDHelp (the template
// number), as a context topic. Derived dialogs chain their maps to this one
// and call CBaseDialog::OnInitDialog first. The dialog owns nothing beyond
// CDialog's. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CWnd.h"

class CBaseDialog : public CDialog {
public:
    CBaseDialog(UINT nIDTemplate, CWnd* pParent, int nFlag1, int nFlag2);
    ~CBaseDialog() override;

    // CDialog's initialisation (the controls are bound), then the centring
    // the first flag asks for. Returns CDialog's result.
    BOOL OnInitDialog() override;

    int GetHostFlag1() const { return m_nHostFlag1; }
    int GetHostFlag2() const { return m_nHostFlag2; }

protected:
    // Shows the dialog's help topic through the application; nothing when
    // there is no application object.
    void OnHelp();
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);

    int m_nHostFlag1;
    int m_nHostFlag2;

    DECLARE_MESSAGE_MAP()
};

FERRY_END_EXPORTS
