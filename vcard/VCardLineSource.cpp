/*
 * Turns a memory block or a stream into physical lines of UTF-8 or 8-bit text. The first Next runs
 * Start, which settles the encoding and the line-end mode; from then on each Next goes to NextLF
 * or NextCR. Both consume the window from m_pNext to m_pEnd and call Refill once it is empty.
 * Stream bytes arrive in m_raw and reach m_text by a swap or through ConvertRaw, so the window
 * points into m_text, or into the caller's memory for unconverted memory input.
 */
#include "vcard/VCardLineSource.h"

#include <cstring>

#include "platform/base/TextConvert.h"

namespace {

// The start of a stream read before the first line is handed out: enough
// to tell UTF-16 and to find the first line end of any sane file.
constexpr size_t kHeadBytes = 4096;
// The bytes that tell UTF-16 without a byte-order mark.
constexpr size_t kSniffBytes = 64;

// UTF-16 by its mark, or by its NUL bytes: in the first characters, most of
// them ASCII, one byte of each pair is NUL and always the same one. Sets
// nMark to the length of the mark.
CVCardLineSource::Encoding DetectEncoding(const unsigned char* p, size_t n, size_t& nMark) {
    nMark = 0;
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        nMark = 2;
        return CVCardLineSource::Utf16LE;
    }
    if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
        nMark = 2;
        return CVCardLineSource::Utf16BE;
    }
    const size_t nPairs = (n < kSniffBytes ? n : kSniffBytes) / 2;
    size_t nLow = 0;   // "B\0": little-endian ASCII
    size_t nHigh = 0;  // "\0B": big-endian ASCII
    for (size_t i = 0; i < nPairs; ++i) {
        const unsigned char a = p[2 * i];
        const unsigned char b = p[2 * i + 1];
        nLow += a != 0 && b == 0 ? 1 : 0;
        nHigh += a == 0 && b != 0 ? 1 : 0;
    }
    // Three quarters of the pairs must fit and none may point the other way. With 64 bytes there
    // are 32 pairs, so 24 must have their NUL second; the other 8 leave room for non-ASCII
    // characters.
    if (nPairs >= 2 && nHigh == 0 && nLow * 4 >= nPairs * 3) {
        return CVCardLineSource::Utf16LE;
    }
    if (nPairs >= 2 && nLow == 0 && nHigh * 4 >= nPairs * 3) {
        return CVCardLineSource::Utf16BE;
    }
    return CVCardLineSource::Bytes;
}

constexpr unsigned kReplacement = 0xFFFD;

// Appends pch[0, nBytes) to strLine as far as nMaxBytes allows; sets bCut when
// bytes were left out.
void AppendWithin(std::string& strLine, const char* pch, size_t nBytes, size_t nMaxBytes,
                  bool& bCut) {
    // The subtraction is guarded because size_t would wrap if strLine were already longer than
    // nMaxBytes.
    const size_t nRoom = strLine.size() < nMaxBytes ? nMaxBytes - strLine.size() : 0;
    if (nBytes > nRoom) {
        bCut = true;
        nBytes = nRoom;
    }
    strLine.append(pch, nBytes);
}

}  // namespace

CVCardLineSource::CVCardLineSource(const char* pch, size_t nLength)
    : m_pMemory(pch), m_nMemory(nLength) {}

// A chunk size of 0 becomes 1, since a read of no bytes returns 0, which Start and Refill take for
// the end of the input.
CVCardLineSource::CVCardLineSource(FILE* pFile, size_t nChunkBytes)
    : m_pFile(pFile), m_nChunkBytes(nChunkBytes == 0 ? 1 : nChunkBytes) {}

// Appends behind what m_raw holds, because ConvertRaw may have left an odd byte there that belongs
// to the next unit. A short read is still data; only a count of 0 means the end or an error. After
// an error the stream is not read again.
size_t CVCardLineSource::ReadRaw(size_t nWanted) {
    if (m_pFile == nullptr || m_bReadError) {
        return 0;
    }
    const size_t nOld = m_raw.size();
    m_raw.resize(nOld + nWanted);
    const size_t nRead = std::fread(&m_raw[nOld], 1, nWanted, m_pFile);
    m_raw.resize(nOld + nRead);
    if (nRead == 0) {
        m_bReadError = std::ferror(m_pFile) != 0;
        return 0;
    }
    m_nBytesRead += static_cast<long long>(nRead);
    if (m_pfnProgress != nullptr) {
        m_pfnProgress(m_pProgressContext, m_nBytesRead);
    }
    return nRead;
}

