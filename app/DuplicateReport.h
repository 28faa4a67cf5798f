// What the import command tells the user about duplicates: one summary line
// on every address import, and a line per duplicate (its number in the
// file, the record it is the same person as, what was done or, in a preview,
// what would be).
//
// Free functions over the dialog's finding; nothing is kept. One thread.
#pragma once

#include <vector>

#include "import/ImportDuplicates.h"
#include "platform/base/CString.h"

// Parses --duplicates' value (add, skip or merge). Returns TRUE and sets nPolicy.
BOOL ParseDuplicatePolicy(const CString& strName, DupPolicy& nPolicy);

// "No duplicates found." or, for instance, "2 duplicates found: skipped."
CString DuplicateSummary(const CImportDuplicates& dups);

// One line per duplicate, in file order: "record 3 of the file is record 17
// (Smith, Anna): merged: City, Phone 5 (Mobile)". bPreview words the outcome
// as what the import would do.
std::vector<CString> DuplicateLines(const CImportDuplicates& dups, bool bPreview);
