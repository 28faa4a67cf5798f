#include "app/store/StoreSchema.h"

#include <sqlite3.h>

#include <iterator>

#include "app/store/StoreColumns.h"
#include "app/store/StoreDupKeys.h"
#include "app/store/StoreFormat.h"
#include "app/store/StoreStatement.h"
#include "host/RecTable.h"
#include "import/RecordKinds.h"

namespace store_detail {

namespace {

// The tables beside the record tables, which StoreColumns.h makes.
const char* const s_pszVersionOneSchema =
    "CREATE TABLE category ("
    " record_table TEXT NOT NULL CHECK (record_table IN ('address', 'memo')),"
    " idx INTEGER NOT NULL CHECK (idx BETWEEN 0 AND 15),"
    " name BLOB NOT NULL,"
    " PRIMARY KEY (record_table, idx));"
    "CREATE TABLE phone_label ("
    " id INTEGER PRIMARY KEY CHECK (id >= 0),"
    " label BLOB NOT NULL);"
    "CREATE TABLE phone_slot ("
    " slot INTEGER PRIMARY KEY CHECK (slot BETWEEN 1 AND 5),"
    " label_id INTEGER NOT NULL);"
    "CREATE TABLE custom_label ("
    " n INTEGER PRIMARY KEY CHECK (n BETWEEN 1 AND 4),"
    " label BLOB NOT NULL);"
    "CREATE TABLE setting ("
    " section TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
    " PRIMARY KEY (section, key));";

// One step of the schema's history: the SQL that turns a database of
// version nFrom into one of version nFrom + 1. A step is never changed once
// released; a later change is a new step.
struct Migration {
    int nFrom;
    const char* pszSql;
    // Run after pszSql, for what SQL alone cannot do; null for none.
    bool (*pfnStep)(sqlite3* pDb, CString& strError) = nullptr;
};

// Schema version 5: the texts in UTF-8, and the last-name order by a stored
// key. The key is made here, after the texts, and the index and the trigger
// after the key, so that neither is kept up row by row on the way.
bool ConvertToUtf8(sqlite3* pDb, CString& strError) {
    if (!ConvertLegacyTexts(pDb, strError) || !ComputeNameKeys(pDb, true, strError)) {
        return false;
    }
    // A row whose names the sqlite3 shell changes loses its key, which the
    // next ferry to open the file makes again; ferry's own updates set it.
    const char* const pszSql =
        "CREATE INDEX address_record_by_name ON address_record (name_key);"
        "CREATE TRIGGER address_record_name_changed"
        " AFTER UPDATE OF last_name, first_name, company ON address_record"
        " WHEN new.name_key IS old.name_key"
        " BEGIN UPDATE address_record SET name_key = NULL WHERE id = new.id; END;";
    char* pszMessage = nullptr;
    if (sqlite3_exec(pDb, pszSql, nullptr, nullptr, &pszMessage) != SQLITE_OK) {
        strError = pszMessage != nullptr ? pszMessage : sqlite3_errmsg(pDb);
        sqlite3_free(pszMessage);
        return false;
    }
    return true;
}

// Schema version 9: the duplicate check's hashes of every record, made
// after the table's rows are there and indexed after them.
bool FillDupKeys(sqlite3* pDb, CString& strError) {
    return ComputeDupKeys(pDb, true, strError);
}

constexpr Migration s_migrations[] = {
    // The address table in the iterator's last-name order, so that a listing
    // or an export reads the records in order instead of loading and sorting
    // them. Built from SQLite's own functions (lower() folds ASCII letters
    // only, as the iterator does), so the sqlite3 shell can still write the
    // table.
    {1,
     "CREATE INDEX address_record_by_name ON address_record ("
     "last_name = x'', lower(last_name), lower(first_name), lower(company))"},
    // The import log, so that an import can be taken back: each import with
    // its file and time and the custom labels before and after it, and the
    // records it added, each with a fingerprint of its stored columns
    // (CRecordPrint), which tells whether it has changed since. The records
    // are kept in parts, each a JSON array of up to 4096 [record id,
    // fingerprint] pairs: one row per record cost a tenth of a large import.
    // The view shows them one row per record, for the sqlite3 shell:
    // SELECT * FROM import_record_row WHERE import_id = 1.
    {2,
     "CREATE TABLE import_log ("
     " id INTEGER PRIMARY KEY, file TEXT NOT NULL, imported_at TEXT NOT NULL,"
     " table_name TEXT NOT NULL, records INTEGER NOT NULL, undone_at TEXT,"
     " labels_before BLOB, labels_after BLOB);"
     "CREATE TABLE import_record ("
     " import_id INTEGER NOT NULL REFERENCES import_log (id), part INTEGER NOT NULL,"
     " records TEXT NOT NULL, PRIMARY KEY (import_id, part));"
     "CREATE VIEW import_record_row (import_id, record_id, fingerprint) AS"
     " SELECT import_id, json_extract(value, '$[0]'), json_extract(value, '$[1]')"
     " FROM import_record, json_each(records);"},
    // The address records a merging import changed, as they were before it
    // (the record table's columns), with a fingerprint of each as the import
    // left it, so that undo can give them their values back while nobody
    // has changed them since.
    {3,
     "CREATE TABLE import_merge ("
     " import_id INTEGER NOT NULL, fingerprint INTEGER NOT NULL, id INTEGER NOT NULL,"
     " category INTEGER, private INTEGER, deleted INTEGER, archived INTEGER,"
     " last_name BLOB, last_name_reading BLOB, first_name BLOB, first_name_reading BLOB,"
     " title BLOB, company BLOB, company_reading BLOB,"
     " phone1 BLOB, phone2 BLOB, phone3 BLOB, phone4 BLOB, phone5 BLOB,"
     " phone1_label INTEGER, phone2_label INTEGER, phone3_label INTEGER, phone4_label INTEGER,"
     " phone5_label INTEGER, display_phone INTEGER,"
     " address BLOB, city BLOB, state BLOB, zip BLOB, country BLOB,"
     " custom1 BLOB, custom2 BLOB, custom3 BLOB, custom4 BLOB, note BLOB,"
     " PRIMARY KEY (import_id, id));"},
    // Every text in UTF-8, which SQLite's TEXT is, so that the sqlite3 shell
    // and every other tool read the names right; versions up to 4 kept the
    // host's bytes as blobs. The last-name order by a key stored beside each
    // record (app/store/StoreNameKey.h): the locale's collation is no
    // function of SQLite's, so the index cannot be built from the names. The
    // table name_order says which order the keys are in.
    {4,
     "ALTER TABLE address_record ADD COLUMN name_key BLOB;"
     "DROP INDEX address_record_by_name;"
     "CREATE TABLE name_order (collation TEXT NOT NULL);",
     &ConvertToUtf8},
    // The categories an import created, so that its undo can take back
    // those that no record uses any more.
    {5,
     "CREATE TABLE import_category ("
     " import_id INTEGER NOT NULL, record_table TEXT NOT NULL, idx INTEGER NOT NULL,"
     " name TEXT NOT NULL, PRIMARY KEY (import_id, record_table, idx));"},
    // The cards an export to a CardDAV address book wrote: per record and
    // address book (its address) the card's href, UID and ETag, so that the
    // next export replaces that card, and only while the server still has
    // it as written.
    {6,
     "CREATE TABLE card_link ("
     " address_book TEXT NOT NULL, record_id INTEGER NOT NULL,"
     " href TEXT NOT NULL, uid TEXT NOT NULL, etag TEXT NOT NULL,"
     " PRIMARY KEY (address_book, record_id));"},
    // Beside each card, a print of the card ferry made of the record when it
    // last wrote it or imported it, so that an export leaves a card alone
    // while its record is unchanged ('' for none: the card is written).
    {7, "ALTER TABLE card_link ADD COLUMN card_print TEXT NOT NULL DEFAULT '';"},
    // The duplicate check's index (app/store/StoreDupKeys.h): each record's
    // hashes, so that an import reads only the records that may be its own
    // records' duplicates, not every record. Clustered by record, so that a
    // save appends to it and a removal finds a record's rows; the index by
    // hash is what an import reads. A row the sqlite3 shell adds or whose
    // names or phones it changes is marked stale by the triggers, and its
    // hashes are made again by the next ferry to open the file.
    {8,
     "CREATE TABLE address_dup_key ("
     " id INTEGER NOT NULL, hash INTEGER NOT NULL, PRIMARY KEY (id, hash)) WITHOUT ROWID;"
     "CREATE TABLE address_dup_stale (id INTEGER PRIMARY KEY);"
     "CREATE TABLE dup_key_form (form TEXT NOT NULL);"
     "CREATE TRIGGER address_record_dup_added AFTER INSERT ON address_record"
     " WHEN new.name_key IS NULL"
     " BEGIN INSERT OR IGNORE INTO address_dup_stale (id) VALUES (new.id); END;"
     "CREATE TRIGGER address_record_dup_changed"
     " AFTER UPDATE OF id, last_name, first_name, company, phone1, phone2, phone3, phone4, phone5"
     " ON address_record"
     " BEGIN DELETE FROM address_dup_key WHERE id = old.id AND old.id IS NOT new.id;"
     " INSERT OR IGNORE INTO address_dup_stale (id) VALUES (new.id); END;"
     "CREATE TRIGGER address_record_dup_removed AFTER DELETE ON address_record"
     " BEGIN DELETE FROM address_dup_key WHERE id = old.id; END;",
     &FillDupKeys},
    // The deleted records by the lists' orders: few, so the indexes cost an
    // import nothing, and with them the main window counts, finds a row's
    // place and jumps to a place through the order's own index alone.
    {9,
     "CREATE INDEX address_record_deleted ON address_record (name_key, id) WHERE deleted != 0;"
     "CREATE INDEX memo_record_deleted ON memo_record (id) WHERE deleted != 0;"},
    // Beside the duplicate check's index, a small one of the same shape
    // that saves write their new hashes to (app/store/StoreDupKeys.h), so
    // that a small import into a large table does not write every page of
    // the large index; the triggers remove a record's rows from both.
    {10,
     "CREATE TABLE address_dup_key_recent ("
     " id INTEGER NOT NULL, hash INTEGER NOT NULL, PRIMARY KEY (id, hash)) WITHOUT ROWID;"
     "CREATE INDEX address_dup_key_recent_by_hash ON address_dup_key_recent (hash);"
     "DROP TRIGGER address_record_dup_changed;"
     "CREATE TRIGGER address_record_dup_changed"
     " AFTER UPDATE OF id, last_name, first_name, company, phone1, phone2, phone3, phone4, phone5"
     " ON address_record"
     " BEGIN DELETE FROM address_dup_key WHERE id = old.id AND old.id IS NOT new.id;"
     " DELETE FROM address_dup_key_recent WHERE id = old.id AND old.id IS NOT new.id;"
     " INSERT OR IGNORE INTO address_dup_stale (id) VALUES (new.id); END;"
     "DROP TRIGGER address_record_dup_removed;"
     "CREATE TRIGGER address_record_dup_removed AFTER DELETE ON address_record"
     " BEGIN DELETE FROM address_dup_key WHERE id = old.id;"
     " DELETE FROM address_dup_key_recent WHERE id = old.id; END;"},
};

// The categories a new database starts with, after "Unfiled" (index 0).
const char* const s_pszAddressCategories[] = {"Business", "Personal", "QuickList"};
const char* const s_pszMemoCategories[] = {"Business", "Personal"};

bool Stepped(sqlite3* pDb, CStatement& statement, CString& strError) {
    if (statement.Step() != SQLITE_DONE) {
        strError = sqlite3_errmsg(pDb);
        return false;
    }
    statement.Reset();
    return true;
}

}  // namespace

bool Exec(sqlite3* pDb, const char* pszSql, CString& strError) {
    char* pszMessage = nullptr;
    if (sqlite3_exec(pDb, pszSql, nullptr, nullptr, &pszMessage) != SQLITE_OK) {
        strError = pszMessage != nullptr ? pszMessage : sqlite3_errmsg(pDb);
        sqlite3_free(pszMessage);
        return false;
    }
    return true;
}

// The steps run one after another from version 1.
static_assert(std::size(s_migrations) + 1 == kStoreSchemaVersion);

namespace {

// The labels of a new database: the record-table library's defaults, so that
// a new database and a new table agree.
bool InsertDefaultLabels(sqlite3* pDb, CAddressTable& defaults, CString& strError) {
    CStatement label(pDb, "INSERT INTO phone_label (id, label) VALUES (?, ?)");
    for (int i = 0; i < defaults.GetPhoneLabelCount(); ++i) {
        label.BindInt(1, i);
        label.BindText(2, defaults.GetPhoneLabel(i));
        if (!Stepped(pDb, label, strError)) {
            return false;
        }
    }
    CStatement slot(pDb, "INSERT INTO phone_slot (slot, label_id) VALUES (?, ?)");
    for (int nSlot = 1; nSlot <= RecPhoneCount; ++nSlot) {
        slot.BindInt(1, nSlot);
        slot.BindInt(2, defaults.GetDefaultPhoneLabelID(nSlot));
        if (!Stepped(pDb, slot, strError)) {
            return false;
        }
    }
    CStatement custom(pDb, "INSERT INTO custom_label (n, label) VALUES (?, ?)");
    for (int n = 1; n <= RecCustomCount; ++n) {
        custom.BindInt(1, n);
        custom.BindText(2, defaults.GetCustomLabel(n));
        if (!Stepped(pDb, custom, strError)) {
            return false;
        }
    }
    return true;
}

// The categories of a new database: Unfiled, as the library names it, and
// the few every table starts with.
bool InsertDefaultCategories(sqlite3* pDb, CAddressTable& defaults, CString& strError) {
    CStatement category(pDb, "INSERT INTO category (record_table, idx, name) VALUES (?, ?, ?)");
    CCategory* pUnfiled = nullptr;
    defaults.GetCategoryManager()->FindIndex(RecCategoryUnfiled, pUnfiled);
    const CString strUnfiled = pUnfiled != nullptr ? pUnfiled->GetName() : CString("Unfiled");
    struct {
        const char* pszTable;
        const char* const* ppszNames;
        int nCount;
    } const lists[] = {{AddressKind::kName, s_pszAddressCategories, 3},
                       {MemoKind::kName, s_pszMemoCategories, 2}};
    for (const auto& list : lists) {
        for (int i = 0; i <= list.nCount; ++i) {
            category.BindName(1, list.pszTable);
            category.BindInt(2, i);
            category.BindText(3, i == 0 ? strUnfiled : CString(list.ppszNames[i - 1]));
            if (!Stepped(pDb, category, strError)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool CreateVersionOne(sqlite3* pDb, CString& strError) {
    CString strSchema = CreateTableSql<AddressKind>();
    strSchema += CreateTableSql<MemoKind>();
    strSchema += s_pszVersionOneSchema;
    CAddressTable defaults;
    if (!Exec(pDb, strSchema, strError) || !InsertDefaultLabels(pDb, defaults, strError) ||
        !InsertDefaultCategories(pDb, defaults, strError)) {
        return false;
    }
    CStatement setting(pDb, "INSERT INTO setting (section, key, value) VALUES (?, ?, ?)");
    CString strLimit;
    strLimit.Format("%d", kDefaultMaxRecords);
    setting.BindSettingText(1, kStoreSettingsSection);
    setting.BindSettingText(2, kMaxRecordsKey);
    setting.BindSettingText(3, strLimit);
    if (!Stepped(pDb, setting, strError)) {
        return false;
    }
    CString strPragma;
    strPragma.Format("PRAGMA application_id = %d; PRAGMA user_version = 1", kStoreApplicationId);
    return Exec(pDb, strPragma, strError);
}

bool Upgrade(sqlite3* pDb, int nVersion, CString& strError) {
    const int nLatest = kStoreSchemaVersion;
    if (nVersion >= nLatest) {
        return true;
    }
    for (const Migration& step : s_migrations) {
        if (step.nFrom < nVersion) {
            continue;
        }
        if (!Exec(pDb, step.pszSql, strError) ||
            (step.pfnStep != nullptr && !step.pfnStep(pDb, strError))) {
            return false;
        }
    }
    CString strPragma;
    strPragma.Format("PRAGMA user_version = %d", nLatest);
    return Exec(pDb, strPragma, strError);
}

}  // namespace store_detail