// Replaces m_text, so m_pNext and m_pEnd must be set anew afterwards. Two things carry over
// between calls: an odd last byte in m_raw and a high surrogate in m_nHigh, so a character split
// between chunks comes out whole.
void CVCardLineSource::ConvertRaw(bool bLast) {
    m_text.clear();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(m_raw.data());
    const size_t nUnits = m_raw.size() / 2;
    const bool bBig = m_nEncoding == Utf16BE;
    for (size_t i = 0; i < nUnits; ++i) {
        const unsigned nUnit =
            bBig ? (p[2 * i] << 8) | p[2 * i + 1] : p[2 * i] | (p[2 * i + 1] << 8);
        if (m_nHigh != 0) {
            const unsigned nHigh = m_nHigh;
            m_nHigh = 0;
            if (nUnit >= 0xDC00 && nUnit <= 0xDFFF) {
                // For example D83D then DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                AppendUtf8(m_text, 0x10000 + ((nHigh - 0xD800) << 10) + (nUnit - 0xDC00));
                continue;
            }
            // The waiting high surrogate had no partner. The current unit is not used up by this
            // and is still handled below, where it may itself be a high surrogate.
            AppendUtf8(m_text, kReplacement);
        }
        if (nUnit >= 0xD800 && nUnit <= 0xDBFF) {
            m_nHigh = nUnit;
        } else if (nUnit >= 0xDC00 && nUnit <= 0xDFFF) {
            AppendUtf8(m_text, kReplacement);
        } else {
            AppendUtf8(m_text, nUnit);
        }
    }
    m_raw.erase(0, nUnits * 2);
    // Input that stops in the middle of a character gives a single U+FFFD, even when both a high
    // surrogate and an odd byte are left.
    if (bLast && (!m_raw.empty() || m_nHigh != 0)) {
        AppendUtf8(m_text, kReplacement);
        m_raw.clear();
        m_nHigh = 0;
    }
}

void CVCardLineSource::Start() {
    m_bStarted = true;
    size_t nMark = 0;
    if (m_pFile == nullptr) {
        m_bEndOfInput = true;
        m_nEncoding =
            DetectEncoding(reinterpret_cast<const unsigned char*>(m_pMemory), m_nMemory, nMark);
        if (m_nEncoding == Bytes) {
            m_pNext = m_pMemory;
            m_pEnd = m_pMemory + m_nMemory;
        } else {
            m_raw.assign(m_pMemory + nMark, m_nMemory - nMark);
            ConvertRaw(true);
            m_pNext = m_text.data();
            m_pEnd = m_pNext + m_text.size();
        }
    } else {
        // Short reads are gathered until the head is full or the stream ends, so detection does
        // not depend on the chunk size.
        while (m_raw.size() < kHeadBytes && !m_bEndOfInput) {
            m_bEndOfInput = ReadRaw(m_nChunkBytes) == 0;
        }
        m_nEncoding = DetectEncoding(reinterpret_cast<const unsigned char*>(m_raw.data()),
                                     m_raw.size(), nMark);
        // The mark has to go before conversion, or it would become the first character of the
        // first line.
        m_raw.erase(0, nMark);
        if (m_nEncoding == Bytes) {
            m_text.swap(m_raw);
            m_raw.clear();
        } else {
            ConvertRaw(m_bEndOfInput);
        }
        m_pNext = m_text.data();
        m_pEnd = m_pNext + m_text.size();
    }
    // The first line end decides what ends a line.
    m_nEnds = EndsLF;
    for (const char* p = m_pNext; p < m_pEnd; ++p) {
        if (*p == '\n') {
            break;
        }
        if (*p == '\r') {
            const bool bLF = p + 1 < m_pEnd && p[1] == '\n';
            const bool bCRLF = p + 2 < m_pEnd && p[1] == '\r' && p[2] == '\n';
            const bool bUnknown = p + 1 == m_pEnd || (p + 2 == m_pEnd && p[1] == '\r');
            // A CR with other text behind it, as in "A\rB", selects CR mode, and so does a CR that
            // ends the whole input. Input without any line end stays in LF mode.
            if (!bLF && !bCRLF && !(bUnknown && !m_bEndOfInput)) {
                m_nEnds = EndsCR;
            }
            break;
        }
    }
}

