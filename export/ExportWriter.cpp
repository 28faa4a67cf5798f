// The writing half of CExpFlds.
//
// The export file holds record lines and nothing else: no header, no
// byte-order mark. A line holds the ticked fields in ascending sort position;
// comma-separated fields go through CSVSetField with a comma between them,
// tab-separated ones through TSVSetField with a tab between them, and plain
// text writes each value's bytes as they are followed by a line feed. Every
// record ends with a line feed. The stream is a text stream, so every line
// feed reaches the file as CR LF. A value's own line breaks are CR LF in the
// table; comma-separated and plain-text values are written with each such
// pair as a lone LF, so that it too reaches the file as one CR LF rather than
// CR CR LF. Otherwise the table's bytes are written unconverted.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "catalogue/FileTypes.h"
#include "export/ExpFlds.h"
#include "host/AddressTable.h"
#include "host/Category.h"
#include "host/Iterators.h"
#include "host/MemoTable.h"
#include "host/Records.h"
#include "import/GetImportFields.h"
#include "import/RecordKinds.h"
#include "platform/base/CodePage.h"
#include "platform/base/TextStream.h"
#include "platform/base/UnlockedWrite.h"
#include "platform/base/Utf8Stream.h"
#include "resources/ResourceIds.h"
#include "textio/ByteScan.h"
#include "textio/FieldReader.h"

namespace {

bool IsExportFormat(int nFileType) {
    return nFileType == FmtCSV || nFileType == FmtTSV || nFileType == FmtText;
}

// The category's name in the table, or strUnfiled for an id it does not know.
void CategoryValue(const CBaseRecord& record, CBaseTable* pTable, const CString& strUnfiled,
                   CString& strValue) {
    int nCategory = 0;
    CCategory* pCategory = nullptr;
    if (record.GetCategoryId(nCategory) == 0 &&
        pTable->GetCategoryManager()->FindIndex(nCategory, pCategory) == CatOK) {
        strValue = pCategory->GetName();
    } else {
        strValue = strUnfiled;
    }
}

// The value of field nIndex of the record, as the kind's field table says.
// An index the table does not know, or a record that designates nothing,
// gives an empty value, so that no value of another record or field is
// written in its place.
// pData is the record's data (record.GetData(), asked once per record).
template <class TKind>
void FieldValue(const typename TKind::Record& record, const typename TKind::Data* pData,
                CBaseTable* pTable, int nIndex, const CString& strUnfiled, CString& strValue) {
    if (pData == nullptr || nIndex < 0 || nIndex >= static_cast<int>(TKind::kFields.size())) {
        strValue = "";
        return;
    }
    const typename TKind::Field& field = TKind::kFields[nIndex];
    switch (field.kind) {
        case FieldPrivate:
            strValue = record.IsPrivate() ? "1" : "0";
            break;
        case FieldCategory:
            CategoryValue(record, pTable, strUnfiled, strValue);
            break;
        default:
            strValue = *TKind::Text(*pData, field);
            break;
    }
}

constexpr CByteSet s_carriageReturn = CByteSet().With('\r');
static_assert(s_carriageReturn.IsWordScanned());

// strValue with each CR LF pair as a lone LF, which the text stream writes
// as CR LF: strValue itself when it holds no CR, else strScratch filled.
const CString& WithSingleLineBreaks(const CString& strValue, CString& strScratch) {
    const char* pch = strValue.GetString();
    const char* const pchEnd = pch + strValue.GetLength();
    // Every field of every record passes here, most short and without a CR:
    // eight bytes at a time, inline, rather than a call of memchr for each.
    const char* pchCR = FindFirstOf(pch, pchEnd, s_carriageReturn);
    if (pchCR == pchEnd) {
        return strValue;
    }
    char* const pchStart = strScratch.GetBuffer(strValue.GetLength());
    char* pchOut = pchStart;
    // A run at a time: the bytes up to a CR, then the CR unless an LF follows.
    while (pchCR != nullptr) {
        const size_t nRun = static_cast<size_t>(pchCR - pch);
        std::memcpy(pchOut, pch, nRun);
        pchOut += nRun;
        if (pchCR + 1 == pchEnd || pchCR[1] != '\n') {
            *pchOut++ = '\r';
        }
        pch = pchCR + 1;
        pchCR = static_cast<const char*>(std::memchr(pch, '\r', static_cast<size_t>(pchEnd - pch)));
    }
    const size_t nRest = static_cast<size_t>(pchEnd - pch);
    std::memcpy(pchOut, pch, nRest);
    pchOut += nRest;
    strScratch.ReleaseBuffer(static_cast<int>(pchOut - pchStart));
    return strScratch;
}

// Whether a comma-separated value is written as its bytes between two double
// quotes: it is not empty and holds neither a double quote (doubled) nor a
// carriage return (a CR LF pair goes out as one line break). Most values are.
bool IsPlainCsvValue(const CString& strValue) {
    const auto* pch = reinterpret_cast<const unsigned char*>(strValue.GetString());
    const auto* pchEnd = pch + strValue.GetLength();
    return pch != pchEnd && FindFirstOf(pch, pchEnd, s_carriageReturn, '"') == pchEnd;
}

bool IsExportedRecord(const CBaseRecord& record, int bHidePrivate) {
    if (record.IsDeleted() || record.IsArchived()) {
        return false;
    }
    return !(record.IsPrivate() && bHidePrivate == 1);
}

}  // namespace

