// RecTable: the host's record-table library as the module sees it: address
// and memo tables, record objects, iterators, categories and labels. Include
// this one header to reach all of it.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "host/AddressTable.h"
#include "host/BaseTable.h"
#include "host/Category.h"
#include "host/Iterators.h"
#include "host/MemoTable.h"
#include "host/RecTableTypes.h"
#include "host/RecordSource.h"
#include "host/RecordTable.h"
#include "host/Records.h"

FERRY_END_EXPORTS
