/*
 * Tests the process-wide pair of code pages, ANSI and OEM, and the functions that depend on it:
 * lead-byte tests, OEM to ANSI conversion, caseless comparison, and measuring and cutting of UTF-8
 * text. The pair is chosen from the environment at first use and then kept until it is set or
 * reset, so a test fixes the environment first, resets, and only then asks. Because that state is
 * shared, the fixture saves both variables and puts them and the 1252/850 pair back after each
 * test.
 */
#include "platform/base/CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "tests/support/TestSupport.h"

namespace {

// Copies the value, since the pointer from getenv may go stale once setenv runs. An unset variable
// comes back as nullopt, distinct from one set to an empty string, so SetEnv can restore either
// state exactly.
std::optional<std::string> GetEnv(const char* pszName) {
    const char* psz = std::getenv(pszName);
    return psz != nullptr ? std::optional<std::string>(psz) : std::nullopt;
}

void SetEnv(const char* pszName, const std::optional<std::string>& value) {
    if (value) {
        setenv(pszName, value->c_str(), 1);
    } else {
        unsetenv(pszName);
    }
}

// Every test leaves the default pair behind, whatever it changed.
class CodePageTest : public testing::Test {
protected:
    // The pair is set outright rather than reset, so the next test starts from 1252/850 even when
    // the restored variables name other pages.
    void TearDown() override {
        SetEnv("FERRY_ANSI_CODEPAGE", m_ansiEnv);
        SetEnv("FERRY_OEM_CODEPAGE", m_oemEnv);
        ASSERT_TRUE(SetCodePagePair(1252, 850));
    }
    // Converts a copy in place, so the caller's bytes stay available for comparison. The count
    // comes from size(), which carries the conversion past a NUL inside the text.
    std::string OemToAnsi(const std::string& s) {
        std::string strCopy = s;
        OemToAnsiBuffer(strCopy.data(), static_cast<int>(strCopy.size()));
        return strCopy;
    }

    // GoogleTest builds a new fixture object for each test, so these initialisers read the
    // variables before the test body can change them.
    std::optional<std::string> m_ansiEnv = GetEnv("FERRY_ANSI_CODEPAGE");
    std::optional<std::string> m_oemEnv = GetEnv("FERRY_OEM_CODEPAGE");
};

TEST_F(CodePageTest, EnvironmentChoosesThePairAtFirstUse) {
    struct EnvCase {
        std::optional<std::string> ansi;
        std::optional<std::string> oem;
        UINT nAnsi;
        UINT nOem;
    };
    // Each side falls back on its own: 932 with no OEM value gives 932/850. The last row needs the
    // whole value to match, because a parser like atoi would read 932 from both "932x" and " 932".
    const std::vector<EnvCase> cases = {
        {std::nullopt, std::nullopt, 1252, 850},
        {"932", "932", 932, 932},
        {"932", std::nullopt, 932, 850},
        {std::nullopt, "932", 1252, 932},
        {"1251", "437", 1252, 850},  // not supported: the defaults
        {"850", "1252", 1252, 850},  // each page only on its own side
        {"", "", 1252, 850},
        {"932x", " 932", 1252, 850},
    };
    for (const EnvCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.ansi.value_or("(unset)") << " / " << c.oem.value_or("(unset)"));
        SetEnv("FERRY_ANSI_CODEPAGE", c.ansi);
        SetEnv("FERRY_OEM_CODEPAGE", c.oem);
        // Without the reset the pair chosen in the previous case would still be in force, and the
        // variables just set would not be read.
        ResetCodePagePairForTesting();
        EXPECT_EQ(GetAnsiCodePage(), c.nAnsi);
        EXPECT_EQ(GetOemCodePage(), c.nOem);
        // Once chosen, the pair no longer follows the environment.
        SetEnv("FERRY_ANSI_CODEPAGE", std::string("932"));
        EXPECT_EQ(GetAnsiCodePage(), c.nAnsi);
    }
}

