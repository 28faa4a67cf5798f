// Finding the bytes of a small set in a run of text, eight bytes at a time.
//
// The field reader looks for the bytes that end a run of field text, and the
// import loader for the line breaks in a field; every byte of an import passes
// through one of them. Both describe what they look for as a CByteSet and
// call FindFirstOf or FindLastOf here. A word of eight bytes is first tested
// for "a byte below the set's bound, or equal to the one extra byte", which
// never misses a member; each byte so found is then checked against the set
// itself, so the result is exact whatever the set holds. The bound is worked
// out from the set, so nothing here assumes which bytes a set has: a set with
// a byte of 128 or more is still found exactly, a byte at a time
// (IsWordScanned says which way a set goes; its users assert the fast one).
//
// Plain C++20: words are read with memcpy and placed by std::endian, so any
// byte order works. The functions only read [pch, pchEnd) and keep no state.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// A set of bytes, made at compile time from a table or by adding bytes.
class CByteSet {
public:
    constexpr CByteSet() = default;
    constexpr explicit CByteSet(const bool (&abIn)[256]) {
        for (int c = 0; c < 256; ++c) {
            if (abIn[c]) {
                Add(static_cast<unsigned char>(c));
            }
        }
    }
    // This set with c added.
    constexpr CByteSet With(unsigned char c) const {
        CByteSet set = *this;
        set.Add(c);
        return set;
    }

    constexpr bool Contains(unsigned char c) const { return m_abIn[c]; }
    // Every member is below it; 0 for the empty set.
    constexpr int Bound() const { return m_nBound; }
    // Whether words can be tested for the set: all its members are below 128.
    constexpr bool IsWordScanned() const { return m_nBound <= 128; }

private:
    constexpr void Add(unsigned char c) {
        m_abIn[c] = true;
        if (c + 1 > m_nBound) {
            m_nBound = c + 1;
        }
    }

    bool m_abIn[256] = {};
    int m_nBound = 0;
};

