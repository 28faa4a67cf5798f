// CHttpClient: the HTTP requests of the CardDAV client, through libcurl.
//
// Every request verifies an https:// server against the system's
// certificate store (or the one CA file the settings name, for tests and
// private servers); there is no way to skip the check. Redirects are
// followed, up to five, only to the same scheme, host and port, so that the
// credentials never go anywhere else. A server that does not connect within
// the connect timeout, or sends nothing for the idle timeout, ends the
// request with a message that says so. The user name and password are
// given to libcurl for the request and never written anywhere; libcurl's
// verbose output stays off.
//
// The client owns its libcurl handle; the credentials are borrowed and must
// outlive it. One thread.
#pragma once

#include <string>
#include <vector>

#include "app/carddav/DavCredentials.h"
#include "app/carddav/DavUrl.h"

struct CHttpSettings {
    std::string m_strCaFile;  // empty: the system's certificate store
    long m_nConnectSeconds = 10;
    long m_nIdleSeconds = 30;  // no byte for this long ends the request
};

struct CHttpRequest {
    std::string m_strMethod = "GET";
    std::string m_strUrl;
    std::vector<std::string> m_headers;  // "Name: value"
    std::string m_strBody;
};

struct CHttpResponse {
    long m_nStatus = 0;
    std::string m_strBody;
    std::string m_strEtag;      // the ETag header as sent, quotes included
    std::string m_strLocation;  // of a redirect
    std::string m_strUrl;       // the address that answered, after redirects
};

// "401 Unauthorized"-like words for a status: the number and its name.
std::string HttpStatusInWords(long nStatus);

class CHttpClient {
public:
    // pCredentials: sent to the server when not empty (borrowed, may change
    // between requests).
    CHttpClient(const CHttpSettings& settings, const CDavCredentials* pCredentials);
    ~CHttpClient();
    CHttpClient(const CHttpClient&) = delete;
    CHttpClient& operator=(const CHttpClient&) = delete;

    // Sends request and reads the answer, following redirects as said above.
    // Returns true with the final answer in response, whatever its status;
    // false with the reason in strError when no answer came (cannot
    // connect, timed out, the certificate was refused, a redirect elsewhere,
    // out of memory), naming the host.
    bool Send(const CHttpRequest& request, CHttpResponse& response, std::string& strError);

private:
    bool SendOnce(const CHttpRequest& request, const CDavUrl& url, CHttpResponse& response,
                  std::string& strError);

    CHttpSettings m_settings;
    const CDavCredentials* m_pCredentials;
    void* m_pCurl = nullptr;
};
