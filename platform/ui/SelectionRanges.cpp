/*
 * Edits and queries a sorted vector of inclusive row ranges. Add, Remove, Contains and NextFrom
 * start from the same binary search, for the first range that ends at or after a row. Add and
 * Remove then walk forward over the ranges they affect, erase them and insert the result in the
 * same place, so the order holds and neighbours keep a gap between them. The searches depend on
 * that order.
 */
#include "platform/ui/SelectionRanges.h"

#include <algorithm>
#include <cstdint>

namespace {

using CRange = CSelectionRanges::CRange;

// The first range whose last row is at or after nRow.
std::vector<CRange>::const_iterator FirstEndingFrom(const std::vector<CRange>& ranges, int nRow) {
    // Sorted ranges that do not overlap also have rising last rows, so comparing r.second alone is
    // enough for the search.
    return std::lower_bound(ranges.begin(), ranges.end(), nRow,
                            [](const CRange& r, int n) { return r.second < n; });
}

}  // namespace

void CSelectionRanges::Add(int nFirst, int nLast) {
    if (nFirst > nLast) {
        std::swap(nFirst, nLast);
    }
    if (nLast < 0) {
        return;
    }
    nFirst = std::max(nFirst, 0);
    // Ranges that overlap or touch the new one merge with it.
    auto itBegin = FirstEndingFrom(m_ranges, nFirst == 0 ? 0 : nFirst - 1);
    auto itEnd = itBegin;
    // With 2..4 and 8..9 held, adding 5..7 starts at 2..4, which ends just before row 5, and also
    // takes 8..9, giving 2..9. The INT32_MAX test comes first because nLast + 1 would overflow
    // there.
    while (itEnd != m_ranges.end() && (nLast == INT32_MAX || itEnd->first <= nLast + 1)) {
        nFirst = std::min(nFirst, itEnd->first);
        nLast = std::max(nLast, itEnd->second);
        ++itEnd;
    }
    auto itAt = m_ranges.erase(itBegin, itEnd);
    m_ranges.insert(itAt, CRange(nFirst, nLast));
}

void CSelectionRanges::Remove(int nFirst, int nLast) {
    if (nFirst > nLast) {
        std::swap(nFirst, nLast);
    }
    if (nLast < 0) {
        return;
    }
    nFirst = std::max(nFirst, 0);
    // One range can leave two pieces: removing 4..6 from 2..9 keeps 2..3 and 7..9. They are
    // collected in ascending order, ready to go back where the old ranges stood.
    std::vector<CRange> kept;
    auto it = FirstEndingFrom(m_ranges, nFirst);
    auto itEnd = it;
    while (itEnd != m_ranges.end() && itEnd->first <= nLast) {
        if (itEnd->first < nFirst) {
            kept.emplace_back(itEnd->first, nFirst - 1);
        }
        if (itEnd->second > nLast) {
            kept.emplace_back(nLast + 1, itEnd->second);
        }
        ++itEnd;
    }
    auto itAt = m_ranges.erase(it, itEnd);
    m_ranges.insert(itAt, kept.begin(), kept.end());
}

void CSelectionRanges::Toggle(int nRow) {
    if (Contains(nRow)) {
        Remove(nRow);
    } else {
        Add(nRow);
    }
}

void CSelectionRanges::Trim(int nCount) {
    if (nCount <= 0) {
        m_ranges.clear();
        return;
    }
    Remove(nCount, INT32_MAX);
}

bool CSelectionRanges::Contains(int nRow) const {
    auto it = FirstEndingFrom(m_ranges, nRow);
    return it != m_ranges.end() && it->first <= nRow;
}

long long CSelectionRanges::Count() const {
    long long nCount = 0;
    for (const CRange& r : m_ranges) {
        nCount += static_cast<long long>(r.second) - r.first + 1;
    }
    return nCount;
}

int CSelectionRanges::NextFrom(int nRow) const {
    auto it = FirstEndingFrom(m_ranges, std::max(nRow, 0));
    if (it == m_ranges.end()) {
        return -1;
    }
    // When nRow lies inside the range found, the answer is nRow itself; otherwise it is the start
    // of that range.
    return std::max(it->first, std::max(nRow, 0));
}
