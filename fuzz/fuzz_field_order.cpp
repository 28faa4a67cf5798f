// The saved field-order text.
//
// The first byte chooses: bit 0 the memo table instead of the address table,
// bit 1 the category field left out, bit 2 the rest read as raw 32-bit
// columns and skip flags instead of as a text. Checked: applying any text
// sets each field's column and skip flag from its item exactly when the item
// gives both numbers, and leaves everything else alone; the split matches
// strtok's; the placement of the fields in the dialog's rows holds every field
// exactly once, the first holder of a column in that column; after OK's
// renumbering the columns are distinct rows; and a text that the module
// writes reads back to the very same arrangement.
#include <climits>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "catalogue/FileTypes.h"
#include "fuzz/FuzzSupport.h"
#include "import/DeviceMaps.h"
#include "import/GetImportFields.h"
#include "importui/FieldOrder.h"
#include "importui/FieldPlacement.h"

namespace {

struct CArrangement {
    int nColumn;
    int nSkip;
    bool operator==(const CArrangement& other) const {
        return nColumn == other.nColumn && nSkip == other.nSkip;
    }
};

std::vector<CArrangement> Arrangement(const CGetImportFields& engine) {
    std::vector<CArrangement> out;
    for (int i = 0; i < engine.GetFieldCount(); ++i) {
        out.push_back({engine.GetField(i)->m_nSortPosition, engine.GetField(i)->m_nSkip});
    }
    return out;
}

// The items as strtok cuts the text at '|', up to its first NUL.
std::vector<std::string> ModelSplit(const std::string& text) {
    std::vector<std::string> items;
    const std::string cut = text.substr(0, std::strlen(text.c_str()));
    size_t i = 0;
    while (i < cut.size()) {
        if (cut[i] == '|') {
            ++i;
            continue;
        }
        size_t nEnd = cut.find('|', i);
        if (nEnd == std::string::npos) {
            nEnd = cut.size();
        }
        items.push_back(cut.substr(i, nEnd - i));
        i = nEnd;
    }
    return items;
}

bool IsBlank(char ch) {
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

// One decimal int as "%d" reads it, refusing a value that does not fit.
bool ModelInt(const std::string& str, size_t& i, int& nValue) {
    while (i < str.size() && IsBlank(str[i])) {
        ++i;
    }
    bool bNegative = false;
    if (i < str.size() && (str[i] == '+' || str[i] == '-')) {
        bNegative = str[i] == '-';
        ++i;
    }
    const size_t nDigits = i;
    long long n = 0;
    bool bTooBig = false;
    while (i < str.size() && str[i] >= '0' && str[i] <= '9') {
        if (n <= 1LL << 40) {
            n = n * 10 + (str[i] - '0');
        } else {
            bTooBig = true;
        }
        ++i;
    }
    if (i == nDigits) {
        return false;
    }
    if (bNegative) {
        n = -n;
    }
    if (bTooBig || n < INT_MIN || n > INT_MAX) {
        return false;
    }
    nValue = static_cast<int>(n);
    return true;
}

// Column, comma, skip flag; both numbers or nothing.
bool ModelItem(const std::string& item, CArrangement& arrangement) {
    size_t i = 0;
    int nColumn;
    int nSkip;
    if (!ModelInt(item, i, nColumn) || i >= item.size() || item[i] != ',') {
        return false;
    }
    ++i;
    if (!ModelInt(item, i, nSkip)) {
        return false;
    }
    arrangement = {nColumn, nSkip};
    return true;
}

void CheckPlacement(CGetImportFields& engine) {
    const int nCount = engine.GetFieldCount();
    const std::vector<ImportFlds*> rows = PlaceFieldRows(engine);
    std::set<const ImportFlds*> seen;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] != nullptr) {
            FUZZ_CHECK(seen.insert(rows[i]).second, "a field stands in two rows");
        }
    }
    FUZZ_CHECK(static_cast<int>(seen.size()) == nCount, "%zu of %d fields placed", seen.size(),
               nCount);
    FUZZ_CHECK(rows.size() <= static_cast<size_t>(kFieldPlacementMaxRows + nCount),
               "%zu rows for %d fields", rows.size(), nCount);
    FUZZ_CHECK(rows.empty() || rows.back() != nullptr, "the rows end with an empty row");
    // The first field of a column in range holds that row.
    std::set<int> taken;
    for (int i = 0; i < nCount; ++i) {
        ImportFlds* pField = engine.GetField(i);
        const int nColumn = pField->m_nSortPosition;
        if (nColumn >= 0 && nColumn < kFieldPlacementMaxRows && taken.insert(nColumn).second) {
            FUZZ_CHECK(
                static_cast<size_t>(nColumn) < rows.size() && rows[size_t(nColumn)] == pField,
                "field %d is not in its row %d", i, nColumn);
        }
    }
    SetColumnsFromRows(rows);
    std::set<int> columns;
    for (int i = 0; i < nCount; ++i) {
        const int nColumn = engine.GetField(i)->m_nSortPosition;
        FUZZ_CHECK(nColumn >= 0 && static_cast<size_t>(nColumn) < rows.size(),
                   "field %d in column %d of %zu rows", i, nColumn, rows.size());
        FUZZ_CHECK(columns.insert(nColumn).second, "two fields in column %d", nColumn);
    }
}

