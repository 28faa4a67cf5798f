// Dialog data exchange: binding a dialog's controls to its member objects and
// moving values between controls and members.
//
// UpdateData builds one CDataExchange and passes it to DoDataExchange, whose
// DDX_ calls each handle one control by id. A control that is missing marks
// the exchange failed (the class library would throw; here UpdateData returns
// FALSE) and the remaining calls still run. The exchange refers to the dialog;
// it owns nothing. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/ui/WinDef.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    // TRUE: from the controls into the members; FALSE: the other way.
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The handle of the dialog's control nIDC; null, with the exchange marked
    // failed, when there is none.
    HWND PrepareCtrl(int nIDC);
    void Fail() { m_bFailed = TRUE; }
    BOOL HasFailed() const { return m_bFailed; }

private:
    BOOL m_bFailed = FALSE;
};

// Binds rControl to control nIDC (SubclassWindow) the first time; a control
// already bound is left alone. Fails the exchange when the control is missing
// or another object is already attached to it.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// Moves a text between control nIDC and strValue.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& strValue);
// Moves the choice of a radio group between its buttons and nValue: the
// group starts at control nIDC and runs over the following radio buttons up
// to the next control with WS_GROUP. Saving stores the 0-based index of the
// checked button, -1 when none is; loading checks button nValue and clears
// the others (-1, or an index past the group, clears them all).
void DDX_Radio(CDataExchange* pDX, int nIDC, int& nValue);
// Moves a combo box's or list box's selected index (-1: none).
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& nIndex);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& nIndex);

FERRY_END_EXPORTS
