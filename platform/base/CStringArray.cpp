// CStringArray: the strings live in one block of raw storage; each slot below
// m_nSize holds a constructed CString, the slots above it are raw. A packed
// array's block is [the object][its slots][the texts its strings borrow, each
// after its mark].
#include "platform/base/CStringArray.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

// A CString is one pointer and relocatable: moving its bytes moves it. The
// array relies on this to grow with realloc and to shift with memmove.
static_assert(sizeof(CString) == sizeof(char*));
static_assert(sizeof(CStringArray) % alignof(CString) == 0,
              "a packed array's slots follow the object directly");

namespace {

// Far beyond any record; keeps the capacity within its 31 bits.
constexpr int kMaxElements = 1 << 28;

// memcpy for the short texts of a record's fields, without a call: two
// overlapping loads and stores cover every length up to twice their width.
inline void CopyText(char* pchTo, const char* pchFrom, int nLength) {
    if (nLength >= 8 && nLength <= 16) {
        uint64_t a, b;
        std::memcpy(&a, pchFrom, 8);
        std::memcpy(&b, pchFrom + nLength - 8, 8);
        std::memcpy(pchTo, &a, 8);
        std::memcpy(pchTo + nLength - 8, &b, 8);
    } else if (nLength >= 4 && nLength < 8) {
        uint32_t a, b;
        std::memcpy(&a, pchFrom, 4);
        std::memcpy(&b, pchFrom + nLength - 4, 4);
        std::memcpy(pchTo, &a, 4);
        std::memcpy(pchTo + nLength - 4, &b, 4);
    } else if (nLength > 0 && nLength < 4) {
        pchTo[0] = pchFrom[0];
        pchTo[nLength / 2] = pchFrom[nLength / 2];
        pchTo[nLength - 1] = pchFrom[nLength - 1];
    } else if (nLength > 16) {
        std::memcpy(pchTo, pchFrom, static_cast<size_t>(nLength));
    }
}

}  // namespace

