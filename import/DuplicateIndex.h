// CDuplicateIndex: the records an import compares its incoming records with,
// kept so that finding the same person (import/DuplicateKeys.h) costs a few
// hash look-ups, not a pass over the table.
//
// Each record enters under a hash of its name with each of its phone
// numbers (their last six digits), with each e-mail address, and, when it
// has neither, with its company: every pair SamePerson accepts shares one of
// these, so only the few records under the incoming record's hashes are
// compared in full. The index keeps the hashes and the record numbers only,
// in one open-addressed table; the caller compares a candidate with what the
// record holds now, so a record that gained values (a merge) is simply added
// again with its new keys.
//
// The numbers are the caller's (an import uses the records' indices in the
// table). UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/RecTableTypes.h"
#include "import/DuplicateKeys.h"

// The most hashes a record enters the index under: its five phone slots and
// its company.
inline constexpr int kMaxDuplicateHashes = RecPhoneCount + 1;

// Fills hashes (room for kMaxDuplicateHashes) with the hashes a record of
// these keys enters the index under, and returns how many: a host that keeps
// them beside its stored records finds the same candidates as the index.
// None are given for a record with nothing that names it (IsAnonymous).
inline int DuplicateHashes(const CPersonKeys& keys, uint32_t* hashes);

class CDuplicateIndex {
public:
    // Makes room for about nRecords records.
    void Reserve(size_t nRecords);

    // Adds record nRecord under the hashes of keys (those it is not under
    // yet). A record with nothing that names it (CPersonKeys::IsAnonymous)
    // is not added: nothing can match it.
    void Add(int nRecord, const CPersonKeys& keys);

    // The lowest number of a record under one of keys' hashes for which
    // isSame(nRecord) is true (the caller's full comparison), or -1.
    template <class F>
    int Find(const CPersonKeys& keys, F isSame) const {
        int nFound = -1;
        if (keys.IsAnonymous() || m_slots.empty()) {
            return nFound;
        }
        uint32_t hashes[kMaxHashes];
        const int nHashes = HashesOf(keys, hashes);
        // The probes miss the cache: start them all before waiting for one.
        for (int h = 0; h < nHashes; ++h) {
            __builtin_prefetch(&m_slots[hashes[h] & m_nMask]);
        }
        for (int h = 0; h < nHashes; ++h) {
            const uint32_t nHash = hashes[h];
            for (size_t i = nHash & m_nMask; m_slots[i].nHash != 0; i = (i + 1) & m_nMask) {
                const int nRecord = m_slots[i].nRecord;
                if (m_slots[i].nHash == nHash && (nFound < 0 || nRecord < nFound) &&
                    isSame(nRecord)) {
                    nFound = nRecord;
                }
            }
        }
        return nFound;
    }

    // How many (hash, record) entries the index holds.
    size_t GetEntryCount() const { return m_nEntries; }

    // Fills hashes with keys' hashes; returns how many (see DuplicateHashes).
    static int HashesOf(const CPersonKeys& keys, uint32_t* hashes);

private:
    static constexpr int kMaxHashes = kMaxDuplicateHashes;

    // An entry's hash (never 0, which marks a free slot) beside its record:
    // eight bytes, so the table stays small enough for the cache. Two keys
    // of one hash by chance cost one full comparison.
    struct Slot {
        uint32_t nHash;
        int nRecord;
    };

    static uint64_t HashOf(uint64_t nSeed, std::string_view text);
    void Insert(uint32_t nHash, int nRecord);
    void Grow(size_t nSlots);

    std::vector<Slot> m_slots;
    size_t m_nMask = 0;
    size_t m_nEntries = 0;
};

// FNV-1a over the bytes, from nSeed: the keys are short, and a hash of the
// name is taken once and carried into each of a record's entries.
inline uint64_t CDuplicateIndex::HashOf(uint64_t nSeed, std::string_view text) {
    uint64_t nHash = nSeed;
    for (char ch : text) {
        nHash = (nHash ^ static_cast<unsigned char>(ch)) * 0x100000001B3ull;
    }
    return nHash;
}

inline int CDuplicateIndex::HashesOf(const CPersonKeys& keys, uint32_t* hashes) {
    const uint64_t nName = HashOf(0xCBF29CE484222325ull, keys.strName);
    int nCount = 0;
    auto Entry = [&](char chKind, std::string_view part) {
        if (nCount < kMaxHashes) {
            uint64_t nHash = HashOf(HashOf(nName, std::string_view(&chKind, 1)), part);
            // FNV's low bits are weak for short texts; the table takes them.
            nHash ^= nHash >> 29;
            nHash *= 0xBF58476D1CE4E5B9ull;
            const uint32_t nShort = static_cast<uint32_t>(nHash >> 32);
            hashes[nCount++] = nShort != 0 ? nShort : 1;
        }
    };
    for (const std::string& phone : keys.Phones()) {
        Entry('P', PhoneIndexPart(phone));
    }
    for (const std::string& email : keys.Emails()) {
        Entry('E', email);
    }
    if (!keys.HasContact()) {
        Entry('C', keys.strCompany);
    }
    return nCount;
}

inline int DuplicateHashes(const CPersonKeys& keys, uint32_t* hashes) {
    return keys.IsAnonymous() ? 0 : CDuplicateIndex::HashesOf(keys, hashes);
}

FERRY_END_EXPORTS
