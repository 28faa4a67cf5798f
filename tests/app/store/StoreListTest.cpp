// The main window's paging reader: whatever way the view moves (row by row,
// a page at a time either way, jumps, the end), it must give the rows in the
// order 'ferry list' gives them, each once; the category filter, the
// type-ahead, another command's changes and deletions must hold to the same
// order. The databases are made by the built ferry command.
#include "app/store/StoreList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Resource.h"
#include "resources/EnglishResources.h"
#include "tests/app/FerryRunner.h"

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

class StoreListTest : public CFerryTest {
protected:
    // Imports nCount address records (every third in Business, one in seven
    // private) with last names that do not come in id order.
    void ImportAddresses(int nCount, const std::string& strName = "people.csv") {
        std::string strCsv = "Last Name,First Name,Company,Work,Category,Private\n";
        for (int i = 0; i < nCount; ++i) {
            char szLine[160];
            snprintf(szLine, sizeof szLine, "%s%03d,First%d,Co %d,555-%04d,%s,%d\n",
                     i % 2 == 0 ? "Zeta" : "alpha", (i * 37) % nCount, i, i, i,
                     i % 3 == 0 ? "Business" : "", i % 7 == 0 ? 1 : 0);
            strCsv += szLine;
        }
        const CRunResult result =
            RunDb({"import", WriteFile(strName, strCsv), "--yes", "--category", "all"});
        ASSERT_EQ(result.nStatus, 0) << result.strErr;
    }

    void Open() {
        EnsureResources();
        CString strError;
        ASSERT_EQ(m_store.Open(Db().c_str(), false, strError), StoreOK) << strError.GetString();
        m_pList = std::make_unique<CStoreList>(m_store);
    }

    // The ids 'ferry list --tsv' gives, in its order.
    std::vector<long long> ListedIds(const char* pszTable = "address") {
        std::vector<long long> ids;
        const auto rows = ListTsv(pszTable);
        for (size_t i = 1; i < rows.size(); ++i) {
            ids.push_back(std::stoll(rows[i][0]));
        }
        return ids;
    }

    long long IdOf(long long nRow) {
        const CListRow* pRow = m_pList->GetRow(nRow);
        EXPECT_NE(pRow, nullptr) << "row " << nRow << ": " << m_pList->GetReadFailure().GetString();
        return pRow != nullptr ? pRow->nId : -1;
    }

    CStore m_store;
    std::unique_ptr<CStoreList> m_pList;
};

// Each way of moving through a list of 1,000 rows reads every row at its
// place: the ids equal the listing's wherever the reads come from (the
// rows at hand, the index onwards or back, an offset from either end).
TEST_F(StoreListTest, EveryWayThroughTheListGivesTheListingsOrder) {
    ImportAddresses(1000);
    Open();
    CString strError;
    // Before and after deleting records here and there (the first and the
    // last among them), which the reads must step over.
    for (const bool bDeleted : {false, true}) {
        SCOPED_TRACE(bDeleted ? "some deleted" : "none deleted");
        if (bDeleted) {
            ASSERT_EQ(m_pList->Show(true, -1, strError), StoreOK);
            std::vector<long long> doomed = {IdOf(0), IdOf(999)};
            for (long long i = 7; i < 1000; i += 23) {
                doomed.push_back(IdOf(i));
            }
            int nDeleted = 0;
            ASSERT_EQ(m_pList->FlagDeleted(doomed, nDeleted, strError), StoreOK);
            ASSERT_EQ(nDeleted, static_cast<int>(doomed.size()));
        }
        const std::vector<long long> expected = ListedIds();
        const long long nCount = static_cast<long long>(expected.size());
        ASSERT_EQ(m_pList->Show(true, -1, strError), StoreOK) << strError.GetString();
        ASSERT_EQ(m_pList->GetCount(), nCount);

        struct CWalk {
            const char* pszName;
            std::vector<long long> rows;
        };
        std::vector<CWalk> walks = {{"row by row", {}},
                                    {"backwards", {}},
                                    {"by pages", {}},
                                    {"pages back", {}},
                                    {"jumps", {}}};
        for (long long i = 0; i < nCount; ++i) {
            walks[0].rows.push_back(i);
            walks[1].rows.push_back(nCount - 1 - i);
        }
        for (long long i = 0; i < nCount; i += 25) {
            walks[2].rows.push_back(i);
        }
        for (long long i = nCount - 1; i >= 0; i -= 25) {
            walks[3].rows.push_back(i);
        }
        walks[4].rows = {500, 0, nCount - 1, 1, nCount - 2, 250, 251, 249, 750, 0, 130, 870};
        for (const CWalk& walk : walks) {
            ASSERT_EQ(m_pList->Reload(strError), StoreOK);
            for (const long long nRow : walk.rows) {
                ASSERT_EQ(IdOf(nRow), expected[nRow]) << walk.pszName << ", row " << nRow;
            }
        }
        std::vector<long long> ids;
        ASSERT_EQ(m_pList->IdsOfRows(0, nCount, ids, strError), StoreOK);
        EXPECT_EQ(ids, expected);
        ids.clear();
        ASSERT_EQ(m_pList->IdsOfRows(nCount - 10, 50, ids, strError), StoreOK);
        EXPECT_EQ(ids, std::vector<long long>(expected.end() - 10, expected.end()));
        ids.clear();
        ASSERT_EQ(m_pList->IdsOfRows(400, 3, ids, strError), StoreOK);
        EXPECT_EQ(ids, std::vector<long long>(expected.begin() + 400, expected.begin() + 403));
        // The rows of ids, a few (each counted) and many (one pass), and of
        // ids the view does not hold.
        for (const size_t nIds : {size_t{5}, size_t{200}}) {
            std::vector<long long> wanted;
            std::vector<long long> want;
            for (size_t i = 0; i < nIds; ++i) {
                const long long nRow = static_cast<long long>((i * 379) % expected.size());
                wanted.push_back(expected[nRow]);
                want.push_back(nRow);
            }
            wanted.push_back(123456);
            want.push_back(-1);
            std::vector<long long> rows;
            ASSERT_EQ(m_pList->RowsOfIds(wanted, rows, strError), StoreOK);
            EXPECT_EQ(rows, want) << nIds << " ids";
        }
        EXPECT_EQ(m_pList->GetRow(nCount), nullptr);
        EXPECT_EQ(m_pList->GetRow(-1), nullptr);
    }
}

