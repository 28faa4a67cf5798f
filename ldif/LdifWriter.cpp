/*
 * Turns entries into LDIF text by appending to a string the caller owns, so several entries can go
 * into one buffer. AppendLdifEntry sends the dn and then each attribute through AppendLdifLine,
 * which asks IsLdifSafeString whether the value goes out plain or in base64 and then folds the
 * finished line. EscapeLdifDnValue stands apart: no other function here calls it, so a dn must be
 * escaped part by part before it is stored in the entry.
 */
#include "ldif/LdifWriter.h"

#include "vcard/VCardEncoding.h"

namespace {

// Octets of a line before its CR LF; a continuation's leading space counts.
constexpr size_t kFoldOctets = 76;

}  // namespace

bool IsLdifSafeString(const std::string& strValue) {
    if (strValue.empty()) {
        // Returning here also keeps front() and back() below from being called on an empty string.
        return true;
    }
    const char chFirst = strValue.front();
    if (chFirst == ' ' || chFirst == ':' || chFirst == '<' || strValue.back() == ' ') {
        return false;
    }
    for (unsigned char ch : strValue) {
        if (ch < 0x20 || ch > 0x7E) {
            return false;
        }
    }
    return true;
}

void AppendLdifLine(std::string& strOut, const std::string& strName, const std::string& strValue) {
    std::string strLine = strName;
    if (IsLdifSafeString(strValue)) {
        strLine += ": ";
        strLine += strValue;
    } else {
        strLine += ":: ";
        AppendBase64(strLine, strValue);
    }
    // Every byte is ASCII here, so a fold never splits a character.
    size_t nPos = 0;
    size_t nTake = kFoldOctets;
    // A line of exactly 76 octets stays whole. One of 160 is cut into 76, 75 and 9, because each
    // continuation spends one octet on its space.
    while (strLine.size() - nPos > nTake) {
        strOut.append(strLine, nPos, nTake);
        strOut += "\r\n ";
        nPos += nTake;
        nTake = kFoldOctets - 1;
    }
    strOut.append(strLine, nPos, std::string::npos);
    strOut += "\r\n";
}

void AppendLdifEntry(std::string& strOut, const CLdifEntry& entry) {
    AppendLdifLine(strOut, "dn", entry.m_strDn);
    for (const CLdifAttribute& attr : entry.m_attributes) {
        AppendLdifLine(strOut, attr.m_strName, attr.m_strValue);
    }
    strOut += "\r\n";
}

std::string EscapeLdifDnValue(const std::string& strValue) {
    std::string strOut;
    strOut.reserve(strValue.size());
    for (size_t i = 0; i < strValue.size(); ++i) {
        const char ch = strValue[i];
        // "Smith, John" becomes "Smith\, John". A value that is one blank is both first and last,
        // yet gets a single backslash.
        const bool bSpecial = ch == ',' || ch == '+' || ch == '"' || ch == '\\' || ch == '<' ||
                              ch == '>' || ch == ';' || ch == '=' ||
                              (i == 0 && (ch == '#' || ch == ' ')) ||
                              (i + 1 == strValue.size() && ch == ' ');
        if (bSpecial) {
            strOut.push_back('\\');
        }
        strOut.push_back(ch);
    }
    return strOut;
}
