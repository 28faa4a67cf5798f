/*
 * Checks that the string and object pointer arrays keep element order through inserts and
 * removals, and that growing past the end fills the gap with empty strings or null pointers. The
 * string array owns its elements, while the pointer array leaves deletion to its user.
 */
#include <gtest/gtest.h>

#include "platform/base/CObArray.h"
#include "platform/base/CStringArray.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(CStringArrayTest, AddInsertRemoveKeepOrder) {
    CStringArray a;
    a.Add("b");
    a.Add("d");
    a.InsertAt(0, "a");
    a.InsertAt(2, "c");
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[0], "a");
    EXPECT_EQ(a[3], "d");
    // Takes out two elements from index 1, b and c, which leaves a and d.
    a.RemoveAt(1, 2);
    ASSERT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a.GetAt(1), "d");
    a.SetAt(0, "z");
    EXPECT_EQ(a[0], "z");
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
}

TEST(CStringArrayTest, SetAtGrowFillsTheGapWithEmptyStrings) {
    CStringArray a;
    a.SetAtGrow(3, "x");
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_TRUE(a[0].IsEmpty());
    EXPECT_TRUE(a[2].IsEmpty());
    EXPECT_EQ(a[3], "x");
    a.SetAtGrow(10, a[3]);  // the source is an element that moves when the array grows
    EXPECT_EQ(a[10], "x");
}

TEST(CStringArrayTest, ManyElementsAndCopies) {
    CStringArray a;
    for (int i = 0; i < 10000; ++i) {
        CString s;
        s.Format("%d", i);
        a.AddMove(std::move(s));
    }
    CStringArray b(a);
    ASSERT_EQ(b.GetSize(), 10000);
    EXPECT_EQ(b[9999], "9999");
    b.FreeExtra();
    EXPECT_EQ(b[5000], "5000");
}

// Counts live objects in an int owned by the test, which must outlive them.
struct Counted : CObject {
    explicit Counted(int* p) : m_pCount(p) { ++*m_pCount; }
    ~Counted() override { --*m_pCount; }
    int* m_pCount;
};

TEST(CObArrayTest, HoldsPointersTheOwnerDeletes) {
    int nLive = 0;
    CObArray a;
    for (int i = 0; i < 5; ++i) {
        a.Add(new Counted(&nLive));
    }
    // Five objects fill slots 0 to 4, so slots 5 and 6 become null and the sixth object lands in
    // 7.
    a.SetAtGrow(7, new Counted(&nLive));
    EXPECT_EQ(a.GetSize(), 8);
    EXPECT_EQ(a[5], nullptr);
    a.InsertAt(0, nullptr);
    EXPECT_EQ(a.GetSize(), 9);
    a.RemoveAt(0);
    EXPECT_EQ(nLive, 6);
    for (int i = 0; i < a.GetSize(); ++i) {
        // Must run before RemoveAll, which drops the pointers without deleting the objects.
        // Deleting the null slots does nothing.
        delete a[i];
    }
    a.RemoveAll();
    EXPECT_EQ(nLive, 0);
}

}  // namespace
