// The raw layer of a vCard: a card is a list of properties, each with an
// optional group, a name, parameters and a value, as the reader found them;
// and the text rules of values (escapes, components, lists) by version.
//
// Plain values: a CVCard owns its properties, a property its parameters.
// The reader fills them; ContactFromCard (VCardContact.h) reads them. UI
// thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "vcard/VCardTypes.h"

// One parameter: "TYPE=work,voice" has the name TYPE and two values. A 2.1
// parameter without a name ("TEL;CELL") is stored under the name it stands
// for: ENCODING for an encoding, VALUE for a value kind, TYPE otherwise.
struct CVCardParam {
    std::string m_strName;              // upper case
    std::vector<std::string> m_values;  // as written, quotes and ^-escapes undone
};

class CVCardProperty {
public:
    std::string m_strGroup;  // "item1" of "item1.TEL", as written; often empty
    std::string m_strName;   // upper case
    std::vector<CVCardParam> m_params;
    // The value after the transfer encoding is undone. For text it is UTF-8,
    // with line breaks as LF and the version's backslash escapes still in
    // place; for a binary value (base64 without a character set) it holds the
    // decoded bytes and m_bBinary is true.
    std::string m_strValue;
    bool m_bBinary = false;
    size_t m_nLine = 0;  // the file line the property starts on, from 1

    // The values of every parameter named pszName (upper case), in order.
    std::vector<std::string> GetParamValues(const char* pszName) const;
    // The first value of parameter pszName, or empty.
    std::string GetParam(const char* pszName) const;
    bool HasParam(const char* pszName) const;
    // True when a TYPE value is pszType, compared without case; a value that
    // itself holds commas counts as a list.
    bool HasType(const char* pszType) const;
};

class CVCard {
public:
    int m_nVersion = VCardVersion30;  // from VERSION; 3.0 when the card has none
    size_t m_nLine = 0;               // the line of BEGIN:VCARD
    int m_nNumber = 0;                // the card's number in its file, from 1
    std::vector<CVCardProperty> m_properties;
};

// The text of a single text value with its escapes undone. 3.0 and 4.0: "\\",
// "\;", "\,", "\n" or "\N" (a line break), and a backslash before any other
// ASCII punctuation ("\:", "\"", "\'") is the character; before a letter or
// a digit it is kept. 2.1 knows "\;", "\\" and "\,", and reads "\:", "\""
// and "\'" as the character; other backslashes are text.
std::string UnescapeText(const std::string& strValue, int nVersion);

// Splits a value at each chSeparator not escaped by a backslash; the parts
// keep their escapes. An empty value gives one empty part. At most nMaxParts
// parts are made: the last one keeps the rest of the value, separators and
// all, so that a hostile value cannot make millions of strings.
std::vector<std::string> SplitEscaped(const std::string& strValue, char chSeparator,
                                      size_t nMaxParts = static_cast<size_t>(-1));

// Reads the part of strValue that starts at nStart and ends at the first
// chSeparator or chOther (give the same byte twice for one) not escaped by a
// backslash, into strPart with its escapes. Returns the position after that
// separator, or npos when the part ran to the end of the value.
size_t NextEscapedPart(const std::string& strValue, size_t nStart, char chSeparator, char chOther,
                       std::string& strPart);

// Components and list items SplitComponents makes at most; the last one
// keeps the rest.
constexpr size_t kVCardMaxComponents = 16;
constexpr size_t kVCardMaxListItems = 64;

// A structured value (N, ADR, ORG): its components, split at ";", each a
// list of texts split at "," (3.0 and 4.0 only; in 2.1 a comma is text) and
// unescaped. Limited by kVCardMaxComponents and kVCardMaxListItems.
std::vector<std::vector<std::string>> SplitComponents(const std::string& strValue, int nVersion);

// Appends strText to strOut escaped for a 3.0 or 4.0 value: backslash,
// semicolon, comma and line break (LF) get a backslash; a CR is dropped, as
// text in the contact model never holds one.
void AppendEscaped(std::string& strOut, const std::string& strText);

// True when strA and the NUL-terminated pszB are equal without regard to the
// case of ASCII letters.
bool EqualsNoCase(const std::string& strA, const char* pszB);
