/*
 * Runs the quoted-printable and base64 decoders over tables of inputs and compares the success
 * flag and the decoded bytes. The output of a failed decode is not compared, so these tests leave
 * its content open.
 */
#include "tests/support/TestSupport.h"
#include "vcard/VCardEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CCase {
    std::string strInput;
    bool bOk;
    std::string strOutput;
};

TEST(VCardEncodingTest, QuotedPrintable) {
    // An = at the very end is a soft break and is dropped with any blanks after it, but = before
    // other text fails, as "= x" does.
    const CCase cases[] = {
        {"", true, ""},
        {"plain text", true, "plain text"},
        {"=C3=A9t=c3=a9", true, "été"},
        {"a=3Db", true, "a=b"},
        {"soft break at the end=", true, "soft break at the end"},
        {"soft break, blanks after=  \t", true, "soft break, blanks after"},
        {"=0D=0A", true, "\r\n"},
        {"bad=G1", false, ""},
        {"short=4", false, ""},
        {"=", true, ""},
        {"= x", false, ""},
    };
    for (const CCase& test : cases) {
        std::string strOut;
        EXPECT_EQ(test.bOk,
                  DecodeQuotedPrintable(test.strInput.data(), test.strInput.size(), strOut))
            << test.strInput;
        if (test.bOk) {
            EXPECT_EQ(test.strOutput, strOut) << test.strInput;
        }
    }
}

TEST(VCardEncodingTest, Base64) {
    // Each character carries 6 bits: "TQ" has 12, enough for the byte M, while a lone "T" or the
    // fifth character of "TWFuT" cannot fill a byte and fails.
    const CCase cases[] = {
        {"", true, ""},       {"TWFu", true, "Man"},
        {"TWE=", true, "Ma"}, {"TQ==", true, "M"},
        {"TWE", true, "Ma"},  // padding left out
        {"TQ", true, "M"},    {" TW\r\n Fu\t", true, "Man"},
        {"T", false, ""},     {"TWFuT", false, ""},
        {"TW*u", false, ""},  {"TQ==TQ==", false, ""},
        {"TQ= =", true, "M"}, {"AP8A", true, std::string("\0\xFF\0", 3)},
    };
    for (const CCase& test : cases) {
        std::string strOut;
        EXPECT_EQ(test.bOk, DecodeBase64(test.strInput.data(), test.strInput.size(), strOut))
            << test.strInput;
        if (test.bOk) {
            EXPECT_EQ(test.strOutput, strOut) << test.strInput;
        }
    }
}

}  // namespace
