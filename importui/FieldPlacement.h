// Where the rows of the import dialog's field list go: a pure function of the
// fields' columns, shared by the dialog's fill of its field list and by the
// import that runs without a window.
//
// A field whose column is k stands in row k, and every column number below the
// highest placed one that no field holds is an empty row (a null entry), so a
// saved arrangement with gaps shows its gaps again. A saved order written for
// another field set can give two fields the same column, a negative one, or
// one absurdly far down; those fields are never lost: the first field (in
// array order) of a column keeps the row, and every other such field is
// appended after the last placed row, in array order. The result therefore
// holds every field exactly once.
//
// The rows borrow the fields' pointers; they stay valid while the engine
// lives. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <vector>

#include "import/ImportTypes.h"

class CGetImportFields;

// Columns at or past this many rows are treated as misplaced: a corrupt saved
// order must not make the list grow to millions of empty rows. Callers that
// know a wider file pass its column count instead.
inline constexpr int kFieldPlacementMaxRows = 4096;

// The rows for ppFields[0 .. nCount - 1] by their m_nSortPosition. A column is
// placed when it lies in 0 to nMaxRows - 1 (nMaxRows below 1 counts as 1) and
// no field before it in the array holds the same column. Null field pointers
// are passed over.
std::vector<ImportFlds*> PlaceFieldRows(ImportFlds* const* ppFields, int nCount, int nMaxRows);
// The same for every field of the engine, in the engine's array order.
std::vector<ImportFlds*> PlaceFieldRows(const CGetImportFields& engine,
                                        int nMaxRows = kFieldPlacementMaxRows);

// What OK does with the rows: the field in row i gets column i. Empty rows
// change nothing.
void SetColumnsFromRows(const std::vector<ImportFlds*>& rows);

FERRY_END_EXPORTS
