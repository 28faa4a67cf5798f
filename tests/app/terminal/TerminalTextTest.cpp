// What the terminal is given: host text in UTF-8, with every character a
// terminal obeys shown as a visible escape instead.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "app/terminal/TerminalText.h"
#include "platform/base/CodePage.h"
#include "tests/support/TestSupport.h"

namespace {

// Takes the length from the string object, so a zero byte that came through unescaped would be
// part of the comparison and not end it.
std::string Visible(const std::string& str, bool bLines) {
    const CString strOut = VisibleText(MakeCString(str), bLines);
    return std::string(strOut.GetString(), static_cast<size_t>(strOut.GetLength()));
}

TEST(TerminalTextTest, ControlsAndWhatIsNoTextBecomeEscapes) {
    struct Case {
        const char* pszName;
        std::string strIn;
        bool bLines;
        std::string strOut;
    };
    // Some literals are split because a hex escape takes in every hex digit after it: "\x9B2"
    // would be one number. The text with a zero byte needs its length given, or it would end
    // there.
    const Case cases[] = {
        {"plain", "Zo\xC3\xAB Bront\xC3\xAB", true, "Zo\xC3\xAB Bront\xC3\xAB"},
        {"clear screen", "a\x1B[2Jb", true, "a\\x1B[2Jb"},
        {"window title", "\x1B]0;owned\x07", true, "\\x1B]0;owned\\x07"},
        {"NUL and DEL", std::string("a\0b\x7F", 4), true, "a\\x00b\\x7F"},
        {"lines kept", "one\r\ntwo\n\tthree", true, "one\ntwo\n\tthree"},
        {"lines escaped", "one\r\ntwo\tthree", false, "one\\x0D\\x0Atwo\\x09three"},
        {"lone CR overwrites", "secret\rshown", true, "secret\\x0Dshown"},
        {"C1 CSI",
         "a\xC2\x9B"
         "2Jb",
         true, "a\\u009B2Jb"},
        {"right-to-left override",
         "abc\xE2\x80\xAE"
         "txt.exe",
         true, "abc\\u202Etxt.exe"},
        {"isolate", "\xE2\x81\xA6x", true, "\\u2066x"},
        {"a lone byte", "Fran\xE7ois", true, "Fran\\xE7ois"},
        {"a raw 8-bit CSI",
         "\x9B"
         "2J",
         true, "\\x9B2J"},
        {"overlong", "\xC0\xAF", true, "\\xC0\\xAF"},
        {"surrogate", "\xED\xA0\x80", true, "\\xED\\xA0\\x80"},
        {"cut short", "ab\xE2\x82", true, "ab\\xE2\\x82"},
        {"Japanese", "\xE5\xB1\xB1\xE7\x94\xB0", true, "\xE5\xB1\xB1\xE7\x94\xB0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Visible(c.strIn, c.bLines), c.strOut) << c.pszName;
    }
}

// This step converts and does not escape: the C1 control comes out as the character C2 9D. A text
// that does not decode comes back whole, including the part before the bad byte.
TEST(TerminalTextTest, HostTextOfEachLegacyPageReachesTheTerminalAsUtf8) {
    struct Case {
        UINT nPage;
        std::string strHost;
        std::string strUtf8;
    };
    const Case cases[] = {
        {1252, "Zo\xEB \x80 \x8A", "Zo\xC3\xAB \xE2\x82\xAC \xC5\xA0"},
        // A byte 1252 leaves undefined stands for the C1 control of its number.
        {1252,
         "a\x9D"
         "b",
         "a\xC2\x9D"
         "b"},
        {932, "\x8E\x52\x93\x63", "\xE5\xB1\xB1\xE7\x94\xB0"},
        // A lead byte without its trail byte is no text: it stays as it is.
        {932, "ab\x8E", "ab\x8E"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetCodePagePair(c.nPage, c.nPage == 932 ? 932 : 850));
        const CString strOut = AnsiToUtf8(MakeCString(c.strHost));
        EXPECT_EQ(std::string(strOut.GetString(), static_cast<size_t>(strOut.GetLength())),
                  c.strUtf8)
            << c.nPage;
    }
    // The page pair outlives the test, so it is put back for the tests that follow.
    ResetCodePagePairForTesting();
}

// Columns are counted per character, plain ASCII without decoding: a wide
// character takes two, and a cut never splits one.
TEST(TerminalTextTest, WidthsAndFittingCountColumnsNotBytes) {
    // A null locale only asks for the current one. The answer is copied because a later setlocale
    // may overwrite the string it points to.
    const char* pszBefore = setlocale(LC_CTYPE, nullptr);
    const std::string strBefore = pszBefore != nullptr ? pszBefore : "C";
    if (setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
        GTEST_SKIP() << "no C.UTF-8 locale";
    }
    struct Case {
        const char* pszName;
        std::string strText;
        int nWidth;  // DisplayWidth
        int nFit;    // FitColumn's width
        std::string strFitted;
    };
    // The ellipsis takes one column of the width. "Smithson" in 5 keeps four letters. In "wide
    // cut" the two letters, a wide character and the ellipsis would need 5 columns of 4, so the
    // wide one is dropped and a space fills the column left over.
    const Case cases[] = {
        {"ASCII", "Smith", 5, 8, "Smith   "},
        {"ASCII cut", "Smithson", 8, 5, "Smit\xE2\x80\xA6"},
        {"accent", "Zo\xC3\xAB", 3, 4, "Zo\xC3\xAB "},
        {"wide", "\xE5\xB1\xB1\xE7\x94\xB0", 4, 4, "\xE5\xB1\xB1\xE7\x94\xB0"},
        {"wide cut", "ab\xE5\xB1\xB1\xE7\x94\xB0", 6, 4, "ab\xE2\x80\xA6 "},
        {"after a wide one", "\xE5\xB1\xB1x", 3, 3, "\xE5\xB1\xB1x"},
        {"empty", "", 0, 2, "  "},
    };
    for (const Case& c : cases) {
        const CString strText = MakeCString(c.strText);
        EXPECT_EQ(DisplayWidth(strText), c.nWidth) << c.pszName;
        const CString strFitted = FitColumn(strText, c.nFit);
        EXPECT_EQ(std::string(strFitted.GetString(), static_cast<size_t>(strFitted.GetLength())),
                  c.strFitted)
            << c.pszName;
    }
    setlocale(LC_CTYPE, strBefore.c_str());
}

}  // namespace
