// CStoreList: the main window's view of one record table, read from the
// store a page at a time. The rows are the records that are not deleted (of
// one category, or of all), in the table's order: addresses by the stored
// name key (app/store/StoreNameKey.h), memos by id. Nothing holds the whole
// table: the list keeps the rows on view and a little around them, read by
// keyset (the row after or before a row at hand, through the order's index)
// when the view moves by pages, and by offset only for a jump (a scroll
// thumb, End).
//
// It also answers the type-ahead (the first row whose name starts with the
// letters typed), the ids of a run of rows (for an export of the selection),
// whether another connection has changed the file since the last look
// (SQLite's data_version), and flags records deleted, as the store keeps a
// deletion.
//
// Every statement of the list is in StoreList.cpp, bound, never built from
// values. The list borrows the store, which must stay open while it lives;
// it reads outside any transaction of the store's (each statement sees the
// file as it is then). One thread.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "app/store/Store.h"
#include "platform/base/CString.h"

namespace store_detail {
class CStatement;
}

// One row of the list: its record's id, its order key (the name key of an
// address, empty for a memo), and the texts of its columns in the host's
// code page (ListHeadings' order).
struct CListRow {
    long long nId = 0;
    bool bKeyNull = false;  // an address whose key the sqlite3 shell took away
    std::vector<unsigned char> key;
    std::vector<CString> cells;
    int nCategory = 0;
    bool bPrivate = false;
};

class CStoreList {
public:
    // The rows CStoreList keeps around the view beyond the rows asked for.
    static constexpr int kMargin = 64;
    // How far past the rows at hand a read still walks the index instead of
    // jumping by offset.
    static constexpr int kWalkLimit = 4096;
    // The most deleted records the fast paths hold the places of.
    static constexpr size_t kMaxDeletedHeld = 100000;

    explicit CStoreList(CStore& store);
    ~CStoreList();
    CStoreList(const CStoreList&) = delete;
    CStoreList& operator=(const CStoreList&) = delete;

    // The column headings of a table's list: Last Name, First Name, Company,
    // Phone, Category, Private for addresses; Memo, Category, Private for memos.
    static std::vector<CString> ListHeadings(bool bAddress);

    // Shows the address table (bAddress) or the memo table, of category
    // nCategory (0 to 15) or of all (-1): reads the categories, the phone
    // labels and the count, and forgets the rows at hand. Returns StoreOK,
    // or StoreFailed with the reason in strError.
    // With bEstimate the count of a view of every category is the highest
    // id less the deleted rows, which costs nothing and is exact unless
    // records were removed (undo): the first paint need not wait for the
    // count of a large table; Count makes it exact.
    StoreResult Show(bool bAddress, int nCategory, CString& strError, bool bEstimate = false);
    // Counts the view's rows. Returns StoreOK, or StoreFailed with the
    // reason in strError.
    StoreResult Count(CString& strError);
    bool IsCountEstimated() const { return m_bCountEstimated; }
    // Show again with the same table and category, after a change.
    StoreResult Reload(CString& strError) { return Show(m_bAddress, m_nCategory, strError); }
    bool IsAddress() const { return m_bAddress; }
    int GetCategory() const { return m_nCategory; }

    // The rows of the view, as Show or Reload counted them.
    long long GetCount() const { return m_nCount; }

    // The name of category nIndex of the table on view ("Unfiled" for 0),
    // empty for an index the table does not use.
    CString CategoryName(int nIndex) const;

    // Row nRow (0 to GetCount() - 1), reading the rows around it when they
    // are not at hand. Returns null for a row out of range or when the read
    // failed (GetReadFailure says why). The pointer stays valid until the
    // next call of GetRow, Show or Reload.
    const CListRow* GetRow(long long nRow);
    // Makes rows nFirst to nFirst + nCount - 1 (and the margin around) be at
    // hand, for a view about to paint them. Returns false when a read failed.
    bool Prefetch(long long nFirst, long long nCount);

