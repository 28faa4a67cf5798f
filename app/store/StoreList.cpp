/*
 * Shows the address or memo table as one ordered list of rows and holds a window of them in
 * memory, so that a caller can ask for a row by its number. Show comes first: it sets the table
 * and category, reads the labels and the deleted rows' places, and counts or estimates the rows.
 * GetRow then serves from the window, and Prefetch moves it, by key from one of its ends where
 * that is near, else by offset. When every category is shown and the deleted rows fit in memory,
 * row numbers are worked out as index positions less the deleted rows before them. The order in
 * the SQL and the order in PlaceBefore have to agree, since that arithmetic mixes the two. A
 * failed row read is kept in m_strReadFailure, which Prefetch looks at before it tries again.
 */
#include "app/store/StoreList.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "app/store/StoreNameKey.h"
#include "app/store/StoreStatement.h"
#include "app/store/StoreText.h"
#include "import/RecordKinds.h"

using namespace store_detail;

namespace {

// ---- The list's SQL, all of it. ----
// Every statement reads the rows of the view: not deleted, and of the
// category ?1 unless ?1 is negative. ?2 and ?3 are a row's key and id, ?4 a
// number of rows, ?5 an offset.

constexpr const char* kAddressColumns =
    "id, name_key, category, private, last_name, first_name, company, display_phone, "
    "phone1, phone2, phone3, phone4, phone5, "
    "phone1_label, phone2_label, phone3_label, phone4_label, phone5_label";
// A memo's first line is all the list shows; its first 256 characters hold it.
constexpr const char* kMemoColumns = "id, NULL, category, private, substr(memo, 1, 256)";
// It holds the WHERE, so the conditions put after it begin with AND.
constexpr const char* kFilter = " WHERE deleted = 0 AND (?1 < 0 OR category = ?1)";

// The order and its reverse; an address's order is the stored name key's.
const char* Order(bool bAddress, bool bForward) {
    // The id settles ties between equal name keys. Without it two people of the same name could
    // change places between reads, and paging from one of them could skip or repeat the other. The
    // reverse order turns both columns round, so it is the exact mirror that the backward reads
    // need.
    if (bAddress) {
        return bForward ? " ORDER BY name_key, id" : " ORDER BY name_key DESC, id DESC";
    }
    return bForward ? " ORDER BY id" : " ORDER BY id DESC";
}

const char* Table(bool bAddress) {
    return bAddress ? AddressKind::kStoreTable : MemoKind::kStoreTable;
}

// The rows after (bForward) or before the row ?2, ?3. An address whose key
// is NULL (the sqlite3 shell's) comes first, as SQLite orders NULL.
const char* After(bool bAddress, bool bForward, bool bKeyNull) {
    // Memos are ordered by id alone, so ?2 is not in their condition and must not be needed by it.
    if (!bAddress) {
        return bForward ? " AND id > ?3" : " AND id < ?3";
    }
    // From a row with a NULL key, forward means the later NULL rows and then the keyed ones;
    // backward means just the earlier NULL rows, since nothing sorts before them.
    if (bKeyNull) {
        return bForward ? " AND ((name_key IS NULL AND id > ?3) OR name_key IS NOT NULL)"
                        : " AND name_key IS NULL AND id < ?3";
    }
    // Rows with a NULL key before a keyed one are found by the caller's
    // fallback to an offset: the row value keeps the index's range scan.
    return bForward ? " AND (name_key, id) > (?2, ?3)" : " AND (name_key, id) < (?2, ?3)";
}

// The caller binds ?1 and ?4, ?5 with bOffset, and whichever of ?2 and ?3 the condition names.
// With bForward false the nearest row comes first, so the caller has to reverse what it reads to
// get list order.
CString SelectSql(bool bAddress, const char* pszCondition, bool bForward, bool bOffset) {
    CString strSql = "SELECT ";
    strSql += bAddress ? kAddressColumns : kMemoColumns;
    strSql += " FROM ";
    strSql += Table(bAddress);
    strSql += kFilter;
    strSql += pszCondition;
    strSql += Order(bAddress, bForward);
    strSql += bOffset ? " LIMIT ?4 OFFSET ?5" : " LIMIT ?4";
    return strSql;
}

CString CountSql(bool bAddress, const char* pszCondition) {
    CString strSql = "SELECT count(*) FROM ";
    strSql += Table(bAddress);
    strSql += kFilter;
    strSql += pszCondition;
    return strSql;
}

// Unlike After, this takes in the NULL keys before a keyed row, because a row's number needs the
// full count: with 2 NULL rows and 5 smaller keys before it, the row is number 7. The comparison
// of row values alone would give 5, since comparing with NULL is not true.
const char* BeforeForCount(bool bAddress, bool bKeyNull) {
    if (!bAddress) {
        return " AND id < ?3";
    }
    return bKeyNull ? " AND name_key IS NULL AND id < ?3"
                    : " AND ((name_key, id) < (?2, ?3) OR name_key IS NULL)";
}

// Without bOffset the statement runs over the whole view and has no ?4 or ?5; RowsOfIds reads it
// that way and stops by itself.
CString IdsSql(bool bAddress, bool bOffset) {
    CString strSql = "SELECT id FROM ";
    strSql += Table(bAddress);
    strSql += kFilter;
    strSql += Order(bAddress, true);
    if (bOffset) {
        strSql += " LIMIT ?4 OFFSET ?5";
    }
    return strSql;
}

// For addresses this finds the first key at or after the letters, which need not begin with them:
// "Mo" among Miller and Nash finds Nash. FindPrefix therefore compares the key once more.
CString PrefixSql(bool bAddress, bool bFromId) {
    CString strSql = "SELECT ";
    strSql += bAddress ? kAddressColumns : kMemoColumns;
    strSql += " FROM ";
    strSql += Table(bAddress);
    strSql += kFilter;
    // The key of the letters typed sorts before every key that begins with
    // it; LIKE compares ASCII letters without case. A memo's search may
    // start at a row (?3).
    strSql += bAddress ? " AND name_key >= ?2" : " AND memo LIKE ?2 ESCAPE '\\'";
    if (!bAddress && bFromId) {
        strSql += " AND id >= ?3";
    }
    strSql += Order(bAddress, true);
    strSql += " LIMIT 1";
    return strSql;
}

// A missing id or a row that is flagged already matches nothing, so the number of changed rows
// counts the rows newly flagged.
CString FlagDeletedSql(bool bAddress) {
    CString strSql = "UPDATE ";
    strSql += Table(bAddress);
    strSql += " SET deleted = 1 WHERE id = ?1 AND deleted = 0";
    return strSql;
}

// The fast paths of a view of every category: they walk the order's index
// alone (the deleted rows, few, are subtracted by their own partial index)
// instead of reading each row to see whether it is deleted.
CString DeletedSql(bool bAddress) {
    // The order has to be the one PlaceBefore defines, because DeletedBefore does a binary search
    // in the list as it was read.
    return bAddress ? "SELECT name_key, id FROM address_record WHERE deleted != 0 "
                      "ORDER BY name_key, id"
                    : "SELECT NULL, id FROM memo_record WHERE deleted != 0 ORDER BY id";
}

// An empty table gives 0 here instead of NULL.
CString MaxIdSql(bool bAddress) {
    return CString("SELECT ifnull(max(id), 0) FROM ") + Table(bAddress);
}

// Deleted rows are in this number; Count takes them off.
CString TotalSql(bool bAddress) {
    return CString("SELECT count(*) FROM ") + Table(bAddress);
}

// The offset counts deleted rows too, so it is a position in the index and not yet a row of the
// view; PlaceOfRow turns one into the other. The columns are the two that PlaceOf expects.
CString RowAtIndexSql(bool bAddress) {
    return bAddress ? "SELECT name_key, id FROM address_record ORDER BY name_key, id "
                      "LIMIT 1 OFFSET ?1"
                    : "SELECT NULL, id FROM memo_record ORDER BY id LIMIT 1 OFFSET ?1";
}

// Counts the table's rows before a place, deleted ones included and of whatever category, so it
// serves a view of every category once DeletedBefore is subtracted. ?2 is there just for an
// address with a key.
CString IndexCountBeforeSql(bool bAddress, bool bKeyNull) {
    CString strSql = "SELECT count(*) FROM ";
    strSql += Table(bAddress);
    if (!bAddress) {
        return strSql + " WHERE id < ?3";
    }
    return strSql + (bKeyNull ? " WHERE name_key IS NULL AND id < ?3"
                              : " WHERE (name_key, id) < (?2, ?3) OR name_key IS NULL");
}

// The deleted flag comes along so that RowsOfIds can tell a row outside the view from one it has
// to number.
CString KeyOfIdSql(bool bAddress) {
    return bAddress ? "SELECT name_key, deleted FROM address_record WHERE id = ?1"
                    : "SELECT NULL, deleted FROM memo_record WHERE id = ?1";
}

// Deleted rows are included, and the reader has to skip them without giving them a number.
CString AllIdsSql(bool bAddress) {
    return bAddress ? "SELECT id FROM address_record ORDER BY name_key, id"
                    : "SELECT id FROM memo_record ORDER BY id";
}

// The forward read of SelectSql with the ids alone, for callers that need no cells.
CString IdsAfterSql(bool bAddress, bool bKeyNull) {
    CString strSql = "SELECT id FROM ";
    strSql += Table(bAddress);
    strSql += kFilter;
    strSql += After(bAddress, true, bKeyNull);
    strSql += Order(bAddress, true);
    strSql += " LIMIT ?4";
    return strSql;
}

// An empty log gives 0.
constexpr const char* kLastImportSql = "SELECT ifnull(max(id), 0) FROM import_log";
// A part's records are a JSON array of pairs, the record's id first and its fingerprint second;
// the first of each pair is taken.
constexpr const char* kImportIdsSql =
    "SELECT json_extract(value, '$[0]') FROM import_record, json_each(records) "
    "WHERE import_id = ?1 ORDER BY part";

// ---- End of the SQL. ----

// The first line of a memo.
CString FirstLine(const CString& strMemo) {
    // A text without a line break is returned whole, and one that begins with a break gives an
    // empty line.
    int nEnd = 0;
    while (nEnd < strMemo.GetLength() && strMemo[nEnd] != '\r' && strMemo[nEnd] != '\n') {
        ++nEnd;
    }
    return strMemo.Left(nEnd);
}

// A line of a cell: tabs and other control characters become spaces.
CString OneLine(CString str) {
    // The cast matters for UTF-8: where char is signed, bytes from 0x80 up are negative and would
    // be taken for control characters, which would break up accented letters.
    for (int i = 0; i < str.GetLength(); ++i) {
        if (static_cast<unsigned char>(str[i]) < 0x20) {
            str.SetAt(i, ' ');
        }
    }
    return str;
}

// The part of a name key that a name beginning with the letters it was
// made of shares: the flag and the first level of the letters' collation
// key (up to the level separator, 1, or the name's end, 0).
std::vector<unsigned char> PrefixBytes(const std::vector<unsigned char>& key) {
    // The first byte is the flag and is kept whatever its value, which is why the test for an end
    // starts at the second. A key of 2, 40, 50, 1, 9, 0 gives 2, 40, 50.
    std::vector<unsigned char> prefix;
    for (size_t i = 0; i < key.size(); ++i) {
        if (i > 0 && key[i] <= 1) {
            break;
        }
        prefix.push_back(key[i]);
    }
    return prefix;
}

// A LIKE pattern that matches texts beginning with strUtf8.
std::string LikePrefix(const CString& strUtf8) {
    // The wildcards in the letters typed are escaped so that they match themselves: 5%_a becomes
    // 5\%\_a%. The backslash has to be the character PrefixSql names in ESCAPE.
    std::string strPattern;
    for (int i = 0; i < strUtf8.GetLength(); ++i) {
        const char ch = strUtf8[i];
        if (ch == '%' || ch == '_' || ch == '\\') {
            strPattern += '\\';
        }
        strPattern += ch;
    }
    strPattern += '%';
    return strPattern;
}

}  // namespace

