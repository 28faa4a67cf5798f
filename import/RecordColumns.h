// CNameArrangement: what the arrangement by column names (import/ColumnNames.h)
// decides record by record, beyond one column per field.
//
// A contacts file has more phone and e-mail columns than the five phone
// slots, and often several addresses (home, work, other) where the table has
// one. The dialog shows one arrangement for the whole file, but a record
// whose chosen columns are empty would lose the values it has elsewhere. So,
// while the user leaves the phone and address fields as the arrangement put
// them, each record's phone slots take that record's non-empty phone and
// e-mail columns, each labelled with its kind, and its address comes from the
// first address (best first) in which the record has a value.
//
// A plain value type the engine owns. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <array>
#include <string>
#include <vector>

#include "platform/base/CStringArray.h"

// The address table's field indices that the plan covers, and the first
// custom field (import/RecordKinds.h holds them to the field table).
constexpr int kFirstPhoneField = 7;     // Phone1 to Phone5: 7 to 11
constexpr int kFirstAddressField = 12;  // Address, City, State, Zip, Country: 12 to 16
constexpr int kPlannedFields = 10;      // 7 to 16
constexpr int kFirstCustomField = 17;   // Custom1 to Custom4: 17 to 20

struct CPhoneSource {
    int nColumn;
    int nKind;        // a PhoneKind: the phone label id
    int nTypeColumn;  // a column naming the kind record by record, or -1
};

// A column whose values go into the note when no field takes them.
struct CNoteSource {
    int nColumn;
    int nTypeColumn;         // a column naming the value's kind ("Phone 3 - Type"), or -1
    bool bKnown;             // the name is in the table of column names
    bool bWhole;             // an address part, a name: left out when the record holds its words
    std::string strDefault;  // a value that says nothing ("Normal"), lower case; may be empty
    // The kind of a group of columns ("Address 1 - Type" before "Address 1 -
    // Street"...): said only when a column of the group, nGroupFrom up to
    // before nGroupTo, goes into the note too.
    int nGroupFrom = -1;
    int nGroupTo = -1;
    // A phone number or e-mail address: left out only when a field holds it
    // as it is (its words could be parts of other numbers).
    bool bExact = false;
};

struct CNameArrangement {
    bool bActive = false;
    // Every value of a named column that no field takes goes into the note,
    // labelled by the column's name (until the user resets the order).
    bool bKeepRest = false;
    std::vector<CNoteSource> notes;  // file order
    // The column of a whole name that Last Name takes and that is split into
    // first and last name, record by record (-1: none).
    int nSplitNameColumn = -1;
    std::vector<CPhoneSource> phones;           // every phone and e-mail column, file order
    std::vector<std::array<int, 5>> addresses;  // street..country columns (-1: none), best first
    std::vector<int> dateColumns;               // where "0/0/00" (no date) reads as empty
    // Fields 7 to 16 as the arrangement left them: the column, or -1 unticked.
    std::array<int, kPlannedFields> rgnFieldColumn{};
};

// Puts phone sources into the five slots: the first source of each kind
// whose slot's default label is that kind (Work, Home, Fax, E-Mail, Mobile)
// takes that slot, so the first e-mail address always has one; the rest take
// the free slots in file order, the other phones before the further e-mail
// addresses. kinds holds each source's kind; rgnSlot[s] receives the source's
// index or -1. Sources that find no slot are left out (the writer puts them
// into the note).
void PlacePhoneSlots(const std::vector<int>& kinds, int rgnSlot[5]);

// Where the values of column nColumn go when no field of the dialog takes
// it, as the plan decides record by record: a text for the preview ("the
// note"), or empty when they are left out.
const char* DescribeUnplacedColumn(const CNameArrangement& plan, int nColumn);

// Room that PlanRecordColumns reuses from record to record.
struct CPlanScratch {
    std::vector<int> kinds;
    std::vector<int> columns;
};

// For one loaded record: rgnColumn[i] receives the column of field kFirstPhoneField + i (-1:
// nothing), rgnKind[s] the label id of phone slot s + 1 (-1: the default).
void PlanRecordColumns(const CNameArrangement& plan, const CStringArray& loaded, bool bUtf8,
                       int rgnColumn[kPlannedFields], int rgnKind[5], CPlanScratch& scratch);

FERRY_END_EXPORTS
