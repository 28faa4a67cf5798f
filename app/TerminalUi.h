// CTerminalUi: the ferry command's user interface in a terminal. It is the
// message-box handler while a command runs: every message the module shows
// goes to stderr; a box with a choice (OK/Cancel) is asked on the terminal
// when stdin and stderr are both terminals, answered by --yes/--no when the
// command line says so, and otherwise gets its default button, with a line
// that says so. It also draws the import's progress line on stderr when
// stderr is a terminal, and stays quiet otherwise.
//
// The object installs itself as the handler for its life and puts the
// previous handler back when destroyed. It keeps the texts it showed, so the
// command can tell afterwards which messages came. One thread.
#pragma once

#include <cstdio>
#include <vector>

#include "platform/base/CString.h"
#include "platform/ui/MessageBox.h"

class CTerminalUi : public CMessageBoxHandler {
public:
    enum Answer { AskUser, AnswerYes, AnswerNo };

    // pIn and pOut are the terminal's input and output; they are not owned.
    explicit CTerminalUi(Answer answer, FILE* pIn = stdin, FILE* pOut = stderr);
    ~CTerminalUi() override;
    CTerminalUi(const CTerminalUi&) = delete;
    CTerminalUi& operator=(const CTerminalUi&) = delete;

    int Show(const CString& strText, UINT nType) override;

    // Whether a question would wait for the user's answer (a terminal, and
    // neither --yes nor --no).
    bool CanAsk() const { return m_answer == AskUser && m_bInteractive; }

    // Every text shown, first to last.
    const std::vector<CString>& GetShownTexts() const { return m_shown; }
    // TRUE when one of the texts shown is string nID.
    BOOL WasShown(UINT nID) const;

    // The progress line: strWhat (e.g. "Importing record number") and the
    // running text. Drawn at most every tenth of a second, only on a terminal.
    void ShowProgress(const CString& strWhat, const CString& strNumber);
    // Removes the progress line, if one is drawn.
    void EndProgress();

private:
    int Ask(const int* pnButtons, int nButtons, int nDefault);
    void ClearProgress();

    Answer m_answer;
    FILE* m_pIn;
    FILE* m_pOut;
    bool m_bInteractive;  // stdin and the output are terminals
    bool m_bOutputIsTerminal;
    bool m_bProgressDrawn = false;
    long long m_nLastDrawMs = 0;
    std::vector<CString> m_shown;
    CMessageBoxHandler* m_pPrevious;
};
