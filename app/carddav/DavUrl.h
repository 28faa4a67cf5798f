// Web addresses as the CardDAV client meets them: the address the user
// gives (http:// or https:// only, no user name or password in it), the
// hrefs a server answers with (resolved against the address they came
// from) and the rule that a redirect or an href stays on the same scheme,
// host and port, where the user's credentials may go.
//
// Free functions over plain strings; libcurl's URL parser does the parsing.
// Any thread.
#pragma once

#include <string>

struct CDavUrl {
    std::string m_strScheme;  // "http" or "https", lower case
    std::string m_strHost;    // lower case
    std::string m_strPort;    // the scheme's default when the address gives none
    std::string m_strPath;    // from the first '/', "/" at least; no query or fragment
    std::string m_strUrl;     // the whole address, normalised
};

// Parses strUrl. Returns true with url filled; false with the reason in
// strError: not http or https, no host, a user name or password in it (they
// come from ~/.netrc or a prompt, never from a command line), or malformed.
bool ParseDavUrl(const std::string& strUrl, CDavUrl& url, std::string& strError);

// The absolute address strHref names when read against strBase (an href
// may be a path, a full address, or relative). Returns true with resolved
// filled; false when either cannot be parsed.
bool ResolveDavUrl(const std::string& strBase, const std::string& strHref, CDavUrl& resolved);

// True when a and b have the same scheme, host and port.
bool IsSameOrigin(const CDavUrl& a, const CDavUrl& b);

// True when the host is this machine (127.0.0.0/8, ::1, localhost).
bool IsLoopbackHost(const std::string& strHost);

// The path with every %XX decoded, for comparing two hrefs that a server
// may write with and without escapes.
std::string DecodePath(const std::string& strPath);
