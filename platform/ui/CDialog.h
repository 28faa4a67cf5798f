// CDialog: a dialog built from a numbered dialog template.
//
// The object names its template (looked up through the resource chain when
// the window is made) and its parent. Create builds a modeless dialog window
// with its controls (see DialogBuilder.h); DoModal builds one, runs it until
// EndDialog and destroys it. WM_INITDIALOG reaches OnInitDialog, whose base
// binds and fills the controls through DoDataExchange; the OK and Cancel
// commands (ids IDOK and IDCANCEL) reach OnOK and OnCancel.
//
// A dialog given no parent is owned by the application's main window, when
// there is one. The object does not own its parent. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/DialogTemplate.h"
#include "platform/base/Types.h"
#include "platform/ui/CWnd.h"

class CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Builds the modeless dialog of template nIDTemplate. Returns FALSE when
    // the object already has a window, there is no such template, or the
    // dialog cannot be built.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // The same from a template at hand (no initial items).
    BOOL CreateIndirect(const CDialogTemplate& tpl, CWnd* pParentWnd = nullptr);

    // Builds the dialog of the constructor's template, disables its owner,
    // shows the dialog and delivers messages until EndDialog is called; then
    // enables the owner again, destroys the dialog and returns EndDialog's
    // result. When the queue is empty the run asks the input source
    // (MessageQueue.h) for more; with none, or when it has no more, the run
    // ends and returns -1, as it does when the dialog cannot be built.
    virtual INT_PTR DoModal();
    // Makes DoModal build the dialog from tpl (not owned; it must outlive
    // the run) instead of the constructor's template number.
    void InitModalIndirect(const CDialogTemplate* pTemplate) { m_pIndirectTemplate = pTemplate; }
    // Ends the dialog with nResult: a modal run returns it; a modeless
    // dialog is hidden (the caller destroys it).
    void EndDialog(int nResult);
    // EndDialog's result; -1 before it was called.
    int GetDialogResult() const { return m_nModalResult; }

    // Binds and fills the controls (UpdateData(FALSE)). Returns TRUE, asking
    // for the focus to go to the first tab stop.
    virtual BOOL OnInitDialog();
    // Takes the data from the controls (UpdateData(TRUE)) and ends with IDOK;
    // stays open when the exchange fails.
    virtual void OnOK();
    // Ends with IDCANCEL.
    virtual void OnCancel();

    // Converts a rectangle in dialog units to pixels.
    void MapDialogRect(RECT* pRect) const;
    UINT GetTemplateID() const { return m_nIDTemplate; }

    // The help context of the dialog: its template number.
    UINT m_nIDHelp = 0;

protected:
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    // The owner a dialog with pParentWnd gets: its window, else the window
    // the person is working in (the main window's last active popup, so
    // that a box or a progress window belongs to the dialog that shows it),
    // else none.
    static HWND OwnerFor(CWnd* pParentWnd);

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;
    const CDialogTemplate* m_pIndirectTemplate = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    BOOL BuildWindow(const CDialogTemplate& tpl, const CDialogInit* pInit, HWND hOwner);
    void RunModalLoop();

    bool m_bInModalLoop = false;
    bool m_bEndRequested = false;
    int m_nModalResult = -1;
};

FERRY_END_EXPORTS