// The list reads through the store's own connection, which has to stay open as long as the list is
// used.
CStoreList::CStoreList(CStore& store) : m_store(store), m_pDb(store.m_pDb) {}

CStoreList::~CStoreList() = default;

// The headings stand in the order in which ReadRowsOf fills a row's cells, six for an address and
// three for a memo; a change to one needs the same change to the other.
std::vector<CString> CStoreList::ListHeadings(bool bAddress) {
    if (bAddress) {
        return {FieldNamed<AddressKind>("NameOnly").heading,
                FieldNamed<AddressKind>("FirstOnly").heading,
                FieldNamed<AddressKind>("CompanyOnly").heading,
                "Phone",
                FieldNamed<AddressKind>("Category").heading,
                FieldNamed<AddressKind>("Private").heading};
    }
    return {FieldNamed<MemoKind>("Memo").heading, FieldNamed<MemoKind>("Category").heading,
            FieldNamed<MemoKind>("Private").heading};
}

// The first failure is kept, as later ones are often its consequence. Call this before anything
// else uses the connection, because SQLite's message is that of the latest call.
void CStoreList::NoteFailure() {
    if (m_strReadFailure.IsEmpty()) {
        m_strReadFailure.Format("cannot read the database: %s", sqlite3_errmsg(m_pDb));
    }
}