void* CStringArray::operator new(size_t nSize) {
    void* p = std::malloc(nSize);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

void CStringArray::operator delete(void* p) noexcept {
    std::free(p);
}

CStringArray* CStringArray::NewPacked(CStringArray& source, int nCount) {
    if (nCount > source.m_nSize) {
        nCount = source.m_nSize;
    }
    return Pack(source.m_pData, source.m_pData, nCount < 0 ? 0 : nCount);
}

CStringArray* CStringArray::NewPacked(const CStringArray& source) {
    return Pack(source.m_pData, nullptr, source.m_nSize);
}

CStringArray* CStringArray::Pack(const CString* pSource, CString* pMovable, int nCount) {
    // Each borrowed text takes its mark, its bytes and a NUL; an empty string
    // takes nothing, as it shares the one empty buffer. Summed without a
    // branch on the length: empty and full fields alternate unpredictably.
    size_t nText = 0;
    for (int i = 0; i < nCount; ++i) {
        const int nLength = pSource[i].GetLength();
        const int nTaken = nLength + (nLength != 0) * (CString::BorrowedPrefixLength(nLength) + 1);
        nText += nLength <= CString::kMaxBorrowedLength ? static_cast<size_t>(nTaken) : 0;
    }
    const size_t nBytes =
        sizeof(CStringArray) + sizeof(CString) * static_cast<size_t>(nCount) + nText;
    char* pchBlock = static_cast<char*>(std::malloc(nBytes));
    if (pchBlock == nullptr) {
        throw std::bad_alloc();
    }
    CStringArray* pArray = ::new (pchBlock) CStringArray;
    CString* pSlots = reinterpret_cast<CString*>(pchBlock + sizeof(CStringArray));
    pArray->m_pData = pSlots;
    pArray->m_nMaxSize = nCount;
    pArray->m_bDataInBlock = 1;
    for (int i = 0; i < nCount; ++i) {
        ::new (&pSlots[i]) CString();
    }
    pArray->m_nSize = nCount;
    // Should a copy below fail, the elements go with the block. The guard
    // frees the block as it was allocated, with free.
    auto DestroyBlock = [](CStringArray* p) {
        p->~CStringArray();
        std::free(p);
    };
    std::unique_ptr<CStringArray, decltype(DestroyBlock)> pGuard(pArray, DestroyBlock);

    char* pchText = reinterpret_cast<char*>(pSlots + nCount);
    for (int i = 0; i < nCount; ++i) {
        CString* pSlot = &pSlots[i];
        const int nLength = pSource[i].GetLength();
        if (nLength == 0) {
            continue;
        }
        if (nLength <= CString::kMaxBorrowedLength) {
            pchText += CString::BorrowedPrefixLength(nLength);
            CopyText(pchText, pSource[i].GetString(), nLength);
            pchText[nLength] = '\0';
            pSlot->Borrow(pchText, nLength);
            pchText += nLength + 1;
        } else if (pMovable != nullptr) {
            // Too long to borrow: the buffer moves without a copy, so a huge
            // field is not held twice.
            *pSlot = std::move(pMovable[i]);
            try {
                pSlot->FreeExtra();
            } catch (const std::bad_alloc&) {
                // Left with room to spare, which is still correct.
            }
        } else {
            *pSlot = pSource[i];
        }
    }
    return pGuard.release();
}

namespace {

// A run's field begins with one byte: kEmptyField, a short field's mark
// (its text follows), or kLongField (the long mark follows, then the text).
constexpr unsigned char kEmptyField = 0x80;
constexpr unsigned char kLongField = 0x01;

size_t CountBytes(unsigned nCount) {
    size_t n = 1;
    for (; nCount >= 0x80; nCount >>= 7) {
        ++n;
    }
    return n;
}

}  // namespace

size_t CStringArray::RunSize(const CStringArray& source, int nCount) {
    nCount = nCount < 0 ? 0 : nCount > source.m_nSize ? source.m_nSize : nCount;
    size_t nBytes = CountBytes(static_cast<unsigned>(nCount));
    for (int i = 0; i < nCount; ++i) {
        const int nLength = source.m_pData[i].GetLength();
        // Empty: one byte; short: mark, text, NUL; long: a tag besides.
        nBytes += nLength == 0 ? 1
                               : static_cast<size_t>(nLength) + 1 +
                                     (nLength <= CString::kMaxShortBorrowedLength ? 1 : 6);
    }
    return nBytes;
}

char* CStringArray::WriteRun(const CStringArray& source, int nCount, char* pchTo) {
    return WriteRun(source, nCount, pchTo, nullptr);
}

char* CStringArray::WriteRun(const CStringArray& source, int nCount, char* pchTo,
                             const char* pchLimit) {
    nCount = nCount < 0 ? 0 : nCount > source.m_nSize ? source.m_nSize : nCount;
    // The count takes at most five bytes, each field at most six besides its text.
    if (pchLimit != nullptr && pchLimit - pchTo < 5) {
        return nullptr;
    }
    unsigned char* pb = reinterpret_cast<unsigned char*>(pchTo);
    for (unsigned n = static_cast<unsigned>(nCount);; n >>= 7) {
        if (n < 0x80) {
            *pb++ = static_cast<unsigned char>(n);
            break;
        }
        *pb++ = static_cast<unsigned char>(n | 0x80);
    }
    char* pch = reinterpret_cast<char*>(pb);
    for (int i = 0; i < nCount; ++i) {
        const CString& str = source.m_pData[i];
        const int nLength = str.GetLength();
        if (pchLimit != nullptr && pchLimit - pch < static_cast<ptrdiff_t>(nLength) + 7) {
            return nullptr;
        }
        if (nLength == 0) {
            *pch++ = static_cast<char>(kEmptyField);
            continue;
        }
        if (nLength > CString::kMaxShortBorrowedLength) {
            *pch++ = static_cast<char>(kLongField);
        }
        pch += CString::BorrowedPrefixLength(nLength);
        CString::WriteMark(pch, nLength);
        CopyText(pch, str.GetString(), nLength);
        pch[nLength] = '\0';
        pch += nLength + 1;
    }
    return pch;
}

int CStringArray::RunCount(const char* pchRun) {
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(pchRun);
    unsigned n = 0;
    for (int nShift = 0;; nShift += 7) {
        const unsigned char b = *pb++;
        n |= static_cast<unsigned>(b & 0x7f) << nShift;
        if (b < 0x80) {
            return static_cast<int>(n);
        }
    }
}

void CStringArray::BorrowRun(char* pchRun) {
    const int nCount = RunCount(pchRun);
    char* pch = pchRun + CountBytes(static_cast<unsigned>(nCount));
    // Strings of the array's own that a caller gave buffers go; borrowed
    // and empty ones hold nothing.
    for (int i = 0; i < m_nSize; ++i) {
        m_pData[i].Release();
    }
    SetSize(nCount);
    for (int i = 0; i < nCount; ++i) {
        const unsigned char b = static_cast<unsigned char>(*pch);
        if (b == kLongField) {
            pch += 1 + CString::BorrowedPrefixLength(CString::kMaxShortBorrowedLength + 1);
            m_pData[i].m_pchData = pch;
            pch += m_pData[i].GetLength() + 1;
            continue;
        }
        // Empty and short fields alternate unpredictably: no branch between
        // them. An empty one is its mark alone and shares the empty text.
        const int nLength = b - kEmptyField;
        m_pData[i].m_pchData = nLength == 0 ? g_stringEmptyBuffer.chText : pch + 1;
        pch += 1 + nLength + (nLength != 0);
    }
}

CStringArray::~CStringArray() {
    RemoveAll();
}

CStringArray::CStringArray(const CStringArray& other) : CObject() {
    *this = other;
}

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
    if (nCount > kMaxElements) {
        throw std::bad_alloc();
    }
    const size_t nBytes = sizeof(CString) * static_cast<size_t>(nCount);
    if (m_bDataInBlock) {
        // The elements leave the packed block; the texts they borrow stay there.
        void* p = std::malloc(nBytes);
        if (p == nullptr) {
            throw std::bad_alloc();
        }
        std::memcpy(p, static_cast<void*>(m_pData), sizeof(CString) * static_cast<size_t>(m_nSize));
        m_pData = static_cast<CString*>(p);
        m_bDataInBlock = 0;
    } else {
        void* p = std::realloc(static_cast<void*>(m_pData), nBytes);
        if (p == nullptr) {
            throw std::bad_alloc();
        }
        m_pData = static_cast<CString*>(p);
    }
    m_nMaxSize = nCount;
}

void CStringArray::FreeData() noexcept {
    if (!m_bDataInBlock) {
        std::free(static_cast<void*>(m_pData));
    }
    m_pData = nullptr;
    m_bDataInBlock = 0;
}

void CStringArray::FreeExtra() {
    if (m_nSize == m_nMaxSize || m_bDataInBlock) {
        return;
    }
    if (m_nSize == 0) {
        RemoveAll();
        return;
    }
    void* p =
        std::realloc(static_cast<void*>(m_pData), sizeof(CString) * static_cast<size_t>(m_nSize));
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
    FreeData();
    m_nSize = 0;
    m_nMaxSize = 0;
}
