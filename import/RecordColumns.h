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

struct CNameArrangement {
    bool bActive = false;
    std::vector<CPhoneSource> phones;           // every phone and e-mail column, file order
    std::vector<std::array<int, 5>> addresses;  // street..country columns (-1: none), best first
    std::vector<int> dateColumns;               // where "0/0/00" (no date) reads as empty
    // Fields 7 to 16 as the arrangement left them: the column, or -1 unticked.
    std::array<int, kPlannedFields> rgnFieldColumn{};
};

// Puts phone sources into the five slots: a source of a kind whose slot's
// default label is that kind (Work, Home, Fax, E-Mail, Mobile) takes that slot
// when it is the only source of its kind, the rest take the free slots in
// order, phones before e-mail addresses. rgnKinds holds each source's kind;
// rgnSlot[s] receives the source's index or -1. Sources past five are left out.
void PlacePhoneSlots(const std::vector<int>& kinds, int rgnSlot[5]);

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
