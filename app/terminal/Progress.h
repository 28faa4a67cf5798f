// The ferry command's progress bar and its output options.
//
// CProgressBar shows how far one phase of a job has come (reading the import
// file, writing into the table, saving, loading a table, writing an export)
// as one line on stderr: a bar, the count and the total, the percentage, the
// rate and the time left. On a terminal the line is redrawn in place at most
// ten times a second; elsewhere nothing is shown unless --progress was given,
// and then a plain line at most once a second and one at the end of the
// phase. --quiet shows nothing. On a terminal a phase that ends within a
// quarter of a second (FERRY_PROGRESS_DELAY_MS) shows nothing at all, so
// that short jobs stay silent.
//
// Update is meant to be called for every record: it reads a coarse clock and
// returns unless a redraw is due. The bar that is drawn is known process-wide
// (ClearProgressLine), so that a message shown in the middle of a phase first
// takes the line away. The bar listens to every job as an IJobProgress: a
// report of another phase than the one shown begins that phase, named as the
// phase says ("Reading NAME", "Importing", "Saving", "Exporting"). One thread.
#pragma once

#include <cstdio>

#include "platform/base/CString.h"
#include "platform/base/JobProgress.h"

// What the command line says about output, for every command.
struct COutputOptions {
    bool bQuiet = false;     // --quiet: errors only
    bool bProgress = false;  // --progress: progress also when stderr is not a terminal
};
COutputOptions& OutputOptions();

// Writes "ferry: " and the notice, on one line, to stderr, unless --quiet or
// the notice is empty.
void ReportNotice(const CString& strNotice);

// Takes the drawn progress line (if any) off the terminal, so that a message
// can be written; the bar comes back with its next redraw.
void ClearProgressLine();

class CProgressBar : public IJobProgress {
public:
    // pOut is not owned; with bTerminal -1 it is asked whether it is a terminal.
    explicit CProgressBar(FILE* pOut = stderr, int nTerminal = -1);
    ~CProgressBar();
    CProgressBar(const CProgressBar&) = delete;
    CProgressBar& operator=(const CProgressBar&) = delete;

    // The file the reading phase names: "Reading NAME", its name alone (a
    // long path would leave no room for the bar).
    void SetFileName(const CString& strPath);

    // IJobProgress.
    void OnProgress(JobPhase nPhase, long long nDone, long long nTotal) override;
    void OnPhaseEnd(JobPhase nPhase) override;
    void OnMessage() override { ClearProgressLine(); }

    // TRUE when anything will be shown.
    bool IsShown() const { return m_bEnabled; }

    // Starts a phase: pszWhat ("Importing"), the total (0 or less: unknown)
    // and what is counted ("records", "bytes"). Ends the phase before it.
    void Begin(const char* pszWhat, long long nTotal, const char* pszUnit);
    // nDone of the total are done.
    void Update(long long nDone);
    // Ends the phase: on a terminal the line is taken away; with --progress
    // elsewhere a last line says what was done, when the phase was shown.
    void End();

    // The line for nDone of the phase after dSeconds, nWidth columns wide:
    // "Importing [#####.....] 400/800 records 50% 2000/s 0:00 left".
    CString FormatLine(long long nDone, double dSeconds, int nWidth) const;

    // Takes the line away if it is drawn.
    void Clear();

private:
    void Draw(long long nDone, double dSeconds, bool bFinal);

    FILE* m_pOut;
    CString m_strFileName;
    int m_nPhase = 0;  // the JobPhase shown through OnProgress, 0 for none
    bool m_bEnabled;
    bool m_bTerminal;
    bool m_bActive = false;  // between Begin and End
    bool m_bDrawn = false;   // a line is on the terminal now
    bool m_bEverShown = false;
    CString m_strWhat;
    CString m_strUnit;
    long long m_nTotal = 0;
    long long m_nDone = 0;
    long long m_nStartMs = 0;
    long long m_nNextDrawMs = 0;
};
