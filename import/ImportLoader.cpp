// Loading the import file into the record store, and the store's cursor.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "catalogue/FileTypes.h"
#include "import/ColumnNames.h"
#include "import/GetImportFields.h"
#include "import/HeaderRow.h"
#include "import/ImportText.h"
#include "import/SeparatorDetection.h"
#include "import/SourceText.h"
#include "platform/base/CFile.h"
#include "platform/base/TextStream.h"
#include "platform/text/CharsetDetect.h"
#include "textio/ByteScan.h"
#include "textio/CharSet.h"
#include "textio/FieldReader.h"

namespace {

using FilePtr = std::unique_ptr<FILE, int (*)(FILE*)>;

// Line breaks are looked for eight bytes at a time: every byte of an import
// passes through here.
constexpr CByteSet s_lineBreaks = CByteSet().With('\r').With('\n').With('\v');
static_assert(s_lineBreaks.IsWordScanned());

// Whether pch[0, nLength) holds a line break.
inline bool HasLineBreak(const char* pch, int nLength) {
    return FindFirstOf(pch, pch + nLength, s_lineBreaks) != pch + nLength;
}

// The index of the first line break in pch[nFrom, nLength), or nLength.
int FirstBreak(const char* pch, int nFrom, int nLength) {
    return static_cast<int>(FindFirstOf(pch + nFrom, pch + nLength, s_lineBreaks) - pch);
}

// The index of the last line break in pch[nFrom, nTo); pch[nFrom] must be one.
int LastBreak(const char* pch, int nFrom, int nTo) {
    return static_cast<int>(FindLastOf(pch + nFrom, pch + nTo, s_lineBreaks) - pch);
}

// The bytes that making every break of pch[nFrom, nLength) a CR LF adds: one
// for each break that is not the CR or the LF of a CR LF pair.
int ExtraBytes(const char* pch, int nFrom, int nLength) {
    int nExtra = 0;
    const char* pchEnd = pch + nLength;
    for (const char* pchAt = FindFirstOf(pch + nFrom, pchEnd, s_lineBreaks); pchAt != pchEnd;
         pchAt = FindFirstOf(pchAt + 1, pchEnd, s_lineBreaks)) {
        if (*pchAt == '\r' && pchAt + 1 != pchEnd && pchAt[1] == '\n') {
            ++pchAt;  // the pair stays as it is
        } else {
            ++nExtra;
        }
    }
    return nExtra;
}

}  // namespace

ImpError CGetImportFields::LoadImportData(int nType, const CString& strPath) {
    if (nType != FmtCSV && nType != FmtTSV && nType != FmtText) {
        return ImpUnsupported;
    }
    return nType == FmtText ? LoadTXTData(strPath) : LoadSVData(strPath);
}

namespace {

// Enough text for the detector to be sure: its time grows faster than the
// text (measured: 7 ms for 32 KiB, 80 ms for 256 KiB of names).
constexpr size_t kCharsetSampleBytes = 32 * 1024;

}  // namespace

void CGetImportFields::JudgeSourceCharSet(bool bMarked, int nBefore) {
    if (bMarked || LooksLikeUtf8(m_records)) {
        m_nSourceCharSet = CharSetUTF8;
    } else if (nBefore == 0) {
        // Neither marked nor UTF-8: a file in another code page than
        // Windows-1252 is told by its letters.
        const std::string strSample = NonAsciiSample(m_records, kCharsetSampleBytes);
        CDetectedCharset detected;
        if (!strSample.empty() && DetectCharset(strSample.data(), strSample.size(), detected)) {
            m_nSourceCharSet = CharSetNamed;
            m_strSourceCharSetName = detected.m_strName.c_str();
            m_nSourceConfidence = detected.m_nConfidence;
        }
    }
}

ImpError CGetImportFields::LoadSVData(const CString& strPath) {
    CImportSource source;
    FILE* pFile = nullptr;
    try {
        pFile = source.Open(strPath);
    } catch (const std::bad_alloc&) {
        pFile = nullptr;  // a UTF-16 file too big to convert counts as unreadable
    }
    if (pFile == nullptr) {
        return ImpOpenFailed;
    }
    const int nBefore = m_records.GetSize();
    ImpError nResult = ImpOK;
    try {
        ChooseSeparator(source);
        nResult = LoadSVDataFrom(pFile);
    } catch (const CStringTooLong&) {
        // A field past 2 GiB: refused whole, so no record is stored cut.
        m_nTooLargeRecord = m_records.GetSize() - nBefore + 1;
        nResult = ImpTooLarge;
    } catch (const std::bad_alloc&) {
        // Running out of memory on a huge file must not escape the module:
        // the file counts as unreadable.
        nResult = ImpOpenFailed;
    }
    if (nResult == ImpOK && ferror(pFile)) {
        // The reader ends at a read error as at the end of the file; a store
        // cut short there must not pass for the whole file.
        nResult = ImpOpenFailed;
    }
    if (nResult != ImpOK) {
        DeleteRecordsFrom(nBefore);
        return nResult;
    }
    m_records.Compact();
    m_nSourceMark = source.GetMark();
    m_bSourceOddByte = source.HasOddLastByte() ? 1 : 0;
    m_nSourceUnpaired = source.GetUnpairedSurrogates();
    JudgeSourceCharSet(m_nSourceMark != SourceNoMark, nBefore);
    // A template names columns by number; its files have no header row.
    const CColumnNameCharset names(m_nSourceCharSet == CharSetNamed ? m_strSourceCharSetName
                                                                    : CString());
    m_bHeaderDetected = m_nTemplateLength == 0 && nBefore == 0 &&
                        LooksLikeHeaderRow(m_records, m_nSourceCharSet == CharSetUTF8);
    return nResult;
}

