// CStringArray: a growable array of CString values, held contiguously.
//
// The array owns its strings. Each element is one CString (a pointer), so a
// loaded record of n fields costs n pointers plus the fields' own bytes.
//
// A store of many records that are read far more than they are changed makes
// them with NewPacked: the array object, its elements and the bytes of its
// strings then share one allocation, and each string borrows its bytes from
// it (see CString), so a record costs one malloc, and a field its bytes, a
// NUL and a byte of mark (three for one longer than 126 bytes) instead of a
// header of its own.
// A packed array is an ordinary CStringArray in every other way: it can grow,
// shrink and have its strings changed, which then get buffers of their own.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstddef>

#include "platform/base/CObject.h"
#include "platform/base/CString.h"

class CStringArray : public CObject {
public:
    CStringArray() = default;
    ~CStringArray() override;
    CStringArray(const CStringArray& other);
    CStringArray& operator=(const CStringArray& other);

    // Makes a heap array of the first nCount strings of source (all of them
    // when nCount is larger), packed as the header describes; delete it with
    // delete. Strings longer than CString::kMaxBorrowedLength are moved in,
    // trimmed to fit, and their elements of source are left empty; the others
    // are copied and stay in source, so a caller can read the next record
    // into the same buffers. When memory runs out, throws std::bad_alloc and
    // source keeps every string.
    static CStringArray* NewPacked(CStringArray& source, int nCount);
    // The same for a copy of every string of source, which is not changed.
    static CStringArray* NewPacked(const CStringArray& source);

    // ---- Packed runs: records that a store keeps in blocks of its own ----
    // A run holds a count and that many strings one after the other, each in
    // the borrowed form (its mark, its bytes and a NUL; an empty one a single
    // byte), so a store gives a record out again without copying a byte and
    // keeps a field for its bytes and two more.
    // The bytes a run of the first nCount strings of source takes.
    static size_t RunSize(const CStringArray& source, int nCount);
    // Writes that run into the RunSize bytes at pchTo; returns its end.
    static char* WriteRun(const CStringArray& source, int nCount, char* pchTo);
    // The same into the bytes from pchTo to pchLimit, in one pass; returns
    // null, having written some of them, when the run does not fit.
    static char* WriteRun(const CStringArray& source, int nCount, char* pchTo,
                          const char* pchLimit);
    // The number of strings in the run at pchRun.
    static int RunCount(const char* pchRun);
    // Makes this array the strings of the run at pchRun, each borrowing its
    // bytes: the run must outlive them, and nothing may shorten them in
    // place (a change that needs room gives a string a buffer of its own, as
    // for any borrowed one). What the array held before is let go.
    void BorrowRun(char* pchRun);

    // Heap arrays come from malloc, as a packed array's one block does, so
    // that delete frees either kind.
    static void* operator new(size_t nSize);
    static void operator delete(void* p) noexcept;

    int GetSize() const { return m_nSize; }
    int GetCount() const { return m_nSize; }
    int GetUpperBound() const { return m_nSize - 1; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    // Grows (new elements empty) or shrinks to nNewSize.
    void SetSize(int nNewSize);
    // Makes room for nCount elements without changing the size.
    void Reserve(int nCount);
    // Gives back unused capacity.
    void FreeExtra();

    const CString& GetAt(int nIndex) const { return m_pData[nIndex]; }
    CString& ElementAt(int nIndex) { return m_pData[nIndex]; }
    const CString& operator[](int nIndex) const { return m_pData[nIndex]; }
    CString& operator[](int nIndex) { return m_pData[nIndex]; }
    void SetAt(int nIndex, const CString& str) { m_pData[nIndex] = str; }
    // Sets the element, growing the array with empty strings when nIndex is past the end.
    void SetAtGrow(int nIndex, const CString& str);
    // Appends a copy; returns its index.
    int Add(const CString& str);
    // Appends by moving the string's buffer in; str is left empty.
    int AddMove(CString&& str);
    void InsertAt(int nIndex, const CString& str, int nCount = 1);
    void RemoveAt(int nIndex, int nCount = 1);
    void RemoveAll();
    const CString* GetData() const { return m_pData; }

private:
    // Packs the first nCount strings of pSource; when pMovable (the same
    // strings) is given, the ones too long to borrow are moved from it.
    static CStringArray* Pack(const CString* pSource, CString* pMovable, int nCount);
    void Grow(int nMinCapacity);
    // Frees the element storage unless it lives in the array's own block.
    void FreeData() noexcept;

    CString* m_pData = nullptr;
    int m_nSize = 0;
    // The capacity; m_bDataInBlock: m_pData lies in the block of a packed array,
    // after the object, and is freed with it.
    int m_nMaxSize : 31 = 0;
    unsigned m_bDataInBlock : 1 = 0;
};

FERRY_END_EXPORTS
