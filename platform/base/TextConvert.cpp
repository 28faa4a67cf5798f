/*
 * Turns bytes in a named character set into UTF-8. ConvertToUtf8 brings the name to one spelling
 * and then takes one of three paths: UTF-8 and ASCII input is checked and copied, windows-1252
 * goes through a local table, and other names go to the ICU converter. DecodeUtf8 holds the rules
 * for well-formed sequences, and IsValidUtf8 walks a buffer with it. AppendUtf8 encodes in the
 * opposite direction, one code point per call.
 */
#include "platform/base/TextConvert.h"

#include <cstring>

#include "platform/text/Charsets.h"

namespace {

// Names longer than this are no character set anyone uses.
constexpr size_t kMaxCharsetName = 40;

// Folds to upper case so that ConvertToUtf8 can compare with one spelling: "cp1252" becomes
// "CP1252". On false, strName may hold the part accepted so far.
bool NormaliseName(const char* pszCharset, std::string& strName) {
    strName.clear();
    for (const char* p = pszCharset; *p != '\0'; ++p) {
        char ch = *p;
        // strchr would also match the terminating NUL, but the loop ends before ch can be one.
        bool bOk = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                   (ch >= '0' && ch <= '9') || std::strchr("-_.:()", ch) != nullptr;
        // The size is tested before the append, so 40 characters pass and a 41st is refused.
        if (!bOk || strName.size() == kMaxCharsetName) {
            return false;
        }
        strName.push_back((ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch);
    }
    return !strName.empty();
}

// windows-1252 at 0x80 to 0x9F; 0 where the page defines nothing.
const unsigned short kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

// Each trail byte shifts six more bits into nCode: E2 82 AC gives 0x2, 0x82, then 0x20AC, and
// returns 3. nCode may be changed even when the result is 0.
size_t DecodeUtf8(const unsigned char* p, const unsigned char* pEnd, unsigned int& nCode) {
    const unsigned char c = p[0];
    if (c < 0x80) {
        nCode = c;
        return 1;
    }
    size_t nTrail;
    unsigned int nMin;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) {
        nTrail = 1;
        nMin = 0x80;
        nCode = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        nTrail = 2;
        nMin = 0x800;
        nCode = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        nTrail = 3;
        nMin = 0x10000;
        nCode = c & 0x07;
    } else {
        return 0;
    }
    // pEnd - p counts the lead byte too, so equality with nTrail still means one byte is lacking.
    if (static_cast<size_t>(pEnd - p) <= nTrail) {
        return 0;
    }
    for (size_t i = 1; i <= nTrail; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return 0;
        }
        nCode = (nCode << 6) | (p[i] & 0x3F);
    }
    // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, ED A0 80 to 0xD800 and F4
    // 90 80 80 to 0x110000.
    if (nCode < nMin || nCode > 0x10FFFF || (nCode >= 0xD800 && nCode <= 0xDFFF)) {
        return 0;
    }
    return nTrail + 1;
}

// Empty input is valid. ASCII bytes skip the decoder call.
bool IsValidUtf8(const char* pch, size_t nLength) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pch);
    const unsigned char* pEnd = p + nLength;
    while (p < pEnd) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        unsigned int nCode = 0;
        const size_t nSequence = DecodeUtf8(p, pEnd, nCode);
        if (nSequence == 0) {
            return false;
        }
        p += nSequence;
    }
    return true;
}

void Windows1252ToUtf8(const char* pch, size_t nLength, std::string& strOut) {
    strOut.clear();
    // Only a guess at the size: 0x80 alone grows to three bytes, and the string extends itself
    // when needed.
    strOut.reserve(nLength + nLength / 4);
    for (size_t i = 0; i < nLength; ++i) {
        unsigned char c = static_cast<unsigned char>(pch[i]);
        unsigned int nCode = c;
        // Outside this range the byte value is already the code point. 0x80 becomes U+20AC, while
        // 0x81 has a 0 entry and stays U+0081.
        if (c >= 0x80 && c <= 0x9F && kCp1252High[c - 0x80] != 0) {
            nCode = kCp1252High[c - 0x80];
        }
        AppendUtf8(strOut, nCode);
    }
}

int ConvertToUtf8(const char* pszCharset, const char* pch, size_t nLength, std::string& strOut) {
    strOut.clear();
    std::string strName;
    if (pszCharset == nullptr || !NormaliseName(pszCharset, strName)) {
        return TextConvertUnknownCharset;
    }
    if (strName == "UTF-8" || strName == "UTF8" || strName == "US-ASCII" || strName == "ASCII") {
        bool bAscii = strName.find("ASCII") != std::string::npos;
        for (size_t i = 0; bAscii && i < nLength; ++i) {
            // Under an ASCII name, even well-formed multi-byte UTF-8 is refused.
            if (static_cast<unsigned char>(pch[i]) >= 0x80) {
                return TextConvertBadBytes;
            }
        }
        if (!IsValidUtf8(pch, nLength)) {
            return TextConvertBadBytes;
        }
        strOut.assign(pch, nLength);
        return TextConvertOK;
    }
    if (strName == "WINDOWS-1252" || strName == "CP1252") {
        // Files of that page carry its undefined bytes too often to refuse them.
        Windows1252ToUtf8(pch, nLength, strOut);
        return TextConvertOK;
    }
    if (ConvertCharsetToUtf8(strName.c_str(), pch, nLength, strOut) != 0) {
        // Unknown (-1), or bytes that are no text of that set.
        const bool bKnown = !StandardCharsetName(strName.c_str()).empty();
        // Drops any partial output, since a failed conversion must leave strOut empty.
        strOut.clear();
        return bKnown ? TextConvertBadBytes : TextConvertUnknownCharset;
    }
    return TextConvertOK;
}

void AppendUtf8(std::string& strOut, unsigned int nCode) {
    if (nCode < 0x80) {
        strOut.push_back(static_cast<char>(nCode));
    } else if (nCode < 0x800) {
        // U+00E9 is written as C3 A9: the top bits 0x3 go into the lead byte, the low six, 0x29,
        // into the trail byte.
        strOut.push_back(static_cast<char>(0xC0 | (nCode >> 6)));
        strOut.push_back(static_cast<char>(0x80 | (nCode & 0x3F)));
    } else if (nCode < 0x10000) {
        strOut.push_back(static_cast<char>(0xE0 | (nCode >> 12)));
        strOut.push_back(static_cast<char>(0x80 | ((nCode >> 6) & 0x3F)));
        strOut.push_back(static_cast<char>(0x80 | (nCode & 0x3F)));
    } else {
        strOut.push_back(static_cast<char>(0xF0 | (nCode >> 18)));
        strOut.push_back(static_cast<char>(0x80 | ((nCode >> 12) & 0x3F)));
        strOut.push_back(static_cast<char>(0x80 | ((nCode >> 6) & 0x3F)));
        strOut.push_back(static_cast<char>(0x80 | (nCode & 0x3F)));
    }
}
