/*
 * Checks the string that BuildControlCharSet fills, and the IsDroppedByte lookup, against the same
 * 22 bytes written out by hand.
 */
#include "textio/ControlCharSet.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestSupport.h"

namespace {

TEST(ControlCharSetTest, BuildAndDestroy) {
    bool bWasBuilt = !ControlCharSet.IsEmpty();
    const std::string strExpected =
        "\x01\x02\x03\x04\x05\x06\x07\x08\x0c\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a";
    BuildControlCharSet();
    EXPECT_EQ(Bytes(ControlCharSet), strExpected);
    // A second build must give the same string, not one with its bytes doubled.
    BuildControlCharSet();
    EXPECT_EQ(Bytes(ControlCharSet), strExpected);
    DestroyControlCharSet();
    EXPECT_TRUE(ControlCharSet.IsEmpty());
    if (bWasBuilt) {
        BuildControlCharSet();
    }
}

TEST(ControlCharSetTest, DroppedBytesAreTheSetAndNul) {
    const std::string strSet =
        "\x01\x02\x03\x04\x05\x06\x07\x08\x0c\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a";
    for (int c = 0; c < 256; ++c) {
        // NUL is asked for apart, since the set's string does not hold it.
        bool bInSet = c == 0 || strSet.find(static_cast<char>(c)) != std::string::npos;
        EXPECT_EQ(IsDroppedByte(static_cast<unsigned char>(c)), bInSet) << c;
    }
}

}  // namespace
