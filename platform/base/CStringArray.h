// CStringArray: a growable array of CString values, held contiguously.
//
// The array owns its strings. Each element is one CString (a pointer), so a
// loaded record of n fields costs n pointers plus the fields' own bytes.
#pragma once

#include "platform/base/CObject.h"
#include "platform/base/CString.h"

class CStringArray : public CObject {
public:
    CStringArray() = default;
    ~CStringArray() override;
    CStringArray(const CStringArray& other);
    CStringArray& operator=(const CStringArray& other);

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
    void Grow(int nMinCapacity);

    CString* m_pData = nullptr;
    int m_nSize = 0;
    int m_nMaxSize = 0;
};
