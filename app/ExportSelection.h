// The host's selection for an export: the records of a category
// (--category NAME) or the records the command line numbers (--selected
// LIST, the ids "ferry list --tsv" shows). The selection is a table of its
// own, a copy of the chosen records with the source table's labels and
// categories, which the host hands to the Specify Export Fields dialog when
// the user picks "Currently selected records". One thread.
#pragma once

#include <cstdio>
#include <vector>

#include "app/cli/Requests.h"
#include "host/RecTable.h"
#include "platform/base/CString.h"

// Reads --selected and --category. Returns TRUE and sets bHasSelection (and
// fills ids or strCategory); on a wrong value says why in strError.
BOOL ParseSelection(const CString* pstrSelected, const CString* pstrCategory,
                    std::vector<long>& ids, CString& strCategory, bool& bHasSelection,
                    CString& strError);

// The record numbers of --selected - from pFile (standard input): numbers
// separated by commas, spaces or line ends, into strNumbers as the command
// line gives them ("3,1,2"). Returns TRUE; FALSE with the reason in strError
// when the file cannot be read or holds no number.
BOOL ReadSelectionFrom(FILE* pFile, CString& strNumbers, CString& strError);

// ParseSelection on the --selected and --category of the request;
// --selected - takes the numbers from standard input (ReadSelectionFrom).
BOOL ParseSelectionOf(const CExportRequest& request, std::vector<long>& ids, CString& strCategory,
                      bool& bHasSelection, CString& strError);

// Copies into selection the records of source that ids lists or, with ids
// empty, whose category is strCategory. Returns TRUE; on a number that names
// no record, or a category the table does not have, says why in strError.
BOOL BuildSelection(CAddressTable& source, const std::vector<long>& ids, const CString& strCategory,
                    CAddressTable& selection, CString& strError);
BOOL BuildSelection(CMemoTable& source, const std::vector<long>& ids, const CString& strCategory,
                    CMemoTable& selection, CString& strError);
