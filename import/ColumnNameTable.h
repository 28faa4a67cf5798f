// The table of column names that address books and mail programs write, and
// the values of their phone-type columns (import/ColumnNames.h compares
// against them). Data only; private to import/ColumnNames.cpp.
#pragma once

#include <cstddef>

#include "import/ColumnNames.h"

struct CNameRow {
    const char* pszName;  // UTF-8, as a program writes it
    ColumnTarget nTarget;
    ColumnGroup nGroup;
    PhoneKind nKind;
    int nRank;
};

// Values of a phone-type column, and the kinds they name.
struct CTypeRow {
    const char* pszName;
    PhoneKind nKind;
};

extern const CNameRow kColumnNames[];
extern const size_t kColumnNameCount;
extern const CTypeRow kPhoneTypeValues[];
extern const size_t kPhoneTypeValueCount;
