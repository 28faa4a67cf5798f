/*
 * Decides from the loaded values which reading fields of an address import start ticked.
 * TickReadingFieldsByContent has ColumnHoldsReadings scan the column at each field's sort
 * position, and that puts each non-empty value to IsKanaText. Records and sort positions must
 * therefore be in place before the call; of the fields, only the skip flags change.
 */
#include "import/ReadingFields.h"

#include <string>

#include "import/ColumnNames.h"
#include "import/GetImportFields.h"
#include "platform/base/CStringArray.h"
#include "platform/base/TextConvert.h"
#include "textio/CharSet.h"

namespace {

// Leaves bKana alone for a space, so the caller can tell a text of nothing but spaces from a
// reading.
bool IsKanaOrSpace(unsigned int nCode, bool& bKana) {
    if (nCode == ' ' || nCode == 0x3000) {
        return true;
    }
    if ((nCode >= 0x3041 && nCode <= 0x30FF) || (nCode >= 0x31F0 && nCode <= 0x31FF) ||
        (nCode >= 0xFF65 && nCode <= 0xFF9F)) {
        bKana = true;
        return true;
    }
    return false;
}

}  // namespace

bool IsKanaText(const CString& strValue, bool bUtf8) {
    if (strValue.IsEmpty()) {
        return false;
    }
    const std::string strUtf8 = ColumnTextToUtf8(strValue, bUtf8);
    const auto* p = reinterpret_cast<const unsigned char*>(strUtf8.data());
    const auto* pEnd = p + strUtf8.size();
    bool bKana = false;
    while (p < pEnd) {
        unsigned int nCode = 0;
        const size_t nBytes = DecodeUtf8(p, pEnd, nCode);
        // A count of 0 must end the loop, since p would not move on.
        if (nBytes == 0 || !IsKanaOrSpace(nCode, bKana)) {
            return false;
        }
        p += nBytes;
    }
    return bKana;
}

bool ColumnHoldsReadings(const CLoadedRecords& records, int nColumn, bool bUtf8) {
    bool bAny = false;
    for (int r = 0; r < records.GetSize(); ++r) {
        const auto* pRecord = static_cast<const CStringArray*>(records.GetAt(r));
        if (pRecord == nullptr || nColumn < 0 || nColumn >= pRecord->GetSize() ||
            pRecord->GetAt(nColumn).IsEmpty()) {
            // Short records and empty cells say nothing either way; if there is nothing else, bAny
            // stays false and so does the result.
            continue;
        }
        if (!IsKanaText(pRecord->GetAt(nColumn), bUtf8)) {
            return false;
        }
        bAny = true;
    }
    return bAny;
}

void TickReadingFieldsByContent(CGetImportFields& engine) {
    if (engine.m_appId != AppAddress) {
        return;
    }
    const bool bUtf8 = engine.GetSourceCharSet() == CharSetUTF8;
    // A file of exactly the table's fields, in its order, is the shape of
    // this table's own export: its columns are the fields, readings too.
    const bool bOwnShape = engine.GetWidestRecord() == engine.GetFieldCount();
    const CColumnNameCharset names(
        engine.GetSourceCharSet() == CharSetNamed ? engine.GetSourceCharSetName() : CString());
    for (int nField : kReadingFields) {
        if (ImportFlds* pField = engine.GetField(nField)) {
            // 0 imports the field, 1 skips it. For a file of the table's own shape the records are
            // not scanned at all.
            pField->m_nSkip =
                bOwnShape || ColumnHoldsReadings(engine.m_records, pField->m_nSortPosition, bUtf8)
                    ? 0
                    : 1;
        }
    }
}
