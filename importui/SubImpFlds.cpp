#include "importui/SubImpFlds.h"

#include "host/AddressTable.h"
#include "host/MemoTable.h"
#include "import/GetImportFields.h"
#include "importui/FieldOrder.h"

BEGIN_MESSAGE_MAP(CSubImpFlds, CImpFlds)
END_MESSAGE_MAP()

CSubImpFlds::CSubImpFlds(CWnd* pParent, int nFileType, CString* pstrTemplate,
                         CString* pstrImportFile, CAddressTable* pTable, int nCategory,
                         ImpError& nResult, CString& strFieldOrder)
    : CImpFlds(pParent, nFileType, pstrTemplate, pstrImportFile, pTable, AppAddress, nCategory,
               nResult, FALSE, TRUE) {
    m_bOffersDuplicates = FALSE;
    InitFieldOrder(pstrTemplate, strFieldOrder);
}

CSubImpFlds::CSubImpFlds(CWnd* pParent, int nFileType, CString* pstrTemplate,
                         CString* pstrImportFile, CMemoTable* pTable, int nCategory,
                         ImpError& nResult, CString& strFieldOrder)
    : CImpFlds(pParent, nFileType, pstrTemplate, pstrImportFile, pTable, AppMemo, nCategory,
               nResult, FALSE, TRUE) {
    m_bOffersDuplicates = FALSE;
    InitFieldOrder(pstrTemplate, strFieldOrder);
}

CSubImpFlds::~CSubImpFlds() = default;

void CSubImpFlds::InitFieldOrder(const CString* pstrTemplate, const CString& strFieldOrder) {
    m_strFieldOrder = strFieldOrder;
    if (pstrTemplate == nullptr || pstrTemplate->IsEmpty()) {
        // The string is the arrangement. What the load made of the file (a
        // header row taken out and the fields arranged by its names, the
        // readings unticked) is not in it, and the caller reads back only
        // the string: the file's rows all stay records and the fields start
        // in the table's order before the string applies.
        UseHeaderRow(FALSE);
        for (int i = 0; i < m_pImportFields->GetFieldCount(); ++i) {
            ImportFlds* pField = m_pImportFields->GetField(i);
            pField->m_nSortPosition = i;
            pField->m_nSkip = 0;
        }
        LoadFieldOrder();
    }
}

void CSubImpFlds::GetFieldOrder(CString& strFieldOrder) {
    strFieldOrder = m_strFieldOrder;
}

void CSubImpFlds::OnOK() {
    SetColumnsFromRows();
    SaveFieldOrder();
    EndDialog(IDOK);
}

void CSubImpFlds::LoadFieldOrder() {
    if (!m_strFieldOrder.IsEmpty()) {
        ApplyFieldOrder(*m_pImportFields, m_strFieldOrder);
    }
}

void CSubImpFlds::SaveFieldOrder() {
    m_strFieldOrder.Empty();
    m_strFieldOrder = BuildFieldOrder(*m_pImportFields);
}