StoreResult CStoreList::ReadLabels(CString& strError) {
    // The list gets its full size at once, so a category without a row in the table has an empty
    // name rather than no entry.
    m_categories.assign(RecCategoryCount, CString());
    m_phoneLabels.clear();
    {
        CStatement select(m_pDb, "SELECT idx, name FROM category WHERE record_table = ?");
        select.BindName(1, m_bAddress ? AddressKind::kName : MemoKind::kName);
        int nStep;
        while ((nStep = select.Step()) == SQLITE_ROW) {
            const long long nIndex = select.ColumnInt(0);
            if (nIndex >= 0 && nIndex < RecCategoryCount) {
                m_categories[nIndex] = select.ColumnText(1);
            }
        }
        if (nStep != SQLITE_DONE) {
            strError.Format("cannot read the categories: %s", sqlite3_errmsg(m_pDb));
            return StoreFailed;
        }
    }
    // Category 0 must have a name, since ReadRowsOf shows it for a row whose own category has
    // none.
    if (m_categories[0].IsEmpty()) {
        m_categories[0] = "Unfiled";
    }
    if (!m_bAddress) {
        return StoreOK;
    }
    CStatement select(m_pDb, "SELECT id, label FROM phone_label ORDER BY id");
    int nStep;
    while ((nStep = select.Step()) == SQLITE_ROW) {
        const long long nId = select.ColumnInt(0);
        // The id becomes an index into m_phoneLabels, so this limit also keeps one stray large id
        // from growing the list to that size.
        if (nId < 0 || nId > 255) {
            continue;
        }
        // Ids that are skipped over leave empty labels, which ReadRowsOf treats as no label.
        if (nId >= static_cast<long long>(m_phoneLabels.size())) {
            m_phoneLabels.resize(nId + 1);
        }
        m_phoneLabels[nId] = select.ColumnText(1);
    }
    if (nStep != SQLITE_DONE) {
        strError.Format("cannot read the phone labels: %s", sqlite3_errmsg(m_pDb));
        return StoreFailed;
    }
    return StoreOK;
}

// Starts the view afresh and drops the rows held, so pointers from GetRow end here. A category out
// of range becomes -1, which means every category. With bEstimate the count may be a quick upper
// guess, to be replaced by calling Count.
StoreResult CStoreList::Show(bool bAddress, int nCategory, CString& strError, bool bEstimate) {
    m_bAddress = bAddress;
    m_nCategory = nCategory < 0 || nCategory >= RecCategoryCount ? -1 : nCategory;
    m_rows.clear();
    m_nFirst = 0;
    m_nCount = 0;
    m_strReadFailure.Empty();
    // Taken before the reads below, so that another connection's commit during them is still
    // reported by the next call.
    HasChanged();  // the version this reading sees
    if (ReadLabels(strError) != StoreOK) {
        return StoreFailed;
    }
    m_bFast = m_nCategory < 0 && ReadDeleted();
    // ReadDeleted returns false for two reasons: with a failure noted the reading is over, without
    // one there were too many deleted rows to hold and the view goes on without the fast paths.
    if (!m_strReadFailure.IsEmpty()) {
        strError = m_strReadFailure;
        return StoreFailed;
    }
    m_bCountEstimated = false;
    if (bEstimate && m_bFast) {
        // The highest id, less the deleted rows: never fewer than the rows
        // (ids are unique), and their number unless records were removed.
        CStatement last(m_pDb, MaxIdSql(m_bAddress));
        if (last.Step() == SQLITE_ROW) {
            // With a highest id of 100, 3 deleted rows and 10 ids no longer in the table this
            // gives 97, while the view has 87 rows. Prefetch lowers the number when the rows it
            // reads end short of it.
            m_nCount = std::max(0LL, last.ColumnInt(0) - static_cast<long long>(m_deleted.size()));
            m_bCountEstimated = true;
            return StoreOK;
        }
    }
    return Count(strError);
}

