/*
 * Talks to a CardDAV server: finds an address book, lists its cards, fetches their texts and
 * writes single cards. Begin comes first, as it sets the host and reads the credentials that later
 * requests use. Requests go out through Request, which may ask for a password once; Propfind
 * builds on it for discovery, listing and ETag look-ups. The cards from ListCards are the input of
 * FetchCards, and an ETag obtained there can guard a later PutCard.
 */
#include "app/carddav/CardDavClient.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

// Hrefs a multiget asks for at once.
constexpr size_t kMultigetBatch = 200;

bool IsMultiStatus(const CHttpResponse& response) {
    // 207 is WebDAV's Multi-Status. A plain 200 does not count, since its body need not be the XML
    // that ParseMultiStatus reads.
    return response.m_nStatus == 207;
}

// The path of an address, decoded and ending in '/', to compare a
// collection's href with the address it was asked at.
std::string CollectionKey(const std::string& strUrl) {
    CDavUrl url;
    std::string strError;
    // An address that cannot be parsed is compared as it stands. The host is not part of the key,
    // so callers compare addresses of one server.
    std::string strPath = ParseDavUrl(strUrl, url, strError) ? DecodePath(url.m_strPath) : strUrl;
    if (strPath.empty() || strPath.back() != '/') {
        strPath.push_back('/');
    }
    return strPath;
}

std::string LastSegment(const std::string& strUrl) {
    std::string strPath = CollectionKey(strUrl);
    // CollectionKey ends in '/', so there is always a character to drop: "/dav/ann/work/" gives
    // "work", and the root "/" gives an empty string.
    strPath.pop_back();
    const size_t nSlash = strPath.rfind('/');
    return nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
}

std::string WithSlash(std::string str) {
    if (str.empty() || str.back() != '/') {
        str.push_back('/');
    }
    return str;
}

bool SameNoCase(const std::string& a, const std::string& b) {
    // The sizes must be compared first, because std::equal reads as many characters of b as a has.
    // The casts are needed as tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string StatusFailure(const CHttpRequest& request, const CHttpResponse& response) {
    CDavUrl url;
    std::string strError;
    const std::string strWhere = ParseDavUrl(request.m_strUrl, url, strError)
                                     ? url.m_strHost + url.m_strPath
                                     : request.m_strUrl;
    return "the server answered " + request.m_strMethod + " " + strWhere + " with " +
           HttpStatusInWords(response.m_nStatus);
}

std::string CCardDavClient::Failure(const CHttpRequest& request,
                                    const CHttpResponse& response) const {
    std::string str = StatusFailure(request, response);
    // A 401 without credentials means that none were found, so the message names the netrc file
    // that was searched. When credentials were sent and refused, the plain status is enough.
    if (response.m_nStatus == 401 && m_credentials.IsEmpty()) {
        str += "; the netrc file (" +
               (m_settings.m_strNetrcFile.empty() ? std::string("~/.netrc")
                                                  : m_settings.m_strNetrcFile) +
               ") has no entry for " + m_strHost +
               (m_settings.m_bMayPrompt ? std::string() : ", and there is no terminal to ask on");
    }
    return str;
}

// m_http gets the address of m_credentials, not a copy, so what Begin reads or Request asks for
// later is there for the next Send.
CCardDavClient::CCardDavClient(const CDavSettings& settings)
    : m_settings(settings), m_http(settings.m_http, &m_credentials) {}

bool CCardDavClient::Begin(const std::string& strUrl, std::string& strError) {
    CDavUrl url;
    if (!ParseDavUrl(strUrl, url, strError)) {
        return false;
    }
    m_strHost = url.m_strHost;
    const std::string strPath = NetrcPath(m_settings.m_strNetrcFile);
    // A negative result fails Begin. Otherwise it succeeds even when the credentials are still
    // empty; the first 401 then makes Request ask for them. No request is sent here.
    return ReadNetrcFile(strPath, !m_settings.m_strNetrcFile.empty(), url.m_strHost, m_credentials,
                         strError) >= 0;
}

