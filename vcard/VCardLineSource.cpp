#include "vcard/VCardLineSource.h"

#include <cstring>

CVCardLineSource::CVCardLineSource(const char* pch, size_t nLength)
    : m_pNext(pch), m_pEnd(pch + nLength) {}

CVCardLineSource::CVCardLineSource(FILE* pFile, size_t nChunkBytes)
    : m_pFile(pFile), m_buffer(nChunkBytes == 0 ? 1 : nChunkBytes) {}

bool CVCardLineSource::Refill() {
    if (m_pFile == nullptr || m_bReadError) {
        return false;
    }
    size_t nRead = std::fread(m_buffer.data(), 1, m_buffer.size(), m_pFile);
    if (nRead == 0) {
        m_bReadError = std::ferror(m_pFile) != 0;
        return false;
    }
    m_pNext = m_buffer.data();
    m_pEnd = m_pNext + nRead;
    m_bLFKnown = false;
    m_nBytesRead += static_cast<long long>(nRead);
    if (m_pfnProgress != nullptr) {
        m_pfnProgress(m_pProgressContext, m_nBytesRead);
    }
    return true;
}

bool CVCardLineSource::Next(std::string& strLine, size_t nMaxBytes, bool& bCut) {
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
        if (m_bSkipLF) {
            m_bSkipLF = false;
            if (*m_pNext == '\n') {
                ++m_pNext;
                continue;
            }
        }
        bStarted = true;
        if (!m_bLFKnown || (m_pLF != nullptr && m_pLF < m_pNext)) {
            m_pLF = static_cast<const char*>(std::memchr(m_pNext, '\n', m_pEnd - m_pNext));
            m_bLFKnown = true;
        }
        const char* pStop = m_pLF != nullptr ? m_pLF : m_pEnd;
        const char* pCR = static_cast<const char*>(std::memchr(m_pNext, '\r', pStop - m_pNext));
        if (pCR != nullptr) {
            pStop = pCR;
        }
        size_t nBytes = static_cast<size_t>(pStop - m_pNext);
        size_t nRoom = strLine.size() < nMaxBytes ? nMaxBytes - strLine.size() : 0;
        if (nBytes > nRoom) {
            bCut = true;
            nBytes = nRoom;
        }
        strLine.append(m_pNext, nBytes);
        if (pStop == m_pEnd) {
            m_pNext = m_pEnd;  // the line goes on in the next chunk
            continue;
        }
        m_bSkipLF = *pStop == '\r';
        m_pNext = pStop + 1;
        ++m_nLine;
        return true;
    }
}
