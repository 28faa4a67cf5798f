// Loading the import file into the record store, and the store's cursor.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "catalogue/FileTypes.h"
#include "import/GetImportFields.h"
#include "platform/base/CFile.h"
#include "platform/base/TextStream.h"
#include "textio/FieldReader.h"

namespace {

using FilePtr = std::unique_ptr<FILE, int (*)(FILE*)>;

// Line breaks are looked for eight bytes at a time: every byte of an import
// passes through here. The words are read in memory order, which on the
// little-endian machines we build for puts the first byte lowest.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "bytes are found by their place in a word");

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kLows = 0x7F7F7F7F7F7F7F7Full;

inline bool IsBreakByte(char ch) {
    return ch == '\r' || ch == '\n' || ch == '\v';
}

inline uint64_t LoadWord(const char* pch) {
    uint64_t nWord;
    std::memcpy(&nWord, pch, sizeof(nWord));
    return nWord;
}

// The high bit of each byte of nWord that is zero, and no other bit.
inline uint64_t ZeroBytes(uint64_t nWord) {
    return ~(((nWord & kLows) + kLows) | nWord | kLows);
}

// The high bit of each byte of nWord that is a CR.
inline uint64_t CrBytes(uint64_t nWord) {
    return ZeroBytes(nWord ^ (kOnes * '\r'));
}

// The high bit of each byte of nWord that is a CR, LF or vertical tab. LF (10)
// and vertical tab (11) differ only in the lowest bit.
inline uint64_t BreakBytes(uint64_t nWord) {
    return ZeroBytes((nWord ^ (kOnes * '\n')) & ~kOnes) | CrBytes(nWord);
}

// Whether pch[0, nLength) holds a line break; the last word overlaps the one
// before it.
inline bool HasLineBreak(const char* pch, int nLength) {
    if (nLength < 8) {
        for (int i = 0; i < nLength; ++i) {
            if (IsBreakByte(pch[i])) {
                return true;
            }
        }
        return false;
    }
    for (int i = 0; i + 8 < nLength; i += 8) {
        if (BreakBytes(LoadWord(pch + i)) != 0) {
            return true;
        }
    }
    return BreakBytes(LoadWord(pch + nLength - 8)) != 0;
}

// The index of the first line break in pch[nFrom, nLength), or nLength.
int FirstBreak(const char* pch, int nFrom, int nLength) {
    int i = nFrom;
    for (; i + 8 <= nLength; i += 8) {
        const uint64_t nBreaks = BreakBytes(LoadWord(pch + i));
        if (nBreaks != 0) {
            return i + __builtin_ctzll(nBreaks) / 8;
        }
    }
    while (i < nLength && !IsBreakByte(pch[i])) {
        ++i;
    }
    return i;
}

// The index of the last line break in pch[nFrom, nTo); pch[nFrom] must be one.
int LastBreak(const char* pch, int nFrom, int nTo) {
    int i = nTo;
    for (; i - 8 >= nFrom; i -= 8) {
        const uint64_t nBreaks = BreakBytes(LoadWord(pch + i - 8));
        if (nBreaks != 0) {
            return i - 8 + (63 - __builtin_clzll(nBreaks)) / 8;
        }
    }
    do {
        --i;
    } while (i > nFrom && !IsBreakByte(pch[i]));
    return i;
}

// The bytes that making every break of pch[nFrom, nLength) a CR LF adds: one
// for each break that is not the CR or the LF of a CR LF pair.
int ExtraBytes(const char* pch, int nFrom, int nLength) {
    int nBreaks = 0;
    int nPairs = 0;
    int i = nFrom;
    for (; i + 8 <= nLength; i += 8) {
        const uint64_t nWord = LoadWord(pch + i);
        // One per high bit: the multiply adds the bytes' low bits into the top byte.
        nBreaks += static_cast<int>(((BreakBytes(nWord) >> 7) * kOnes) >> 56);
        for (uint64_t nCr = CrBytes(nWord); nCr != 0; nCr &= nCr - 1) {
            const int nAt = i + __builtin_ctzll(nCr) / 8;
            nPairs += nAt + 1 < nLength && pch[nAt + 1] == '\n';
        }
    }
    for (; i < nLength; ++i) {
        nBreaks += IsBreakByte(pch[i]);
        nPairs += pch[i] == '\r' && i + 1 < nLength && pch[i + 1] == '\n';
    }
    return nBreaks - 2 * nPairs;
}

}  // namespace

