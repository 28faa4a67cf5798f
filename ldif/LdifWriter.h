// The LDIF writer: entries as a desktop mail client reads them back, in
// ASCII with CR LF line ends, each line folded at 76 octets (a continuation
// line is a space and 75 more). A value that is not a safe string (anything
// outside printable ASCII, a line break, a leading space, colon or "<", a
// trailing space) is written in base64 ("attr:: ..."), so every byte is kept.
//
// The output is a function of the entries alone, so that an entry written,
// read and written again gives the same bytes. Free functions without state;
// the caller owns the strings. UI thread only.
#pragma once

#include <string>

#include "ldif/LdifEntry.h"

// True when strValue may be written as it is after "attr: ".
bool IsLdifSafeString(const std::string& strValue);

// Appends "name: value" (or "name:: base64"), folded, with its CR LF.
void AppendLdifLine(std::string& strOut, const std::string& strName, const std::string& strValue);

// Appends entry: its dn, its attributes in order and the blank line that
// ends it.
void AppendLdifEntry(std::string& strOut, const CLdifEntry& entry);

// The value of one part of a dn with the characters that a dn gives a
// meaning (",", "+", '"', "\", "<", ">", ";", "=", a leading "#" or blank, a
// trailing blank) escaped by a backslash.
std::string EscapeLdifDnValue(const std::string& strValue);