void CGetImportFields::ChooseSeparator(const CImportSource& source) {
    if (m_chForcedSeparator != 0) {
        m_chSeparator = m_chForcedSeparator;
        m_nSeparatorSource = SeparatorForced;
        return;
    }
    m_chSeparator = m_nFormat == FmtTSV ? '\t' : ',';
    m_nSeparatorSource = SeparatorByType;
    std::string strSample;
    bool bComplete = false;
    // Only a comma-separated file may be another: tab-separated ones keep theirs.
    if (m_nFormat == FmtCSV && source.PeekText(kSeparatorSampleBytes, strSample, bComplete)) {
        m_chSeparator = DetectSeparator(strSample.data(), strSample.size(), bComplete);
        m_nSeparatorSource = SeparatorDetected;
    }
}

void CGetImportFields::SetHeaderRow(int bHeader) {
    if (bHeader && m_pHeader == nullptr && !m_records.IsEmpty()) {
        // The header row becomes an array of its own, as it outlives its
        // place in the store.
        m_pHeader = CStringArray::NewPacked(*m_records.GetAt(0));
        m_records.RemoveFirst();
        m_cursorRecord.RemoveAll();
        m_nCursorGiven = -1;
    } else if (!bHeader && m_pHeader != nullptr) {
        m_records.InsertFirst(*m_pHeader);
        delete m_pHeader;
        m_pHeader = nullptr;
        m_cursorRecord.RemoveAll();
        m_nCursorGiven = -1;
    }
    m_nRecordCursor = 0;
}

void CGetImportFields::ForgetLoad() {
    SetHeaderRow(FALSE);
    DeleteRecordsFrom(0);
    m_bHeaderDetected = 0;
    m_nSourceCharSet = -1;
    m_nSourceMark = 0;
    m_nRecordCursor = 0;
    m_nUnclosedQuoteRecord = 0;
    m_nUnclosedQuoteColumn = 0;
    m_nUnclosedQuoteBytes = 0;
}

int CGetImportFields::GetWidestRecord() const {
    int nWidest = 0;
    for (int i = 0; i < m_records.GetSize(); ++i) {
        nWidest = std::max(nWidest, m_records.GetFieldCount(i));
    }
    return nWidest;
}

