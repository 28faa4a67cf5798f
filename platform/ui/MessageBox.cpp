/*
 * Routes each message box to one installed handler, or to standard error when there is none. Both
 * AfxMessageBox forms meet in the text version, which alone makes that choice. The fallback has to
 * produce an answer itself, so it decodes the type bits into a button list and picks the default
 * from it. The handler pointer is the only state that changes between calls.
 */
#include "platform/ui/MessageBox.h"

#include <cstdio>

namespace {

CMessageBoxHandler* g_pMessageBoxHandler = nullptr;

}  // namespace

const char* GetMessageBoxButtonName(int nAnswer) {
    switch (nAnswer) {
        case IDOK:
            return "OK";
        case IDCANCEL:
            return "Cancel";
        case IDABORT:
            return "Abort";
        case IDRETRY:
            return "Retry";
        case IDIGNORE:
            return "Ignore";
        case IDYES:
            return "Yes";
        case IDNO:
            return "No";
        case IDTRYAGAIN:
            return "Try Again";
        case IDCONTINUE:
            return "Continue";
        default:
            return "?";
    }
}

namespace {

// With nobody to ask, the message still reaches someone: standard error,
// with the answer taken for the user.
int ShowOnStandardError(const CString& strText, UINT nType) {
    int nAnswer = GetMessageBoxDefaultAnswer(nType);
    fputs("message: ", stderr);
    // The text goes out as raw bytes, so a percent sign in it is not read as a format.
    fwrite(strText.GetString(), 1, static_cast<size_t>(strText.GetLength()), stderr);
    fprintf(stderr, " [%s]\n", GetMessageBoxButtonName(nAnswer));
    return nAnswer;
}

}  // namespace

CMessageBoxHandler* SetMessageBoxHandler(CMessageBoxHandler* pHandler) {
    CMessageBoxHandler* pOld = g_pMessageBoxHandler;
    g_pMessageBoxHandler = pHandler;
    return pOld;
}

CMessageBoxHandler* GetMessageBoxHandler() {
    return g_pMessageBoxHandler;
}

int AfxMessageBox(const char* pszText, UINT nType, UINT /*nIDHelp*/) {
    CString strText(pszText != nullptr ? pszText : "");
    if (g_pMessageBoxHandler != nullptr) {
        return g_pMessageBoxHandler->Show(strText, nType);
    }
    return ShowOnStandardError(strText, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString strText;
    if (!strText.LoadString(nIDPrompt)) {
        strText.Format("Message %u", nIDPrompt);
    }
    return AfxMessageBox(strText.GetString(), nType, nIDHelp);
}

int GetMessageBoxButtons(UINT nType, int* pnButtons) {
    // The button code indexes this table, so the rows must stay in the order of the MB_ values.
    // Zero fills unused places and is no answer id.
    static const int s_buttons[][3] = {
        {IDOK, 0, 0},                        // MB_OK
        {IDOK, IDCANCEL, 0},                 // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},        // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},             // MB_YESNOCANCEL
        {IDYES, IDNO, 0},                    // MB_YESNO
        {IDRETRY, IDCANCEL, 0},              // MB_RETRYCANCEL
        {IDCANCEL, IDTRYAGAIN, IDCONTINUE},  // MB_CANCELTRYCONTINUE
    };
    UINT nButtons = nType & MB_TYPEMASK;
    // The mask lets through 0 to 15 but the table has 7 rows, so codes 7 to 15 would index past
    // its end.
    if (nButtons >= sizeof(s_buttons) / sizeof(s_buttons[0])) {
        nButtons = MB_OK;
    }
    int nCount = 0;
    for (int nAnswer : s_buttons[nButtons]) {
        if (nAnswer != 0) {
            // With a null pnButtons the buttons are just counted.
            if (pnButtons != nullptr) {
                pnButtons[nCount] = nAnswer;
            }
            ++nCount;
        }
    }
    return nCount;
}

int GetMessageBoxDefaultAnswer(UINT nType) {
    int anButtons[3];
    int nCount = GetMessageBoxButtons(nType, anButtons);
    // Bits 8 to 11 become a zero-based index: MB_DEFBUTTON2, 0x100, gives 1. MB_YESNO with
    // MB_DEFBUTTON3 gives 2, which is not below the count of 2, so the answer is IDYES.
    int nDefault = static_cast<int>((nType & MB_DEFMASK) >> 8);
    return nDefault < nCount ? anButtons[nDefault] : anButtons[0];
}