// TRUE means that an answer came, whatever its status; the caller must look at m_nStatus itself.
bool CCardDavClient::Request(const CHttpRequest& request, CHttpResponse& response,
                             std::string& strError) {
    if (!m_http.Send(request, response, strError)) {
        return false;
    }
    if (response.m_nStatus == 401 && m_credentials.IsEmpty() && !m_bAsked &&
        m_settings.m_bMayPrompt) {
        // Set before the prompt, so that a prompt left unanswered does not come back with each
        // later request.
        m_bAsked = true;
        if (PromptForCredentials(m_strHost, m_credentials)) {
            // The same request goes out again and its answer replaces the 401. A second 401 goes
            // back to the caller, without another prompt.
            return m_http.Send(request, response, strError);
        }
    }
    return true;
}

bool CCardDavClient::Propfind(const std::string& strUrl, int nDepth, const char* pszBody,
                              std::vector<CDavResource>& resources, std::string& strError,
                              long* pnStatus) {
    CHttpRequest request;
    request.m_strMethod = "PROPFIND";
    request.m_strUrl = strUrl;
    // Depth 0 asks about the address itself, 1 about its direct children as well.
    request.m_headers = {"Depth: " + std::to_string(nDepth),
                         "Content-Type: application/xml; charset=utf-8"};
    request.m_strBody = pszBody;
    CHttpResponse response;
    if (!Request(request, response, strError)) {
        return false;
    }
    // Stored before the status is judged, so a failed call still tells 401 from 404. When no
    // answer came, the caller's value stays as it was.
    if (pnStatus != nullptr) {
        *pnStatus = response.m_nStatus;
    }
    if (!IsMultiStatus(response)) {
        strError = Failure(request, response);
        return false;
    }
    resources.clear();
    if (!ParseMultiStatus(response.m_strBody, resources, strError)) {
        strError += " (PROPFIND " + strUrl + ")";
        return false;
    }
    return true;
}

// Asks the principal (the user's own resource) where its address books are kept. An empty result
// covers every failure, and the reason is dropped, since the caller then tries another way.
std::string CCardDavClient::HomeSetOf(const std::string& strBase, const std::string& strPrincipal) {
    CDavUrl principal;
    if (!ResolveDavUrl(strBase, strPrincipal, principal)) {
        return std::string();
    }
    std::vector<CDavResource> resources;
    std::string strError;
    if (!Propfind(principal.m_strUrl, 0, kDavDiscoverBody, resources, strError)) {
        return std::string();
    }
    for (const CDavResource& resource : resources) {
        if (!resource.m_strHomeSet.empty()) {
            CDavUrl home;
            // The first home set found decides; if it does not resolve, the later resources are
            // not tried.
            return ResolveDavUrl(principal.m_strUrl, resource.m_strHomeSet, home) ? home.m_strUrl
                                                                                  : std::string();
        }
    }
    return std::string();
}

bool CCardDavClient::ListBooks(const std::string& strHome, std::vector<CAddressBookInfo>& books,
                               std::string& strError) {
    std::vector<CDavResource> resources;
    // Depth 1 also returns strHome itself, so a home that is an address book is listed like its
    // children.
    if (!Propfind(strHome, 1, kDavDiscoverBody, resources, strError)) {
        return false;
    }
    for (const CDavResource& resource : resources) {
        if (!resource.m_bAddressBook) {
            continue;
        }
        CDavUrl url;
        if (!ResolveDavUrl(strHome, resource.m_strHref, url)) {
            continue;
        }
        CAddressBookInfo book;
        // When a relative href is resolved, the last segment of a base without a final slash is
        // replaced; with the slash, the card's address stays below the book.
        book.m_strUrl = WithSlash(url.m_strUrl);
        book.m_strName = resource.m_strDisplayName.empty() ? LastSegment(url.m_strUrl)
                                                           : resource.m_strDisplayName;
        books.push_back(std::move(book));
    }
    return true;
}

