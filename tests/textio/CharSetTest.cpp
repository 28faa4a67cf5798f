#include "textio/CharSet.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <array>
#include <string>

#include "platform/base/CodePage.h"
#include "tests/support/TestSupport.h"

namespace {

std::string Convert(int nCharSet, const std::string& s, int nExpectedResult = 0) {
    CString str = MakeCString(s);
    EXPECT_EQ(ConvertToANSI(nCharSet, str), nExpectedResult);
    return Bytes(str);
}

// The Windows-1252 byte for each Macintosh byte 0x80 to 0xFF (at index
// byte - 0x80) as the C library's own Macintosh character set maps it, or -1
// where that byte has no counterpart in Windows-1252.
std::array<int, 128> StandardMacToAnsi() {
    std::array<int, 128> table;
    table.fill(-1);
    iconv_t cd = iconv_open("CP1252", "MACINTOSH");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv cannot convert from MACINTOSH to CP1252";
        return table;
    }
    for (int b = 0x80; b <= 0xFF; ++b) {
        char chIn = static_cast<char>(b);
        char achOut[4];
        char* pIn = &chIn;
        char* pOut = achOut;
        size_t nIn = 1;
        size_t nOut = sizeof achOut;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &pIn, &nIn, &pOut, &nOut) != static_cast<size_t>(-1) && pOut - achOut == 1) {
            table[b - 0x80] = static_cast<unsigned char>(achOut[0]);
        }
    }
    iconv_close(cd);
    return table;
}

// Where the module's table departs from the standard mapping, byte by byte;
// beyond these, every byte from 0xDA up gives 0x86, and a byte without a
// counterpart gives 0xA0.
const struct {
    unsigned char chMac;
    unsigned char chAnsi;
    int nStandard;
} s_departures[] = {
    {0x80, 0x41, 0xC4}, {0x83, 0xC8, 0xC9},
    {0x85, 0xF6, 0xD6}, {0xD4, 0x92, 0x91},  // the pair of single quotes, swapped
    {0xD5, 0x91, 0x92},
};

// The module's table for Macintosh bytes 0x80 to 0xFF, built without
// looking at it: the standard mapping with the departures above.
std::array<unsigned char, 128> ExpectedMacToAnsi() {
    const std::array<int, 128> standard = StandardMacToAnsi();
    std::array<unsigned char, 128> table;
    for (int i = 0; i < 128; ++i) {
        const int nStandard = standard[i];
        table[i] = i + 0x80 >= 0xDA ? 0x86
                   : nStandard < 0  ? 0xA0
                                    : static_cast<unsigned char>(nStandard);
    }
    for (const auto& d : s_departures) {
        table[d.chMac - 0x80] = d.chAnsi;
    }
    return table;
}

class CharSetTest : public testing::Test {
protected:
    // The DOS expectations hold for this pair: 0x82 in code page 850 is e acute, which is 0xE9 in
    // 1252. If the pair can't be set, the fatal assertion keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(SetCodePagePair(1252, 850)); }
};

TEST_F(CharSetTest, AsciiAndEmptyTextsNeverChange) {
    std::string strAscii;
    for (int b = 0; b < 128; ++b) {
        strAscii += static_cast<char>(b);
    }
    for (int nCharSet : {CharSetANSI, CharSetDOS, CharSetMac}) {
        SCOPED_TRACE(nCharSet);
        EXPECT_EQ(Convert(nCharSet, ""), "");
        EXPECT_EQ(Convert(nCharSet, strAscii), strAscii);
    }
}

TEST_F(CharSetTest, MacBytesGoThroughTheTable) {
    const struct {
        unsigned char chMac;
        unsigned char chAnsi;
    } cases[] = {
        {0x8E, 0xE9}, {0xA5, 0x95}, {0xC9, 0x85}, {0x80, 0x41}, {0xFF, 0x86}, {0x83, 0xC8},
        {0x85, 0xF6}, {0xD4, 0x92}, {0xD5, 0x91}, {0xDA, 0x86}, {0xB0, 0xA0}, {0xD8, 0xFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.chMac));
        EXPECT_EQ(MacToAnsiTable[c.chMac - 0x80], c.chAnsi);
        EXPECT_EQ(Convert(CharSetMac, std::string(1, static_cast<char>(c.chMac))),
                  std::string(1, static_cast<char>(c.chAnsi)));
    }
}

TEST_F(CharSetTest, MacTableIsTheStandardMappingWithItsKnownDepartures) {
    const std::array<int, 128> standard = StandardMacToAnsi();
    for (const auto& d : s_departures) {
        EXPECT_EQ(standard[d.chMac - 0x80], d.nStandard) << "byte " << int(d.chMac);
    }
    const std::array<unsigned char, 128> expected = ExpectedMacToAnsi();
    // Every byte at once, a NUL among them: one byte for one byte.
    std::string strAll;
    for (int b = 0; b < 256; ++b) {
        strAll += static_cast<char>(b);
    }
    const std::string strConverted = Convert(CharSetMac, strAll);
    ASSERT_EQ(strConverted.size(), 256u);
    for (int b = 0; b < 256; ++b) {
        const unsigned char chExpected =
            b < 0x80 ? static_cast<unsigned char>(b) : expected[b - 0x80];
        EXPECT_EQ(static_cast<unsigned char>(strConverted[b]), chExpected) << "byte " << b;
        if (b >= 0x80) {
            EXPECT_EQ(MacToAnsiTable[b - 0x80], chExpected) << "entry for byte " << b;
        }
    }
}

TEST_F(CharSetTest, DosTextGoesFromOemToAnsi) {
    // The explicit length of 6 keeps the NUL and the byte after it; a plain literal would end
    // after four bytes.
    EXPECT_EQ(Convert(CharSetDOS, std::string("caf\x82\0\x9c", 6)),
              std::string("caf\xe9\0\xa3", 6));
    EXPECT_EQ(Convert(CharSetANSI, "caf\x82"), "caf\x82");
}

TEST_F(CharSetTest, UnknownCodesChangeNothing) {
    for (int nCharSet : {4, -1, 255}) {
        SCOPED_TRACE(nCharSet);
        EXPECT_EQ(Convert(nCharSet, "\x8e\x82x", 1), "\x8e\x82x");
        EXPECT_EQ(Convert(nCharSet, "", 1), "");
    }
}

}  // namespace
