// The import log's fingerprints: the save computes each record's from the
// values it binds for the insert, the undo from the columns it reads back.
// They must agree for a record with every field filled, whatever bytes it
// holds, on either path of the save, and every stored column must count.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/store/Store.h"
#include "host/RecTable.h"
#include "import/RecordKinds.h"
#include "platform/base/Resource.h"
#include "resources/EnglishResources.h"
#include "tests/support/TestSupport.h"

namespace {

void EnsureResources() {
    static CResourceModule* s_pEnglish = [] {
        CResourceModule* p = FerryCreateEnglishResources();
        if (p != nullptr) {
            AfxAddResourceSource(p);
        }
        return p;
    }();
    (void)s_pEnglish;
}

// Bytes a file may carry into a field, n of them (lengths on either side of
// the hash's 8-byte words): NUL, CR LF, the log's label separator, quotes,
// high bytes.
CString Awkward(int nSeed, int nLength) {
    static const char s_szBytes[] = "\0\r\n\x1F\"',;\t\xFF\x80\xC3\xA9 zZ";
    std::string str;
    for (int i = 0; i < nLength; ++i) {
        str += s_szBytes[(nSeed + i) % (sizeof s_szBytes - 1)];
    }
    return MakeCString(str);
}

// Saves, as an import, one address record with every field filled into a
// new database, streamed into the save as they are made (bStreamed)
// or held by the tables until SaveChanges.
void SaveFullRecords(const std::string& strDb, bool bStreamed) {
    EnsureResources();
    CStore store;
    CString strError;
    CAddressTable address;
    CMemoTable memo;
    ASSERT_EQ(store.Open(strDb.c_str(), false, strError), StoreOK) << strError.GetString();
    ASSERT_EQ(store.BeginRead(strError), StoreOK) << strError.GetString();
    ASSERT_EQ(store.LoadAddressTable(address, strError), StoreOK) << strError.GetString();
    ASSERT_EQ(store.LoadMemoTable(memo, strError), StoreOK) << strError.GetString();
    store.LogNextSaveAsImport("in\x1F\xFF.csv", true);
    if (bStreamed) {
        ASSERT_EQ(store.BeginSave(address, 1, strError), StoreOK) << strError.GetString();
    }
    CAddressRecord record(&address);
    ASSERT_EQ(address.CreateRecord(record), 0);
    int nSeed = 0;
    for (const auto& field : AddressKind::kFields) {
        const CString str = Awkward(nSeed, 3 + 5 * nSeed);
        ++nSeed;
        if (field.pText != nullptr) {
            record.SetText(field.pText, str);
        } else if (field.kind == FieldPhone) {
            record.SetPhone(field.slot, str);
            record.SetPhoneLabelID(field.slot, 7 - field.slot);
        } else if (field.kind == FieldCustom) {
            record.SetCustom(field.slot, str);
        }
    }
    record.SetDisplayPhone(4);
    record.SetCategoryId(2);
    record.SetPrivate(TRUE);
    record.SetArchived(TRUE);
    ASSERT_EQ(store.SaveChanges(&address, nullptr, CSettingsMap(), strError), StoreOK)
        << strError.GetString();
    store.Close();
}

// Runs SQL on the database with SQLite itself.
void Exec(const std::string& strDb, const std::string& strSql) {
    sqlite3* pDb = nullptr;
    ASSERT_EQ(sqlite3_open(strDb.c_str(), &pDb), SQLITE_OK);
    char* pszError = nullptr;
    const int nResult = sqlite3_exec(pDb, strSql.c_str(), nullptr, nullptr, &pszError);
    EXPECT_EQ(nResult, SQLITE_OK) << (pszError != nullptr ? pszError : "") << " in " << strSql;
    sqlite3_free(pszError);
    sqlite3_close(pDb);
}

// The stored columns of the address table after the id, by name and type;
// not the name key, which is made from the names.
std::vector<std::pair<std::string, std::string>> StoredColumns(const std::string& strDb) {
    std::vector<std::pair<std::string, std::string>> columns;
    sqlite3* pDb = nullptr;
    EXPECT_EQ(sqlite3_open(strDb.c_str(), &pDb), SQLITE_OK);
    sqlite3_stmt* pStmt = nullptr;
    sqlite3_prepare_v2(pDb, "SELECT name, type FROM pragma_table_info('address_record')", -1,
                       &pStmt, nullptr);
    while (sqlite3_step(pStmt) == SQLITE_ROW) {
        const std::string strName = reinterpret_cast<const char*>(sqlite3_column_text(pStmt, 0));
        if (strName != "id" && strName != "name_key") {
            columns.emplace_back(strName,
                                 reinterpret_cast<const char*>(sqlite3_column_text(pStmt, 1)));
        }
    }
    sqlite3_finalize(pStmt);
    sqlite3_close(pDb);
    return columns;
}

StoreResult Undo(const std::string& strDb, CString& strError) {
    CStore store;
    CStore::CImportEntry entry;
    EXPECT_EQ(store.Open(strDb.c_str(), false, strError), StoreOK) << strError.GetString();
    const StoreResult nResult = store.UndoImport(0, entry, strError);
    if (nResult == StoreOK) {
        EXPECT_EQ(entry.nRecords, 1);
    }
    return nResult;
}

TEST(StoreImportLogTest, TheSavesFingerprintIsTheOneUndoReadsBackForEveryField) {
    for (const bool bStreamed : {true, false}) {
        SCOPED_TRACE(bStreamed ? "streamed" : "held");
        CTempDir dir;
        const std::string strDb = dir.Path("organiser.db");
        SaveFullRecords(strDb, bStreamed);
        CString strError;
        EXPECT_EQ(Undo(strDb, strError), StoreOK) << strError.GetString();
    }
}

// A change to any one stored column, even of its type alone, is a change.
TEST(StoreImportLogTest, AChangeToAnyStoredColumnMakesUndoRefuse) {
    CTempDir dir;
    const std::string strTemplate = dir.Path("template.db");
    SaveFullRecords(strTemplate, true);
    Exec(strTemplate, "PRAGMA wal_checkpoint(TRUNCATE)");
    const auto columns = StoredColumns(strTemplate);
    ASSERT_EQ(columns.size(), 32u);
    struct Edit {
        std::string strName;
        std::string strSet;
    };
    std::vector<Edit> edits;
    for (const auto& [strName, strType] : columns) {
        edits.push_back({strName, strType == "BLOB" ? strName + " || x'00'" : strName + " + 1"});
    }
    edits.push_back({"note (as a blob)", "CAST(note AS BLOB)"});
    edits.push_back({"category (as text)", "'2'"});  // stays an integer: no change
    for (size_t i = 0; i < edits.size(); ++i) {
        const Edit& edit = edits[i];
        SCOPED_TRACE(edit.strName);
        const std::string strDb = dir.Path("edited-" + std::to_string(i) + ".db");
        {
            std::ifstream in(strTemplate, std::ios::binary);
            std::ofstream out(strDb, std::ios::binary);
            out << in.rdbuf();
        }
        const std::string strColumn = edit.strName.substr(0, edit.strName.find(' '));
        Exec(strDb, "UPDATE address_record SET " + strColumn + " = " + edit.strSet);
        CString strError;
        const StoreResult nResult = Undo(strDb, strError);
        if (edit.strName == "category (as text)") {
            EXPECT_EQ(nResult, StoreOK) << strError.GetString();
            continue;
        }
        EXPECT_EQ(nResult, StoreFailed);
        // A record flagged deleted (as the main window's Delete does) is said to be.
        const std::string strHas = edit.strName == "deleted" ? "been deleted" : "changed";
        EXPECT_EQ(std::string(strError.GetString()),
                  "cannot undo import 1: record 1 of the address table has " + strHas +
                      " since; nothing was removed");
    }
}

}  // namespace
