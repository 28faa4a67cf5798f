/*
 * Checks that FillNumber puts a number in place of the first "%d" in a text and leaves every other
 * byte alone. The text is treated as plain data, not as a printf format.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/TextTemplate.h"
#include "tests/support/TestSupport.h"

namespace {

struct FillCase {
    const char* pszName;
    std::string text;
    long nValue;
    std::string expected;
};

TEST(TextTemplateTest, FillNumberReplacesOnlyTheFirstPercentD) {
    // The match is on the two characters alone, so "%%d" gives "%8" and "%5d" is passed over. The
    // NUL row needs explicit lengths, and its expected literal is split because "\03" would be
    // read as one octal escape.
    const FillCase cases[] = {
        {"plain", "into %d separate memos", 3, "into 3 separate memos"},
        {"at start", "%d memos", 12, "12 memos"},
        {"at end", "memos: %d", 7, "memos: 7"},
        {"alone", "%d", 0, "0"},
        {"negative", "n=%d", -42, "n=-42"},
        {"large", "%d", 2147483647L, "2147483647"},
        {"second stays", "%d of %d", 1, "1 of %d"},
        {"no percent d", "no number here", 5, "no number here"},
        {"empty text", "", 5, ""},
        {"lone percent at end", "100%", 5, "100%"},
        {"other sequences stay", "%s %n %x %%", 9, "%s %n %x %%"},
        {"before the first percent d", "%s then %d", 4, "%s then 4"},
        {"double percent then d", "%%d", 8, "%8"},
        {"percent D is not percent d", "%D %i", 1, "%D %i"},
        {"width is not a conversion", "%5d %d", 2, "%5d 2"},
        {"high bytes pass", "\xAE %d \xFC", 1, "\xAE 1 \xFC"},
        {"NUL bytes pass", std::string("a\0%d\0b", 6), 3,
         std::string("a\0"
                     "3\0b",
                     5)},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The result is compared through Bytes with a std::string, so content after a NUL counts
        // as well.
        CString strResult = FillNumber(MakeCString(c.text), c.nValue);
        EXPECT_EQ(Bytes(strResult), c.expected);
    }
}

TEST(TextTemplateTest, FillNumberNeverReadsArgumentsForHostileText) {
    // A printf of this text would read or write through missing arguments.
    CString strHostile("%s%s%s%s%n%n %d %p");
    EXPECT_EQ(FillNumber(strHostile, 5), "%s%s%s%s%n%n 5 %p");
}

}  // namespace
