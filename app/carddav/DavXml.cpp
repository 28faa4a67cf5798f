/*
 * Reads WebDAV multistatus answers with libxml2 and supplies the XML bodies of the requests.
 * ParseMultiStatus builds the document tree, makes one CDavResource for each response element and
 * lets ReadProps fill it from the property groups that succeeded. The small helpers above it
 * accept null nodes, so lookups can be nested without checking each step. The tree is owned by
 * ParseMultiStatus and freed before it returns, so the resources hold copies of the texts.
 */
#include "app/carddav/DavXml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>

namespace {

const char kDav[] = "DAV:";
const char kCardDav[] = "urn:ietf:params:xml:ns:carddav";

// Compares the namespace's address, not its prefix, because a server is free to choose prefixes:
// "d:href" and "D:href" both match when bound to "DAV:". An element without a namespace never
// matches.
bool Is(const xmlNode* pNode, const char* pszNamespace, const char* pszName) {
    return pNode != nullptr && pNode->type == XML_ELEMENT_NODE && pNode->ns != nullptr &&
           pNode->ns->href != nullptr &&
           std::strcmp(reinterpret_cast<const char*>(pNode->ns->href), pszNamespace) == 0 &&
           std::strcmp(reinterpret_cast<const char*>(pNode->name), pszName) == 0;
}

// Looks at direct children only and returns the first match, or null, also for a null parent.
const xmlNode* Child(const xmlNode* pNode, const char* pszNamespace, const char* pszName) {
    for (const xmlNode* p = pNode != nullptr ? pNode->children : nullptr; p != nullptr;
         p = p->next) {
        if (Is(p, pszNamespace, pszName)) {
            return p;
        }
    }
    return nullptr;
}

std::string Text(const xmlNode* pNode) {
    if (pNode == nullptr) {
        return std::string();
    }
    // Collects the text of the node and everything below it, CDATA included, as a new string that
    // the caller must free with xmlFree.
    xmlChar* psz = xmlNodeGetContent(pNode);
    std::string str = psz != nullptr ? reinterpret_cast<const char*>(psz) : "";
    xmlFree(psz);
    return str;
}

std::string Trim(const std::string& str) {
    const size_t nStart = str.find_first_not_of(" \t\r\n");
    if (nStart == std::string::npos) {
        return std::string();
    }
    const size_t nEnd = str.find_last_not_of(" \t\r\n");
    return str.substr(nStart, nEnd - nStart + 1);
}

// The number of an HTTP status line ("HTTP/1.1 200 OK"), 0 when none.
long StatusOf(const std::string& strLine) {
    const size_t nSpace = strLine.find(' ');
    return nSpace == std::string::npos ? 0 : std::strtol(strLine.c_str() + nSpace + 1, nullptr, 10);
}

// Sets only the fields whose properties occur in pProp, so calls for several groups of one
// response add up in the same resource.
void ReadProps(const xmlNode* pProp, CDavResource& resource) {
    for (const xmlNode* p = pProp->children; p != nullptr; p = p->next) {
        if (Is(p, kDav, "resourcetype")) {
            resource.m_bCollection = Child(p, kDav, "collection") != nullptr;
            resource.m_bAddressBook = Child(p, kCardDav, "addressbook") != nullptr;
        } else if (Is(p, kDav, "displayname")) {
            resource.m_strDisplayName = Trim(Text(p));
        } else if (Is(p, kDav, "getetag")) {
            resource.m_strEtag = Trim(Text(p));
        } else if (Is(p, kDav, "getcontenttype")) {
            resource.m_strContentType = Trim(Text(p));
        } else if (Is(p, kCardDav, "address-data")) {
            // Not trimmed, unlike the other texts, so the card keeps its line ends and blanks as
            // the parser delivers them.
            resource.m_strAddressData = Text(p);
        } else if (Is(p, kDav, "current-user-principal")) {
            // The property wraps its address in an href element; when that is missing, the null
            // node gives an empty text.
            resource.m_strPrincipal = Trim(Text(Child(p, kDav, "href")));
        } else if (Is(p, kCardDav, "addressbook-home-set")) {
            resource.m_strHomeSet = Trim(Text(Child(p, kDav, "href")));
        }
    }
}

}  // namespace

