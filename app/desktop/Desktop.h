// CDesktop: the command's dialogs in real windows on the user's desktop.
//
// A command that shows dialogs makes one after its terminal interface. Open
// decides, from --gui and --no-gui, whether standard input is a terminal and
// whether a display is named, if the dialogs go on the desktop; when they do
// it opens the live display (the modal runs then wait for the person) and
// shows the module's messages as message-box windows. Otherwise nothing of
// the display is touched and the command drives its dialogs itself, as
// headless. One thread.
#pragma once

#include <memory>
#include <vector>

#include "app/Commands.h"
#include "platform/base/CString.h"
#include "platform/ui/DialogMessageBox.h"
#include "platform/ui/display/LiveDisplay.h"

class CDesktop : public CMessageBoxHandler {
public:
    CDesktop();
    ~CDesktop() override;
    CDesktop(const CDesktop&) = delete;
    CDesktop& operator=(const CDesktop&) = delete;

    // Returns ExitOK, with IsActive telling whether the desktop is in use; or
    // ExitFailed when --gui was given and no display can be opened (the
    // reason is reported).
    int Open(const CGlobalRequest& global);
    bool IsActive() const { return m_bActive; }
    // Whether Open would try the desktop for these options (touches nothing).
    static bool IsWanted(const CGlobalRequest& global);

    int Show(const CString& strText, UINT nType) override;

    // While pListener is set (null: none; not owned), the module's
    // table-full message (string 4010) is told to it as an error instead of
    // a box of its own: the outcome box (OutcomeBox.h) shows it together with
    // what the command adds (what was saved, how to raise the limit).
    void SetMessageListener(IReportListener* pListener) { m_pMessageListener = pListener; }

private:
    bool m_bActive = false;
    CLiveDisplay m_display;
    std::unique_ptr<CDialogMessageBox> m_pBoxes;
    CMessageBoxHandler* m_pPrevious = nullptr;
    IReportListener* m_pMessageListener = nullptr;
};
