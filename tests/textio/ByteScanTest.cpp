// The byte scan against the sets it serves: every byte value at every place
// of runs short and long enough for the byte loop, whole words and the
// overlapping last word. Each run is a heap block of its exact size, so the
// sanitizer build catches a read past either end.
#include "textio/ByteScan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "textio/ControlCharSet.h"

namespace {

constexpr int kMaxRun = 20;

// What the scan must find: given as a plain predicate, not through CByteSet.
struct CScanCase {
    const char* pszName;
    CByteSet set;
    int nAlso;  // -1: no extra byte
    bool (*IsMember)(unsigned char c);
};

// Dropped bytes are those of the module's own string and NUL.
bool IsInControlCharSet(unsigned char c) {
    if (ControlCharSet.IsEmpty()) {
        BuildControlCharSet();
    }
    return c == 0 || ControlCharSet.Find(static_cast<char>(c)) >= 0;
}

constexpr CByteSet kDropped(g_droppedByteTable.m_abDropped);
constexpr CByteSet kBreaks = CByteSet().With('\r').With('\n').With('\v');
constexpr CByteSet kHigh = CByteSet().With(0xE9).With('a');

const std::vector<CScanCase>& Cases() {
    static const std::vector<CScanCase> s_cases = {
        {"dropped bytes", kDropped, -1, IsInControlCharSet},
        {"dropped bytes and comma", kDropped, ',',
         [](unsigned char c) { return IsInControlCharSet(c) || c == ','; }},
        {"dropped bytes and tab", kDropped, '\t',
         [](unsigned char c) { return IsInControlCharSet(c) || c == '\t'; }},
        {"dropped bytes and quote", kDropped, '"',
         [](unsigned char c) { return IsInControlCharSet(c) || c == '"'; }},
        {"unquoted stops", kDropped.With('\n').With('\r'), 0xFF,
         [](unsigned char c) {
             return IsInControlCharSet(c) || c == '\n' || c == '\r' || c == 0xFF;
         }},
        {"line breaks", kBreaks, -1,
         [](unsigned char c) { return c == '\r' || c == '\n' || c == '\v'; }},
        {"a byte above 127", kHigh, -1, [](unsigned char c) { return c == 0xE9 || c == 'a'; }},
        {"nothing", CByteSet(), -1, [](unsigned char) { return false; }},
        {"only the extra byte", CByteSet(), 0, [](unsigned char c) { return c == 0; }},
    };
    return s_cases;
}

const unsigned char* First(const std::vector<unsigned char>& run, const CScanCase& c) {
    const unsigned char* pch = run.data();
    return c.nAlso < 0
               ? FindFirstOf(pch, pch + run.size(), c.set)
               : FindFirstOf(pch, pch + run.size(), c.set, static_cast<unsigned char>(c.nAlso));
}

TEST(ByteScanTest, SetsKnowTheirBound) {
    static_assert(kBreaks.Bound() == 14 && kBreaks.IsWordScanned());
    static_assert(CByteSet().Bound() == 0);
    EXPECT_EQ(kDropped.Bound(), 27);
    EXPECT_FALSE(kHigh.IsWordScanned());  // found a byte at a time, still exactly
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(kDropped.Contains(static_cast<unsigned char>(c)),
                  IsInControlCharSet(static_cast<unsigned char>(c)))
            << c;
    }
}

// A filler that is no member, and TAB, which is below the bound of every set
// here without being in one, so that candidates are rejected all along.
TEST(ByteScanTest, FindsEveryByteAtEveryPlace) {
    for (const CScanCase& c : Cases()) {
        SCOPED_TRACE(c.pszName);
        for (unsigned char chFill :
             {static_cast<unsigned char>('x'), static_cast<unsigned char>('\t')}) {
            if (c.IsMember(chFill)) {
                continue;
            }
            for (int nLength = 1; nLength <= kMaxRun; ++nLength) {
                for (int nAt = 0; nAt < nLength; ++nAt) {
                    for (int v = 0; v < 256; ++v) {
                        std::vector<unsigned char> run(nLength, chFill);
                        run[nAt] = static_cast<unsigned char>(v);
                        const unsigned char* pchEnd = run.data() + nLength;
                        const unsigned char* pchExpect =
                            c.IsMember(static_cast<unsigned char>(v)) ? run.data() + nAt : pchEnd;
                        ASSERT_EQ(First(run, c), pchExpect)
                            << "byte " << v << " at " << nAt << " of " << nLength;
                        if (c.nAlso < 0) {
                            ASSERT_EQ(FindLastOf(run.data(), pchEnd, c.set), pchExpect)
                                << "byte " << v << " at " << nAt << " of " << nLength;
                        }
                    }
                }
            }
        }
    }
}

TEST(ByteScanTest, FindsTheFirstAndTheLastOfTwo) {
    for (int nLength = 2; nLength <= kMaxRun; ++nLength) {
        for (int i = 0; i < nLength; ++i) {
            for (int j = i + 1; j < nLength; ++j) {
                std::vector<unsigned char> run(nLength, '\t');
                run[i] = '\n';
                run[j] = '\r';
                const unsigned char* pch = run.data();
                EXPECT_EQ(FindFirstOf(pch, pch + nLength, kBreaks) - pch, i) << i << "," << j;
                EXPECT_EQ(FindLastOf(pch, pch + nLength, kBreaks) - pch, j) << i << "," << j;
            }
        }
    }
}

TEST(ByteScanTest, EmptyRunsFindNothing) {
    const unsigned char ach[1] = {'\n'};
    EXPECT_EQ(FindFirstOf(ach, ach, kBreaks), ach);
    EXPECT_EQ(FindLastOf(ach, ach, kBreaks), ach);
    EXPECT_EQ(FindFirstOf(ach, ach, kBreaks, '\n'), ach);
    const char* psz = "no break";
    EXPECT_EQ(FindFirstOf(psz, psz, kBreaks), psz);
}

}  // namespace
