// The columns of a record kind's table in the store, made from the kind's
// field table (import/RecordKinds.h): the schema, the probe of an opened
// file, the load and the save all take them from here, so they cannot
// disagree on a column's place.
//
// The order is the first schema's: the record's id and flags (the Category
// and Private fields among them), then each text field in the field table's
// order; the address table keeps its phones' label ids and the display phone
// after the last phone. A database keeps the order it was created with, and
// the statements name their columns, so only a new database sees the order.
// Private to app/Store*.cpp. One thread.
#pragma once

#include <vector>

#include "import/RecordKinds.h"
#include "platform/base/CString.h"

namespace store_detail {

enum StoreColumnKind {
    ColumnId,
    ColumnCategory,
    ColumnPrivate,
    ColumnDeleted,
    ColumnArchived,
    ColumnText,          // a text field of the field table
    ColumnPhoneLabel,    // the label id of a phone slot (address only)
    ColumnDisplayPhone,  // the slot shown in lists (address only)
};

template <class TKind>
struct StoreColumn {
    CString strName;
    StoreColumnKind kind;
    const typename TKind::Field* pField;  // the field of a ColumnText or ColumnPhoneLabel
};

// The column definition a new database gets.
inline const char* ColumnDefinition(StoreColumnKind kind) {
    switch (kind) {
        case ColumnId:
            return "INTEGER PRIMARY KEY";
        case ColumnText:
            return "BLOB NOT NULL";
        case ColumnPhoneLabel:
            return "INTEGER NOT NULL";
        case ColumnDisplayPhone:
            return "INTEGER NOT NULL DEFAULT 1";
        default:
            return "INTEGER NOT NULL DEFAULT 0";
    }
}

// The field of the given kind (Category, Private): every kind has one.
template <class TKind>
const typename TKind::Field& FlagField(FieldKind kind) {
    return TKind::kFields[FirstFieldOf<TKind>(kind)];
}

template <class TKind>
std::vector<StoreColumn<TKind>> StoreColumns() {
    std::vector<StoreColumn<TKind>> columns = {
        {"id", ColumnId, nullptr},
        {FlagField<TKind>(FieldCategory).column, ColumnCategory, nullptr},
        {FlagField<TKind>(FieldPrivate).column, ColumnPrivate, nullptr},
        {"deleted", ColumnDeleted, nullptr},
        {"archived", ColumnArchived, nullptr},
    };
    for (const auto& field : TKind::kFields) {
        if (!IsTextField(field.kind)) {
            continue;
        }
        columns.push_back({field.column, ColumnText, &field});
        if constexpr (TKind::kAppId == AppAddress) {
            if (field.kind == FieldPhone && field.slot == RecPhoneCount) {
                for (const auto& phone : TKind::kFields) {
                    if (phone.kind == FieldPhone) {
                        columns.push_back(
                            {CString(phone.column) + "_label", ColumnPhoneLabel, &phone});
                    }
                }
                columns.push_back({TKind::kDisplayPhoneColumn, ColumnDisplayPhone, nullptr});
            }
        }
    }
    return columns;
}

// The names, comma-separated, for a SELECT or an INSERT.
template <class TKind>
CString ColumnList(const std::vector<StoreColumn<TKind>>& columns) {
    CString strList;
    for (const auto& column : columns) {
        if (!strList.IsEmpty()) {
            strList += ", ";
        }
        strList += column.strName;
    }
    return strList;
}

// "CREATE TABLE ...;" for the kind's records.
template <class TKind>
CString CreateTableSql() {
    CString strSql = "CREATE TABLE ";
    strSql += TKind::kStoreTable;
    strSql += " (";
    bool bFirst = true;
    for (const auto& column : StoreColumns<TKind>()) {
        strSql += bFirst ? " " : ", ";
        strSql += column.strName;
        strSql += ' ';
        strSql += ColumnDefinition(column.kind);
        bFirst = false;
    }
    strSql += ");";
    return strSql;
}

}  // namespace store_detail
