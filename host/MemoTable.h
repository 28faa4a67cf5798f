// CMemoTable: the memo table. A memo's text is stored whole, whatever its
// length. The table owns its records (see host/BaseTable.h). UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <vector>

#include "host/BaseTable.h"
#include "host/RecTableTypes.h"

class CMemoTable : public CBaseTable {
public:
    CMemoTable();
    ~CMemoTable() override;

    int GetRecordCount() const override { return static_cast<int>(m_records.size()); }

    // Host side: appends a memo from the store, copied whole, whatever the
    // capacity; the added mark is cleared and an id of 0 (or one already
    // used) is replaced by a fresh one. Returns the new record's index.
    int AddStored(const MemoData& data);
    // The same, taking the record's texts over instead of copying them.
    int AddStored(MemoData&& data);
    // Record nIndex (0 to count - 1) as stored, or null.
    const MemoData* GetRecordData(int nIndex) const;

protected:
    int AppendEmptyRecord(long nId) override;
    BaseData* GetBaseData(int nIndex) override;

private:
    friend class CMemoRecord;

    MemoData* GetMutableData(int nIndex);

    std::vector<MemoData> m_records;
};

FERRY_END_EXPORTS
