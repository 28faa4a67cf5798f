#include "host/Iterators.h"

#include <algorithm>
#include <cstdint>

#include "host/AddressTable.h"
#include "host/BaseTable.h"
#include "host/MemoTable.h"
#include "host/Records.h"

namespace {

unsigned char FoldAscii(char ch) {
    unsigned char b = static_cast<unsigned char>(ch);
    return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b - 'A' + 'a') : b;
}

// Byte-wise with ASCII letters folded; a NUL inside a text is an ordinary byte.
int CompareFolded(const CString& a, const CString& b) {
    int nCommon = std::min(a.GetLength(), b.GetLength());
    for (int i = 0; i < nCommon; ++i) {
        unsigned char ca = FoldAscii(a[i]);
        unsigned char cb = FoldAscii(b[i]);
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return a.GetLength() - b.GetLength();
}

// What the last-name order compares, gathered so that the sort touches a
// small array instead of whole records. nPrefix holds the first eight folded
// bytes of the last name, big-endian and padded with zeros: when two
// prefixes differ they already decide the order.
struct SortKey {
    uint64_t nPrefix;
    const CString* pLast;
    const CString* pFirst;
    const CString* pCompany;
    int nIndex;
};

uint64_t FoldedPrefix(const CString& str) {
    uint64_t nPrefix = 0;
    int nLength = std::min(str.GetLength(), 8);
    for (int i = 0; i < 8; ++i) {
        nPrefix = (nPrefix << 8) | (i < nLength ? FoldAscii(str[i]) : 0);
    }
    return nPrefix;
}

bool LastNameBefore(const SortKey& a, const SortKey& b) {
    // Records without a last name go last.
    bool bEmptyA = a.pLast->IsEmpty();
    bool bEmptyB = b.pLast->IsEmpty();
    if (bEmptyA != bEmptyB) {
        return bEmptyB;
    }
    if (a.nPrefix != b.nPrefix) {
        return a.nPrefix < b.nPrefix;
    }
    int n = CompareFolded(*a.pLast, *b.pLast);
    if (n == 0) {
        n = CompareFolded(*a.pFirst, *b.pFirst);
    }
    if (n == 0) {
        n = CompareFolded(*a.pCompany, *b.pCompany);
    }
    // Insertion order breaks ties, which makes the order total.
    return n != 0 ? n < 0 : a.nIndex < b.nIndex;
}

}  // namespace

// CBaseIterator

CBaseIterator::CBaseIterator(CBaseTable* pTable) : m_pTable(pTable) {}

CBaseIterator::~CBaseIterator() = default;

void CBaseIterator::BuildOrder(std::vector<int>& order) const {
    int nCount = m_pTable->GetRecordCount();
    order.resize(nCount);
    for (int i = 0; i < nCount; ++i) {
        order[i] = i;
    }
}

int CBaseIterator::FindFirst(CBaseRecord& record, int /*nMode*/) {
    if (!m_pTable || record.m_pTable != m_pTable) {
        return 1;
    }
    m_order.clear();
    BuildOrder(m_order);
    m_nPosition = 0;
    if (m_order.empty()) {
        record.Unbind();
        return 1;
    }
    record.Bind(m_order[0]);
    return 0;
}

int CBaseIterator::FindNext(CBaseRecord& record, int /*nMode*/) {
    if (!m_pTable || record.m_pTable != m_pTable) {
        return 1;
    }
    if (m_nPosition < 0 || m_nPosition + 1 >= static_cast<int>(m_order.size())) {
        // Stay at the end, so that further calls keep answering none.
        if (m_nPosition >= 0) {
            m_nPosition = static_cast<int>(m_order.size());
        }
        record.Unbind();
        return 1;
    }
    ++m_nPosition;
    record.Bind(m_order[m_nPosition]);
    return 0;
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
    std::vector<SortKey> keys;
    keys.reserve(order.size());
    for (int nIndex : order) {
        const AddressData& data = pTable->m_records[nIndex];
        keys.push_back({FoldedPrefix(data.m_strNameOnly), &data.m_strNameOnly, &data.m_strFirstOnly,
                        &data.m_strCompanyOnly, nIndex});
    }
    std::sort(keys.begin(), keys.end(), LastNameBefore);
    for (size_t i = 0; i < keys.size(); ++i) {
        order[i] = keys[i].nIndex;
    }
}

// CMemoIterator

CMemoIterator::CMemoIterator(CMemoTable* pTable) : CBaseIterator(pTable) {}

CMemoIterator::~CMemoIterator() = default;
