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
// CStringArray owns (CStringArray::NewPacked) or in a packed run of strings
// that a store keeps (CStringArray::WriteRun), and instead of a header one or
// five bytes before the text mark it as borrowed and hold its length, so a
// stored field costs its bytes, a NUL and a byte or five. The pointer is a
// plain pointer to the text in either case: nothing is kept in its bits. A
// borrowed string behaves as any other; the first change that needs room
// gives it a buffer of its own, and a copy or a move out of the array copies
// the bytes, so no string outlives the block it points into.
//
// Not thread-safe; like everything of the module it lives on the UI thread.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <compare>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/base/Types.h"

class CString;

// Thrown when a string would grow past CString::kMaxLength: nothing of the
// string has changed. It is a bad_alloc, so every caller that survives
// running out of memory survives this too; one that can say more (the
// import's loader) catches it first.
class FERRY_EXPORT CStringTooLong : public std::bad_alloc {
public:
    const char* what() const noexcept override;
};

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
    // The longest text NewPacked lends; longer ones own their buffer. A
    // packed run lends texts of any length.
    static constexpr int kMaxBorrowedLength = 0x7fff;
    // The longest text of any string, a little under 2 GiB: the length is an
    // int, and a buffer also holds the header and the NUL. Growing past it
    // throws CStringTooLong and leaves the string as it was.
    static constexpr int kMaxLength = 0x7ffffff0;
    // The capacity that makes room for nNeeded bytes in a buffer of
    // nCapacity, growing by half again (so that appends stay linear) but
    // never past kMaxLength. nNeeded must be at most kMaxLength.
    static constexpr int GrownCapacity(int nCapacity, int nNeeded) {
        const long long nGrown = static_cast<long long>(nCapacity) * 3 / 2 + 16;
        const long long nCapped = nGrown > kMaxLength ? kMaxLength : nGrown;
        return nCapped > nNeeded ? static_cast<int>(nCapped) : nNeeded;
    }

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
        const unsigned char chMark = Mark();
        if (chMark < kBorrowedMark) {
            return Header()->nDataLength;
        }
        return chMark != kLongBorrowedMark ? chMark - kBorrowedMark : LongBorrowedLength();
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
            if (nLength <= p->AllocLength() - p->nDataLength) {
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
            if (p->nDataLength < p->AllocLength()) {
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

    // In place from the system OEM code page to its ANSI code page; same length,
    // except under UTF-8, where a character above 127 takes two or three bytes.
    void OemToAnsi();

    // Direct access: a buffer of at least nMinBufLength bytes plus a NUL.
    // ReleaseBuffer(-1) takes the length up to the first NUL.
    char* GetBuffer(int nMinBufLength);
    char* GetBufferSetLength(int nNewLength) {
        if (!IsBorrowed() && !IsShared() && nNewLength >= 0 &&
            nNewLength <= Header()->AllocLength()) {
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

    // The header before an owned text. The capacity is kept in its four bytes
    // lowest first, whatever the machine's byte order, so that the byte just
    // before the text is its highest byte, which is below 0x80: the mark of an
    // owned string (and of the shared empty one, whose header is zeros).
    struct Data {
        int nDataLength;
        unsigned char abAllocLength[4];

        int AllocLength() const {
            return static_cast<int>(uint32_t(abAllocLength[0]) | uint32_t(abAllocLength[1]) << 8 |
                                    uint32_t(abAllocLength[2]) << 16 |
                                    uint32_t(abAllocLength[3]) << 24);
        }
        void SetAllocLength(int nAlloc) {
            const uint32_t n = static_cast<uint32_t>(nAlloc);
            abAllocLength[0] = static_cast<unsigned char>(n);
            abAllocLength[1] = static_cast<unsigned char>(n >> 8);
            abAllocLength[2] = static_cast<unsigned char>(n >> 16);
            abAllocLength[3] = static_cast<unsigned char>(n >> 24);
        }
    };
    static_assert(sizeof(Data) == offsetof(CStringEmptyBuffer, chText),
                  "an owned text follows its header as the empty one does");
    // A borrowed text is preceded by its mark, a byte of 0x80 or more. A
    // length up to kMaxShortBorrowedLength is in the mark itself (0x80 plus the
    // length); a longer one has the mark kLongBorrowedMark and the length in
    // the four bytes before it, lowest first.
    static constexpr unsigned char kBorrowedMark = 0x80;
    static constexpr unsigned char kLongBorrowedMark = 0xFF;
    static constexpr int kMaxShortBorrowedLength = kLongBorrowedMark - kBorrowedMark - 1;

    unsigned char Mark() const { return static_cast<unsigned char>(m_pchData[-1]); }
    bool IsBorrowed() const { return Mark() >= kBorrowedMark; }
    int LongBorrowedLength() const {
        const unsigned char* pch = reinterpret_cast<const unsigned char*>(m_pchData);
        return static_cast<int>(uint32_t(pch[-5]) | uint32_t(pch[-4]) << 8 |
                                uint32_t(pch[-3]) << 16 | uint32_t(pch[-2]) << 24);
    }
    char* Text() const { return m_pchData; }
    // Valid only for a string that is not borrowed.
    Data* Header() const { return reinterpret_cast<Data*>(m_pchData) - 1; }
    bool IsShared() const { return m_pchData == g_stringEmptyBuffer.chText; }
    // The bytes a borrowed text of nLength bytes needs before it for its mark.
    static constexpr int BorrowedPrefixLength(int nLength) {
        return nLength <= kMaxShortBorrowedLength ? 1 : 5;
    }
    // Writes the mark of a borrowed text of nLength bytes (1 to kMaxLength)
    // into the BorrowedPrefixLength(nLength) bytes before pchText.
    static void WriteMark(char* pchText, int nLength) {
        unsigned char* pch = reinterpret_cast<unsigned char*>(pchText);
        if (nLength <= kMaxShortBorrowedLength) {
            pch[-1] = static_cast<unsigned char>(kBorrowedMark + nLength);
        } else {
            const uint32_t n = static_cast<uint32_t>(nLength);
            pch[-1] = kLongBorrowedMark;
            pch[-2] = static_cast<unsigned char>(n >> 24);
            pch[-3] = static_cast<unsigned char>(n >> 16);
            pch[-4] = static_cast<unsigned char>(n >> 8);
            pch[-5] = static_cast<unsigned char>(n);
        }
    }
    // Makes this empty string borrow the nLength bytes at pchText (1 to
    // kMaxLength of them, followed by a NUL and preceded by
    // BorrowedPrefixLength(nLength) bytes of the block that are free for the
    // mark). Nothing is freed or copied.
    void Borrow(char* pchText, int nLength) {
        WriteMark(pchText, nLength);
        m_pchData = pchText;
    }
    // Sets the length to nLength, no more than the text's present length or
    // (own buffer) capacity, and ends the text there.
    void SetLengthInPlace(int nLength);
    // Allocates a header and nAlloc + 1 text bytes; returns the empty text.
    static char* AllocText(int nAlloc);
    void AssignCopy(const char* pch, int nLength);
    void AppendCharSlow(char ch);
    void AppendSlow(const char* pch, int nLength);
    char* GetBufferSetLengthSlow(int nNewLength);
    // Throws CStringTooLong, changing nothing, when nLength passes kMaxLength.
    void Reserve(long long nLength, bool bExact);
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
