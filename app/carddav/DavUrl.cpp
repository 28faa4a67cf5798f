/*
 * Turns addresses into CDavUrl values by way of a libcurl URL handle. ParseDavUrl takes a complete
 * address and checks it, ResolveDavUrl reads an href against a base, and both end in FillFrom.
 * That step brings scheme, host and port to one form, which lets IsSameOrigin compare plain
 * strings.
 */
#include "app/carddav/DavUrl.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>

namespace {

// Lets unique_ptr release the handle on every return path.
struct CUrlDeleter {
    void operator()(CURLU* p) const { curl_url_cleanup(p); }
};
using CUrlHandle = std::unique_ptr<CURLU, CUrlDeleter>;

// The part of a parsed address, or empty when it has none.
std::string Part(CURLU* pUrl, CURLUPart nPart, unsigned nFlags = 0) {
    char* psz = nullptr;
    if (curl_url_get(pUrl, nPart, &psz, nFlags) != CURLUE_OK || psz == nullptr) {
        return std::string();
    }
    std::string str(psz);
    // The text belongs to libcurl and must go back through curl_free once copied.
    curl_free(psz);
    return str;
}

std::string Lower(std::string str) {
    for (char& ch : str) {
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return str;
}

bool FillFrom(CURLU* pUrl, CDavUrl& url) {
    url.m_strScheme = Lower(Part(pUrl, CURLUPART_SCHEME));
    url.m_strHost = Lower(Part(pUrl, CURLUPART_HOST));
    url.m_strPort = Part(pUrl, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    url.m_strPath = Part(pUrl, CURLUPART_PATH);
    if (url.m_strPath.empty()) {
        url.m_strPath = "/";
    }
    // The query and fragment mean nothing to a collection; the address is
    // rebuilt without them.
    curl_url_set(pUrl, CURLUPART_QUERY, nullptr, 0);
    curl_url_set(pUrl, CURLUPART_FRAGMENT, nullptr, 0);
    url.m_strUrl = Part(pUrl, CURLUPART_URL);
    return !url.m_strHost.empty() && !url.m_strUrl.empty();
}

}  // namespace

bool ParseDavUrl(const std::string& strUrl, CDavUrl& url, std::string& strError) {
    CUrlHandle handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, strUrl.c_str(), 0) != CURLUE_OK) {
        strError = "'" + strUrl + "' is not a web address";
        return false;
    }
    // Comes before the other checks because their messages quote the address; this one leaves it
    // out so the password is not shown.
    if (!Part(handle.get(), CURLUPART_USER).empty() ||
        !Part(handle.get(), CURLUPART_PASSWORD).empty()) {
        strError =
            "the address holds a user name or password; give them in ~/.netrc (or the file "
            "--netrc-file names) or at the prompt, never on the command line";
        return false;
    }
    if (!FillFrom(handle.get(), url)) {
        strError = "'" + strUrl + "' names no host";
        return false;
    }
    if (url.m_strScheme != "http" && url.m_strScheme != "https") {
        strError = "'" + strUrl + "' is not an http:// or https:// address";
        return false;
    }
    return true;
}

bool ResolveDavUrl(const std::string& strBase, const std::string& strHref, CDavUrl& resolved) {
    CUrlHandle handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, strBase.c_str(), 0) != CURLUE_OK ||
        curl_url_set(handle.get(), CURLUPART_URL, strHref.c_str(), 0) != CURLUE_OK) {
        return false;
    }
    return FillFrom(handle.get(), resolved);
}

bool IsSameOrigin(const CDavUrl& a, const CDavUrl& b) {
    return a.m_strScheme == b.m_strScheme && a.m_strHost == b.m_strHost &&
           a.m_strPort == b.m_strPort;
}

// Expects the host in lower case, as CDavUrl holds it. libcurl gives an IPv6 host with its
// brackets, hence both forms of ::1.
bool IsLoopbackHost(const std::string& strHost) {
    return strHost == "localhost" || strHost == "[::1]" || strHost == "::1" ||
           strHost.rfind("127.", 0) == 0;
}

// "/a%20b" becomes "/a b"; a '%' without two hex digits after it stays as it is. Decoding is done
// once, so "%2541" gives "%41".
std::string DecodePath(const std::string& strPath) {
    std::string strOut;
    for (size_t i = 0; i < strPath.size(); ++i) {
        if (strPath[i] == '%' && i + 2 < strPath.size() &&
            std::isxdigit(static_cast<unsigned char>(strPath[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(strPath[i + 2]))) {
            strOut.push_back(static_cast<char>(std::stoi(strPath.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            strOut.push_back(strPath[i]);
        }
    }
    return strOut;
}
