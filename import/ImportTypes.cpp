/*
 * Stores and reads back the pieces of a template mapping: GetImportMap and SetImportMap both reach
 * a piece through GetPiece's range check, and the destructor frees what SetImportMap allocated.
 */
#include "import/ImportTypes.h"

ImportFlds::~ImportFlds() = default;

TranslationItem::~TranslationItem() = default;

CFieldMap::~CFieldMap() {
    for (int i = 0; i < m_pieces.GetSize(); ++i) {
        delete m_pieces.GetAt(i);
    }
    m_pieces.RemoveAll();
}

TranslationItem* CFieldMap::GetPiece(int nIndex) const {
    if (nIndex < 0 || nIndex >= m_pieces.GetSize()) {
        return nullptr;
    }
    return static_cast<TranslationItem*>(m_pieces.GetAt(nIndex));
}

void CFieldMap::GetImportMap(int nIndex, int* pnColumn, CString& strText) const {
    const TranslationItem* pPiece = GetPiece(nIndex);
    if (pnColumn != nullptr) {
        *pnColumn = pPiece != nullptr ? pPiece->m_nColumn : -1;
    }
    if (pPiece != nullptr) {
        strText = pPiece->m_strText;
    } else {
        strText.Empty();
    }
}

void CFieldMap::SetImportMap(int nIndex, int nColumn, const CString& strText) {
    if (nIndex < 0) {
        return;
    }
    TranslationItem* pPiece = new TranslationItem;
    pPiece->m_nColumn = nColumn;
    pPiece->m_strText = strText;
    // For an index past the end or a gap GetPiece gives null, which delete ignores; the next line
    // overwrites the freed pointer.
    delete GetPiece(nIndex);
    m_pieces.SetAtGrow(nIndex, pPiece);
}