ImpError CGetImportFields::LoadImportData(int nType, const CString& strPath) {
    if (nType != FmtCSV && nType != FmtTSV && nType != FmtText) {
        return ImpUnsupported;
    }
    return nType == FmtText ? LoadTXTData(strPath) : LoadSVData(strPath);
}

ImpError CGetImportFields::LoadSVData(const CString& strPath) {
    FilePtr file(OpenTextStream(strPath, "r"), &fclose);
    if (file == nullptr) {
        return ImpOpenFailed;
    }
    const int nBefore = m_records.GetSize();
    ImpError nResult = ImpOK;
    try {
        nResult = LoadSVDataFrom(file.get());
    } catch (const std::bad_alloc&) {
        // Running out of memory on a huge file must not escape the module:
        // the file counts as unreadable.
        nResult = ImpOpenFailed;
    }
    if (nResult == ImpOK && ferror(file.get())) {
        // The reader ends at a read error as at the end of the file; a store
        // cut short there must not pass for the whole file.
        nResult = ImpOpenFailed;
    }
    if (nResult != ImpOK) {
        DeleteRecordsFrom(nBefore);
    }
    return nResult;
}

// Each field of a line is read into its own string of one reused line, so
// after the first lines reading allocates nothing (the field reader empties a
// string without freeing it). A finished line is stored packed: one
// allocation per record holding its fields' bytes.
ImpError CGetImportFields::LoadSVDataFrom(FILE* pFile) {
    const bool bTemplate = m_nTemplateLength != 0;
    CStringArray line;
    int nFields = 0;
    for (;;) {
        if (nFields == line.GetSize()) {
            line.SetSize(nFields + 1);
        }
        CString& strField = line.ElementAt(nFields);
        const int nStatus = GetNextImportField(pFile, strField);
        if (nStatus == 1) {
            if (HasLineBreak(strField.GetString(), strField.GetLength())) {
                ExpandCRs(strField);
            }
            ++nFields;
            continue;
        }
        if (nStatus == 2) {
            return ImpBadFormat;
        }
        if (nFields > 0) {
            std::unique_ptr<CStringArray> pRecord;
            if (bTemplate) {
                // The mappings see exactly this line's columns.
                line.SetSize(nFields);
                pRecord.reset(BuildTemplateRecord(line));
            } else {
                pRecord.reset(CStringArray::NewPacked(line, nFields));
            }
            m_records.Add(pRecord.get());
            pRecord.release();
            nFields = 0;
        }
        if (nStatus != 0) {
            return ImpOK;
        }
    }
}

CStringArray* CGetImportFields::BuildTemplateRecord(const CStringArray& line) const {
    CStringArray values;
    for (int i = 0; i < m_maps.GetSize(); ++i) {
        const CFieldMap* pMap = static_cast<const CFieldMap*>(m_maps.GetAt(i));
        // Label rows, and rows the table does not have, give no value.
        const int nFieldIndex = FieldIndexOfRow(pMap->GetDeviceIndex());
        if (nFieldIndex < 0) {
            continue;
        }
        if (nFieldIndex >= values.GetSize()) {
            values.SetSize(nFieldIndex + 1);
        }
        // A later mapping to the same field replaces the earlier one.
        CString& strValue = values.ElementAt(nFieldIndex);
        strValue.Empty();
        for (int nPiece = 0; nPiece < pMap->GetCount(); ++nPiece) {
            const TranslationItem* pPiece = pMap->GetPiece(nPiece);
            if (pPiece == nullptr) {
                continue;
            }
            if (pPiece->m_nColumn < 0) {
                strValue += pPiece->m_strText;
            } else if (pPiece->m_nColumn < line.GetSize()) {
                strValue += line.GetAt(pPiece->m_nColumn);
            }
        }
    }
    return CStringArray::NewPacked(values, values.GetSize());
}

