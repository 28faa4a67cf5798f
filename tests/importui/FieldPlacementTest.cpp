/*
 * Checks how import fields, which carry their wanted column in m_nSortPosition, are laid out as
 * rows, and that turning the rows back into columns gives the same layout again. A CFieldSet owns
 * the fields and hands raw pointers to PlaceFieldRows; the answer is translated to indices so that
 * the case table can state it in plain numbers. Fixed cases pin the rules, random columns check
 * that no field is lost or doubled, and the last test goes through the overload that takes an
 * engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <vector>

#include "import/DeviceMaps.h"
#include "import/GetImportFields.h"
#include "importui/FieldPlacement.h"
#include "tests/support/TestSupport.h"

namespace {

// Fields with the given columns, and the rows placed for them written as
// field indices (-1 for an empty row).
struct CFieldSet {
    // The fields are allocated one by one so that their addresses stay put while both vectors
    // grow. Index i in a result therefore stands for columns[i].
    explicit CFieldSet(const std::vector<int>& columns) {
        for (int nColumn : columns) {
            auto pField = std::make_unique<ImportFlds>();
            pField->m_nSortPosition = nColumn;
            pointers.push_back(pField.get());
            owned.push_back(std::move(pField));
        }
    }
    std::vector<int> Place(int nMaxRows = kFieldPlacementMaxRows) const {
        return Indices(
            PlaceFieldRows(pointers.data(), static_cast<int>(pointers.size()), nMaxRows));
    }
    // A null row equals none of the pointers and so stays -1; a pointer from outside this set
    // would read the same way.
    std::vector<int> Indices(const std::vector<ImportFlds*>& rows) const {
        std::vector<int> result;
        for (ImportFlds* pRow : rows) {
            int nIndex = -1;
            for (size_t i = 0; i < pointers.size(); ++i) {
                if (pointers[i] == pRow) {
                    nIndex = static_cast<int>(i);
                }
            }
            result.push_back(nIndex);
        }
        return result;
    }
    // Keeps the fields alive; pointers only borrows them, in the same order.
    std::vector<std::unique_ptr<ImportFlds>> owned;
    std::vector<ImportFlds*> pointers;
};

// rows lists, for each expected row, the index of its field in columns. Columns {2, 0, 1} give {1,
// 2, 0}, because field 1 wants row 0, field 2 row 1 and field 0 row 2.
struct PlacementCase {
    const char* pszName;
    std::vector<int> columns;
    int nMaxRows;
    std::vector<int> rows;
};

TEST(FieldPlacementTest, PlacesFieldsByColumnAndKeepsEveryFieldOnce) {
    const int M = kFieldPlacementMaxRows;
    // In the case with limit 6, field 3 takes row 0 and field 0 row 5. Field 1 is negative, field
    // 2 finds row 5 taken and field 4 wants row 7, past the limit, so these three follow in rows
    // 6, 7 and 8.
    const PlacementCase cases[] = {
        {"table order", {0, 1, 2}, M, {0, 1, 2}},
        {"rearranged", {2, 0, 1}, M, {1, 2, 0}},
        {"gap shows empty rows", {0, 4, 1}, M, {0, 2, -1, -1, 1}},
        {"every field below a gap", {3, 4}, M, {-1, -1, -1, 0, 1}},
        {"duplicate: first in array keeps the row", {1, 1, 0}, M, {2, 0, 1}},
        {"all on one column", {0, 0, 0}, M, {0, 1, 2}},
        {"negative column appended", {-1, 0, 2}, M, {1, -1, 2, 0}},
        {"all negative", {-5, -1}, M, {0, 1}},
        {"int max column appended", {2147483647, 0}, M, {1, 0}},
        {"int min column appended", {-2147483647 - 1, 0}, M, {1, 0}},
        {"last row inside the limit", {9, 0}, 10, {1, -1, -1, -1, -1, -1, -1, -1, -1, 0}},
        {"first row past the limit", {10, 0}, 10, {1, 0}},
        {"extras after the last placed row, in array order",
         {5, -1, 5, 0, 7},
         6,
         {3, -1, -1, -1, -1, 0, 1, 2, 4}},
        {"limit below one counts as one", {0, 1}, 0, {0, 1}},
        {"no fields", {}, M, {}},
    };
    for (const PlacementCase& c : cases) {
        CFieldSet set(c.columns);
        EXPECT_EQ(set.Place(c.nMaxRows), c.rows) << c.pszName;
    }
}

TEST(FieldPlacementTest, RandomCorruptColumnsNeverLoseAField) {
    std::mt19937 random(20240601);
    // The range reaches past both ends of the limit of 32 used below, so negative and too large
    // columns turn up beside duplicates.
    std::uniform_int_distribution<int> column(-3, 40);
    for (int nRound = 0; nRound < 500; ++nRound) {
        // The sizes run from 1 to 24 and start again: round 23 has 24 fields, round 24 has one.
        std::vector<int> columns(1 + nRound % 24);
        for (int& n : columns) {
            n = column(random);
        }
        CFieldSet set(columns);
        const std::vector<ImportFlds*> rows =
            PlaceFieldRows(set.pointers.data(), static_cast<int>(columns.size()), 32);
        // A multiset, because a plain set would hide a field placed twice.
        std::multiset<ImportFlds*> seen;
        for (ImportFlds* p : rows) {
            if (p != nullptr) {
                seen.insert(p);
            }
        }
        for (ImportFlds* p : set.pointers) {
            EXPECT_EQ(seen.count(p), 1u);
        }
        EXPECT_EQ(seen.size(), set.pointers.size());
        // A field that kept its row stands where its column says.
        for (size_t i = 0; i < rows.size(); ++i) {
            // A column inside the limit is refused only when an earlier field holds it, so that
            // row exists and is not null when it is read below.
            if (rows[i] != nullptr && rows[i]->m_nSortPosition >= 0 &&
                rows[i]->m_nSortPosition < 32 && rows[i]->m_nSortPosition != static_cast<int>(i)) {
                // Only a later holder of a taken column may stand elsewhere.
                ImportFlds* pOwner = rows[rows[i]->m_nSortPosition];
                EXPECT_NE(pOwner, rows[i]);
                EXPECT_EQ(pOwner->m_nSortPosition, rows[i]->m_nSortPosition);
            }
        }
    }
}

TEST(FieldPlacementTest, OkTurnsRowsIntoDistinctColumnsThatPlaceTheSameAgain) {
    // Field 3 takes row 1 and field 0 row 4; fields 1, 2 and 4 are appended in rows 5 to 7. The
    // columns written back are then 4, 5, 6, 1 and 7, with no two alike.
    CFieldSet set({4, 4, -2, 1, 2147483647});
    const std::vector<ImportFlds*> rows = PlaceFieldRows(set.pointers.data(), 5, 100);
    SetColumnsFromRows(rows);
    std::set<int> columns;
    for (ImportFlds* p : set.pointers) {
        columns.insert(p->m_nSortPosition);
    }
    EXPECT_EQ(columns.size(), 5u);
    EXPECT_EQ(PlaceFieldRows(set.pointers.data(), 5, 100), rows);
    // The gap above the field in row 4 survives: rows 0, 2 and 3 stay empty.
    EXPECT_EQ(set.Indices(rows), (std::vector<int>{-1, 3, -1, -1, 0, 1, 2, 4}));
}

TEST(FieldPlacementTest, EngineOverloadUsesTheEnginesFieldsInArrayOrder) {
    CGetImportFields engine(AppMemo, 0, DeviceMPMap, CString(), CString(), 16);
    ASSERT_EQ(engine.GetFieldCount(), 3);
    // Fields 0 and 1 both ask for row 2. Field 0 comes first in the array and keeps it, and field
    // 1 goes behind it to row 3.
    engine.GetField(0)->m_nSortPosition = 2;
    engine.GetField(1)->m_nSortPosition = 2;
    engine.GetField(2)->m_nSortPosition = 0;
    const std::vector<ImportFlds*> rows = PlaceFieldRows(engine);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], engine.GetField(2));
    EXPECT_EQ(rows[1], nullptr);
    EXPECT_EQ(rows[2], engine.GetField(0));
    EXPECT_EQ(rows[3], engine.GetField(1));
}

}  // namespace
