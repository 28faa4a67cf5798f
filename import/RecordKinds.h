// One description per record kind: AddressKind and MemoKind name what the
// layers need to know of a table kind (its plain record, record object,
// iterator and table classes, its AppID and DefaultMap, its store tables) and
// hold the kind's field table: one row per field, in the order of the field
// model and the DefaultMap, saying how long the field may be, how its value
// is read and set on a record, and what the store and the list call it.
//
// Driven by these rows: the address writer (import/AddressWriter.cpp), the
// phone and custom labels of the field model (import/TableFieldLabels.cpp),
// the export writer's value lookup (export/ExportWriter.cpp), the store's
// columns for its schema, probe, load and save (app/store/StoreColumns.h, used by
// app/store/*.cpp) and the list output (app/Commands.cpp).
//
// Adding a field is a change here: a row in the kind's field table (and its
// row in the kind's DefaultMap, import/DeviceMaps.cpp, which
// tests/import/RecordKindsTest.cpp holds to this table), plus the store's
// schema version, CStore::kSchemaVersion, with a migration step
// (app/store/StoreSchema.cpp) that adds the field's column to databases of the
// older schema (the store's statements name their columns, so a column added
// at the end of an old table serves as well as one in a new table's order).
// The writers, the store and the list need no change of their own, unless
// the field is of a new FieldKind, which each of them must then learn to read
// and set.
//
// Everything here is constant; UI thread only, like the tables.
#pragma once

#include <array>
#include <string_view>

#include "host/AddressTable.h"
#include "host/Iterators.h"
#include "host/MemoTable.h"
#include "host/RecTableTypes.h"
#include "host/Records.h"
#include "import/DeviceMaps.h"
#include "import/ImportTypes.h"
#include "import/RecordColumns.h"
#include "platform/base/CString.h"

// What a field is, which decides how its value is read and set.
enum FieldKind {
    FieldText,      // a text held in the member pText, set and read as it is
    FieldNote,      // as FieldText; an import clears a note that is a bare line break
    FieldPhone,     // phone slot nSlot: the number; the slot's label id is kept beside it
    FieldCustom,    // custom field nSlot; its label belongs to the table
    FieldPrivate,   // the private flag, written "1" or "0"
    FieldCategory,  // the category index, written as the category's name
};

// One row of a kind's field table.
template <class TData>
struct RecordField {
    int position;      // index in the field model and in the DefaultMap's order
    const char* name;  // the record-table library's name ("NameOnly": SetNameOnly)
    int maxLength;     // bytes an import keeps
    FieldKind kind;
    int slot;               // phone slot 1-5 or custom field 1-4; 0 for the others
    CString TData::*pText;  // FieldText, FieldNote: the member; null for the others
    const char* column;     // the store's column
    const char* heading;    // the list's heading
};

// Whether a field's value is a text the record holds (and the store keeps as
// a blob), rather than one of the record's flags.
constexpr bool IsTextField(FieldKind kind) {
    return kind != FieldPrivate && kind != FieldCategory;
}

// What every kind names: its classes, its AppID and DefaultMap, its name in
// the store's category table and in messages, its table in the store, and
// what the command's messages call one record and several.
template <class TData, class TRecord, class TIterator, class TTable>
struct RecordKindTypes {
    using Data = TData;
    using Record = TRecord;
    using Iterator = TIterator;
    using Table = TTable;
    using Field = RecordField<TData>;
};

struct AddressKind : RecordKindTypes<AddressData, CAddressRecord, CAddressIterator, CAddressTable> {
    static constexpr AppID kAppId = AppAddress;
    static constexpr const DefaultMap* kDefaultMap = DeviceABMap;
    static constexpr const char* kName = "address";
    static constexpr const char* kStoreTable = "address_record";
    static constexpr const char* kNoun = "record";
    static constexpr const char* kNouns = "records";
    // The display phone is kept beside the fields, after the phones' label ids.
    static constexpr const char* kDisplayPhoneColumn = "display_phone";
    static constexpr const char* kDisplayPhoneHeading = "Display Phone";

