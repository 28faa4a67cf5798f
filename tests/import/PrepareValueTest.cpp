// What a writer makes of one value (CGetImportFields::PrepareValue): cut to
// its field's length and converted from the file's set, each cut and each
// changed value counted. A plain ASCII value takes a shorter road than the
// others; it must arrive where the long one would under every code page and
// every set.
#include <gtest/gtest.h>

#include <string>

#include "import/GetImportFields.h"
#include "platform/base/CodePage.h"
#include "tests/import/ImportTestSupport.h"
#include "textio/CharSet.h"

namespace {

struct CValueCase {
    const char* pszName;
    std::string raw;
    int nMaxLength;
    std::string out;
    int nCut;   // 0 or 1
    int nFrom;  // the cut's lengths, when cut
    int nTo;
};

const CValueCase s_asciiCases[] = {
    {"Empty", "", 10, "", 0, 0, 0},
    {"Shorter", "abc", 10, "abc", 0, 0, 0},
    {"ExactlyTheLength", "abcdefgh", 8, "abcdefgh", 0, 0, 0},
    {"OneOver", "abcdefghi", 8, "abcdefgh", 1, 9, 8},
    {"LongerThanAWord", "0123456789abcdefghijklmnopq", 20, "0123456789abcdefghij", 1, 27, 20},
    {"NoLimit", std::string(300, 'x'), -1, std::string(300, 'x'), 0, 0, 0},
    {"LimitZero", "abc", 0, "", 1, 3, 0},
    {"ControlsAndDel", "\x01\t\x7F\r\n", 5, "\x01\t\x7F\r\n", 0, 0, 0},
    // A NUL ends the text for the cut, as everywhere a value is read as a C
    // string: the part after it is cut off.
    {"NulInside", std::string("ab\0cdefghij", 11), 20, "ab", 1, 11, 2},
};

class PrepareValueTest : public testing::Test {
protected:
    void TearDown() override { ResetCodePagePairForTesting(); }
};

TEST_F(PrepareValueTest, AsciiValuesAreCutAloneUnderEveryPageAndSet) {
    const UINT pages[][2] = {{1252, 850}, {932, 932}, {65001, 850}};
    for (const auto& page : pages) {
        ASSERT_TRUE(SetCodePagePair(page[0], page[1]));
        for (int nCharSet : {CharSetANSI, CharSetDOS, CharSetMac, CharSetUTF8}) {
            for (const CValueCase& c : s_asciiCases) {
                SCOPED_TRACE(std::string(c.pszName) + " page " + std::to_string(page[0]) + " set " +
                             std::to_string(nCharSet));
                auto pEngine = MakeAddressEngine(0);
                CImportOutcome outcome;
                // The output string is reused from value to value in a
                // writer: an earlier, longer value must leave nothing behind.
                CString strOut("an earlier value that was long");
                pEngine->PrepareValue(nCharSet, MakeCString(c.raw), c.nMaxLength, 7, 3, strOut,
                                      outcome, 5);
                EXPECT_EQ(std::string(strOut.GetString(), strOut.GetLength()), c.out);
                EXPECT_EQ(outcome.m_nCut, c.nCut);
                EXPECT_EQ(outcome.m_nChanged, 0);
                if (c.nCut == 1) {
                    ASSERT_EQ(outcome.m_cutValues.size(), 1u);
                    EXPECT_EQ(outcome.m_cutValues[0].nRecord, 7);
                    EXPECT_EQ(outcome.m_cutValues[0].nField, 3);
                    EXPECT_EQ(outcome.m_cutValues[0].nColumn, 5);
                    EXPECT_EQ(outcome.m_cutValues[0].nFrom, c.nFrom);
                    EXPECT_EQ(outcome.m_cutValues[0].nTo, c.nTo);
                }
            }
        }
    }
}

// Beside them, values with a byte above 127 still go the long way: converted
// before the cut under UTF-8, and never cut inside a character.
TEST_F(PrepareValueTest, OtherValuesAreConvertedAndCutWhole) {
    ASSERT_TRUE(SetCodePagePair(65001, 850));
    auto pEngine = MakeAddressEngine(0);
    CImportOutcome outcome;
    CString strOut;
    // Windows-1252 "Müller" becomes UTF-8, two bytes for the ü; a cut at 2
    // bytes keeps "M" alone rather than half the ü.
    pEngine->PrepareValue(CharSetANSI, MakeCString("M\xFCller"), 2, 1, 0, strOut, outcome);
    EXPECT_EQ(std::string(strOut.GetString()), "M");
    EXPECT_EQ(outcome.m_nCut, 1);
    ASSERT_EQ(outcome.m_cutValues.size(), 1u);
    EXPECT_EQ(outcome.m_cutValues[0].nFrom, 7);
    EXPECT_EQ(outcome.m_cutValues[0].nTo, 1);
    pEngine->PrepareValue(CharSetANSI, MakeCString("M\xFCller"), 20, 1, 0, strOut, outcome);
    EXPECT_EQ(std::string(strOut.GetString()), "M\xC3\xBCller");
    EXPECT_EQ(outcome.m_nCut, 1);
}

}  // namespace