ImpError CExpFlds::OpenExportFile() {
    m_bWriteFailed = FALSE;
    m_nFailErrno = 0;
    if (!IsExportFormat(m_nFileType)) {
        return ImpOK;
    }
    // A stream a caller never closed is dropped: this export starts afresh.
    if (m_pFileBelow != nullptr) {
        fclose(m_pFile);  // the UTF-8 stream first, while the one below is open
        m_pFile = m_pFileBelow = nullptr;
    }
    m_replacement.Abandon();
    // The export goes to a new file beside the old one, which it replaces
    // only once the whole of it is on disk.
    m_pFile = m_replacement.Open(m_strFileName);
    m_charsetChanges = CCharsetChanges();
    // The stored text, when it is already what the file wants, goes as it is.
    const bool bConvert = !m_strCharset.IsEmpty() || (m_bUtf8 && !IsUtf8AnsiPage());
    if (m_pFile == nullptr || (!bConvert && !m_bByteOrderMark)) {
        return m_pFile ? ImpOK : ImpOpenFailed;
    }
    if (!bConvert) {
        if (fputs("\xEF\xBB\xBF", m_pFile) == EOF) {
            m_nFailErrno = errno;
            m_pFile = nullptr;
            m_replacement.Abandon();
            return ImpOpenFailed;
        }
        return ImpOK;
    }
    m_pFileBelow = m_pFile;
    if (m_bByteOrderMark && fputs("\xEF\xBB\xBF", m_pFileBelow) == EOF) {
        m_nFailErrno = errno;
        m_pFile = m_pFileBelow = nullptr;
        m_replacement.Abandon();
        return ImpOpenFailed;
    }
    m_pFile = OpenCharsetWriteStream(m_pFileBelow,
                                     m_strCharset.IsEmpty() ? "UTF-8" : m_strCharset.GetString(),
                                     &m_charsetChanges);
    if (m_pFile == nullptr) {
        m_nFailErrno = errno;
        m_pFileBelow = nullptr;
        m_replacement.Abandon();
        return ImpOpenFailed;
    }
    return ImpOK;
}

ImpError CExpFlds::CloseExportFile() {
    if (!IsExportFormat(m_nFileType) || !m_pFile) {
        return ImpOK;
    }
    if (m_pFileBelow != nullptr) {
        // The UTF-8 stream flushes into the replacement's, which stays open.
        if (fclose(m_pFile) != 0 && !m_bWriteFailed) {
            m_bWriteFailed = TRUE;
            m_nFailErrno = errno;
        }
        m_pFileBelow = nullptr;
    }
    m_pFile = nullptr;
    if (m_bWriteFailed) {
        m_replacement.Abandon();  // the old file stays as it was
        return ImpOpenFailed;
    }
    // The flush and the sync often meet a full disk only here.
    if (!m_replacement.Commit()) {
        m_bWriteFailed = TRUE;
        m_nFailErrno = errno;
        return ImpOpenFailed;
    }
    return ImpOK;
}

ImpError CExpFlds::CheckStream() {
    if (!m_pFile || ferror_unlocked(m_pFile)) {
        if (!m_bWriteFailed) {
            // The failing write has just set it; nothing since has run.
            m_nFailErrno = m_pFile ? errno : EBADF;
        }
        m_bWriteFailed = TRUE;
        return ImpOpenFailed;
    }
    return ImpOK;
}

ImpError CExpFlds::BeginExportRecord() {
    return IsExportFormat(m_nFileType) ? ImpOK : ImpUnsupported;
}

ImpError CExpFlds::WriteExportField(CString& strValue, int /*nIndex*/, int bFirst) {
    if (!IsExportFormat(m_nFileType)) {
        return ImpUnsupported;
    }
    if (!m_pFile) {
        return CheckStream();
    }
    switch (m_nFileType) {
        case FmtCSV:
            if (!bFirst) {
                putc_unlocked(',', m_pFile);
            }
            if (IsPlainCsvValue(strValue)) {
                // What CSVSetField writes of it, found in one scan.
                putc_unlocked('"', m_pFile);
                WriteUnlocked(strValue.GetString(), strValue.GetLength(), m_pFile);
                putc_unlocked('"', m_pFile);
                break;
            }
            // CSVSetField leaves its argument as it was.
            CSVSetField(m_pFile,
                        const_cast<CString&>(WithSingleLineBreaks(strValue, m_strScratch)));
            break;
        case FmtTSV:
            if (!bFirst) {
                putc_unlocked('\t', m_pFile);
            }
            TSVSetField(m_pFile, strValue);
            break;
        default: {  // FmtText
            const CString& strOut = WithSingleLineBreaks(strValue, m_strScratch);
            if (strOut.GetLength() > 0) {
                WriteUnlocked(strOut.GetString(), strOut.GetLength(), m_pFile);
            }
            putc_unlocked('\n', m_pFile);
            break;
        }
    }
    return CheckStream();
}

