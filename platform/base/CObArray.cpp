// CObArray: storage of the pointer array.
#include "platform/base/CObArray.h"

#include <cstdlib>
#include <cstring>
#include <new>

// Stores CObject pointers in one malloc'd block, with m_nSize slots in use out of m_nMaxSize
// allocated. Calls that add slots go through Grow first, and shrinking or removing keeps the
// capacity until RemoveAll or the destructor frees the block. The objects pointed to are not
// deleted here.
CObArray::~CObArray() {
    std::free(m_pData);
}

void CObArray::Grow(int nMinCapacity) {
    if (nMinCapacity <= m_nMaxSize) {
        return;
    }
    // Growing by half plus 4 keeps repeated Add calls cheap: the capacity runs 0, 4, 10, 19, 32.
    int nNew = m_nMaxSize + m_nMaxSize / 2 + 4;
    if (nNew < nMinCapacity) {
        nNew = nMinCapacity;
    }
    // The result goes to p first, so m_pData still holds the old block if the allocation throws.
    void* p = std::realloc(m_pData, sizeof(CObject*) * static_cast<size_t>(nNew));
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    m_pData = static_cast<CObject**>(p);
    m_nMaxSize = nNew;
}

void CObArray::SetSize(int nNewSize) {
    if (nNewSize < 0) {
        nNewSize = 0;
    }
    Grow(nNewSize);
    for (int i = m_nSize; i < nNewSize; ++i) {
        m_pData[i] = nullptr;
    }
    m_nSize = nNewSize;
}

void CObArray::SetAtGrow(int nIndex, CObject* pObject) {
    if (nIndex < 0) {
        return;
    }
    if (nIndex >= m_nSize) {
        SetSize(nIndex + 1);
    }
    m_pData[nIndex] = pObject;
}

int CObArray::Add(CObject* pObject) {
    Grow(m_nSize + 1);
    m_pData[m_nSize] = pObject;
    return m_nSize++;
}

void CObArray::InsertAt(int nIndex, CObject* pObject, int nCount) {
    if (nIndex < 0 || nCount <= 0) {
        return;
    }
    // Past the end, SetSize fills the gap with null: with 2 elements, InsertAt(5, p, 2) gives 7,
    // slots 2 to 4 null.
    if (nIndex >= m_nSize) {
        SetSize(nIndex + nCount);
    } else {
        Grow(m_nSize + nCount);
        std::memmove(m_pData + nIndex + nCount, m_pData + nIndex,
                     sizeof(CObject*) * static_cast<size_t>(m_nSize - nIndex));
        m_nSize += nCount;
    }
    for (int i = 0; i < nCount; ++i) {
        m_pData[nIndex + i] = pObject;
    }
}

void CObArray::RemoveAt(int nIndex, int nCount) {
    if (nIndex < 0 || nCount <= 0 || nIndex >= m_nSize) {
        return;
    }
    if (nCount > m_nSize - nIndex) {
        nCount = m_nSize - nIndex;
    }
    std::memmove(m_pData + nIndex, m_pData + nIndex + nCount,
                 sizeof(CObject*) * static_cast<size_t>(m_nSize - nIndex - nCount));
    m_nSize -= nCount;
}

void CObArray::RemoveAll() {
    std::free(m_pData);
    m_pData = nullptr;
    m_nSize = 0;
    m_nMaxSize = 0;
}
