#include "host/Iterators.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "host/AddressTable.h"
#include "host/BaseTable.h"
#include "host/MemoTable.h"
#include "host/Records.h"

namespace {

// The last-name order as one byte string per record (AppendLastNameKey), so
// that the sort compares keys with memcmp instead of walking three names per
// comparison.
struct SortKey {
    const unsigned char* pKey;
    size_t nLength;
    int nIndex;
};

// Atomic: the store makes name keys on worker threads while an import runs,
// and sets the function again (to the same one) before each.
std::atomic<NameKeyFunction> s_pfnNameKey = nullptr;

void AppendFolded(const CString& strName, std::vector<unsigned char>& key) {
    const char* pch = strName.GetString();
    for (int i = 0, n = strName.GetLength(); i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(pch[i]);
        key.push_back((b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b - 'A' + 'a') : b);
    }
}

void AppendEncoded(std::vector<unsigned char>& arena, const CString& str) {
    const size_t nStart = arena.size();
    const NameKeyFunction pfnKey = s_pfnNameKey.load(std::memory_order_relaxed);
    if (pfnKey != nullptr) {
        pfnKey(str, arena);
    } else {
        AppendFolded(str, arena);
    }
    // A 0 byte inside a key is written 0 1, counted from the back so that
    // the insertions do not move what is still to be looked at.
    size_t nZeros = 0;
    for (size_t i = nStart; i < arena.size(); ++i) {
        nZeros += arena[i] == 0 ? 1 : 0;
    }
    if (nZeros > 0) {
        const size_t nOld = arena.size();
        arena.resize(nOld + nZeros);
        size_t nTo = arena.size();
        for (size_t nFrom = nOld; nFrom > nStart;) {
            const unsigned char b = arena[--nFrom];
            if (b == 0) {
                arena[--nTo] = 1;
            }
            arena[--nTo] = b;
        }
    }
    arena.push_back(0);
    arena.push_back(0);
}

void AppendKey(std::vector<unsigned char>& arena, const AddressData& data) {
    AppendLastNameKey(data.m_strNameOnly, data.m_strFirstOnly, data.m_strCompanyOnly, arena);
}

bool LastNameBefore(const SortKey& a, const SortKey& b) {
    const int n = std::memcmp(a.pKey, b.pKey, std::min(a.nLength, b.nLength));
    if (n != 0) {
        return n < 0;
    }
    if (a.nLength != b.nLength) {
        return a.nLength < b.nLength;
    }
    // Insertion order breaks ties, which makes the order total.
    return a.nIndex < b.nIndex;
}

}  // namespace

namespace {

IterationProgress s_pfnIterationProgress = nullptr;
void* s_pIterationContext = nullptr;

void TellProgress(int nPosition, int nCount) {
    if (s_pfnIterationProgress != nullptr) {
        s_pfnIterationProgress(s_pIterationContext, nPosition, nCount);
    }
}

}  // namespace

void SetNameKeyFunction(NameKeyFunction pfnKey) {
    s_pfnNameKey.store(pfnKey, std::memory_order_relaxed);
}

NameKeyFunction GetNameKeyFunction() {
    return s_pfnNameKey.load(std::memory_order_relaxed);
}

void AppendLastNameKey(const CString& strLast, const CString& strFirst, const CString& strCompany,
                       std::vector<unsigned char>& key) {
    key.push_back(strLast.IsEmpty() ? 1 : 0);
    AppendEncoded(key, strLast);
    AppendEncoded(key, strFirst);
    AppendEncoded(key, strCompany);
}

void SetIterationProgress(IterationProgress pfnProgress, void* pContext) {
    s_pfnIterationProgress = pfnProgress;
    s_pIterationContext = pContext;
}

// CBaseIterator

CBaseIterator::CBaseIterator(CBaseTable* pTable) : m_pTable(pTable) {}

CBaseIterator::~CBaseIterator() = default;