// Replaces an estimate with the true number and leaves the rows held as they are. With 100 rows in
// the table and 3 of them deleted, the fast way gives 97.
StoreResult CStoreList::Count(CString& strError) {
    m_bCountEstimated = false;
    // Every category: the index's count less the deleted rows; of one
    // category, a count of its rows.
    CStatement count(m_pDb, m_bFast ? TotalSql(m_bAddress) : CountSql(m_bAddress, ""));
    if (!m_bFast) {
        count.BindInt(1, m_nCategory);
    }
    if (count.Step() != SQLITE_ROW) {
        strError.Format("cannot count the records: %s", sqlite3_errmsg(m_pDb));
        return StoreFailed;
    }
    m_nCount = count.ColumnInt(0) - (m_bFast ? static_cast<long long>(m_deleted.size()) : 0);
    return StoreOK;
}

// An index out of range gives an empty name, the same as a category without one.
CString CStoreList::CategoryName(int nIndex) const {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_categories.size())) {
        return CString();
    }
    return m_categories[nIndex];
}

// Show has made m_nCategory either a valid index or -1, and kFilter takes a negative ?1 as every
// category.
void CStoreList::BindFilter(CStatement& statement) const {
    statement.BindInt(1, m_nCategory);
}

// Reads the columns by number in the order of kAddressColumns or kMemoColumns, so those lists and
// the numbers here change together. The rows are added to those already in the vector, and after a
// failure the ones read so far are still in it.
bool CStoreList::ReadRowsOf(CStatement& select, std::vector<CListRow>& rows) {
    int nStep;
    while ((nStep = select.Step()) == SQLITE_ROW) {
        CListRow row;
        row.nId = select.ColumnInt(0);
        // A NULL key is kept apart from an empty one because the two sort differently; a memo's
        // key is NULL in each row.
        row.bKeyNull = select.ColumnType(1) == SQLITE_NULL;
        if (!row.bKeyNull) {
            const auto* p = static_cast<const unsigned char*>(select.ColumnBlob(1));
            row.key.assign(p, p + select.ColumnBytes(1));
        }
        row.nCategory = ClampInt(select.ColumnInt(2));
        row.bPrivate = select.ColumnInt(3) != 0;
        CString strCategory = CategoryName(row.nCategory);
        if (strCategory.IsEmpty()) {
            strCategory = m_categories[0];
        }
        const CString strPrivate = row.bPrivate ? "Yes" : "";
        if (m_bAddress) {
            int nDisplay = ClampInt(select.ColumnInt(7));
            if (nDisplay < 1 || nDisplay > RecPhoneCount) {
                nDisplay = 1;
            }
            // The numbers stand in columns 8 to 12 and their labels in 13 to 17. A display_phone
            // of 2 therefore takes the number from column 9 and its label from column 14.
            const CString strNumber = select.ColumnText(7 + nDisplay);
            CString strPhone;
            if (!strNumber.IsEmpty()) {
                const long long nLabel = select.ColumnInt(12 + nDisplay);
                // A label that is unknown or empty is left out together with its space, so the
                // cell holds the bare number. Without a number the cell stays empty, label or not.
                if (nLabel >= 0 && nLabel < static_cast<long long>(m_phoneLabels.size()) &&
                    !m_phoneLabels[nLabel].IsEmpty()) {
                    strPhone = m_phoneLabels[nLabel] + " ";
                }
                strPhone += strNumber;
            }
            row.cells = {OneLine(select.ColumnText(4)), OneLine(select.ColumnText(5)),
                         OneLine(select.ColumnText(6)), OneLine(strPhone),
                         OneLine(strCategory),          strPrivate};
        } else {
            // The line is cut first, since OneLine would turn the line breaks that FirstLine looks
            // for into spaces.
            row.cells = {OneLine(FirstLine(select.ColumnText(4))), OneLine(strCategory),
                         strPrivate};
        }
        rows.push_back(std::move(row));
    }
    if (nStep != SQLITE_DONE) {
        NoteFailure();
        return false;
    }
    return true;
}

namespace {

// Whether place a comes before place b in the order: a NULL key first (by
// id), then the keys' bytes (a shorter key first on a tie), then the id.
bool PlaceBefore(const CListRow& a, const CListRow& b) {
    // Where both keys are NULL, or both are equal, the id decides, as in the SQL order.
    if (a.bKeyNull != b.bKeyNull) {
        return a.bKeyNull;
    }
    if (!a.bKeyNull && a.key != b.key) {
        // The bytes are compared as unsigned, which is how SQLite compares blobs. A signed
        // comparison would put 0x80 before 0x01, and the binary search in the deleted rows would
        // then go astray.
        return std::lexicographical_compare(a.key.begin(), a.key.end(), b.key.begin(), b.key.end());
    }
    return a.nId < b.nId;
}

// The place of the current row of a statement whose columns 0 and 1 are the
// key (NULL for a memo) and the id.
CListRow PlaceOf(const CStatement& select) {
    // The key is copied because SQLite's own memory for it lasts just until the statement moves
    // on. Category and cells are not filled in, so a place is fit for comparing and for paging
    // from, not for showing.
    CListRow place;
    place.bKeyNull = select.ColumnType(0) == SQLITE_NULL;
    if (!place.bKeyNull) {
        const auto* p = static_cast<const unsigned char*>(select.ColumnBlob(0));
        place.key.assign(p, p + select.ColumnBytes(0));
    }
    place.nId = select.ColumnInt(1);
    return place;
}

}  // namespace

