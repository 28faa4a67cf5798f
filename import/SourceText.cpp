/*
 * Opens an import file as one stream of bytes for the field reader and helps to judge its
 * character set. Open first probes the leading bytes through a separate binary stream, then either
 * converts the whole file in memory or opens it anew as text; the mark it records decides how
 * PeekText later finds the same text. Open must therefore come before PeekText. The two free
 * functions work on records already loaded, not on the stream.
 */
#include "import/SourceText.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/base/AnsiFromUtf8.h"
#include "platform/base/CStringArray.h"
#include "platform/base/TextConvert.h"
#include "platform/base/TextStream.h"

CImportSource::~CImportSource() {
    // A memory stream reads straight from the buffer of m_strText, so it is closed here, before
    // the members are destroyed.
    if (m_pFile != nullptr) {
        fclose(m_pFile);
    }
}

FILE* CImportSource::Open(const CString& strPath) {
    m_strPath = strPath;
    unsigned char achMark[3] = {};
    size_t nMark = 0;
    {
        std::unique_ptr<FILE, int (*)(FILE*)> probe(fopen(strPath, "rb"), &fclose);
        if (probe == nullptr) {
            return nullptr;
        }
        nMark = fread(achMark, 1, sizeof achMark, probe.get());
        if (nMark >= 2 && ((achMark[0] == 0xFF && achMark[1] == 0xFE) ||
                           (achMark[0] == 0xFE && achMark[1] == 0xFF))) {
            const bool bBigEndian = achMark[0] == 0xFE;
            std::string strRaw;
            // The probe has read up to three bytes, one more than this mark, so it goes back to
            // the first byte after the mark.
            if (fseek(probe.get(), 2, SEEK_SET) != 0) {
                return nullptr;
            }
            char achBuffer[65536];
            size_t nRead;
            while ((nRead = fread(achBuffer, 1, sizeof achBuffer, probe.get())) > 0) {
                strRaw.append(achBuffer, nRead);
            }
            if (ferror(probe.get())) {
                return nullptr;
            }
            // The repairs are counted for the import to report: a cut file
            // (an odd last byte) must not pass without a word.
            m_bOddLastByte = strRaw.size() % 2 != 0;
            // The converter's count takes in the odd last byte as one repair; it is taken off so
            // that m_nUnpaired holds the surrogates alone.
            m_nUnpaired = Utf16ToUtf8(strRaw.data(), strRaw.size(), bBigEndian, m_strText) -
                          (m_bOddLastByte ? 1 : 0);
            // Read as a text-mode stream reads a file: CR LF as LF, a lone CR as it is.
            size_t nOut = 0;
            // The text is compacted in place: nOut never passes i, so no byte is overwritten
            // before it is read. "a\r\nb" shrinks from four bytes to three.
            for (size_t i = 0; i < m_strText.size(); ++i) {
                if (m_strText[i] == '\r' && i + 1 < m_strText.size() && m_strText[i + 1] == '\n') {
                    continue;
                }
                m_strText[nOut++] = m_strText[i];
            }
            m_strText.resize(nOut);
            m_nMark = bBigEndian ? SourceUtf16BEMark : SourceUtf16LEMark;
            // fmemopen refuses a size of 0; an empty text reads as an empty file.
            m_pFile = m_strText.empty() ? fopen("/dev/null", "r")
                                        : fmemopen(m_strText.data(), m_strText.size(), "r");
            return m_pFile;
        }
    }
    m_pFile = OpenTextStream(strPath, "r");
    if (m_pFile == nullptr) {
        return nullptr;
    }
    if (nMark == 3 && achMark[0] == 0xEF && achMark[1] == 0xBB && achMark[2] == 0xBF) {
        for (int i = 0; i < 3; ++i) {
            getc(m_pFile);  // the mark is no part of the first value
        }
        m_nMark = SourceUtf8Mark;
    }
    return m_pFile;
}

bool CImportSource::PeekText(size_t nBytes, std::string& strText, bool& bComplete) const {
    strText.clear();
    if (m_nMark == SourceUtf16LEMark || m_nMark == SourceUtf16BEMark) {
        strText.assign(m_strText, 0, std::min(nBytes, m_strText.size()));
        bComplete = strText.size() == m_strText.size();
        return true;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> probe(fopen(m_strPath, "rb"), &fclose);
    if (probe == nullptr) {
        return false;
    }
    const size_t nSkip = m_nMark == SourceUtf8Mark ? 3 : 0;
    // One byte more than wanted is asked for, to learn whether the file goes on. With nBytes 10
    // and a UTF-8 mark, 14 bytes are requested: a read of 13 means that the whole text was seen, a
    // read of 14 that it was not.
    strText.resize(nBytes + nSkip + 1);
    const size_t nRead = fread(strText.data(), 1, strText.size(), probe.get());
    if (ferror(probe.get())) {
        strText.clear();
        return false;
    }
    bComplete = nRead <= nBytes + nSkip;
    strText.resize(std::min(nRead, nBytes + nSkip));
    strText.erase(0, std::min(nSkip, strText.size()));
    return true;
}

namespace {

bool IsAsciiValue(const CString& strValue) {
    const char* pch = strValue.GetString();
    for (int n = 0; n < strValue.GetLength(); ++n) {
        if (static_cast<unsigned char>(pch[n]) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool LooksLikeUtf8(const CLoadedRecords& records) {
    bool bHigh = false;
    for (int i = 0; i < records.GetSize(); ++i) {
        const auto* pRecord = static_cast<const CStringArray*>(records.GetAt(i));
        if (pRecord == nullptr) {
            continue;
        }
        for (int k = 0; k < pRecord->GetSize(); ++k) {
            const CString& strValue = pRecord->GetAt(k);
            const char* pch = strValue.GetString();
            const int nLength = strValue.GetLength();
            int n = 0;
            // Leading ASCII bytes cannot be part of a multi-byte sequence, so the check may start
            // at the first high byte; a value of plain ASCII settles nothing either way.
            while (n < nLength && static_cast<unsigned char>(pch[n]) < 0x80) {
                ++n;
            }
            if (n == nLength) {
                continue;
            }
            bHigh = true;
            if (!IsValidUtf8(pch + n, static_cast<size_t>(nLength - n))) {
                return false;
            }
        }
    }
    return bHigh;
}

std::string NonAsciiSample(const CLoadedRecords& records, size_t nMaxBytes) {
    std::string strSample;
    // The limit is tested only between records, so the record that crosses it is still added with
    // all its non-ASCII values.
    for (int i = 0; i < records.GetSize() && strSample.size() < nMaxBytes; ++i) {
        const auto* pRecord = static_cast<const CStringArray*>(records.GetAt(i));
        if (pRecord == nullptr) {
            continue;
        }
        for (int k = 0; k < pRecord->GetSize(); ++k) {
            const CString& strValue = pRecord->GetAt(k);
            if (!IsAsciiValue(strValue)) {
                strSample.append(strValue.GetString(), static_cast<size_t>(strValue.GetLength()));
                strSample.push_back('\n');
            }
        }
    }
    return strSample;
}
