// One unfolded vCard line into a raw property: group, name, parameters, and
// the value with its transfer encoding undone and its text made UTF-8.
//
// Free functions without state; the caller owns every string. UI thread only.
#pragma once

#include <string>

#include "vcard/VCardProperty.h"

// Parses strLine, a property of a card of version nVersion, into prop
// (replaced; m_nLine is left for the caller). strLine is taken apart on the
// way (its value moves into prop) and is unspecified afterwards. Returns true
// on success; false with a short description of the fault in strError (no
// card or line number, no full stop), and then prop is unspecified.
bool ParseVCardLine(std::string& strLine, int nVersion, CVCardProperty& prop,
                    std::string& strError);

// When strLine is a VERSION property, stores its version (21, 30, 40, or 0
// when the value is none of those) in nVersion and returns true; returns
// false for any other line.
bool ReadVersionLine(const std::string& strLine, int& nVersion);

// True when the parameters of strLine (a first physical line will do) ask
// for quoted-printable, by ENCODING= or by a bare 2.1 parameter.
bool IsQuotedPrintableLine(const std::string& strLine);
