// The module's comma- and tab-separated text format, one field at a time.
//
// SVGetField reads a field from a stream that the caller opened (in text
// mode) and owns; CSVSetField and TSVSetField write one field, and the caller
// writes the separators between fields and the line ends between records.
// Fields are CStrings of bytes, without a length limit. The functions keep no
// state. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstdio>

#include "platform/base/CString.h"

// The results of SVGetField.
enum {
    SVFieldRead = 1,    // a field (possibly empty) is in strField
    SVRecordEnded = 0,  // one or more line breaks were consumed; strField is empty
    SVFileEnded = -1,   // the end of the file, which also ends the record; strField is empty
};

// Reads the next field, separated by chSeparator, into strField (emptied
// first). Leading spaces are skipped; a field may be quoted, with doubled
// quotes and line breaks inside the quotes; text after a closing quote up to
// the separator is discarded. NUL and the bytes of ControlCharSet never reach
// strField. Returns 1, 0 or -1 (above). A read error ends the input as the end
// of the file does; a caller that must tell them apart asks ferror.
int SVGetField(FILE* pFile, CString& strField, char chSeparator);
// The same, and *pbUnclosedQuote tells whether the field's opening quote was
// never closed (the file ended inside the quotes, so the field holds the
// rest of the file).
int SVGetField(FILE* pFile, CString& strField, char chSeparator, bool* pbUnclosedQuote);

// Writes strField in quotes, each double quote doubled; an empty field is
// written as two double quotes. strField is unchanged. Returns 0; stream
// errors are left for the caller to find with ferror or fclose.
int CSVSetField(FILE* pFile, CString& strField);

// Writes nothing for an empty field. Otherwise escapes strField (a CR LF pair
// and a lone LF each become one CR, a TAB becomes a space, a double quote is
// doubled), stores the escaped text back into strField and writes it in
// quotes. Returns 0; stream errors are left for the caller, as above.
int TSVSetField(FILE* pFile, CString& strField);

FERRY_END_EXPORTS
