// Whether the first record of a delimited file is a row of column names.
//
// The rule, measured on the contacts corpus (tests/data/contacts/, every
// file right) and on every headerless test and sample file (none taken for
// a header):
//   1. Shape: every value of the first record is non-empty, at most 64 bytes,
//      on one line, holds no '@', and is not number-like (digits with at most
//      spaces and + - ( ) . / between them). Names of columns look so; a
//      record of data almost always has an empty field, an e-mail address, a
//      phone number, a date or a postal code somewhere.
//   2. Names: at least half of the values are names that address books and
//      mail programs write (import/ColumnNames.h) and that the records below
//      do not repeat in the same column (in the names' normal form), or
//   3. Unlike the records below: at least one value is such a name, or the
//      values are all distinct, and in some column at least half of the
//      following records (up to 50 looked at) hold an e-mail address or a
//      number-like value where the first record holds a word.
// A file of one record passes only by rule 2. Stateless. UI thread only.
#pragma once

#include "import/LoadedRecords.h"
#include "platform/base/CString.h"

// True when records[0] (a CStringArray) is a header row by the rule above;
// bUtf8 says how to read names with non-ASCII characters.
bool LooksLikeHeaderRow(const CLoadedRecords& records, bool bUtf8);

// Whether a value reads as a number, a phone number or a date: digits, with
// at most spaces and + - ( ) . / between them.
bool IsNumberLike(const CString& strValue);