TEST_F(StoreListTest, RowsShowTheColumnsAndTheCategoryFilterKeepsTheOrder) {
    ImportAddresses(30);
    Open();
    CString strError;
    ASSERT_EQ(m_pList->Show(true, 1, strError), StoreOK) << strError.GetString();
    EXPECT_EQ(m_pList->GetCount(), 10);  // every third of 30 is in Business
    std::vector<long long> business;
    const auto rows = ListTsv();
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i][1] == "Business") {
            business.push_back(std::stoll(rows[i][0]));
        }
    }
    for (long long i = 0; i < m_pList->GetCount(); ++i) {
        ASSERT_EQ(IdOf(i), business[i]) << i;
        EXPECT_EQ(m_pList->GetRow(i)->cells[4], "Business");
    }
    ASSERT_EQ(m_pList->Show(true, -1, strError), StoreOK);
    const CListRow* pRow = m_pList->GetRow(0);
    ASSERT_NE(pRow, nullptr);
    // alpha001 (row 13 of the file) comes first, the 15 alpha names before Zeta000 (row 0).
    ASSERT_EQ(pRow->cells.size(), CStoreList::ListHeadings(true).size());
    EXPECT_EQ(pRow->cells, (std::vector<CString>{"alpha001", "First13", "Co 13", "Work: 555-0013",
                                                 "Unfiled", ""}));
    pRow = m_pList->GetRow(15);
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(pRow->cells, (std::vector<CString>{"Zeta000", "First0", "Co 0", "Work: 555-0000",
                                                 "Business", "Yes"}));
    ASSERT_EQ(m_pList->Show(true, 3, strError), StoreOK);  // QuickList: nobody
    EXPECT_EQ(m_pList->GetCount(), 0);
    EXPECT_EQ(m_pList->GetRow(0), nullptr);
}

