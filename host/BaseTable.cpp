#include "host/BaseTable.h"

#include "host/Records.h"

CBaseTable::CBaseTable() = default;

CBaseTable::~CBaseTable() = default;

int CBaseTable::CreateRecord(CBaseRecord& record) {
    if (record.m_pTable != this || IsFull()) {
        return 1;
    }
    int nIndex = AppendEmptyRecord(TakeId(0));
    GetBaseData(nIndex)->m_bAdded = TRUE;
    ++m_nAddedCount;
    record.Bind(nIndex);
    return 0;
}

void CBaseTable::ClearAddedMarks() {
    // Stored records never carry the mark; only the held ones are looked at.
    for (int i = m_nStoredCount; i < GetRecordCount(); ++i) {
        GetBaseData(i)->m_bAdded = FALSE;
    }
    m_nAddedCount = 0;
}

void CBaseTable::SetCategoryOfAdded(int nIndex) {
    for (int i = m_nStoredCount; i < GetRecordCount(); ++i) {
        BaseData* pData = GetBaseData(i);
        if (pData->m_bAdded) {
            pData->m_nCategoryId = nIndex;
        }
    }
}

void CBaseTable::SetStored(int nCount, long nLastId) {
    m_nStoredCount = nCount < 0 ? 0 : nCount;
    if (nLastId >= m_nNextId) {
        m_nNextId = nLastId + 1;
    }
}

long CBaseTable::TakeId(long nWanted) {
    long nId = (nWanted > 0 && !m_usedIds.count(nWanted)) ? nWanted : m_nNextId;
    m_usedIds.insert(nId);
    if (nId >= m_nNextId) {
        m_nNextId = nId + 1;
    }
    return nId;
}
