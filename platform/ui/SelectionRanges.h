// CSelectionRanges: which rows of a list are selected, kept as ranges.
//
// The selection is a sorted set of disjoint, non-touching ranges of row
// indexes, so selecting every row of a million-row list is one range, and a
// question about one row costs a binary search. Ranges are inclusive at both
// ends. The object is a value; it knows nothing of windows. UI thread only
// by convention (it has no locking).
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <utility>
#include <vector>

class CSelectionRanges {
public:
    // An inclusive range of rows: first <= last.
    using CRange = std::pair<int, int>;

    CSelectionRanges() = default;

    void Clear() { m_ranges.clear(); }
    bool IsEmpty() const { return m_ranges.empty(); }
    // Adds or removes the rows nFirst..nLast (in either order; negative rows
    // are ignored).
    void Add(int nFirst, int nLast);
    void Remove(int nFirst, int nLast);
    void Add(int nRow) { Add(nRow, nRow); }
    void Remove(int nRow) { Remove(nRow, nRow); }
    // Selects the row when it is not, else unselects it.
    void Toggle(int nRow);
    // Drops every row at or past nCount (after a list shrinks).
    void Trim(int nCount);

    bool Contains(int nRow) const;
    // The number of rows selected.
    long long Count() const;
    // The first selected row at or after nRow, or -1 when there is none.
    int NextFrom(int nRow) const;
    // The last selected row, or -1.
    int Last() const { return m_ranges.empty() ? -1 : m_ranges.back().second; }

    const std::vector<CRange>& Ranges() const { return m_ranges; }

    bool operator==(const CSelectionRanges&) const = default;

private:
    std::vector<CRange> m_ranges;
};

FERRY_END_EXPORTS