// The type-ahead finds the first name in the order that begins with the
// letters, without regard to case; letters no name begins with find none.
TEST_F(StoreListTest, TypeAheadFindsTheFirstNameBeginningWithTheLetters) {
    ImportAddresses(40);
    Open();
    CString strError;
    ASSERT_EQ(m_pList->Show(true, -1, strError), StoreOK);
    struct {
        const char* pszTyped;
        const char* pszFound;  // null: none
    } const cases[] = {
        // The alpha names are the odd numbers, the Zeta names the even ones.
        {"a", "alpha001"},      {"ALPHA01", "alpha011"},  {"z", "Zeta000"},
        {"zeta03", "Zeta030"},  {"Zeta039", nullptr},     {"b", nullptr},
        {"alpha0001", nullptr}, {"alpha039", "alpha039"},
    };
    // A search from a row: that row when its name begins with the letters,
    // else the first such row, wrapping past the end.
    long long nAlpha = -1;
    ASSERT_EQ(m_pList->FindPrefix("alpha", 0, nAlpha, strError), StoreOK);
    long long nFound = -1;
    ASSERT_EQ(m_pList->FindPrefix("alpha", nAlpha + 3, nFound, strError), StoreOK);
    EXPECT_EQ(nFound, nAlpha + 3);
    ASSERT_EQ(m_pList->FindPrefix("alpha", m_pList->GetCount() - 1, nFound, strError), StoreOK);
    EXPECT_EQ(nFound, nAlpha) << "from a Zeta row it wraps";
    for (const auto& c : cases) {
        long long nRow = -2;
        ASSERT_EQ(m_pList->FindPrefix(c.pszTyped, 0, nRow, strError), StoreOK)
            << strError.GetString();
        if (c.pszFound == nullptr) {
            EXPECT_EQ(nRow, -1) << c.pszTyped;
            continue;
        }
        ASSERT_GE(nRow, 0) << c.pszTyped;
        EXPECT_EQ(m_pList->GetRow(nRow)->cells[0], c.pszFound) << c.pszTyped;
        if (nRow > 0) {
            EXPECT_NE(m_pList->GetRow(nRow - 1)
                          ->cells[0]
                          .Left(static_cast<int>(strlen(c.pszTyped)))
                          .CompareNoCase(c.pszTyped),
                      0)
                << c.pszTyped << ": an earlier row begins with it too";
        }
    }
}

// Another command's import shows as a change; after the reload the rows of
// the records selected before are found again, and a deleted one is not.
TEST_F(StoreListTest, AnotherCommandsChangesAreSeenAndTheSelectionFollowsItsRecords) {
    ImportAddresses(20);
    Open();
    CString strError;
    ASSERT_EQ(m_pList->Show(true, -1, strError), StoreOK);
    EXPECT_FALSE(m_pList->HasChanged());
    std::vector<long long> selected = {IdOf(3), IdOf(10), IdOf(19)};
    ASSERT_EQ(RunDb({"import", WriteFile("more.csv", "Aaron,,Abe\nZzz,,Zed\n"), "--yes"}).nStatus,
              0);
    EXPECT_TRUE(m_pList->HasChanged());
    EXPECT_FALSE(m_pList->HasChanged()) << "once per change";
    // What that import brought, to select.
    long long nImport = 0;
    ASSERT_EQ(m_pList->LastImportId(nImport, strError), StoreOK);
    EXPECT_EQ(nImport, 2);
    std::vector<long long> brought;
    ASSERT_EQ(m_pList->IdsOfImport(nImport, brought, strError), StoreOK);
    EXPECT_EQ(brought, (std::vector<long long>{21, 22}));
    ASSERT_EQ(m_pList->Reload(strError), StoreOK);
    EXPECT_EQ(m_pList->GetCount(), 22);
    std::vector<long long> rows;
    ASSERT_EQ(m_pList->RowsOfIds(selected, rows, strError), StoreOK);
    // Aaron comes first and Zzz after the Zeta rows, so each moved down one.
    EXPECT_EQ(rows, (std::vector<long long>{4, 11, 20}));

    int nDeleted = 0;
    ASSERT_EQ(m_pList->FlagDeleted({selected[1], 9999}, nDeleted, strError), StoreOK)
        << strError.GetString();
    EXPECT_EQ(nDeleted, 1);
    EXPECT_FALSE(m_pList->HasChanged()) << "our own change is no other command's";
    ASSERT_EQ(m_pList->Reload(strError), StoreOK);
    EXPECT_EQ(m_pList->GetCount(), 21);
    ASSERT_EQ(m_pList->RowsOfIds(selected, rows, strError), StoreOK);
    EXPECT_EQ(rows, (std::vector<long long>{4, -1, 19}));
    // The listing leaves it out too, and the import that added it cannot be
    // taken back any more.
    EXPECT_EQ(ListedIds().size(), 21u);
    const CRunResult undo = RunDb({"undo", "1"});
    EXPECT_EQ(undo.nStatus, 1);
    EXPECT_NE(undo.strErr.find("has been deleted since"), std::string::npos) << undo.strErr;
}

