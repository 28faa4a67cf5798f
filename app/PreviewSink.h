// CPreviewSink: where a dry run's records go as the writer makes them. The
// first few are kept, for the preview to show; the others are forgotten,
// the table having counted them, so that a dry run holds no more of its
// records than the import it shows would.
//
// The sink owns the records it keeps; the table it is given to borrows it,
// and it must outlive the table's use. UI thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "host/RecordSource.h"

template <class TData>
class CPreviewSink : public IRecordSink<TData> {
public:
    explicit CPreviewSink(size_t nKeep) : m_nKeep(nKeep) {}

    void Take(const TData& data) override {
        if (m_kept.size() < m_nKeep) {
            m_kept.push_back(data);
        }
    }

    // The first records the table handed on, in the order they were made.
    const std::vector<TData>& GetKept() const { return m_kept; }

private:
    size_t m_nKeep;
    std::vector<TData> m_kept;
};
