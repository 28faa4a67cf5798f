/*
 * Creates records in a table: CreateRecord takes an id, has the derived table append the record,
 * then marks, counts and binds it.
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
    GetBaseData(nIndex)->m_bAdded = TRUE;
    ++m_nAddedCount;
    record.Bind(nIndex);
    return 0;
}

void CBaseTable::ClearAddedMarks() {
    for (int i = 0; i < GetRecordCount(); ++i) {
        GetBaseData(i)->m_bAdded = FALSE;
    }
    m_nAddedCount = 0;
}

long CBaseTable::TakeId(long nWanted) {
    // With ids 1 and 7 used, wanting 7 again gives 8, because m_nNextId stays above every used id.
    long nId = (nWanted > 0 && !m_usedIds.count(nWanted)) ? nWanted : m_nNextId;
    m_usedIds.insert(nId);
    if (nId >= m_nNextId) {
        m_nNextId = nId + 1;
    }
    return nId;
}