// What the module writes for the engine reads back into a fresh engine as
// the same arrangement.
void CheckRoundTrip(const CGetImportFields& engine, AppID appId, const DefaultMap* pTable,
                    int nCategory) {
    const CString strOrder = BuildFieldOrder(engine);
    const CString strNone;
    CGetImportFields fresh(appId, FmtCSV, pTable, strNone, strNone, nCategory);
    // Start the fresh fields elsewhere, so that a field the text misses shows.
    for (int i = 0; i < fresh.GetFieldCount(); ++i) {
        fresh.GetField(i)->m_nSortPosition = -7;
        fresh.GetField(i)->m_nSkip = -7;
    }
    ApplyFieldOrder(fresh, strOrder);
    FUZZ_CHECK(Arrangement(fresh) == Arrangement(engine), "\"%s\" does not read back",
               fuzz::Visible(fuzz::ToStd(strOrder)).c_str());
    FUZZ_CHECK(BuildFieldOrder(fresh) == strOrder, "the text changes when written again");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    if (nSize == 0) {
        return 0;
    }
    const uint8_t nFlags = pData[0];
    const bool bMemo = (nFlags & 1) != 0;
    const int nCategory = (nFlags & 2) != 0 ? 3 : 16;
    const AppID appId = bMemo ? AppMemo : AppAddress;
    const DefaultMap* pTable = bMemo ? DeviceMPMap : DeviceABMap;
    const CString strNone;
    CGetImportFields engine(appId, FmtCSV, pTable, strNone, strNone, nCategory);
    const int nCount = engine.GetFieldCount();

    if ((nFlags & 4) != 0) {
        // Any ints at all, as a hand-edited store might hold.
        size_t nAt = 1;
        for (int i = 0; i < nCount && nAt + 8 <= nSize; ++i, nAt += 8) {
            int32_t anValues[2];
            std::memcpy(anValues, pData + nAt, sizeof anValues);
            engine.GetField(i)->m_nSortPosition = anValues[0];
            engine.GetField(i)->m_nSkip = anValues[1];
        }
        CheckRoundTrip(engine, appId, pTable, nCategory);
        CheckPlacement(engine);
        CheckRoundTrip(engine, appId, pTable, nCategory);
        return 0;
    }

    const std::string text(reinterpret_cast<const char*>(pData) + 1, nSize - 1);
    const CString strText = fuzz::ToC(text);

    const std::vector<std::string> items = ModelSplit(text);
    const std::vector<CString> split = SplitFieldOrder(strText);
    FUZZ_CHECK(split.size() == items.size(), "%zu items, expected %zu", split.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        FUZZ_CHECK(fuzz::ToStd(split[i]) == items[i], "item %zu differs", i);
    }

    std::vector<CArrangement> expected = Arrangement(engine);
    for (size_t i = 0; i < items.size() && i < expected.size(); ++i) {
        CArrangement arrangement{};
        if (ModelItem(items[i], arrangement)) {
            expected[i] = arrangement;
        }
        int nColumn = 0;
        int nSkip = 0;
        const BOOL bParsed = ParseFieldOrderItem(split[i], nColumn, nSkip);
        FUZZ_CHECK((bParsed != FALSE) == ModelItem(items[i], arrangement), "item \"%s\" parsed: %d",
                   fuzz::Visible(items[i]).c_str(), bParsed);
    }
    ApplyFieldOrder(engine, strText);
    FUZZ_CHECK(Arrangement(engine) == expected, "\"%s\" applied wrongly",
               fuzz::Visible(text).c_str());
    FUZZ_CHECK(engine.GetFieldCount() == nCount, "the field count changed");

    CheckRoundTrip(engine, appId, pTable, nCategory);
    CheckPlacement(engine);
    CheckRoundTrip(engine, appId, pTable, nCategory);
    return 0;
}
