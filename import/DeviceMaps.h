// The built-in field descriptions of the two target tables, in their fixed
// order, and the small table of label texts that a DefaultMap row whose
// labelKind is not 1 refers to.
//
// DeviceABMap (address table) and DeviceMPMap (memo table) are constant and
// end with an all-zero row; their labels are string ids. The label texts
// belong to the module and live until it ends. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstdint>

#include "import/ImportTypes.h"
#include "platform/base/CString.h"

extern const DefaultMap DeviceABMap[];
extern const DefaultMap DeviceMPMap[];

// Rows of each table before its end row, label rows included.
inline constexpr int kDeviceABMapRows = 33;
inline constexpr int kDeviceMPMapRows = 3;

// Counts the rows of pMap before its end row (labelKind 0); 0 for null.
int GetDefaultMapRowCount(const DefaultMap* pMap);

// Adds a label text for a DefaultMap row of a kind other than 1; returns the
// index to put in the row's label member.
int32_t AddDefaultMapLabelText(const CString& strText);
// The label text at nIndex, or null when there is none.
const CString* GetDefaultMapLabelText(int32_t nIndex);

FERRY_END_EXPORTS