    // The ids of rows nFirst to nFirst + nCount - 1, appended to ids in list
    // order. Returns StoreOK, or StoreFailed with the reason in strError.
    StoreResult IdsOfRows(long long nFirst, long long nCount, std::vector<long long>& ids,
                          CString& strError);
    // The row of each id of ids (sorted or not), -1 for one the view does not
    // hold, by one pass over the view's ids. Returns StoreOK or StoreFailed.
    StoreResult RowsOfIds(const std::vector<long long>& ids, std::vector<long long>& rows,
                          CString& strError);

    // The first row from nFrom on (wrapping to the start) whose name (an
    // address's last name, a memo's first line) starts with strPrefix,
    // compared as the order compares (without case). Returns StoreOK with
    // the row in nRow, or -1 when none does; StoreFailed with the reason in
    // strError.
    StoreResult FindPrefix(const CString& strPrefix, long long nFrom, long long& nRow,
                           CString& strError);

    // Whether another connection has committed to the file since the last
    // call (or since Show). A failure to ask counts as no change.
    bool HasChanged();

    // Flags the records of ids deleted, in one write transaction (waiting
    // for another command's write lock as the store's saves do). nDeleted
    // receives how many were flagged now. Returns StoreOK; StoreFailed with
    // the reason in strError and nothing flagged.
    StoreResult FlagDeleted(const std::vector<long long>& ids, int& nDeleted, CString& strError);

    // The newest import of the log (0 when there is none), and the records
    // an import added, for selecting what an import brought. Each returns
    // StoreOK, or StoreFailed with the reason in strError.
    StoreResult LastImportId(long long& nImport, CString& strError);
    StoreResult IdsOfImport(long long nImport, std::vector<long long>& ids, CString& strError);

    // Why the last GetRow or Prefetch failed; empty when none did.
    const CString& GetReadFailure() const { return m_strReadFailure; }

private:
    // Reads nCount rows from offset nFirst of the order into rows.
    bool ReadAtOffset(long long nFirst, long long nCount, std::vector<CListRow>& rows);
    // Reads up to nCount rows after (bForward) or before the row at hand
    // anchor, in list order.
    bool ReadFrom(const CListRow& anchor, bool bForward, long long nCount,
                  std::vector<CListRow>& rows);
    // The 0-based row of a row at hand, counting the rows before it.
    bool CountBefore(const CListRow& row, long long& nRow);
    // The fast paths (m_bFast: a view of every category whose deleted rows
    // are at hand): the deleted rows that come before a place in the order;
    // the place (key and id, no cells) of view row nRow; the rows of the
    // index before a place, deleted ones included. Each false on a failure.
    long long DeletedBefore(const CListRow& place) const;
    bool PlaceOfRow(long long nRow, CListRow& place);
    bool IndexCountBefore(const CListRow& place, long long& nCount);
    // Reads the deleted rows' places for the fast paths; false when there
    // are too many to hold (the view then reads row by row).
    bool ReadDeleted();
    // Binds the category of the view (?1).
    void BindFilter(store_detail::CStatement& statement) const;
    // Steps statement to its end, each row into rows. Returns false when a
    // step failed (GetReadFailure says why).
    bool ReadRowsOf(store_detail::CStatement& statement, std::vector<CListRow>& rows);
    void NoteFailure();
    StoreResult ReadLabels(CString& strError);

    CStore& m_store;
    sqlite3* m_pDb;
    bool m_bAddress = true;
    int m_nCategory = -1;
    long long m_nCount = 0;
    bool m_bCountEstimated = false;
    long long m_nDataVersion = -1;
    std::vector<CString> m_categories;   // by index; empty for none
    std::vector<CString> m_phoneLabels;  // by label id
    bool m_bFast = false;
    std::vector<CListRow> m_deleted;  // the deleted rows' places, in the order
    std::unordered_set<long long> m_deletedIds;
    // The rows at hand: rows m_nFirst to m_nFirst + m_rows.size() - 1.
    long long m_nFirst = 0;
    std::vector<CListRow> m_rows;
    CString m_strReadFailure;
};
