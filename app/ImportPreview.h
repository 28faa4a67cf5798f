// What the delimited import says of itself: the separator and the header
// row it read the file with, the values the write changed, and the preview
// of --dry-run (the columns matched to fields, the first records as stored,
// the counts). Plain functions on the dialog and the engine, which they
// only read. One thread.
#pragma once

#include "import/ImportOutcome.h"
#include "platform/base/CString.h"

class CGetImportFields;
class CHostSession;
class CImpFlds;

// The separator the file was read with: said when it is not the type's own
// or was given, and always when bAlways (a preview).
void ReportSeparator(const CGetImportFields& engine, bool bAlways);
// The character set found in a file that is not UTF-8, and how sure; said
// whenever one was found, as the user may know better (bGiven: --charset).
void ReportCharSet(const CImpFlds& dialog, bool bGiven);
// The header-row choice, said on every import of a delimited file; nHeader
// is --header's value (1 yes, 0 no, -1 auto).
void ReportHeaderChoice(const CImpFlds& dialog, int nHeader);
// What the write cut and which values had characters the code page lacks
// (the write read the file in nCharSet), as lines to print ("" when
// nothing).
CString ValueChangesText(const CGetImportFields& engine, const CImportOutcome& outcome,
                         int nCharSet);
// The preview of --dry-run after the dialog's OK wrote into the session's
// tables (bAddress: the address table).
void PrintImportPreview(const CImpFlds& dialog, CHostSession& session, bool bAddress);
