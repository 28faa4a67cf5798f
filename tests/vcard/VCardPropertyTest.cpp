/*
 * Checks the text rules of single property values and the look-up of parameters. Unescaping and
 * splitting take the version because 2.1 treats fewer sequences as escapes and does not split
 * components at commas.
 */
#include "tests/support/TestSupport.h"
#include "vcard/VCardProperty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(VCardPropertyTest, UnescapesTextByVersion) {
    struct CCase {
        const char* pszValue;
        int nVersion;
        const char* pszText;
    };
    // A backslash before a character that makes no escape stays in the text, as does one at the
    // end.
    const CCase cases[] = {
        {"a\\,b\\;c\\\\d", VCardVersion30, "a,b;c\\d"},
        {"a\\nb\\Nc", VCardVersion40, "a\nb\nc"},
        {"a\\nb", VCardVersion21, "a\\nb"},
        {"a\\;b\\\\c", VCardVersion21, "a;b\\c"},
        {"odd\\x", VCardVersion30, "odd\\x"},
        {"ends with\\", VCardVersion30, "ends with\\"},
    };
    for (const CCase& test : cases) {
        EXPECT_EQ(test.pszText, UnescapeText(test.pszValue, test.nVersion)) << test.pszValue;
    }
}

TEST(VCardPropertyTest, SplitsComponentsAndLists) {
    using Components = std::vector<std::vector<std::string>>;
    // An empty component is a list with one empty string, not an empty list, so it still holds its
    // place between the semicolons.
    EXPECT_EQ((Components{{"a", "b"}, {"c,d"}, {""}, {"e;f"}}),
              SplitComponents("a,b;c\\,d;;e\\;f", VCardVersion30));
    EXPECT_EQ((Components{{"a,b"}, {"c"}}), SplitComponents("a,b;c", VCardVersion21));
    EXPECT_EQ((Components{{""}}), SplitComponents("", VCardVersion40));
}

TEST(VCardPropertyTest, EscapingIsUndoneByUnescaping) {
    const std::string strText = "a\\b;c,d\ne:f";
    std::string strEscaped;
    AppendEscaped(strEscaped, strText);
    EXPECT_EQ("a\\\\b\\;c\\,d\\ne:f", strEscaped);
    EXPECT_EQ(strText, UnescapeText(strEscaped, VCardVersion30));
    // The escaped ; does not split, so the value comes back as one piece with its backslashes
    // still in it.
    EXPECT_EQ((std::vector<std::string>{strEscaped}), SplitEscaped(strEscaped, ';'));
}

TEST(VCardPropertyTest, FindsParametersAndTypes) {
    CVCardProperty prop;
    prop.m_params = {{"TYPE", {"WORK"}}, {"PREF", {"1"}}, {"TYPE", {"voice,Fax"}}};
    EXPECT_TRUE(prop.HasType("work"));
    EXPECT_TRUE(prop.HasType("fax"));
    EXPECT_FALSE(prop.HasType("home"));
    // HasType splits "voice,Fax" at the comma and ignores case, while GetParamValues below returns
    // it unsplit.
    EXPECT_FALSE(prop.HasType("voice,fax"));
    EXPECT_EQ("1", prop.GetParam("PREF"));
    EXPECT_EQ("", prop.GetParam("CHARSET"));
    EXPECT_TRUE(prop.HasParam("PREF"));
    EXPECT_EQ((std::vector<std::string>{"WORK", "voice,Fax"}), prop.GetParamValues("TYPE"));
}

}  // namespace
