#include "platform/base/CString.h"

#include <gtest/gtest.h>

#include <map>
#include <new>
#include <string>
#include <utility>

#include "tests/support/TestSupport.h"

namespace {

TEST(CStringTest, HoldsAnyByteAndCountsBytes) {
    const char raw[] = {'a', '\0', 'b', '\xAE', '\0'};
    // The count includes the last NUL of the array, so a NUL at the end must survive as well as
    // the one inside.
    CString s(raw, 5);
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_EQ(s[1], '\0');
    EXPECT_EQ(Bytes(s), std::string(raw, 5));
    CString copy(s);
    EXPECT_EQ(copy, s);
    EXPECT_EQ(Bytes(copy + s).size(), 10u);
    EXPECT_NE(CString("a"), s);  // the NUL does not end the comparison
}

TEST(CStringTest, EmptyStringsShareNothingWritable) {
    CString a, b;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_STREQ(a.GetString(), "");
    a += 'x';
    EXPECT_EQ(a, "x");
    EXPECT_TRUE(b.IsEmpty());  // appending to one empty string leaves the others empty
    a.Empty();
    EXPECT_EQ(a.GetLength(), 0);
    char* p = b.GetBuffer(0);
    p[0] = 'z';
    b.ReleaseBuffer(1);
    EXPECT_EQ(b, "z");
    // An empty string made after b's buffer was written must still be empty, which fails if empty
    // strings have a writable buffer in common.
    EXPECT_TRUE(CString().IsEmpty());
}

TEST(CStringTest, AppendGrowsAndKeepsTheText) {
    CString s;
    std::string expect;
    // Enough single appends to force the buffer to grow many times; each growth must carry the
    // text over.
    for (int i = 0; i < 100000; ++i) {
        char c = static_cast<char>('a' + i % 26);
        s.AppendChar(c);
        expect += c;
    }
    EXPECT_EQ(Bytes(s), expect);
    // Giving back the spare room may move the text, so the contents are compared again.
    s.FreeExtra();
    EXPECT_EQ(Bytes(s), expect);
    // Doubling the text may replace the buffer that the source pointer refers to, so the old bytes
    // must stay readable until they are copied.
    CString self("ab");
    self.Append(self.GetString(), self.GetLength());  // appending from its own buffer
    EXPECT_EQ(self, "abab");
}

// A value past 2 GiB (a CSV field, a plain-text memo file) once made the
// length sum wrap and the capped allocation fall short of it: the append
// wrote past its buffer. The string's buffer here is allocated and never
// touched, so the test costs no real memory.
TEST(CStringTest, ValuePastTwoGiBIsRefusedAndTheStringKept) {
    const int nNearly = CString::kMaxLength - 8;
    CString s;
    s.GetBufferSetLength(nNearly);
    const char chunk[16] = "0123456789abcde";
    EXPECT_THROW(s.Append(chunk, 16), std::bad_alloc);  // the sum fits an int, not a string
    EXPECT_EQ(s.GetLength(), nNearly);
    // A sum that passes INT_MAX must not wrap into a small, "fitting" length;
    // nothing is read from the source before the check.
    volatile int nHuge = 0x7fffffff - 4;  // unknown to the compiler, as a file's length is
    EXPECT_THROW(s.Append(chunk, nHuge), std::bad_alloc);
    EXPECT_EQ(s.GetLength(), nNearly);
    CString full;
    full.GetBufferSetLength(CString::kMaxLength);
    EXPECT_THROW(full.AppendChar('x'), std::bad_alloc);
    EXPECT_EQ(full.GetLength(), CString::kMaxLength);
}

TEST(CStringTest, GrownCapacityCoversTheNeedWithinTheLimit) {
    struct Case {
        int nCapacity, nNeeded, nExpected;
    };
    const Case cases[] = {
        {0, 1, 16},
        {100, 101, 166},
        {100, 1000, 1000},
        {0x60000000, 0x60000001, CString::kMaxLength},  // half again would pass the limit
        {CString::kMaxLength - 4, CString::kMaxLength, CString::kMaxLength},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CString::GrownCapacity(c.nCapacity, c.nNeeded), c.nExpected) << c.nCapacity;
    }
}

