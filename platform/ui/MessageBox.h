// Message boxes: one hook through which every message the program shows
// reaches the user.
//
// AfxMessageBox hands the text and the box's type to the handler the host
// installed: a window in live use, the terminal in the command's headless
// mode, a script in tests. With no handler installed, the text goes to
// standard error, so that it is not lost, and the answer is the box's default
// button. The handler is not owned. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/ui/Messages.h"

// The buttons (low four bits of the type).
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_CANCELTRYCONTINUE 0x00000006u
#define MB_TYPEMASK 0x0000000Fu
// The icon.
#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x000000F0u
// Which button is the default one: the first unless one of these says otherwise.
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFMASK 0x00000F00u
// Modality and extras.
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_HELP 0x00004000u

class CMessageBoxHandler {
public:
    virtual ~CMessageBoxHandler() = default;
    // Shows strText in a box of type nType (MB_ flags) and returns the
    // button the user chose (IDOK, IDCANCEL, IDYES, ...).
    virtual int Show(const CString& strText, UINT nType) = 0;
};

// Installs pHandler (null: none) and returns the previous handler.
CMessageBoxHandler* SetMessageBoxHandler(CMessageBoxHandler* pHandler);
CMessageBoxHandler* GetMessageBoxHandler();

// Shows pszText (null shows an empty text) and returns the answer. nIDHelp is
// the help context of the box; help is the host's and is not shown here.
int AfxMessageBox(const char* pszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The same with string nIDPrompt. A string that does not exist is shown as
// "Message " and its number, so that the box still says which one it was.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// The box's buttons, in order, into pnButtons (room for 3); returns how many.
// An unknown button code counts as MB_OK.
int GetMessageBoxButtons(UINT nType, int* pnButtons);
// The answer of the default button: the one MB_DEFBUTTONn names when the box
// has it, else the first.
int GetMessageBoxDefaultAnswer(UINT nType);

// The caption of the button that gives answer nAnswer (IDOK gives "OK"), or "?".
const char* GetMessageBoxButtonName(int nAnswer);

FERRY_END_EXPORTS
