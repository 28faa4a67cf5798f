// The raw form of an LDIF file's records as the reader gives them and the
// writer takes them: an entry is its distinguished name and its attributes in
// file order, each value as bytes (base64 undone, lines unfolded).
//
// Plain values; the caller owns them. UI thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct CLdifAttribute {
    std::string m_strName;   // as written, without its options ("cn" of "cn;lang-de")
    std::string m_strKey;    // m_strName in lower case, for look-ups
    std::string m_strValue;  // the value's bytes
    bool m_bBase64 = false;  // written as "name:: base64"
    size_t m_nLine = 0;      // the line it starts on, from 1
};

struct CLdifEntry {
    size_t m_nNumber = 0;  // the entry's number in the file, from 1
    size_t m_nLine = 0;    // the line it starts on, from 1
    std::string m_strDn;   // empty when the entry has no dn line
    std::vector<CLdifAttribute> m_attributes;

    // The first value of the attribute whose key is pszKey (lower case), or
    // null.
    const CLdifAttribute* Find(const char* pszKey) const;
};

// The distinguished name as compared: ASCII letters in lower case, blanks
// around ",", "+" and "=" and at either end dropped, so that the same name
// written by two programs compares equal.
std::string NormalLdifDn(const std::string& strDn);

// str with its ASCII letters in lower case, as attribute names and object
// classes are compared.
std::string LdifLower(std::string str);

// str without the blanks (space, tab, line feed) at either end.
std::string LdifTrim(const std::string& str);