// Tries the given address as a book first, then looks for the home that lists the books: the home
// set in the answer, the principal's, the well-known address, and last the given address as a
// folder. DavFound fills book, and books stays empty when the address was the book itself.
// DavChooseBook leaves the candidates in books for the caller to show; DavFailed leaves only the
// reason.
DavFind CCardDavClient::FindAddressBook(const std::string& strUrl, const std::string& strName,
                                        CAddressBookInfo& book,
                                        std::vector<CAddressBookInfo>& books,
                                        std::string& strError) {
    books.clear();
    std::vector<CDavResource> resources;
    // Stays 0 when no answer arrives, which the test after the loop relies on. Other failures,
    // such as 404 or 405, go on to the well-known address.
    long nStatus = 0;
    std::string strHome;
    std::string strPrincipal;
    bool bCollection = false;
    std::string strFirstError;
    if (Propfind(strUrl, 0, kDavDiscoverBody, resources, strFirstError, &nStatus)) {
        for (const CDavResource& resource : resources) {
            // The answer about the address itself, not about a child.
            if (resource.m_bAddressBook) {
                CDavUrl url;
                // Keys are compared, not raw addresses, since a server asked for /dav/work may
                // answer with /dav/work/.
                if (ResolveDavUrl(strUrl, resource.m_strHref, url) &&
                    CollectionKey(url.m_strUrl) == CollectionKey(strUrl)) {
                    book.m_strUrl = WithSlash(url.m_strUrl);
                    book.m_strName = resource.m_strDisplayName.empty() ? LastSegment(url.m_strUrl)
                                                                       : resource.m_strDisplayName;
                    return DavFound;
                }
            }
            bCollection = bCollection || resource.m_bCollection;
            if (strHome.empty() && !resource.m_strHomeSet.empty()) {
                CDavUrl home;
                if (ResolveDavUrl(strUrl, resource.m_strHomeSet, home)) {
                    strHome = home.m_strUrl;
                }
            }
            if (strPrincipal.empty()) {
                strPrincipal = resource.m_strPrincipal;
            }
        }
    } else if (nStatus == 0 || nStatus == 401 || nStatus == 403) {
        // No answer, or one that no other address would change.
        strError = strFirstError;
        return DavFailed;
    }
    if (strHome.empty() && !strPrincipal.empty()) {
        strHome = HomeSetOf(strUrl, strPrincipal);
    }
    if (strHome.empty()) {
        // The server's own pointer to its CardDAV service.
        CDavUrl wellKnown;
        std::string strWellKnownError;
        // The path is absolute, so it replaces the whole path of strUrl on the same server. A
        // failure here is dropped; the first error says more about the address that was given.
        if (ResolveDavUrl(strUrl, "/.well-known/carddav", wellKnown) &&
            Propfind(wellKnown.m_strUrl, 0, kDavDiscoverBody, resources, strWellKnownError)) {
            for (const CDavResource& resource : resources) {
                if (!resource.m_strHomeSet.empty()) {
                    CDavUrl home;
                    if (ResolveDavUrl(wellKnown.m_strUrl, resource.m_strHomeSet, home)) {
                        strHome = home.m_strUrl;
                    }
                } else if (!resource.m_strPrincipal.empty()) {
                    // This may come back empty; the loop then goes on to the next resource.
                    strHome = HomeSetOf(wellKnown.m_strUrl, resource.m_strPrincipal);
                }
                if (!strHome.empty()) {
                    break;
                }
            }
        }
    }
    if (strHome.empty() && bCollection) {
        strHome = strUrl;  // a folder of address books, perhaps
    }
    if (strHome.empty()) {
        // A first PROPFIND that failed has the more exact reason; the general sentence is for a
        // server that answered but led nowhere.
        strError = !strFirstError.empty()
                       ? strFirstError
                       : "no address book was found at " + strUrl +
                             " (neither the address nor the server's /.well-known/carddav "
                             "leads to one)";
        return DavFailed;
    }
    if (!ListBooks(strHome, books, strError)) {
        return DavFailed;
    }
    if (!strName.empty()) {
        // Exact names go first, so that names differing only in case stay reachable: with "Work"
        // and "work" listed in that order, "work" takes the second and "WORK", found in the next
        // loop, the first. The display name and the last path segment both count.
        for (const CAddressBookInfo& candidate : books) {
            if (candidate.m_strName == strName || LastSegment(candidate.m_strUrl) == strName) {
                book = candidate;
                return DavFound;
            }
        }
        for (const CAddressBookInfo& candidate : books) {
            if (SameNoCase(candidate.m_strName, strName) ||
                SameNoCase(LastSegment(candidate.m_strUrl), strName)) {
                book = candidate;
                return DavFound;
            }
        }
        strError = "the server has no address book named '" + strName + "'";
        // With books at hand the caller can offer them; with none there is nothing to choose.
        return books.empty() ? DavFailed : DavChooseBook;
    }
    if (books.size() == 1) {
        book = books.front();
        return DavFound;
    }
    if (books.empty()) {
        strError = "the server lists no address book at " + strHome;
        return DavFailed;
    }
    strError = "the server has " + std::to_string(books.size()) +
               " address books; choose one with --addressbook NAME";
    return DavChooseBook;
}

