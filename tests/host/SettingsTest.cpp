#include "host/Settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/base/CodePage.h"
#include "tests/support/TestSupport.h"

namespace {

// Each test works on a store of its own and puts the default back after.
class SettingsTest : public testing::Test {
protected:
    void SetUp() override { SetSettingsStore(&m_store); }
    // Runs before m_store is destroyed, so the installed pointer does not outlive the store it
    // points to.
    void TearDown() override { SetSettingsStore(nullptr); }

    CMemorySettingsStore m_store;
};

// Refuses both operations, which lets a test tell a store failure from a value that is merely
// absent: a failed read ends in the default, a failed write in 0.
class CFailingStore : public ISettingsStore {
public:
    BOOL Read(const CString&, const CString&, CString&) const override { return FALSE; }
    BOOL Write(const CString&, const CString&, const CString&) override { return FALSE; }
};

TEST_F(SettingsTest, WrittenValuesAreReadBackPerSectionAndKey) {
    EXPECT_EQ(WriteSettingString("Address Book", "3_ImportOrder", "1,0|0,0|2,1"), 1);
    EXPECT_EQ(WriteSettingString("Memo Pad", "3_ImportOrder", "0,0"), 1);
    EXPECT_EQ(WriteSettingString("Address Book", "4_ImportOrder", "5,1"), 1);
    EXPECT_EQ(WriteSettingString("Address Book", "3_ImportOrder", "2,0"), 1);  // replaces

    char szBuffer[261];
    DWORD dwSize = sizeof(szBuffer);
    // The result is the length without the terminator, 3 for "2,0", while dwSize gives the whole
    // buffer size and can be reused for the next read.
    EXPECT_EQ(ReadSettingString("Address Book", "3_ImportOrder", szBuffer, &dwSize, ""), 3u);
    EXPECT_STREQ(szBuffer, "2,0");
    EXPECT_EQ(dwSize, 261u);  // read, not changed
    ReadSettingString("Memo Pad", "3_ImportOrder", szBuffer, &dwSize, "");
    EXPECT_STREQ(szBuffer, "0,0");
    ReadSettingString("Address Book", "4_ImportOrder", szBuffer, &dwSize, "");
    EXPECT_STREQ(szBuffer, "5,1");
    // Keys compare byte for byte.
    EXPECT_EQ(ReadSettingString("address book", "3_ImportOrder", szBuffer, &dwSize, "none"), 4u);
    EXPECT_STREQ(szBuffer, "none");
    // Four writes leave three entries, because the second write to "3_ImportOrder" replaced the
    // first. The read that missed added none.
    EXPECT_EQ(m_store.GetCount(), 3);
}

TEST_F(SettingsTest, ReadSettingStringStaysInsideTheBufferAndTerminates) {
    WriteSettingString("S", "K", "abcdef");
    struct Case {
        DWORD dwSize;
        DWORD dwExpected;
        const char* pszExpected;  // null: nothing written at all
    };
    // The size includes the terminator: size 6 leaves room for five characters, so "abcdef"
    // becomes "abcde" and 5 is returned. Size 1 has room for the terminator alone, and size 0 for
    // nothing.
    const Case cases[] = {
        {0, 0, nullptr},  {1, 0, ""},       {2, 1, "a"},        {6, 5, "abcde"},
        {7, 6, "abcdef"}, {8, 6, "abcdef"}, {261, 6, "abcdef"},
    };
    for (const Case& c : cases) {
        char szBuffer[300];
        memset(szBuffer, 'X', sizeof(szBuffer));
        DWORD dwSize = c.dwSize;
        EXPECT_EQ(ReadSettingString("S", "K", szBuffer, &dwSize, ""), c.dwExpected) << c.dwSize;
        if (c.pszExpected == nullptr) {
            EXPECT_EQ(szBuffer[0], 'X');
        } else {
            EXPECT_STREQ(szBuffer, c.pszExpected) << c.dwSize;
        }
        // The fill byte just behind the stated size must survive, even though the real array is
        // larger.
        EXPECT_EQ(szBuffer[c.dwSize], 'X') << "wrote past " << c.dwSize;
    }
}

TEST_F(SettingsTest, TheDefaultIsCopiedWhenNothingIsStoredAndCutTheSameWay) {
    struct Case {
        const char* pszDefault;
        DWORD dwSize;
        const char* pszExpected;
    };
    // A null default acts like an empty one. With size 5, "fallback" is cut to four characters and
    // the terminator.
    const Case cases[] = {
        {"", 261, ""}, {nullptr, 261, ""}, {"fallback", 261, "fallback"}, {"fallback", 5, "fall"}};
    for (const Case& c : cases) {
        char szBuffer[300];
        memset(szBuffer, 'X', sizeof(szBuffer));
        DWORD dwSize = c.dwSize;
        ReadSettingString("S", "missing", szBuffer, &dwSize, c.pszDefault);
        EXPECT_STREQ(szBuffer, c.pszExpected);
    }
    // Null section or key finds nothing.
    char szBuffer[8];
    DWORD dwSize = sizeof(szBuffer);
    WriteSettingString("S", "K", "stored");
    EXPECT_EQ(ReadSettingString(nullptr, "K", szBuffer, &dwSize, "d"), 1u);
    EXPECT_STREQ(szBuffer, "d");
    // Without a buffer or a size there is nowhere to copy to, so the result is 0 even though a
    // value is stored.
    EXPECT_EQ(ReadSettingString("S", "K", nullptr, &dwSize, "d"), 0u);
    EXPECT_EQ(ReadSettingString("S", "K", szBuffer, nullptr, "d"), 0u);
}

TEST_F(SettingsTest, AValueTooLongForTheBufferIsNotCutInsideADoubleByteCharacter) {
    ASSERT_TRUE(SetCodePagePair(932, 932));
    // "ab", then two double-byte characters.
    WriteSettingString("S", "K", "ab\x82\xA0\x82\xA2");
    struct Case {
        DWORD dwSize;
        const char* pszExpected;
    };
    // Size 4 leaves three bytes, which would end on the lead byte \x82, so that byte is dropped
    // and "ab" remains. Size 6 loses the second character in the same way, and size 7 holds all
    // six bytes and the terminator.
    const Case cases[] = {
        {3, "ab"}, {4, "ab"}, {5, "ab\x82\xA0"}, {6, "ab\x82\xA0"}, {7, "ab\x82\xA0\x82\xA2"}};
    for (const Case& c : cases) {
        char szBuffer[16];
        memset(szBuffer, 'X', sizeof(szBuffer));
        DWORD dwSize = c.dwSize;
        DWORD dwCopied = ReadSettingString("S", "K", szBuffer, &dwSize, "");
        EXPECT_STREQ(szBuffer, c.pszExpected) << c.dwSize;
        EXPECT_EQ(dwCopied, strlen(c.pszExpected));
        EXPECT_EQ(szBuffer[c.dwSize], 'X');
    }
    // The code page pair outlives the test, so it is set back here; the EXPECT checks above do not
    // return early and skip this.
    SetCodePagePair(1252, 850);
}

TEST_F(SettingsTest, ReadSettingIntTakesOnlyAWholeDecimalInteger) {
    struct Case {
        const char* pszStored;  // null: nothing stored
        int nExpected;
    };
    const int kDefault = 1;
    // Blanks around the number and a leading sign are accepted. Trailing text, a lone sign, or a
    // value above 2147483647 gives the default instead of a partial or wrapped number.
    const Case cases[] = {
        {nullptr, kDefault},
        {"0", 0},
        {"1", 1},
        {"-7", -7},
        {"+3", 3},
        {" 12 ", 12},
        {"\t5", 5},
        {"2147483647", 2147483647},
        {"", kDefault},
        {" ", kDefault},
        {"abc", kDefault},
        {"12abc", kDefault},
        {"1 2", kDefault},
        {"0x10", kDefault},
        {"-", kDefault},
        {"2147483648", kDefault},
        {"99999999999999999999", kDefault},
        {"1.5", kDefault},
    };
    for (const Case& c : cases) {
        // Without this the value of the previous case would still be stored when pszStored is
        // null.
        m_store.Clear();
        if (c.pszStored != nullptr) {
            WriteSettingString("Preferences", "Private", c.pszStored);
        }
        int nValue = -12345;
        EXPECT_EQ(ReadSettingInt("Preferences", "Private", &nValue, kDefault), c.nExpected)
            << (c.pszStored ? c.pszStored : "(none)");
        EXPECT_EQ(nValue, c.nExpected) << (c.pszStored ? c.pszStored : "(none)");
    }
    // A NUL inside the stored text does not let the part before it pass.
    m_store.Write("Preferences", "Private", CString("0\0junk", 6));
    EXPECT_EQ(ReadSettingInt("Preferences", "Private", nullptr, 1), 1);
}

TEST_F(SettingsTest, TheInstalledStoreIsUsedAndItsFailuresAreReported) {
    CFailingStore failing;
    SetSettingsStore(&failing);
    EXPECT_EQ(GetSettingsStore(), &failing);
    EXPECT_EQ(WriteSettingString("S", "K", "v"), 0);
    char szBuffer[8];
    DWORD dwSize = sizeof(szBuffer);
    ReadSettingString("S", "K", szBuffer, &dwSize, "dflt");
    EXPECT_STREQ(szBuffer, "dflt");

    // Null selects the default store again, and has to come before failing leaves scope.
    SetSettingsStore(nullptr);
    EXPECT_EQ(GetSettingsStore(), &GetDefaultSettingsStore());
    EXPECT_EQ(WriteSettingString(nullptr, "K", "v"), 0);
    EXPECT_EQ(WriteSettingString("S", nullptr, "v"), 0);
    EXPECT_EQ(WriteSettingString("S", "K", nullptr), 0);
}

}  // namespace
