// Shared types of the record-table library: the category result code, the
// fixed sizes of an address record, and the plain records through which a host
// fills a table from its store and reads every record back.
//
// The plain records are values: a table copies what it is given and hands out
// read-only views of what it holds. UI thread only, like the whole library.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/CString.h"
#include "platform/base/Types.h"

// Result of the category manager's look-ups: 0 means found.
enum CatError {
    CatOK = 0,
    CatNotFound = 1,  // no category of that name, or none defined at that index
    CatBadIndex = 2,  // the index lies outside 0 to RecCategoryCount - 1
};

enum RecLimits {
    RecPhoneCount = 5,      // phone slots 1 to 5
    RecCustomCount = 4,     // custom fields 1 to 4
    RecCategoryCount = 16,  // category indices 0 to 15
    RecCategoryUnfiled = 0,
};

// The category selection that means every category ('All'): an import then
// offers the Category field and matches it by name, an export takes every
// record. One past the last index.
inline constexpr int kAllCategories = RecCategoryCount;

// What every record has, whatever its table.
struct BaseData {
    long m_nId = 0;  // unique within its table; 0 on input asks the table to choose one
    int m_nCategoryId = RecCategoryUnfiled;
    BOOL m_bPrivate = FALSE;
    BOOL m_bDeleted = FALSE;
    BOOL m_bArchived = FALSE;
    // Set by the table for a record made by CreateRecord since the table was
    // loaded (or since ClearAddedMarks); never taken from input.
    BOOL m_bAdded = FALSE;
    // Set by the table (MarkRecordChanged) for a record it was filled with
    // that a job changed since (or since ClearAddedMarks); never taken from
    // input.
    BOOL m_bChanged = FALSE;
};

// One address record. Phone slot k and custom field n live at index k - 1 and n - 1.
struct AddressData : BaseData {
    CString m_strNameOnly;
    CString m_strNameYomi;
    CString m_strFirstOnly;
    CString m_strFirstYomi;
    CString m_strTitle;
    CString m_strCompanyOnly;
    CString m_strCompanyYomi;
    CString m_strPhone[RecPhoneCount];
    long m_nPhoneLabelID[RecPhoneCount] = {0, 0, 0, 0, 0};
    int m_nDisplayPhone = 1;  // the slot shown in lists, 1 to 5
    CString m_strAddress;
    CString m_strCity;
    CString m_strState;
    CString m_strZipCode;
    CString m_strCountry;
    CString m_strCustom[RecCustomCount];
    CString m_strNote;
};

// One memo.
struct MemoData : BaseData {
    CString m_strMemo;
};

FERRY_END_EXPORTS
