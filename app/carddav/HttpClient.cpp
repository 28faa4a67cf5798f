/*
 * Sends an HTTP request through libcurl and collects the answer, following redirects by hand. Send
 * parses the address and then loops: in each round SendOnce performs one transfer on the client's
 * single libcurl handle, while OnHeader and OnBody fill the response through a CReceived on
 * SendOnce's stack. A redirect goes back to Send, which checks the new address before the next
 * round. A failed transfer becomes a sentence from TransferFailure, whereas an HTTP error status
 * counts as an answer. The handle is reused between requests, so SendOnce resets it and sets its
 * options anew.
 */
#include "app/carddav/HttpClient.h"

#include <curl/curl.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr int kMaxRedirects = 5;
// An answer larger than this is refused: no address book needs more, and
// memory stays bounded whatever the server sends.
constexpr size_t kMaxBody = 256u << 20;

// Ties libcurl's process-wide set-up and clean-up to the life of one object, the static in
// InitCurlOnce.
struct CCurlGlobal {
    CCurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CCurlGlobal() { curl_global_cleanup(); }
};

// The static is constructed on the first call and only once, even when several threads make
// clients at the same moment. Its destructor runs at normal program exit.
void InitCurlOnce() {
    static CCurlGlobal s_global;
}

// The context both callbacks get. bTooLarge is needed because libcurl reports a body that OnBody
// refuses as a plain write error, and SendOnce must tell the size limit from other causes.
struct CReceived {
    CHttpResponse* pResponse;
    bool bTooLarge = false;
};

// libcurl calls this for each piece of the body as it comes, so the pieces are appended. Returning
// a count other than the one offered makes libcurl stop with a write error.
size_t OnBody(char* pch, size_t nSize, size_t nCount, void* pContext) {
    auto* pReceived = static_cast<CReceived*>(pContext);
    const size_t n = nSize * nCount;
    std::string& strBody = pReceived->pResponse->m_strBody;
    // Tested before appending, so the body cannot pass 268,435,456 bytes (256 << 20); one of
    // exactly that size is still taken.
    if (strBody.size() + n > kMaxBody) {
        pReceived->bTooLarge = true;
        return 0;  // ends the transfer
    }
    // An exception must not travel through libcurl's C code, so a failed allocation becomes a
    // short return. bTooLarge stays false, and SendOnce then words the error through
    // TransferFailure.
    try {
        strBody.append(pch, n);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return n;
}

// Drops white space at both ends, which for a header value includes the line's closing CR LF. A
// value of nothing but spaces becomes empty.
std::string Trimmed(std::string str) {
    // The cast matters: std::isspace is undefined for the negative values a plain char can hold.
    while (!str.empty() && std::isspace(static_cast<unsigned char>(str.back()))) {
        str.pop_back();
    }
    size_t i = 0;
    while (i < str.size() && std::isspace(static_cast<unsigned char>(str[i]))) {
        ++i;
    }
    return str.substr(i);
}

// Gets one header line per call and keeps two of them, a repeated header replacing the earlier
// value. Lines it has no use for still return n, since a different count would end the transfer.
size_t OnHeader(char* pch, size_t nSize, size_t nCount, void* pContext) {
    auto* pResponse = static_cast<CReceived*>(pContext)->pResponse;
    const size_t n = nSize * nCount;
    const std::string strLine(pch, n);
    const size_t nColon = strLine.find(':');
    if (strLine.rfind("HTTP/", 0) == 0) {
        // A new answer (after a 100 Continue, say) starts its headers afresh.
        pResponse->m_strEtag.clear();
        pResponse->m_strLocation.clear();
    } else if (nColon != std::string::npos) {
        // Header names have no fixed case, so "ETag" and "etag" must both match; the value keeps
        // its case.
        std::string strName = strLine.substr(0, nColon);
        for (char& ch : strName) {
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        if (strName == "etag") {
            pResponse->m_strEtag = Trimmed(strLine.substr(nColon + 1));
        } else if (strName == "location") {
            pResponse->m_strLocation = Trimmed(strLine.substr(nColon + 1));
        }
    }
    return n;
}

// Other 3xx statuses, such as 304, are not followed: Send returns them to its caller as the final
// answer.
bool IsRedirect(long nStatus) {
    return nStatus == 301 || nStatus == 302 || nStatus == 303 || nStatus == 307 || nStatus == 308;
}

// Why a transfer failed, in words that name the host.
std::string TransferFailure(CURLcode nCode, const char* pszDetail, const CDavUrl& url,
                            const CHttpSettings& settings) {
    const std::string strHost = url.m_strHost + ":" + url.m_strPort;
    // libcurl's own message for this transfer says more than the general text for the code, but
    // the buffer stays empty when libcurl wrote nothing.
    const std::string strDetail = pszDetail != nullptr && *pszDetail != '\0'
                                      ? std::string(pszDetail)
                                      : std::string(curl_easy_strerror(nCode));
    switch (nCode) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return "cannot find the server " + url.m_strHost + " (" + strDetail + ")";
        case CURLE_COULDNT_CONNECT:
            return "the server " + strHost + " does not answer: it refused the connection or " +
                   "cannot be reached (" + strDetail + ")";
        case CURLE_OPERATION_TIMEDOUT:
            return "the server " + strHost + " does not answer: nothing came within " +
                   std::to_string(settings.m_nIdleSeconds) + " seconds (" + strDetail + ")";
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_ISSUER_ERROR:
            return "the certificate of " + url.m_strHost + " cannot be trusted, so nothing was " +
                   "sent to it: " + strDetail;
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
            return "the server " + strHost + " closed the connection (" + strDetail + ")";
        default:
            return "the request to " + strHost + " failed: " + strDetail;
    }
}

}  // namespace

