// CProgressNumber: the import's progress window as a listener of the job's
// progress. Told the loaded records written (JobImporting), it shows the
// writer's running number in the window's number control: the records done
// plus nAhead (the address writer counts the record about to be written, 2
// after the first; the memo writer the records done), and passes every
// report on to the next listener.
//
// The window and the next listener are borrowed, each may be null, and must
// outlive the object. UI thread only.
#pragma once

#include "platform/base/JobProgress.h"

class CDialog;

class CProgressNumber : public IJobProgress {
public:
    CProgressNumber(CDialog* pWindow, int nControlId, int nAhead, IJobProgress* pNext)
        : m_pWindow(pWindow), m_nControlId(nControlId), m_nAhead(nAhead), m_pNext(pNext) {}

    void OnProgress(JobPhase nPhase, long long nDone, long long nTotal) override;
    void OnPhaseEnd(JobPhase nPhase) override;
    void OnMessage() override;

private:
    CDialog* m_pWindow;
    int m_nControlId;
    int m_nAhead;
    IJobProgress* m_pNext;
};
