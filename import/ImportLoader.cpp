// Loading the import file into the record store, and the store's cursor.
#include <cstdio>
#include <memory>
#include <new>
#include <utility>

#include "import/GetImportFields.h"
#include "platform/base/CFile.h"
#include "platform/base/TextStream.h"
#include "textio/FieldReader.h"

namespace {

constexpr int kFormatCSV = 0;
constexpr int kFormatTSV = 1;
constexpr int kFormatText = 3;

// The field reader keeps the string's buffer from field to field, so a field
// is stored as an exact copy and the buffer is read into again. A field longer
// than this is moved into the store instead, and trimmed there, so that one
// huge field is not held twice.
constexpr int kCopyFieldLength = 4096;
// The most fields a new line reserves room for in advance.
constexpr int kReserveFields = 256;

using FilePtr = std::unique_ptr<FILE, int (*)(FILE*)>;

}  // namespace

ImpError CGetImportFields::LoadImportData(int nType, const CString& strPath) {
    if (nType != kFormatCSV && nType != kFormatTSV && nType != kFormatText) {
        return ImpUnsupported;
    }
    return nType == kFormatText ? LoadTXTData(strPath) : LoadSVData(strPath);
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

ImpError CGetImportFields::LoadSVDataFrom(FILE* pFile) {
    const bool bTemplate = m_nTemplateLength != 0;
    std::unique_ptr<CStringArray> pLine;
    CString strField;
    // Lines of a file mostly hold as many fields as the line before.
    int nLastFieldCount = 0;
    for (;;) {
        const int nStatus = GetNextImportField(pFile, strField);
        if (nStatus == 1) {
            ExpandCRs(strField);
            if (pLine == nullptr) {
                pLine = std::make_unique<CStringArray>();
                pLine->Reserve(nLastFieldCount < kReserveFields ? nLastFieldCount : kReserveFields);
            }
            if (strField.GetLength() <= kCopyFieldLength) {
                pLine->Add(strField);
            } else {
                const int nIndex = pLine->AddMove(std::move(strField));
                pLine->ElementAt(nIndex).FreeExtra();
            }
            continue;
        }
        if (nStatus == 2) {
            return ImpBadFormat;
        }
        if (pLine != nullptr) {
            nLastFieldCount = pLine->GetSize();
            if (bTemplate) {
                m_records.Add(BuildTemplateRecord(*pLine));
                pLine->RemoveAll();
            } else {
                pLine->FreeExtra();
                m_records.Add(pLine.release());
            }
        }
        if (nStatus != 0) {
            return ImpOK;
        }
    }
}

CStringArray* CGetImportFields::BuildTemplateRecord(const CStringArray& line) const {
    std::unique_ptr<CStringArray> pRecord = std::make_unique<CStringArray>();
    CString strValue;
    for (int i = 0; i < m_maps.GetSize(); ++i) {
        const CFieldMap* pMap = static_cast<const CFieldMap*>(m_maps.GetAt(i));
        // Label rows, and rows the table does not have, give no value.
        const int nFieldIndex = FieldIndexOfRow(pMap->GetDeviceIndex());
        if (nFieldIndex < 0) {
            continue;
        }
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
        // SetAtGrow copies, and a copy is allocated to fit.
        pRecord->SetAtGrow(nFieldIndex, strValue);
    }
    pRecord->FreeExtra();
    return pRecord.release();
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
    if (m_nFormat == kFormatCSV) {
        return SVGetField(pFile, strField, ',');
    }
    if (m_nFormat == kFormatTSV) {
        return SVGetField(pFile, strField, '\t');
    }
    return 2;
}

void CGetImportFields::ExpandCRs(CString& strField) {
    const int nLength = strField.GetLength();
    const char* pch = strField.GetString();
    // Count the bytes that a lone CR, LF or vertical tab adds; most fields
    // hold no line break at all and are left untouched.
    int nExtra = 0;
    bool bChange = false;
    for (int i = 0; i < nLength; ++i) {
        const char ch = pch[i];
        if (ch == '\r') {
            if (i + 1 < nLength && pch[i + 1] == '\n') {
                ++i;
            } else {
                ++nExtra;
                bChange = true;
            }
        } else if (ch == '\n' || ch == '\v') {
            ++nExtra;
            bChange = true;
        }
    }
    if (!bChange) {
        return;
    }
    CString strOut;
    strOut.Preallocate(nLength + nExtra);
    int nRun = 0;  // start of the bytes not yet copied
    for (int i = 0; i < nLength; ++i) {
        const char ch = pch[i];
        if (ch == '\r' || ch == '\n' || ch == '\v') {
            strOut.Append(pch + nRun, i - nRun);
            if (ch == '\r' && i + 1 < nLength && pch[i + 1] == '\n') {
                ++i;
            }
            strOut.Append("\r\n", 2);
            nRun = i + 1;
        }
    }
    strOut.Append(pch + nRun, nLength - nRun);
    strField = std::move(strOut);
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
