/*
 * Checks a Windows-style file search that runs on a POSIX file system, at two levels. The pattern
 * matcher is called directly on name pairs and needs no disk, while the fixture tests build files,
 * links, pipes and directories in a temporary directory and search it. Most of those go through
 * Scan, which runs a whole search from first match to close and returns the names. Tests that look
 * at the raw find data, the error code or the handle call the search functions themselves.
 */
#include "platform/base/FindFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

class FindFileTest : public testing::Test {
protected:
    // An empty file is enough for name tests; strBytes matters only where the size is read back. A
    // failed ASSERT here leaves only this helper, so the calling test carries on after the failure
    // is recorded.
    void Touch(const std::string& strName, const std::string& strBytes = "") {
        FILE* f = fopen(m_dir.Path(strName).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(strBytes.data(), 1, strBytes.size(), f);
        fclose(f);
    }

    // Every name the search yields, in order, with a '/' after directories.
    std::vector<std::string> Scan(const std::string& strPattern) {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HFINDFILE h = FindFirstFileA(m_dir.Path(strPattern).c_str(), &data);
        // A failed search has no handle to close, so it comes back as an empty list and skips
        // FindClose.
        if (h == INVALID_FIND_HANDLE) {
            return names;
        }
        // FindFirstFileA has already filled data with the first match, so the body must record it
        // before FindNextFileA overwrites it.
        do {
            std::string strName = data.cFileName;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                strName += '/';
            }
            names.push_back(strName);
        } while (FindNextFileA(h, &data));
        EXPECT_TRUE(FindClose(h));
        return names;
    }

    CTempDir m_dir;
};

struct MatchCase {
    const char* pszPattern;
    const char* pszName;
    bool bMatches;
};

TEST(FindFilePatternTest, MatchesWildcardsWithoutRegardToAsciiCase) {
    // A star may stand for nothing, so "*.csv" takes ".csv". "*.*" is a special case that also
    // takes names without a dot, such as "noext". The bytes 0xC4 and 0xE4 differ by 0x20, just as
    // 'A' and 'a' do, yet they must not be folded together.
    const MatchCase cases[] = {
        {"*.csv", "a.csv", true},
        {"*.csv", "A.CSV", true},
        {"*.CSV", "notes.Csv", true},
        {"*.csv", ".csv", true},
        {"*.csv", "a.csvx", false},
        {"*.csv", "acsv", false},
        {"*.csv", "a.cs", false},
        {"?.txt", "a.txt", true},
        {"?.txt", "ab.txt", false},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"*a", "bbba", true},
        {"**.csv", "x.csv", true},
        {"*.*", "noext", true},
        {"*", "anything", true},
        {"x.csv", "X.CSV", true},
        {"x.csv", "y.csv", false},
        {"*.\xC4", "a.\xE4", false},  // only ASCII letters fold
        {"", "a", false},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(MatchFindPattern(c.pszPattern, c.pszName) != FALSE, c.bMatches)
            << c.pszPattern << " vs " << c.pszName;
    }
    EXPECT_FALSE(MatchFindPattern(nullptr, "a"));
    EXPECT_FALSE(MatchFindPattern("*", nullptr));
}

TEST(FindFilePatternTest, ManyStarsStayFast) {
    // A naive backtracking matcher takes exponential time on this.
    std::string strPattern(30, '*');
    // The name holds no 'b', so no way of sharing 5000 letters among 30 stars can succeed, and a
    // matcher that tries them all would not finish.
    strPattern += "b";
    std::string strName(5000, 'a');
    EXPECT_FALSE(MatchFindPattern(strPattern.c_str(), strName.c_str()));
}

