/*
 * Helpers for looking up attributes and for bringing names and dns into a form that compares
 * equal. Case changes touch only A to Z, so the bytes of UTF-8 letters pass through unchanged and
 * the locale plays no part.
 */
#include "ldif/LdifEntry.h"

// The result points into m_attributes and is good only until that vector changes.
const CLdifAttribute* CLdifEntry::Find(const char* pszKey) const {
    for (const CLdifAttribute& attr : m_attributes) {
        if (attr.m_strKey == pszKey) {
            return &attr;
        }
    }
    return nullptr;
}

std::string NormalLdifDn(const std::string& strDn) {
    std::string strOut;
    strOut.reserve(strDn.size());
    for (size_t i = 0; i < strDn.size(); ++i) {
        char ch = strDn[i];
        // Taking both characters at once keeps an escaped comma from acting as a separator:
        // "cn=A\, B , o=X" becomes "cn=a\, b,o=x".
        if (ch == '\\' && i + 1 < strDn.size()) {
            // An escaped character is kept as it is, blank or not.
            strOut.push_back(ch);
            strOut.push_back(strDn[++i]);
            continue;
        }
        if (ch == ',' || ch == '+' || ch == '=') {
            // Blanks before the separator are already in the output and are taken back; those
            // after it are skipped in the input.
            while (!strOut.empty() && strOut.back() == ' ') {
                strOut.pop_back();
            }
            strOut.push_back(ch);
            while (i + 1 < strDn.size() && strDn[i + 1] == ' ') {
                ++i;
            }
            continue;
        }
        if (ch == ' ' && strOut.empty()) {
            continue;
        }
        if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch - 'A' + 'a');
        }
        strOut.push_back(ch);
    }
    while (!strOut.empty() && strOut.back() == ' ') {
        strOut.pop_back();
    }
    return strOut;
}

std::string LdifLower(std::string str) {
    for (char& ch : str) {
        if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch - 'A' + 'a');
        }
    }
    return str;
}

std::string LdifTrim(const std::string& str) {
    const size_t nStart = str.find_first_not_of(" \t\n");
    if (nStart == std::string::npos) {
        return std::string();
    }
    const size_t nEnd = str.find_last_not_of(" \t\n");
    return str.substr(nStart, nEnd + 1 - nStart);
}
