// The UID of a server's card, as the CardDAV import keeps it for the card's
// later replacement.

#include "app/carddav/CardUid.h"

#include <gtest/gtest.h>

namespace {

// Feeds small vCards to CardUid and compares the text it returns with the UID each row expects.
// Each row of the table becomes one test, named after the row. A card with no UID line gives an
// empty string, the same as empty input.
struct CUidCase {
    const char* pszName;
    const char* pszCard;
    const char* pszUid;
};

// The folded row loses its line break and the one space after it, so 1234 and 5678 join to
// 12345678.
const CUidCase s_cases[] = {
    {"crlf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:abc-1\r\nEND:VCARD\r\n", "abc-1"},
    {"lf", "BEGIN:VCARD\nUID:abc-1\nEND:VCARD\n", "abc-1"},
    {"folded", "BEGIN:VCARD\r\nUID:urn:uuid:1234\r\n 5678\r\nEND:VCARD\r\n", "urn:uuid:12345678"},
    {"lower_case_name", "BEGIN:VCARD\r\nuid:x\r\nEND:VCARD\r\n", "x"},
    {"group_and_parameter", "BEGIN:VCARD\r\nitem1.UID;VALUE=text:x\r\nEND:VCARD\r\n", "x"},
    {"last_line_without_end", "BEGIN:VCARD\r\nUID:last", "last"},
    {"not_a_uid", "BEGIN:VCARD\r\nUIDX:no\r\nNOTE:UID:no\r\nEND:VCARD\r\n", ""},
    {"none", "BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\n", ""},
    {"empty", "", ""},
};

class CCardUidTest : public testing::TestWithParam<CUidCase> {};

TEST_P(CCardUidTest, ReadsTheUid) {
    EXPECT_EQ(CardUid(GetParam().pszCard), GetParam().pszUid);
}

INSTANTIATE_TEST_SUITE_P(Cases, CCardUidTest, testing::ValuesIn(s_cases),
                         [](const testing::TestParamInfo<CUidCase>& info) {
                             return std::string(info.param.pszName);
                         });

}  // namespace