TEST_F(CodePageTest, UnsupportedPairLeavesThePairAlone) {
    // Starts from a pair other than the default, so a refused call that fell back to 1252 would
    // show in the check at the end.
    ASSERT_TRUE(SetCodePagePair(932, 850));
    EXPECT_FALSE(SetCodePagePair(1251, 850));
    EXPECT_FALSE(SetCodePagePair(932, 437));
    EXPECT_FALSE(SetCodePagePair(850, 850));
    EXPECT_FALSE(SetCodePagePair(0, 0));
    EXPECT_EQ(GetAnsiCodePage(), 932u);
    EXPECT_EQ(GetOemCodePage(), 850u);
}

TEST_F(CodePageTest, LeadBytesFollowTheAnsiPage) {
    // The OEM page is 932 here and still no byte is a lead byte: only the ANSI page counts.
    ASSERT_TRUE(SetCodePagePair(1252, 932));
    for (int b = 0; b < 256; ++b) {
        EXPECT_FALSE(IsDBCSLeadByte(static_cast<BYTE>(b))) << b;
    }
    ASSERT_TRUE(SetCodePagePair(932, 850));
    for (int b = 0; b < 256; ++b) {
        // The gap from 0xA0 to 0xDF holds no lead bytes; in 932 the half-width kana there are
        // single bytes.
        bool bLead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        EXPECT_EQ(IsDBCSLeadByte(static_cast<BYTE>(b)) != FALSE, bLead) << b;
    }
}

struct OemCase {
    UINT nAnsi;
    UINT nOem;
    std::string strOem;
    std::string strAnsi;
};

TEST_F(CodePageTest, OemToAnsiKeepsTheLength) {
    // A character without a counterpart becomes one '?' for each byte it had, which keeps the
    // length. With 1252/932, 82 A0 61 B1 is read as the pair 82 A0, kept as it is, then the letter
    // 61, then the lone kana B1, which turns into '?'. A lone lead byte at the end becomes '?'
    // there too, but stays unchanged under 932/932, where nothing is converted.
    const std::vector<OemCase> cases = {
        {1252, 850, "plain ASCII ~\x7f", "plain ASCII ~\x7f"},
        {1252, 850, "caf\x82 \x81-", "caf\xe9 \xfc-"},  // e acute, u diaeresis
        {1252, 850, "\x9c\xe1\x9e\xf8\x99",
         "\xa3\xdf\xd7\xb0\xd6"},                      // pound sharp-s times degree O
        {1252, 850, "\xc9\xcd\xbb\xb0\xdb", "?????"},  // box drawing has no counterpart
        {1252, 850, "\xd5", "?"},                      // dotless i: none in 1252
        {1252, 850, std::string("a\0\x82", 3), std::string("a\0\xe9", 3)},
        {932, 932, "\x82\xa0\xb1\x82", "\x82\xa0\xb1\x82"},  // same page: nothing to do
        {1252, 932, "\x82\xa0\x61\xb1", "\x82\xa0\x61?"},    // pair kept, half-width kana none
        {1252, 932, "\x88\x9f\x82", "\x88\x9f?"},            // a lone lead byte at the end
        {1252, 932, "\x82\x61", "\x82\x61"},                 // a lead byte takes its trail
        {932, 850, "caf\x82 A", "caf? A"},                   // no single-byte e acute in 932
    };
    for (const OemCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.nAnsi << "/" << c.nOem << " " << testing::PrintToString(c.strOem));
        ASSERT_TRUE(SetCodePagePair(c.nAnsi, c.nOem));
        EXPECT_EQ(OemToAnsi(c.strOem), c.strAnsi);
    }
}

TEST_F(CodePageTest, EveryByteConvertsToOneByte) {
    std::string strAll;
    for (int b = 0; b < 256; ++b) {
        strAll += static_cast<char>(b);
    }
    std::string strConverted = OemToAnsi(strAll);
    ASSERT_EQ(strConverted.size(), 256u);
    EXPECT_EQ(strConverted.substr(0, 128), strAll.substr(0, 128));
    // A null buffer and a count of zero or less must be harmless. Byte 0x82 would have become 0xE9
    // under 1252/850, so finding it unchanged shows that nothing was written.
    OemToAnsiBuffer(nullptr, 5);
    OemToAnsiBuffer(strAll.data(), 0);
    OemToAnsiBuffer(strAll.data(), -1);
    EXPECT_EQ(static_cast<unsigned char>(strAll[0x82]), 0x82);
}

