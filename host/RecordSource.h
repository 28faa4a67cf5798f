// IRecordSource and IRecordSink: where a table's stored records come from,
// and where the records it makes go, when the host keeps them outside memory
// (the ferry command keeps them in its database).
// A table given a source counts the stored records and hands them out one at
// a time, as an iterator reaches them; only the record the iterator is at
// lives in memory, so a pass over the table costs the same whatever the
// store holds. Records made by CreateRecord stay in the table until the host
// saves them.
//
// A table given a sink hands each record CreateRecord made to it as soon as
// the next one is made, and holds only the newest, so an import holds one
// record at a time whatever its size; the host takes the last one itself.
//
// A source may also keep lookup keys beside its records (the hashes of an
// import's duplicate check, import/DuplicateIndex.h), so that the few
// records carrying a key are found without a pass.
//
// The host owns the source and the sink, which must outlive the table's use
// of them. One pass at a time; UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstdint>
#include <functional>
#include <vector>

template <class TData>
class IRecordSource {
public:
    virtual ~IRecordSource() = default;

    // Starts a pass over every stored record: by last name when bByLastName
    // (the address iterator's order; see host/Iterators.h), else in the
    // order the records were stored. Returns 0, or nonzero when the pass
    // cannot start (the pass then yields nothing).
    virtual int Rewind(bool bByLastName) = 0;
    // Fills data with the next record of the pass, overwriting all of it.
    // Returns 0; nonzero at the end of the pass, or when the store fails
    // part way (the source keeps the failure for its host to report).
    virtual int Next(TData& data) = 0;
    // Ends the pass early or at its count, before Next reported its end: a
    // source that reads a database lets go of what the pass held (its
    // snapshot), so that a later write sees the file as it is now. The
    // table calls it when it has handed out every record it counted.
    virtual void EndPass() {}

    // Whether FindByKeys can be used now: the source keeps every stored
    // record's lookup keys, and they are up to date.
    virtual bool CanFindByKeys() { return false; }
    // Replaces found with the stored records (of those the table counts)
    // that carry one of the nKeys keys, in the order of a pass by insertion.
    // With pEnough, it asks it of each record as it reads it and reads no
    // more once it says true (that record is then the last one found).
    // Returns 0; nonzero when the lookup fails (found is then empty, and
    // the source keeps the failure for its host to report, as Next does).
    virtual int FindByKeys(const uint32_t* /*pKeys*/, int /*nKeys*/, std::vector<TData>& found,
                           const std::function<bool(const TData&)>* /*pEnough*/ = nullptr) {
        found.clear();
        return 1;
    }
};

template <class TData>
class IRecordSink {
public:
    virtual ~IRecordSink() = default;

    // Takes a finished record the table made; the table forgets it. A
    // failure is the sink's to keep and report: the table goes on.
    virtual void Take(const TData& data) = 0;
};

FERRY_END_EXPORTS
