#include "vcard/VCardLineParser.h"

#include <cstring>
#include <iterator>

#include "platform/base/TextConvert.h"
#include "vcard/VCardEncoding.h"

namespace {

// Parameters of one property, and values of one parameter, at most: enough
// for any writer, and a bound on the strings a hostile line can make.
constexpr size_t kMaxParamParts = 1000;

// Base64 values of these properties are text, never binary data.
const char* const kTextProperties[] = {"N",     "FN",   "NOTE",  "ADR",      "ORG",
                                       "TITLE", "TEL",  "EMAIL", "NICKNAME", "CATEGORIES",
                                       "LABEL", "ROLE", "CLASS", "URL"};

// 2.1 parameters written without a name, and the name they stand for.
const char* const kBareEncodings[] = {"QUOTED-PRINTABLE", "BASE64", "B", "7BIT", "8BIT"};
const char* const kBareValues[] = {"INLINE", "URL", "URI", "CONTENT-ID", "CID"};

bool IsNameChar(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
           ch == '-' || ch == '_';
}

std::string Upper(std::string str) {
    for (char& ch : str) {
        if (ch >= 'a' && ch <= 'z') {
            ch = static_cast<char>(ch - 'a' + 'A');
        }
    }
    return str;
}

std::string Trim(const std::string& str) {
    size_t nStart = 0;
    size_t nEnd = str.size();
    while (nStart < nEnd && (str[nStart] == ' ' || str[nStart] == '\t')) {
        ++nStart;
    }
    while (nEnd > nStart && (str[nEnd - 1] == ' ' || str[nEnd - 1] == '\t')) {
        --nEnd;
    }
    return str.substr(nStart, nEnd - nStart);
}

bool IsOneOf(const std::string& str, const char* const* ppsz, size_t nCount) {
    for (size_t i = 0; i < nCount; ++i) {
        if (str == ppsz[i]) {
            return true;
        }
    }
    return false;
}

// A short, printable piece of a line for an error message.
std::string Excerpt(const std::string& str) {
    std::string strOut;
    for (unsigned char c : str) {
        if (strOut.size() >= 30) {
            strOut += "...";
            break;
        }
        strOut.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    }
    return strOut;
}

// Any text as UTF-8: kept when it is, read as windows-1252 when not.
std::string AsUtf8(const std::string& str) {
    if (IsValidUtf8(str.data(), str.size())) {
        return str;
    }
    std::string strOut;
    Windows1252ToUtf8(str.data(), str.size(), strOut);
    return strOut;
}

// "^n", "^^" and "^'" in a parameter value of 3.0 or 4.0 (RFC 6868).
std::string DecodeCarets(const std::string& str) {
    std::string strOut;
    for (size_t i = 0; i < str.size(); ++i) {
        if (str[i] == '^' && i + 1 < str.size()) {
            char chNext = str[i + 1];
            if (chNext == 'n' || chNext == 'N') {
                strOut.push_back('\n');
                ++i;
                continue;
            }
            if (chNext == '^' || chNext == '\'') {
                strOut.push_back(chNext == '^' ? '^' : '"');
                ++i;
                continue;
            }
        }
        strOut.push_back(str[i]);
    }
    return strOut;
}

// The position of the colon that ends the name and parameters: the first
// one outside double quotes. npos when there is none; bOpenQuote tells
// whether a quote was left open.
size_t FindValueColon(const std::string& strLine, bool& bOpenQuote) {
    bool bQuoted = false;
    for (size_t i = 0; i < strLine.size(); ++i) {
        char ch = strLine[i];
        if (ch == '"') {
            bQuoted = !bQuoted;
        } else if (ch == ':' && !bQuoted) {
            bOpenQuote = false;
            return i;
        }
    }
    bOpenQuote = bQuoted;
    return std::string::npos;
}

// Splits strText at chSeparator outside double quotes into parts. Returns
// false, with parts cut short, when there would be more than nMaxParts.
bool SplitOutsideQuotes(const std::string& strText, char chSeparator, size_t nMaxParts,
                        std::vector<std::string>& parts) {
    parts.clear();
    std::string strPart;
    bool bQuoted = false;
    for (char ch : strText) {
        if (ch == '"') {
            bQuoted = !bQuoted;
            strPart.push_back(ch);
        } else if (ch == chSeparator && !bQuoted) {
            if (parts.size() + 1 == nMaxParts) {
                return false;
            }
            parts.push_back(std::move(strPart));
            strPart.clear();
        } else {
            strPart.push_back(ch);
        }
    }
    parts.push_back(std::move(strPart));
    return true;
}

std::string Unquote(const std::string& strValue) {
    std::string strOut;
    for (char ch : strValue) {
        if (ch != '"') {
            strOut.push_back(ch);
        }
    }
    return strOut;
}

bool ParseParam(const std::string& strText, int nVersion, CVCardProperty& prop,
                std::string& strError) {
    std::string strParam = Trim(strText);
    if (strParam.empty()) {
        return true;  // ";;" says nothing
    }
    CVCardParam param;
    size_t nEquals = strParam.find('=');
    size_t nQuote = strParam.find('"');
    std::string strValues;
    // One phone's export writes labels as "X-CUSTOM(CHARSET=UTF-8,...,Boat)":
    // a bare value, whatever its "=" looks like.
    size_t nParen = strParam.find('(');
    if (nEquals == std::string::npos || (nQuote != std::string::npos && nQuote < nEquals) ||
        (nParen != std::string::npos && nParen < nEquals)) {
        std::string strBare = Upper(Unquote(strParam));
        if (IsOneOf(strBare, kBareEncodings, std::size(kBareEncodings))) {
            param.m_strName = "ENCODING";
        } else if (IsOneOf(strBare, kBareValues, std::size(kBareValues))) {
            param.m_strName = "VALUE";
        } else {
            param.m_strName = "TYPE";
        }
        strValues = strParam;
    } else {
        param.m_strName = Upper(Trim(strParam.substr(0, nEquals)));
        strValues = Trim(strParam.substr(nEquals + 1));
        for (char ch : param.m_strName) {
            if (!IsNameChar(ch)) {
                strError = "the parameter name \"" + Excerpt(param.m_strName) + "\" is not valid";
                return false;
            }
        }
        if (param.m_strName.empty()) {
            strError = "a parameter has no name";
            return false;
        }
    }
    std::vector<std::string> parts;
    if (!SplitOutsideQuotes(strValues, ',', kMaxParamParts, parts)) {
        strError = "more than " + std::to_string(kMaxParamParts) + " values in one parameter";
        return false;
    }
    for (const std::string& strPart : parts) {
        std::string strValue = AsUtf8(Unquote(strPart));
        if (nVersion != VCardVersion21) {
            strValue = DecodeCarets(strValue);
        }
        param.m_values.push_back(std::move(strValue));
    }
    prop.m_params.push_back(std::move(param));
    return true;
}

// Line breaks as LF: CR LF and a lone CR both become one.
void NormaliseBreaks(std::string& str) {
    if (str.find('\r') == std::string::npos) {
        return;
    }
    std::string strOut;
    strOut.reserve(str.size());
    for (size_t i = 0; i < str.size(); ++i) {
        if (str[i] == '\r') {
            strOut.push_back('\n');
            if (i + 1 < str.size() && str[i + 1] == '\n') {
                ++i;
            }
        } else {
            strOut.push_back(str[i]);
        }
    }
    str.swap(strOut);
}

bool IsUtf8Name(const std::string& strCharset) {
    const std::string strUpper = Upper(Trim(strCharset));
    return strUpper == "UTF-8" || strUpper == "UTF8";
}

// The length of the "data:image/jpeg;base64," that begins strValue, or 0.
size_t DataUriPayload(const std::string& strValue) {
    if (strValue.size() < 5 || Upper(strValue.substr(0, 5)) != "DATA:") {
        return 0;
    }
    const size_t nComma = strValue.find(',');
    if (nComma == std::string::npos ||
        Upper(strValue.substr(0, nComma)).find(";BASE64") == std::string::npos) {
        return 0;
    }
    return nComma + 1;
}

// Properties whose value is data whenever it is not a URI.
const char* const kBinaryProperties[] = {"PHOTO", "LOGO", "SOUND", "KEY"};
// TYPE values that name a kind of data.
const char* const kDataTypes[] = {"JPEG", "JPG", "PNG",        "GIF",       "BMP",
                                  "TIFF", "WAV", "PCM",        "MP3",       "AIFF",
                                  "X509", "PGP", "IMAGE/JPEG", "IMAGE/PNG", "IMAGE/GIF"};
// How the base64 of common images begins: JPEG, PNG, GIF.
const char* const kDataStarts[] = {"/9j/", "iVBORw0KGgo", "R0lGOD"};

// True when a value without an encoding is base64 data all the same: a
// property of data (or one whose TYPE names a kind of data, or whose text
// starts as an image does) holding nothing but base64 and blanks, and no
// URI.
bool LooksBinary(const CVCardProperty& prop, const std::string& strValue) {
    if (strValue.size() < 16 ||
        IsOneOf(prop.m_strName, kTextProperties, std::size(kTextProperties))) {
        return false;
    }
    for (char ch : strValue) {
        const bool bBase64 = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                             (ch >= '0' && ch <= '9') || ch == '+' || ch == '/' || ch == '=' ||
                             ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
        if (!bBase64) {
            return false;  // a URI has a colon, text has other characters
        }
    }
    if (IsOneOf(prop.m_strName, kBinaryProperties, std::size(kBinaryProperties))) {
        return true;
    }
    for (const std::string& strType : prop.GetParamValues("TYPE")) {
        if (IsOneOf(Upper(strType), kDataTypes, std::size(kDataTypes))) {
            return true;
        }
    }
    for (const char* pszStart : kDataStarts) {
        if (strValue.compare(0, std::strlen(pszStart), pszStart) == 0) {
            return true;
        }
    }
    return false;
}

// Decodes strRaw, which it may take apart, into prop.m_strValue.
bool DecodeValue(std::string& strRaw, CVCardProperty& prop, std::string& strError) {
    std::string strEncoding =
        prop.m_params.empty() ? std::string() : Upper(prop.GetParam("ENCODING"));
    std::string strBytes;
    bool bBase64 = false;
    if (strEncoding.empty() || strEncoding == "7BIT" || strEncoding == "8BIT") {
        strBytes.swap(strRaw);
    } else if (strEncoding == "QUOTED-PRINTABLE") {
        if (!DecodeQuotedPrintable(strRaw.data(), strRaw.size(), strBytes)) {
            strError = "broken quoted-printable in the value of " + prop.m_strName;
            return false;
        }
    } else if (strEncoding == "B" || strEncoding == "BASE64") {
        // Some writers put a whole data: URI after ENCODING=b.
        const size_t nData = DataUriPayload(strRaw);
        if (nData > 0) {
            strRaw.erase(0, nData);
        }
        if (!DecodeBase64(strRaw.data(), strRaw.size(), strBytes)) {
            strError = "broken base64 in the value of " + prop.m_strName;
            return false;
        }
        bBase64 = true;
    } else {
        strError = "unknown encoding \"" + Excerpt(prop.GetParam("ENCODING")) + "\"";
        return false;
    }
    std::string strCharset = prop.GetParam("CHARSET");
    if (!bBase64 && strEncoding.empty() && strCharset.empty() && LooksBinary(prop, strBytes)) {
        // Base64 without ENCODING, as several services write a PHOTO: data,
        // never text for the note.
        std::string strDecoded;
        if (DecodeBase64(strBytes.data(), strBytes.size(), strDecoded)) {
            prop.m_bBinary = true;
            prop.m_strValue.swap(strDecoded);
            return true;
        }
    }
    bool bText = !bBase64 || !strCharset.empty() ||
                 IsOneOf(prop.m_strName, kTextProperties, std::size(kTextProperties)) ||
                 prop.m_strName.compare(0, 8, "X-FERRY-") == 0;
    if (!bText) {
        prop.m_bBinary = true;
        prop.m_strValue.swap(strBytes);
        return true;
    }
    if (!strCharset.empty()) {
        int nResult =
            ConvertToUtf8(strCharset.c_str(), strBytes.data(), strBytes.size(), prop.m_strValue);
        if (nResult == TextConvertUnknownCharset) {
            strError = "unknown character set \"" + Excerpt(strCharset) + "\"";
            return false;
        }
        if (nResult != TextConvertOK && IsUtf8Name(strCharset)) {
            // Said to be UTF-8 but not: most likely the 8-bit text that a
            // card without CHARSET holds, which is read as windows-1252.
            Windows1252ToUtf8(strBytes.data(), strBytes.size(), prop.m_strValue);
        } else if (nResult != TextConvertOK) {
            strError = "the value of " + prop.m_strName + " is not text in " + Excerpt(strCharset);
            return false;
        }
    } else if (IsValidUtf8(strBytes.data(), strBytes.size())) {
        prop.m_strValue.swap(strBytes);
    } else {
        Windows1252ToUtf8(strBytes.data(), strBytes.size(), prop.m_strValue);
    }
    if (std::memchr(prop.m_strValue.data(), '\0', prop.m_strValue.size()) != nullptr) {
        strError = "the value of " + prop.m_strName + " holds a NUL byte";
        return false;
    }
    NormaliseBreaks(prop.m_strValue);
    return true;
}

}  // namespace

