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
