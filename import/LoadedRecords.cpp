// CLoadedRecords: runs in blocks of up to 1 MiB (a bigger record gets a block
// of its own), appended in file order, so a block's records are consecutive and the
// blocks behind a writer can be given back whole.
#include "import/LoadedRecords.h"

#include <algorithm>
#include <new>

#include "platform/base/PageMemory.h"

namespace {

// A block is large enough that its end wastes nothing to speak of, small
// enough to give back while a write runs. Blocks are whole pages of their
// own (platform/base/PageMemory.h), so each one given back leaves the
// process at once. The first blocks are smaller, so a small file's last block wastes little: 16
// KiB, doubling up to 2 MiB.
constexpr size_t kPageBytes = 4096;
constexpr size_t kBlockBytes = size_t{2} << 20;
constexpr size_t kFirstBlockBytes = size_t{1} << 14;

// The run of an empty record, given out for one given back.
char s_emptyRun[1] = {0};

// Room for one more element, growing by half again (not by one, as a bare
// reserve would).
template <class T>
void ReserveOneMore(std::vector<T>& v) {
    if (v.size() == v.capacity()) {
        v.reserve(v.capacity() + v.capacity() / 2 + 16);
    }
}

}  // namespace

CLoadedRecords::~CLoadedRecords() {
    m_view.RemoveAll();
    FreeBlocksFrom(0);
}

char* CLoadedRecords::Room(size_t nBytes) {
    if (!m_blocks.empty()) {
        CBlock& last = m_blocks.back();
        if (last.nCapacity - last.nUsed >= nBytes) {
            return last.pchData + last.nUsed;
        }
    }
    size_t nBlock = kFirstBlockBytes;
    for (size_t i = 0; i < m_blocks.size() && nBlock < kBlockBytes; ++i) {
        nBlock *= 2;
    }
    const size_t nCapacity =
        nBytes > nBlock ? (nBytes + kPageBytes - 1) / kPageBytes * kPageBytes : nBlock;
    ReserveOneMore(m_blocks);  // so that push_back cannot throw
    char* pch = static_cast<char*>(AllocatePages(nCapacity));
    m_blocks.push_back({pch, 0, nCapacity, GetSize()});
    return pch;
}

void CLoadedRecords::Add(const CStringArray& fields, int nCount) {
    ReserveOneMore(m_records);
    // Most records fit the last block: written in one pass, measured after.
    if (!m_blocks.empty()) {
        CBlock& last = m_blocks.back();
        char* pch = last.pchData + last.nUsed;
        if (char* pchEnd =
                CStringArray::WriteRun(fields, nCount, pch, last.pchData + last.nCapacity)) {
            last.nUsed += static_cast<size_t>(pchEnd - pch);
            m_records.push_back(pch);
            return;
        }
    }
    const size_t nBytes = CStringArray::RunSize(fields, nCount);
    char* pch = Room(nBytes);
    CStringArray::WriteRun(fields, nCount, pch);
    m_blocks.back().nUsed += nBytes;
    m_records.push_back(pch);
}

void CLoadedRecords::InsertFirst(const CStringArray& fields) {
    const size_t nBytes = CStringArray::RunSize(fields, fields.GetSize());
    ReserveOneMore(m_records);
    char* pch = Room(nBytes);
    CStringArray::WriteRun(fields, fields.GetSize(), pch);
    m_blocks.back().nUsed += nBytes;
    m_records.insert(m_records.begin(), pch);
    // The blocks no longer hold their records in order: the last one now
    // holds the first record too, so RemoveFrom keeps it, and nothing is
    // given back before the end.
    for (CBlock& block : m_blocks) {
        ++block.nFirstRecord;
    }
    m_blocks.back().nFirstRecord = 0;
    m_bInOrder = false;
    m_view.RemoveAll();
}

void CLoadedRecords::RemoveFirst() {
    if (m_records.empty()) {
        return;
    }
    m_records.erase(m_records.begin());
    for (CBlock& block : m_blocks) {
        if (block.nFirstRecord > 0) {
            --block.nFirstRecord;
        }
    }
    m_bInOrder = m_bInOrder && m_nReleased == 0;
    m_view.RemoveAll();
}

