// IRecordSource: where a table's stored records come from when the host
// keeps them outside memory (the ferry command keeps them in its database).
// A table given a source counts the stored records and hands them out one at
// a time, as an iterator reaches them; only the record the iterator is at
// lives in memory, so a pass over the table costs the same whatever the
// store holds. Records made by CreateRecord stay in the table until the host
// saves them.
//
// The host owns the source, which must outlive the table's use of it. One
// pass at a time; UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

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
};

FERRY_END_EXPORTS
