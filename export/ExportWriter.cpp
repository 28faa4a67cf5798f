// The writing half of CExpFlds.
//
// The export file holds record lines and nothing else: no header, no
// byte-order mark. A line holds the ticked fields in ascending sort position;
// comma-separated fields go through CSVSetField with a comma between them,
// tab-separated ones through TSVSetField with a tab between them, and plain
// text writes each value's bytes as they are followed by a line feed. Every
// record ends with a line feed. The stream is a text stream, so every line
// feed reaches the file as CR LF, one inside a value included; the table's
// bytes are written unconverted.
#include <cstdio>
#include <vector>

#include "catalogue/FileTypes.h"
#include "export/ExpFlds.h"
#include "host/AddressTable.h"
#include "host/Category.h"
#include "host/Iterators.h"
#include "host/MemoTable.h"
#include "host/Records.h"
#include "import/GetImportFields.h"
#include "platform/base/TextStream.h"
#include "resources/ResourceIds.h"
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

// The value of address field nIndex. A getter that fails leaves an empty
// value, so that no value of another record or field is written in its place.
void AddressValue(const CAddressRecord& record, CAddressTable* pTable, int nIndex,
                  const CString& strUnfiled, CString& strValue) {
    int nFailed = 0;
    // clang-format off
    switch (nIndex) {
        case 0: nFailed = record.GetNameOnly(strValue); break;
        case 1: nFailed = record.GetNameYomi(strValue); break;
        case 2: nFailed = record.GetFirstOnly(strValue); break;
        case 3: nFailed = record.GetFirstYomi(strValue); break;
        case 4: nFailed = record.GetTitle(strValue); break;
        case 5: nFailed = record.GetCompanyOnly(strValue); break;
        case 6: nFailed = record.GetCompanyYomi(strValue); break;
        case 7: case 8: case 9: case 10: case 11:
            nFailed = record.GetPhone(nIndex - 6, strValue); break;
        case 12: nFailed = record.GetAddress(strValue); break;
        case 13: nFailed = record.GetCity(strValue); break;
        case 14: nFailed = record.GetState(strValue); break;
        case 15: nFailed = record.GetZipCode(strValue); break;
        case 16: nFailed = record.GetCountry(strValue); break;
        case 17: case 18: case 19: case 20:
            nFailed = record.GetCustom(nIndex - 16, strValue); break;
        case 21: nFailed = record.GetNote(strValue); break;
        case 22: strValue = record.IsPrivate() ? "1" : "0"; break;
        case 23: CategoryValue(record, pTable, strUnfiled, strValue); break;
        default: nFailed = 1; break;
    }
    // clang-format on
    if (nFailed != 0) {
        strValue = "";
    }
}

// The value of memo field nIndex, as above.
void MemoValue(const CMemoRecord& record, CMemoTable* pTable, int nIndex, const CString& strUnfiled,
               CString& strValue) {
    int nFailed = 0;
    switch (nIndex) {
        case 0:
            nFailed = record.GetMemo(strValue);
            break;
        case 1:
            strValue = record.IsPrivate() ? "1" : "0";
            break;
        case 2:
            CategoryValue(record, pTable, strUnfiled, strValue);
            break;
        default:
            nFailed = 1;
            break;
    }
    if (nFailed != 0) {
        strValue = "";
    }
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
    if (!IsExportFormat(m_nFileType)) {
        return ImpOK;
    }
    if (m_pFile) {
        fclose(m_pFile);  // a stream a caller never closed; this export starts afresh
    }
    m_pFile = OpenTextStream(m_strFileName, "w");
    return m_pFile ? ImpOK : ImpOpenFailed;
}

ImpError CExpFlds::CloseExportFile() {
    if (!IsExportFormat(m_nFileType) || !m_pFile) {
        return ImpOK;
    }
    // fclose flushes: a full disk often shows only here.
    bool bFailed = m_bWriteFailed || ferror_unlocked(m_pFile) != 0;
    if (fclose(m_pFile) != 0) {
        bFailed = true;
    }
    m_pFile = nullptr;
    if (bFailed) {
        m_bWriteFailed = TRUE;
        return ImpOpenFailed;
    }
    return ImpOK;
}

ImpError CExpFlds::CheckStream() {
    if (!m_pFile || ferror_unlocked(m_pFile)) {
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
            CSVSetField(m_pFile, strValue);  // stream errors are found below
            break;
        case FmtTSV:
            if (!bFirst) {
                putc_unlocked('\t', m_pFile);
            }
            TSVSetField(m_pFile, strValue);
            break;
        default:  // FmtText
            if (strValue.GetLength() > 0) {
                fwrite_unlocked(strValue.GetString(), 1, strValue.GetLength(), m_pFile);
            }
            putc_unlocked('\n', m_pFile);
            break;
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

ImpError CExpFlds::WriteExportData(CAddressTable* pTable) {
    CAddressRecord record(pTable, 1);
    CString strValue;
    ImpError nResult = OpenExportFile();
    if (nResult != ImpOK) {
        return nResult;
    }
    if (pTable) {
        CAddressIterator iterator(pTable);
        iterator.SubSortByLastName();  // always 0
        std::vector<int> fields;
        GetOutputFields(fields);
        CString strUnfiled;
        strUnfiled.LoadString(IDS_UNFILED);
        auto fnValue = [&](int nIndex, CString& str) {
            AddressValue(record, pTable, nIndex, strUnfiled, str);
        };
        for (int n = iterator.FindFirst(record, 1); n == 0; n = iterator.FindNext(record, 1)) {
            if (!IsExportedRecord(record, m_bHidePrivate)) {
                continue;
            }
            if (WriteRecordLine(fields, strValue, fnValue) != ImpOK) {
                break;  // the disk is full or gone: writing on cannot help
            }
        }
    }
    nResult = CloseExportFile();
    return (nResult != ImpOK || m_bWriteFailed) ? ImpOpenFailed : ImpOK;
}

ImpError CExpFlds::WriteExportData(CMemoTable* pTable) {
    CMemoRecord record(pTable, 1);
    CString strValue;
    ImpError nResult = OpenExportFile();
    if (nResult != ImpOK) {
        return nResult;
    }
    if (pTable) {
        CMemoIterator iterator(pTable);
        std::vector<int> fields;
        GetOutputFields(fields);
        CString strUnfiled;
        strUnfiled.LoadString(IDS_UNFILED);
        auto fnValue = [&](int nIndex, CString& str) {
            MemoValue(record, pTable, nIndex, strUnfiled, str);
        };
        for (int n = iterator.FindFirst(record, 1); n == 0; n = iterator.FindNext(record, 1)) {
            if (!IsExportedRecord(record, m_bHidePrivate)) {
                continue;
            }
            if (WriteRecordLine(fields, strValue, fnValue) != ImpOK) {
                break;
            }
        }
    }
    nResult = CloseExportFile();
    return (nResult != ImpOK || m_bWriteFailed) ? ImpOpenFailed : ImpOK;
}
