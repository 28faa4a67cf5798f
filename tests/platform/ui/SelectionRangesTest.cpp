/*
 * Checks a selection of row numbers kept as sorted, separate ranges with both ends included. Add,
 * Remove, Toggle and Trim change the ranges, and the tests compare the whole list after them,
 * since a wrong merge or split shows there first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/SelectionRanges.h"

namespace {

using Ranges = std::vector<CSelectionRanges::CRange>;

TEST(SelectionRangesTest, AddingMergesOverlappingAndTouchingRanges) {
    struct CCase {
        Ranges start;
        int nFirst;
        int nLast;
        Ranges expected;
    };
    // Ends may come in either order, so 5, 3 gives 3..5, and rows below 0 are cut away, so -5..1
    // leaves 0..1.
    const CCase cases[] = {
        {{}, 5, 3, {{3, 5}}},
        {{{1, 2}}, 3, 4, {{1, 4}}},  // touching on the right
        {{{5, 6}}, 3, 4, {{3, 6}}},  // touching on the left
        {{{1, 2}, {8, 9}}, 4, 5, {{1, 2}, {4, 5}, {8, 9}}},
        {{{1, 2}, {4, 5}, {8, 9}}, 2, 8, {{1, 9}}},  // swallows several
        {{{0, 10}}, 3, 4, {{0, 10}}},                // already inside
        {{}, -5, -1, {}},                            // nothing real
        {{}, -5, 1, {{0, 1}}},
    };
    for (const CCase& c : cases) {
        CSelectionRanges sel;
        for (const auto& r : c.start) {
            sel.Add(r.first, r.second);
        }
        sel.Add(c.nFirst, c.nLast);
        EXPECT_EQ(sel.Ranges(), c.expected) << c.nFirst << ".." << c.nLast;
    }
}

TEST(SelectionRangesTest, RemovingSplitsAndTrims) {
    CSelectionRanges sel;
    sel.Add(0, 9);
    sel.Remove(3, 4);
    EXPECT_EQ(sel.Ranges(), (Ranges{{0, 2}, {5, 9}}));
    // Row 3 is out, so toggling adds it and it joins 0..2; row 9 is in, so toggling drops it from
    // 5..9.
    sel.Toggle(3);
    sel.Toggle(9);
    EXPECT_EQ(sel.Ranges(), (Ranges{{0, 3}, {5, 8}}));
    EXPECT_EQ(sel.Count(), 8);
    // Trim takes a row count, not a last row: 6 keeps rows 0 to 5.
    sel.Trim(6);
    EXPECT_EQ(sel.Ranges(), (Ranges{{0, 3}, {5, 5}}));
    EXPECT_TRUE(sel.Contains(5));
    EXPECT_FALSE(sel.Contains(4));
    EXPECT_EQ(sel.NextFrom(4), 5);
    EXPECT_EQ(sel.NextFrom(6), -1);
    sel.Trim(0);
    EXPECT_TRUE(sel.IsEmpty());
}

TEST(SelectionRangesTest, AMillionRowsAreOneRange) {
    CSelectionRanges sel;
    sel.Add(0, 999999);
    sel.Remove(500000);
    EXPECT_EQ(sel.Ranges().size(), 2u);
    EXPECT_EQ(sel.Count(), 999999);
    EXPECT_EQ(sel.NextFrom(500000), 500001);
    sel.Add(500000);
    EXPECT_EQ(sel.Ranges(), (Ranges{{0, 999999}}));
}

}  // namespace
