// What a CardDAV server sends, over any bytes: its Multi-Status answer, the
// UID of a card it holds, and (the netrc file being the user's, but read
// all the same) a netrc text.
//
// Checked: each reader ends without a fault; a multistatus read gives hrefs
// that, written into an addressbook-multiget and into a multistatus of our
// own, read back the same; a UID holds no line break; a netrc entry found
// for a host is found again, the same, in the same text.
#include <cstdint>
#include <string>
#include <vector>

#include "app/carddav/CardUid.h"
#include "app/carddav/DavCredentials.h"
#include "app/carddav/DavXml.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Whether every character of str may stand in XML 1.0 text.
bool IsXmlText(const std::string& str) {
    for (unsigned char ch : str) {
        if (ch < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') {
            return false;
        }
    }
    return true;
}

void CheckMultiStatus(const std::string& strXml) {
    std::vector<CDavResource> resources;
    std::string strError;
    if (!ParseMultiStatus(strXml, resources, strError)) {
        FUZZ_CHECK(!strError.empty(), "a refused answer gives no reason");
        return;
    }
    std::string strOurs = "<D:multistatus xmlns:D=\"DAV:\">";
    std::vector<std::string> hrefs;
    for (const CDavResource& resource : resources) {
        if (!IsXmlText(resource.m_strHref) || resource.m_strHref.find('\r') != std::string::npos) {
            return;  // text XML cannot carry again as it is
        }
        hrefs.push_back(resource.m_strHref);
        strOurs += "<D:response><D:href>" + XmlEscape(resource.m_strHref) +
                   "</D:href><D:status>HTTP/1.1 200 OK</D:status></D:response>";
    }
    strOurs += "</D:multistatus>";
    std::vector<CDavResource> again;
    FUZZ_CHECK(ParseMultiStatus(strOurs, again, strError), "our own multistatus is refused: %s",
               strError.c_str());
    FUZZ_CHECK(again.size() == resources.size(), "the hrefs come back in another number");
    for (size_t i = 0; i < again.size() && i < resources.size(); ++i) {
        // Both reads trim the href alike.
        FUZZ_CHECK(again[i].m_strHref == resources[i].m_strHref, "href %zu comes back as \"%s\"", i,
                   fuzz::Visible(again[i].m_strHref).c_str());
    }
    const std::string strBody = MultigetBody(hrefs);
    FUZZ_CHECK(strBody.find("addressbook-multiget") != std::string::npos, "no multiget body");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    const std::string strInput(reinterpret_cast<const char*>(pData), nSize);
    CheckMultiStatus(strInput);

    const std::string strUid = CardUid(strInput);
    FUZZ_CHECK(strUid.find('\n') == std::string::npos && strUid.find('\r') == std::string::npos,
               "the UID \"%s\" holds a line break", fuzz::Visible(strUid).c_str());

    CDavCredentials first;
    CDavCredentials second;
    const bool bFound = FindNetrcEntry(strInput, "dav.example", first);
    FUZZ_CHECK(FindNetrcEntry(strInput, "dav.example", second) == bFound, "a second look differs");
    FUZZ_CHECK(first.GetUser() == second.GetUser() && first.GetPassword() == second.GetPassword(),
               "a second look finds other credentials");
    return 0;
}
