// The three reading fields of the address table (the phonetic readings of
// the last name, the first name and the company: fields 1, 3 and 6) in an
// import whose columns nothing names.
//
// A file without a header row is taken column by column in the table's
// order, and files from other programs seldom have readings where this
// table keeps them: "John Doe,John,Doe,john@example.com" would put "John" and
// the e-mail address into readings. So, for such a file without a template,
// a reading field is imported only when the file has the shape of this
// table's own export (its widest record has exactly as many columns as the
// table has fields), or when its column holds readings: at least one value,
// and every value written in kana alone (hiragana, katakana, half-width
// katakana, spaces and the long-vowel mark). Otherwise the field starts
// unticked, and the user may tick it. Borrows the engine. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "import/LoadedRecords.h"
#include "platform/base/CString.h"

class CGetImportFields;

// The address table's reading fields, by field index.
constexpr int kReadingFields[] = {1, 3, 6};

// True when strValue is non-empty kana text by the rule above; bUtf8 says
// how to read it (otherwise in the ANSI page).
bool IsKanaText(const CString& strValue, bool bUtf8);

// True when column nColumn of the loaded records holds readings by the rule
// above.
bool ColumnHoldsReadings(const CLoadedRecords& records, int nColumn, bool bUtf8);

// Clears the skip flag of each reading field whose column holds readings
// (all three for a file of the table's own shape) and sets it on the
// others. Does nothing for the memo table.
void TickReadingFieldsByContent(CGetImportFields& engine);

FERRY_END_EXPORTS
