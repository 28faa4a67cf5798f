// The netrc lookup, case by case: the host's entry, the default, the words'
// forms and what must not be taken for a host or a password.

#include "app/carddav/DavCredentials.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace {

// Checks two ways to a host's login: FindNetrcEntry on netrc text held in memory, once for each
// row of the table, and ReadNetrcFile on a file in a temporary folder. Both fill a
// CDavCredentials, which the tests read back. The first reports a hit as a bool; the second
// returns 1 for a hit, 0 for a missing file that may be missing, and -1 with a message for one
// that must exist.
struct CNetrcCase {
    const char* pszName;
    const char* pszNetrc;
    const char* pszHost;
    bool bFound;
    const char* pszUser;
    const char* pszPassword;
};

// Between two entries of one host the first wins, but a default entry yields to the host's own
// even when it stands earlier. In macdef_skipped the macro's body runs up to the blank line, so
// the machine line inside it is no entry.
const CNetrcCase s_cases[] = {
    {"one_line", "machine dav.example login anna password pw1\n", "dav.example", true, "anna",
     "pw1"},
    {"over_lines", "machine dav.example\n  login anna\n  password pw1\n", "dav.example", true,
     "anna", "pw1"},
    {"crlf_lines", "machine dav.example\r\nlogin anna\r\npassword pw1\r\n", "dav.example", true,
     "anna", "pw1"},
    {"second_machine",
     "machine a.example login x password y\nmachine dav.example login anna password pw1",
     "dav.example", true, "anna", "pw1"},
    {"first_entry_wins",
     "machine dav.example login anna password pw1\nmachine dav.example login bob password pw2",
     "dav.example", true, "anna", "pw1"},
    {"default_after", "machine a.example login x password y\ndefault login anna password pw1",
     "dav.example", true, "anna", "pw1"},
    {"host_before_default",
     "default login d password dp\nmachine dav.example login anna password pw1", "dav.example",
     true, "anna", "pw1"},
    {"other_host_only", "machine a.example login x password y\n", "dav.example", false, "", ""},
    {"quoted_password", "machine dav.example login anna password \"with space\\\"q\"",
     "dav.example", true, "anna", "with space\"q"},
    {"password_named_machine", "machine dav.example login anna password machine", "dav.example",
     true, "anna", "machine"},
    {"comment",
     "# machine dav.example login no password no\nmachine dav.example login anna password pw1",
     "dav.example", true, "anna", "pw1"},
    {"macdef_skipped",
     "macdef init\nmachine dav.example login no password no\n\nmachine dav.example login anna "
     "password pw1",
     "dav.example", true, "anna", "pw1"},
    {"account_ignored", "machine dav.example login anna account acc password pw1", "dav.example",
     true, "anna", "pw1"},
    {"no_password", "machine dav.example login anna", "dav.example", true, "anna", ""},
    {"empty", "", "dav.example", false, "", ""},
    {"login_at_end", "machine dav.example login", "dav.example", true, "", ""},
};

class CNetrcTest : public testing::TestWithParam<CNetrcCase> {};

TEST_P(CNetrcTest, FindsTheHostsEntry) {
    const CNetrcCase& c = GetParam();
    CDavCredentials credentials;
    EXPECT_EQ(FindNetrcEntry(c.pszNetrc, c.pszHost, credentials), c.bFound);
    // Compared on a miss too: other_host_only expects both to be empty, so the x and y of the
    // other host must not be left in the credentials.
    EXPECT_EQ(credentials.GetUser(), c.pszUser);
    EXPECT_EQ(credentials.GetPassword(), c.pszPassword);
}

INSTANTIATE_TEST_SUITE_P(Cases, CNetrcTest, testing::ValuesIn(s_cases),
                         [](const testing::TestParamInfo<CNetrcCase>& info) {
                             return std::string(info.param.pszName);
                         });

TEST(NetrcFileTest, AMissingFileIsAnErrorOnlyWhenNamed) {
    CTempDir dir;
    CDavCredentials credentials;
    std::string strError;
    // Only the bool differs between these two calls: it says whether the missing file counts as an
    // error.
    EXPECT_EQ(ReadNetrcFile(dir.Path("none"), false, "h", credentials, strError), 0);
    EXPECT_EQ(ReadNetrcFile(dir.Path("none"), true, "h", credentials, strError), -1);
    EXPECT_NE(strError.find(dir.Path("none")), std::string::npos);
    dir.Write("netrc", "machine h login u password p\n");
    EXPECT_EQ(ReadNetrcFile(dir.Path("netrc"), true, "h", credentials, strError), 1);
    EXPECT_EQ(credentials.GetPassword(), "p");
    // The credentials still hold u and p from the read above, so this shows that Clear empties
    // filled ones.
    credentials.Clear();
    EXPECT_TRUE(credentials.IsEmpty());
}

}  // namespace
