// CStringArray: the strings live in one block of raw storage; each slot below
// m_nSize holds a constructed CString, the slots above it are raw.
#include "platform/base/CStringArray.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

// A CString is one pointer and relocatable: moving its bytes moves it. The
// array relies on this to grow with realloc and to shift with memmove.
static_assert(sizeof(CString) == sizeof(char*));

CStringArray::~CStringArray() { RemoveAll(); }

CStringArray::CStringArray(const CStringArray& other) : CObject() { *this = other; }

CStringArray& CStringArray::operator=(const CStringArray& other) {
    if (this != &other) {
        RemoveAll();
        Reserve(other.m_nSize);
        for (int i = 0; i < other.m_nSize; ++i) {
            new (&m_pData[i]) CString(other.m_pData[i]);
        }
        m_nSize = other.m_nSize;
    }
    return *this;
}

void CStringArray::Grow(int nMinCapacity) {
    if (nMinCapacity <= m_nMaxSize) {
        return;
    }
    int nNew = m_nMaxSize + m_nMaxSize / 2 + 4;
    if (nNew < nMinCapacity) {
        nNew = nMinCapacity;
    }
    Reserve(nNew);
}

void CStringArray::Reserve(int nCount) {
    if (nCount <= m_nMaxSize) {
        return;
    }
    void* p = std::realloc(static_cast<void*>(m_pData), sizeof(CString) * static_cast<size_t>(nCount));
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    m_pData = static_cast<CString*>(p);
    m_nMaxSize = nCount;
}

void CStringArray::FreeExtra() {
    if (m_nSize == m_nMaxSize) {
        return;
    }
    if (m_nSize == 0) {
        RemoveAll();
        return;
    }
    void* p = std::realloc(static_cast<void*>(m_pData), sizeof(CString) * static_cast<size_t>(m_nSize));
    if (p != nullptr) {
        m_pData = static_cast<CString*>(p);
        m_nMaxSize = m_nSize;
    }
}

void CStringArray::SetSize(int nNewSize) {
    if (nNewSize < 0) {
        nNewSize = 0;
    }
    if (nNewSize < m_nSize) {
        for (int i = nNewSize; i < m_nSize; ++i) {
            m_pData[i].~CString();
        }
    } else {
        Grow(nNewSize);
        for (int i = m_nSize; i < nNewSize; ++i) {
            new (&m_pData[i]) CString();
        }
    }
    m_nSize = nNewSize;
}

void CStringArray::SetAtGrow(int nIndex, const CString& str) {
    if (nIndex < 0) {
        return;
    }
    if (nIndex >= m_nSize) {
        CString strCopy(str);  // str may be an element that SetSize moves
        SetSize(nIndex + 1);
        m_pData[nIndex] = std::move(strCopy);
        return;
    }
    m_pData[nIndex] = str;
}

int CStringArray::Add(const CString& str) {
    CString strCopy(str);
    return AddMove(std::move(strCopy));
}

int CStringArray::AddMove(CString&& str) {
    if (m_nSize == m_nMaxSize) {
        Grow(m_nSize + 1);
    }
    new (&m_pData[m_nSize]) CString(std::move(str));
    return m_nSize++;
}

void CStringArray::InsertAt(int nIndex, const CString& str, int nCount) {
    if (nIndex < 0 || nCount <= 0) {
        return;
    }
    CString strCopy(str);
    if (nIndex >= m_nSize) {
        SetSize(nIndex + nCount);
    } else {
        Grow(m_nSize + nCount);
        std::memmove(static_cast<void*>(m_pData + nIndex + nCount), m_pData + nIndex,
                     sizeof(CString) * static_cast<size_t>(m_nSize - nIndex));
        for (int i = 0; i < nCount; ++i) {
            new (&m_pData[nIndex + i]) CString();
        }
        m_nSize += nCount;
    }
    for (int i = 0; i < nCount; ++i) {
        m_pData[nIndex + i] = strCopy;
    }
}

void CStringArray::RemoveAt(int nIndex, int nCount) {
    if (nIndex < 0 || nCount <= 0 || nIndex >= m_nSize) {
        return;
    }
    if (nCount > m_nSize - nIndex) {
        nCount = m_nSize - nIndex;
    }
    for (int i = 0; i < nCount; ++i) {
        m_pData[nIndex + i].~CString();
    }
    std::memmove(static_cast<void*>(m_pData + nIndex), m_pData + nIndex + nCount,
                 sizeof(CString) * static_cast<size_t>(m_nSize - nIndex - nCount));
    m_nSize -= nCount;
}

void CStringArray::RemoveAll() {
    for (int i = 0; i < m_nSize; ++i) {
        m_pData[i].~CString();
    }
    std::free(static_cast<void*>(m_pData));
    m_pData = nullptr;
    m_nSize = 0;
    m_nMaxSize = 0;
}
