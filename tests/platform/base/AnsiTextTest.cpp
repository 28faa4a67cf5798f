// The ANSI code page to and from UTF-8: every 1252 byte survives the way out
// and back, what the page lacks becomes '?' and is said, and the double-byte
// page goes through its converter.
#include "platform/base/AnsiText.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/CodePage.h"

namespace {

class AnsiTextTest : public testing::Test {
protected:
    void TearDown() override { ResetCodePagePairForTesting(); }
};

TEST_F(AnsiTextTest, EveryByteOf1252GoesOutAndComesBack) {
    ASSERT_TRUE(SetCodePagePair(1252, 850));
    std::string strAll;
    for (int i = 1; i < 256; ++i) {
        strAll.push_back(static_cast<char>(i));
    }
    std::string strUtf8;
    std::string strBack;
    EXPECT_TRUE(AnsiTextToUtf8(strAll.data(), strAll.size(), strUtf8));
    EXPECT_TRUE(Utf8ToAnsiText(strUtf8.data(), strUtf8.size(), strBack));
    EXPECT_EQ(strBack, strAll);
}

TEST_F(AnsiTextTest, Utf8IntoTheAnsiPage) {
    ASSERT_TRUE(SetCodePagePair(1252, 850));
    struct {
        const char* pszName;
        std::string strUtf8;
        std::string strAnsi;
        bool bExact;
    } const cases[] = {
        {"ascii", "plain text", "plain text", true},
        {"latin letters and the euro", "Z\xC3\xBCrich \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D",
         "Z\xFCrich \x80 \x93q\x94", true},
        {"a letter the page lacks", "\xCE\xA9 and \xF0\x9F\x98\x80", "? and ?", false},
        {"bytes that are no UTF-8",
         "a\xFF"
         "b\xC3",
         "a?b?", false},
        {"an overlong form", "\xC0\xAF", "??", false},
        {"empty", "", "", true},
    };
    for (const auto& c : cases) {
        std::string strOut;
        EXPECT_EQ(Utf8ToAnsiText(c.strUtf8.data(), c.strUtf8.size(), strOut), c.bExact)
            << c.pszName;
        EXPECT_EQ(strOut, c.strAnsi) << c.pszName;
    }
}

TEST_F(AnsiTextTest, TheDoubleBytePage) {
    ASSERT_TRUE(SetCodePagePair(932, 932));
    std::string strOut;
    EXPECT_TRUE(Utf8ToAnsiText("\xE6\x97\xA5\xE6\x9C\xAC x", 8, strOut));
    EXPECT_EQ(strOut, "\x93\xFA\x96\x7B x");
    std::string strUtf8;
    EXPECT_TRUE(AnsiTextToUtf8(strOut.data(), strOut.size(), strUtf8));
    EXPECT_EQ(strUtf8, "\xE6\x97\xA5\xE6\x9C\xAC x");
    // A lead byte at the end has no character.
    EXPECT_FALSE(AnsiTextToUtf8("a\x93", 2, strUtf8));
    EXPECT_EQ(strUtf8, "a?");
    EXPECT_FALSE(Utf8ToAnsiText("\xC3\xA9\xE2\x82\xAC", 5, strOut));  // no e-acute in 932
    EXPECT_EQ(strOut.substr(0, 1), "?");
}

}  // namespace
