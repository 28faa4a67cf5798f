// CString: allocation, copying and the text operations.
#include "platform/base/CString.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/base/CodePage.h"
#include "platform/base/Resource.h"

constinit CStringEmptyBuffer g_stringEmptyBuffer = {0, 0, {0}};

static_assert(offsetof(CStringEmptyBuffer, chText) == 2 * sizeof(int),
              "the empty buffer's text must follow its header exactly");
static_assert(sizeof(CString) == sizeof(char*), "a CString is one pointer wide");

namespace {

// Allocates a header and nAlloc + 1 text bytes. Running out of memory is fatal,
// as it is for every container of the standard library.
char* AllocText(int nAlloc) {
    void* p = std::malloc(2 * sizeof(int) + static_cast<size_t>(nAlloc) + 1);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    int* pHeader = static_cast<int*>(p);
    pHeader[0] = 0;
    pHeader[1] = nAlloc;
    char* pchText = reinterpret_cast<char*>(pHeader + 2);
    pchText[0] = '\0';
    return pchText;
}

int SafeLength(const char* psz) {
    return psz == nullptr ? 0 : static_cast<int>(std::strlen(psz));
}

int CompareBytes(const char* a, int na, const char* b, int nb) {
    int n = std::min(na, nb);
    int r = n > 0 ? std::memcmp(a, b, static_cast<size_t>(n)) : 0;
    if (r != 0) {
        return r;
    }
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

inline char FoldLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

}  // namespace

bool CString::IsShared() const { return m_pchData == g_stringEmptyBuffer.chText; }

void CString::Release() noexcept {
    if (!IsShared()) {
        std::free(Header());
    }
    m_pchData = g_stringEmptyBuffer.chText;
}

// Makes room for nLength text bytes, keeping the text. bExact allocates just
// that much; otherwise the buffer grows by half again so appends stay linear.
void CString::Reserve(int nLength, bool bExact) {
    Data* p = Header();
    if (nLength <= p->nAllocLength) {
        return;
    }
    int nAlloc = nLength;
    if (!bExact) {
        long long nGrown = static_cast<long long>(p->nAllocLength) * 3 / 2 + 16;
        if (nGrown > nAlloc) {
            nAlloc = nGrown > 0x7ffffff0LL ? 0x7ffffff0 : static_cast<int>(nGrown);
        }
    }
    char* pchNew = AllocText(nAlloc);
    int nOld = p->nDataLength;
    if (nOld > 0) {
        std::memcpy(pchNew, m_pchData, static_cast<size_t>(nOld));
    }
    pchNew[nOld] = '\0';
    reinterpret_cast<Data*>(pchNew)[-1].nDataLength = nOld;
    Release();
    m_pchData = pchNew;
}

void CString::AssignCopy(const char* pch, int nLength) {
    if (nLength <= 0) {
        Empty();
        return;
    }
    if (Header()->nAllocLength < nLength || (pch >= m_pchData && pch < m_pchData + GetLength())) {
        char* pchNew = AllocText(nLength);
        std::memcpy(pchNew, pch, static_cast<size_t>(nLength));
        Release();
        m_pchData = pchNew;
    } else {
        std::memmove(m_pchData, pch, static_cast<size_t>(nLength));
    }
    Header()->nDataLength = nLength;
    m_pchData[nLength] = '\0';
}

CString::CString(const CString& other) : CString() {
    AssignCopy(other.m_pchData, other.GetLength());
}

CString::CString(CString&& other) noexcept : m_pchData(other.m_pchData) {
    other.m_pchData = g_stringEmptyBuffer.chText;
}

CString::CString(const char* psz) : CString() { AssignCopy(psz, SafeLength(psz)); }

CString::CString(const char* pch, int nLength) : CString() {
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

CString::~CString() { Release(); }

CString& CString::operator=(const CString& other) {
    if (this != &other) {
        AssignCopy(other.m_pchData, other.GetLength());
    }
    return *this;
}

CString& CString::operator=(CString&& other) noexcept {
    if (this != &other) {
        Release();
        m_pchData = other.m_pchData;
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

void CString::Empty() { Release(); }

void CString::Append(const char* pch, int nLength) {
    if (pch == nullptr || nLength <= 0) {
        return;
    }
    int nOld = GetLength();
    if (pch >= m_pchData && pch < m_pchData + nOld) {
        CString strCopy(pch, nLength);  // the source lives in our own buffer
        Append(strCopy.m_pchData, nLength);
        return;
    }
    Reserve(nOld + nLength, false);
    std::memcpy(m_pchData + nOld, pch, static_cast<size_t>(nLength));
    Header()->nDataLength = nOld + nLength;
    m_pchData[nOld + nLength] = '\0';
}

void CString::AppendCharSlow(char ch) {
    Reserve(GetLength() + 1, false);
    Data* p = Header();
    m_pchData[p->nDataLength++] = ch;
    m_pchData[p->nDataLength] = '\0';
}

CString& CString::operator+=(const CString& str) {
    Append(str.m_pchData, str.GetLength());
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
    s.Preallocate(a.GetLength() + b.GetLength());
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
    return CompareBytes(m_pchData, GetLength(), psz == nullptr ? "" : psz, SafeLength(psz));
}

int CString::Compare(const CString& str) const {
    return CompareBytes(m_pchData, GetLength(), str.m_pchData, str.GetLength());
}

int CString::CompareNoCase(const char* psz) const {
    const char* b = psz == nullptr ? "" : psz;
    int nb = SafeLength(psz);
    int na = GetLength();
    int n = std::min(na, nb);
    for (int i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(FoldLower(m_pchData[i]));
        unsigned char cb = static_cast<unsigned char>(FoldLower(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

CString CString::Left(int nCount) const {
    nCount = std::clamp(nCount, 0, GetLength());
    return CString(m_pchData, nCount);
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Mid(int nFirst, int nCount) const {
    int nLength = GetLength();
    nFirst = std::clamp(nFirst, 0, nLength);
    nCount = std::clamp(nCount, 0, nLength - nFirst);
    return CString(m_pchData + nFirst, nCount);
}

CString CString::Right(int nCount) const {
    int nLength = GetLength();
    nCount = std::clamp(nCount, 0, nLength);
    return CString(m_pchData + nLength - nCount, nCount);
}

int CString::Find(char ch, int nStart) const {
    int nLength = GetLength();
    if (nStart < 0) {
        nStart = 0;
    }
    if (nStart >= nLength) {
        return -1;
    }
    const void* p = std::memchr(m_pchData + nStart, static_cast<unsigned char>(ch),
                                static_cast<size_t>(nLength - nStart));
    return p == nullptr ? -1 : static_cast<int>(static_cast<const char*>(p) - m_pchData);
}

int CString::Find(const char* pszSub, int nStart) const {
    int nLength = GetLength();
    int nSub = SafeLength(pszSub);
    if (nStart < 0) {
        nStart = 0;
    }
    if (nStart > nLength || nSub > nLength - nStart) {
        return -1;
    }
    if (nSub == 0) {
        return nStart;
    }
    const char* pEnd = m_pchData + nLength;
    const char* pBegin = m_pchData + nStart;
    const char* p = std::search(pBegin, pEnd, pszSub, pszSub + nSub);
    return p == pEnd ? -1 : static_cast<int>(p - m_pchData);
}

int CString::ReverseFind(char ch) const {
    for (int i = GetLength() - 1; i >= 0; --i) {
        if (m_pchData[i] == ch) {
            return i;
        }
    }
    return -1;
}

CString& CString::MakeLower() {
    for (int i = 0, n = GetLength(); i < n; ++i) {
        m_pchData[i] = FoldLower(m_pchData[i]);
    }
    return *this;
}

CString& CString::MakeUpper() {
    for (int i = 0, n = GetLength(); i < n; ++i) {
        char c = m_pchData[i];
        if (c >= 'a' && c <= 'z') {
            m_pchData[i] = static_cast<char>(c - ('a' - 'A'));
        }
    }
    return *this;
}

int CString::Replace(char chOld, char chNew) {
    int nCount = 0;
    for (int i = 0, n = GetLength(); i < n; ++i) {
        if (m_pchData[i] == chOld) {
            m_pchData[i] = chNew;
            ++nCount;
        }
    }
    return nCount;
}

int CString::Replace(const char* pszOld, const char* pszNew) {
    int nOld = SafeLength(pszOld);
    if (nOld == 0) {
        return 0;
    }
    int nNew = SafeLength(pszNew);
    int nCount = 0;
    CString strResult;
    int nPos = 0;
    int nHit;
    while ((nHit = Find(pszOld, nPos)) >= 0) {
        strResult.Append(m_pchData + nPos, nHit - nPos);
        strResult.Append(pszNew, nNew);
        nPos = nHit + nOld;
        ++nCount;
    }
    if (nCount > 0) {
        strResult.Append(m_pchData + nPos, GetLength() - nPos);
        *this = std::move(strResult);
    }
    return nCount;
}

CString& CString::TrimLeft() {
    int i = 0;
    int n = GetLength();
    while (i < n && (m_pchData[i] == ' ' || m_pchData[i] == '\t' || m_pchData[i] == '\r' ||
                     m_pchData[i] == '\n')) {
        ++i;
    }
    if (i > 0) {
        *this = Mid(i);
    }
    return *this;
}

CString& CString::TrimRight() {
    int n = GetLength();
    while (n > 0 && (m_pchData[n - 1] == ' ' || m_pchData[n - 1] == '\t' ||
                     m_pchData[n - 1] == '\r' || m_pchData[n - 1] == '\n')) {
        --n;
    }
    if (n < GetLength()) {
        Header()->nDataLength = n;
        m_pchData[n] = '\0';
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
    va_copy(copy, args);
    int nLength = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    if (nLength <= 0) {
        Empty();
        return;
    }
    char* pchNew = AllocText(nLength);
    std::vsnprintf(pchNew, static_cast<size_t>(nLength) + 1, pszFormat, args);
    reinterpret_cast<Data*>(pchNew)[-1].nDataLength = nLength;
    Release();
    m_pchData = pchNew;
}

BOOL CString::LoadString(UINT nID) {
    const CString* pText = AfxFindStringResource(nID);
    if (pText == nullptr) {
        Empty();
        return FALSE;
    }
    *this = *pText;
    return TRUE;
}

void CString::OemToAnsi() {
    int nLength = GetLength();
    if (nLength > 0) {
        OemToAnsiBuffer(m_pchData, nLength);
    }
}

char* CString::GetBuffer(int nMinBufLength) {
    int nLength = GetLength();
    if (nMinBufLength < nLength) {
        nMinBufLength = nLength;
    }
    if (nMinBufLength == 0) {
        nMinBufLength = 1;  // a writable buffer, never the shared empty one
    }
    Reserve(nMinBufLength, true);
    return m_pchData;
}

char* CString::GetBufferSetLength(int nNewLength) {
    if (nNewLength < 0) {
        nNewLength = 0;
    }
    GetBuffer(nNewLength);
    Header()->nDataLength = nNewLength;
    m_pchData[nNewLength] = '\0';
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength) {
    if (IsShared()) {
        return;
    }
    Data* p = Header();
    if (nNewLength < 0) {
        nNewLength = static_cast<int>(strnlen(m_pchData, static_cast<size_t>(p->nAllocLength)));
    }
    nNewLength = std::min(nNewLength, p->nAllocLength);
    p->nDataLength = nNewLength;
    m_pchData[nNewLength] = '\0';
}

void CString::Preallocate(int nLength) {
    if (nLength > 0) {
        Reserve(nLength, true);
    }
}

void CString::FreeExtra() {
    int nLength = GetLength();
    if (IsShared() || Header()->nAllocLength == nLength) {
        return;
    }
    if (nLength == 0) {
        Release();
        return;
    }
    char* pchNew = AllocText(nLength);
    std::memcpy(pchNew, m_pchData, static_cast<size_t>(nLength));
    pchNew[nLength] = '\0';
    reinterpret_cast<Data*>(pchNew)[-1].nDataLength = nLength;
    Release();
    m_pchData = pchNew;
}

bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
bool operator!=(const CString& a, const char* b) { return a.Compare(b) != 0; }
bool operator!=(const char* a, const CString& b) { return b.Compare(a) != 0; }
bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
