/*
 * Checks how bytes are cut into lines, whatever line end, character encoding or chunk size they
 * come with. LinesOf drains a source into a list. CheckAllWays does so once from memory and then
 * from streams, and measures the streams against the memory result, so the table test has only
 * that one list to compare with the expected lines. Two more tests cover a long run of CRs and a
 * failing stream.
 */
#include "tests/support/TestSupport.h"
#include "vcard/VCardLineSource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct CLine {
    std::string strText;
    bool bCut;
    bool operator==(const CLine&) const = default;
};

// The source fills the same strLine and bCut on each call, so both are copied before the next one.
// Blank and cut lines count in the line number too.
std::vector<CLine> LinesOf(CVCardLineSource& source, size_t nMax) {
    std::vector<CLine> lines;
    std::string strLine;
    bool bCut = false;
    while (source.Next(strLine, nMax, bCut)) {
        lines.push_back({strLine, bCut});
        EXPECT_EQ(lines.size(), source.GetLineNumber());
    }
    return lines;
}

// The same bytes from memory and from a stream read in chunks of every small
// size, so that a CR LF pair, a lone CR and a long line all meet a chunk edge.
std::vector<CLine> CheckAllWays(const std::string& strBytes, size_t nMax) {
    CVCardLineSource memory(strBytes.data(), strBytes.size());
    std::vector<CLine> expected = LinesOf(memory, nMax);
    for (size_t nChunk = 1; nChunk <= 7; ++nChunk) {
        // The copy gives fmemopen a writable buffer that lives until fclose. Empty input still
        // gets one byte of storage, though the size passed stays 0.
        std::string strCopy = strBytes.empty() ? std::string(1, '\0') : strBytes;
        FILE* pFile = fmemopen(strCopy.data(), strBytes.size(), "r");
        EXPECT_NE(nullptr, pFile);
        CVCardLineSource stream(pFile, nChunk);
        EXPECT_EQ(expected, LinesOf(stream, nMax)) << "chunk " << nChunk;
        EXPECT_FALSE(stream.HadReadError());
        std::fclose(pFile);
    }
    return expected;
}

struct CCase {
    const char* pszName;
    std::string strBytes;
    // Limit on the text kept of a line: with 3, "abc" is whole and "defg" gives "def" with the cut
    // flag set.
    size_t nMax;
    std::vector<CLine> lines;
};

// Inputs holding NUL bytes give their length, since a string built from the bare literal would end
// at the first one. In the surrogate row D83D DE00 joins to one four-byte character, while the
// lone D800 and the odd last byte each become U+FFFD, EF BF BD in UTF-8.
const CCase kCases[] = {
    {"empty", "", 100, {}},
    {"one line without an end", "abc", 100, {{"abc", false}}},
    {"crlf", "a\r\nb\r\n", 100, {{"a", false}, {"b", false}}},
    {"lf", "a\nb\n", 100, {{"a", false}, {"b", false}}},
    {"lone cr", "a\rb\r", 100, {{"a", false}, {"b", false}}},
    {"mixed",
     "a\r\rb\n\r\nc",
     100,
     {{"a", false}, {"", false}, {"b", false}, {"", false}, {"c", false}}},
    {"after a first LF a CR is part of the line", "a\n\rb", 100, {{"a", false}, {"\rb", false}}},
    {"cr cr lf is one end", "a\r\r\nb\r\r\nc", 100, {{"a", false}, {"b", false}, {"c", false}}},
    {"a lone cr in a crlf file stays in its line",
     "N:x\r\nNOTE:a\rb\r\n",
     100,
     {{"N:x", false}, {"NOTE:a\rb", false}}},
    {"utf-16le with a mark",
     std::string("\xFF\xFE"
                 "a\0\r\0\n\0\xE9\0",
                 10),
     100,
     {{"a", false}, {"\xC3\xA9", false}}},
    {"utf-16be without a mark",
     std::string("\0N\0:\0\n\x20\xAC", 8),
     100,
     {{"N:", false}, {"\xE2\x82\xAC", false}}},
    {"utf-16le surrogates, a lone one and an odd last byte",
     std::string("\xFF\xFEx\0=\0\x3D\xD8\x00\xDE\x00\xD8y\0z", 15),
     100,
     {{"x=\xF0\x9F\x98\x80\xEF\xBF\xBDy\xEF\xBF\xBD", false}}},
    {"blank lines", "\n\n", 100, {{"", false}, {"", false}}},
    {"a long line is cut and the rest skipped",
     "abcdefgh\r\nij",
     3,
     {{"abc", true}, {"ij", false}}},
    {"a line of exactly the limit is whole", "abc\ndefg", 3, {{"abc", false}, {"def", true}}},
    {"NUL passes", std::string("a\0b\n", 4), 100, {{std::string("a\0b", 3), false}}},
};

TEST(VCardLineSourceTest, SplitsLinesAtEveryKindOfEnd) {
    for (const CCase& test : kCases) {
        SCOPED_TRACE(test.pszName);
        EXPECT_EQ(test.lines, CheckAllWays(test.strBytes, test.nMax));
    }
}

TEST(VCardLineSourceTest, ManyCarriageReturnsAreOnePass) {
    // Only CRs end these lines, so the search for an LF finds none: it must
    // be made once, not once per line.
    std::string strBytes;
    for (int i = 0; i < 200000; ++i) {
        strBytes += "x\r";
    }
    CVCardLineSource source(strBytes.data(), strBytes.size());
    EXPECT_EQ(200000u, LinesOf(source, 10).size());
}

TEST(VCardLineSourceTest, AReadErrorEndsTheInput) {
    FILE* pFile = std::fopen(FERRY_SOURCE_DIR, "rb");  // a folder: reads fail
    ASSERT_NE(nullptr, pFile);
    CVCardLineSource source(pFile);
    std::string strLine;
    bool bCut = false;
    // Next returns false for a read error just as at the end of the input, so HadReadError is what
    // tells them apart.
    EXPECT_FALSE(source.Next(strLine, 10, bCut));
    EXPECT_TRUE(source.HadReadError());
    std::fclose(pFile);
}

}  // namespace
