// What the CardDAV import and export share: whether a command's FILE is a
// server's address, the client's settings from the command line and the
// environment (FERRY_NET_TIMEOUT), and the first steps with a server:
// credentials, then the address book found and named. One thread.
#pragma once

#include "app/carddav/CardDavClient.h"
#include "app/cli/Requests.h"
#include "platform/base/CString.h"

// True when strFile is an http:// or https:// address (any case).
bool IsServerAddress(const CString& strFile);

// The client's settings: --netrc-file, --ca-file, the timeouts (the idle
// one from FERRY_NET_TIMEOUT when it holds 1 to 3600 seconds), and whether
// a terminal may be asked for the credentials.
CDavSettings DavSettingsFrom(const CServerRequest& server);

// Reads the credentials for strUrl and finds its address book. Returns
// ExitOK with book filled; else reports why (the address books there, when
// one must be chosen) and returns ExitFailed, or ExitUsage for an address
// that is none or a choice that --addressbook must make.
int OpenAddressBook(CCardDavClient& client, const CString& strUrl, const CServerRequest& server,
                    CAddressBookInfo& book);
