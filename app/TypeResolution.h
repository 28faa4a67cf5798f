// How the ferry command decides a file's type and table when the command
// line does not say them all, and which of the catalogue's types this host
// can actually run.
//
// The catalogue's own extension look-up (GetExtType) finds only the first
// pattern of each filter; the host looks at every pattern of every entry
// itself, so that a .tsv file is found by the tab-separated type's second
// pattern. A pattern that comes first in its filter wins over one that comes
// later (a .txt file in the memo table is plain text, not comma-separated);
// several later patterns of different types leave the type open, and the
// command asks for --type. Without --table, a type that only the memo table
// takes (plain text) sends the file to the memo table, and the command says
// so. Plain functions; one thread.
#pragma once

#include "catalogue/FileTypes.h"
#include "platform/base/CString.h"

// What the command line says and what the resolution made of it.
struct CTypeChoice {
    bool bTableGiven = false;  // --table was given
    bool bAddress = true;      // the table: given, or chosen by the resolution
    int nFormat = -1;          // --type, or the one the file's name tells
    CString strNotice;         // what the resolution chose on its own, for stderr; empty if nothing
};

// TRUE when this host imports (bExport false) or exports the format for the
// table of the application mask (AppMaskAddress, AppMaskMemo): comma- and
// tab-separated for both tables, plain text for memos, vCard for addresses.
// Archives, vCal, dBase templates and the date book and to-do applications
// are not handled.
BOOL HostHandlesFormat(int nFormat, int nAppMask, bool bExport);

// Settles choice.nFormat and choice.bAddress for strFile. With nFormat
// already set (--type), only the table may change: plain text without
// --table goes to the memo table. Otherwise the file's extension is looked
// up as the header says. Returns TRUE when both are settled and handled by
// this host (strNotice then tells what was chosen on the user's behalf, if
// anything); FALSE with a one-line reason in strError that names the option
// that fixes the case.
BOOL ResolveFileType(const CString& strFile, bool bExport, CTypeChoice& choice, CString& strError);

// The file-dialog filter of LDIF, a type of the host's own that the
// catalogue does not list.
inline constexpr const char kLdifFilter[] = "LDIF File (*.ldif)|*.ldif;*.ldi|";

// TRUE when strFile plainly holds vCards: its first line that is not blank
// (after a UTF-8 or UTF-16 byte-order mark) is BEGIN:VCARD, in any case.
// FALSE when it does not, or cannot be read.
BOOL LooksLikeVCard(const CString& strFile);

// The display part of a filter ("Text (*.txt)" of "Text (*.txt)|*.txt|").
CString FilterTitle(const CString& strDesc);
