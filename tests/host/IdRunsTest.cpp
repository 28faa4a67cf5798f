// The id set against std::set over every order of inserts and erases that
// matter: runs grown from either end, joined, split and emptied.
#include "host/IdRuns.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

// Compares membership id by id from -2 to two past nUpTo, so ids just outside the used range are
// checked as absent. A failed ASSERT only leaves this helper, and the calling test goes on.
void ExpectSame(const CIdRuns& runs, const std::set<long>& expected, long nUpTo) {
    for (long n = -2; n <= nUpTo + 2; ++n) {
        ASSERT_EQ(runs.Contains(n), expected.count(n) == 1) << "id " << n;
    }
}

TEST(IdRunsTest, IdsGivenOutInOrderTakeOneRun) {
    CIdRuns runs;
    for (long n = 1; n <= 100000; ++n) {
        runs.Insert(n);
    }
    EXPECT_EQ(runs.GetRunCount(), 1u);
    EXPECT_TRUE(runs.Contains(1));
    EXPECT_TRUE(runs.Contains(100000));
    EXPECT_FALSE(runs.Contains(0));
    EXPECT_FALSE(runs.Contains(100001));
    // Erasing the last id shortens the run instead of splitting it.
    runs.Erase(100000);  // the newest record discarded
    EXPECT_FALSE(runs.Contains(100000));
    EXPECT_EQ(runs.GetRunCount(), 1u);
}

TEST(IdRunsTest, JoinsSplitsAndEmptiesRunsAsASetWould) {
    struct Step {
        bool bInsert;
        long nId;
    };
    // The first six steps join 5 and 7 through 6, repeat 6, then add 3 and 4 to reach one run, 3
    // to 7. Erasing 5 splits it into 3-4 and 6-7, and putting 5 back after 3 and 7 are gone joins
    // 4 to 6. Repeated or absent ids must change nothing.
    const Step steps[] = {{true, 5},  {true, 7},  {true, 6},  {true, 6},   {true, 3},   {true, 4},
                          {false, 5}, {false, 5}, {false, 3}, {false, 7},  {true, 5},   {true, 10},
                          {true, 9},  {true, 8},  {true, 7},  {false, 1},  {false, 12}, {false, 4},
                          {false, 6}, {false, 8}, {false, 9}, {false, 10}, {false, 5},  {false, 7}};
    CIdRuns runs;
    std::set<long> expected;
    int i = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(i++);
        if (step.bInsert) {
            runs.Insert(step.nId);
            expected.insert(step.nId);
        } else {
            runs.Erase(step.nId);
            expected.erase(step.nId);
        }
        ExpectSame(runs, expected, 12);
    }
    // A run that loses its last id has to disappear and not stay behind empty.
    EXPECT_EQ(runs.GetRunCount(), 0u);
}

TEST(IdRunsTest, RandomInsertsAndErasesMatchASet) {
    // The fixed seed repeats the same steps on every run, so a failure can be reproduced.
    std::mt19937 random(29);
    CIdRuns runs;
    std::set<long> expected;
    for (int i = 0; i < 20000; ++i) {
        // Drawing 20000 times from 300 ids makes inserts of present ids and erases of absent ones
        // common.
        const long nId = static_cast<long>(random() % 300);
        if (random() % 3 != 0) {
            runs.Insert(nId);
            expected.insert(nId);
        } else {
            runs.Erase(nId);
            expected.erase(nId);
        }
        if (i % 997 == 0) {
            ExpectSame(runs, expected, 300);
        }
    }
    ExpectSame(runs, expected, 300);
}

}  // namespace