// A record whose key the sqlite3 shell took away (its names edited there)
// is listed first, as SQLite orders NULL, and reached from either side.
TEST_F(StoreListTest, ARecordWithoutItsKeyIsStillListed) {
    if (!HaveSqliteShell()) {
        GTEST_SKIP() << "no sqlite3 shell";
    }
    ImportAddresses(300);
    ASSERT_TRUE(Sql(Db(), "UPDATE address_record SET last_name = 'Mm' WHERE id IN (5, 6)"));
    // The next ferry to open the file makes the keys again: open it read-only
    // for the moment by holding the write lock elsewhere is not possible
    // here, so take the keys away after our own open.
    Open();
    ASSERT_TRUE(Sql(Db(), "UPDATE address_record SET name_key = NULL WHERE id IN (5, 6)"));
    CString strError;
    ASSERT_EQ(m_pList->Show(true, -1, strError), StoreOK);
    ASSERT_EQ(m_pList->GetCount(), 300);
    std::vector<long long> forward;
    for (long long i = 0; i < 300; ++i) {
        forward.push_back(IdOf(i));
    }
    EXPECT_EQ(forward[0], 5);
    EXPECT_EQ(forward[1], 6);
    ASSERT_EQ(m_pList->Reload(strError), StoreOK);
    std::vector<long long> backward(300);
    for (long long i = 299; i >= 0; --i) {
        backward[i] = IdOf(i);
    }
    EXPECT_EQ(backward, forward);
}

TEST_F(StoreListTest, MemosAreListedByTheirFirstLineInIdOrder) {
    const CRunResult result = RunDb(
        {"import", WriteFile("memos.csv", "\"Shopping\r\nmilk\",,0\n\"50% off\",,1\nbeta,,0\n"),
         "--table", "memo", "--type", "csv", "--yes", "--header", "no"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    Open();
    CString strError;
    ASSERT_EQ(m_pList->Show(false, -1, strError), StoreOK);
    ASSERT_EQ(m_pList->GetCount(), 3);
    EXPECT_EQ(m_pList->GetRow(0)->cells[0], "Shopping");
    EXPECT_EQ(m_pList->GetRow(1)->cells[0], "50% off");
    EXPECT_EQ(m_pList->GetRow(2)->cells[0], "beta");
    long long nRow = -2;
    ASSERT_EQ(m_pList->FindPrefix("SHOP", 0, nRow, strError), StoreOK);
    EXPECT_EQ(nRow, 0);
    ASSERT_EQ(m_pList->FindPrefix("50%", 0, nRow, strError), StoreOK);
    EXPECT_EQ(nRow, 1);
    ASSERT_EQ(m_pList->FindPrefix("5_", 0, nRow, strError), StoreOK);
    EXPECT_EQ(nRow, -1) << "a LIKE wildcard typed is a letter";
    ASSERT_EQ(m_pList->FindPrefix("B", 0, nRow, strError), StoreOK);
    EXPECT_EQ(nRow, 2);
    // From a later row onwards, then again from the start.
    ASSERT_EQ(m_pList->FindPrefix("s", 1, nRow, strError), StoreOK);
    EXPECT_EQ(nRow, 0) << "wraps";
    ASSERT_EQ(m_pList->FindPrefix("b", 2, nRow, strError), StoreOK);
    EXPECT_EQ(nRow, 2);
}

}  // namespace

namespace {

// The count a first paint takes without waiting: exact while no record was
// removed, never short, and made exact by Count.
TEST_F(StoreListTest, TheEstimatedCountIsNeverShortAndCountMakesItExact) {
    ImportAddresses(20);
    ASSERT_EQ(RunDb({"import", WriteFile("more.csv", "Aaron,,Abe\nZzz,,Zed\n"), "--yes"}).nStatus,
              0);
    ASSERT_EQ(RunDb({"import", WriteFile("last.csv", "Last,,Lou\n"), "--yes"}).nStatus, 0);
    Open();
    CString strError;
    ASSERT_EQ(m_pList->Show(true, -1, strError, true), StoreOK);
    EXPECT_TRUE(m_pList->IsCountEstimated());
    EXPECT_EQ(m_pList->GetCount(), 23);
    int nDeleted = 0;
    ASSERT_EQ(m_pList->FlagDeleted({IdOf(5)}, nDeleted, strError), StoreOK);
    ASSERT_EQ(RunDb({"undo", "2"}).nStatus, 0);  // ids 21 and 22 are gone, 23 stays
    ASSERT_EQ(m_pList->Show(true, -1, strError, true), StoreOK);
    EXPECT_EQ(m_pList->GetCount(), 22) << "23 ids less the deleted one";
    ASSERT_EQ(m_pList->Count(strError), StoreOK);
    EXPECT_FALSE(m_pList->IsCountEstimated());
    EXPECT_EQ(m_pList->GetCount(), 20);
    ASSERT_EQ(m_pList->Show(true, 1, strError, true), StoreOK);
    EXPECT_FALSE(m_pList->IsCountEstimated()) << "a category's view counts";
}

}  // namespace