void CLoadedRecords::RemoveFrom(int nFirst) {
    if (nFirst < 0) {
        nFirst = 0;
    }
    if (nFirst >= GetSize()) {
        return;
    }
    m_view.RemoveAll();
    m_records.resize(static_cast<size_t>(nFirst));
    if (m_nReleased > nFirst) {
        m_nReleased = nFirst;
    }
    // Blocks whose records all went are freed; the last one kept keeps
    // its bytes, which only the store's end gives back.
    size_t nKeep = m_blocks.size();
    while (nKeep > 0 && m_blocks[nKeep - 1].nFirstRecord >= nFirst) {
        --nKeep;
    }
    FreeBlocksFrom(nKeep);
}

void CLoadedRecords::FreeBlocksFrom(size_t nBlock) {
    for (size_t i = nBlock; i < m_blocks.size(); ++i) {
        FreePages(m_blocks[i].pchData, m_blocks[i].nCapacity);
    }
    m_blocks.resize(nBlock);
}

int CLoadedRecords::GetFieldCount(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetSize() || m_records[nIndex] == nullptr) {
        return 0;
    }
    return CStringArray::RunCount(m_records[nIndex]);
}

void CLoadedRecords::Give(int nIndex, CStringArray& record) const {
    char* pchRun = nIndex >= 0 && nIndex < GetSize() ? m_records[nIndex] : nullptr;
    record.BorrowRun(pchRun != nullptr ? pchRun : s_emptyRun);
}

CStringArray* CLoadedRecords::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetSize()) {
        return nullptr;
    }
    Give(nIndex, m_view);
    return &m_view;
}

size_t CLoadedRecords::ReleaseBefore(int nIndex) {
    if (nIndex > GetSize()) {
        nIndex = GetSize();
    }
    if (!m_bInOrder) {
        return 0;
    }
    // A block may go when the next one starts at or before nIndex: all its
    // records lie before nIndex. The last block never goes here.
    size_t nFreed = 0;
    size_t nGone = 0;
    while (nGone + 1 < m_blocks.size() && m_blocks[nGone + 1].nFirstRecord <= nIndex) {
        ++nGone;
    }
    if (nGone == 0) {
        return 0;
    }
    const int nUpTo = m_blocks[nGone].nFirstRecord;
    m_view.RemoveAll();
    for (int i = m_nReleased; i < nUpTo; ++i) {
        m_records[i] = nullptr;
    }
    m_nReleased = std::max(m_nReleased, nUpTo);
    for (size_t i = 0; i < nGone; ++i) {
        nFreed += m_blocks[i].nCapacity;
        FreePages(m_blocks[i].pchData, m_blocks[i].nCapacity);
    }
    m_blocks.erase(m_blocks.begin(), m_blocks.begin() + static_cast<std::ptrdiff_t>(nGone));
    return nFreed;
}

void CLoadedRecords::Compact() {
    if (m_records.capacity() - m_records.size() > 1024) {
        try {
            m_records.shrink_to_fit();
        } catch (const std::bad_alloc&) {
            // Left with room to spare, which is still correct.
        }
    }
    // The last block's unused pages go back; the runs stay where they are.
    if (!m_blocks.empty()) {
        CBlock& last = m_blocks.back();
        const size_t nKeep = (last.nUsed + kPageBytes - 1) / kPageBytes * kPageBytes;
        if (nKeep > 0 && nKeep < last.nCapacity) {
            FreePages(last.pchData + nKeep, last.nCapacity - nKeep);
            last.nCapacity = nKeep;
        }
    }
}

size_t CLoadedRecords::GetBytes() const {
    return m_records.capacity() * sizeof(char*) + GetBlockBytes();
}

size_t CLoadedRecords::GetBlockBytes() const {
    size_t nBytes = 0;
    for (const CBlock& block : m_blocks) {
        nBytes += block.nCapacity;
    }
    return nBytes;
}
