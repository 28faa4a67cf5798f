/*
 * Draws the progress of one phase at a time as a single line, and holds the output options that
 * the bar and the notices obey. OnProgress begins a phase when the reported one is new or none is
 * active, then hands the count to Update, which calls Draw once the next redraw time has come. End
 * takes the line off a terminal or prints a last plain line. A process-wide pointer names the bar
 * whose line is on the terminal, so that ReportNotice can clear it before writing.
 */
#include "app/terminal/Progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <initializer_list>

#include "app/CommandSupport.h"

namespace {

// A phase shorter than this shows nothing; FERRY_PROGRESS_DELAY_MS changes
// it (0: draw at once, as the tests of the terminal line do).
long long FirstDrawMs() {
    // Read once, at the first call, so later changes of the environment have no effect. The whole
    // value must be a number of 0 or more: "40" gives 40, while "", "40x" and "-5" give 250.
    static const long long s_nDelay = [] {
        const char* psz = getenv("FERRY_PROGRESS_DELAY_MS");
        char* pEnd = nullptr;
        const long long n = psz != nullptr ? strtoll(psz, &pEnd, 10) : -1;
        return psz != nullptr && *psz != '\0' && *pEnd == '\0' && n >= 0 ? n : 250LL;
    }();
    return s_nDelay;
}
const long long kTerminalRedrawMs = 100;
const long long kPlainRedrawMs = 1000;

// Not owned. Draw sets it on a terminal; Clear and the destructor reset it, so it does not outlive
// its bar.
CProgressBar* s_pDrawn = nullptr;

long long NowMs() {
    timespec ts{};
    // The coarse clock costs next to nothing, and a tenth of a second needs
    // no finer one.
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    // Whole milliseconds: 12 s and 345678901 ns give 12345. The clock is monotonic, so setting the
    // system time does not disturb the redraws.
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int TerminalWidth(FILE* pOut) {
    winsize size{};
    // A reported width below 20 columns, such as the 0 of a terminal that does not know its size,
    // counts as unknown and gives 80.
    if (ioctl(fileno(pOut), TIOCGWINSZ, &size) == 0 && size.ws_col >= 20) {
        return size.ws_col;
    }
    return 80;
}

CString Amount(long long n, bool bBytes) {
    CString str;
    if (bBytes) {
        // Bytes are shown in units of 1024 * 1024: 1572864 gives "1.5".
        str.Format("%.1f", static_cast<double>(n) / (1024.0 * 1024.0));
    } else {
        str.Format("%lld", n);
    }
    return str;
}

CString Duration(double dSeconds) {
    // Rounded to the nearest second: 59.6 gives "1:00", and 3725 gives "1:02:05".
    const long long n = static_cast<long long>(dSeconds + 0.5);
    CString str;
    if (n >= 3600) {
        str.Format("%lld:%02lld:%02lld", n / 3600, n / 60 % 60, n % 60);
    } else {
        str.Format("%lld:%02lld", n / 60, n % 60);
    }
    return str;
}

}  // namespace

COutputOptions& OutputOptions() {
    static COutputOptions s_options;
    return s_options;
}

void ReportNotice(const CString& strNotice) {
    // With --quiet the report listener is not told either.
    if (strNotice.IsEmpty() || OutputOptions().bQuiet) {
        return;
    }
    ClearProgressLine();
    fprintf(stderr, "ferry: %s\n", strNotice.GetString());
    fflush(stderr);
    TellReportListener(IReportListener::ReportedNotice, strNotice);
}

void ClearProgressLine() {
    if (s_pDrawn != nullptr) {
        s_pDrawn->Clear();
    }
}

CProgressBar::CProgressBar(FILE* pOut, int nTerminal)
    : m_pOut(pOut),
      m_bTerminal(nTerminal < 0 ? pOut != nullptr && isatty(fileno(pOut)) : nTerminal != 0) {
    // The options are read here once, so they must be set before the bar is made.
    const COutputOptions& options = OutputOptions();
    m_bEnabled = pOut != nullptr && !options.bQuiet && (m_bTerminal || options.bProgress);
}

CProgressBar::~CProgressBar() {
    End();
    if (s_pDrawn == this) {
        s_pDrawn = nullptr;
    }
}

void CProgressBar::SetFileName(const CString& strPath) {
    m_strFileName = strPath.Mid(strPath.ReverseFind('/') + 1);
}

void CProgressBar::OnProgress(JobPhase nPhase, long long nDone, long long nTotal) {
    // End leaves m_nPhase as it was, so m_bActive is tested too: a phase that is reported again
    // after its end begins afresh.
    if (!m_bActive || m_nPhase != nPhase) {
        CString strWhat;
        const char* pszUnit = "records";
        switch (nPhase) {
            case JobReading:
                strWhat.Format("Reading %s", m_strFileName.GetString());
                pszUnit = "bytes";
                break;
            case JobImporting:
                strWhat = "Importing";
                break;
            case JobExporting:
                strWhat = "Exporting";
                break;
            case JobSaving:
                strWhat = "Saving";
                break;
            case JobLoading:
                strWhat = "Loading";
                break;
        }
        Begin(strWhat, nTotal > 0 ? nTotal : 0, pszUnit);
        // Stored after Begin, which sets it to 0; the other way round, the next report would begin
        // the phase again.
        m_nPhase = nPhase;
    } else if (nTotal > 0) {
        m_nTotal = nTotal;  // a total learnt on the way
    }
    Update(nDone);
}

void CProgressBar::OnPhaseEnd(JobPhase nPhase) {
    if (m_nPhase == nPhase) {
        End();
    }
}

void CProgressBar::Begin(const char* pszWhat, long long nTotal, const char* pszUnit) {
    End();
    m_nPhase = 0;
    m_strWhat = pszWhat;
    m_strUnit = pszUnit;
    m_nTotal = nTotal;
    m_nDone = 0;
    m_bActive = true;
    m_bEverShown = false;
    m_nStartMs = NowMs();
    m_nNextDrawMs = m_nStartMs + FirstDrawMs();
}

void CProgressBar::Update(long long nDone) {
    // Kept even when no redraw is due, because End prints this count in its last line.
    m_nDone = nDone;
    if (!m_bEnabled || !m_bActive) {
        return;
    }
    const long long nNow = NowMs();
    if (nNow < m_nNextDrawMs) {
        return;
    }
    // Counted from now and not from the time that was due, so a long pause is not followed by a
    // burst of redraws.
    m_nNextDrawMs = nNow + (m_bTerminal ? kTerminalRedrawMs : kPlainRedrawMs);
    Draw(nDone, static_cast<double>(nNow - m_nStartMs) / 1000.0, false);
}

void CProgressBar::End() {
    if (!m_bActive) {
        return;
    }
    m_bActive = false;
    // With --progress away from a terminal every phase that did something
    // leaves its last line, however short it was: a log then shows them all.
    const bool bPlainLast = !m_bTerminal && (m_nDone > 0 || m_nTotal > 0);
    // On a terminal a phase that was never drawn has no line to remove. Elsewhere one that never
    // printed still gets its last line if it had a count or a total.
    if (!m_bEnabled || (!m_bEverShown && !bPlainLast)) {
        return;
    }
    if (m_bTerminal) {
        Clear();
    } else {
        Draw(m_nDone, static_cast<double>(NowMs() - m_nStartMs) / 1000.0, true);
    }
}

void CProgressBar::Clear() {
    if (m_bDrawn) {
        fputs("\r\033[K", m_pOut);
        fflush(m_pOut);
        m_bDrawn = false;
    }
    if (s_pDrawn == this) {
        s_pDrawn = nullptr;
    }
}

void CProgressBar::Draw(long long nDone, double dSeconds, bool bFinal) {
    const int nWidth = m_bTerminal ? TerminalWidth(m_pOut) : 80;
    const CString strLine = FormatLine(nDone, dSeconds, nWidth);
    if (m_bTerminal) {
        // The return goes back to the start of the line, and the erase after the text removes what
        // a longer earlier line left behind.
        fprintf(m_pOut, "\r%s\033[K", strLine.GetString());
        m_bDrawn = true;
        s_pDrawn = this;
    } else {
        fprintf(m_pOut, "%s%s\n", strLine.GetString(), bFinal ? " (done)" : "");
    }
    fflush(m_pOut);
    // Unlike m_bDrawn this survives Clear, so End still knows that the phase was shown.
    m_bEverShown = true;
}

CString CProgressBar::FormatLine(long long nDone, double dSeconds, int nWidth) const {
    const bool bBytes = m_strUnit == "bytes";
    const char* pszUnit = bBytes ? "MB" : m_strUnit.GetString();
    CString strCount;
    CString strRate;
    CString strPercent;
    CString strLeft;
    // Over a few clock ticks a rate says nothing.
    const double dRate = dSeconds >= 0.1 ? static_cast<double>(nDone) / dSeconds : 0.0;
    // Without a rate, in the first tenth of a second or with nothing done, both the rate and the
    // time left are omitted.
    if (dRate > 0.0) {
        strRate.Format(bBytes ? "%s MB/s" : "%s/s",
                       Amount(static_cast<long long>(dRate), bBytes).GetString());
    }
    if (m_nTotal > 0) {
        // A count beyond the total is shown as the total, which keeps the percentage at 100 and
        // the time left from going negative.
        const long long nShown = nDone < m_nTotal ? nDone : m_nTotal;
        strCount.Format("%s/%s %s", Amount(nShown, bBytes).GetString(),
                        Amount(m_nTotal, bBytes).GetString(), pszUnit);
        // Rounds down, so 799 of 800 shows 99% and 100% appears only when the total is reached.
        strPercent.Format("%d%%", static_cast<int>(nShown * 100 / m_nTotal));
        if (dRate > 0.0) {
            strLeft.Format("%s left",
                           Duration(static_cast<double>(m_nTotal - nShown) / dRate).GetString());
        }
    } else {
        strCount.Format("%s %s", Amount(nDone, bBytes).GetString(), pszUnit);
    }
    CString strTail = strCount;
    for (const CString* p : {&strPercent, &strRate, &strLeft}) {
        if (!p->IsEmpty()) {
            strTail += ' ';
            strTail += *p;
        }
    }
    CString strLine = m_strWhat;
    if (m_nTotal > 0) {
        // The bar takes what the texts leave of the line, within limits.
        int nBar = nWidth - 1 - m_strWhat.GetLength() - strTail.GetLength() - 4;
        // The 4 taken off above are " [", "]" and the space before the tail. For "Importing" (9)
        // with a tail of 36 characters, a width of 60 leaves 60 - 1 - 9 - 36 - 4 = 10 cells, and
        // 400 of 800 fills 5 of them.
        nBar = nBar > 30 ? 30 : nBar;
        // Long texts can make nBar small or negative; below 8 cells the line carries the texts
        // alone.
        if (nBar >= 8) {
            const long long nShown = nDone < m_nTotal ? nDone : m_nTotal;
            const int nFilled = static_cast<int>(nShown * nBar / m_nTotal);
            strLine += " [";
            for (int i = 0; i < nBar; ++i) {
                strLine += i < nFilled ? '#' : '.';
            }
            strLine += ']';
        }
    }
    strLine += ' ';
    strLine += strTail;
    if (strLine.GetLength() > nWidth - 1) {
        strLine = strLine.Left(nWidth - 1);  // a wrapped line could not be redrawn in place
    }
    return strLine;
}
