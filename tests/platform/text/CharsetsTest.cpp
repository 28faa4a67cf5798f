/*
 * Checks the three charset calls: looking up a standard name, converting to UTF-8 and converting
 * from UTF-8. The two conversions share one contract: the text goes to an output string, and the
 * return value counts the characters that did not survive unchanged, or is -1 for an unknown set.
 * The tests are tables of input, expected bytes and expected count, and each loop makes a new
 * output string per case.
 */
#include "platform/text/Charsets.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(CharsetsTest, NamesAreIcusAndOnlyPlainOnesAreAsked) {
    // An empty second name means refused: an unknown set, an empty name, or a name with characters
    // such as a slash or a space.
    const std::pair<const char*, const char*> cases[] = {
        {"shift_jis", "Shift_JIS"},
        {"CP1251", "windows-1251"},
        {"windows-1253", "windows-1253"},
        {"latin2", "ISO-8859-2"},
        {"utf8", "UTF-8"},
        {"GB18030", "GB18030"},
        {"no-such-set", ""},
        {"", ""},
        {"UTF-8//TRANSLIT", ""},
        {"a b", ""},
    };
    for (const auto& [pszName, pszStandard] : cases) {
        EXPECT_EQ(StandardCharsetName(pszName), pszStandard) << pszName;
    }
    EXPECT_EQ(StandardCharsetName(nullptr), "");
}

TEST(CharsetsTest, ToUtf8CountsWhatIsNoCharacterOfTheSet) {
    struct Case {
        const char* pszCharset;
        std::string strIn;
        std::string strOut;
        // Counts the U+FFFD marks written in place of bad input. For example "ok\xFF" as UTF-8
        // gives "ok", one mark and 1.
        int nBad;
    };
    const Case cases[] = {
        {"windows-1251", "\xD8\xE5\xE2\xF7\xF3\xEA", "Шевчук", 0},
        {"windows-1253", "\xC5\xEB\xDD\xED\xE7", "Ελένη", 0},
        {"Shift_JIS", "\x8E\x52\x93\x63", "山田", 0},
        {"US-ASCII", "caf\xE9", "caf\xEF\xBF\xBD", 1},  // a byte that set leaves undefined
        {"Shift_JIS", "a\x81", "a\xEF\xBF\xBD", 1},     // a lead byte that the text cuts off
        {"UTF-8", "ok\xFF", "ok\xEF\xBF\xBD", 1},
        {"windows-1251", "", "", 0},
    };
    for (const Case& c : cases) {
        std::string strOut;
        EXPECT_EQ(ConvertCharsetToUtf8(c.pszCharset, c.strIn.data(), c.strIn.size(), strOut),
                  c.nBad)
            << c.pszCharset;
        EXPECT_EQ(strOut, c.strOut) << c.pszCharset;
    }
    // Filled beforehand, so the check below proves that a failed call empties the output and
    // leaves no old text in it.
    std::string strOut = "left";
    EXPECT_EQ(ConvertCharsetToUtf8("no-such-set", "x", 1, strOut), -1);
    EXPECT_EQ(strOut, "");
}

TEST(CharsetsTest, FromUtf8WritesTheClosestCharactersAndCountsThem) {
    struct Case {
        const char* pszCharset;
        std::string strIn;
        std::string strOut;
        int nChanged;
    };
    // Letters such as e and d are written as \x65 and \x64 after an escape, since a plain one
    // would be read as a further hex digit of it.
    const Case cases[] = {
        {"windows-1252", "Ren\xC3\xA9\x65", "Ren\xE9\x65", 0},
        {"windows-1252", "e\xCC\x81", "\xE9", 0},  // composed first: nothing lost
        {"windows-1252", "\xC5\x81\xC3\xB3\x64\xC5\xBA", "L\xF3\x64z", 2},  // Łódź
        {"windows-1252", "\xD0\xA8\xD0\xB5\xD0\xB2\xD1\x87\xD1\x83\xD0\xBA", "Sevcuk", 6},
        {"windows-1252", "a\xE2\x80\x8B\x62", "ab", 1},  // a zero-width space goes
        {"windows-1252", "ok \xF0\x9F\x91\x8D", "ok ?", 1},
        {"windows-1252", "x\xFFy", "x?y", 1},  // no UTF-8
        {"windows-1251", "\xD0\xA8\xD0\xB5\xD0\xB2\xD1\x87\xD1\x83\xD0\xBA",
         "\xD8\xE5\xE2\xF7\xF3\xEA", 0},
        {"Shift_JIS", "\xE5\xB1\xB1\xE7\x94\xB0", "\x8E\x52\x93\x63", 0},
    };
    for (const Case& c : cases) {
        std::string strOut;
        EXPECT_EQ(ConvertUtf8ToCharset(c.pszCharset, c.strIn.data(), c.strIn.size(), strOut),
                  c.nChanged)
            << testing::PrintToString(c.strIn);
        EXPECT_EQ(strOut, c.strOut) << testing::PrintToString(c.strIn);
    }
    std::vector<std::pair<std::string, std::string>> examples;
    std::string strOut;
    const std::string strIn = "\xC5\x81\xC3\xB3\x64\xC5\xBA \xE2\x80\x9E";
    // Three characters change (the capital L with stroke, the z with acute and the low quotation
    // mark), while the o with acute exists in the set. The limit of 2 caps the stored examples but
    // not the returned count.
    EXPECT_EQ(ConvertUtf8ToCharset("ISO-8859-1", strIn.data(), strIn.size(), strOut, &examples, 2),
              3);
    ASSERT_EQ(examples.size(), 2u);
    EXPECT_EQ(examples[0], std::make_pair(std::string("\xC5\x81"), std::string("L")));
    EXPECT_EQ(examples[1], std::make_pair(std::string("\xC5\xBA"), std::string("z")));
}

}  // namespace
