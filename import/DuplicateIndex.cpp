#include "import/DuplicateIndex.h"

#include <functional>
#include <string_view>

template <class F>
void CDuplicateIndex::ForEachHash(const CPersonKeys& keys, F f) const {
    auto Hash = [&](char chKind, std::string_view part) {
        m_strScratch.assign(1, chKind);
        m_strScratch += keys.strName;
        m_strScratch.push_back('\x1e');
        m_strScratch.append(part.data(), part.size());
        f(std::hash<std::string_view>()(m_strScratch));
    };
    for (const std::string& phone : keys.phones) {
        Hash('P', PhoneIndexPart(phone));
    }
    for (const std::string& email : keys.emails) {
        Hash('E', email);
    }
    if (!keys.HasContact()) {
        Hash('C', keys.strCompany);
    }
}

void CDuplicateIndex::Reserve(size_t nRecords) {
    m_keys.reserve(nRecords);
    m_records.reserve(nRecords);
    m_slots.reserve(nRecords * 2);
}

void CDuplicateIndex::Insert(size_t nSlot, const CPersonKeys& keys) {
    ForEachHash(keys, [&](size_t nHash) { m_slots.emplace(nHash, nSlot); });
}

void CDuplicateIndex::Add(int nRecord, const CPersonKeys& keys) {
    if (keys.IsAnonymous()) {
        return;
    }
    const size_t nSlot = m_keys.size();
    m_keys.push_back(keys);
    m_records.push_back(nRecord);
    if (m_bSlotMap) {
        m_slotOfRecord.emplace(nRecord, nSlot);
    }
    Insert(nSlot, keys);
}

void CDuplicateIndex::Update(int nRecord, const CPersonKeys& keys) {
    if (!m_bSlotMap) {
        // Built on first use: most imports never merge.
        m_bSlotMap = true;
        m_slotOfRecord.reserve(m_records.size());
        for (size_t nSlot = 0; nSlot < m_records.size(); ++nSlot) {
            m_slotOfRecord.emplace(m_records[nSlot], nSlot);
        }
    }
    const auto it = m_slotOfRecord.find(nRecord);
    if (it == m_slotOfRecord.end()) {
        Add(nRecord, keys);
        return;
    }
    // The old entries may stay: Find checks every candidate in full against
    // the keys the slot holds now.
    m_keys[it->second] = keys;
    Insert(it->second, keys);
}

int CDuplicateIndex::Find(const CPersonKeys& keys) const {
    if (keys.IsAnonymous()) {
        return -1;
    }
    int nFound = -1;
    ForEachHash(keys, [&](size_t nHash) {
        const auto range = m_slots.equal_range(nHash);
        for (auto it = range.first; it != range.second; ++it) {
            const int nRecord = m_records[it->second];
            if ((nFound < 0 || nRecord < nFound) && SamePerson(m_keys[it->second], keys)) {
                nFound = nRecord;
            }
        }
    });
    return nFound;
}
