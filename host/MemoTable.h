// CMemoTable: the memo table. A memo's text is stored whole, whatever its
// length. The table owns its records (see host/RecordTable.h). UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "host/RecTableTypes.h"
#include "host/RecordTable.h"

class CMemoTable : public CRecordTable<MemoData> {
public:
    CMemoTable();
    ~CMemoTable() override;
};

FERRY_END_EXPORTS
