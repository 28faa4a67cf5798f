// The vCard writer: contacts (or raw cards) as vCard 3.0, or 4.0 on request,
// in UTF-8 with CR LF line ends, lines folded at 75 octets without splitting
// a UTF-8 sequence.
//
// What a contact becomes is CardFromContact's (VCardContact.h) fixed order;
// the output is a function of the contact alone, so that a contact written,
// read and written again gives the same bytes. Custom fields are written as
// X-FERRY-CUSTOM1 to 4 with their label in X-LABEL, extra lines as
// X-FERRY-EXTRA. Parameter values are quoted when they hold ";", ":" or ","
// or begin or end with a blank,
// with RFC 6868's ^n, ^^ and ^' for a line break, "^" and '"'.
//
// Free functions without state; the caller owns the strings and the file.
// UI thread only.
#pragma once

#include <string>
#include <vector>

#include "vcard/VCardContact.h"
#include "vcard/VCardProperty.h"

// Appends card, as it stands, to strOut. Text values are taken as escaped
// already and as UTF-8 (ENCODING and CHARSET parameters are left out); a
// binary value is written in base64 (ENCODING=b). Returns VCardOK, or
// VCardOutOfMemory and then nothing is appended.
int AppendVCard(std::string& strOut, const CVCard& card);

// Appends contact as a card of nVersion. Returns VCardOK; VCardUnsupported
// for a version other than VCardVersion30 and VCardVersion40, or
// VCardOutOfMemory, and then nothing is appended.
int AppendVCardContact(std::string& strOut, const CVCardContact& contact,
                       int nVersion = VCardVersion30);

// Writes the contacts to a new file at pszPath (replaced if it exists), in
// order. Returns VCardOK; VCardUnsupported (no file made); VCardOpenFailed;
// or VCardWriteFailed when a write or the close fails, or VCardOutOfMemory,
// and then the file is incomplete.
int WriteVCardFile(const char* pszPath, const std::vector<CVCardContact>& contacts,
                   int nVersion = VCardVersion30);
