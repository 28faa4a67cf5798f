// CDuplicateIndex: the records an import compares its incoming records with,
// kept so that finding the same person (import/DuplicateKeys.h) costs a hash
// look-up, not a pass over the table.
//
// Each record enters under a hash of its name with each of its phone
// numbers (their last six digits), with each e-mail address, and, when it
// has neither, with its company: every pair SamePerson accepts shares one of
// these, so only the few records under the incoming record's hashes are
// compared in full.
//
// The index owns copies of the keys; the numbers it holds are the caller's
// (an import uses the records' indices in the table). UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "import/DuplicateKeys.h"

class CDuplicateIndex {
public:
    // Makes room for nRecords records.
    void Reserve(size_t nRecords);

    // Adds record nRecord with its keys. A record with nothing that names
    // it (CPersonKeys::IsAnonymous) is not added: nothing can match it.
    void Add(int nRecord, const CPersonKeys& keys);
    // Gives record nRecord, added before, its new keys (a merge gave it more
    // contacts); a record not in the index is added.
    void Update(int nRecord, const CPersonKeys& keys);

    // The lowest number of a record in the index that is the same person as
    // keys, or -1 when there is none.
    int Find(const CPersonKeys& keys) const;

    int GetCount() const { return static_cast<int>(m_keys.size()); }

private:
    // Calls f with the hash of each of keys' index entries.
    template <class F>
    void ForEachHash(const CPersonKeys& keys, F f) const;
    void Insert(size_t nSlot, const CPersonKeys& keys);

    std::vector<CPersonKeys> m_keys;                  // by slot
    std::vector<int> m_records;                       // the caller's number of each slot
    std::unordered_multimap<size_t, size_t> m_slots;  // hash to slot
    std::unordered_map<int, size_t> m_slotOfRecord;   // built by the first Update
    bool m_bSlotMap = false;
    mutable std::string m_strScratch;
};

FERRY_END_EXPORTS
