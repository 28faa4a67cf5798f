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
// A string can also be borrowed: its text lives in a block that a packed
// CStringArray owns (CStringArray::NewPacked), and the pointer itself carries
// the length, so a stored field costs its bytes and a NUL and nothing more.
// A borrowed string behaves as any other; the first change that needs room
// gives it a buffer of its own, and a copy or a move out of the array copies
// the bytes, so no string outlives the block it points into.
//
// Not thread-safe; like everything of the module it lives on the UI thread.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <compare>
#include <cstdarg>
#include <cstdint>
#include <cstring>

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
    // The longest text a borrowed string can hold; longer ones own their buffer.
    static constexpr int kMaxBorrowedLength = 0x7fff;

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

    int GetLength() const {
        return IsBorrowed()
                   ? static_cast<int>((Bits() >> kBorrowedLengthShift) & kMaxBorrowedLength)
                   : Header()->nDataLength;
    }
    BOOL IsEmpty() const { return GetLength() == 0; }
    // Makes the string empty and frees its buffer.
    void Empty();

    char GetAt(int nIndex) const { return Text()[nIndex]; }
    char operator[](int nIndex) const { return Text()[nIndex]; }
    void SetAt(int nIndex, char ch) { Text()[nIndex] = ch; }
    const char* GetString() const { return Text(); }
    operator const char*() const { return Text(); }

    CString& operator+=(const CString& str);
    CString& operator+=(const char* psz);
    CString& operator+=(char ch);
    void Append(const char* pch, int nLength) {
        // The common case inline: room in a buffer of our own. memmove, since
        // the bytes may come from this very string.
        if (pch == nullptr || nLength <= 0) {
            return;
        }
        if (!IsBorrowed()) {
            Data* p = Header();
            if (nLength <= p->nAllocLength - p->nDataLength) {
                std::memmove(m_pchData + p->nDataLength, pch, static_cast<size_t>(nLength));
                p->nDataLength += nLength;
                m_pchData[p->nDataLength] = '\0';
                return;
            }
        }
        AppendSlow(pch, nLength);
    }
    void AppendChar(char ch) {
        if (!IsBorrowed()) {
            Data* p = Header();
            if (p->nDataLength < p->nAllocLength) {
                m_pchData[p->nDataLength++] = ch;
                m_pchData[p->nDataLength] = '\0';
                return;
            }
        }
        AppendCharSlow(ch);
    }

    friend FERRY_EXPORT CString operator+(const CString& a, const CString& b);
    friend FERRY_EXPORT CString operator+(const CString& a, const char* b);
    friend FERRY_EXPORT CString operator+(const char* a, const CString& b);
    friend FERRY_EXPORT CString operator+(const CString& a, char b);
    friend FERRY_EXPORT CString operator+(char a, const CString& b);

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
    char* GetBufferSetLength(int nNewLength) {
        if (!IsBorrowed() && !IsShared() && nNewLength >= 0 &&
            nNewLength <= Header()->nAllocLength) {
            Header()->nDataLength = nNewLength;
            m_pchData[nNewLength] = '\0';
            return m_pchData;
        }
        return GetBufferSetLengthSlow(nNewLength);
    }
    void ReleaseBuffer(int nNewLength = -1);
    // Makes room for nLength bytes without changing the text.
    void Preallocate(int nLength);
    // Gives back unused capacity.
    void FreeExtra();

private:
    friend class CStringArray;

    struct Data {
        int nDataLength;
        int nAllocLength;
    };
    // A borrowed string's pointer: the top bit set, the length in the next 15
    // bits, the address in the low 48 bits (all that user space uses on the
    // 64-bit machines we run on; CanBorrow checks it).
    static constexpr uintptr_t kBorrowedBit = uintptr_t(1) << 63;
    static constexpr int kBorrowedLengthShift = 48;
    static constexpr uintptr_t kAddressMask = (uintptr_t(1) << kBorrowedLengthShift) - 1;

    uintptr_t Bits() const { return reinterpret_cast<uintptr_t>(m_pchData); }
    bool IsBorrowed() const { return (Bits() & kBorrowedBit) != 0; }
    char* Text() const {
        return IsBorrowed() ? reinterpret_cast<char*>(Bits() & kAddressMask) : m_pchData;
    }
    // Valid only for a string that is not borrowed.
    Data* Header() const { return reinterpret_cast<Data*>(m_pchData) - 1; }
    bool IsShared() const { return m_pchData == g_stringEmptyBuffer.chText; }
    // True when the bytes up to pchEnd can be addressed by a borrowed string.
    static bool CanBorrow(const char* pchEnd) {
        return (reinterpret_cast<uintptr_t>(pchEnd) & ~kAddressMask) == 0;
    }
    // Makes this empty string borrow the nLength bytes at pchText (1 to
    // kMaxBorrowedLength of them, followed by a NUL, inside a block that
    // CanBorrow accepted). Nothing is freed or copied.
    void Borrow(char* pchText, int nLength) {
        m_pchData = reinterpret_cast<char*>(
            kBorrowedBit | (static_cast<uintptr_t>(nLength) << kBorrowedLengthShift) |
            reinterpret_cast<uintptr_t>(pchText));
    }
    // Sets the length to nLength, no more than the text's present length or
    // (own buffer) capacity, and ends the text there.
    void SetLengthInPlace(int nLength);
    void AssignCopy(const char* pch, int nLength);
    void AppendCharSlow(char ch);
    void AppendSlow(const char* pch, int nLength);
    char* GetBufferSetLengthSlow(int nNewLength);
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
// Three-way comparison by the bytes. Without it, C++20 comparisons that are
// synthesised from <=> (std::pair, std::tuple) would go through the
// conversion to const char* and compare addresses.
std::strong_ordering operator<=>(const CString& a, const CString& b);
std::strong_ordering operator<=>(const CString& a, const char* b);

FERRY_END_EXPORTS
