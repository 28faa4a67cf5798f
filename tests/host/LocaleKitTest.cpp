#include "host/LocaleKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/base/CodePage.h"
#include "tests/support/TestSupport.h"

namespace {

struct CutCase {
    const char* pszText;
    int nLimit;
    int nExpected;
};

TEST(LocaleKitTest, SingleByteTextIsCutAtTheLimit) {
    ASSERT_TRUE(SetCodePagePair(1252, 850));
    const CutCase cases[] = {
        {"abcdef", 0, 0},
        {"abcdef", -1, 0},
        {"", 5, 0},
        {nullptr, 5, 0},
        {"abcdef", 1, 1},
        {"abcdef", 5, 5},
        {"abcdef", 6, 6},
        {"abcdef", 100, 6},
        // In 1252 the bytes that are lead bytes in 932 are plain characters.
        {"ab\x82\xA0", 3, 3},
        {"\x82", 1, 1},
    };
    for (const CutCase& c : cases) {
        EXPECT_EQ(ValidateNumberDec(c.pszText, c.nLimit), c.nExpected)
            << (c.pszText ? c.pszText : "(null)") << " / " << c.nLimit;
    }
}

TEST(LocaleKitTest, DoubleByteCharactersAreNeverSplit) {
    ASSERT_TRUE(SetCodePagePair(932, 932));
    // "\x82\xA0" and "\x88\x9F" are double-byte; "\xB1" is a single-byte kana.
    const CutCase cases[] = {
        {"\x82\xA0\x82\xA2", 0, 0},
        {"\x82\xA0\x82\xA2", 1, 0},  // the first character does not fit
        {"\x82\xA0\x82\xA2", 2, 2},
        {"\x82\xA0\x82\xA2", 3, 2},  // the second one would cross the limit
        {"\x82\xA0\x82\xA2", 4, 4},
        {"a\x82\xA0", 2, 1},
        {"a\x82\xA0", 3, 3},
        {"\xB1\xB2\xB3", 2, 2},  // single-byte kana cut anywhere
        {"x\x88\x9F"
         "y",
         3, 3},
        {"x\x88\x9F"
         "y",
         10, 4},
        // A trail byte may have the value of a lead byte or of a letter.
        {"\x81\x81\x81\x81", 3, 2},
        {"\x82"
         "a"
         "b",
         2, 2},
        // A lead byte that ends the text has no trail: half a character, dropped.
        {"ab\x82", 10, 2},
        {"\x82", 1, 0},
        {"", 4, 0},
    };
    for (const CutCase& c : cases) {
        EXPECT_EQ(ValidateNumberDec(c.pszText, c.nLimit), c.nExpected)
            << testing::PrintToString(std::string(c.pszText)) << " / " << c.nLimit;
    }
    SetCodePagePair(1252, 850);
}

TEST(LocaleKitTest, Utf8CharactersAreNeverSplit) {
    ASSERT_TRUE(SetCodePagePair(65001, 850));
    // "\xC3\xA9" is e-acute, "\xE5\xB1\xB1" a kanji, "\xF0\x9F\x98\x80" an emoji.
    const CutCase cases[] = {
        {"\xC3\xA9\xC3\xA9", 1, 0},
        {"\xC3\xA9\xC3\xA9", 3, 2},
        {"\xC3\xA9\xC3\xA9", 4, 4},
        {"a\xE5\xB1\xB1", 2, 1},
        {"a\xE5\xB1\xB1", 3, 1},
        {"a\xE5\xB1\xB1", 4, 4},
        {"\xF0\x9F\x98\x80x", 3, 0},
        {"\xF0\x9F\x98\x80x", 4, 4},
        // A byte that opens no sequence is one character of its own.
        {"\xE9\xE9\xE9", 2, 2},
        {"\x80\xC3\xA9", 2, 1},
        // A sequence that the text's end cuts short: its bytes count alone.
        {"ab\xE5\xB1", 10, 4},
        {"ab\xE5\xB1", 3, 3},
    };
    for (const CutCase& c : cases) {
        EXPECT_EQ(ValidateNumberDec(c.pszText, c.nLimit), c.nExpected)
            << testing::PrintToString(std::string(c.pszText)) << " / " << c.nLimit;
    }
    SetCodePagePair(1252, 850);
}

TEST(LocaleKitTest, TheCutNeverPassesTheLimitOrTheText) {
    ASSERT_TRUE(SetCodePagePair(932, 932));
    const char* pszText =
        "a\x82\xA0"
        "b\xE0\x40\xFC\xFC"
        "c";
    int nLength = static_cast<int>(strlen(pszText));
    for (int nLimit = 0; nLimit <= nLength + 2; ++nLimit) {
        int nKeep = ValidateNumberDec(pszText, nLimit);
        EXPECT_LE(nKeep, nLimit);
        EXPECT_LE(nKeep, nLength);
        // What is kept ends on a character boundary.
        int i = 0;
        while (i < nKeep) {
            i += IsDBCSLeadByte(static_cast<BYTE>(pszText[i])) ? 2 : 1;
        }
        EXPECT_EQ(i, nKeep) << nLimit;
    }
    SetCodePagePair(1252, 850);
}

}  // namespace
