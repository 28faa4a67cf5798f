/*
 * Checks the conversion of bytes in a named character set to UTF-8 and the test for well-formed
 * UTF-8. The conversion cases compare both the result code and the output, because a failure must
 * also leave a defined output. Inputs are passed as pointer and length.
 */
#include "platform/base/TextConvert.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CCase {
    const char* pszCharset;
    std::string strInput;
    int nResult;
    std::string strOutput;
};

TEST(TextConvertTest, ConvertsNamedCharacterSetsToUtf8) {
    // Charset names match regardless of case, and a suffix such as //IGNORE makes a name unknown.
    // In windows-1252 the byte 0x81 has no character assigned and comes out as the control
    // character U+0081, while a lone Shift_JIS lead byte is an error.
    const CCase cases[] = {
        {"UTF-8", "été", TextConvertOK, "été"},
        {"utf-8", "\xC3", TextConvertBadBytes, ""},
        {"US-ASCII", "abc", TextConvertOK, "abc"},
        {"US-ASCII", "\xE9", TextConvertBadBytes, ""},
        {"ISO-8859-1", "\xE9t\xE9", TextConvertOK, "été"},
        {"windows-1252", "\x80\x81\x9F", TextConvertOK, "€\xC2\x81Ÿ"},
        {"Shift_JIS", "\x93\xFA\x96\x7B", TextConvertOK, "日本"},
        {"Shift_JIS", "\x93", TextConvertBadBytes, ""},
        {"KOI8-R", "\xF0\xD2\xC9", TextConvertOK, "При"},
        {"X-NO-SUCH-SET", "a", TextConvertUnknownCharset, ""},
        {"UTF-8//IGNORE", "a", TextConvertUnknownCharset, ""},
        {"", "a", TextConvertUnknownCharset, ""},
        {"ISO-2022-JP", "\x1B$BF|\x1B(B", TextConvertOK, "日"},
    };
    for (const CCase& test : cases) {
        // The output starts non-empty so that a conversion that appends, or fails without clearing
        // it, shows up.
        std::string strOut = "left over";
        EXPECT_EQ(test.nResult, ConvertToUtf8(test.pszCharset, test.strInput.data(),
                                              test.strInput.size(), strOut))
            << test.pszCharset << " " << test.strInput;
        EXPECT_EQ(test.strOutput, strOut) << test.pszCharset;
    }
}

TEST(TextConvertTest, ALongTextConvertsWhole) {
    std::string strInput(100000, '\xE9');
    std::string strOut;
    ASSERT_EQ(TextConvertOK, ConvertToUtf8("ISO-8859-1", strInput.data(), strInput.size(), strOut));
    // Each 0xE9 byte becomes the two bytes C3 A9, so 100000 bytes grow to 200000.
    EXPECT_EQ(200000u, strOut.size());
}

TEST(TextConvertTest, RecognisesWellFormedUtf8Only) {
    // The refused rows are, in order, overlong forms of two and three bytes, the surrogate U+D800,
    // a value above U+10FFFF, a cut-off sequence, a lone continuation byte and a four-byte
    // sequence missing its last byte.
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"abc", true},
        {"é€𝄞", true},
        {"\xC0\xAF", false},
        {"\xE0\x80\xAF", false},
        {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false},
        {"\xC3", false},
        {"\x80", false},
        {"\xF0\x9D\x84", false},
    };
    for (const auto& [strText, bValid] : cases) {
        EXPECT_EQ(bValid, IsValidUtf8(strText.data(), strText.size())) << strText;
    }
}

}  // namespace
