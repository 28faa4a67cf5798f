// The category rule both imports share: the first name the table has wins;
// a missing name sends the record to Unfiled and into its note, or becomes
// a new category while the table has room; the report counts the records
// each missing name sent to Unfiled.
#include "import/CategoryRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Category.h"

namespace {

std::vector<CString> Names(std::initializer_list<const char*> names) {
    std::vector<CString> out;
    for (const char* psz : names) {
        out.emplace_back(psz);
    }
    return out;
}

// Takes the length from the string itself and not from a terminating null, so a stray null byte
// would show up in a comparison.
std::string Text(const CString& str) {
    return std::string(str.GetString(), str.GetLength());
}

class CategoryRuleTest : public ::testing::Test {
protected:
    // Slot 0 is Unfiled and slots 1 and 2 are taken here, so the first category a rule creates
    // gets index 3.
    void SetUp() override {
        m_categories.SetCategory(1, "Business");
        m_categories.SetCategory(2, "Personal");
    }
    CCategoryMgr m_categories;
};

TEST_F(CategoryRuleTest, EachListOfNamesGivesItsCategoryAndNote) {
    struct CCase {
        const char* pszName;
        std::vector<CString> names;
        // 0 means Unfiled, whether the record named it, named nothing or named only unknown
        // categories.
        int nIndex;
        const char* pszNote;
    };
    // The note is written when the category alone would lose a name. It then lists all the names
    // in their order, the filed one too: Friends, Personal, VIP gives index 2 and all three in the
    // note. Business and business are one name, so nothing is lost and the note stays empty.
    const CCase cases[] = {
        {"no names", Names({}), 0, ""},
        {"only blanks", Names({" ", ""}), 0, ""},
        {"a known name", Names({"Business"}), 1, ""},
        {"case does not count", Names({" personal "}), 2, ""},
        {"Unfiled by name", Names({"Unfiled"}), 0, ""},
        {"a missing name", Names({"Friends"}), 0, "Categories: Friends"},
        {"the first known name wins, the rest in the note", Names({"Friends", "Personal", "VIP"}),
         2, "Categories: Friends, Personal, VIP"},
        {"two known names keep both", Names({"Business", "Personal"}), 1,
         "Categories: Business, Personal"},
        {"repeats count once", Names({"Business", "business"}), 1, ""},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.pszName);
        // A rule keeps counts from call to call, so each case gets a new one.
        CCategoryRule rule(&m_categories, false);
        // Resolve has to replace the note even when there is nothing to say; text from the record
        // before must not stay in it.
        CString strNote = "left over";
        EXPECT_EQ(rule.Resolve(test.names, strNote), test.nIndex);
        EXPECT_EQ(Text(strNote), test.pszNote);
        EXPECT_TRUE(rule.GetCreated().empty());
    }
}

TEST_F(CategoryRuleTest, TheReportCountsTheRecordsEachMissingNameSentToUnfiled) {
    CCategoryRule rule(&m_categories, false);
    CString strNote;
    rule.Resolve(Names({"Friends", "VIP"}), strNote);
    rule.Resolve(Names({"friends"}), strNote);
    // Golf is missing too, but Business gives the record a category, so neither Golf nor the
    // record enters the counts.
    rule.Resolve(Names({"Business", "Golf"}), strNote);  // filed: not counted
    rule.Resolve(Names({"Business"}), strNote);
    // Records and names are counted apart. The first two calls sent two records to Unfiled;
    // Friends was in both and VIP in one, so the counts by name add up to 3. The name keeps the
    // spelling it was first seen with.
    EXPECT_EQ(rule.GetUnfiledRecordCount(), 2);
    ASSERT_EQ(rule.GetUnfiledNames().size(), 2u);
    EXPECT_EQ(Text(rule.GetUnfiledNames()[0].m_strName), "Friends");
    EXPECT_EQ(rule.GetUnfiledNames()[0].m_nRecords, 2);
    EXPECT_EQ(rule.GetUnfiledNames()[1].m_nRecords, 1);
    const std::vector<CString> report = rule.FormatReport();
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(Text(report[0]),
              "2 records went to Unfiled because the table has no category of their name: "
              "Friends (2), VIP (1); the names are kept in each record's note (--new-categories "
              "creates them)");
    EXPECT_TRUE(CCategoryRule(&m_categories, false).FormatReport().empty());
}

