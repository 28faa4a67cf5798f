// CString: a byte string in the manner of the class library's own.
//
// It holds any byte, NUL included; every length and index counts bytes. The
// object is one pointer wide: it points at the text, which is always
// NUL-terminated, and a small header before the text keeps the length and the
// capacity. Every empty string shares one static buffer, so an empty CString
// allocates nothing. Strings are not shared between objects: a copy copies the
// bytes, and a copy is allocated to fit exactly, which keeps stored fields
// compact. Appending grows the buffer geometrically.
//
// Not thread-safe; like everything of the module it lives on the UI thread.
#pragma once

#include <cstdarg>

#include "platform/base/Types.h"

class CString;

// The shared buffer of every empty string: a header of zeros and a NUL. It is
// constant-initialised, so a CString at namespace scope is valid before any
// constructor of the process has run.
struct CStringEmptyBuffer {
    int nDataLength;
    int nAllocLength;
    char chText[8];
};
extern constinit CStringEmptyBuffer g_stringEmptyBuffer;

class CString {
public:
    constexpr CString() noexcept : m_pchData(g_stringEmptyBuffer.chText) {}
    CString(const CString& other);
    CString(CString&& other) noexcept;
    CString(const char* psz);  // NOLINT: implicit, as the class library's
    CString(const char* pch, int nLength);
    CString(char ch, int nRepeat = 1);
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(const char* psz);
    CString& operator=(char ch);

    int GetLength() const { return Header()->nDataLength; }
    BOOL IsEmpty() const { return Header()->nDataLength == 0; }
    // Makes the string empty and frees its buffer.
    void Empty();

    char GetAt(int nIndex) const { return m_pchData[nIndex]; }
    char operator[](int nIndex) const { return m_pchData[nIndex]; }
    void SetAt(int nIndex, char ch) { m_pchData[nIndex] = ch; }
    const char* GetString() const { return m_pchData; }
    operator const char*() const { return m_pchData; }

    CString& operator+=(const CString& str);
    CString& operator+=(const char* psz);
    CString& operator+=(char ch);
    void Append(const char* pch, int nLength);
    void AppendChar(char ch) {
        Data* p = Header();
        if (p->nDataLength < p->nAllocLength) {
            m_pchData[p->nDataLength++] = ch;
            m_pchData[p->nDataLength] = '\0';
        } else {
            AppendCharSlow(ch);
        }
    }

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const char* a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

    // Byte-wise comparison: < 0, 0 or > 0. A NUL inside a string compares as a byte.
    int Compare(const char* psz) const;
    int Compare(const CString& str) const;
    // ASCII letters compare without regard to case; other bytes as they are.
    int CompareNoCase(const char* psz) const;

    CString Left(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Right(int nCount) const;

    // The index of the first match at or after nStart, or -1.
    int Find(char ch, int nStart = 0) const;
    int Find(const char* pszSub, int nStart = 0) const;
    // The index of the last ch, or -1.
    int ReverseFind(char ch) const;

    // ASCII letters only: the bytes of a double-byte character are never changed.
    CString& MakeLower();
    CString& MakeUpper();
    // Replaces every occurrence; returns how many were replaced.
    int Replace(char chOld, char chNew);
    int Replace(const char* pszOld, const char* pszNew);
    CString& TrimLeft();
    CString& TrimRight();

    // printf into the string. Only for formats written in the code: a text that
    // comes from a resource or a file is never a format (see FillNumber).
    void Format(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* pszFormat, va_list args);

    // Loads string resource nID through the resource chain. On success returns
    // TRUE; on failure the string is empty and FALSE is returned.
    BOOL LoadString(UINT nID);

    // In place from the system OEM code page to its ANSI code page; same length.
    void OemToAnsi();

    // Direct access: a buffer of at least nMinBufLength bytes plus a NUL.
    // ReleaseBuffer(-1) takes the length up to the first NUL.
    char* GetBuffer(int nMinBufLength);
    char* GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    // Makes room for nLength bytes without changing the text.
    void Preallocate(int nLength);
    // Gives back unused capacity.
    void FreeExtra();

private:
    struct Data {
        int nDataLength;
        int nAllocLength;
    };
    Data* Header() const { return reinterpret_cast<Data*>(m_pchData) - 1; }
    bool IsShared() const;
    void AssignCopy(const char* pch, int nLength);
    void AppendCharSlow(char ch);
    void Reserve(int nLength, bool bExact);
    void Release() noexcept;

    char* m_pchData;
};

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const char* b);
bool operator==(const char* a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, const char* b);
bool operator!=(const char* a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator>=(const CString& a, const CString& b);