TEST_F(CodePageTest, CStringOemToAnsiUsesTheTable) {
    CString str("\x82t\x82");
    str.OemToAnsi();
    EXPECT_EQ(Bytes(str), "\xe9t\xe9");
    CString strEmpty;
    strEmpty.OemToAnsi();
    EXPECT_TRUE(strEmpty.IsEmpty());
}

struct CompareCase {
    UINT nAnsi;
    const char* a;
    const char* b;
    int nSign;
};

// Reduces a result to -1, 0 or 1, because the comparison promises only a sign, not a size.
int Sign(int n) {
    return n < 0 ? -1 : (n > 0 ? 1 : 0);
}

TEST_F(CodePageTest, CompareNoCaseDBCS) {
    // A null pointer compares as an empty string. The bytes 82 61 and 82 41 show why the page
    // matters: in 1252 the second byte is a letter and folds, so they are equal; in 932 it is the
    // trail of a pair and compares as it is, 0x61 above 0x41.
    const CompareCase cases[] = {
        {1252, "Home", "HOME", 0},
        {1252, "abc", "abd", -1},
        {1252, "B", "a", 1},
        {1252, "a", "", 1},
        {1252, "", "", 0},
        {1252, nullptr, "", 0},
        {1252, "a", nullptr, 1},
        {1252, "_", "a", -1},               // letters fold to lower case, above '_'
        {1252, "\xc4", "\xe4", -1},         // only ASCII letters fold
        {1252, "\x82\x61", "\x82\x41", 0},  // no pairs in 1252: the letter folds
        {932, "\x82\x61", "\x82\x41", 1},   // a trail byte never folds
        {932, "\x82\x61x", "\x82\x61X", 0},
        {932, "Tel\x83\x41", "TEL\x83\x41", 0},
        {932, "\x82", "\x82", 0},  // a lead byte at the end
        {932, "\x82", "\x82\x61", -1},
        {932, "\x81\x41", "\x81\x42", -1},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.nAnsi << " " << testing::PrintToString(c.a ? c.a : "(null)") << " "
                     << testing::PrintToString(c.b ? c.b : "(null)"));
        ASSERT_TRUE(SetCodePagePair(c.nAnsi, 850));
        EXPECT_EQ(Sign(CompareNoCaseDBCS(c.a, c.b)), c.nSign);
        // Swapping the arguments must flip the sign, or sorting with this comparison would be
        // inconsistent.
        EXPECT_EQ(Sign(CompareNoCaseDBCS(c.b, c.a)), -c.nSign);
    }
}

}  // namespace