ImpError CGetImportFields::LoadTXTData(const CString& strPath) {
    try {
        return LoadTXTDataFrom(strPath);
    } catch (const std::bad_alloc&) {
        return ImpOpenFailed;
    }
}

ImpError CGetImportFields::LoadTXTDataFrom(const CString& strPath) {
    CStdioFile file;
    CFileException error;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeText, &error)) {
        return ImpOpenFailed;
    }
    CString strText;
    CString strLine;
    while (file.ReadString(strLine)) {
        strText += strLine;
        strText.Append("\r\n", 2);
    }
    const bool bReadError = file.HadReadError();
    file.Close();
    if (bReadError) {
        return ImpOpenFailed;
    }
    int nLength = strText.GetLength();
    if (nLength > 0) {
        nLength -= 2;
    }
    // A NUL would end the text for everything that later reads it as a C
    // string (the length cuts, the memo split), dropping all that follows;
    // the field reader drops it from delimited files for the same reason.
    char* pchText = strText.GetBuffer(nLength);
    int nKept = 0;
    for (int i = 0; i < nLength; ++i) {
        if (pchText[i] != '\0') {
            pchText[nKept++] = pchText[i];
        }
    }
    strText.ReleaseBuffer(nKept);
    strText.FreeExtra();

    std::unique_ptr<CStringArray> pRecord = std::make_unique<CStringArray>();
    pRecord->AddMove(std::move(strText));
    m_records.Add(pRecord.release());
    return ImpOK;
}

int CGetImportFields::GetNextImportField(FILE* pFile, CString& strField) {
    if (m_nFormat == FmtCSV) {
        return SVGetField(pFile, strField, ',');
    }
    if (m_nFormat == FmtTSV) {
        return SVGetField(pFile, strField, '\t');
    }
    return 2;
}

void CGetImportFields::ExpandCRs(CString& strField) {
    const int nLength = strField.GetLength();
    const char* pch = strField.GetString();
    const int nFirst = FirstBreak(pch, 0, nLength);
    if (nFirst == nLength) {
        return;  // no line break at all, as in most fields
    }
    const int nExtra = ExtraBytes(pch, nFirst, nLength);
    if (nExtra == 0) {
        return;  // every break is already a CR LF
    }
    // Widened in place, from the end back, a run at a time, so that the
    // string keeps (and grows) its own buffer. A CR LF pair seen from its LF
    // is the pair that a forward pass sees from its CR.
    const int nNewLength = nLength + nExtra;
    char* pchOut = strField.GetBuffer(nNewLength);
    int nIn = nLength;  // the bytes before nIn are still to be placed
    int nOut = nNewLength;
    while (nIn > nFirst) {
        int nBreak = LastBreak(pchOut, nFirst, nIn);
        const int nRun = nIn - nBreak - 1;
        nOut -= nRun;
        std::memmove(pchOut + nOut, pchOut + nBreak + 1, static_cast<size_t>(nRun));
        if (pchOut[nBreak] == '\n' && nBreak > nFirst && pchOut[nBreak - 1] == '\r') {
            --nBreak;
        }
        pchOut[--nOut] = '\n';
        pchOut[--nOut] = '\r';
        nIn = nBreak;
    }
    strField.ReleaseBuffer(nNewLength);
}

void CGetImportFields::FindFirstRecord(CStringArray*& pRecord) {
    m_nRecordCursor = 0;
    pRecord = m_records.IsEmpty() ? nullptr : static_cast<CStringArray*>(m_records.GetAt(0));
}

void CGetImportFields::FindNextRecord(CStringArray*& pRecord) {
    if (m_nRecordCursor + 1 < m_records.GetSize()) {
        ++m_nRecordCursor;
        pRecord = static_cast<CStringArray*>(m_records.GetAt(m_nRecordCursor));
    } else {
        pRecord = nullptr;
    }
}

void CGetImportFields::FindPrevRecord(CStringArray*& pRecord) {
    if (m_nRecordCursor <= 0 || m_nRecordCursor > m_records.GetSize()) {
        pRecord = nullptr;
        return;
    }
    --m_nRecordCursor;
    pRecord = static_cast<CStringArray*>(m_records.GetAt(m_nRecordCursor));
}