namespace {

// Whether the nLength bytes at pch are 7-bit ASCII without a NUL, eight at a
// time: text that every character set leaves as it is, that no cut can split
// and that no NUL ends early.
bool IsPlainAscii(const char* pch, int nLength) {
    constexpr uint64_t kHigh = 0x8080808080808080ULL;
    constexpr uint64_t kLow = 0x0101010101010101ULL;
    int i = 0;
    for (; i + 8 <= nLength; i += 8) {
        uint64_t w;
        std::memcpy(&w, pch + i, sizeof w);
        // A byte of 0x80 or more, or a zero byte.
        if (((w | ((w - kLow) & ~w)) & kHigh) != 0) {
            return false;
        }
    }
    for (; i < nLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(pch[i]);
        if (c == 0 || c >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

void CGetImportFields::PrepareValue(int nCharSet, const CString& strRaw, int nMaxLength,
                                    int nRecord, int nField, CString& strOut,
                                    CImportOutcome& outcome, int nColumn) {
    const int nLength = strRaw.GetLength();
    if (&strRaw != &strOut && IsPlainAscii(strRaw.GetString(), nLength)) {
        // Most values: one pass tells, one copy into strOut's own buffer
        // makes the value, cut at a byte since every byte is a character.
        const int nKeep = nMaxLength >= 0 && nLength > nMaxLength ? nMaxLength : nLength;
        if (nKeep > 0) {
            std::memcpy(strOut.GetBufferSetLength(nKeep), strRaw.GetString(),
                        static_cast<size_t>(nKeep));
        } else {
            strOut.Empty();
        }
        if (nKeep < nLength) {
            ++outcome.m_nCut;
            if (static_cast<int>(outcome.m_cutValues.size()) <
                CImportOutcome::kMaxChangedReported) {
                outcome.m_cutValues.push_back({nRecord, nField, nColumn, nLength, nKeep});
            }
        }
        return;
    }
    int nChanged = 0;
    int nFrom = 0;
    int nTo = 0;
    if (nMaxLength < 0) {
        strOut = strRaw;
        ConvertFromCharSet(nCharSet, m_strSourceCharSetName, strOut, &nChanged);
    } else if (!ConversionKeepsLength(nCharSet)) {
        // The cut must see the stored bytes, and never split a character.
        strOut = strRaw;
        ConvertFromCharSet(nCharSet, m_strSourceCharSetName, strOut, &nChanged);
        nFrom = strOut.GetLength();
        strOut = CutToLength(strOut, nMaxLength);
        nTo = strOut.GetLength();
    } else {
        strOut = CutToLength(strRaw, nMaxLength);
        nFrom = strRaw.GetLength();
        nTo = strOut.GetLength();
        ConvertFromCharSet(nCharSet, m_strSourceCharSetName, strOut, &nChanged);
    }
    if (nTo < nFrom) {
        ++outcome.m_nCut;
        if (static_cast<int>(outcome.m_cutValues.size()) < CImportOutcome::kMaxChangedReported) {
            outcome.m_cutValues.push_back({nRecord, nField, nColumn, nFrom, nTo});
        }
    }
    if (nChanged > 0) {
        ++outcome.m_nChanged;
        if (static_cast<int>(outcome.m_changedValues.size()) <
            CImportOutcome::kMaxChangedReported) {
            outcome.m_changedValues.push_back({nRecord, nField, strRaw, strOut});
        }
    }
}

// Each field of a line is read into its own string of one reused line, so
// after the first lines reading allocates nothing (the field reader empties a
// string without freeing it). A finished line is copied into the store's
// blocks, packed.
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
            if (m_bFieldUnclosed && m_nUnclosedQuoteRecord == 0) {
                // Only the file's end closed it: say where it opened.
                m_nUnclosedQuoteRecord = m_records.GetSize() + 1;
                m_nUnclosedQuoteColumn = nFields + 1;
                m_nUnclosedQuoteBytes = strField.GetLength();
            }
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
            if (bTemplate) {
                // The mappings see exactly this line's columns.
                line.SetSize(nFields);
                CStringArray values;
                BuildTemplateRecord(line, values);
                m_records.Add(values);
            } else {
                m_records.Add(line, nFields);
            }
            nFields = 0;
        }
        if (nStatus != 0) {
            return ImpOK;
        }
    }
}

void CGetImportFields::BuildTemplateRecord(const CStringArray& line, CStringArray& values) const {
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
}

ImpError CGetImportFields::LoadTXTData(const CString& strPath) {
    // The whole file becomes one value, so a file longer than a string can
    // hold is refused before a byte of it is read.
    struct stat st;
    if (stat(strPath, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > CString::kMaxLength) {
        m_nTooLargeRecord = 1;
        return ImpTooLarge;
    }
    try {
        return LoadTXTDataFrom(strPath);
    } catch (const CStringTooLong&) {
        m_nTooLargeRecord = 1;
        return ImpTooLarge;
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
        // A CR just before the line's end belongs to its line break: files
        // exported earlier wrote a memo's CR LF as CR CR LF.
        const int nLine = strLine.GetLength();
        if (nLine > 0 && strLine[nLine - 1] == '\r') {
            strText.Append(strLine.GetString(), nLine - 1);
        } else {
            strText += strLine;
        }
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

    const int nBefore = m_records.GetSize();
    CStringArray record;
    record.AddMove(std::move(strText));
    m_records.Add(record);
    // Under UTF-8 the box's first set would read a UTF-8 text as Windows-1252.
    JudgeSourceCharSet(false, nBefore);
    return ImpOK;
}

int CGetImportFields::GetNextImportField(FILE* pFile, CString& strField) {
    if (m_nFormat != FmtCSV && m_nFormat != FmtTSV) {
        return 2;
    }
    const char chTypeOwn = m_nFormat == FmtCSV ? ',' : '\t';
    return SVGetField(pFile, strField, m_chSeparator != 0 ? m_chSeparator : chTypeOwn,
                      &m_bFieldUnclosed);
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

CStringArray* CGetImportFields::GiveCursorRecord() {
    m_records.Give(m_nRecordCursor, m_cursorRecord);
    m_nCursorGiven = m_nRecordCursor;
    return &m_cursorRecord;
}

void CGetImportFields::FindFirstRecord(CStringArray*& pRecord) {
    m_nRecordCursor = 0;
    pRecord = m_records.IsEmpty() ? nullptr : GiveCursorRecord();
}

void CGetImportFields::FindNextRecord(CStringArray*& pRecord) {
    if (m_nRecordCursor + 1 < m_records.GetSize()) {
        ++m_nRecordCursor;
        pRecord = GiveCursorRecord();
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
    pRecord = GiveCursorRecord();
}