bool CCardDavClient::ListCards(const CAddressBookInfo& book, std::vector<CCardRef>& cards,
                               std::string& strError) {
    std::vector<CDavResource> resources;
    if (!Propfind(book.m_strUrl, 1, kDavListBody, resources, strError)) {
        return false;
    }
    const std::string strBookKey = CollectionKey(book.m_strUrl);
    for (const CDavResource& resource : resources) {
        // A multistatus answer carries a status for each resource, so single entries can fail
        // inside a successful reply.
        if (resource.m_bCollection || resource.m_nStatus < 200 || resource.m_nStatus >= 300) {
            continue;
        }
        CDavUrl url;
        // Depth 1 returns the book too. The key catches it even when the server does not mark it
        // as a collection.
        if (!ResolveDavUrl(book.m_strUrl, resource.m_strHref, url) ||
            CollectionKey(url.m_strUrl) == strBookKey) {
            continue;
        }
        CCardRef card;
        card.m_strHref = resource.m_strHref;
        card.m_strUrl = url.m_strUrl;
        card.m_strEtag = resource.m_strEtag;
        cards.push_back(std::move(card));
    }
    // Sorting by address makes the order independent of the server's, and so the batches of
    // FetchCards too.
    std::sort(cards.begin(), cards.end(),
              [](const CCardRef& a, const CCardRef& b) { return a.m_strUrl < b.m_strUrl; });
    return true;
}

