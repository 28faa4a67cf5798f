/*
 * Checks charset detection from raw bytes in both directions. Texts in other legacy sets must be
 * recognised with a confidence from 90 to 100, while Western European, plain ASCII, very short and
 * empty texts must be refused. The samples come from fixture files or from UTF-8 literals that
 * ConvertUtf8ToCharset turns into the set under test, so a fault in that converter can show up
 * here as a failed detection.
 */
#include "platform/text/CharsetDetect.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/text/Charsets.h"

namespace {

std::string Fixture(const std::string& strName) {
    std::ifstream in(std::string(FERRY_SOURCE_DIR) + "/tests/data/charsets/" + strName,
                     std::ios::binary);
    // A file that cannot be opened reads as an empty string, which the detector refuses, so a
    // missing fixture fails the test instead of slipping through.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Text of UTF-8 in set pszCharset.
std::string In(const char* pszCharset, const std::string& strUtf8) {
    std::string strOut;
    // The count of changed characters is dropped, so a letter the set lacks would be replaced
    // without a word. Use only text the set can hold.
    ConvertUtf8ToCharset(pszCharset, strUtf8.data(), strUtf8.size(), strOut);
    return strOut;
}

TEST(CharsetDetectTest, FilesOfOtherScriptsAreTold) {
    const struct {
        std::string strText;
        const char* pszName;
    } cases[] = {
        {Fixture("shift-jis.csv"), "Shift_JIS"},
        {Fixture("windows-1251.csv"), "windows-1251"},
        {Fixture("greek-1253.vcf"), "windows-1253"},
        {In("windows-1250",
            "Nazwisko,Imię,Firma,Miasto\r\nWiśniewska,Małgorzata,Zakład Usług Różnych,Łódź\r\n"
            "Żółkiewski,Paweł,Księgarnia Pod Wieżą,Kraków\r\nDąbrowska,Agnieszka,Spółdzielnia "
            "Mleczarska,Wrocław\r\n"),
         "windows-1250"},
        {In("EUC-KR",
            "성,이름,회사\r\n김,민수,주식회사 한빛\r\n이,서연,바다 무역\r\n박,지훈,푸른 "
            "출판사\r\n"),
         ""},  // EUC-KR or its superset: checked below
    };
    for (const auto& c : cases) {
        CDetectedCharset detected;
        // ASSERT, not EXPECT: the checks below read fields that mean nothing when no set was
        // detected.
        ASSERT_TRUE(DetectCharset(c.strText.data(), c.strText.size(), detected)) << c.pszName;
        if (*c.pszName != '\0') {
            EXPECT_EQ(detected.m_strName, c.pszName);
        } else {
            // An empty name accepts whichever set was reported, as long as decoding with it brings
            // the Korean company name back.
            std::string strBack;
            ConvertCharsetToUtf8(detected.m_strName.c_str(), c.strText.data(), c.strText.size(),
                                 strBack);
            EXPECT_NE(strBack.find("주식회사 한빛"), std::string::npos) << detected.m_strName;
        }
        EXPECT_GE(detected.m_nConfidence, 90);
        EXPECT_LE(detected.m_nConfidence, 100);
        EXPECT_GT(detected.m_nCharacters, 0);
    }
}

TEST(CharsetDetectTest, Windows1252AndTooLittleToTellAreNoOtherSet) {
    // The German literal is split after \xE4 because a hex escape takes in all hex digits that
    // follow, and the f and e of "fer" are such digits.
    const std::string cases[] = {
        "M\xFCller,J\xF6rg\r\nSch\xE4"
        "fer,Ren\xE9\r\nWei\xDF,G\xFCnter\r\n",  // German
        "Caf\xE9,Ren\xE9\n",                     // two letters that many Latin pages share
        "M\x81ller,J\x94rg\r\n",                 // DOS bytes: control characters in the Latin pages
        "plain ASCII\r\n",
        "",
    };
    for (const std::string& strText : cases) {
        CDetectedCharset detected;
        EXPECT_FALSE(DetectCharset(strText.data(), strText.size(), detected))
            << testing::PrintToString(strText) << " taken for " << detected.m_strName;
    }
}

}  // namespace