bool CStoreList::ReadDeleted() {
    m_deleted.clear();
    m_deletedIds.clear();
    CStatement select(m_pDb, DeletedSql(m_bAddress));
    int nStep;
    while ((nStep = select.Step()) == SQLITE_ROW) {
        // One row more than may be held empties both lists and returns false without noting a
        // failure, which tells Show to use the filtered statements instead.
        if (m_deleted.size() >= kMaxDeletedHeld) {
            m_deleted.clear();
            m_deletedIds.clear();
            return false;
        }
        // The rows arrive in list order, so m_deleted is sorted without further work; the set
        // beside it answers whether an id is deleted.
        m_deleted.push_back(PlaceOf(select));
        m_deletedIds.insert(m_deleted.back().nId);
    }
    if (nStep != SQLITE_DONE) {
        NoteFailure();
        return false;
    }
    return true;
}

// Counts the deleted rows strictly before the place. If the place is itself deleted it is not
// counted, which PlaceOfRow makes up for with its extra 1.
long long CStoreList::DeletedBefore(const CListRow& place) const {
    return std::lower_bound(m_deleted.begin(), m_deleted.end(), place, &PlaceBefore) -
           m_deleted.begin();
}

// The count includes deleted rows; callers subtract DeletedBefore to get a row number.
bool CStoreList::IndexCountBefore(const CListRow& place, long long& nCount) {
    CStatement count(m_pDb, IndexCountBeforeSql(m_bAddress, place.bKeyNull));
    if (m_bAddress && !place.bKeyNull) {
        count.BindBlob(2, place.key.data(), static_cast<int>(place.key.size()));
    }
    count.BindInt(3, place.nId);
    if (count.Step() != SQLITE_ROW) {
        NoteFailure();
        return false;
    }
    nCount = count.ColumnInt(0);
    return true;
}

bool CStoreList::PlaceOfRow(long long nRow, CListRow& place) {
    // Row nRow of the view is the index's row q where q less the deleted
    // rows before it is nRow; each try only moves q on, past deleted rows.
    long long q = nRow;
    for (size_t nTry = 0; nTry <= m_deleted.size() + 1; ++nTry) {
        CStatement select(m_pDb, RowAtIndexSql(m_bAddress));
        select.BindInt(1, q);
        const int nStep = select.Step();
        // Running past the table's end returns false with no failure noted, which lets a caller
        // tell a list that has shrunk from a database error.
        if (nStep != SQLITE_ROW) {
            if (nStep != SQLITE_DONE) {
                NoteFailure();
            }
            return false;
        }
        place = PlaceOf(select);
        const long long nDeleted = DeletedBefore(place);
        const bool bDeleted = m_deletedIds.count(place.nId) != 0;
        if (q - nDeleted == nRow && !bDeleted) {
            return true;
        }
        // Say index rows 1 and 2 are deleted and row 1 of the view is wanted. Position 1 is
        // deleted with none before it, so q becomes 2; that is deleted with one before it, so q
        // becomes 3; there 3 less 2 is 1 and the row is found.
        q = nRow + nDeleted + (bDeleted ? 1 : 0);
    }
    // The tries suffice while m_deleted matches the table. Getting here means that it no longer
    // does, and no failure is noted.
    return false;
}

bool CStoreList::ReadAtOffset(long long nFirst, long long nCount, std::vector<CListRow>& rows) {
    if (m_bFast && nFirst > 0) {
        // Onwards from the row before, found through the index alone.
        CListRow anchor;
        // The filter would have to read each row it skips, whereas the index can be walked without
        // them. Row 0 has no row before it and is read by the plain statement below.
        if (!PlaceOfRow(nFirst - 1, anchor)) {
            return false;
        }
        return ReadFrom(anchor, true, nCount, rows);
    }
    // From whichever end is nearer: an offset walks the rows it skips.
    const bool bFromEnd = nFirst > m_nCount - (nFirst + nCount);
    // Of 1000 rows, 900 to 949 have 50 after them, so they are read in reverse with an offset of
    // 50 rather than 900. Reading from the end relies on an exact count. An estimate occurs just
    // in the fast mode, which has returned above for nFirst over 0 and otherwise starts at the
    // front.
    CStatement select(m_pDb, SelectSql(m_bAddress, "", !bFromEnd, true));
    BindFilter(select);
    select.BindInt(4, nCount);
    select.BindInt(5, bFromEnd ? std::max(0LL, m_nCount - (nFirst + nCount)) : nFirst);
    if (!ReadRowsOf(select, rows)) {
        return false;
    }
    if (bFromEnd) {
        std::reverse(rows.begin(), rows.end());
    }
    return true;
}

// Reads the rows next to the anchor, which is not itself among them. Backwards from row 10, three
// rows come as 9, 8, 7 and are returned as 7, 8, 9. Pass an empty vector, since the reversal turns
// round all that is in it. Fewer rows than asked for is no failure here; the caller compares the
// number.
bool CStoreList::ReadFrom(const CListRow& anchor, bool bForward, long long nCount,
                          std::vector<CListRow>& rows) {
    CStatement select(m_pDb, SelectSql(m_bAddress, After(m_bAddress, bForward, anchor.bKeyNull),
                                       bForward, false));
    BindFilter(select);
    if (m_bAddress && !anchor.bKeyNull) {
        select.BindBlob(2, anchor.key.data(), static_cast<int>(anchor.key.size()));
    }
    select.BindInt(3, anchor.nId);
    select.BindInt(4, nCount);
    if (!ReadRowsOf(select, rows)) {
        return false;
    }
    if (!bForward) {
        std::reverse(rows.begin(), rows.end());
    }
    return true;
}