TEST_F(CategoryRuleTest, NewCategoriesAreCreatedUpToTheTablesLimit) {
    CCategoryRule rule(&m_categories, true);
    CString strNote;
    // One record creates at most one category: Friends takes the free slot 3, and VIP is only
    // noted.
    EXPECT_EQ(rule.Resolve(Names({"Friends", "VIP"}), strNote), 3);
    EXPECT_EQ(Text(strNote), "Categories: Friends, VIP");  // VIP is no category yet
    // The category made by the call before is now a known one, found without regard to case, so no
    // second one is made.
    EXPECT_EQ(rule.Resolve(Names({"friends"}), strNote), 3);
    EXPECT_EQ(Text(strNote), "");
    // A known name is taken before a missing one is created.
    EXPECT_EQ(rule.Resolve(Names({"Golf", "Business"}), strNote), 1);
    // Fills slots 4 to 15, which are the last free ones.
    for (int i = 4; i < 16; ++i) {
        EXPECT_EQ(rule.Resolve(Names({("Club " + std::to_string(i)).c_str()}), strNote), i);
    }
    // The sixteen slots are full: the rest goes to Unfiled, said so.
    EXPECT_EQ(rule.Resolve(Names({"Choir"}), strNote), 0);
    EXPECT_EQ(Text(strNote), "Categories: Choir");
    // Friends and the twelve clubs, slots 3 to 15.
    EXPECT_EQ(rule.GetCreated().size(), 13u);
    EXPECT_EQ(rule.GetCreated().front(), 3);
    CCategory* pCategory = nullptr;
    ASSERT_EQ(m_categories.FindIndex(3, pCategory), CatOK);
    EXPECT_EQ(Text(pCategory->GetName()), "Friends");
    // Choir is the one name that found no room, so the first line speaks of a single record, and
    // the second lists what was created.
    const std::vector<CString> report = rule.FormatReport();
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(Text(report[0]),
              "1 record went to Unfiled because the table has no category of its name: Choir "
              "(1); the names are kept in its note (the table holds no more categories)");
    // rfind with position 0 can match only at the start, which makes this a test of how the line
    // begins.
    EXPECT_EQ(Text(report[1]).rfind("created the categories Friends, Club 4, ", 0), 0u);
}

TEST_F(CategoryRuleTest, WithoutACategoryManagerEveryNameGoesToTheNote) {
    // Creating is allowed here, but there is no manager to create in, so the rule must fall back
    // to Unfiled and the note.
    CCategoryRule rule(nullptr, true);
    CString strNote;
    EXPECT_EQ(rule.Resolve(Names({"Business"}), strNote), 0);
    EXPECT_EQ(Text(strNote), "Categories: Business");
}

TEST(SplitCategoryTextTest, SplitsAtSemicolonsAndTripleColons) {
    struct CCase {
        const char* pszText;
        std::vector<std::string> names;
    };
    // A comma does not split, as it may be part of a name, and neither does a single colon. Blanks
    // round a piece are trimmed and empty pieces dropped, so the semicolons at both ends add no
    // names.
    const CCase cases[] = {
        {"", {}},
        {"Friends", {"Friends"}},
        {"Friends;VIP", {"Friends", "VIP"}},
        {"myContacts ::: Friends ::: VIP", {"myContacts", "Friends", "VIP"}},
        {" ; Smith, Jones & Co ;", {"Smith, Jones & Co"}},
        {"a:b", {"a:b"}},
    };
    for (const CCase& test : cases) {
        std::vector<std::string> names;
        for (const CString& str : SplitCategoryText(test.pszText)) {
            names.push_back(Text(str));
        }
        EXPECT_EQ(names, test.names) << test.pszText;
    }
}

}  // namespace
