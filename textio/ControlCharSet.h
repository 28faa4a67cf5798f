// The control bytes that the field reader drops from every field.
//
// ControlCharSet is the module's constant string of the 22 bytes 1 to 8, 12
// and 14 to 26, in that order; the module entry builds it when the module
// starts and destroys it when it ends. The reader does not look at the string:
// it asks IsDroppedByte, whose table is made at compile time from the same
// bytes (and byte 0, which is dropped too), so that a field read before the
// module has started, or after it ended, is cleaned all the same. UI thread
// only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/CString.h"

// The bytes of ControlCharSet, in order.
inline constexpr unsigned char g_achControlChars[] = {1,  2,  3,  4,  5,  6,  7,  8,  12, 14, 15,
                                                      16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
inline constexpr int g_nControlChars = static_cast<int>(sizeof(g_achControlChars));

extern CString ControlCharSet;

// Fills ControlCharSet with its 22 bytes. Calling it again changes nothing.
void BuildControlCharSet();
// Empties ControlCharSet and frees its text.
void DestroyControlCharSet();

struct CDroppedByteTable {
    bool m_abDropped[256];
};

constexpr CDroppedByteTable MakeDroppedByteTable() {
    CDroppedByteTable table{};
    table.m_abDropped[0] = true;
    for (unsigned char c : g_achControlChars) {
        table.m_abDropped[c] = true;
    }
    return table;
}

inline constexpr CDroppedByteTable g_droppedByteTable = MakeDroppedByteTable();

// True for byte 0 and the bytes of ControlCharSet.
inline bool IsDroppedByte(unsigned char c) {
    return g_droppedByteTable.m_abDropped[c];
}

FERRY_END_EXPORTS