// Overwrites the buffer the window points into, so it may be called only when m_pNext has reached
// m_pEnd. It loops because a chunk can yield no text, such as a single byte of UTF-16.
bool CVCardLineSource::Refill() {
    while (!m_bEndOfInput) {
        if (ReadRaw(m_nChunkBytes) == 0) {
            m_bEndOfInput = true;
            // Leftover UTF-16 input still has to come out as one last U+FFFD before the end is
            // reported.
            if (m_nEncoding == Bytes || (m_raw.empty() && m_nHigh == 0)) {
                return false;
            }
            ConvertRaw(true);
        } else if (m_nEncoding == Bytes) {
            m_text.swap(m_raw);
            m_raw.clear();
        } else {
            ConvertRaw(false);
        }
        if (!m_text.empty()) {
            m_pNext = m_text.data();
            m_pEnd = m_pNext + m_text.size();
            // m_pLF pointed into the previous text and must not be used with the new one.
            m_bLFKnown = false;
            return true;
        }
    }
    return false;
}

bool CVCardLineSource::Next(std::string& strLine, size_t nMaxBytes, bool& bCut) {
    if (!m_bStarted) {
        Start();
    }
    return m_nEnds == EndsCR ? NextCR(strLine, nMaxBytes, bCut) : NextLF(strLine, nMaxBytes, bCut);
}

bool CVCardLineSource::NextLF(std::string& strLine, size_t nMaxBytes, bool& bCut) {
    strLine.clear();
    bCut = false;
    bool bStarted = false;
    auto finish = [&]() {
        ++m_nLine;
        // Done on the joined line rather than per chunk, so a CR and its LF may lie in different
        // chunks.
        while (!strLine.empty() && strLine.back() == '\r') {
            strLine.pop_back();  // CR LF, and the CR CR LF some phones write
        }
        return true;
    };
    for (;;) {
        if (m_pNext == m_pEnd && !Refill()) {
            // A last line without an LF is still handed out, while input that ends in an LF gives
            // no extra empty line after it.
            return bStarted ? finish() : false;
        }
        bStarted = true;
        const char* pLF = static_cast<const char*>(std::memchr(m_pNext, '\n', m_pEnd - m_pNext));
        const char* pStop = pLF != nullptr ? pLF : m_pEnd;
        AppendWithin(strLine, m_pNext, static_cast<size_t>(pStop - m_pNext), nMaxBytes, bCut);
        if (pLF == nullptr) {
            m_pNext = m_pEnd;  // the line goes on in the next chunk
            continue;
        }
        m_pNext = pLF + 1;
        return finish();
    }
}

bool CVCardLineSource::NextCR(std::string& strLine, size_t nMaxBytes, bool& bCut) {
    strLine.clear();
    bCut = false;
    bool bStarted = false;
    for (;;) {
        if (m_pNext == m_pEnd && !Refill()) {
            if (bStarted) {
                ++m_nLine;
            }
            return bStarted;
        }
        // The LF of a CR LF pair is dropped at the start of the following call, as it may not have
        // been read when the CR ended the line. The loop then starts over, because that LF may
        // have been the last byte of the window.
        if (m_bSkipLF) {
            m_bSkipLF = false;
            if (*m_pNext == '\n') {
                ++m_pNext;
                continue;
            }
        }
        bStarted = true;
        // The LF position is kept across lines and looked up again only once passed. Searching
        // afresh for each line would scan the rest of the window every time in a file with only
        // CRs, making the pass quadratic.
        if (!m_bLFKnown || (m_pLF != nullptr && m_pLF < m_pNext)) {
            m_pLF = static_cast<const char*>(std::memchr(m_pNext, '\n', m_pEnd - m_pNext));
            m_bLFKnown = true;
        }
        const char* pStop = m_pLF != nullptr ? m_pLF : m_pEnd;
        // The search stops at the next LF, so whichever of the two comes first ends the line.
        const char* pCR = static_cast<const char*>(std::memchr(m_pNext, '\r', pStop - m_pNext));
        if (pCR != nullptr) {
            pStop = pCR;
        }
        AppendWithin(strLine, m_pNext, static_cast<size_t>(pStop - m_pNext), nMaxBytes, bCut);
        if (pStop == m_pEnd) {
            m_pNext = m_pEnd;  // the line goes on in the next chunk
            continue;
        }
        // Only a CR arms the skip; after an LF, another LF is an empty line of its own.
        m_bSkipLF = *pStop == '\r';
        m_pNext = pStop + 1;
        ++m_nLine;
        return true;
    }
}
