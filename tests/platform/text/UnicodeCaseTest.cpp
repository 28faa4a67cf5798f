#include "platform/text/UnicodeCase.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(UnicodeCaseTest, TheMatchingFormFoldsAndDropsTheAccentsOfAlphabetsOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"\xC3\x89mile", "emile"},    // Émile
        {"M\xC3\xBCLLER", "muller"},  // MüLLER
        {"Stra\xC3\x9F"
         "e",
         "strasse"},                     // Straße
        {"\xEF\xBC\xAD\xC3\xBC", "mu"},  // full-width M, ü
        {"\xCE\x86\xCE\xB3\xCE\xB3\xCE\xB5\xCE\xBB\xCE\xBF\xCF\x82",
         "\xCE\xB1\xCE\xB3\xCE\xB3\xCE\xB5\xCE\xBB\xCE\xBF\xCF\x83"},  // Άγγελος
        {"\xD0\x99\xD0\xBE", "\xD0\xB8\xD0\xBE"},                      // Йо: the breve goes too
        // A kana's voicing mark is part of the letter: ダ stays ダ, not タ.
        {"\xE3\x83\x80", "\xE3\x83\x80"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& [strIn, strForm] : cases) {
        std::string strOut;
        MatchingFormUtf8(strIn.data(), strIn.size(), strOut);
        EXPECT_EQ(strOut, strForm) << testing::PrintToString(strIn);
    }
}

TEST(UnicodeCaseTest, LettersAndDigitsOfEveryScript) {
    for (unsigned int nCode : {0x41u, 0x39u, 0xE9u, 0x416u, 0x3A9u, 0x5C71u, 0x30ABu, 0x0663u}) {
        EXPECT_TRUE(IsLetterOrDigit(nCode)) << std::hex << nCode;
    }
    for (unsigned int nCode : {0x20u, 0x2014u, 0x3002u, 0x1F600u, 0xB7u}) {
        EXPECT_FALSE(IsLetterOrDigit(nCode)) << std::hex << nCode;
    }
}

}  // namespace
