// The transfer encodings of vCard values: quoted-printable (2.1) and base64
// (2.1's BASE64, 3.0's "b"; an LDIF file's "::" values too): both decoded,
// base64 also encoded (the writers' binary and unsafe values).
//
// Free functions without state; the caller owns every string. UI thread only.
#pragma once

#include <cstddef>
#include <string>

// Decodes quoted-printable text into strOut (replaced). "=XX" with two hex
// digits of either case is a byte; "=" at the very end (blanks may follow it)
// is a soft break left over from unfolding and is dropped. Returns true on success; false for an
// "=" followed by anything else, and then strOut is unspecified.
bool DecodeQuotedPrintable(const char* pch, size_t nLength, std::string& strOut);

// Decodes base64 into strOut (replaced). Spaces, tabs and line breaks are
// skipped; "=" padding may end the text, and a text whose last group is
// short is accepted as if padded. Returns true on success; false for any
// other byte, text after the padding, or a group of a single character.
bool DecodeBase64(const char* pch, size_t nLength, std::string& strOut);

// Appends the base64 form of strBytes to strOut, padded with "=", on one
// line.
void AppendBase64(std::string& strOut, const std::string& strBytes);
