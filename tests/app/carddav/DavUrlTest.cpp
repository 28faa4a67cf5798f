// Addresses as the CardDAV client takes them: which are refused, how hrefs
// resolve, and what counts as the same origin for a redirect.

#include "app/carddav/DavUrl.h"

#include <gtest/gtest.h>

namespace {

// Checks ParseDavUrl row by row, then ResolveDavUrl, IsSameOrigin and DecodePath in one test of
// their own. An accepted address must come apart into host, port and path; a refused one must
// leave a reason in the error text. The origin checks compare a fixed base with addresses that
// differ from it in one part at a time.
struct CUrlCase {
    const char* pszName;
    const char* pszUrl;
    bool bOk;
    const char* pszHost;
    const char* pszPort;
    const char* pszPath;
};

// Accepted rows show the normal form: the host in lower case, the scheme's port when none is
// given, "/" for a missing path, and no query or fragment.
const CUrlCase s_urls[] = {
    {"http_with_port", "http://127.0.0.1:5232/anna/contacts/", true, "127.0.0.1", "5232",
     "/anna/contacts/"},
    {"https_default_port", "https://DAV.Example.org/card", true, "dav.example.org", "443", "/card"},
    {"http_default_port", "http://dav.example.org", true, "dav.example.org", "80", "/"},
    {"query_dropped", "https://h.example/a/?x=1#f", true, "h.example", "443", "/a/"},
    {"user_refused", "https://anna@h.example/a/", false, "", "", ""},
    {"password_refused", "https://anna:pw@h.example/a/", false, "", "", ""},
    {"ftp_refused", "ftp://h.example/a/", false, "", "", ""},
    {"file_refused", "file:///etc/passwd", false, "", "", ""},
    {"not_an_address", "contacts.vcf", false, "", "", ""},
};

class CDavUrlTest : public testing::TestWithParam<CUrlCase> {};

TEST_P(CDavUrlTest, ParsesOrRefuses) {
    const CUrlCase& c = GetParam();
    CDavUrl url;
    std::string strError;
    ASSERT_EQ(ParseDavUrl(c.pszUrl, url, strError), c.bOk) << strError;
    if (c.bOk) {
        EXPECT_EQ(url.m_strHost, c.pszHost);
        EXPECT_EQ(url.m_strPort, c.pszPort);
        EXPECT_EQ(url.m_strPath, c.pszPath);
    } else {
        EXPECT_FALSE(strError.empty());
        // The password_refused row has pw as its password, and the message must not repeat it.
        // Every refused row is searched, so no message may contain these two letters by chance.
        EXPECT_EQ(strError.find("pw"), std::string::npos) << strError;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CDavUrlTest, testing::ValuesIn(s_urls),
                         [](const testing::TestParamInfo<CUrlCase>& info) {
                             return std::string(info.param.pszName);
                         });

TEST(DavUrlResolveTest, HrefsResolveAgainstTheirAddress) {
    CDavUrl url;
    ASSERT_TRUE(ResolveDavUrl("https://h.example/dav/anna/", "/dav/anna/book/", url));
    EXPECT_EQ(url.m_strUrl, "https://h.example/dav/anna/book/");
    // A relative href is added after the base's last slash, while the rooted one above replaces
    // the whole path.
    ASSERT_TRUE(ResolveDavUrl("https://h.example/dav/anna/", "book/a.vcf", url));
    EXPECT_EQ(url.m_strPath, "/dav/anna/book/a.vcf");
    ASSERT_TRUE(ResolveDavUrl("https://h.example/dav/", "https://other.example/x/", url));
    CDavUrl base;
    std::string strError;
    ASSERT_TRUE(ParseDavUrl("https://h.example/dav/", base, strError));
    EXPECT_FALSE(IsSameOrigin(base, url));
    ASSERT_TRUE(ResolveDavUrl("https://h.example/dav/", "http://h.example/dav/", url));
    EXPECT_FALSE(IsSameOrigin(base, url));  // another scheme
    ASSERT_TRUE(ResolveDavUrl("https://h.example/dav/", "https://h.example:8443/dav/", url));
    EXPECT_FALSE(IsSameOrigin(base, url));  // another port
    // Capitals in the host and a written-out 443 make no other origin, and the differing path does
    // not count.
    ASSERT_TRUE(ResolveDavUrl("https://h.example/dav/", "https://H.EXAMPLE:443/y/", url));
    EXPECT_TRUE(IsSameOrigin(base, url));
    // %C3%A9 becomes two raw bytes, the UTF-8 form of one accented letter.
    EXPECT_EQ(DecodePath("/a%20b/%C3%A9"), "/a b/\xC3\xA9");
}

}  // namespace
