/*
 * Checks that text in the system code page becomes UTF-8 and that double-byte text is measured by
 * characters. Each test sets the code page pair first, since the same bytes mean different things
 * under another page.
 */
#include <gtest/gtest.h>

#include "platform/base/CodePage.h"
#include "platform/ui/render/TextRenderer.h"
#include "tests/support/TestSupport.h"

namespace {

class TextRendererTest : public testing::Test {
protected:
    // The pair is shared state that would otherwise leak into later tests.
    void TearDown() override { ResetCodePagePairForTesting(); }
};

TEST_F(TextRendererTest, AnsiTextBecomesUtf8InTheSystemPage) {
    ASSERT_TRUE(SetCodePagePair(1252, 850));
    EXPECT_EQ(AnsiToUtf8("caf\xE9 \x80", -1), "caf\xC3\xA9 \xE2\x82\xAC");
    // A length of -1 reads up to the terminating null; 2 stops after two bytes.
    EXPECT_EQ(AnsiToUtf8("abc", 2), "ab");
    ASSERT_TRUE(SetCodePagePair(932, 932));
    // "Nihon" in Shift-JIS, and a lead byte cut off at the end.
    EXPECT_EQ(AnsiToUtf8("\x93\xFA\x96\x7B", -1), "\xE6\x97\xA5\xE6\x9C\xAC");
    // A lead byte with no second byte becomes a question mark.
    EXPECT_EQ(AnsiToUtf8("a\x93", -1), "a?");
    EXPECT_EQ(AnsiToUtf8(nullptr, -1), "");
}

TEST_F(TextRendererTest, DoubleByteTextMeasuresAsItsCharacters) {
    ASSERT_TRUE(SetCodePagePair(932, 932));
    CSize sizeTwo = MeasureTextLine(nullptr, "\x93\xFA\x96\x7B", -1);
    CSize sizeOne = MeasureTextLine(nullptr, "\x93\xFA", -1);
    EXPECT_GT(sizeOne.cx, 0);
    EXPECT_GT(sizeTwo.cx, sizeOne.cx);
}

}  // namespace
