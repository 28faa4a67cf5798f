// The saved import field order: its text form, and where the import dialog
// keeps it for each user in the host's settings store.
//
// The text holds one item per field of the engine, in the engine's array
// order, joined by "|": the field's column, a comma and its skip flag, each a
// signed decimal number ("3,0|0,1|1,0"). Applying a text changes only the
// columns and skip flags of the fields it names; it never adds or removes a
// field, so a text written for another field set (or typed by hand) can at
// worst leave fields in odd columns, which the field placement
// (importui/FieldPlacement.h) copes with.
//
// The engine is borrowed. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <vector>

#include "import/ImportTypes.h"
#include "platform/base/CString.h"
#include "platform/base/CStringArray.h"

class CGetImportFields;

// Every field's column and skip flag in array order, "%d,%d" joined by "|".
// An engine without fields gives the empty text.
CString BuildFieldOrder(const CGetImportFields& engine);

// Cuts strOrder into items at each "|" the way strtok does (no empty items,
// separators at either end ignored), up to its first NUL byte.
std::vector<CString> SplitFieldOrder(const CString& strOrder);

// Reads one item: leading blanks, a decimal column, a comma right after it,
// blanks, a decimal skip flag. On success sets both numbers and returns TRUE,
// with *pnEnd (when not null) the offset just past the skip flag, so a caller
// can tell whether trailing text followed. Returns FALSE, changing neither
// number, when the item does not give both numbers or either lies outside
// the range of int.
BOOL ParseFieldOrderItem(const CString& strItem, int& nColumn, int& nSkip, int* pnEnd = nullptr);

// Applies strOrder to the engine: item i sets field i's column and skip flag.
// Items past the last field are ignored, fields past the last item keep their
// values, and an item that does not give both numbers (ParseFieldOrderItem)
// leaves its field as it was. Takes time linear in the text, whatever its size.
void ApplyFieldOrder(CGetImportFields& engine, const CString& strOrder);

// The settings key of user nUser's order: "%d_" followed by string 4013.
CString FieldOrderKey(int nUser);
// The settings section of a table's order: "Address Book" for the address
// table, "Memo Pad" for any other.
CString FieldOrderSection(AppID appId);

// The import dialog's load: asks the host for the current user (none: does
// nothing), reads that user's order for the table through ReadSettingString
// into a buffer of 261 bytes, and applies it when it is not empty. Returns
// TRUE when it applied one.
BOOL LoadSavedFieldOrder(CGetImportFields& engine, AppID appId);
// The import dialog's save: writes BuildFieldOrder for the current user and
// table with WriteSettingString, changed or not. No current user: does nothing.
void SaveFieldOrder(const CGetImportFields& engine, AppID appId);

// The header row a saved order was made for is kept beside it, under the
// order's key followed by " Header", as a digest of its values: the order of
// a file with the same header row wins over the arrangement by column names,
// and only then.
// The digest text of a header row (null: no header row, the empty text).
CString HeaderRowDigest(const CStringArray* pHeader);
// Writes the digest for the current user and table (no user: nothing).
void SaveOrderHeader(const CStringArray* pHeader, AppID appId);
// True when the current user's saved order was saved for this header row.
bool SavedOrderIsForHeader(const CStringArray& header, AppID appId);
// True when the current user's saved order was saved for a file with a
// header row (whichever).
bool SavedOrderHasHeader(AppID appId);

FERRY_END_EXPORTS