bool ParseMultiStatus(const std::string& strXml, std::vector<CDavResource>& resources,
                      std::string& strError) {
    // No network, no entity expansion, no messages of the library's own on
    // stderr; the size is bounded by the caller's transfer limit.
    xmlDoc* pDoc =
        xmlReadMemory(strXml.data(), static_cast<int>(strXml.size()), "answer.xml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (pDoc == nullptr) {
        strError = "the server's answer is not well-formed XML";
        return false;
    }
    const xmlNode* pRoot = xmlDocGetRootElement(pDoc);
    // Both failures return before anything is appended, so resources is then unchanged. Each
    // return after a successful parse must free the document itself.
    if (!Is(pRoot, kDav, "multistatus")) {
        xmlFreeDoc(pDoc);
        strError = "the server's answer is no WebDAV multistatus";
        return false;
    }
    for (const xmlNode* pResponse = pRoot->children; pResponse != nullptr;
         pResponse = pResponse->next) {
        if (!Is(pResponse, kDav, "response")) {
            continue;
        }
        CDavResource resource;
        resource.m_strHref = Trim(Text(Child(pResponse, kDav, "href")));
        // A response may carry a status of its own instead of property groups, for instance a 404
        // for a card that is gone.
        if (const xmlNode* pStatus = Child(pResponse, kDav, "status")) {
            resource.m_nStatus = StatusOf(Trim(Text(pStatus)));
        }
        bool bFirstPropstat = true;
        for (const xmlNode* p = pResponse->children; p != nullptr; p = p->next) {
            if (!Is(p, kDav, "propstat")) {
                continue;
            }
            const long nStatus = StatusOf(Trim(Text(Child(p, kDav, "status"))));
            // Without a status of its own, the response starts with that of its first group, so
            // one whose groups all failed still reports a failure.
            if (bFirstPropstat && Child(pResponse, kDav, "status") == nullptr) {
                resource.m_nStatus = nStatus;
                bFirstPropstat = false;
            }
            // Servers group properties by outcome. With a 404 group for getetag and a 200 group
            // for displayname, the status goes from 404 to 200 and only displayname is read; in
            // the reverse order the later 404 changes nothing.
            if (nStatus >= 200 && nStatus < 300) {
                resource.m_nStatus = nStatus;
                if (const xmlNode* pProp = Child(p, kDav, "prop")) {
                    ReadProps(pProp, resource);
                }
            }
        }
        resources.push_back(std::move(resource));
    }
    xmlFreeDoc(pDoc);
    return true;
}

// Asks for the principal, the home set and the resource type together, so one answer can show
// whether the address is a book already or where to look next.
const char* const kDavDiscoverBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">\n"
    "  <d:prop><d:current-user-principal/><c:addressbook-home-set/>"
    "<d:resourcetype/><d:displayname/></d:prop>\n"
    "</d:propfind>\n";

// Serves collections as well as cards: the type tells them apart, and the ETag gives a card's
// version without fetching its text.
const char* const kDavListBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<d:propfind xmlns:d=\"DAV:\">\n"
    "  <d:prop><d:resourcetype/><d:displayname/><d:getetag/><d:getcontenttype/></d:prop>\n"
    "</d:propfind>\n";

// Works in one pass over the input, so the '&' of an entity it has just written is not escaped
// again.
std::string XmlEscape(const std::string& str) {
    std::string strOut;
    for (char ch : str) {
        switch (ch) {
            case '&':
                strOut += "&amp;";
                break;
            case '<':
                strOut += "&lt;";
                break;
            case '>':
                strOut += "&gt;";
                break;
            case '"':
                strOut += "&quot;";
                break;
            case '\'':
                strOut += "&apos;";
                break;
            default:
                strOut.push_back(ch);
                break;
        }
    }
    return strOut;
}

std::string MultigetBody(const std::vector<std::string>& hrefs) {
    std::string str =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<c:addressbook-multiget xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\">\n"
        "  <d:prop><d:getetag/><c:address-data/></d:prop>\n";
    for (const std::string& strHref : hrefs) {
        // An href may hold characters that are markup in XML: "/a&b.vcf" has to be sent as
        // "/a&amp;b.vcf", or the body would not be well-formed.
        str += "  <d:href>" + XmlEscape(strHref) + "</d:href>\n";
    }
    str += "</c:addressbook-multiget>\n";
    return str;
}
