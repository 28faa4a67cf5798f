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
// Private to app/store/*.cpp. One thread.
#pragma once

#include <sqlite3.h>

#include <charconv>
#include <cstdint>
#include <string>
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

// The fingerprint of a stored record, which tells at undo whether it has
// changed since its import: a 64-bit hash over each of its columns after
// the id, in StoreColumns' order, each as its SQLite type and its value (an
// integer as 8 bytes, a text or blob as its length and bytes). The save
// computes it from the values it binds, the undo from the values it reads
// back; both go through Add*, so they agree for a record SQLite stores as
// bound. It mixes 8 bytes at a time (byte by byte cost a tenth of an
// import). Stored as a signed integer; the sqlite3 shell shows it as the
// program does with printf('%016x', fingerprint).
class CRecordPrint {
public:
    void AddInt(long long n) {
        Mix(SQLITE_INTEGER);
        Mix(static_cast<uint64_t>(n));
    }
    void AddBytes(int nType, const void* p, int nBytes) {
        const size_t nLength = nBytes > 0 && p != nullptr ? static_cast<size_t>(nBytes) : 0;
        Mix(static_cast<uint64_t>(nType) << 32 | nLength);
        const unsigned char* pBytes = static_cast<const unsigned char*>(p);
        size_t i = 0;
        for (; i + 8 <= nLength; i += 8) {
            Mix(Word(pBytes + i, 8));
        }
        if (i < nLength) {
            Mix(Word(pBytes + i, nLength - i));
        }
    }
    // Column c of a row that pStmt has stepped to, whatever its type (a
    // value edited by hand may have any).
    void AddColumn(sqlite3_stmt* pStmt, int c) {
        const int nType = sqlite3_column_type(pStmt, c);
        switch (nType) {
            case SQLITE_INTEGER:
                AddInt(sqlite3_column_int64(pStmt, c));
                break;
            case SQLITE_NULL:
                Mix(SQLITE_NULL);
                break;
            case SQLITE_TEXT: {
                const unsigned char* p = sqlite3_column_text(pStmt, c);
                AddBytes(nType, p, sqlite3_column_bytes(pStmt, c));
                break;
            }
            default: {  // a blob, or a float as its 8 bytes
                if (nType == SQLITE_FLOAT) {
                    const double d = sqlite3_column_double(pStmt, c);
                    AddBytes(nType, &d, sizeof d);
                    break;
                }
                const void* p = sqlite3_column_blob(pStmt, c);
                AddBytes(nType, p, sqlite3_column_bytes(pStmt, c));
                break;
            }
        }
    }
    long long Value() const {
        uint64_t n = m_nHash;
        n ^= n >> 29;
        n *= 0xBF58476D1CE4E5B9ull;
        n ^= n >> 32;
        return static_cast<long long>(n);
    }

private:
    // Up to 8 bytes, little-endian whatever the machine.
    static uint64_t Word(const unsigned char* p, size_t n) {
        uint64_t w = 0;
        for (size_t i = 0; i < n; ++i) {
            w |= static_cast<uint64_t>(p[i]) << (8 * i);
        }
        return w;
    }
    void Mix(uint64_t w) {
        m_nHash = (m_nHash ^ w) * 0x9E3779B97F4A7C15ull;
        m_nHash ^= m_nHash >> 31;
    }
    uint64_t m_nHash = 14695981039346656037ull;
};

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

// Fingerprints of the stored records of one table, read back at undo and by
// a merge's save (which finds out whether a record changed meanwhile): the
// columns the save binds (StoreColumns after the id, in its order), so that
// they agree with those the save computed. One statement serves every
// record: preparing it anew for each took 70% of the time.
template <class TKind>
class CStoredPrints {
public:
    explicit CStoredPrints(sqlite3* pDb) {
        std::vector<StoreColumn<TKind>> columns = StoreColumns<TKind>();
        columns.erase(columns.begin());  // the id, which finds the record
        CString strSql = "SELECT ";
        strSql += ColumnList(columns);
        strSql += " FROM ";
        strSql += TKind::kStoreTable;
        strSql += " WHERE id = ?";
        if (sqlite3_prepare_v2(pDb, strSql, -1, &m_pStmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_pStmt);
            m_pStmt = nullptr;
        }
    }
    ~CStoredPrints() { sqlite3_finalize(m_pStmt); }
    CStoredPrints(const CStoredPrints&) = delete;
    CStoredPrints& operator=(const CStoredPrints&) = delete;

    // The fingerprint of record nId in nPrint; SQLITE_ROW when it is there,
    // SQLITE_DONE when it is gone, or the error code of a failed read.
    int Of(long long nId, long long& nPrint) {
        if (m_pStmt == nullptr) {
            return SQLITE_ERROR;
        }
        sqlite3_bind_int64(m_pStmt, 1, nId);
        const int nStep = sqlite3_step(m_pStmt);
        if (nStep == SQLITE_ROW) {
            CRecordPrint print;
            for (int c = 0; c < sqlite3_column_count(m_pStmt); ++c) {
                print.AddColumn(m_pStmt, c);
            }
            nPrint = print.Value();
        }
        sqlite3_reset(m_pStmt);
        return nStep;
    }

private:
    sqlite3_stmt* m_pStmt = nullptr;
};

// The fingerprint of the row pStmt has stepped to, a SELECT of every
// StoreColumns column (the id first, which does not count): the one
// CStoredPrints gives for the same row.
inline long long RowPrint(sqlite3_stmt* pStmt) {
    CRecordPrint print;
    for (int c = 1; c < sqlite3_column_count(pStmt); ++c) {
        print.AddColumn(pStmt, c);
    }
    return print.Value();
}

// Appends one [record id, fingerprint] pair of an import log part (a JSON
// array of such pairs) to strPart, after a comma unless bFirst.
inline void AppendLoggedPair(std::string& strPart, long long nId, long long nPrint, bool bFirst) {
    char sz[24];  // the longest long long has 20 characters
    strPart += bFirst ? "[" : ",[";
    strPart.append(sz, std::to_chars(sz, sz + sizeof sz, nId).ptr);
    strPart += ',';
    strPart.append(sz, std::to_chars(sz, sz + sizeof sz, nPrint).ptr);
    strPart += ']';
}

}  // namespace store_detail
