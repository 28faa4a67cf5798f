// The engine's construction, its field model, the look-ups and the walk over
// the template's mappings.
#include "import/GetImportFields.h"

#include "host/RecTableTypes.h"
#include "resources/ResourceIds.h"

namespace {

// LoadString gets the text from the string resources. An empty result makes a reading label fall
// back to the English block by its offset from the first reading: with ids 450 to 452, id 451 has
// offset 1 and takes the second English text. An empty result for other ids is returned as it is.
CString LoadLabel(UINT nID) {
    CString str;
    str.LoadString(nID);
    // The readings' labels (450 to 452) come from a language library; without
    // one the module's own English names them, so no field stands unnamed.
    if (str.IsEmpty() && nID >= IDS_LAST_NAME_READING && nID <= IDS_COMPANY_READING) {
        str.LoadString(IDS_LAST_READING_ENGLISH + (nID - IDS_LAST_NAME_READING));
    }
    return str;
}

// Kind 1 rows carry a string resource id in label. For the others GetDefaultMapLabelText looks
// label up, and a null result becomes an empty label.
CString LabelOfRow(const DefaultMap& row) {
    if (row.labelKind == 1) {
        return LoadLabel(static_cast<UINT>(row.label));
    }
    const CString* pText = GetDefaultMapLabelText(row.label);
    return pText != nullptr ? *pText : CString();
}

}  // namespace

CGetImportFields::CGetImportFields(AppID appId, int nFormat, const DefaultMap* pMap,
                                   const CString& strTemplate, const CString& /*strImportFile*/,
                                   int nCategory)
    : m_pDefaultMap(pMap), m_appId(appId), m_nFormat(nFormat), m_nCategory(nCategory) {
    // The row count comes first because AssignFieldLabels and FieldOfLabelRow bound their row
    // access by it. The mappings must be loaded before AssignFieldLabels, which walks them; after
    // a failed load it still applies those that were read.
    m_nMapRows = GetDefaultMapRowCount(pMap);
    m_strTemplate = strTemplate;
    m_nTemplateLength = m_strTemplate.GetLength();
    if (m_nTemplateLength != 0 && LoadTemplateMappings(m_strTemplate) != ImpOK) {
        m_bTemplateValid = 0;
    }
    if (m_pDefaultMap != nullptr) {
        AssignFieldLabels();
    }
}

CGetImportFields::~CGetImportFields() {
    // The array holds bare pointers, so each object is deleted before the list is emptied.
    for (int i = 0; i < m_maps.GetSize(); ++i) {
        delete m_maps.GetAt(i);
    }
    m_maps.RemoveAll();
    DeleteRecordsFrom(0);
    delete m_pHeader;
    m_pHeader = nullptr;
    for (int i = 0; i < m_fields.GetSize(); ++i) {
        delete m_fields.GetAt(i);
    }
    m_fields.RemoveAll();
}

void CGetImportFields::DeleteRecordsFrom(int nFirst) {
    // The record given out is dropped when it lies in the deleted range: with record 3 given out,
    // nFirst 3 clears it and nFirst 5 keeps it. m_nRecordCursor is not moved here.
    if (m_nCursorGiven >= nFirst || nFirst <= 0) {
        m_cursorRecord.RemoveAll();
        m_nCursorGiven = -1;
    }
    m_records.RemoveFrom(nFirst);
}