// A status without a name here still gives usable text: 599 becomes "599 Server Error", 418 just
// "418".
std::string HttpStatusInWords(long nStatus) {
    const char* pszName = nullptr;
    switch (nStatus) {
        case 400:
            pszName = "Bad Request";
            break;
        case 401:
            pszName = "Unauthorized: the user name or password was not accepted";
            break;
        case 403:
            pszName = "Forbidden: this user may not do that here";
            break;
        case 404:
            pszName = "Not Found: there is nothing at that address";
            break;
        case 405:
            pszName = "Method Not Allowed: that address is no address book";
            break;
        case 409:
            pszName = "Conflict";
            break;
        case 412:
            pszName = "Precondition Failed: the card changed on the server";
            break;
        case 413:
            pszName = "Content Too Large";
            break;
        case 415:
            pszName = "Unsupported Media Type";
            break;
        case 500:
            pszName = "Internal Server Error: the server failed";
            break;
        case 501:
            pszName = "Not Implemented: the server does not do that";
            break;
        case 502:
            pszName = "Bad Gateway: a server in between failed";
            break;
        case 503:
            pszName = "Service Unavailable: the server is busy or down";
            break;
        case 504:
            pszName = "Gateway Timeout: a server in between did not answer";
            break;
        case 507:
            pszName = "Insufficient Storage: the server is full";
            break;
        default:
            break;
    }
    std::string str = std::to_string(nStatus);
    if (pszName != nullptr) {
        return str + " " + pszName;
    }
    if (nStatus >= 500) {
        return str + " Server Error";
    }
    return str;
}

CHttpClient::CHttpClient(const CHttpSettings& settings, const CDavCredentials* pCredentials)
    : m_settings(settings), m_pCredentials(pCredentials) {
    // The process-wide set-up has to precede the first handle. A null handle is not reported here;
    // SendOnce checks for it on each request.
    InitCurlOnce();
    m_pCurl = curl_easy_init();
}

CHttpClient::~CHttpClient() {
    if (m_pCurl != nullptr) {
        curl_easy_cleanup(static_cast<CURL*>(m_pCurl));
    }
}

// first stays the address the caller gave and is what redirects are compared with, while url moves
// on with each hop. On failure, response may hold the last redirect's answer.
bool CHttpClient::Send(const CHttpRequest& request, CHttpResponse& response,
                       std::string& strError) {
    CDavUrl first;
    if (!ParseDavUrl(request.m_strUrl, first, strError)) {
        return false;
    }
    CDavUrl url = first;
    CHttpRequest current = request;
    for (int nHop = 0;; ++nHop) {
        if (!SendOnce(current, url, response, strError)) {
            return false;
        }
        // A redirect status without a Location header leads nowhere, so it is returned as the
        // answer.
        if (!IsRedirect(response.m_nStatus) || response.m_strLocation.empty()) {
            return true;
        }
        CDavUrl next;
        // Location may be relative, so it is resolved against the address that has just answered,
        // not against the first one.
        if (!ResolveDavUrl(url.m_strUrl, response.m_strLocation, next)) {
            strError =
                "the server " + url.m_strHost + " redirected to an address that cannot be read";
            return false;
        }
        if (!IsSameOrigin(first, next)) {
            // The credentials go only where the user sent them.
            strError = "the server " + url.m_strHost + " redirected to " + next.m_strScheme +
                       "://" + next.m_strHost + ":" + next.m_strPort +
                       ", another scheme or host; ferry follows redirects only on the same one";
            return false;
        }
        if (nHop + 1 >= kMaxRedirects) {
            strError = "the server " + url.m_strHost + " redirected more than " +
                       std::to_string(kMaxRedirects) + " times";
            return false;
        }
        url = next;
        current.m_strUrl = next.m_strUrl;
        // 303 asks for the result to be fetched with GET. The other redirect codes repeat the
        // method and body, so a PROPFIND stays a PROPFIND after a 301.
        if (response.m_nStatus == 303) {
            current.m_strMethod = "GET";
            current.m_strBody.clear();
        }
    }
}

