/*
 * Defaulted construction and destruction only; CRecordTable keeps and serves the memos.
 */
#include "host/MemoTable.h"

CMemoTable::CMemoTable() = default;

CMemoTable::~CMemoTable() = default;
