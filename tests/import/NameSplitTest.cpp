/*
 * A table of whole names goes through SplitWholeName, and the last and first name it gives are
 * compared with the expected ones. In the spaced Western names the last word is the last name,
 * with particles such as "van der" and a suffix such as "Jr." kept beside their name; a comma puts
 * the last name first. Names in Chinese, Japanese or Korean script are read family name first.
 */
#include "import/NameSplit.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestSupport.h"

namespace {

struct SplitCase {
    const char* pszName;  // UTF-8
    const char* pszLast;
    const char* pszFirst;
};

TEST(NameSplitTest, AWholeNameGivesItsLastAndFirstName) {
    const SplitCase cases[] = {
        {"Ada Orsi", "Orsi", "Ada"},
        {"  Ada   Orsi ", "Orsi", "Ada"},
        {"Mary Ann Evans", "Evans", "Mary Ann"},
        {"Orsi, Ada", "Orsi", "Ada"},
        {"Ludwig van der Berg", "van der Berg", "Ludwig"},
        {"Martin Luther King Jr.", "King Jr.", "Martin Luther"},
        {"Prince", "Prince", ""},
        {"", "", ""},
        // Family name first: 山田 花子; without a space the whole is the last name.
        {"\xE5\xB1\xB1\xE7\x94\xB0 \xE8\x8A\xB1\xE5\xAD\x90", "\xE5\xB1\xB1\xE7\x94\xB0",
         "\xE8\x8A\xB1\xE5\xAD\x90"},
        {"\xE5\xB1\xB1\xE7\x94\xB0\xE8\x8A\xB1\xE5\xAD\x90",
         "\xE5\xB1\xB1\xE7\x94\xB0\xE8\x8A\xB1\xE5\xAD\x90", ""},
        // The ideographic space between 山田 and 花子.
        {"\xE5\xB1\xB1\xE7\x94\xB0\xE3\x80\x80\xE8\x8A\xB1\xE5\xAD\x90", "\xE5\xB1\xB1\xE7\x94\xB0",
         "\xE8\x8A\xB1\xE5\xAD\x90"},
        // 김 민준 (Korean), 王 小明 (Chinese)
        {"\xEA\xB9\x80 \xEB\xAF\xBC\xEC\xA4\x80", "\xEA\xB9\x80", "\xEB\xAF\xBC\xEC\xA4\x80"},
        {"\xE7\x8E\x8B \xE5\xB0\x8F\xE6\x98\x8E", "\xE7\x8E\x8B", "\xE5\xB0\x8F\xE6\x98\x8E"},
    };
    for (const SplitCase& c : cases) {
        // Both strings are new for each case, so nothing from an earlier name can pass for a
        // result.
        CString strLast;
        CString strFirst;
        SplitWholeName(c.pszName, true, strLast, strFirst);
        EXPECT_EQ(Bytes(strLast), c.pszLast) << c.pszName;
        EXPECT_EQ(Bytes(strFirst), c.pszFirst) << c.pszName;
    }
}

}  // namespace
