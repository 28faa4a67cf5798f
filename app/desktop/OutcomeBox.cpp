/*
 * Builds one message box out of the lines a command reported. COutcomeTranscript installs itself
 * as the report listener, stores each report and passes it on to the listener it replaced. Its
 * Show hands the stored lines to ShowOutcomeBox, which first decides from their kinds and the exit
 * status whether a box is due, then joins them, each made a sentence by AsSentence, and picks the
 * icon.
 */
#include "app/desktop/OutcomeBox.h"

#include <cctype>

#include "platform/ui/MessageBox.h"

namespace {

// More lines than a box can hold on a screen are counted, not shown.
constexpr int kMaxLines = 24;

// A report line as a sentence in a box: a capital first letter and a full
// stop, one result line of several lines each on its own.
CString AsSentence(const CString& strText, IReportListener::Kind nKind) {
    CString str = strText;
    if (nKind == IReportListener::ReportedResult) {
        return str;  // written as sentences already ("12 records added ...")
    }
    if (!str.IsEmpty() && std::islower(static_cast<unsigned char>(str[0]))) {
        str.SetAt(0, static_cast<char>(std::toupper(static_cast<unsigned char>(str[0]))));
    }
    // An empty text counts as ending in a full stop, so it stays empty.
    const char chLast = str.IsEmpty() ? '.' : str[str.GetLength() - 1];
    if (chLast != '.' && chLast != '!' && chLast != '?' && chLast != ':') {
        str += ".";
    }
    return str;
}

}  // namespace

int ShowOutcomeBox(const std::vector<COutcomeLine>& lines, int nExitStatus, bool bResultsShown) {
    const bool bFailed = nExitStatus == ExitFailed || nExitStatus == ExitUsage;
    bool bError = false;
    bool bCancelled = false;
    bool bBeyondResults = false;
    for (const COutcomeLine& line : lines) {
        bError = bError || line.nKind == IReportListener::ReportedError;
        bCancelled = bCancelled || line.nKind == IReportListener::ReportedCancel;
        bBeyondResults = bBeyondResults || line.nKind != IReportListener::ReportedResult;
    }
    // A cancel with ExitOK does not stop the box; the loop below leaves out the cancel line
    // itself.
    if (lines.empty() || (bCancelled && nExitStatus != ExitOK) ||
        (bResultsShown && !bBeyondResults)) {
        return 0;
    }
    CString strText;
    int nShown = 0;
    int nLeft = 0;
    for (const COutcomeLine& line : lines) {
        if (line.nKind == IReportListener::ReportedCancel) {
            continue;
        }
        // A result of several lines counts each.
        int nStart = 0;
        const CString strSentence = AsSentence(line.strText, line.nKind);
        // With <=, an empty text still takes one line. For "ab\ncd" (length 5) nStart goes 0, 3,
        // 6, and the step past the end stops the loop.
        while (nStart <= strSentence.GetLength()) {
            int nEnd = strSentence.Find('\n', nStart);
            if (nEnd < 0) {
                nEnd = strSentence.GetLength();
            }
            if (nShown < kMaxLines) {
                strText += nShown == 0 ? "" : "\n";
                strText += strSentence.Mid(nStart, nEnd - nStart);
                ++nShown;
            } else {
                ++nLeft;
            }
            nStart = nEnd + 1;
        }
    }
    // 26 lines give 24 shown and "(and 2 more lines)".
    if (nLeft > 0) {
        CString strMore;
        strMore.Format("\n(and %d more line%s)", nLeft, nLeft == 1 ? "" : "s");
        strText += strMore;
    }
    const UINT nIcon = bFailed                                ? MB_ICONERROR
                       : nExitStatus == ExitPartial || bError ? MB_ICONEXCLAMATION
                                                              : MB_ICONINFORMATION;
    return AfxMessageBox(strText, MB_OK | nIcon);
}

COutcomeTranscript::COutcomeTranscript() : m_pPrevious(SetReportListener(this)) {}

COutcomeTranscript::~COutcomeTranscript() {
    // This replaces whatever listener is installed by now, so transcripts that overlap must be
    // destroyed in reverse order of construction.
    SetReportListener(m_pPrevious);
}

void COutcomeTranscript::OnReport(Kind nKind, const CString& strText) {
    m_lines.push_back({nKind, strText});
    if (m_pPrevious != nullptr) {
        m_pPrevious->OnReport(nKind, strText);
    }
}

int COutcomeTranscript::Show(int nExitStatus, bool bResultsShown) {
    // Taken out before the box opens, so a report arriving meanwhile joins an emptied list and
    // waits for the next Show.
    const std::vector<COutcomeLine> lines = std::move(m_lines);
    m_lines.clear();
    return ShowOutcomeBox(lines, nExitStatus, bResultsShown);
}
