#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/CurrentUser.h"
#include "host/Settings.h"
#include "import/DeviceMaps.h"
#include "import/GetImportFields.h"
#include "importui/FieldOrder.h"
#include "importui/FieldPlacement.h"
#include "platform/ui/CWinApp.h"
#include "tests/support/TestSupport.h"

namespace {

struct Slot {
    int nColumn;
    int nSkip;
    bool operator==(const Slot& o) const { return nColumn == o.nColumn && nSkip == o.nSkip; }
};

// gtest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of Slot.
// Without it a mismatch would be printed as raw bytes.
void PrintTo(const Slot& s, std::ostream* os) {
    *os << s.nColumn << "," << s.nSkip;
}

// The slots come in field index order, not sorted by column, so slot i tells what happened to
// field i. An untouched engine gives its own indices with skip 0: {0,0}, {1,0}, {2,0}.
std::vector<Slot> Slots(const CGetImportFields& engine) {
    std::vector<Slot> slots;
    for (int i = 0; i < engine.GetFieldCount(); ++i) {
        slots.push_back({engine.GetField(i)->m_nSortPosition, engine.GetField(i)->m_nSkip});
    }
    return slots;
}

// The memo engine with the Category field: three fields, columns 0, 1, 2.
struct MemoEngine : CGetImportFields {
    // The last argument decides about the Category field: 16 includes it, while the 3 passed in a
    // later test leaves only two fields.
    MemoEngine() : CGetImportFields(AppMemo, 0, DeviceMPMap, CString(), CString(), 16) {}
};

// The order is a CString and not a char pointer, so that one case can carry a NUL byte inside its
// text.
struct ApplyCase {
    const char* pszName;
    CString strOrder;
    std::vector<Slot> expected;
};

// An item needs two ints with a comma directly after the first; blanks may precede either number,
// and text after the second is ignored. Empty items are not counted, so "||1,0|||0,1||" fills
// fields 0 and 1. A malformed item does use up its field: in "zz|0,1|1,1" field 0 keeps its values
// and field 1 gets 0,1.
TEST(FieldOrderTest, ApplyReadsEachItemOrLeavesItsFieldAlone) {
    // Numbers beyond int make the item unreadable instead of being clamped, but negative columns
    // are taken as they are. The lowest int is written as a subtraction because 2147483648 is no
    // int literal. The NUL case splits its literal so that the 0 after \0 isn't read as part of
    // the octal escape; its length is 4 + 1 + 3 = 8.
    const ApplyCase cases[] = {
        {"the saved form", "1,0|0,0|2,1", {{1, 0}, {0, 0}, {2, 1}}},
        {"empty text", "", {{0, 0}, {1, 0}, {2, 0}}},
        {"separators at the ends and doubled", "||1,0|||0,1||", {{1, 0}, {0, 1}, {2, 0}}},
        {"fewer items than fields", "5,1", {{5, 1}, {1, 0}, {2, 0}}},
        {"more items than fields", "1,0|2,0|0,0|9,9|8,8", {{1, 0}, {2, 0}, {0, 0}}},
        {"leading blanks, trailing text", "  4, 1xyz|\t2,0 junk|1,0,7", {{4, 1}, {2, 0}, {1, 0}}},
        {"blank before the comma gives one number", " 4 ,1|1,1|0,1", {{0, 0}, {1, 1}, {0, 1}}},
        {"letters", "a,1|1,b|x", {{0, 0}, {1, 0}, {2, 0}}},
        {"one number or none", "7|,3|,", {{0, 0}, {1, 0}, {2, 0}}},
        {"signs", "-3,0|+2,1|-0,-1", {{-3, 0}, {2, 1}, {0, -1}}},
        {"int range edges",
         "2147483647,1|-2147483648,0|0,2147483647",
         {{2147483647, 1}, {-2147483647 - 1, 0}, {0, 2147483647}}},
        {"out of int range",
         "2147483648,0|0,-2147483649|99999999999999999999999,1",
         {{0, 0}, {1, 0}, {2, 0}}},
        {"a bad item does not shift the others", "zz|0,1|1,1", {{0, 0}, {0, 1}, {1, 1}}},
        {"stops at a NUL byte",
         CString("2,1|\0"
                 "0,1",
                 8),
         {{2, 1}, {1, 0}, {2, 0}}},
        {"hex is not read as hex", "0x5,1", {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const ApplyCase& c : cases) {
        // A new engine for each case, since a field left alone would otherwise show the values of
        // the case before.
        MemoEngine engine;
        ApplyFieldOrder(engine, c.strOrder);
        EXPECT_EQ(Slots(engine), c.expected) << c.pszName;
    }
}

TEST(FieldOrderTest, BuildWritesColumnAndSkipOfEveryFieldAndApplyReadsItBack) {
    CGetImportFields address(AppAddress, 0, DeviceABMap, CString(), CString(), 16);
    ASSERT_EQ(address.GetFieldCount(), 24);
    EXPECT_EQ(BuildFieldOrder(address),
              "0,0|1,0|2,0|3,0|4,0|5,0|6,0|7,0|8,0|9,0|10,0|11,0|12,0|13,0|14,0|15,0|16,0|"
              "17,0|18,0|19,0|20,0|21,0|22,0|23,0");

    MemoEngine memo;
    // Column -7 goes out and comes back unchanged: neither direction corrects columns. That is
    // left to the placing of the rows.
    ApplyFieldOrder(memo, "4,1|0,0|-7,1");
    EXPECT_EQ(BuildFieldOrder(memo), "4,1|0,0|-7,1");
    MemoEngine again;
    ApplyFieldOrder(again, BuildFieldOrder(memo));
    EXPECT_EQ(Slots(again), Slots(memo));

    // A null device table gives an engine without fields, whose order is the empty text.
    CGetImportFields none(AppMemo, 0, nullptr, CString(), CString(), 16);
    EXPECT_EQ(BuildFieldOrder(none), "");
}

// This works because Category is the last field: items are matched by position only, so a field
// missing from the middle would shift all items after it.
TEST(FieldOrderTest, OrderSavedWithoutCategoryAppliesToTheFirstFields) {
    // Saved while a single category was selected (no Category field), read
    // while all are: the Category field keeps its own index.
    CGetImportFields withoutCategory(AppMemo, 0, DeviceMPMap, CString(), CString(), 3);
    ASSERT_EQ(withoutCategory.GetFieldCount(), 2);
    ApplyFieldOrder(withoutCategory, "1,0|0,1");
    MemoEngine withCategory;
    ApplyFieldOrder(withCategory, BuildFieldOrder(withoutCategory));
    EXPECT_EQ(Slots(withCategory), (std::vector<Slot>{{1, 0}, {0, 1}, {2, 0}}));
}

TEST(FieldOrderTest, HugeTextsAreReadWithoutTrouble) {
    // Each text is built to be about a million bytes of one awkward kind: separators only, a
    // number without end, a quarter of a million valid items for three fields, or one item with a
    // huge tail.
    const int nMegabyte = 1 << 20;
    std::vector<CString> texts;
    texts.emplace_back(CString('|', nMegabyte));
    texts.emplace_back(CString('9', nMegabyte));
    // The first number is far too large, so field 0 is left alone, but the scan must still get
    // past it to reach the item for field 1.
    CString strDigitsThenItem = CString('1', nMegabyte) + ",0|1,1";
    texts.push_back(strDigitsThenItem);
    CString strManyItems;
    for (int i = 0; i < nMegabyte / 4; ++i) {
        strManyItems += "0,0|";
    }
    texts.push_back(strManyItems);
    texts.emplace_back(CString('-', nMegabyte));
    CString strLongTail = "2,1|";
    strLongTail += CString('x', nMegabyte);
    texts.push_back(strLongTail);
    for (const CString& strText : texts) {
        MemoEngine engine;
        ApplyFieldOrder(engine, strText);
        // Whatever the text did, the field list still shows every field once.
        const std::vector<ImportFlds*> rows = PlaceFieldRows(engine);
        // A multiset keeps duplicates that a set would hide. Erasing nullptr removes all the empty
        // rows at once.
        std::multiset<ImportFlds*> seen(rows.begin(), rows.end());
        seen.erase(nullptr);
        EXPECT_EQ(seen.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(seen.count(engine.GetField(i)), 1u);
        }
        // Rows placed by column stay within the limit, and at most the three fields can be
        // appended after them.
        EXPECT_LE(rows.size(), static_cast<size_t>(kFieldPlacementMaxRows) + 3);
    }
}

TEST(FieldOrderTest, SplitAndParseExposeTheItemsForStrictCallers) {
    EXPECT_EQ(SplitFieldOrder("||a|b||c|"), (std::vector<CString>{"a", "b", "c"}));
    EXPECT_TRUE(SplitFieldOrder("|||").empty());
    int nColumn = 5;
    int nSkip = 6;
    int nEnd = -1;
    // nEnd is the offset just after the second number, here 6 in a text of 7 characters. A strict
    // caller can compare it with the length to detect trailing text, which ApplyFieldOrder
    // accepts.
    EXPECT_TRUE(ParseFieldOrderItem(" 12, 1 ", nColumn, nSkip, &nEnd));
    EXPECT_EQ(nColumn, 12);
    EXPECT_EQ(nSkip, 1);
    EXPECT_EQ(nEnd, 6);
    // A failed parse leaves both outputs as they were, so 12 and 1 from the call above must still
    // be there.
    EXPECT_FALSE(ParseFieldOrderItem("3", nColumn, nSkip));
    EXPECT_EQ(nColumn, 12);
    EXPECT_EQ(nSkip, 1);
}

TEST(FieldOrderTest, KeyAndSectionPerUserAndTable) {
    // The key is built from any number, even a negative one; whether there is a user at all is
    // decided when loading and saving.
    EXPECT_EQ(FieldOrderKey(3), "3_ImportOrder");
    EXPECT_EQ(FieldOrderKey(-12), "-12_ImportOrder");
    EXPECT_EQ(FieldOrderSection(AppAddress), "Address Book");
    EXPECT_EQ(FieldOrderSection(AppMemo), "Memo Pad");
}

}  // namespace

// ---- Where the order is kept: the current user's settings ----

namespace {

// A settings store of our own, so the tests see exactly what was written.
class CRecordingStore : public ISettingsStore {
public:
    // A missing key returns FALSE and leaves strValue untouched.
    BOOL Read(const CString& strSection, const CString& strKey, CString& strValue) const override {
        auto it = m_values.find(Key(strSection, strKey));
        if (it == m_values.end()) {
            return FALSE;
        }
        strValue = it->second.c_str();
        return TRUE;
    }
    BOOL Write(const CString& strSection, const CString& strKey, const CString& strValue) override {
        m_values[Key(strSection, strKey)] = strValue.GetString();
        // Counted separately from the map, so that a test can show that no write took place at
        // all.
        ++m_nWrites;
        return TRUE;
    }
    static std::string Key(const CString& strSection, const CString& strKey) {
        return std::string(strSection.GetString()) + "/" + strKey.GetString();
    }
    std::map<std::string, std::string> m_values;
    int m_nWrites = 0;
};

class FieldOrderStoreTest : public testing::Test {
protected:
    void SetUp() override {
        SetSettingsStore(&m_store);
        ASSERT_TRUE(m_mainWnd.CreateMainWindow("test"));
        m_app.m_pMainWnd = &m_mainWnd;
    }
    // The settings code and the application hold plain pointers to members of this fixture. Both
    // must be cleared here, before the members are destroyed, or the next test would start with a
    // dangling store.
    void TearDown() override {
        SetSettingsStore(nullptr);
        m_app.m_pMainWnd = nullptr;
    }
    CRecordingStore m_store;
    CWinApp m_app;
    CHostMainWnd m_mainWnd;
};

TEST_F(FieldOrderStoreTest, EachUserAndTableHasItsOwnOrder) {
    m_mainWnd.SetCurrentUser(3);
    MemoEngine memo;
    ApplyFieldOrder(memo, "1,0|0,0|2,1");
    SaveFieldOrder(memo, AppMemo);
    CGetImportFields address(AppAddress, 0, DeviceABMap, CString(), CString(), 3);
    // Fields 0 and 5 swap columns, so the columns stay distinct. The 16 characters compared below
    // are the first four items.
    address.GetField(0)->m_nSortPosition = 5;
    address.GetField(5)->m_nSortPosition = 0;
    SaveFieldOrder(address, AppAddress);
    EXPECT_EQ(m_store.m_values["Memo Pad/3_ImportOrder"], "1,0|0,0|2,1");
    EXPECT_EQ(m_store.m_values["Address Book/3_ImportOrder"].substr(0, 16), "5,0|1,0|2,0|3,0|");

    MemoEngine sameUser;
    LoadSavedFieldOrder(sameUser, AppMemo);
    EXPECT_EQ(Slots(sameUser), (std::vector<Slot>{{1, 0}, {0, 0}, {2, 1}}));

    // Nothing is stored for user 4, so the engine keeps the columns it was built with.
    m_mainWnd.SetCurrentUser(4);
    MemoEngine otherUser;
    LoadSavedFieldOrder(otherUser, AppMemo);
    EXPECT_EQ(Slots(otherUser), (std::vector<Slot>{{0, 0}, {1, 0}, {2, 0}}));
}

TEST_F(FieldOrderStoreTest, NoCurrentUserReadsAndWritesNothing) {
    // The value is planted under the key that user 0 would have, and it changes every field, so
    // reading it by mistake would show in the slots.
    m_store.m_values["Memo Pad/0_ImportOrder"] = "2,1|1,1|0,1";
    m_mainWnd.SetCurrentUser(0);
    MemoEngine engine;
    LoadSavedFieldOrder(engine, AppMemo);
    EXPECT_EQ(Slots(engine), (std::vector<Slot>{{0, 0}, {1, 0}, {2, 0}}));
    SaveFieldOrder(engine, AppMemo);
    EXPECT_EQ(m_store.m_nWrites, 0);

    m_app.m_pMainWnd = nullptr;  // no main window to ask: no user either
    // The window does have a user now, but it can't be reached through the application, so nothing
    // may be written.
    m_mainWnd.SetCurrentUser(1);
    SaveFieldOrder(engine, AppMemo);
    EXPECT_EQ(m_store.m_nWrites, 0);
}

TEST_F(FieldOrderStoreTest, ValueLongerThanTheBufferIsReadUpToItsCut) {
    m_mainWnd.SetCurrentUser(1);
    // 3 items of 130 bytes each: the third lies past the 260 bytes read.
    std::string strValue;
    for (int i = 0; i < 3; ++i) {
        std::string strItem = std::to_string(7 + i) + ",1";
        // "7,1" has 3 characters, so 126 blanks and the "|" bring it to 130. The blanks count as
        // ignored trailing text, and the first two items end exactly at byte 260.
        strItem += std::string(130 - strItem.size() - 1, ' ');
        strValue += strItem + "|";
    }
    m_store.m_values["Memo Pad/1_ImportOrder"] = strValue;
    MemoEngine engine;
    LoadSavedFieldOrder(engine, AppMemo);
    EXPECT_EQ(Slots(engine), (std::vector<Slot>{{7, 1}, {8, 1}, {2, 0}}));
}

}  // namespace