bool CStoreList::Prefetch(long long nFirst, long long nCount) {
    if (nCount <= 0 || m_nCount == 0) {
        return true;
    }
    // A request beyond the end is moved to the last row instead of being refused, and its length
    // is cut to the rows there are.
    nFirst = std::clamp(nFirst, 0LL, m_nCount - 1);
    nCount = std::min(nCount, m_nCount - nFirst);
    const long long nHave = static_cast<long long>(m_rows.size());
    // The rows asked for are at hand, so nothing is read even if the margin around them is
    // incomplete.
    if (nFirst >= m_nFirst && nFirst + nCount <= m_nFirst + nHave) {
        return true;
    }
    // What to hold afterwards: the rows asked for and a margin each side.
    const long long nWantFirst = std::max(0LL, nFirst - kMargin);
    const long long nWantEnd = std::min(m_nCount, nFirst + nCount + kMargin);
    std::vector<CListRow> rows;
    bool bOk = false;
    if (nHave > 0 && nWantFirst >= m_nFirst && nWantFirst <= m_nFirst + nHave &&
        nWantEnd - (m_nFirst + nHave) <= kWalkLimit) {
        // Onwards from the last row at hand: keep what overlaps.
        rows.assign(m_rows.begin() + (nWantFirst - m_nFirst), m_rows.end());
        // With rows 100 to 199 held and 150 to 249 wanted, the 50 from row 150 are kept and 50 are
        // read after row 199. The number is above 0, since a window that reached nWantEnd would
        // have passed the check above.
        const long long nMore = nWantEnd - (m_nFirst + nHave);
        std::vector<CListRow> more;
        bOk = ReadFrom(m_rows.back(), true, nMore, more);
        // Fewer rows than expected means that the table has changed or that the count was too
        // high, so the window is read again by offset.
        if (bOk && static_cast<long long>(more.size()) == nMore) {
            rows.insert(rows.end(), std::make_move_iterator(more.begin()),
                        std::make_move_iterator(more.end()));
        } else {
            bOk = false;
        }
    } else if (nHave > 0 && nWantEnd <= m_nFirst + nHave && nWantEnd >= m_nFirst &&
               m_nFirst - nWantFirst <= kWalkLimit) {
        // Back from the first row at hand.
        const long long nMore = m_nFirst - nWantFirst;
        // With rows 100 to 199 held and 60 to 159 wanted, 40 are read before row 100 and the first
        // 60 of those held are put after them. They are moved out of m_rows only once the read has
        // succeeded.
        bOk = ReadFrom(m_rows.front(), false, nMore, rows);
        if (bOk && static_cast<long long>(rows.size()) == nMore) {
            rows.insert(rows.end(), std::make_move_iterator(m_rows.begin()),
                        std::make_move_iterator(m_rows.begin() + (nWantEnd - m_nFirst)));
        } else {
            bOk = false;  // keys the sqlite3 shell took away, or a change: by offset
        }
    }
    if (!bOk) {
        // A noted database error ends the attempt; a mere mismatch goes on to the read by offset.
        if (!m_strReadFailure.IsEmpty()) {
            return false;
        }
        rows.clear();
        if (!ReadAtOffset(nWantFirst, nWantEnd - nWantFirst, rows)) {
            return false;
        }
    }
    // The window and its first row change together and only after a complete read, so a failure
    // leaves the old window usable.
    m_rows = std::move(rows);
    m_nFirst = nWantFirst;
    // Another command may have removed rows since the count: the view ends
    // where the rows do until it reloads.
    if (static_cast<long long>(m_rows.size()) < nWantEnd - nWantFirst &&
        m_nFirst + static_cast<long long>(m_rows.size()) < m_nCount) {
        // If rows 60 to 159 were wanted and 30 came, the count becomes 90, and GetRow then refuses
        // the rows beyond.
        m_nCount = m_nFirst + static_cast<long long>(m_rows.size());
    }
    return true;
}

// The pointer leads into the window and holds until the window moves or Show is called again. Null
// means a row out of range or one that could not be read.
const CListRow* CStoreList::GetRow(long long nRow) {
    if (nRow < 0 || nRow >= m_nCount) {
        return nullptr;
    }
    if (nRow < m_nFirst || nRow >= m_nFirst + static_cast<long long>(m_rows.size())) {
        if (!Prefetch(nRow, 1)) {
            return nullptr;
        }
    }
    const long long nAt = nRow - m_nFirst;
    // Prefetch may have succeeded with fewer rows than the count promised, so the row has to be
    // checked for again.
    if (nAt < 0 || nAt >= static_cast<long long>(m_rows.size())) {
        return nullptr;
    }
    return &m_rows[nAt];
}

// Adds the ids to those already in the vector, and leaves there what was read before a failure.
// The window is neither used nor moved.
StoreResult CStoreList::IdsOfRows(long long nFirst, long long nCount, std::vector<long long>& ids,
                                  CString& strError) {
    if (nCount <= 0) {
        return StoreOK;
    }
    CListRow anchor;
    const bool bAfter = m_bFast && nFirst > 0;
    if (bAfter && !PlaceOfRow(nFirst - 1, anchor)) {
        strError = m_strReadFailure.IsEmpty() ? CString("the list has changed; look again")
                                              : m_strReadFailure;
        // The caller has the message now. Left in place, it would keep Prefetch from falling back
        // to a read by offset.
        m_strReadFailure.Empty();
        return StoreFailed;
    }
    CStatement select(m_pDb,
                      bAfter ? IdsAfterSql(m_bAddress, anchor.bKeyNull) : IdsSql(m_bAddress, true));
    BindFilter(select);
    select.BindInt(4, nCount);
    if (bAfter) {
        if (m_bAddress && !anchor.bKeyNull) {
            select.BindBlob(2, anchor.key.data(), static_cast<int>(anchor.key.size()));
        }
        select.BindInt(3, anchor.nId);
    } else {
        select.BindInt(5, nFirst);
    }
    int nStep;
    while ((nStep = select.Step()) == SQLITE_ROW) {
        ids.push_back(select.ColumnInt(0));
    }
    if (nStep != SQLITE_DONE) {
        strError.Format("cannot read the database: %s", sqlite3_errmsg(m_pDb));
        return StoreFailed;
    }
    return StoreOK;
}

