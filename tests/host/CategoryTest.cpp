/*
 * Checks a category manager that keeps named categories in slots 0 to 15 and starts with Unfiled
 * in slot 0. FindIndex and FindName answer with a CatError and hand back the category through a
 * pointer reference, which a failed lookup leaves as it was. SetCategory and RemoveCategory return
 * 0 when an edit is accepted, and the tests use them to set up what the lookups should find.
 */
#include "host/Category.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(CategoryMgrTest, StartsWithUnfiledOnly) {
    CCategoryMgr mgr;
    CCategory* pCategory = nullptr;
    ASSERT_EQ(CatOK, mgr.FindIndex(0, pCategory));
    ASSERT_NE(nullptr, pCategory);
    EXPECT_EQ(0, pCategory->GetIndex());
    EXPECT_STREQ("Unfiled", pCategory->GetName());
    EXPECT_EQ(1, mgr.GetCategoryCount());
    EXPECT_EQ(CatOK, mgr.FindName("Unfiled", pCategory));
    EXPECT_EQ(0, pCategory->GetIndex());
}

TEST(CategoryMgrTest, FindIndexFailuresLeavePointerAlone) {
    CCategoryMgr mgr;
    // The manager can never hand out this local object, so finding the pointer unchanged proves
    // that a failed lookup wrote nothing.
    CCategory sentinel(99, "sentinel");
    // Slots 1 and 15 are legal but empty and give CatNotFound, while -1 and 16 lie just outside
    // the range and give CatBadIndex.
    struct Case {
        int nIndex;
        CatError expected;
    } cases[] = {{1, CatNotFound}, {15, CatNotFound}, {-1, CatBadIndex}, {16, CatBadIndex}};
    for (const Case& c : cases) {
        CCategory* pCategory = &sentinel;
        EXPECT_EQ(c.expected, mgr.FindIndex(c.nIndex, pCategory)) << c.nIndex;
        EXPECT_EQ(&sentinel, pCategory) << c.nIndex;
    }
}

TEST(CategoryMgrTest, FindsByNameAndIndex) {
    CCategoryMgr mgr;
    ASSERT_EQ(0, mgr.SetCategory(3, "Business"));
    ASSERT_EQ(0, mgr.SetCategory(15, "Personal"));
    EXPECT_EQ(3, mgr.GetCategoryCount());

    CCategory* pCategory = nullptr;
    ASSERT_EQ(CatOK, mgr.FindName("Personal", pCategory));
    EXPECT_EQ(15, pCategory->GetIndex());
    ASSERT_EQ(CatOK, mgr.FindIndex(3, pCategory));
    EXPECT_STREQ("Business", pCategory->GetName());
    // Letters fold when no exact name matches.
    ASSERT_EQ(CatOK, mgr.FindName("BUSINESS", pCategory));
    EXPECT_EQ(3, pCategory->GetIndex());

    CCategory* pBefore = pCategory;
    // A name that is only a prefix does not match, and the pointer must still be at Business from
    // the lookup before.
    EXPECT_EQ(CatNotFound, mgr.FindName("Busines", pCategory));
    EXPECT_EQ(CatNotFound, mgr.FindName("", pCategory));
    EXPECT_EQ(pBefore, pCategory);
}

TEST(CategoryMgrTest, ExactNameWinsOverFoldedOneAtLowerIndex) {
    CCategoryMgr mgr;
    // The folded match sits at the lower index on purpose: a single folding pass from slot 0 would
    // answer 1 for QuickList.
    ASSERT_EQ(0, mgr.SetCategory(1, "quicklist"));
    ASSERT_EQ(0, mgr.SetCategory(2, "QuickList"));
    CCategory* pCategory = nullptr;
    ASSERT_EQ(CatOK, mgr.FindName("QuickList", pCategory));
    EXPECT_EQ(2, pCategory->GetIndex());
    // Nothing matches exactly here, so folding decides and the lower index wins.
    ASSERT_EQ(CatOK, mgr.FindName("QUICKLIST", pCategory));
    EXPECT_EQ(1, pCategory->GetIndex());
}

TEST(CategoryMgrTest, HostEditsAreChecked) {
    CCategoryMgr mgr;
    EXPECT_NE(0, mgr.SetCategory(-1, "x"));
    EXPECT_NE(0, mgr.SetCategory(16, "x"));
    EXPECT_NE(0, mgr.SetCategory(4, ""));
    // Slot 0 can be renamed, as further down, but not removed.
    EXPECT_NE(0, mgr.RemoveCategory(0));
    EXPECT_NE(0, mgr.RemoveCategory(4));  // empty slot
    EXPECT_EQ(1, mgr.GetCategoryCount());

    ASSERT_EQ(0, mgr.SetCategory(4, "Travel"));
    ASSERT_EQ(0, mgr.SetCategory(4, "Trips"));  // renames
    CCategory* pCategory = nullptr;
    EXPECT_EQ(CatNotFound, mgr.FindName("Travel", pCategory));
    EXPECT_EQ(0, mgr.RemoveCategory(4));
    EXPECT_EQ(CatNotFound, mgr.FindIndex(4, pCategory));

    ASSERT_EQ(0, mgr.SetCategory(0, "Ohne"));
    ASSERT_EQ(0, mgr.SetCategory(9, "Nine"));
    // Reset empties slot 9 and also gives slot 0 its first name back.
    mgr.Reset();
    EXPECT_EQ(1, mgr.GetCategoryCount());
    ASSERT_EQ(CatOK, mgr.FindIndex(0, pCategory));
    EXPECT_STREQ("Unfiled", pCategory->GetName());
}

}  // namespace
