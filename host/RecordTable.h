// CRecordTable: the part of a table that keeps its records, shared by the
// address and the memo table: the records in insertion order, the host's
// AddStored, the read-only views, and the new empty record that CreateRecord
// asks for. TData is the kind's plain record (AddressData, MemoData).
//
// The table owns its records (see host/BaseTable.h). UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <utility>
#include <vector>

#include "host/BaseTable.h"
#include "host/RecTableTypes.h"

class CAddressRecord;
class CMemoRecord;
class CAddressIterator;

template <class TData>
class CRecordTable : public CBaseTable {
public:
    int GetRecordCount() const override { return static_cast<int>(m_records.size()); }

    // Host side: appends a record from the store, copied whole, whatever the
    // capacity; the added mark is cleared and an id of 0 (or one already
    // used) is replaced by a fresh one. Returns the new record's index.
    int AddStored(const TData& data) { return AddStored(TData(data)); }
    // The same, taking the record's texts over instead of copying them.
    int AddStored(TData&& data) {
        const long nWanted = data.m_nId;
        m_records.push_back(std::move(data));
        TData& stored = m_records.back();
        stored.m_nId = TakeId(nWanted);
        stored.m_bAdded = FALSE;
        stored.m_bChanged = FALSE;
        return GetRecordCount() - 1;
    }
    // Record nIndex for a change of its fields in place (not its id, flags
    // or marks), or null outside 0 to count - 1. A caller that changes it
    // gives it the changed mark with MarkRecordChanged.
    TData* GetRecordForUpdate(int nIndex) { return GetMutableData(nIndex); }
    // Record nIndex (0 to count - 1) as stored, or null.
    const TData* GetRecordData(int nIndex) const {
        return nIndex >= 0 && nIndex < GetRecordCount() ? &m_records[nIndex] : nullptr;
    }

protected:
    CRecordTable() = default;

    // What a new empty record holds beside its id; nothing by default.
    virtual void InitEmptyRecord(TData& /*data*/) const {}

    int AppendEmptyRecord(long nId) override {
        TData data;
        data.m_nId = nId;
        InitEmptyRecord(data);
        m_records.push_back(std::move(data));
        return GetRecordCount() - 1;
    }
    void RemoveLastRecord() override { m_records.pop_back(); }
    BaseData* GetBaseData(int nIndex) override { return GetMutableData(nIndex); }

    TData* GetMutableData(int nIndex) {
        return nIndex >= 0 && nIndex < GetRecordCount() ? &m_records[nIndex] : nullptr;
    }

    std::vector<TData> m_records;

private:
    // The record objects and the sorting iterator reach the records directly.
    friend class CAddressRecord;
    friend class CMemoRecord;
    friend class CAddressIterator;
};

FERRY_END_EXPORTS