namespace {

TEST_F(CodePageTest, Utf8IsAnAnsiPageWithoutLeadBytes) {
    ASSERT_TRUE(SetCodePagePair(65001, 850));
    EXPECT_TRUE(IsUtf8AnsiPage());
    // 0xC3 does start a UTF-8 sequence, but callers that pair a lead byte with exactly one trail
    // must not treat it so.
    EXPECT_FALSE(IsDBCSLeadByte(0xC3));
    EXPECT_FALSE(IsDBCSLeadByte(0x82));
    struct LengthCase {
        std::string strText;
        int nLength;
    };
    // A truncated, overlong or otherwise malformed sequence counts as one byte, so a loop stepping
    // by this length still moves forward. Only empty text gives 0.
    const LengthCase cases[] = {
        {"a", 1},    {"\xC3\xA9", 2}, {"\xE5\xB1\xB1", 3}, {"\xF0\x9F\x98\x80", 4}, {"\xC3", 1},
        {"\x80", 1}, {"\xE5\xB1", 1}, {"\xC0\x80", 1},     {"\xED\xA0\x80", 1},  // a surrogate is
                                                                                 // no character
    };
    for (const LengthCase& c : cases) {
        EXPECT_EQ(AnsiCharLength(c.strText.data(), static_cast<int>(c.strText.size())), c.nLength)
            << testing::PrintToString(c.strText);
    }
    EXPECT_EQ(AnsiCharLength("", 0), 0);
    const std::string strKanji = "\xE5\xB1\xB1\xE7\x94\xB0";
    // The cut falls back to the start of a character that would be split. The text is two
    // characters of three bytes: a limit of 5 lands inside the second and gives 3, a limit of 2
    // lands inside the first and gives 0.
    EXPECT_EQ(AnsiCutLength(strKanji.data(), 6, 5), 3);
    EXPECT_EQ(AnsiCutLength(strKanji.data(), 6, 2), 0);
    EXPECT_EQ(AnsiCutLength(strKanji.data(), 6, 6), 6);
}

TEST_F(CodePageTest, TheCommandsDefaultGivesWayToTheEnvironment) {
    SetEnv("FERRY_ANSI_CODEPAGE", std::nullopt);
    ResetCodePagePairForTesting();
    ASSERT_TRUE(SetDefaultAnsiCodePage(65001));
    EXPECT_EQ(GetAnsiCodePage(), 65001u);
    SetEnv("FERRY_ANSI_CODEPAGE", std::string("1252"));
    ResetCodePagePairForTesting();
    // Succeeds although the variable wins: the return value tells whether the page is supported,
    // not whether it is now in use.
    ASSERT_TRUE(SetDefaultAnsiCodePage(65001));
    EXPECT_EQ(GetAnsiCodePage(), 1252u);
    EXPECT_FALSE(SetDefaultAnsiCodePage(1251));
    SetEnv("FERRY_ANSI_CODEPAGE", std::string("65001"));
    ResetCodePagePairForTesting();
    EXPECT_EQ(GetAnsiCodePage(), 65001u);
}

TEST_F(CodePageTest, Utf8ComparisonFoldsEveryLetter) {
    ASSERT_TRUE(SetCodePagePair(65001, 850));
    struct CompareCase {
        const char* a;
        const char* b;
        int nSign;
    };
    // The literal for Straße is split because a hex escape takes as many hex digits as follow, and
    // the "e" would be read as part of \x9F. Its sharp s folds to "ss", so texts of different
    // character counts can be equal.
    const CompareCase cases[] = {
        {"\xC3\x89mile", "\xC3\xA9MILE", 0},                          // Émile, éMILE
        {"\xD0\x9E\xD0\xBB\xD1\x8F", "\xD0\xBE\xD0\x9B\xD0\xAF", 0},  // Оля, оЛЯ
        {"\xCE\xA3\xCE\xAC\xCE\xBA", "\xCF\x83\xCE\xAC\xCE\xBA", 0},  // Σάκ, σάκ
        {"Stra\xC3\x9F"
         "e",
         "STRASSE", 0},                 // full folding
        {"Emile", "\xC3\x89mile", -1},  // an accent is still a difference
        {"a", "b", -1},
        {"b", "A", 1},
        {"abc", "ab", 1},
        {"ab\xE9", "AB\xE9", 0},  // a byte that is no UTF-8 compares as it is
        {"ab\xE9", "ab\xC9", 1},
        {nullptr, "", 0},
    };
    for (const CompareCase& c : cases) {
        const int n = CompareNoCaseDBCS(c.a, c.b);
        EXPECT_EQ((n > 0) - (n < 0), c.nSign) << (c.a ? c.a : "(null)") << " / " << c.b;
    }
}

// Unlike the single-byte pages, UTF-8 makes the text grow: these 7 bytes become 10, so the
// conversion cannot simply write over its input.
TEST_F(CodePageTest, DosTextBecomesUtf8UnderUtf8) {
    ASSERT_TRUE(SetCodePagePair(65001, 850));
    CString str("Caf\x82 \x9C\x81");  // é £ ü in 850
    str.OemToAnsi();
    EXPECT_STREQ(str.GetString(), "Caf\xC3\xA9 \xC2\xA3\xC3\xBC");
    std::string strOut;
    // The same shade block turns into '?' under 1252; UTF-8 has a character for it, three bytes
    // from one.
    OemToAnsiText("\xB0", 1, strOut);  // a shade block
    EXPECT_EQ(strOut, "\xE2\x96\x91");
}

}  // namespace
