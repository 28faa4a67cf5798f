/*
 * Checks that ConvertToANSI rewrites text in place, one byte for one byte, and returns the right
 * status for each character-set code. Most checks go through Convert, which builds a CString,
 * compares the status and hands back the converted bytes. The fixture sets the code-page pair
 * before each test, because the DOS conversion depends on that shared setting.
 */
#include "textio/CharSet.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/CodePage.h"

namespace {

// The length comes from the CString and not from the first NUL, so texts with embedded NUL bytes
// are compared whole.
std::string Bytes(const CString& s) {
    return std::string(s.GetString(), s.GetLength());
}
CString Str(const std::string& s) {
    return CString(s.data(), static_cast<int>(s.size()));
}

std::string Convert(int nCharSet, const std::string& s, int nExpectedResult = 0) {
    CString str = Str(s);
    EXPECT_EQ(ConvertToANSI(nCharSet, str), nExpectedResult);
    return Bytes(str);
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
    // Every byte at once, a NUL among them: one byte for one byte.
    std::string strAll;
    for (int b = 0; b < 256; ++b) {
        strAll += static_cast<char>(b);
    }
    std::string strConverted = Convert(CharSetMac, strAll);
    ASSERT_EQ(strConverted.size(), 256u);
    for (int b = 0; b < 256; ++b) {
        unsigned char chExpected =
            b < 0x80 ? static_cast<unsigned char>(b) : MacToAnsiTable[b - 0x80];
        EXPECT_EQ(static_cast<unsigned char>(strConverted[b]), chExpected) << b;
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
    for (int nCharSet : {3, -1, 255}) {
        SCOPED_TRACE(nCharSet);
        EXPECT_EQ(Convert(nCharSet, "\x8e\x82x", 1), "\x8e\x82x");
        EXPECT_EQ(Convert(nCharSet, "", 1), "");
    }
}

}  // namespace
