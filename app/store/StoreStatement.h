// What the store's source files share: a prepared statement that binds and
// reads the store's texts, converting the host's through app/store/StoreText.h.
// The record tables' columns are in app/store/StoreColumns.h.
// Private to app/store/*.cpp. One thread.
#pragma once

#include <sqlite3.h>

#include <climits>
#include <string>

#include "app/store/StoreText.h"
#include "platform/base/CString.h"

namespace store_detail {

// One prepared statement, finalised when it goes out of scope.
class CStatement {
public:
    CStatement(sqlite3* pDb, const char* pszSql) {
        m_nPrepare = sqlite3_prepare_v2(pDb, pszSql, -1, &m_pStmt, nullptr);
    }
    ~CStatement() { sqlite3_finalize(m_pStmt); }
    CStatement(const CStatement&) = delete;
    CStatement& operator=(const CStatement&) = delete;

    bool IsValid() const { return m_nPrepare == SQLITE_OK && m_pStmt != nullptr; }

    // A host text goes in as the store keeps it (app/store/StoreText.h); an
    // empty text is an empty TEXT, never NULL.
    void BindText(int nIndex, const CString& str) {
        std::string strBuffer;
        BindStored(nIndex, ToStoredText(str.GetString(), str.GetLength(), strBuffer),
                   SQLITE_TRANSIENT);
    }
    // A converted text without copying its bytes, for the bulk saves: what
    // text points at must stay unchanged until the statement has been
    // stepped and reset.
    void BindLastingText(int nIndex, const CStoredText& text) {
        BindStored(nIndex, text, SQLITE_STATIC);
    }
    // Settings are stored as text, byte for byte, so that a person can query
    // and change them with the sqlite3 shell ("... WHERE key = 'MaxRecords'").
    void BindSettingText(int nIndex, const CString& str) {
        sqlite3_bind_text(m_pStmt, nIndex, str.GetString(), str.GetLength(), SQLITE_TRANSIENT);
    }
    // A fixed name of ours, stored as text so that the schema's checks see it.
    void BindName(int nIndex, const char* pszName) {
        sqlite3_bind_text(m_pStmt, nIndex, pszName, -1, SQLITE_STATIC);
    }
    // A long text of ours (the import log's list of records), without a
    // copy: str must stay unchanged until the statement has been stepped.
    void BindLastingString(int nIndex, const std::string& str) {
        sqlite3_bind_text(m_pStmt, nIndex, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
    }
    // Bytes of ours (a sort key), copied.
    void BindBlob(int nIndex, const void* p, int n) {
        sqlite3_bind_blob(m_pStmt, nIndex, n > 0 ? p : "", n, SQLITE_TRANSIENT);
    }
    void BindInt(int nIndex, long long nValue) { sqlite3_bind_int64(m_pStmt, nIndex, nValue); }
    void BindNull(int nIndex) { sqlite3_bind_null(m_pStmt, nIndex); }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return IsValid() ? sqlite3_step(m_pStmt) : m_nPrepare; }
    void Reset() {
        sqlite3_reset(m_pStmt);
        sqlite3_clear_bindings(m_pStmt);
    }

    // A host text: the stored value converted into the host's page.
    CString ColumnText(int nIndex) const {
        CString str;
        FromStoredText(sqlite3_column_type(m_pStmt, nIndex), ColumnBlob(nIndex),
                       ColumnBytes(nIndex), str);
        return str;
    }
    // A text that is no host text (a setting, a file name, a time), byte for byte.
    CString ColumnString(int nIndex) const {
        const void* p = sqlite3_column_blob(m_pStmt, nIndex);
        const int n = sqlite3_column_bytes(m_pStmt, nIndex);
        return p != nullptr && n > 0 ? CString(static_cast<const char*>(p), n) : CString();
    }
    int ColumnType(int nIndex) const { return sqlite3_column_type(m_pStmt, nIndex); }
    long long ColumnInt(int nIndex) const { return sqlite3_column_int64(m_pStmt, nIndex); }
    // The bytes of a column, valid until the next step or reset; ask for the
    // blob before its length, as SQLite wants.
    const void* ColumnBlob(int nIndex) const { return sqlite3_column_blob(m_pStmt, nIndex); }
    int ColumnBytes(int nIndex) const { return sqlite3_column_bytes(m_pStmt, nIndex); }
    sqlite3_stmt* Handle() const { return m_pStmt; }

private:
    void BindStored(int nIndex, const CStoredText& text, sqlite3_destructor_type pfnKeep) {
        if (text.nType == SQLITE_TEXT) {
            sqlite3_bind_text(m_pStmt, nIndex, text.n > 0 ? text.p : "", text.n, pfnKeep);
        } else {
            sqlite3_bind_blob(m_pStmt, nIndex, text.p, text.n, pfnKeep);
        }
    }

    sqlite3_stmt* m_pStmt = nullptr;
    int m_nPrepare = SQLITE_ERROR;
};

// Narrows a stored integer to the range of an int, so a hand-edited value
// cannot wrap around.
inline int ClampInt(long long n) {
    if (n < INT_MIN) {
        return INT_MIN;
    }
    if (n > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(n);
}

}  // namespace store_detail
