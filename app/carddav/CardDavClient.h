// CCardDavClient: the conversation with a CardDAV server: finding the
// address book (the address given, or discovered from a server's address
// through /.well-known/carddav, the current user's principal and its
// addressbook-home-set), listing its cards, fetching them (an
// addressbook-multiget REPORT, or a GET a card where the server has no
// REPORT) and writing one (PUT, If-None-Match: * for a new card, If-Match
// with the card's ETag for one written before).
//
// Credentials: a netrc entry for the host is sent from the first request
// on; without one, a 401 is answered once by asking on the terminal when
// there is one. The client owns its HTTP client and the credentials, which
// it wipes at its end. One thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/carddav/DavCredentials.h"
#include "app/carddav/DavUrl.h"
#include "app/carddav/DavXml.h"
#include "app/carddav/HttpClient.h"

struct CDavSettings {
    CHttpSettings m_http;
    std::string m_strNetrcFile;  // --netrc-file; empty: ~/.netrc, which may be missing
    bool m_bMayPrompt = false;   // a terminal may be asked for the credentials
};

struct CAddressBookInfo {
    std::string m_strUrl;   // the collection's address, ending in '/'
    std::string m_strName;  // its display name, else the last part of its path
};

struct CCardRef {
    std::string m_strHref;  // as the server wrote it
    std::string m_strUrl;   // absolute
    std::string m_strEtag;
};

struct CFetchedCard {
    std::string m_strHref;
    std::string m_strEtag;
    std::string m_strText;
};

enum DavFind {
    DavFound = 0,
    DavFailed = 1,      // the reason is in the error text
    DavChooseBook = 2,  // several address books and no name, or a name none has
};

enum PutOutcome {
    PutWritten = 0,   // created or replaced; the new ETag is given back
    PutConflict = 1,  // 412: the card changed on the server (or is no longer there)
    PutFailed = 2,    // the reason is in the error text
};

class CCardDavClient {
public:
    explicit CCardDavClient(const CDavSettings& settings);
    CCardDavClient(const CCardDavClient&) = delete;
    CCardDavClient& operator=(const CCardDavClient&) = delete;

    // Takes the credentials for strUrl's host from the netrc file. Returns
    // true (also when there are none); false with the reason in strError
    // when the file cannot be read or --netrc-file names none.
    bool Begin(const std::string& strUrl, std::string& strError);

    // Finds the address book at strUrl or, when that is none, below it (see
    // above). strName, when not empty, chooses by display name or the last
    // part of the path. Returns DavFound with book; DavChooseBook with the
    // books found in books (and the reason in strError); DavFailed.
    DavFind FindAddressBook(const std::string& strUrl, const std::string& strName,
                            CAddressBookInfo& book, std::vector<CAddressBookInfo>& books,
                            std::string& strError);

    // The cards of the book, ordered by href. Returns true; false with the
    // reason in strError.
    bool ListCards(const CAddressBookInfo& book, std::vector<CCardRef>& cards,
                   std::string& strError);

    // The texts of cards, in their order; a card gone since the list is left
    // out. pfnProgress (may be empty) is told the cards fetched of the
    // total. Returns true; false with the reason in strError.
    bool FetchCards(const CAddressBookInfo& book, const std::vector<CCardRef>& cards,
                    std::vector<CFetchedCard>& fetched, std::string& strError,
                    const std::function<void(size_t, size_t)>& pfnProgress = {});

    // Writes strText at strUrl: with strIfMatch empty only when nothing is
    // there yet, else only while the card there has that ETag. Returns
    // PutWritten with the card's new ETag in strEtag (empty when the server
    // gave none), PutConflict, or PutFailed with the reason in strError.
    PutOutcome PutCard(const std::string& strUrl, const std::string& strText,
                       const std::string& strIfMatch, std::string& strEtag, std::string& strError);

private:
    // Sends request; a 401 without credentials yet is answered once from
    // the terminal. Returns true with the answer; false with strError.
    bool Request(const CHttpRequest& request, CHttpResponse& response, std::string& strError);
    // A PROPFIND of strUrl with body at nDepth; true with the resources of
    // a 207; false with the status in words, or the failure, in strError.
    bool Propfind(const std::string& strUrl, int nDepth, const char* pszBody,
                  std::vector<CDavResource>& resources, std::string& strError,
                  long* pnStatus = nullptr);
    // StatusFailure, and for a 401 without credentials where they were looked for.
    std::string Failure(const CHttpRequest& request, const CHttpResponse& response) const;
    // The address books among the children of the collection strHome.
    bool ListBooks(const std::string& strHome, std::vector<CAddressBookInfo>& books,
                   std::string& strError);
    // The home set of the principal strPrincipal (an href on strBase).
    std::string HomeSetOf(const std::string& strBase, const std::string& strPrincipal);

    CDavSettings m_settings;
    CDavCredentials m_credentials;
    CHttpClient m_http;
    std::string m_strHost;
    bool m_bAsked = false;
};

// "the server answered ... with 404 Not Found: ..." for a request.
std::string StatusFailure(const CHttpRequest& request, const CHttpResponse& response);