void CGetImportFields::AssignFieldLabels() {
    const bool bTemplate = m_nTemplateLength != 0;
    const bool bAllCategories = m_nCategory == kAllCategories;
    int nNext = 0;
    for (int nRow = 0; nRow < m_nMapRows; ++nRow) {
        const DefaultMap& row = m_pDefaultMap[nRow];
        // nNext equals the number of fields added so far, so nNext - 1 is the field just before
        // this label row.
        if (row.fieldIndex == -1) {
            // A label row at the head of a table has no field to label.
            if (bTemplate && nNext > 0) {
                GetField(nNext - 1)->m_strLabel = LoadLabel(static_cast<UINT>(row.label));
            }
            continue;
        }
        // The category field exists only when all categories are in use. Skipping it leaves nNext
        // alone, so indexes and sort positions stay without gaps.
        if (!bAllCategories && ((m_appId == AppAddress && row.fieldIndex == 23) ||
                                (m_appId == AppMemo && row.fieldIndex == 2))) {
            continue;
        }
        ImportFlds* pField = new ImportFlds;
        pField->m_strLabel = LabelOfRow(row);
        pField->m_nSkip = 0;
        pField->m_nSortPosition = nNext;
        pField->m_nMaxLength = row.maxLength;
        m_fields.Add(pField);
        ++nNext;
    }

    if (!bTemplate) {
        return;
    }
    CFieldMap* pMap = nullptr;
    // A mapping onto a label row overrides the label set above. A column as its first piece leaves
    // the label empty, as the text then varies by record; a literal piece becomes the label.
    for (FindFirstMap(pMap); pMap != nullptr; FindNextMap(pMap)) {
        ImportFlds* pField = FieldOfLabelRow(pMap->GetDeviceIndex());
        const TranslationItem* pPiece = pMap->GetPiece(0);
        if (pField == nullptr || pPiece == nullptr) {
            continue;
        }
        if (pPiece->m_nColumn >= 0) {
            pField->m_strLabel.Empty();
        } else {
            pField->m_strLabel = pPiece->m_strText;
        }
    }
}

int CGetImportFields::FieldIndexOfRow(int nRow) const {
    if (nRow < 0 || nRow >= m_nMapRows) {
        return -1;
    }
    return m_pDefaultMap[nRow].fieldIndex >= 0 ? m_pDefaultMap[nRow].fieldIndex : -1;
}

// Row 0 has no row before it, hence the lower bound of 1. If row 5 is a label row and row 4 has
// fieldIndex 3, the result is field 3; after another label row, GetField(-1) gives null. The
// table's fieldIndex must therefore equal the position in m_fields.
ImportFlds* CGetImportFields::FieldOfLabelRow(int nRow) const {
    if (nRow < 1 || nRow >= m_nMapRows || m_pDefaultMap[nRow].fieldIndex != -1) {
        return nullptr;
    }
    return GetField(m_pDefaultMap[nRow - 1].fieldIndex);
}

ImportFlds* CGetImportFields::GetField(int nIndex) const {
    if (nIndex < 0 || nIndex >= m_fields.GetSize()) {
        return nullptr;
    }
    return static_cast<ImportFlds*>(m_fields.GetAt(nIndex));
}

void CGetImportFields::FindByIndex(int nIndex, ImportFlds*& pField) const {
    pField = GetField(nIndex);
}

// Positions start out equal to the indexes but can be changed, so the list is searched in index
// order.
ImpError CGetImportFields::FindBySortPosition(int nPosition, ImportFlds*& pField,
                                              int* pnIndex) const {
    for (int i = 0; i < m_fields.GetSize(); ++i) {
        ImportFlds* pCandidate = GetField(i);
        if (pCandidate->m_nSortPosition == nPosition) {
            pField = pCandidate;
            if (pnIndex != nullptr) {
                *pnIndex = i;
            }
            return ImpOK;
        }
    }
    return ImpNotFound;
}

// Starts the walk over m_maps. The engine has one map cursor, so a second walk begun inside the
// first would move it.
void CGetImportFields::FindFirstMap(CFieldMap*& pMap) {
    m_nMapCursor = 0;
    pMap = m_maps.IsEmpty() ? nullptr : static_cast<CFieldMap*>(m_maps.GetAt(0));
}

void CGetImportFields::FindNextMap(CFieldMap*& pMap) {
    ++m_nMapCursor;
    if (m_nMapCursor >= 0 && m_nMapCursor < m_maps.GetSize()) {
        pMap = static_cast<CFieldMap*>(m_maps.GetAt(m_nMapCursor));
    } else {
        pMap = nullptr;
    }
}
