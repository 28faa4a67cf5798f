/*
 * Converts UTF-8 and UTF-16 text and checks both the resulting bytes and the returned number of
 * changed characters. The ANSI cases run through one parameterized test, which sets the
 * process-wide code page pair for its case before converting; TearDown resets the pair so that no
 * case inherits another's page.
 */
#include "platform/base/AnsiFromUtf8.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/CodePage.h"

namespace {

// nChanged counts characters, not bytes: a four-byte emoji that becomes '?' is one change, and a
// base letter with a combining accent that composes into a letter of the page is none.
struct ToAnsiCase {
    const char* pszName;
    UINT nAnsi;
    std::string strUtf8;
    std::string strAnsi;
    int nChanged;
};

class AnsiFromUtf8Test : public testing::TestWithParam<ToAnsiCase> {
protected:
    void TearDown() override { ResetCodePagePairForTesting(); }
};

TEST_P(AnsiFromUtf8Test, ConvertsToTheClosestCharacterAndCountsTheChanges) {
    const ToAnsiCase& c = GetParam();
    ASSERT_TRUE(SetCodePagePair(c.nAnsi, c.nAnsi == 932 ? 932 : 850));
    std::string strOut;
    EXPECT_EQ(Utf8ToAnsi(c.strUtf8.data(), c.strUtf8.size(), strOut), c.nChanged);
    EXPECT_EQ(strOut, c.strAnsi);
}

// In LettersWithoutTheirAccent, three letters lose their mark and count, while the o-acute is in
// page 1252 and stays as \xF3, giving 3. Letters such as \x64 are written as escapes because a hex
// escape would otherwise swallow the following d or e.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnsiFromUtf8Test,
    testing::Values(
        ToAnsiCase{"AsciiAsItIs", 1252, "Hello, 42", "Hello, 42", 0},
        ToAnsiCase{"LettersThePageHolds", 1252, "Ren\xC3\xA9\x65 \xC3\x9F", "Ren\xE9\x65 \xDF", 0},
        ToAnsiCase{"CurlyQuotesAndEuroThePageHolds", 1252, "\xE2\x80\x9Cx\xE2\x80\x9D \xE2\x82\xAC",
                   "\x93x\x94 \x80", 0},
        ToAnsiCase{"LettersWithoutTheirAccent", 1252, "\xC5\x81\xC3\xB3\x64\xC5\xBA \xC5\x90rsi",
                   "L\xF3\x64z Orsi", 3},
        ToAnsiCase{"CombiningAccentComposedSaysTheSame", 1252, "e\xCC\x81", "\xE9", 0},
        ToAnsiCase{"NoClosestCharacter", 1252, "gate \xE2\x91\xA1", "gate ?", 1},
        ToAnsiCase{"EmojiIsOneChange", 1252, "ok \xF0\x9F\x91\x8D", "ok ?", 1},
        ToAnsiCase{"ZeroWidthAndInnerMarkDropped", 1252, "a\xE2\x80\x8B\x62\xEF\xBB\xBF", "ab", 2},
        ToAnsiCase{"FullWidthAscii", 1252, "\xEF\xBC\xA1\xEF\xBC\x91", "A1", 2},
        ToAnsiCase{"MalformedBytesReadAs1252", 1252, "caf\xE9", "caf\xE9", 0},
        ToAnsiCase{"KanaInPage932", 932, "\xE3\x83\xA4\xE3\x83\x9E\xE3\x83\x80",
                   "\x83\x84\x83\x7D\x83\x5F", 0},
        ToAnsiCase{"AccentOutside932", 932, "Ren\xC3\xA9\x65", "Renee", 1}),
    [](const testing::TestParamInfo<ToAnsiCase>& info) { return std::string(info.param.pszName); });

TEST(Utf16ToUtf8Test, BothByteOrdersAndAnUnpairedSurrogate) {
    std::string strOut;
    // The length is passed in bytes, since the text contains zero bytes.
    EXPECT_EQ(Utf16ToUtf8("A\0\xE9\0", 4, false, strOut), 0);
    EXPECT_EQ(strOut, "A\xC3\xA9");
    EXPECT_EQ(Utf16ToUtf8("\0A\xD8\x3D\xDC\x4D", 6, true, strOut), 0);
    EXPECT_EQ(strOut, "A\xF0\x9F\x91\x8D");
    // D83D is a high surrogate with no low one after it. It becomes U+FFFD and counts as one
    // change, and the A that follows is kept.
    EXPECT_EQ(Utf16ToUtf8("\x3D\xD8\x41\0", 4, false, strOut), 1);
    EXPECT_EQ(strOut,
              "\xEF\xBF\xBD"
              "A");
}

}  // namespace
