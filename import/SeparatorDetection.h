// Which separator a comma-separated file really uses.
//
// Spreadsheets in most European locales write ";" into a ".csv" file, some
// address books a TAB, phone lists now and then "|". The field reader reads
// any of them; this decides which, from the first records of the file.
//
// The rule: the text (the file's first bytes, quotes respected: a quote opens
// a quoted field only at the start of a field, as the field reader reads it)
// is cut into records once for each candidate, ',' ';' TAB '|'. A candidate
// counts when the records it gives mostly agree on one number of fields of
// at least two: its score is the number of records with that number. The
// best score wins; of equal scores the candidate giving more fields, then
// the earlier in that list. When no candidate gives two fields anywhere, the
// comma stands. Blank lines count for nothing, and a last record cut off by
// the end of the sample is left out. Stateless. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstddef>

// How the separator of a load was decided.
enum SeparatorSource {
    SeparatorByType = 0,    // the type's own: TAB for tab-separated files
    SeparatorDetected = 1,  // found in the file's first records
    SeparatorForced = 2,    // given by the user (--separator)
};

// The separator that pch[0, nLength) uses, by the rule above. bComplete says
// that the text is the whole file (its last record is whole).
char DetectSeparator(const char* pch, size_t nLength, bool bComplete);

// The bytes looked at: enough for the first records of any contacts file.
constexpr size_t kSeparatorSampleBytes = 64 * 1024;

// The separator's name as a person says it: "comma", "semicolon", "tab",
// "vertical bar", or null for another byte.
const char* SeparatorName(char chSeparator);

FERRY_END_EXPORTS
