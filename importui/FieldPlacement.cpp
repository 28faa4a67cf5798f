/*
 * Turns field columns into list rows and rows back into columns. The engine overload gathers the
 * field pointers for the array overload, which gives a field the row of its column or sets it
 * aside for the end. Passing the result to SetColumnsFromRows makes duplicate and out-of-range
 * columns distinct.
 */
#include "importui/FieldPlacement.h"

#include <algorithm>

#include "import/GetImportFields.h"

std::vector<ImportFlds*> PlaceFieldRows(ImportFlds* const* ppFields, int nCount, int nMaxRows) {
    std::vector<ImportFlds*> rows;
    if (ppFields == nullptr || nCount <= 0) {
        return rows;
    }
    nMaxRows = std::max(nMaxRows, 1);

    // First pass: which fields own a row, and how far the placed rows reach.
    std::vector<ImportFlds*> misplaced;
    int nHighest = -1;
    for (int i = 0; i < nCount; ++i) {
        ImportFlds* pField = ppFields[i];
        if (pField == nullptr) {
            continue;
        }
        const int nColumn = pField->m_nSortPosition;
        // Tested before the resize below, so rows never grows past nMaxRows there and no negative
        // index is used.
        if (nColumn < 0 || nColumn >= nMaxRows) {
            misplaced.push_back(pField);
            continue;
        }
        if (nColumn >= static_cast<int>(rows.size())) {
            rows.resize(nColumn + 1, nullptr);
        }
        if (rows[nColumn] != nullptr) {
            misplaced.push_back(pField);  // a later holder of a column already taken
            continue;
        }
        rows[nColumn] = pField;
        nHighest = std::max(nHighest, nColumn);
    }
    rows.resize(nHighest + 1);
    // Columns 2, 0, 2, -1 give field 1, null, field 0, then fields 2 and 3 in rows 3 and 4.
    rows.insert(rows.end(), misplaced.begin(), misplaced.end());
    return rows;
}

std::vector<ImportFlds*> PlaceFieldRows(const CGetImportFields& engine, int nMaxRows) {
    std::vector<ImportFlds*> fields;
    const int nCount = engine.GetFieldCount();
    fields.reserve(nCount);
    for (int i = 0; i < nCount; ++i) {
        fields.push_back(engine.GetField(i));
    }
    return PlaceFieldRows(fields.data(), nCount, nMaxRows);
}

void SetColumnsFromRows(const std::vector<ImportFlds*>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] != nullptr) {
            rows[i]->m_nSortPosition = static_cast<int>(i);
        }
    }
}
