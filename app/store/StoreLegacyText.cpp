// Schema version 5's one-time conversion of the texts of an older database
// into UTF-8 (declared in app/store/StoreSchema.h).

#include <sqlite3.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "app/store/StoreColumns.h"
#include "app/store/StoreSchema.h"
#include "app/store/StoreStatement.h"
#include "app/store/StoreText.h"
#include "import/RecordKinds.h"

namespace store_detail {

namespace {

// ferry_legacy_text(value): a blob of the legacy page's bytes as the store
// keeps text now; anything else as it is (a text the sqlite3 shell wrote is
// UTF-8 already).
void LegacyTextFunction(sqlite3_context* pContext, int /*nArgs*/, sqlite3_value** ppArgs) {
    sqlite3_value* pValue = ppArgs[0];
    if (sqlite3_value_type(pValue) != SQLITE_BLOB) {
        sqlite3_result_value(pContext, pValue);
        return;
    }
    const char* pch = static_cast<const char*>(sqlite3_value_blob(pValue));
    const int n = sqlite3_value_bytes(pValue);
    const UINT nPage = static_cast<UINT>(reinterpret_cast<uintptr_t>(sqlite3_user_data(pContext)));
    std::string strBuffer;
    const CStoredText text = FromLegacyText(nPage, pch, n, strBuffer);
    if (text.nType == SQLITE_TEXT) {
        sqlite3_result_text(pContext, text.n > 0 ? text.p : "", text.n, SQLITE_TRANSIENT);
    } else {
        sqlite3_result_value(pContext, pValue);
    }
}

// "UPDATE table SET c = ferry_legacy_text(c), ...;" for the given columns.
CString ConvertSql(const char* pszTable, const std::vector<CString>& columns) {
    CString strSql = "UPDATE ";
    strSql += pszTable;
    strSql += " SET ";
    for (size_t i = 0; i < columns.size(); ++i) {
        strSql += i > 0 ? ", " : "";
        strSql += columns[i] + " = ferry_legacy_text(" + columns[i] + ")";
    }
    strSql += ";";
    return strSql;
}

template <class TKind>
std::vector<CString> TextColumns() {
    std::vector<CString> names;
    for (const auto& column : StoreColumns<TKind>()) {
        if (column.kind == ColumnText) {
            names.push_back(column.strName);
        }
    }
    return names;
}

// Fingerprints of stored rows as undo reads them (every column of the
// record after the id, in StoreColumns' order): of the records in their
// table, or of the rows a merge kept in import_merge, which have the
// address records' columns.
template <class TKind>
class CPrinter {
public:
    explicit CPrinter(sqlite3* pDb, bool bKept = false) : m_select(pDb, SelectSql(bKept)) {}
    // The fingerprint of record nRecord (as import nImport's merge kept it,
    // for kept rows) in nPrint; false when it is gone or unreadable.
    bool Of(long long nRecord, long long& nPrint, long long nImport = 0) {
        m_select.BindInt(1, nRecord);
        m_select.BindInt(2, nImport);
        const bool bFound = m_select.Step() == SQLITE_ROW;
        if (bFound) {
            CRecordPrint print;
            for (int c = 0; c < m_nColumns; ++c) {
                print.AddColumn(m_select.Handle(), c);
            }
            nPrint = print.Value();
        }
        m_select.Reset();
        return bFound;
    }

private:
    CString SelectSql(bool bKept) {
        std::vector<StoreColumn<TKind>> columns = StoreColumns<TKind>();
        columns.erase(columns.begin());
        m_nColumns = static_cast<int>(columns.size());
        return "SELECT " + ColumnList(columns) + " FROM " +
               (bKept ? "import_merge WHERE id = ?1 AND import_id = ?2"
                      : CString(TKind::kStoreTable) + " WHERE id = ?1 AND ?2 = ?2");
    }
    int m_nColumns = 0;
    CStatement m_select;
};

// One logged fingerprint: of a record an import added, or of a record as a
// merge left it. It is made again from the converted row that it is the
// fingerprint of: the record itself while it is unchanged since, or the row
// a later merge into it kept as it was before (so that undoing that merge
// first and then this import still works).
struct CLogged {
    long long nImport;
    long long nPart;
    long long nRecord;
    long long nPrint;
    bool bAddress;
    bool bUnchanged;    // the record is as the import left it
    long long nKeptBy;  // else: the import whose merge kept it so; 0 for none
};

// A row a merge kept, and its fingerprint before the conversion.
struct CKept {
    long long nImport;
    long long nRecord;
    long long nPrint;
};

bool Failed(sqlite3* pDb, CString& strError) {
    strError = sqlite3_errmsg(pDb);
    return false;
}

// The rows the merges kept, each with its fingerprint before the conversion.
bool ReadKeptRows(sqlite3* pDb, std::vector<CKept>& keptRows, CString& strError) {
    CPrinter<AddressKind> kept(pDb, true);
    CStatement keptSelect(pDb, "SELECT import_id, id FROM import_merge");
    int nStep;
    while ((nStep = keptSelect.Step()) == SQLITE_ROW) {
        CKept row{keptSelect.ColumnInt(0), keptSelect.ColumnInt(1), 0};
        if (kept.Of(row.nRecord, row.nPrint, row.nImport)) {
            keptRows.push_back(row);
        }
    }
    return nStep == SQLITE_DONE || Failed(pDb, strError);
}

// The records each import added, and the rows its merges changed, with
// whether each row is still as the import left it, read before anything
// changes.
bool ReadLoggedRows(sqlite3* pDb, std::vector<CLogged>& logged, std::vector<CLogged>& merged,
                    CString& strError) {
    CPrinter<AddressKind> address(pDb);
    CPrinter<MemoKind> memo(pDb);
    std::vector<CKept> keptRows;
    if (!ReadKeptRows(pDb, keptRows, strError)) {
        return false;
    }
    int nStep;
    auto Judge = [&](CLogged& entry) {
        long long nNow = 0;
        entry.bUnchanged =
            (entry.bAddress ? address.Of(entry.nRecord, nNow) : memo.Of(entry.nRecord, nNow)) &&
            nNow == entry.nPrint;
        for (const CKept& row : keptRows) {
            if (!entry.bUnchanged && entry.bAddress && row.nRecord == entry.nRecord &&
                row.nPrint == entry.nPrint) {
                entry.nKeptBy = row.nImport;
            }
        }
    };
    CStatement select(pDb,
                      "SELECT r.import_id, r.part, json_extract(j.value, '$[0]'), "
                      "json_extract(j.value, '$[1]'), l.table_name = 'address' "
                      "FROM import_record r JOIN import_log l ON l.id = r.import_id, "
                      "json_each(r.records) j ORDER BY r.import_id, r.part, j.key");
    while ((nStep = select.Step()) == SQLITE_ROW) {
        CLogged entry{select.ColumnInt(0),
                      select.ColumnInt(1),
                      select.ColumnInt(2),
                      select.ColumnInt(3),
                      select.ColumnInt(4) != 0,
                      false,
                      0};
        Judge(entry);
        logged.push_back(entry);
    }
    if (nStep != SQLITE_DONE) {
        return Failed(pDb, strError);
    }
    CStatement merges(pDb, "SELECT import_id, id, fingerprint FROM import_merge");
    while ((nStep = merges.Step()) == SQLITE_ROW) {
        CLogged entry{
            merges.ColumnInt(0), 0, merges.ColumnInt(1), merges.ColumnInt(2), true, false, 0};
        Judge(entry);
        merged.push_back(entry);
    }
    if (nStep != SQLITE_DONE) {
        return Failed(pDb, strError);
    }
    return true;
}

// The texts, in place: every text column of the records, the kept rows,
// the categories and labels and the logged labels.
bool ConvertTextsInPlace(sqlite3* pDb, CString& strError) {
    void* pPage = reinterpret_cast<void*>(static_cast<uintptr_t>(LegacyCodePage()));
    if (sqlite3_create_function_v2(pDb, "ferry_legacy_text", 1,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, pPage,
                                   &LegacyTextFunction, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Failed(pDb, strError);
    }
    CString strSql = ConvertSql(AddressKind::kStoreTable, TextColumns<AddressKind>());
    strSql += ConvertSql(MemoKind::kStoreTable, TextColumns<MemoKind>());
    strSql += ConvertSql("import_merge", TextColumns<AddressKind>());
    strSql += ConvertSql("category", {"name"});
    strSql += ConvertSql("phone_label", {"label"});
    strSql += ConvertSql("custom_label", {"label"});
    strSql += ConvertSql("import_log", {"labels_before", "labels_after"});
    char* pszMessage = nullptr;
    const int nConvert = sqlite3_exec(pDb, strSql, nullptr, nullptr, &pszMessage);
    if (nConvert != SQLITE_OK) {
        strError = pszMessage != nullptr ? pszMessage : sqlite3_errmsg(pDb);
        sqlite3_free(pszMessage);
    }
    sqlite3_create_function_v2(pDb, "ferry_legacy_text", 1, SQLITE_UTF8, nullptr, nullptr, nullptr,
                               nullptr, nullptr);
    return nConvert == SQLITE_OK;
}

// The fingerprints made again from the converted rows they are of; one
// of a record changed since in another way stays, and undo refuses it
// as before.
void ReprintLogged(sqlite3* pDb, std::vector<CLogged>& logged, std::vector<CLogged>& merged) {
    CPrinter<AddressKind> address(pDb);
    CPrinter<AddressKind> kept(pDb, true);
    CPrinter<MemoKind> memo(pDb);
    auto Reprint = [&](std::vector<CLogged>& entries) {
        for (CLogged& entry : entries) {
            long long nNow = 0;
            if (entry.bUnchanged &&
                (entry.bAddress ? address.Of(entry.nRecord, nNow) : memo.Of(entry.nRecord, nNow))) {
                entry.nPrint = nNow;
            } else if (entry.nKeptBy != 0 && kept.Of(entry.nRecord, nNow, entry.nKeptBy)) {
                entry.nPrint = nNow;
            }
        }
    };
    Reprint(logged);
    Reprint(merged);
}

// The fingerprints back into the import log's parts and merge rows.
bool WriteLoggedPrints(sqlite3* pDb, const std::vector<CLogged>& logged,
                       const std::vector<CLogged>& merged, CString& strError) {
    CStatement part(pDb, "UPDATE import_record SET records = ? WHERE import_id = ? AND part = ?");
    std::string strPart;
    for (size_t i = 0; i < logged.size();) {
        const size_t nFirst = i;
        strPart = "[";
        for (; i < logged.size() && logged[i].nImport == logged[nFirst].nImport &&
               logged[i].nPart == logged[nFirst].nPart;
             ++i) {
            AppendLoggedPair(strPart, logged[i].nRecord, logged[i].nPrint, i == nFirst);
        }
        strPart += ']';
        part.BindLastingString(1, strPart);
        part.BindInt(2, logged[nFirst].nImport);
        part.BindInt(3, logged[nFirst].nPart);
        const int nStep = part.Step();
        part.Reset();
        if (nStep != SQLITE_DONE) {
            return Failed(pDb, strError);
        }
    }
    CStatement print(pDb, "UPDATE import_merge SET fingerprint = ? WHERE import_id = ? AND id = ?");
    for (const CLogged& entry : merged) {
        print.BindInt(1, entry.nPrint);
        print.BindInt(2, entry.nImport);
        print.BindInt(3, entry.nRecord);
        const int nStep = print.Step();
        print.Reset();
        if (nStep != SQLITE_DONE) {
            return Failed(pDb, strError);
        }
    }
    return true;
}

}  // namespace

bool ConvertLegacyTexts(sqlite3* pDb, CString& strError) {
    std::vector<CLogged> logged;
    std::vector<CLogged> merged;
    if (!ReadLoggedRows(pDb, logged, merged, strError) || !ConvertTextsInPlace(pDb, strError)) {
        return false;
    }
    ReprintLogged(pDb, logged, merged);
    return WriteLoggedPrints(pDb, logged, merged, strError);
}

}  // namespace store_detail