bool ParseVCardLine(std::string& strLine, int nVersion, CVCardProperty& prop,
                    std::string& strError) {
    prop = CVCardProperty();
    bool bOpenQuote = false;
    size_t nColon = FindValueColon(strLine, bOpenQuote);
    if (nColon == std::string::npos) {
        strError = bOpenQuote ? "a quote in the parameters is not closed"
                              : "no colon in the line \"" + Excerpt(strLine) + "\"";
        return false;
    }
    if (std::memchr(strLine.data(), '\r', nColon) != nullptr) {
        // A lone CR stays in a line as a break inside a value; before the
        // value it can only be damage.
        strError = "a carriage return before the value";
        return false;
    }
    const size_t nSemicolon = strLine.find(';');
    const bool bParams = nSemicolon < nColon;
    std::vector<std::string> pieces;
    if (bParams) {
        if (!SplitOutsideQuotes(strLine.substr(0, nColon), ';', kMaxParamParts, pieces)) {
            strError = "more than " + std::to_string(kMaxParamParts) + " parameters";
            return false;
        }
    } else {
        pieces.push_back(strLine.substr(0, nColon));
    }
    std::string strName = Trim(pieces[0]);
    size_t nDot = strName.rfind('.');
    if (nDot != std::string::npos) {
        prop.m_strGroup = strName.substr(0, nDot);
        strName.erase(0, nDot + 1);
    }
    for (char ch : prop.m_strGroup) {
        if (!IsNameChar(ch) && ch != '.') {
            strError = "the group name \"" + Excerpt(prop.m_strGroup) + "\" is not valid";
            return false;
        }
    }
    if (strName.empty()) {
        strError = "a line without a property name \"" + Excerpt(strLine) + "\"";
        return false;
    }
    for (char ch : strName) {
        if (!IsNameChar(ch)) {
            strError = "the property name \"" + Excerpt(strName) + "\" is not valid";
            return false;
        }
    }
    prop.m_strName = Upper(strName);
    for (size_t i = 1; i < pieces.size(); ++i) {
        if (!ParseParam(pieces[i], nVersion, prop, strError)) {
            return false;
        }
    }
    strLine.erase(0, nColon + 1);
    return DecodeValue(strLine, prop, strError);
}

