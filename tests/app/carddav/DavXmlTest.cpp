// Reading a server's Multi-Status answer: names by namespace whatever the
// prefixes, only the properties of 2xx propstats, and nothing loaded from
// outside the document.

#include "app/carddav/DavXml.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace {

// Feeds hand-written XML to ParseMultiStatus and reads the CDavResource list it fills, one entry
// for each response element in document order. The cases cover prefixes, properties with a failed
// status, look-alike elements, broken input and external entities. The last test goes the other
// way and checks the request text that MultigetBody builds from hrefs.
TEST(DavXmlTest, ReadsPropertiesWhateverThePrefixes) {
    // A default namespace for DAV:, another prefix for CardDAV, a second
    // propstat with 404 for the properties the server lacks.
    const std::string strXml =
        "<?xml version=\"1.0\"?>\n"
        "<multistatus xmlns=\"DAV:\" xmlns:card=\"urn:ietf:params:xml:ns:carddav\">"
        "<response><href>/u/book/</href>"
        "<propstat><prop><resourcetype><collection/><card:addressbook/></resourcetype>"
        "<displayname> Friends &amp; Family </displayname></prop>"
        "<status>HTTP/1.1 200 OK</status></propstat>"
        "<propstat><prop><getetag>\"wrong\"</getetag></prop>"
        "<status>HTTP/1.1 404 Not Found</status></propstat></response>"
        "<response><href>/u/book/a%20b.vcf</href><propstat><prop>"
        "<getetag>\"e1\"</getetag><card:address-data>BEGIN:VCARD\r\nEND:VCARD\r\n"
        "</card:address-data></prop><status>HTTP/1.1 200 OK</status></propstat></response>"
        "<response><href>/u/book/gone.vcf</href><status>HTTP/1.1 404 Not Found</status></response>"
        "</multistatus>";
    std::vector<CDavResource> resources;
    std::string strError;
    ASSERT_TRUE(ParseMultiStatus(strXml, resources, strError)) << strError;
    ASSERT_EQ(resources.size(), 3u);
    EXPECT_TRUE(resources[0].m_bCollection);
    EXPECT_TRUE(resources[0].m_bAddressBook);
    // The spaces around the name are trimmed and &amp; is decoded to a plain ampersand.
    EXPECT_EQ(resources[0].m_strDisplayName, "Friends & Family");
    // The first response does carry an etag, "wrong", but in the propstat with status 404, so it
    // must not be taken.
    EXPECT_EQ(resources[0].m_strEtag, "");
    // The href stays percent-encoded, just as the server sent it.
    EXPECT_EQ(resources[1].m_strHref, "/u/book/a%20b.vcf");
    EXPECT_EQ(resources[1].m_strEtag, "\"e1\"");
    // XML reads a line end as LF; the vCard reader takes either.
    EXPECT_EQ(resources[1].m_strAddressData, "BEGIN:VCARD\nEND:VCARD\n");
    // This response has no propstat; its status stands directly under the response element.
    EXPECT_EQ(resources[2].m_nStatus, 404);
}

TEST(DavXmlTest, ReadsThePrincipalAndTheHomeSet) {
    const std::string strXml =
        "<D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>/</D:href><D:propstat><D:prop>"
        "<D:current-user-principal><D:href>/principals/anna/</D:href></D:current-user-principal>"
        "<C:addressbook-home-set xmlns:C=\"urn:ietf:params:xml:ns:carddav\">"
        "<D:href>/dav/anna/</D:href></C:addressbook-home-set>"
        "</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response></D:multistatus>";
    std::vector<CDavResource> resources;
    std::string strError;
    ASSERT_TRUE(ParseMultiStatus(strXml, resources, strError)) << strError;
    ASSERT_EQ(resources.size(), 1u);
    // Three href elements lie in this one response: its own "/", the principal's and the home
    // set's. Each must be told apart by the element around it.
    EXPECT_EQ(resources[0].m_strPrincipal, "/principals/anna/");
    EXPECT_EQ(resources[0].m_strHomeSet, "/dav/anna/");
    EXPECT_FALSE(resources[0].m_bAddressBook);
}

TEST(DavXmlTest, AnElementOfAnotherNamespaceIsNotTaken) {
    const std::string strXml =
        "<D:multistatus xmlns:D=\"DAV:\" xmlns:X=\"urn:example\"><D:response>"
        "<D:href>/b/</D:href><D:propstat><D:prop><D:resourcetype><X:addressbook/>"
        "</D:resourcetype></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat>"
        "</D:response></D:multistatus>";
    std::vector<CDavResource> resources;
    std::string strError;
    ASSERT_TRUE(ParseMultiStatus(strXml, resources, strError));
    ASSERT_EQ(resources.size(), 1u);
    // The local name addressbook matches, but its namespace is urn:example, so the flag must stay
    // false.
    EXPECT_FALSE(resources[0].m_bAddressBook);
}

TEST(DavXmlTest, RefusesWhatIsNoMultiStatus) {
    std::vector<CDavResource> resources;
    std::string strError;
    // Well-formed XML with another root, such as a login page sent in place of the answer. The
    // message must name the element that was expected.
    EXPECT_FALSE(ParseMultiStatus("<html><body>Login</body></html>", resources, strError));
    EXPECT_NE(strError.find("multistatus"), std::string::npos);
    // The root is right but never closed, so the document is not well-formed.
    EXPECT_FALSE(ParseMultiStatus("<D:multistatus xmlns:D=\"DAV:\">", resources, strError));
    EXPECT_FALSE(ParseMultiStatus("", resources, strError));
}

TEST(DavXmlTest, LoadsNoExternalEntity) {
    CTempDir dir;
    dir.Write("secret.txt", "TOP-SECRET");
    // The document's own DTD declares x as an entity whose text is the file written above, and
    // displayname then refers to it. A parser that loaded external entities would put the file's
    // text into the name.
    const std::string strXml =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE m [<!ENTITY x SYSTEM \"file://" +
        dir.Path("secret.txt") +
        "\">]>\n<D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>/a</D:href><D:propstat>"
        "<D:prop><D:displayname>&x;</D:displayname></D:prop>"
        "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response></D:multistatus>";
    std::vector<CDavResource> resources;
    std::string strError;
    // Both outcomes pass: the parser may refuse the document, or accept it with a name that lacks
    // the file's text.
    if (ParseMultiStatus(strXml, resources, strError)) {
        ASSERT_EQ(resources.size(), 1u);
        EXPECT_EQ(resources[0].m_strDisplayName.find("TOP-SECRET"), std::string::npos);
    }
}

TEST(DavXmlTest, TheMultigetBodyEscapesItsHrefs) {
    // A bare & or < in an href would make the request body malformed XML.
    const std::string strBody = MultigetBody({"/b/a&b.vcf", "/b/<c>.vcf"});
    EXPECT_NE(strBody.find("<d:href>/b/a&amp;b.vcf</d:href>"), std::string::npos) << strBody;
    EXPECT_NE(strBody.find("<d:href>/b/&lt;c&gt;.vcf</d:href>"), std::string::npos) << strBody;
    EXPECT_NE(strBody.find("addressbook-multiget"), std::string::npos);
}

}  // namespace
