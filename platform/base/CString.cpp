// CString: allocation, copying and the text operations.
#include "platform/base/CString.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/base/Resource.h"

// Implements a byte string that is a single pointer to its text, with a header holding its lengths
// directly in front. The text lies in one of three places: the shared empty buffer, a block from
// AllocText that the string frees itself, or a block it borrows from an array. Operations that
// need room or replace the text go through Reserve, AssignCopy or AllocText, which give the string
// a buffer of its own, and Release puts it back on the empty buffer. The stored length is what
// counts, so a text may contain NUL bytes, though a NUL also follows it.
constinit CStringEmptyBuffer g_stringEmptyBuffer = {0, 0, {0}};

// The header is found by stepping back from the text pointer, so padding between the two would
// make the lengths read from the wrong place.
static_assert(offsetof(CStringEmptyBuffer, chText) == 2 * sizeof(int),
              "the empty buffer's text must follow its header exactly");
static_assert(sizeof(CString) == sizeof(char*), "a CString is one pointer wide");

namespace {

// Null counts as an empty text. The length is checked as a size_t, before the cast to int could
// change it.
int SafeLength(const char* psz) {
    const size_t nLength = psz == nullptr ? 0 : std::strlen(psz);
    if (nLength > static_cast<size_t>(CString::kMaxLength)) {
        throw CStringTooLong();
    }
    return static_cast<int>(nLength);
}

// Orders by unsigned byte value, and when one text is the start of the other, the shorter comes
// first: "ab" against "abc" gives -1. NUL bytes are compared like others.
int CompareBytes(const char* a, int na, const char* b, int nb) {
    int n = std::min(na, nb);
    int r = n > 0 ? std::memcmp(a, b, static_cast<size_t>(n)) : 0;
    if (r != 0) {
        return r;
    }
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

// Folds ASCII letters only, whatever the locale; bytes from 0x80 up stay as they are.
inline char FoldLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

}  // namespace

// Running out of memory is fatal, as it is for every container of the
// standard library.
char* CString::AllocText(int nAlloc) {
    if (nAlloc < 0 || nAlloc > kMaxLength) {
        throw CStringTooLong();
    }
    // nAlloc counts text bytes only; the header and the closing NUL are added here, so a capacity
    // of 5 takes sizeof(Data) + 6 bytes.
    void* p = std::malloc(sizeof(Data) + static_cast<size_t>(nAlloc) + 1);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    Data* pHeader = static_cast<Data*>(p);
    // The new block starts as an empty text. A caller that fills it must store the length itself.
    pHeader->nDataLength = 0;
    pHeader->SetAllocLength(nAlloc);
    char* pchText = reinterpret_cast<char*>(pHeader + 1);
    pchText[0] = '\0';
    return pchText;
}

// The string stays usable afterwards, and a second call does nothing more. Callers that still need
// the old text must copy it before this call.
void CString::Release() noexcept {
    // A borrowed text belongs to its array's block, the empty one to everyone.
    if (!IsBorrowed() && !IsShared()) {
        std::free(Header());
    }
    m_pchData = g_stringEmptyBuffer.chText;
}

// nLength is not checked against the capacity here; callers pass a value that already fits.
void CString::SetLengthInPlace(int nLength) {
    if (IsShared()) {
        return;  // already empty, and never written
    }
    if (IsBorrowed()) {
        // A shorter text never needs more bytes for its mark than it has.
        m_pchData[nLength] = '\0';
        // Nothing is freed when a borrowed text becomes empty, because the block is not the
        // string's.
        if (nLength == 0) {
            m_pchData = g_stringEmptyBuffer.chText;
        } else {
            Borrow(m_pchData, nLength);
        }
        return;
    }
    Header()->nDataLength = nLength;
    m_pchData[nLength] = '\0';
}

const char* CStringTooLong::what() const noexcept {
    return "a text longer than 2 GiB";
}

// Makes room for nLength text bytes in a buffer of the string's own, keeping
// the text. bExact allocates just that much; otherwise the buffer grows by half
// again so appends stay linear. A borrowed string always gets its own buffer.
// The length is checked before anything is allocated: a sum of two lengths
// that passes an int arrives here as a long long, never wrapped.
void CString::Reserve(long long nLength, bool bExact) {
    if (nLength > kMaxLength) {
        throw CStringTooLong();
    }
    const int nOld = GetLength();
    const int nCapacity = IsBorrowed() ? nOld : Header()->AllocLength();
    if (nLength <= nCapacity && !IsBorrowed()) {
        return;
    }
    // A request below the current length never cuts the text: a borrowed string of 10 bytes asked
    // for room for 4 gets a buffer for 10.
    const int nNeeded = nLength < nOld ? nOld : static_cast<int>(nLength);
    const int nAlloc = bExact ? nNeeded : GrownCapacity(nCapacity, nNeeded);
    char* pchNew = AllocText(nAlloc);
    if (nOld > 0) {
        std::memcpy(pchNew, Text(), static_cast<size_t>(nOld));
    }
    pchNew[nOld] = '\0';
    reinterpret_cast<Data*>(pchNew)[-1].nDataLength = nOld;
    // The old buffer goes only after its text has been copied. If AllocText throws, the string is
    // still unchanged.
    Release();
    m_pchData = pchNew;
}

void CString::AssignCopy(const char* pch, int nLength) {
    // This also catches a null source, for which SafeLength gives 0.
    if (nLength <= 0) {
        Empty();
        return;
    }
    const char* pchText = Text();
    // A new buffer is needed when the text is borrowed, when the capacity is too small, or when
    // the source lies inside this string's own text. In the last case the bytes are copied out
    // before Release frees the block they are in.
    if (IsBorrowed() || Header()->AllocLength() < nLength ||
        (pch >= pchText && pch < pchText + GetLength())) {
        char* pchNew = AllocText(nLength);
        std::memcpy(pchNew, pch, static_cast<size_t>(nLength));
        Release();
        m_pchData = pchNew;
    } else {
        // The existing buffer is reused and keeps its capacity, even if the new text is much
        // shorter.
        std::memmove(m_pchData, pch, static_cast<size_t>(nLength));
    }
    Header()->nDataLength = nLength;
    m_pchData[nLength] = '\0';
}

CString::CString(const CString& other) : CString() {
    AssignCopy(other.Text(), other.GetLength());
}

// A borrowed text cannot be taken over: the block it lives in stays with its
// array. Copying it can fail only when memory runs out, which is fatal.
CString::CString(CString&& other) noexcept : m_pchData(other.m_pchData) {
    if (other.IsBorrowed()) {
        m_pchData = g_stringEmptyBuffer.chText;
        AssignCopy(other.Text(), other.GetLength());
    }
    // Ownership has moved, so the source must let go of the pointer; otherwise both destructors
    // would free the same block.
    other.m_pchData = g_stringEmptyBuffer.chText;
}

CString::CString(const char* psz) : CString() {
    AssignCopy(psz, SafeLength(psz));
}

CString::CString(const char* pch, int nLength) : CString() {
    // A null pointer gives an empty string whatever nLength says, and AssignCopy does the same for
    // a length of zero or less.
    if (pch != nullptr) {
        AssignCopy(pch, nLength);
    }
}

CString::CString(char ch, int nRepeat) : CString() {
    if (nRepeat > 0) {
        m_pchData = AllocText(nRepeat);
        std::memset(m_pchData, static_cast<unsigned char>(ch), static_cast<size_t>(nRepeat));
        Header()->nDataLength = nRepeat;
        m_pchData[nRepeat] = '\0';
    }
}

CString::~CString() {
    Release();
}

CString& CString::operator=(const CString& other) {
    if (this != &other) {
        AssignCopy(other.Text(), other.GetLength());
    }
    return *this;
}

CString& CString::operator=(CString&& other) noexcept {
    // Without this test, moving a string onto itself would free the very block it is about to take
    // over.
    if (this != &other) {
        if (other.IsBorrowed()) {
            AssignCopy(other.Text(), other.GetLength());
        } else {
            Release();
            m_pchData = other.m_pchData;
        }
        other.m_pchData = g_stringEmptyBuffer.chText;
    }
    return *this;
}

CString& CString::operator=(const char* psz) {
    AssignCopy(psz, SafeLength(psz));
    return *this;
}

CString& CString::operator=(char ch) {
    AssignCopy(&ch, 1);
    return *this;
}

// Gives up the buffer as well as the text, so capacity reserved earlier is lost.
void CString::Empty() {
    Release();
}

void CString::AppendSlow(const char* pch, int nLength) {
    if (pch == nullptr || nLength <= 0) {
        return;
    }
    int nOld = GetLength();
    const char* pchText = Text();
    if (pch >= pchText && pch < pchText + nOld) {
        // Reserve may free the block that pch points into, so the bytes are copied out first and
        // the append starts again from the copy.
        CString strCopy(pch, nLength);  // the source lives in our own buffer
        Append(strCopy.m_pchData, nLength);
        return;
    }
    // The sum is formed as a long long, so two lengths that together pass an int are refused by
    // Reserve instead of wrapping.
    Reserve(static_cast<long long>(nOld) + nLength, false);
    std::memcpy(m_pchData + nOld, pch, static_cast<size_t>(nLength));
    Header()->nDataLength = nOld + nLength;
    m_pchData[nOld + nLength] = '\0';
}

void CString::AppendCharSlow(char ch) {
    Reserve(static_cast<long long>(GetLength()) + 1, false);
    Data* p = Header();
    m_pchData[p->nDataLength++] = ch;
    m_pchData[p->nDataLength] = '\0';
}

CString& CString::operator+=(const CString& str) {
    Append(str.Text(), str.GetLength());
    return *this;
}

CString& CString::operator+=(const char* psz) {
    Append(psz, SafeLength(psz));
    return *this;
}

CString& CString::operator+=(char ch) {
    AppendChar(ch);
    return *this;
}

CString operator+(const CString& a, const CString& b) {
    CString s;
    // Room for both parts is reserved at once, so joining 3 and 4 bytes takes a single buffer of
    // 7.
    s.Reserve(static_cast<long long>(a.GetLength()) + b.GetLength(), true);
    s += a;
    s += b;
    return s;
}

CString operator+(const CString& a, const char* b) {
    CString s(a);
    s += b;
    return s;
}

CString operator+(const char* a, const CString& b) {
    CString s(a);
    s += b;
    return s;
}

CString operator+(const CString& a, char b) {
    CString s(a);
    s += b;
    return s;
}

CString operator+(char a, const CString& b) {
    CString s(a, 1);
    s += b;
    return s;
}

int CString::Compare(const char* psz) const {
    // A null psz compares as an empty text.
    return CompareBytes(Text(), GetLength(), psz == nullptr ? "" : psz, SafeLength(psz));
}

int CString::Compare(const CString& str) const {
    return CompareBytes(Text(), GetLength(), str.Text(), str.GetLength());
}

int CString::CompareNoCase(const char* psz) const {
    const char* a = Text();
    const char* b = psz == nullptr ? "" : psz;
    int nb = SafeLength(psz);
    int na = GetLength();
    int n = std::min(na, nb);
    for (int i = 0; i < n; ++i) {
        // Letters are compared in lower case, which decides where the signs between the two
        // alphabets fall: '_' (0x5F) sorts before 'A', since 'A' is taken as 'a' (0x61).
        unsigned char ca = static_cast<unsigned char>(FoldLower(a[i]));
        unsigned char cb = static_cast<unsigned char>(FoldLower(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

CString CString::Left(int nCount) const {
    nCount = std::clamp(nCount, 0, GetLength());
    return CString(Text(), nCount);
}

CString CString::Mid(int nFirst) const {
    // The full length is more than can remain after nFirst, and the other overload cuts it down to
    // the rest of the text.
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const {
    int nLength = GetLength();
    // nFirst is limited first, so that nLength - nFirst cannot be negative when it becomes the
    // upper bound for nCount. For "hello", Mid(3, 9) becomes start 3 and count 2, giving "lo".
    nFirst = std::clamp(nFirst, 0, nLength);
    nCount = std::clamp(nCount, 0, nLength - nFirst);
    return CString(Text() + nFirst, nCount);
}

CString CString::Right(int nCount) const {
    int nLength = GetLength();
    nCount = std::clamp(nCount, 0, nLength);
    return CString(Text() + nLength - nCount, nCount);
}

int CString::Find(char ch, int nStart) const {
    int nLength = GetLength();
    if (nStart < 0) {
        nStart = 0;
    }
    if (nStart >= nLength) {
        return -1;
    }
    const char* pchText = Text();
    // The search is bounded by the stored length, so it passes over NUL bytes and can also look
    // for one.
    const void* p = std::memchr(pchText + nStart, static_cast<unsigned char>(ch),
                                static_cast<size_t>(nLength - nStart));
    return p == nullptr ? -1 : static_cast<int>(static_cast<const char*>(p) - pchText);
}

int CString::Find(const char* pszSub, int nStart) const {
    int nLength = GetLength();
    int nSub = SafeLength(pszSub);
    if (nStart < 0) {
        nStart = 0;
    }
    // Subtracting avoids an overflow that nStart + nSub could have. A start equal to the length is
    // let through, so an empty pszSub is found there: on "abc", Find("", 3) returns 3.
    if (nStart > nLength || nSub > nLength - nStart) {
        return -1;
    }
    if (nSub == 0) {
        return nStart;
    }
    const char* pchText = Text();
    const char* pEnd = pchText + nLength;
    const char* pBegin = pchText + nStart;
    // std::search works on the whole range, where strstr would stop at the first NUL byte in the
    // text.
    const char* p = std::search(pBegin, pEnd, pszSub, pszSub + nSub);
    return p == pEnd ? -1 : static_cast<int>(p - pchText);
}

int CString::ReverseFind(char ch) const {
    const char* pchText = Text();
    for (int i = GetLength() - 1; i >= 0; --i) {
        if (pchText[i] == ch) {
            return i;
        }
    }
    return -1;
}

// Changes the bytes where they are, also in a borrowed text, as the length stays the same. An
// empty string runs no pass of the loop, so the shared buffer is not written.
CString& CString::MakeLower() {
    char* pchText = Text();
    for (int i = 0, n = GetLength(); i < n; ++i) {
        pchText[i] = FoldLower(pchText[i]);
    }
    return *this;
}

CString& CString::MakeUpper() {
    char* pchText = Text();
    for (int i = 0, n = GetLength(); i < n; ++i) {
        char c = pchText[i];
        if (c >= 'a' && c <= 'z') {
            pchText[i] = static_cast<char>(c - ('a' - 'A'));
        }
    }
    return *this;
}

// Works in place and returns the number of bytes changed. Putting in a NUL does not shorten the
// string, since its length is stored separately.
int CString::Replace(char chOld, char chNew) {
    char* pchText = Text();
    int nCount = 0;
    for (int i = 0, n = GetLength(); i < n; ++i) {
        if (pchText[i] == chOld) {
            pchText[i] = chNew;
            ++nCount;
        }
    }
    return nCount;
}

int CString::Replace(const char* pszOld, const char* pszNew) {
    int nOld = SafeLength(pszOld);
    // An empty pattern would match at each position without moving nPos on, and the loop below
    // would not end.
    if (nOld == 0) {
        return 0;
    }
    // A null pszNew has length 0, so each match is simply removed.
    int nNew = SafeLength(pszNew);
    int nCount = 0;
    CString strResult;
    const char* pchText = Text();
    int nPos = 0;
    int nHit;
    // The search runs over the original text, not the result, so inserted text is not searched
    // again and matches do not overlap. Replacing "aa" by "b" in "aaa" hits at 0, goes on from 2,
    // finds no more and gives "ba" with a count of 1.
    while ((nHit = Find(pszOld, nPos)) >= 0) {
        strResult.Append(pchText + nPos, nHit - nPos);
        strResult.Append(pszNew, nNew);
        nPos = nHit + nOld;
        ++nCount;
    }
    // Without a match the string keeps its text and buffer untouched.
    if (nCount > 0) {
        strResult.Append(pchText + nPos, GetLength() - nPos);
        *this = std::move(strResult);
    }
    return nCount;
}

namespace {

// Only these four characters count as blank; a form feed or vertical tab stays.
inline bool IsTrimmed(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

}  // namespace

CString& CString::TrimLeft() {
    const char* pchText = Text();
    int i = 0;
    int n = GetLength();
    while (i < n && IsTrimmed(pchText[i])) {
        ++i;
    }
    // The text has to begin right behind its header, so dropping leading bytes means building a
    // new string.
    if (i > 0) {
        *this = Mid(i);
    }
    return *this;
}

CString& CString::TrimRight() {
    const char* pchText = Text();
    int n = GetLength();
    while (n > 0 && IsTrimmed(pchText[n - 1])) {
        --n;
    }
    // Only the end moves here, so the buffer is kept: "ab \n" goes from length 4 to 2 without a
    // copy.
    if (n < GetLength()) {
        SetLengthInPlace(n);
    }
    return *this;
}

void CString::Format(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::FormatV(const char* pszFormat, va_list args) {
    va_list copy;
    // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
    // pass that writes.
    va_copy(copy, args);
    int nLength = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    // A formatting error (negative) and an empty result both leave an empty string.
    if (nLength <= 0) {
        Empty();
        return;
    }
    char* pchNew = AllocText(nLength);
    std::vsnprintf(pchNew, static_cast<size_t>(nLength) + 1, pszFormat, args);
    reinterpret_cast<Data*>(pchNew)[-1].nDataLength = nLength;
    // The old text is released only after the new one is written, so an argument may point into
    // this string, as in s.Format("%s!", s.GetString()).
    Release();
    m_pchData = pchNew;
}

BOOL CString::LoadString(UINT nID) {
    const CString* pText = AfxFindStringResource(nID);
    // An unknown ID empties the string, so the earlier text does not survive a failed load.
    if (pText == nullptr) {
        Empty();
        return FALSE;
    }
    *this = *pText;
    return TRUE;
}

void CString::OemToAnsi() {
    int nLength = GetLength();
    if (nLength <= 0) {
        return;
    }
    if (IsUtf8AnsiPage()) {
        // A character of the OEM page takes one to three bytes of UTF-8.
        std::string strOut;
        OemToAnsiText(GetString(), nLength, strOut);
        *this = CString(strOut.data(), static_cast<int>(strOut.size()));
        return;
    }
    // Outside UTF-8 the conversion is done in place and the length stays the same.
    OemToAnsiBuffer(Text(), nLength);
}

char* CString::GetBuffer(int nMinBufLength) {
    int nLength = GetLength();
    // Raising the request to the current length keeps the existing text whole. The stored length
    // does not change here; the caller sets it with ReleaseBuffer after writing.
    if (nMinBufLength < nLength) {
        nMinBufLength = nLength;
    }
    if (nMinBufLength == 0) {
        nMinBufLength = 1;  // a writable buffer, never the shared empty one
    }
    Reserve(nMinBufLength, true);
    return m_pchData;
}

char* CString::GetBufferSetLengthSlow(int nNewLength) {
    if (nNewLength < 0) {
        nNewLength = 0;
    }
    // GetBuffer gives a buffer of the string's own, even for length 0, so the header and the NUL
    // can be written below. Bytes beyond the old text are left for the caller to fill.
    GetBuffer(nNewLength);
    Header()->nDataLength = nNewLength;
    m_pchData[nNewLength] = '\0';
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength) {
    if (IsShared()) {
        return;
    }
    // A borrowed string has no buffer beyond its text: its length is the limit.
    const int nLimit = IsBorrowed() ? GetLength() : Header()->AllocLength();
    // A negative length means that the caller wrote a NUL-terminated text. The scan stops at the
    // capacity if there is no NUL before it.
    if (nNewLength < 0) {
        nNewLength = static_cast<int>(strnlen(Text(), static_cast<size_t>(nLimit)));
    }
    // A length above the limit is cut to it, which keeps the closing NUL inside the block.
    SetLengthInPlace(std::min(nNewLength, nLimit));
}

void CString::Preallocate(int nLength) {
    // Only ever adds room: Reserve returns at once when an own buffer is already large enough.
    if (nLength > 0) {
        Reserve(nLength, true);
    }
}

void CString::FreeExtra() {
    int nLength = GetLength();
    if (IsShared() || IsBorrowed() || Header()->AllocLength() == nLength) {
        return;
    }
    // An empty text needs no block at all, so the string goes back to the shared buffer.
    if (nLength == 0) {
        Release();
        return;
    }
    // The smaller block is filled before the old one is released, so a failed allocation leaves
    // the string as it was.
    char* pchNew = AllocText(nLength);
    std::memcpy(pchNew, m_pchData, static_cast<size_t>(nLength));
    pchNew[nLength] = '\0';
    reinterpret_cast<Data*>(pchNew)[-1].nDataLength = nLength;
    Release();
    m_pchData = pchNew;
}

// The operators below all rest on Compare, so they are case-sensitive, go by byte value and treat
// a null pointer as equal to an empty string.
bool operator==(const CString& a, const CString& b) {
    return a.Compare(b) == 0;
}
bool operator==(const CString& a, const char* b) {
    return a.Compare(b) == 0;
}
bool operator==(const char* a, const CString& b) {
    // The operands are swapped to reach the member function, which does no harm in a test for
    // equality.
    return b.Compare(a) == 0;
}
bool operator!=(const CString& a, const CString& b) {
    return a.Compare(b) != 0;
}
bool operator!=(const CString& a, const char* b) {
    return a.Compare(b) != 0;
}
bool operator!=(const char* a, const CString& b) {
    return b.Compare(a) != 0;
}
bool operator<(const CString& a, const CString& b) {
    return a.Compare(b) < 0;
}
bool operator>(const CString& a, const CString& b) {
    return a.Compare(b) > 0;
}
bool operator<=(const CString& a, const CString& b) {
    return a.Compare(b) <= 0;
}
bool operator>=(const CString& a, const CString& b) {
    return a.Compare(b) >= 0;
}

std::strong_ordering operator<=>(const CString& a, const CString& b) {
    // Compare promises only the sign of its result, and comparing that with 0 turns it into an
    // ordering.
    return a.Compare(b) <=> 0;
}

std::strong_ordering operator<=>(const CString& a, const char* b) {
    return a.Compare(b) <=> 0;
}