ImpError CExpFlds::EndExportRecord() {
    if (!IsExportFormat(m_nFileType)) {
        return ImpUnsupported;
    }
    if (m_pFile) {
        putc_unlocked('\n', m_pFile);
    }
    return CheckStream();
}

void CExpFlds::GetOutputFields(std::vector<int>& fields) const {
    fields.clear();
    if (!m_pImportFields) {
        return;
    }
    // The positions do not change while the file is written, so the search
    // for each position is done once rather than for every record.
    const int nCount = m_pImportFields->GetFieldCount();
    for (int nPosition = 0; nPosition < nCount; ++nPosition) {
        ImportFlds* pField = nullptr;
        int nIndex = -1;
        if (m_pImportFields->FindBySortPosition(nPosition, pField, &nIndex) != ImpOK) {
            continue;  // no field holds this position
        }
        if (pField->m_nSkip != 1) {
            fields.push_back(nIndex);
        }
    }
}

template <typename FnValue>
ImpError CExpFlds::WriteRecordLine(const std::vector<int>& fields, CString& strValue,
                                   FnValue fnValue) {
    if (BeginExportRecord() != ImpOK) {
        // Only an unsupported format gets here, and it writes nothing at all.
        return m_bWriteFailed ? ImpOpenFailed : ImpOK;
    }
    int bFirst = 1;
    for (int nIndex : fields) {
        fnValue(nIndex, strValue);
        if (WriteExportField(strValue, nIndex, bFirst) == ImpOpenFailed) {
            return ImpOpenFailed;
        }
        bFirst = 0;
    }
    return EndExportRecord() == ImpOpenFailed ? ImpOpenFailed : ImpOK;
}

template <class TKind>
ImpError CExpFlds::WriteKindData(typename TKind::Table* pTable) {
    typename TKind::Record record(pTable, 1);
    CString strValue;
    m_nWrittenCount = 0;
    ImpError nResult = OpenExportFile();
    if (nResult != ImpOK) {
        return nResult;
    }
    if (pTable) {
        typename TKind::Iterator iterator(pTable);
        if constexpr (TKind::kAppId == AppAddress) {
            iterator.SubSortByLastName();  // always 0
        }
        std::vector<int> fields;
        GetOutputFields(fields);
        CString strUnfiled;
        strUnfiled.LoadString(IDS_UNFILED);
        const typename TKind::Data* pData = nullptr;  // the record's, as each one is reached
        auto fnValue = [&](int nIndex, CString& str) {
            FieldValue<TKind>(record, pData, pTable, nIndex, strUnfiled, str);
        };
        const bool bWrites = IsExportFormat(m_nFileType);
        if (m_bHeaderRow && (m_nFileType == FmtCSV || m_nFileType == FmtTSV)) {
            auto fnLabel = [&](int nIndex, CString& str) {
                const ImportFlds* pField = m_pImportFields->GetField(nIndex);
                str = pField != nullptr ? pField->m_strLabel : CString();
                if (str.IsEmpty() && nIndex >= 0 &&
                    nIndex < static_cast<int>(TKind::kFields.size())) {
                    str = TKind::kFields[nIndex].heading;  // a reading field has no label
                }
            };
            if (WriteRecordLine(fields, strValue, fnLabel) != ImpOK) {
                nResult = ImpOpenFailed;
            }
        }
        for (int n = nResult != ImpOK ? 1 : iterator.FindFirst(record, 1); n == 0;
             n = iterator.FindNext(record, 1)) {
            if (!IsExportedRecord(record, m_bHidePrivate)) {
                continue;
            }
            pData = record.GetData();
            if (WriteRecordLine(fields, strValue, fnValue) != ImpOK) {
                break;  // the disk is full or gone: writing on cannot help
            }
            if (bWrites) {
                ++m_nWrittenCount;
            }
        }
        if (pTable->HasReadFailed() && m_pFile) {
            // The host could not read every record: the file would pass for
            // the whole table, so it must not replace anything.
            m_bWriteFailed = TRUE;
            m_nFailErrno = EIO;
        }
    }
    nResult = CloseExportFile();
    if (nResult != ImpOK || m_bWriteFailed) {
        m_nWrittenCount = 0;  // the file cannot be trusted with any of them
        return ImpOpenFailed;
    }
    return ImpOK;
}

ImpError CExpFlds::WriteExportData(CAddressTable* pTable) {
    return WriteKindData<AddressKind>(pTable);
}

ImpError CExpFlds::WriteExportData(CMemoTable* pTable) {
    return WriteKindData<MemoKind>(pTable);
}
