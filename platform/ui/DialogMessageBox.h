// CDialogMessageBox: the message-box handler for live use, which shows each
// box as a real dialog: the icon the type asks for, the text word-wrapped,
// and the type's buttons in a centred row, the default one marked and
// focused.
//
// While it exists it is the installed handler (the previous one comes back
// when it is destroyed). Each box runs modally over the window the person is
// working in (the main window's last active popup, see CDialog), centred on
// it. A box closed without a button (the frame's close box or Escape)
// answers Cancel when it has a Cancel button, OK when OK is its only button
// and No when it has No; otherwise the close is refused. When the run ends with no answer
// (the input source has nothing more to give), the box answers with its
// default button and the text goes to standard error, so it is not lost.
// UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/ui/MessageBox.h"

class CDialogMessageBox : public CMessageBoxHandler {
public:
    // pszCaption: the boxes' caption (null: the application's name, else "Ferry").
    explicit CDialogMessageBox(const char* pszCaption = nullptr);
    ~CDialogMessageBox() override;
    CDialogMessageBox(const CDialogMessageBox&) = delete;
    CDialogMessageBox& operator=(const CDialogMessageBox&) = delete;

    int Show(const CString& strText, UINT nType) override;

private:
    CMessageBoxHandler* m_pPrevious;
    CString m_strCaption;
};

FERRY_END_EXPORTS
