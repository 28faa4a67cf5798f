// The outcome of a command on the desktop: what the terminal would print of
// it (the errors, the notices, the counts and summaries, the duplicate
// report, the values changed, the dry run's "nothing was saved"), shown in
// one message box at its end, so that nothing a person must know stays on
// standard error.
//
// COutcomeTranscript gathers the reports while it exists (it is the report
// listener of app/CommandSupport.h; the previous one comes back when it is
// destroyed); Show puts them in the box. ShowOutcomeBox is the box itself,
// for a host window that has the lines of an outcome from elsewhere. One
// thread: the UI thread.
#pragma once

#include <vector>

#include "app/CommandSupport.h"
#include "platform/base/CString.h"

struct COutcomeLine {
    IReportListener::Kind nKind;
    CString strText;
};

// Shows the lines in one box, as sentences, after the module's own boxes
// have been answered: an error icon when nExitStatus is a failure
// (ExitFailed, ExitUsage), a warning when it is ExitPartial or an error was
// reported, else information. Shows nothing when there is no line, or when
// a line says the person cancelled and the command did not succeed.
// bResultsShown: the module already said the result (the export's "Export
// complete."), so the box appears only for an error or a notice. Returns the
// box's answer, or 0 when none was shown.
int ShowOutcomeBox(const std::vector<COutcomeLine>& lines, int nExitStatus,
                   bool bResultsShown = false);

class COutcomeTranscript : public IReportListener {
public:
    COutcomeTranscript();
    ~COutcomeTranscript() override;
    COutcomeTranscript(const COutcomeTranscript&) = delete;
    COutcomeTranscript& operator=(const COutcomeTranscript&) = delete;

    void OnReport(Kind nKind, const CString& strText) override;
    const std::vector<COutcomeLine>& GetLines() const { return m_lines; }

    // ShowOutcomeBox of what was gathered; then forgets it.
    int Show(int nExitStatus, bool bResultsShown = false);

private:
    std::vector<COutcomeLine> m_lines;
    IReportListener* m_pPrevious;
};
