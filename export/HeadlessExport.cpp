/*
 * Turns a list of field indices into a full row order and matching skip flags, then exports and
 * reports the result.
 */
#include "export/HeadlessExport.h"

#include "import/GetImportFields.h"

ImpError CHeadlessExport::Run(const std::vector<int>& chosen) {
    if (!m_pImportFields) {
        return ImpOpenFailed;
    }
    const int nCount = m_pImportFields->GetFieldCount();
    std::vector<ImportFlds*> rows;
    std::vector<bool> taken(nCount, false);
    for (int nIndex : chosen) {
        if (nIndex >= 0 && nIndex < nCount && !taken[nIndex]) {
            rows.push_back(m_pImportFields->GetField(nIndex));
            taken[nIndex] = true;
        }
    }
    // Cleared fields follow in index order: with four fields and chosen {2, 0, 2}, rows holds 2,
    // 0, 1, 3.
    for (int i = 0; i < nCount; ++i) {
        ImportFlds* pField = m_pImportFields->GetField(i);
        pField->m_nSkip = taken[i] ? 0 : 1;
        if (!taken[i]) {
            rows.push_back(pField);
        }
    }
    ApplyRowOrder(rows);
    // The fields are freed here, so the pointers in rows must not be used afterwards.
    const ImpError nResult = ExportAndFreeFields();
    ShowExportResult(nResult);
    return nResult;
}
