/*
 * Stores ids as half-open runs, so 3, 4 and 5 are the one entry 3 to 6. Each look-up steps back
 * from upper_bound to the only run that can hold the id. Insert joins neighbours that meet, and
 * Erase shortens, splits or drops a run.
 */
#include "host/IdRuns.h"

#include <iterator>

bool CIdRuns::Contains(long nId) const {
    auto it = m_runs.upper_bound(nId);  // the first run that starts past nId
    return it != m_runs.begin() && nId < std::prev(it)->second;
}

void CIdRuns::Insert(long nId) {
    auto next = m_runs.upper_bound(nId);
    if (next != m_runs.begin()) {
        auto prev = std::prev(next);
        if (nId < prev->second) {
            return;  // there already
        }
        if (prev->second == nId) {
            // Extends the run before it, and joins the next one when they meet.
            prev->second = nId + 1;
            if (next != m_runs.end() && next->first == nId + 1) {
                prev->second = next->second;
                m_runs.erase(next);
            }
            return;
        }
    }
    if (next != m_runs.end() && next->first == nId + 1) {
        const long nEnd = next->second;
        // A map key cannot change in place, so the run is entered again under its new first id.
        m_runs.erase(next);
        m_runs.emplace(nId, nEnd);
        return;
    }
    m_runs.emplace(nId, nId + 1);
}

void CIdRuns::Erase(long nId) {
    auto next = m_runs.upper_bound(nId);
    if (next == m_runs.begin()) {
        return;
    }
    auto run = std::prev(next);
    const long nFirst = run->first;
    const long nEnd = run->second;
    if (nId >= nEnd) {
        return;  // not there
    }
    // Erasing 5 from the run 3 to 9 adds 6 to 9 here, then cuts the old run to 3 to 5.
    if (nId + 1 < nEnd) {
        m_runs.emplace_hint(next, nId + 1, nEnd);
    }
    if (nFirst < nId) {
        run->second = nId;
    } else {
        m_runs.erase(run);
    }
}
