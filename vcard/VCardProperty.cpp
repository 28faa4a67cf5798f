/*
 * Looks up the parameters of a parsed property and takes its value apart or puts text back into
 * escaped form. Splitting and unescaping are separate steps, and the order matters:
 * NextEscapedPart and SplitEscaped leave the backslashes in, so that UnescapeText can be run on
 * each finished part. SplitComponents combines them for structured values, and AppendEscaped goes
 * the opposite way.
 */
#include "vcard/VCardProperty.h"

#include <cstring>

namespace {

// Folds ASCII letters only and ignores the locale, so the bytes of UTF-8 characters are compared
// as they are.
char FoldLower(char ch) {
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// Takes a length for the first text so that HasType can compare a slice of a value without copying
// it.
bool EqualsNoCase(const char* pchA, size_t nA, const char* pszB) {
    size_t nB = std::strlen(pszB);
    if (nA != nB) {
        return false;
    }
    for (size_t i = 0; i < nA; ++i) {
        if (FoldLower(pchA[i]) != FoldLower(pszB[i])) {
            return false;
        }
    }
    return true;
}

// ASCII punctuation: a backslash before it in a 3.0 or 4.0 value can only
// mean the character (before a letter or digit it is kept, as in a path).
bool IsEscapablePunctuation(char ch) {
    return (ch >= '!' && ch <= '/') || (ch >= ':' && ch <= '@') || (ch >= '[' && ch <= '`') ||
           (ch >= '{' && ch <= '~');
}

}  // namespace

bool EqualsNoCase(const std::string& strA, const char* pszB) {
    return EqualsNoCase(strA.data(), strA.size(), pszB);
}

// Joins the values of repeated parameters in their order. The name comparison is case-sensitive
// here and in the other lookups, so pszName must be spelled as m_strName is stored.
std::vector<std::string> CVCardProperty::GetParamValues(const char* pszName) const {
    std::vector<std::string> values;
    for (const CVCardParam& param : m_params) {
        if (param.m_strName == pszName) {
            values.insert(values.end(), param.m_values.begin(), param.m_values.end());
        }
    }
    return values;
}

// Passes over a parameter without values and goes on to a later one of the same name. An empty
// result may mean a missing parameter or an empty value; HasParam tells whether the name is there.
std::string CVCardProperty::GetParam(const char* pszName) const {
    for (const CVCardParam& param : m_params) {
        if (param.m_strName == pszName && !param.m_values.empty()) {
            return param.m_values.front();
        }
    }
    return std::string();
}

bool CVCardProperty::HasParam(const char* pszName) const {
    for (const CVCardParam& param : m_params) {
        if (param.m_strName == pszName) {
            return true;
        }
    }
    return false;
}

// Accepts both separate values and a list inside one value. For "HOME,voice" and the type "voice",
// the first round compares bytes 0 to 3, then nStart becomes 5 and the rest matches.
bool CVCardProperty::HasType(const char* pszType) const {
    for (const CVCardParam& param : m_params) {
        if (param.m_strName != "TYPE") {
            continue;
        }
        for (const std::string& strValue : param.m_values) {
            size_t nStart = 0;
            for (;;) {
                size_t nComma = strValue.find(',', nStart);
                size_t nEnd = nComma == std::string::npos ? strValue.size() : nComma;
                if (EqualsNoCase(strValue.data() + nStart, nEnd - nStart, pszType)) {
                    return true;
                }
                if (nComma == std::string::npos) {
                    break;
                }
                nStart = nComma + 1;
            }
        }
    }
    return false;
}

// Works in one pass from left to right, so an escaped backslash followed by n gives a backslash
// and an n, not a line break. A lone backslash at the end is kept.
std::string UnescapeText(const std::string& strValue, int nVersion) {
    if (strValue.find('\\') == std::string::npos) {
        return strValue;
    }
    std::string strOut;
    strOut.reserve(strValue.size());
    const size_t nLength = strValue.size();
    for (size_t i = 0; i < nLength; ++i) {
        char ch = strValue[i];
        if (ch != '\\' || i + 1 == nLength) {
            strOut.push_back(ch);
            continue;
        }
        char chNext = strValue[i + 1];
        if (chNext == '\\' || chNext == ';' || chNext == ',') {
            strOut.push_back(chNext);
            ++i;
        } else if (nVersion != VCardVersion21 && (chNext == 'n' || chNext == 'N')) {
            strOut.push_back('\n');
            ++i;
        } else if (chNext == ':' || chNext == '"' || chNext == '\'' ||
                   (nVersion != VCardVersion21 && IsEscapablePunctuation(chNext))) {
            // Escapes no version defines, which some services write all the
            // same: the character itself.
            strOut.push_back(chNext);
            ++i;
        } else {
            // Only the backslash is copied; the next round copies the character after it.
            strOut.push_back(ch);
        }
    }
    return strOut;
}

// Returns the index after the separator, or npos when the value ended without one. For "a;" the
// first call returns 2, and a second call from there gives an empty part and npos, so a trailing
// separator yields an empty last part. A caller with one separator passes it twice.
size_t NextEscapedPart(const std::string& strValue, size_t nStart, char chSeparator, char chOther,
                       std::string& strPart) {
    strPart.clear();
    const size_t nLength = strValue.size();
    for (size_t i = nStart; i < nLength; ++i) {
        char ch = strValue[i];
        if (ch == '\\' && i + 1 < nLength) {
            // Both characters are copied together, so an escaped separator does not end the part.
            strPart.push_back(ch);
            strPart.push_back(strValue[++i]);
        } else if (ch == chSeparator || ch == chOther) {
            return i + 1;
        } else {
            strPart.push_back(ch);
        }
    }
    return std::string::npos;
}

std::vector<std::string> SplitEscaped(const std::string& strValue, char chSeparator,
                                      size_t nMaxParts) {
    std::vector<std::string> parts;
    if (strValue.find(chSeparator) == std::string::npos || nMaxParts <= 1) {
        parts.push_back(strValue);
        return parts;
    }
    size_t nPos = 0;
    while (nPos != std::string::npos) {
        // The last part allowed takes the rest with its separators: "a;b;c" with a limit of 2
        // gives "a" and "b;c". No text is lost to the limit.
        if (parts.size() + 1 == nMaxParts) {
            parts.push_back(strValue.substr(nPos));
            break;
        }
        std::string strPart;
        nPos = NextEscapedPart(strValue, nPos, chSeparator, chSeparator, strPart);
        parts.push_back(std::move(strPart));
    }
    return parts;
}

std::vector<std::vector<std::string>> SplitComponents(const std::string& strValue, int nVersion) {
    std::vector<std::vector<std::string>> components;
    for (const std::string& strComponent : SplitEscaped(strValue, ';', kVCardMaxComponents)) {
        std::vector<std::string> texts;
        // In 2.1 a comma is plain text: "a,b;c" gives the components {"a,b"} and {"c"}, where 3.0
        // gives {"a", "b"} and {"c"}.
        if (nVersion == VCardVersion21) {
            texts.push_back(UnescapeText(strComponent, nVersion));
        } else {
            for (const std::string& strText : SplitEscaped(strComponent, ',', kVCardMaxListItems)) {
                texts.push_back(UnescapeText(strText, nVersion));
            }
        }
        components.push_back(std::move(texts));
    }
    return components;
}

// Adds to strOut without clearing it. CRs are dropped, so a CR LF in the text becomes a single \n
// escape, which UnescapeText turns back into a line break for 3.0 and 4.0 but not for 2.1.
void AppendEscaped(std::string& strOut, const std::string& strText) {
    for (char ch : strText) {
        switch (ch) {
            case '\\':
                strOut += "\\\\";
                break;
            case ';':
                strOut += "\\;";
                break;
            case ',':
                strOut += "\\,";
                break;
            case '\n':
                strOut += "\\n";
                break;
            case '\r':
                break;
            default:
                strOut.push_back(ch);
                break;
        }
    }
}
