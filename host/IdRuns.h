// CIdRuns: a set of record ids kept as runs of consecutive ids, so the ids a
// table gives out one after the other (an import of a million records) cost
// a few runs, not a node each. Any order of inserts and erases works; each
// costs a look-up among the runs. UI thread only, as its table.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstddef>
#include <map>

class CIdRuns {
public:
    bool Contains(long nId) const;
    void Insert(long nId);
    void Erase(long nId);
    // How many runs hold the ids.
    size_t GetRunCount() const { return m_runs.size(); }

private:
    // The first id of each run and one past its last; runs never touch.
    std::map<long, long> m_runs;
};

FERRY_END_EXPORTS