void CBaseIterator::BuildOrder(std::vector<int>& order) const {
    const int nCount = m_pTable->GetRecordCount();
    const int nHeld = m_pTable->GetHeldStart();
    order.resize(nCount - nHeld);
    for (int i = nHeld; i < nCount; ++i) {
        order[i - nHeld] = i;
    }
}

int CBaseIterator::Yield(CBaseRecord& record) {
    const bool bHeld = m_nPosition < static_cast<int>(m_order.size());
    if (m_nStored >= 0 && (!bHeld || StoredBefore(m_nStored, m_order[m_nPosition]))) {
        m_bStoredTaken = true;
        record.Bind(m_nStored);
    } else if (bHeld) {
        record.Bind(m_order[m_nPosition++]);
    } else {
        record.Unbind();
        return 1;
    }
    TellProgress(++m_nYielded, m_nPassCount);
    return 0;
}

int CBaseIterator::FindFirst(CBaseRecord& record, int /*nMode*/) {
    if (!m_pTable || record.m_pTable != m_pTable) {
        return 1;
    }
    m_order.clear();
    BuildOrder(m_order);
    m_nPosition = 0;
    m_bStoredTaken = false;
    m_nYielded = 0;
    m_nPassCount = m_pTable->GetStoredCount() + static_cast<int>(m_order.size());
    m_pTable->RewindStored(ByLastName());
    m_nStored = m_pTable->NextStored();
    return Yield(record);
}

int CBaseIterator::FindNext(CBaseRecord& record, int /*nMode*/) {
    if (!m_pTable || record.m_pTable != m_pTable) {
        return 1;
    }
    if (m_nPosition < 0) {
        record.Unbind();
        return 1;
    }
    if (m_bStoredTaken) {
        m_bStoredTaken = false;
        m_nStored = m_pTable->NextStored();
    }
    // At the end it stays at the end, so that further calls keep answering none.
    return Yield(record);
}

// CAddressIterator

CAddressIterator::CAddressIterator(CAddressTable* pTable) : CBaseIterator(pTable) {}

CAddressIterator::~CAddressIterator() = default;

int CAddressIterator::SubSortByLastName() {
    m_bSortByLastName = true;
    return 0;
}

void CAddressIterator::BuildOrder(std::vector<int>& order) const {
    CBaseIterator::BuildOrder(order);
    if (!m_bSortByLastName) {
        return;
    }
    const CAddressTable* pTable = static_cast<const CAddressTable*>(m_pTable);
    std::vector<unsigned char> arena;
    std::vector<size_t> ends;
    ends.reserve(order.size());
    for (int nIndex : order) {
        AppendKey(arena, *pTable->GetRecordData(nIndex));
        ends.push_back(arena.size());
    }
    // The arena has stopped growing: its keys can be pointed at now.
    std::vector<SortKey> keys;
    keys.reserve(order.size());
    size_t nStart = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        keys.push_back({arena.data() + nStart, ends[i] - nStart, order[i]});
        nStart = ends[i];
    }
    std::sort(keys.begin(), keys.end(), LastNameBefore);
    for (size_t i = 0; i < keys.size(); ++i) {
        order[i] = keys[i].nIndex;
    }
}

bool CAddressIterator::StoredBefore(int nStored, int nHeld) const {
    if (!m_bSortByLastName) {
        return true;
    }
    const CAddressTable* pTable = static_cast<const CAddressTable*>(m_pTable);
    const AddressData* pStored = pTable->GetRecordData(nStored);
    const AddressData* pHeld = pTable->GetRecordData(nHeld);
    if (pStored == nullptr || pHeld == nullptr) {
        return pStored != nullptr;
    }
    std::vector<unsigned char> stored;
    std::vector<unsigned char> held;
    AppendKey(stored, *pStored);
    AppendKey(held, *pHeld);
    // A stored record was made before every held one, so it wins a tie.
    return LastNameBefore({stored.data(), stored.size(), nStored},
                          {held.data(), held.size(), nHeld});
}

// CMemoIterator

CMemoIterator::CMemoIterator(CMemoTable* pTable) : CBaseIterator(pTable) {}

CMemoIterator::~CMemoIterator() = default;
