/*
 * Turns the job's counts into the number shown while records are imported, and forwards each
 * report unchanged to the next listener.
 */
#include "import/ProgressNumber.h"

#include "import/ImportText.h"

void CProgressNumber::OnProgress(JobPhase nPhase, long long nDone, long long nTotal) {
    if (nPhase == JobImporting) {
        // The number counts the record at hand, which never passes the total.
        long long nShown = nDone + m_nAhead;
        // With 9 of 10 done and m_nAhead 2, 11 becomes 10; a total of 0 sets no limit.
        if (nTotal > 0 && nShown > nTotal) {
            nShown = nTotal;
        }
        ShowProgress(m_pWindow, m_nControlId, static_cast<int>(nShown), static_cast<int>(nTotal));
    }
    if (m_pNext != nullptr) {
        m_pNext->OnProgress(nPhase, nDone, nTotal);
    }
}

void CProgressNumber::OnPhaseEnd(JobPhase nPhase) {
    if (m_pNext != nullptr) {
        m_pNext->OnPhaseEnd(nPhase);
    }
}

void CProgressNumber::OnMessage() {
    if (m_pNext != nullptr) {
        m_pNext->OnMessage();
    }
}