bool CHttpClient::SendOnce(const CHttpRequest& request, const CDavUrl& url, CHttpResponse& response,
                           std::string& strError) {
    CURL* pCurl = static_cast<CURL*>(m_pCurl);
    if (pCurl == nullptr) {
        strError = "cannot start the HTTP library";
        return false;
    }
    // Clears the options of the previous request but keeps open connections, which the next
    // request to the same server can reuse.
    curl_easy_reset(pCurl);
    response = CHttpResponse();
    CReceived received{&response};
    // Starts out empty because TransferFailure takes an empty buffer to mean that libcurl left no
    // message.
    char szError[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(pCurl, CURLOPT_URL, url.m_strUrl.c_str());
    curl_easy_setopt(pCurl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(pCurl, CURLOPT_NOSIGNAL, 1L);
    // Send follows redirects itself, so that it can compare origins before anything goes to the
    // new address.
    curl_easy_setopt(pCurl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(pCurl, CURLOPT_ERRORBUFFER, szError);
    curl_easy_setopt(pCurl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(pCurl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_settings.m_strCaFile.empty()) {
        curl_easy_setopt(pCurl, CURLOPT_CAINFO, m_settings.m_strCaFile.c_str());
        // Without this, libcurl's default certificate folder could still vouch for a server beside
        // the one CA file.
        curl_easy_setopt(pCurl, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(pCurl, CURLOPT_CONNECTTIMEOUT, m_settings.m_nConnectSeconds);
    // Fewer than 1 byte a second for m_nIdleSeconds ends the transfer. There is no limit on the
    // total time, so a long download that keeps moving is not cut off.
    curl_easy_setopt(pCurl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(pCurl, CURLOPT_LOW_SPEED_TIME, m_settings.m_nIdleSeconds);
    curl_easy_setopt(pCurl, CURLOPT_USERAGENT, "ferry");
    curl_easy_setopt(pCurl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(pCurl, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(pCurl, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(pCurl, CURLOPT_HEADERDATA, &received);
    curl_easy_setopt(pCurl, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
    if (m_pCredentials != nullptr && !m_pCredentials->IsEmpty()) {
        // With two schemes allowed, libcurl first asks without the password and then picks one
        // that the server offers, Digest before Basic.
        curl_easy_setopt(pCurl, CURLOPT_HTTPAUTH,
                         static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
        curl_easy_setopt(pCurl, CURLOPT_USERNAME, m_pCredentials->GetUser().c_str());
        curl_easy_setopt(pCurl, CURLOPT_PASSWORD, m_pCredentials->GetPassword().c_str());
    }
    if (request.m_strMethod == "GET") {
        curl_easy_setopt(pCurl, CURLOPT_HTTPGET, 1L);
    } else {
        // Replaces only the method's word in the request line; how the body is sent is decided by
        // the options below.
        curl_easy_setopt(pCurl, CURLOPT_CUSTOMREQUEST, request.m_strMethod.c_str());
    }
    // A PUT with an empty body must still announce a length of zero. libcurl does not copy this
    // data, so request has to stay unchanged until the transfer ends.
    if (!request.m_strBody.empty() || request.m_strMethod == "PUT") {
        curl_easy_setopt(pCurl, CURLOPT_POSTFIELDS, request.m_strBody.data());
        curl_easy_setopt(pCurl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.m_strBody.size()));
    }
    curl_slist* pHeaders = nullptr;
    for (const std::string& strHeader : request.m_headers) {
        pHeaders = curl_slist_append(pHeaders, strHeader.c_str());
    }
    // No "Expect: 100-continue" wait before a body.
    pHeaders = curl_slist_append(pHeaders, "Expect:");
    // libcurl borrows the list rather than copying it, so it is freed only after the transfer.
    curl_easy_setopt(pCurl, CURLOPT_HTTPHEADER, pHeaders);
    const CURLcode nCode = curl_easy_perform(pCurl);
    curl_slist_free_all(pHeaders);
    // The password is not left in the handle's copy longer than needed.
    curl_easy_setopt(pCurl, CURLOPT_PASSWORD, "");
    if (nCode != CURLE_OK) {
        // Asked first, because the code alone would only say that writing failed.
        if (received.bTooLarge) {
            strError = "the answer of " + url.m_strHost + " is larger than 256 MB; refused";
        } else {
            strError = TransferFailure(nCode, szError, url, m_settings);
        }
        return false;
    }
    // After several answers in one transfer, such as a 401 followed by a 207, this gives the last
    // status.
    curl_easy_getinfo(pCurl, CURLINFO_RESPONSE_CODE, &response.m_nStatus);
    response.m_strUrl = url.m_strUrl;
    return true;
}
