/*
 * Prepares the way to a CardDAV server for the commands that use one: it recognises an address,
 * builds the client's settings and settles on one address book. OpenAddressBook checks the
 * address, lets the client begin with it and then searches for the book, stopping at the first
 * step that fails. Its callers go on with the address in the book it fills in, not with the one
 * typed.
 */
#include "app/CardDavSession.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandSupport.h"
#include "app/carddav/DavUrl.h"
#include "app/terminal/Progress.h"
#include "app/terminal/TerminalText.h"

bool IsServerAddress(const CString& strFile) {
    return strFile.Left(7).CompareNoCase("http://") == 0 ||
           strFile.Left(8).CompareNoCase("https://") == 0;
}

CDavSettings DavSettingsFrom(const CServerRequest& server) {
    CDavSettings settings;
    settings.m_strNetrcFile = server.strNetrcFile.GetString();
    settings.m_http.m_strCaFile = server.strCaFile.GetString();
    if (const char* pszTimeout = std::getenv("FERRY_NET_TIMEOUT")) {
        char* pEnd = nullptr;
        const long nSeconds = std::strtol(pszTimeout, &pEnd, 10);
        // The whole value must be a number in range, otherwise the client's defaults stay: "30s",
        // "0" and an empty value are all ignored.
        if (pEnd != pszTimeout && *pEnd == '\0' && nSeconds >= 1 && nSeconds <= 3600) {
            settings.m_http.m_nIdleSeconds = nSeconds;
            // Connecting is capped at ten seconds: 60 gives 60 idle and 10 to connect, while 5
            // gives 5 for both.
            settings.m_http.m_nConnectSeconds = nSeconds < 10 ? nSeconds : 10;
        }
    }
    settings.m_bMayPrompt = CanPromptForCredentials();
    return settings;
}

int OpenAddressBook(CCardDavClient& client, const CString& strUrl, const CServerRequest& server,
                    CAddressBookInfo& book) {
    std::string strError;
    CDavUrl url;
    if (!ParseDavUrl(strUrl.GetString(), url, strError)) {
        ReportError(strError.c_str());
        return ExitUsage;
    }
    // Refused rather than ignored, because a plain http connection has no certificate that the
    // file could check.
    if (!server.strCaFile.IsEmpty() && url.m_strScheme != "https") {
        ReportError("--ca-file applies only to an https:// address");
        return ExitUsage;
    }
    if (!client.Begin(url.m_strUrl, strError)) {
        ReportError(strError.c_str());
        return ExitFailed;
    }
    // A loopback host is exempt, since that traffic does not leave the machine.
    if (url.m_strScheme == "http" && !IsLoopbackHost(url.m_strHost)) {
        ReportNotice(
            "the address is http://, so the password and the cards cross the network "
            "unencrypted; use https:// where the server offers it");
    }
    std::vector<CAddressBookInfo> books;
    const DavFind nFind = client.FindAddressBook(url.m_strUrl, server.strAddressBook.GetString(),
                                                 book, books, strError);
    if (nFind == DavFound) {
        return ExitOK;
    }
    ReportError(strError.c_str());
    // Several books fit, so they are listed on stderr, which keeps stdout for results. The status
    // is ExitUsage because a further option settles it.
    if (nFind == DavChooseBook) {
        ClearProgressLine();
        fputs("Address books there (--addressbook NAME):\n", stderr);
        for (const CAddressBookInfo& candidate : books) {
            fprintf(stderr, "  %s\t%s\n",
                    FileNameToTerminal(candidate.m_strName.c_str()).GetString(),
                    FileNameToTerminal(candidate.m_strUrl.c_str()).GetString());
        }
        return ExitUsage;
    }
    return ExitFailed;
}
