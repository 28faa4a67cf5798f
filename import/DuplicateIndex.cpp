#include "import/DuplicateIndex.h"

namespace {

// The table is kept at most three quarters full: a probe still meets a free
// slot within a cache line or two (hashes spread well), and a large import's
// index takes half the memory a half-full one would.
constexpr size_t kMinSlots = 64;

bool Crowded(size_t nEntries, size_t nSlots) {
    return nEntries * 4 > nSlots * 3;
}

}  // namespace

void CDuplicateIndex::Reserve(size_t nRecords) {
    // About two entries a record: a phone and an e-mail address.
    size_t nSlots = kMinSlots;
    while (Crowded(nRecords * 2, nSlots)) {
        nSlots *= 2;
    }
    if (nSlots > m_slots.size()) {
        Grow(nSlots);
    }
}

void CDuplicateIndex::Grow(size_t nSlots) {
    std::vector<Slot> slots(nSlots, Slot{0, -1});
    slots.swap(m_slots);
    m_nMask = nSlots - 1;
    m_nEntries = 0;
    for (const Slot& slot : slots) {
        if (slot.nHash != 0) {
            Insert(slot.nHash, slot.nRecord);
        }
    }
}

void CDuplicateIndex::Insert(uint32_t nHash, int nRecord) {
    if (Crowded(m_nEntries + 1, m_slots.size())) {
        Grow(m_slots.empty() ? kMinSlots : m_slots.size() * 2);
    }
    size_t i = nHash & m_nMask;
    for (; m_slots[i].nHash != 0; i = (i + 1) & m_nMask) {
        if (m_slots[i].nHash == nHash && m_slots[i].nRecord == nRecord) {
            return;  // a merged record added again keeps its old entries once
        }
    }
    m_slots[i] = Slot{nHash, nRecord};
    ++m_nEntries;
}

void CDuplicateIndex::Add(int nRecord, const CPersonKeys& keys) {
    if (keys.IsAnonymous()) {
        return;
    }
    uint32_t hashes[kMaxHashes];
    const int nHashes = HashesOf(keys, hashes);
    for (int h = 0; h < nHashes && !m_slots.empty(); ++h) {
        __builtin_prefetch(&m_slots[hashes[h] & m_nMask]);
    }
    for (int h = 0; h < nHashes; ++h) {
        Insert(hashes[h], nRecord);
    }
}