TEST_F(FindFileTest, YieldsMatchesInByteOrderWithDirectoriesMarked) {
    // The order is by byte value: 'A' (0x41), 'Z' (0x5A), 'a' (0x61), so Z.csv comes before a.Csv.
    // The file named "csv" has no dot and must not match. "A.CSV" and "a.Csv" need a file system
    // that tells case apart.
    Touch("b.csv");
    Touch("a.Csv");
    Touch("A.CSV");
    Touch("Z.csv");
    Touch("c.txt");
    Touch("csv");
    ASSERT_EQ(mkdir(m_dir.Path("sub.csv").c_str(), 0755), 0);
    const std::vector<std::string> expected = {"A.CSV", "Z.csv", "a.Csv", "b.csv", "sub.csv/"};
    EXPECT_EQ(Scan("*.csv"), expected);
    EXPECT_EQ(Scan("*.csv"), expected);  // repeatable
    EXPECT_EQ(Scan("*.txt"), std::vector<std::string>{"c.txt"});
}

TEST_F(FindFileTest, ReportsTheSizeOfRegularFiles) {
    Touch("one.csv", std::string(1234, 'x'));
    WIN32_FIND_DATAA data;
    HFINDFILE h = FindFirstFileA(m_dir.Path("*.csv").c_str(), &data);
    ASSERT_NE(h, INVALID_FIND_HANDLE);
    EXPECT_EQ(data.nFileSizeLow, 1234u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    // one.csv is the only match and FindFirstFileA has already delivered it, so the first step
    // onward finds the end.
    EXPECT_FALSE(FindNextFileA(h, &data));
    EXPECT_FALSE(FindNextFileA(h, &data));  // stays at the end
    EXPECT_TRUE(FindClose(h));
}

TEST_F(FindFileTest, LeavesOutPipesButKeepsDanglingLinks) {
    ASSERT_EQ(mkfifo(m_dir.Path("pipe.csv").c_str(), 0644), 0);
    ASSERT_EQ(symlink("nowhere", m_dir.Path("dangling.csv").c_str()), 0);
    Touch("real.csv");
    // Link targets are relative to the directory of the link, so this one resolves to the file
    // just made, while "nowhere" resolves to nothing.
    ASSERT_EQ(symlink("real.csv", m_dir.Path("link.csv").c_str()), 0);
    EXPECT_EQ(Scan("*.csv"), (std::vector<std::string>{"dangling.csv", "link.csv", "real.csv"}));
}

TEST_F(FindFileTest, FailsWithTheInvalidHandleWhenNothingIsFound) {
    WIN32_FIND_DATAA data;
    // Cleared before each call so that a value left by earlier calls cannot pass for the expected
    // one.
    errno = 0;
    EXPECT_EQ(FindFirstFileA(m_dir.Path("*.csv").c_str(), &data), INVALID_FIND_HANDLE);
    EXPECT_EQ(errno, ENOENT);

    errno = 0;
    EXPECT_EQ(FindFirstFileA(m_dir.Path("missing/*.csv").c_str(), &data), INVALID_FIND_HANDLE);
    EXPECT_EQ(errno, ENOENT);

    // With a file present, the failures below come from the empty or null pattern and not from an
    // empty directory.
    Touch("a.csv");
    EXPECT_EQ(FindFirstFileA(m_dir.Path("").c_str(), &data), INVALID_FIND_HANDLE);
    EXPECT_EQ(FindFirstFileA("", &data), INVALID_FIND_HANDLE);
    EXPECT_EQ(FindFirstFileA(nullptr, &data), INVALID_FIND_HANDLE);
    EXPECT_FALSE(FindNextFileA(INVALID_FIND_HANDLE, &data));
    EXPECT_FALSE(FindClose(INVALID_FIND_HANDLE));
}

TEST_F(FindFileTest, DotEntriesAreNeverYielded) {
    Touch("x");
    // A directory also lists "." and "..", which both patterns would match if the search did not
    // drop them.
    EXPECT_EQ(Scan("*"), std::vector<std::string>{"x"});
    EXPECT_EQ(Scan("*.*"), std::vector<std::string>{"x"});
}

}  // namespace
