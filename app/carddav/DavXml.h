// The WebDAV and CardDAV XML of the client: the bodies of its PROPFIND and
// REPORT requests, and the reading of a server's 207 Multi-Status answer
// into one plain entry per resource. Names are matched by their namespace
// (DAV:, urn:ietf:params:xml:ns:carddav), whatever prefixes the server
// chose. Parsed with libxml2, which never loads anything from the network
// or the disk here and expands no external entity.
//
// Free functions over plain strings. Any thread.
#pragma once

#include <string>
#include <vector>

// What a Multi-Status answer says of one resource, from its propstat
// blocks whose status is 2xx.
struct CDavResource {
    std::string m_strHref;  // as the server wrote it
    long m_nStatus = 200;   // the response's own status, or its first propstat's
    bool m_bCollection = false;
    bool m_bAddressBook = false;  // resourcetype holds CARDDAV:addressbook
    std::string m_strDisplayName;
    std::string m_strEtag;
    std::string m_strContentType;
    std::string m_strAddressData;  // CARDDAV:address-data: the card
    std::string m_strPrincipal;    // current-user-principal's href
    std::string m_strHomeSet;      // addressbook-home-set's href
};

// Reads strXml, a multistatus document. Returns true with one entry per
// response, in document order; false with the reason in strError when it
// is not well-formed XML or no multistatus.
bool ParseMultiStatus(const std::string& strXml, std::vector<CDavResource>& resources,
                      std::string& strError);

// The bodies of the requests.
// PROPFIND, Depth 0: current-user-principal, addressbook-home-set, resourcetype, displayname.
extern const char* const kDavDiscoverBody;
// PROPFIND, Depth 1 on a collection: resourcetype, displayname, getetag, getcontenttype.
extern const char* const kDavListBody;

// An addressbook-multiget REPORT for the hrefs (escaped for XML here).
std::string MultigetBody(const std::vector<std::string>& hrefs);

// Escapes &, <, > and quotes for XML text.
std::string XmlEscape(const std::string& str);