bool ReadVersionLine(const std::string& strLine, int& nVersion) {
    size_t nColon = strLine.find(':');
    if (nColon == std::string::npos) {
        return false;
    }
    std::string strHead = Upper(Trim(strLine.substr(0, nColon)));
    size_t nDot = strHead.rfind('.');
    if (nDot != std::string::npos) {
        strHead.erase(0, nDot + 1);
    }
    if (strHead != "VERSION") {
        return false;
    }
    std::string strValue = Trim(strLine.substr(nColon + 1));
    nVersion = strValue == "2.1"   ? VCardVersion21
               : strValue == "3.0" ? VCardVersion30
               : strValue == "4.0" ? VCardVersion40
                                   : 0;
    return true;
}

bool IsQuotedPrintableLine(const std::string& strLine) {
    bool bOpenQuote = false;
    size_t nColon = FindValueColon(strLine, bOpenQuote);
    const std::string strHead = strLine.substr(0, nColon);
    std::vector<std::string> pieces;
    if (!SplitOutsideQuotes(strHead, ';', kMaxParamParts, pieces)) {
        return false;  // the parse that follows reports it
    }
    for (size_t i = 1; i < pieces.size(); ++i) {
        std::string strParam = Upper(Trim(pieces[i]));
        if (strParam == "QUOTED-PRINTABLE") {
            return true;
        }
        size_t nEquals = strParam.find('=');
        if (nEquals != std::string::npos && Trim(strParam.substr(0, nEquals)) == "ENCODING" &&
            Unquote(Trim(strParam.substr(nEquals + 1))) == "QUOTED-PRINTABLE") {
            return true;
        }
    }
    return false;
}