// Gives for each id its row number in the view, or -1 when it is not in it; the result has the
// same order and length as ids.
StoreResult CStoreList::RowsOfIds(const std::vector<long long>& ids, std::vector<long long>& rows,
                                  CString& strError) {
    rows.assign(ids.size(), -1);
    if (ids.empty()) {
        return StoreOK;
    }
    // Each id costs a count through the index here, so a long list is cheaper with the single pass
    // below.
    if (m_bFast && ids.size() <= 32) {
        // A few: each one's place counted through the index.
        for (size_t i = 0; i < ids.size(); ++i) {
            CStatement key(m_pDb, KeyOfIdSql(m_bAddress));
            key.BindInt(1, ids[i]);
            const int nStep = key.Step();
            if (nStep == SQLITE_DONE || (nStep == SQLITE_ROW && key.ColumnInt(1) != 0)) {
                continue;  // gone, or deleted
            }
            long long nBefore = 0;
            CListRow place;
            if (nStep == SQLITE_ROW) {
                place.bKeyNull = key.ColumnType(0) == SQLITE_NULL;
                if (!place.bKeyNull) {
                    const auto* p = static_cast<const unsigned char*>(key.ColumnBlob(0));
                    place.key.assign(p, p + key.ColumnBytes(0));
                }
                place.nId = ids[i];
            }
            if (nStep != SQLITE_ROW || !IndexCountBefore(place, nBefore)) {
                strError.Format("cannot read the database: %s", sqlite3_errmsg(m_pDb));
                m_strReadFailure.Empty();
                return StoreFailed;
            }
            // With 7 index rows before it, 2 of them deleted, the record is row 5.
            rows[i] = nBefore - DeletedBefore(place);
        }
        return StoreOK;
    }
    std::unordered_map<long long, size_t> wanted;
    for (size_t i = 0; i < ids.size(); ++i) {
        // A repeated id keeps its first position, so the map's size is the number of different ids
        // and the pass can stop as soon as nFound reaches it.
        wanted.emplace(ids[i], i);
    }
    // One pass over the view's ids: through the index alone when the
    // deleted ones are known.
    CStatement select(m_pDb, m_bFast ? AllIdsSql(m_bAddress) : IdsSql(m_bAddress, false));
    if (!m_bFast) {
        BindFilter(select);
    }
    size_t nFound = 0;
    long long nRow = 0;
    int nStep;
    while (nFound < wanted.size() && (nStep = select.Step()) == SQLITE_ROW) {
        const long long nId = select.ColumnInt(0);
        // Skipped before nRow moves on, because a deleted row takes no number in the view.
        if (m_bFast && m_deletedIds.count(nId) != 0) {
            continue;
        }
        const auto it = wanted.find(nId);
        if (it != wanted.end()) {
            rows[it->second] = nRow;
            ++nFound;
        }
        ++nRow;
    }
    // A pass that stopped early because the last id was found leaves nStep at a row, which is no
    // error; hence the test of nFound first.
    if (nFound < wanted.size() && nStep != SQLITE_DONE) {
        strError.Format("cannot read the database: %s", sqlite3_errmsg(m_pDb));
        return StoreFailed;
    }
    // An id given twice gets its row at each place.
    for (size_t i = 0; i < ids.size(); ++i) {
        // For ids 7, 9, 7 the pass fills the first two places, and the third is copied from the
        // first.
        rows[i] = rows[wanted[ids[i]]];
    }
    return StoreOK;
}

// The number of rows before a row is its own number, counted from 0. The failure is cleared since
// FindPrefix reports the error itself.
bool CStoreList::CountBefore(const CListRow& row, long long& nRow) {
    if (m_bFast) {
        long long nIndex = 0;
        if (!IndexCountBefore(row, nIndex)) {
            m_strReadFailure.Empty();
            return false;
        }
        nRow = nIndex - DeletedBefore(row);
        return true;
    }
    CStatement count(m_pDb, CountSql(m_bAddress, BeforeForCount(m_bAddress, row.bKeyNull)));
    BindFilter(count);
    if (m_bAddress && !row.bKeyNull) {
        count.BindBlob(2, row.key.data(), static_cast<int>(row.key.size()));
    }
    count.BindInt(3, row.nId);
    if (count.Step() != SQLITE_ROW) {
        return false;
    }
    nRow = count.ColumnInt(0);
    return true;
}