// Appends the texts to fetched in the order of cards, however the server orders its answer. A card
// that the server no longer has is left out without an error, so fetched can be shorter than cards
// and must be matched by href, not by index.
bool CCardDavClient::FetchCards(const CAddressBookInfo& book, const std::vector<CCardRef>& cards,
                                std::vector<CFetchedCard>& fetched, std::string& strError,
                                const std::function<void(size_t, size_t)>& pfnProgress) {
    // Once false it stays false for the remaining batches, so a server that does not support the
    // REPORT is asked just once.
    bool bMultiget = true;
    size_t nDone = 0;
    // 450 cards make batches of 0 to 199, 200 to 399 and 400 to 449.
    for (size_t nStart = 0; nStart < cards.size(); nStart += kMultigetBatch) {
        const size_t nEnd = std::min(cards.size(), nStart + kMultigetBatch);
        std::map<std::string, size_t> byPath;  // decoded path -> index in cards
        std::vector<std::string> hrefs;
        for (size_t i = nStart; i < nEnd; ++i) {
            CDavUrl url;
            if (ParseDavUrl(cards[i].m_strUrl, url, strError)) {
                // The decoded path is the key because the server may write an href differently
                // from the list, such as %40 for @.
                byPath[DecodePath(url.m_strPath)] = i;
                hrefs.push_back(url.m_strPath);
            }
        }
        std::vector<CFetchedCard> batch(nEnd - nStart);
        std::vector<bool> got(nEnd - nStart, false);
        if (bMultiget) {
            CHttpRequest request;
            request.m_strMethod = "REPORT";
            request.m_strUrl = book.m_strUrl;
            request.m_headers = {"Depth: 1", "Content-Type: application/xml; charset=utf-8"};
            request.m_strBody = MultigetBody(hrefs);
            CHttpResponse response;
            if (!Request(request, response, strError)) {
                return false;
            }
            // Single requests would meet the same refusal, so these end the fetch. Another status,
            // or a 207 whose body cannot be parsed, falls back to fetching card by card.
            if (response.m_nStatus == 401 || response.m_nStatus == 403) {
                strError = Failure(request, response);
                return false;
            }
            std::vector<CDavResource> resources;
            if (IsMultiStatus(response) &&
                ParseMultiStatus(response.m_strBody, resources, strError)) {
                for (CDavResource& resource : resources) {
                    CDavUrl url;
                    // An entry without card text, such as one for a card deleted meanwhile, is
                    // passed over.
                    if (resource.m_strAddressData.empty() ||
                        !ResolveDavUrl(book.m_strUrl, resource.m_strHref, url)) {
                        continue;
                    }
                    auto it = byPath.find(DecodePath(url.m_strPath));
                    if (it == byPath.end()) {
                        continue;
                    }
                    // Slots count from the start of the batch: card 250 of the batch starting at
                    // 200 goes to slot 50.
                    CFetchedCard& card = batch[it->second - nStart];
                    card.m_strHref = cards[it->second].m_strHref;
                    card.m_strEtag = resource.m_strEtag.empty() ? cards[it->second].m_strEtag
                                                                : resource.m_strEtag;
                    card.m_strText = std::move(resource.m_strAddressData);
                    got[it->second - nStart] = true;
                }
            } else {
                // A server without the REPORT: each card by itself.
                bMultiget = false;
            }
        }
        for (size_t i = nStart; i < nEnd; ++i) {
            // While the multiget works, a card missing from its answer is not asked for again.
            // After the fallback no slot of this batch is filled, so all its cards are fetched
            // here.
            if (got[i - nStart] || bMultiget) {
                continue;
            }
            CHttpRequest request;
            request.m_strUrl = cards[i].m_strUrl;
            CHttpResponse response;
            if (!Request(request, response, strError)) {
                return false;
            }
            if (response.m_nStatus == 404 || response.m_nStatus == 410) {
                continue;  // gone since the list
            }
            // One failed card ends the whole fetch. Earlier batches are already in fetched, but
            // this one is not, as its cards are moved there only after the loop.
            if (response.m_nStatus != 200) {
                strError = Failure(request, response);
                return false;
            }
            CFetchedCard& card = batch[i - nStart];
            card.m_strHref = cards[i].m_strHref;
            card.m_strEtag = response.m_strEtag.empty() ? cards[i].m_strEtag : response.m_strEtag;
            card.m_strText = std::move(response.m_strBody);
            got[i - nStart] = true;
        }
        for (size_t i = 0; i < batch.size(); ++i) {
            if (got[i]) {
                fetched.push_back(std::move(batch[i]));
            }
        }
        // Progress counts the cards asked for, not those received, and moves by batch: 200, 400,
        // then 450 of 450.
        nDone = nEnd;
        if (pfnProgress) {
            pfnProgress(nDone, cards.size());
        }
    }
    return true;
}

// Writes one card on a condition the server checks. An empty strIfMatch creates: If-None-Match: *
// lets the write through only when nothing is at the address yet. Otherwise If-Match requires that
// the card still has that ETag, so a change made on the server meanwhile is not overwritten.
PutOutcome CCardDavClient::PutCard(const std::string& strUrl, const std::string& strText,
                                   const std::string& strIfMatch, std::string& strEtag,
                                   std::string& strError) {
    CHttpRequest request;
    request.m_strMethod = "PUT";
    request.m_strUrl = strUrl;
    request.m_headers = {
        "Content-Type: text/vcard; charset=utf-8",
        strIfMatch.empty() ? std::string("If-None-Match: *") : "If-Match: " + strIfMatch};
    request.m_strBody = strText;
    CHttpResponse response;
    if (!Request(request, response, strError)) {
        return PutFailed;
    }
    // 412 says that the condition did not hold. It is an outcome of its own, and strError gets no
    // message for it.
    if (response.m_nStatus == 412) {
        return PutConflict;
    }
    if (response.m_nStatus < 200 || response.m_nStatus >= 300) {
        strError = Failure(request, response);
        return PutFailed;
    }
    strEtag = response.m_strEtag;
    if (strEtag.empty()) {
        // A server that sends no ETag with its answer still lists it.
        std::vector<CDavResource> resources;
        std::string strIgnored;
        // The card is written by now, so a failed look-up is ignored and strEtag can stay empty.
        // Passed back as strIfMatch, an empty ETag would ask for a new card and end in
        // PutConflict.
        if (Propfind(strUrl, 0, kDavListBody, resources, strIgnored) && !resources.empty()) {
            strEtag = resources.front().m_strEtag;
        }
    }
    return PutWritten;
}
