/*
 * Hands out record ids and keeps the added and changed counts in step with the marks on the
 * records. Storage stays with the derived table, reached through AppendEmptyRecord,
 * RemoveLastRecord and GetBaseData. TakeId enters each id in m_usedIds and keeps m_nNextId above
 * it, so a fresh id needs no search.
 */
#include "host/BaseTable.h"

#include "host/Records.h"

CBaseTable::CBaseTable() = default;

CBaseTable::~CBaseTable() = default;

int CBaseTable::CreateRecord(CBaseRecord& record) {
    if (record.m_pTable != this || IsFull()) {
        return 1;
    }
    int nIndex = AppendEmptyRecord(TakeId(0));
    BaseData* pData = GetBaseData(nIndex);
    pData->m_bAdded = TRUE;
    pData->m_nCategoryId = m_nNewCategory;
    ++m_nAddedCount;
    record.Bind(nIndex);
    return 0;
}

int CBaseTable::DiscardNewestRecord(CBaseRecord& record) {
    const int nIndex = record.m_nIndex;
    if (record.m_pTable != this || nIndex < 0 || nIndex != GetRecordCount() - 1 ||
        !GetBaseData(nIndex)->m_bAdded) {
        return 1;
    }
    // Read before the removal, which takes the record's data with it.
    const long nId = GetBaseData(nIndex)->m_nId;
    RemoveLastRecord();
    m_usedIds.Erase(nId);
    // Only the highest id steps the counter back: with m_nNextId 8, discarding id 7 makes 7 the
    // next id again.
    if (nId == m_nNextId - 1) {
        m_nNextId = nId;
    }
    --m_nAddedCount;
    record.Unbind();
    return 0;
}

void CBaseTable::ClearAddedMarks() {
    // Stored records never carry the mark; only the held ones are looked at.
    for (int i = GetHeldStart(); i < GetRecordCount(); ++i) {
        GetBaseData(i)->m_bAdded = FALSE;
        GetBaseData(i)->m_bChanged = FALSE;
    }
    ClearHeldStoredMarks();
    m_nAddedCount = 0;
    m_nChangedCount = 0;
}

void CBaseTable::MarkRecordChanged(int nIndex) {
    if (BaseData* pData = GetBaseData(nIndex)) {
        MarkChanged(*pData);
    }
}

void CBaseTable::MarkChanged(BaseData& data) {
    // An added record gains no changed mark, and a repeated change counts once.
    if (!data.m_bAdded && !data.m_bChanged) {
        data.m_bChanged = TRUE;
        ++m_nChangedCount;
    }
}

void CBaseTable::SetStored(int nCount, long nLastId) {
    m_nStoredCount = nCount < 0 ? 0 : nCount;
    if (nLastId >= m_nNextId) {
        m_nNextId = nLastId + 1;
    }
}

long CBaseTable::TakeId(long nWanted) {
    long nId = (nWanted > 0 && !m_usedIds.Contains(nWanted)) ? nWanted : m_nNextId;
    m_usedIds.Insert(nId);
    if (nId >= m_nNextId) {
        m_nNextId = nId + 1;
    }
    return nId;
}
