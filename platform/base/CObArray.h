// CObArray: a growable array of CObject pointers.
//
// The array itself owns nothing: as in the class library, the owner of an
// array deletes its elements (first to last, by the module's convention)
// before it removes them. Indices are checked by the caller.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/CObject.h"
#include "platform/base/Types.h"

class CObArray : public CObject {
public:
    CObArray() = default;
    ~CObArray() override;
    CObArray(const CObArray&) = delete;
    CObArray& operator=(const CObArray&) = delete;

    int GetSize() const { return m_nSize; }
    int GetCount() const { return m_nSize; }
    int GetUpperBound() const { return m_nSize - 1; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    // Grows (new slots null) or shrinks to nNewSize.
    void SetSize(int nNewSize);

    CObject* GetAt(int nIndex) const { return m_pData[nIndex]; }
    CObject* operator[](int nIndex) const { return m_pData[nIndex]; }
    CObject*& ElementAt(int nIndex) { return m_pData[nIndex]; }
    void SetAt(int nIndex, CObject* pObject) { m_pData[nIndex] = pObject; }
    // Sets the slot, growing the array with null slots when nIndex is past the end.
    void SetAtGrow(int nIndex, CObject* pObject);
    // Appends; returns the new element's index.
    int Add(CObject* pObject);
    void InsertAt(int nIndex, CObject* pObject, int nCount = 1);
    void RemoveAt(int nIndex, int nCount = 1);
    void RemoveAll();
    CObject** GetData() { return m_pData; }

private:
    void Grow(int nMinCapacity);

    CObject** m_pData = nullptr;
    int m_nSize = 0;
    int m_nMaxSize = 0;
};

FERRY_END_EXPORTS
