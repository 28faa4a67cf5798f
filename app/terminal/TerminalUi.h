// CTerminalUi: the ferry command's user interface in a terminal. It is the
// message-box handler while a command runs: every message the module shows
// goes to stderr; a box with a choice (OK/Cancel) is asked on the terminal
// when stdin and stderr are both terminals, answered by --yes/--no when the
// command line says so, and otherwise gets its default button, with a line
// that says so. A message first takes the progress bar's line away
// (app/terminal/Progress.h); with --quiet a message that only informs (an OK box with
// the information icon, such as "Export complete.") is not shown, nor a
// question that --yes or --no answers.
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

private:
    int Ask(const int* pnButtons, int nButtons, int nDefault);

    Answer m_answer;
    FILE* m_pIn;
    FILE* m_pOut;
    bool m_bInteractive;  // stdin and the output are terminals
    std::vector<CString> m_shown;
    CMessageBoxHandler* m_pPrevious;
};