StoreResult CStoreList::FindPrefix(const CString& strPrefix, long long nFrom, long long& nRow,
                                   CString& strError) {
    // The result stays -1, with StoreOK, when there are no letters or no row begins with them.
    nRow = -1;
    if (strPrefix.IsEmpty()) {
        return StoreOK;
    }
    // From row 0 the search starts at the beginning anyway, so no row is fetched for it; a row
    // that cannot be had is treated the same way.
    const CListRow* pFrom = nFrom > 0 ? GetRow(nFrom) : nullptr;
    const long long nFromId = pFrom != nullptr ? pFrom->nId : -1;
    std::vector<unsigned char> prefix;
    std::string strPattern;
    if (m_bAddress) {
        std::vector<unsigned char> key;
        NameKeyOf(strPrefix, CString(), CString(), key);
        prefix = PrefixBytes(key);
        // The names that begin with the letters are together in the order:
        // the row searched from when it is one of them, else the first.
        if (pFrom != nullptr && pFrom->key.size() >= prefix.size() &&
            std::equal(prefix.begin(), prefix.end(), pFrom->key.begin())) {
            nRow = nFrom;
            return StoreOK;
        }
    } else {
        std::string strBuffer;
        const CStoredText text =
            ToStoredText(strPrefix.GetString(), strPrefix.GetLength(), strBuffer);
        // The letters are brought into the form the store keeps texts in, as they are compared
        // with the stored memo.
        strPattern = LikePrefix(CString(text.p, text.n));
    }
    std::vector<CListRow> found;
    // A memo's search runs from the row onwards, then from the start.
    for (const bool bFromRow : {nFromId >= 0 && !m_bAddress, false}) {
        CStatement select(m_pDb, PrefixSql(m_bAddress, bFromRow));
        BindFilter(select);
        if (m_bAddress) {
            select.BindBlob(2, prefix.data(), static_cast<int>(prefix.size()));
        } else {
            select.BindLastingString(2, strPattern);
        }
        if (bFromRow) {
            select.BindInt(3, nFromId);
        }
        if (!ReadRowsOf(select, found)) {
            strError = m_strReadFailure;
            m_strReadFailure.Empty();
            return StoreFailed;
        }
        // For an address the first pass is already the one without a starting row, so it ends here
        // after one query. For a memo an empty first pass leads to a second from the top, which
        // makes the search wrap round.
        if (!found.empty() || !bFromRow) {
            break;
        }
    }
    if (found.empty()) {
        return StoreOK;
    }
    const CListRow& row = found.front();
    if (m_bAddress && (row.key.size() < prefix.size() ||
                       !std::equal(prefix.begin(), prefix.end(), row.key.begin()))) {
        return StoreOK;  // the first name after the letters does not begin with them
    }
    if (!CountBefore(row, nRow)) {
        nRow = -1;
        strError.Format("cannot read the database: %s", sqlite3_errmsg(m_pDb));
        return StoreFailed;
    }
    return StoreOK;
}

// SQLite changes this number when another connection commits, not for commits on this one. The new
// number is stored at once, so a change is reported a single time, and a first call with no
// earlier number returns false.
bool CStoreList::HasChanged() {
    CStatement version(m_pDb, "PRAGMA data_version");
    if (version.Step() != SQLITE_ROW) {
        return false;
    }
    const long long nVersion = version.ColumnInt(0);
    const bool bChanged = m_nDataVersion >= 0 && nVersion != m_nDataVersion;
    m_nDataVersion = nVersion;
    return bChanged;
}

// Flags all the ids or none. The window, the count and the deleted rows held are not updated, so
// the view has to be set up again with Show before its row numbers are right.
StoreResult CStoreList::FlagDeleted(const std::vector<long long>& ids, int& nDeleted,
                                    CString& strError) {
    nDeleted = 0;
    char* pszMessage = nullptr;
    // Taking the write lock at the start makes a busy database show here, before a row has been
    // touched.
    if (sqlite3_exec(m_pDb, "BEGIN IMMEDIATE", nullptr, nullptr, &pszMessage) != SQLITE_OK) {
        strError.Format("cannot delete the records: %s",
                        pszMessage != nullptr ? pszMessage : sqlite3_errmsg(m_pDb));
        sqlite3_free(pszMessage);
        return StoreFailed;
    }
    bool bOk = true;
    {
        // The block ends the statement's life before the commit or the rollback.
        CStatement update(m_pDb, FlagDeletedSql(m_bAddress));
        for (const long long nId : ids) {
            update.BindInt(1, nId);
            if (update.Step() != SQLITE_DONE) {
                bOk = false;
                break;
            }
            // Adds 1 for a row newly flagged and 0 for an id that is gone, flagged already or
            // given twice.
            nDeleted += sqlite3_changes(m_pDb);
            update.Reset();
        }
        if (!bOk) {
            // The message is fetched before the rollback, which would replace it with its own.
            strError.Format("cannot delete the records: %s", sqlite3_errmsg(m_pDb));
        }
    }
    if (bOk && sqlite3_exec(m_pDb, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        strError.Format("cannot delete the records: %s", sqlite3_errmsg(m_pDb));
        bOk = false;
    }
    if (!bOk) {
        // A failed commit can leave the transaction open, so it is rolled back too; the count
        // returns to 0 because no row stays flagged.
        sqlite3_exec(m_pDb, "ROLLBACK", nullptr, nullptr, nullptr);
        nDeleted = 0;
        return StoreFailed;
    }
    HasChanged();  // our own commit does not change what the view must show twice
    return StoreOK;
}

// Gives 0 for a log without imports, so a caller can compare the number from before and after an
// import.
StoreResult CStoreList::LastImportId(long long& nImport, CString& strError) {
    CStatement last(m_pDb, kLastImportSql);
    if (last.Step() != SQLITE_ROW) {
        strError.Format("cannot read the import log: %s", sqlite3_errmsg(m_pDb));
        return StoreFailed;
    }
    nImport = last.ColumnInt(0);
    return StoreOK;
}

// Adds the ids to the vector in the order of the import's parts. An import that is not in the log
// adds none and still returns StoreOK.
StoreResult CStoreList::IdsOfImport(long long nImport, std::vector<long long>& ids,
                                    CString& strError) {
    CStatement select(m_pDb, kImportIdsSql);
    select.BindInt(1, nImport);
    int nStep;
    while ((nStep = select.Step()) == SQLITE_ROW) {
        ids.push_back(select.ColumnInt(0));
    }
    if (nStep != SQLITE_DONE) {
        strError.Format("cannot read the import log: %s", sqlite3_errmsg(m_pDb));
        return StoreFailed;
    }
    return StoreOK;
}
