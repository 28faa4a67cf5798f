/*
 * Answers message boxes over plain streams. Show records the text, prints it unless quiet mode
 * drops it, then settles the answer by the first rule that applies: a lone button, the command
 * line's choice, a question put through Ask, or the default button. Ask repeats its prompt until
 * the input names a button, is blank or ends. The constructor and destructor swap the global
 * message-box handler, so objects whose lives overlap must be destroyed in reverse order of
 * creation.
 */
#include "app/terminal/TerminalUi.h"

#include <unistd.h>

#include <cctype>

#include "app/terminal/Progress.h"
#include "app/terminal/TerminalText.h"

namespace {

// IDIGNORE is in neither this group nor the negative one, so --yes and --no can yield it only as
// the default.
bool IsAffirmative(int nAnswer) {
    return nAnswer == IDOK || nAnswer == IDYES || nAnswer == IDRETRY || nAnswer == IDCONTINUE ||
           nAnswer == IDTRYAGAIN;
}

bool IsNegative(int nAnswer) {
    return nAnswer == IDCANCEL || nAnswer == IDNO || nAnswer == IDABORT;
}

CString Trimmed(const char* psz) {
    CString str(psz);
    str.TrimLeft();
    str.TrimRight();
    return str;
}

}  // namespace

// The null tests come first because fileno needs a real stream. m_pPrevious is declared last, so
// the other members are ready before the handler is installed.
CTerminalUi::CTerminalUi(Answer answer, FILE* pIn, FILE* pOut)
    : m_answer(answer),
      m_pIn(pIn),
      m_pOut(pOut),
      m_bInteractive(pIn != nullptr && pOut != nullptr && isatty(fileno(pIn)) &&
                     isatty(fileno(pOut))),
      m_pPrevious(SetMessageBoxHandler(this)) {}

CTerminalUi::~CTerminalUi() {
    SetMessageBoxHandler(m_pPrevious);
}

int CTerminalUi::Show(const CString& strText, UINT nType) {
    // Recorded before the quiet test, so the list also holds texts kept off the screen.
    m_shown.push_back(strText);
    int buttons[3] = {IDOK, 0, 0};
    const int nButtons = GetMessageBoxButtons(nType, buttons);
    const int nDefault = GetMessageBoxDefaultAnswer(nType);
    // --quiet drops what only informs, and a question --yes or --no answers.
    const bool bInformation = nButtons <= 1 && (nType & MB_ICONMASK) == MB_ICONINFORMATION;
    // With AskUser a question is printed even under --quiet, since the user may have to answer it.
    const bool bQuiet =
        OutputOptions().bQuiet && (bInformation || (nButtons > 1 && m_answer != AskUser));
    if (!bQuiet) {
        ClearProgressLine();
        const CString strShown = AnsiToTerminal(strText);
        fwrite(strShown.GetString(), 1, static_cast<size_t>(strShown.GetLength()), m_pOut);
        fputc('\n', m_pOut);
    }
    if (nButtons <= 1) {
        fflush(m_pOut);
        return buttons[0];
    }
    if (m_answer != AskUser) {
        const bool bYes = m_answer == AnswerYes;
        int nChosen = 0;
        // The first match in button order wins: for IDYES, IDNO, IDCANCEL, --no gives IDNO, not
        // IDCANCEL.
        for (int i = 0; i < nButtons && nChosen == 0; ++i) {
            if (bYes ? IsAffirmative(buttons[i]) : IsNegative(buttons[i])) {
                nChosen = buttons[i];
            }
        }
        if (nChosen == 0) {
            nChosen = nDefault;
        }
        if (!bQuiet) {
            fprintf(m_pOut, "[answered %s: %s]\n", GetMessageBoxButtonName(nChosen),
                    bYes ? "--yes" : "--no");
            fflush(m_pOut);
        }
        return nChosen;
    }
    if (m_bInteractive) {
        return Ask(buttons, nButtons, nDefault);
    }
    fprintf(m_pOut,
            "[no terminal to ask: took the default answer, %s; give --yes or --no to choose]\n",
            GetMessageBoxButtonName(nDefault));
    fflush(m_pOut);
    return nDefault;
}

int CTerminalUi::Ask(const int* pnButtons, int nButtons, int nDefault) {
    for (;;) {
        fputc('[', m_pOut);
        for (int i = 0; i < nButtons; ++i) {
            fprintf(m_pOut, "%s%s", i > 0 ? "/" : "", GetMessageBoxButtonName(pnButtons[i]));
        }
        fprintf(m_pOut, ", Enter for %s] ", GetMessageBoxButtonName(nDefault));
        fflush(m_pOut);
        char line[256];
        // End of input or a read error ends the loop here; asking again would get no further.
        if (fgets(line, sizeof line, m_pIn) == nullptr) {
            fprintf(m_pOut, "\n[no answer: took the default, %s]\n",
                    GetMessageBoxButtonName(nDefault));
            fflush(m_pOut);
            return nDefault;
        }
        // Trimming also takes off the newline fgets keeps, so a bare Enter becomes empty.
        const CString strAnswer = Trimmed(line);
        if (strAnswer.IsEmpty()) {
            return nDefault;
        }
        // A button's name or its first letter, in any case; y and n stand for
        // the affirmative and the negative button too.
        for (int i = 0; i < nButtons; ++i) {
            const CString strName = GetMessageBoxButtonName(pnButtons[i]);
            const bool bName = strAnswer.CompareNoCase(strName) == 0;
            // The casts matter because tolower is undefined for negative char values other than
            // EOF.
            const bool bLetter =
                strAnswer.GetLength() == 1 && tolower(static_cast<unsigned char>(strAnswer[0])) ==
                                                  tolower(static_cast<unsigned char>(strName[0]));
            if (bName || bLetter) {
                return pnButtons[i];
            }
        }
        const bool bYes = strAnswer.CompareNoCase("y") == 0 || strAnswer.CompareNoCase("yes") == 0;
        const bool bNo = strAnswer.CompareNoCase("n") == 0 || strAnswer.CompareNoCase("no") == 0;
        // Tried only after names and first letters: with IDRETRY and IDCANCEL, "y" picks IDRETRY.
        // Without a match the prompt is shown again.
        for (int i = 0; i < nButtons && (bYes || bNo); ++i) {
            if (bYes ? IsAffirmative(pnButtons[i]) : IsNegative(pnButtons[i])) {
                return pnButtons[i];
            }
        }
    }
}