namespace ByteScan {

inline constexpr uint64_t kOnes = 0x0101010101010101ull;
inline constexpr uint64_t kLows = 0x7F7F7F7F7F7F7F7Full;
inline constexpr uint64_t kHighs = 0x8080808080808080ull;
inline constexpr bool kLittleEndian = std::endian::native == std::endian::little;
static_assert(kLittleEndian || std::endian::native == std::endian::big,
              "words are placed by their byte order");

inline uint64_t LoadWord(const unsigned char* pch) {
    uint64_t nWord;
    std::memcpy(&nWord, pch, sizeof(nWord));
    return nWord;
}

// The high bit of each byte of nWord that is below nBound (0 to 128), and no
// other bit. No sum carries from one byte into the next.
constexpr uint64_t BytesBelow(uint64_t nWord, int nBound) {
    if (nBound == 0) {
        return 0;
    }
    const uint64_t nAdd = kOnes * static_cast<uint64_t>(0x80 - nBound);
    return ~(((nWord & kLows) + nAdd) | nWord) & kHighs;
}

// The high bit of each byte of nWord that equals ch, and no other bit.
constexpr uint64_t BytesEqual(uint64_t nWord, unsigned char ch) {
    const uint64_t nMatch = nWord ^ (kOnes * ch);
    return ~(((nMatch & kLows) + kLows) | nMatch | kLows);
}

// For a word of such high bits (not 0): the place in memory order, 0 to 7, of
// the first and of the last byte marked, and the marks without the one at nAt.
// Where the first byte is the lowest, dropping it is clearing the lowest bit.
constexpr int FirstMarked(uint64_t nMarks) {
    return (kLittleEndian ? std::countr_zero(nMarks) : std::countl_zero(nMarks)) / 8;
}
constexpr int LastMarked(uint64_t nMarks) {
    return (63 - (kLittleEndian ? std::countl_zero(nMarks) : std::countr_zero(nMarks))) / 8;
}
constexpr uint64_t WithoutMarked(uint64_t nMarks, int nAt) {
    return nMarks & ~(uint64_t(0x80) << (kLittleEndian ? 8 * nAt : 56 - 8 * nAt));
}
constexpr uint64_t WithoutFirstMarked(uint64_t nMarks) {
    return kLittleEndian ? nMarks & (nMarks - 1) : WithoutMarked(nMarks, FirstMarked(nMarks));
}

// The marks of the bytes of nWord that may be in set or be nAlso (-1: none).
inline uint64_t Candidates(uint64_t nWord, const CByteSet& set, int nAlso) {
    uint64_t nMarks = BytesBelow(nWord, set.Bound());
    if (nAlso >= 0) {
        nMarks |= BytesEqual(nWord, static_cast<unsigned char>(nAlso));
    }
    return nMarks;
}

inline bool IsFound(unsigned char c, const CByteSet& set, int nAlso) {
    return c == nAlso || set.Contains(c);
}

// The first byte of the word at pch found, or nullptr.
inline const unsigned char* FirstInWord(const unsigned char* pch, const CByteSet& set, int nAlso) {
    for (uint64_t n = Candidates(LoadWord(pch), set, nAlso); n != 0;) {
        const int nAt = FirstMarked(n);
        if (IsFound(pch[nAt], set, nAlso)) {
            return pch + nAt;
        }
        n = WithoutFirstMarked(n);
    }
    return nullptr;
}

// The last byte of the word at pch found, or nullptr.
inline const unsigned char* LastInWord(const unsigned char* pch, const CByteSet& set, int nAlso) {
    for (uint64_t n = Candidates(LoadWord(pch), set, nAlso); n != 0;) {
        const int nAt = LastMarked(n);
        if (IsFound(pch[nAt], set, nAlso)) {
            return pch + nAt;
        }
        n = WithoutMarked(n, nAt);
    }
    return nullptr;
}

// nAlso must be -1 (no extra byte) or a byte, 0 to 255.
inline const unsigned char* FindFirst(const unsigned char* pch, const unsigned char* pchEnd,
                                      const CByteSet& set, int nAlso) {
    if (set.IsWordScanned() && pchEnd - pch >= 8) {
        for (; pchEnd - pch >= 8; pch += 8) {
            if (const unsigned char* pchAt = FirstInWord(pch, set, nAlso)) {
                return pchAt;
            }
        }
        // The last word overlaps bytes already passed over, which are not found.
        const unsigned char* pchAt = pch == pchEnd ? nullptr : FirstInWord(pchEnd - 8, set, nAlso);
        return pchAt != nullptr ? pchAt : pchEnd;
    }
    while (pch < pchEnd && !IsFound(*pch, set, nAlso)) {
        ++pch;
    }
    return pch;
}

inline const unsigned char* FindLast(const unsigned char* pch, const unsigned char* pchEnd,
                                     const CByteSet& set, int nAlso) {
    const unsigned char* pchTo = pchEnd;
    if (set.IsWordScanned() && pchTo - pch >= 8) {
        for (; pchTo - pch >= 8; pchTo -= 8) {
            if (const unsigned char* pchAt = LastInWord(pchTo - 8, set, nAlso)) {
                return pchAt;
            }
        }
        const unsigned char* pchAt = pchTo == pch ? nullptr : LastInWord(pch, set, nAlso);
        return pchAt != nullptr ? pchAt : pchEnd;
    }
    while (pchTo > pch) {
        --pchTo;
        if (IsFound(*pchTo, set, nAlso)) {
            return pchTo;
        }
    }
    return pchEnd;
}

}  // namespace ByteScan

// The first byte of [pch, pchEnd) that is in set, or pchEnd when there is none.
inline const unsigned char* FindFirstOf(const unsigned char* pch, const unsigned char* pchEnd,
                                        const CByteSet& set) {
    return ByteScan::FindFirst(pch, pchEnd, set, -1);
}
// The same for a byte that is in set or is chAlso.
inline const unsigned char* FindFirstOf(const unsigned char* pch, const unsigned char* pchEnd,
                                        const CByteSet& set, unsigned char chAlso) {
    return ByteScan::FindFirst(pch, pchEnd, set, chAlso);
}
// The last byte of [pch, pchEnd) that is in set, or pchEnd when there is none.
inline const unsigned char* FindLastOf(const unsigned char* pch, const unsigned char* pchEnd,
                                       const CByteSet& set) {
    return ByteScan::FindLast(pch, pchEnd, set, -1);
}

// The same for char text, as strings hold it.
inline const char* FindFirstOf(const char* pch, const char* pchEnd, const CByteSet& set) {
    const unsigned char* pchBegin = reinterpret_cast<const unsigned char*>(pch);
    return pch +
           (FindFirstOf(pchBegin, reinterpret_cast<const unsigned char*>(pchEnd), set) - pchBegin);
}
inline const char* FindLastOf(const char* pch, const char* pchEnd, const CByteSet& set) {
    const unsigned char* pchBegin = reinterpret_cast<const unsigned char*>(pch);
    return pch +
           (FindLastOf(pchBegin, reinterpret_cast<const unsigned char*>(pchEnd), set) - pchBegin);
}
