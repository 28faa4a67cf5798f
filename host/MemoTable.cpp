/*
 * Keeps memos in a vector, where a record's index is its position and new ones go at the end.
 * Lookups by index share one bounds rule and answer null outside it.
 */
#include "host/MemoTable.h"

#include <utility>

CMemoTable::CMemoTable() = default;

CMemoTable::~CMemoTable() = default;

int CMemoTable::AddStored(const MemoData& data) {
    return AddStored(MemoData(data));
}

int CMemoTable::AddStored(MemoData&& data) {
    const long nWanted = data.m_nId;
    m_records.push_back(std::move(data));
    MemoData& stored = m_records.back();
    stored.m_nId = TakeId(nWanted);
    stored.m_bAdded = FALSE;
    return GetRecordCount() - 1;
}

const MemoData* CMemoTable::GetRecordData(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetRecordCount()) {
        return nullptr;
    }
    return &m_records[nIndex];
}

MemoData* CMemoTable::GetMutableData(int nIndex) {
    if (nIndex < 0 || nIndex >= GetRecordCount()) {
        return nullptr;
    }
    // A later append can move the vector's storage, so this pointer must not be kept across one.
    return &m_records[nIndex];
}

BaseData* CMemoTable::GetBaseData(int nIndex) {
    return GetMutableData(nIndex);
}

int CMemoTable::AppendEmptyRecord(long nId) {
    MemoData data;
    data.m_nId = nId;
    m_records.push_back(std::move(data));
    return GetRecordCount() - 1;
}