TEST(CStringTest, SubstringsClampTheirArguments) {
    CString s("Hello, world");
    EXPECT_EQ(s.Left(5), "Hello");
    EXPECT_EQ(s.Left(99), s);
    // A negative count acts as zero, and one beyond the length, like 99 above, as the whole
    // string.
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Mid(7), "world");
    EXPECT_EQ(s.Mid(7, 2), "wo");
    EXPECT_EQ(s.Mid(50), "");
    EXPECT_EQ(s.Right(5), "world");
    EXPECT_EQ(s.Right(0), "");
}

TEST(CStringTest, FindAndReverseFind) {
    CString s("a:b:c");
    EXPECT_EQ(s.Find(':'), 1);
    // The search starts at index 2, past the colon at 1, so it finds the one at 3. A start beyond
    // the end finds nothing.
    EXPECT_EQ(s.Find(':', 2), 3);
    EXPECT_EQ(s.Find(':', 9), -1);
    EXPECT_EQ(s.Find("b:c"), 2);
    EXPECT_EQ(s.Find("zz"), -1);
    EXPECT_EQ(s.ReverseFind(':'), 3);
    EXPECT_EQ(s.ReverseFind('x'), -1);
    // The stars are ordinary characters here: "*.txt" does occur, but after a semicolon and not
    // after a bar.
    EXPECT_EQ(CString("|*.csv;*.txt|").Find("|*.txt"), -1);
}

TEST(CStringTest, CaseChangesOnlyAsciiLetters) {
    CString s("Ab\xC4z\x81@");
    s.MakeLower();
    EXPECT_EQ(s, "ab\xC4z\x81@");
    s.MakeUpper();
    EXPECT_EQ(s, "AB\xC4Z\x81@");
    EXPECT_EQ(CString("WORK").CompareNoCase("work"), 0);
    // By raw bytes "a" (0x61) would come after "B" (0x42); folding the case first puts it before.
    EXPECT_LT(CString("a").CompareNoCase("B"), 0);
}

TEST(CStringTest, ReplaceAndTrim) {
    CString s("a\tb\tc");
    EXPECT_EQ(s.Replace('\t', ' '), 2);
    EXPECT_EQ(s, "a b c");
    CString t("one\r\ntwo\r\n");
    EXPECT_EQ(t.Replace("\r\n", "  "), 2);
    EXPECT_EQ(t, "one  two  ");
    // The replacement contains the text searched for, so the scan must go on after what it
    // inserted. The count is 2, one for each original "x".
    EXPECT_EQ(CString("xx").Replace("x", "xyx"), 2);
    CString u("  pad  ");
    EXPECT_EQ(u.TrimLeft(), "pad  ");
    EXPECT_EQ(u.TrimRight(), "pad");
}

TEST(CStringTest, FormatAndComparison) {
    CString s;
    s.Format("%d_%s", 3, "ImportOrder");
    EXPECT_EQ(s, "3_ImportOrder");
    EXPECT_LT(CString("abc"), CString("abd"));
    EXPECT_LT(CString("ab"), CString("abc"));
    EXPECT_TRUE("x" == CString("x"));
}

TEST(CStringTest, PairsOfStringsCompareByTheirBytes) {
    // Regression: pair comparison was synthesised through the conversion to
    // const char* and compared the addresses of the texts.
    std::map<std::pair<CString, CString>, int> settings;
    settings[{CString("Memo Pad"), CString("1_ImportOrder")}] = 1;
    settings[{CString("Address Book"), CString("1_ImportOrder")}] = 2;
    // The key is built anew, so it is found only if the bytes are compared and not the addresses.
    EXPECT_EQ(settings.count({CString("Memo Pad"), CString("1_ImportOrder")}), 1u);
    EXPECT_EQ(settings.size(), 2u);
    // The first members decide, although 1 is greater than 0.
    EXPECT_TRUE(std::pair(CString("a"), 1) < std::pair(CString("b"), 0));
    EXPECT_EQ(CString("b") <=> "a", std::strong_ordering::greater);
}

TEST(CStringTest, MoveLeavesTheSourceEmpty) {
    CString a("moved text");
    CString b(std::move(a));
    EXPECT_EQ(b, "moved text");
    EXPECT_TRUE(a.IsEmpty());  // NOLINT: a moved-from CString is a valid empty string
    a = "again";
    EXPECT_EQ(a, "again");
}

}  // namespace
