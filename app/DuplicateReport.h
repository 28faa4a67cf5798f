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

// "No duplicates found." or, for instance, "2 duplicates found: skipped."
// (bPreview: "... would be skipped.").
CString DuplicateSummary(const CImportDuplicates& dups, bool bPreview);

// One line per duplicate, in file order: "record 3 of the file is record 17
// (Smith, Anna): merged: City, Phone 5 (Mobile)". bPreview words the outcome
// as what the import would do.
std::vector<CString> DuplicateLines(const CImportDuplicates& dups, bool bPreview);

// Prints, unless --quiet, the summary and the first ten lines on stdout,
// when bAsked (the command line gave --duplicates) or duplicates were found:
// an import that was not asked and met none says what it always said. A
// preview (bPreview: an import that will not be saved) prints every line,
// worded as what the import would do, and is never quiet.
void PrintDuplicateReport(const CImportDuplicates& dups, bool bAsked, bool bPreview = false);