    // clang-format off
    static constexpr std::array<Field, 24> kFields = {{
        {0,  "NameOnly",    255,  FieldText,     0, &Data::m_strNameOnly,    "last_name",          "Last Name"},
        {1,  "NameYomi",    255,  FieldText,     0, &Data::m_strNameYomi,    "last_name_reading",  "Last Name Reading"},
        {2,  "FirstOnly",   255,  FieldText,     0, &Data::m_strFirstOnly,   "first_name",         "First Name"},
        {3,  "FirstYomi",   255,  FieldText,     0, &Data::m_strFirstYomi,   "first_name_reading", "First Name Reading"},
        {4,  "Title",       255,  FieldText,     0, &Data::m_strTitle,       "title",              "Title"},
        {5,  "CompanyOnly", 255,  FieldText,     0, &Data::m_strCompanyOnly, "company",            "Company"},
        {6,  "CompanyYomi", 255,  FieldText,     0, &Data::m_strCompanyYomi, "company_reading",    "Company Reading"},
        {7,  "Phone1",      255,  FieldPhone,    1, nullptr,                 "phone1",             "Phone 1"},
        {8,  "Phone2",      255,  FieldPhone,    2, nullptr,                 "phone2",             "Phone 2"},
        {9,  "Phone3",      255,  FieldPhone,    3, nullptr,                 "phone3",             "Phone 3"},
        {10, "Phone4",      255,  FieldPhone,    4, nullptr,                 "phone4",             "Phone 4"},
        {11, "Phone5",      255,  FieldPhone,    5, nullptr,                 "phone5",             "Phone 5"},
        {12, "Address",     255,  FieldText,     0, &Data::m_strAddress,     "address",            "Address"},
        {13, "City",        255,  FieldText,     0, &Data::m_strCity,        "city",               "City"},
        {14, "State",       255,  FieldText,     0, &Data::m_strState,       "state",              "State"},
        {15, "ZipCode",     255,  FieldText,     0, &Data::m_strZipCode,     "zip",                "Zip"},
        {16, "Country",     255,  FieldText,     0, &Data::m_strCountry,     "country",            "Country"},
        {17, "Custom1",     255,  FieldCustom,   1, nullptr,                 "custom1",            "Custom 1"},
        {18, "Custom2",     255,  FieldCustom,   2, nullptr,                 "custom2",            "Custom 2"},
        {19, "Custom3",     255,  FieldCustom,   3, nullptr,                 "custom3",            "Custom 3"},
        {20, "Custom4",     255,  FieldCustom,   4, nullptr,                 "custom4",            "Custom 4"},
        {21, "Note",        4096, FieldNote,     0, &Data::m_strNote,        "note",               "Note"},
        {22, "Private",     255,  FieldPrivate,  0, nullptr,                 "private",            "Private"},
        {23, "Category",    255,  FieldCategory, 0, nullptr,                 "category",           "Category"},
    }};
    // clang-format on

    // The text a text field (IsTextField) holds in data; null for a flag.
    static CString* Text(Data& data, const Field& field) {
        switch (field.kind) {
            case FieldText:
            case FieldNote:
                return &(data.*field.pText);
            case FieldPhone:
                return &data.m_strPhone[field.slot - 1];
            case FieldCustom:
                return &data.m_strCustom[field.slot - 1];
            default:
                return nullptr;
        }
    }
    static const CString* Text(const Data& data, const Field& field) {
        return Text(const_cast<Data&>(data), field);  // only names the member
    }
};

struct MemoKind : RecordKindTypes<MemoData, CMemoRecord, CMemoIterator, CMemoTable> {
    static constexpr AppID kAppId = AppMemo;
    static constexpr const DefaultMap* kDefaultMap = DeviceMPMap;
    static constexpr const char* kName = "memo";
    static constexpr const char* kStoreTable = "memo_record";
    static constexpr const char* kNoun = "memo";
    static constexpr const char* kNouns = "memos";

    // clang-format off
    static constexpr std::array<Field, 3> kFields = {{
        {0, "Memo",     4096, FieldText,     0, &Data::m_strMemo, "memo",     "Memo"},
        {1, "Private",  255,  FieldPrivate,  0, nullptr,          "private",  "Private"},
        {2, "Category", 255,  FieldCategory, 0, nullptr,          "category", "Category"},
    }};
    // clang-format on

    static CString* Text(Data& data, const Field& field) {
        return IsTextField(field.kind) ? &(data.*field.pText) : nullptr;
    }
    static const CString* Text(const Data& data, const Field& field) {
        return IsTextField(field.kind) ? &(data.*field.pText) : nullptr;
    }
};

// The position of the first field of TKind that is of the given kind, or -1.
template <class TKind>
constexpr int FirstFieldOf(FieldKind kind) {
    for (const auto& field : TKind::kFields) {
        if (field.kind == kind) {
            return field.position;
        }
    }
    return -1;
}

// The field of TKind with the given name; the name must exist (a constant
// expression then fails to compile for a misspelt one).
template <class TKind>
constexpr const typename TKind::Field& FieldNamed(std::string_view name) {
    for (const auto& field : TKind::kFields) {
        if (name == field.name) {
            return field;
        }
    }
    throw "no field of that name";  // only ever reached while compiling
}

// The rows must stand at their positions, and a phone's or custom field's
// slot must name one; a row out of place would write a value into the wrong
// field.
template <class TKind>
constexpr bool FieldTableIsSound() {
    int nPosition = 0;
    for (const auto& field : TKind::kFields) {
        if (field.position != nPosition++) {
            return false;
        }
        if ((field.kind == FieldText || field.kind == FieldNote) != (field.pText != nullptr)) {
            return false;
        }
        const int nSlots = field.kind == FieldPhone    ? RecPhoneCount
                           : field.kind == FieldCustom ? RecCustomCount
                                                       : 0;
        if ((nSlots == 0) != (field.slot == 0) || field.slot < 0 || field.slot > nSlots) {
            return false;
        }
    }
    return true;
}
static_assert(FieldTableIsSound<AddressKind>());
static_assert(FieldTableIsSound<MemoKind>());
// The positions the rest of the module names (import/RecordColumns.h).
static_assert(kFirstPhoneField == FirstFieldOf<AddressKind>(FieldPhone));
static_assert(kFirstAddressField == FieldNamed<AddressKind>("Address").position);
static_assert(kFirstCustomField == FirstFieldOf<AddressKind>(FieldCustom));
