#include "app/terminal/TerminalText.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/base/CodePage.h"

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// The process's converters: the host's page into UTF-8 (none under UTF-8;
// opened again when a test changes the page) and UTF-8 into the locale's
// set (none when that is UTF-8, or a locale without a set of its own).
struct CConverters {
    bool bLocaleReady = false;
    bool bUtf8 = false;  // the locale's set is UTF-8
    iconv_t toLocale = kNoConverter;
    UINT nPage = 0;
    iconv_t fromPage = kNoConverter;
};

CConverters s_converters;

void ReadyLocale() {
    if (s_converters.bLocaleReady) {
        return;
    }
    s_converters.bLocaleReady = true;
    const char* pszTarget = nl_langinfo(CODESET);
    s_converters.bUtf8 = pszTarget != nullptr && strcmp(pszTarget, "UTF-8") == 0;
    if (pszTarget != nullptr && !s_converters.bUtf8 && strcmp(pszTarget, "ANSI_X3.4-1968") != 0) {
        CString strTarget = pszTarget;
        strTarget += "//TRANSLIT";
        s_converters.toLocale = iconv_open(strTarget, "UTF-8");
    }
}

iconv_t PageConverter() {
    const UINT nPage = GetAnsiCodePage();
    if (nPage != s_converters.nPage) {
        if (s_converters.fromPage != kNoConverter) {
            iconv_close(s_converters.fromPage);
            s_converters.fromPage = kNoConverter;
        }
        s_converters.nPage = nPage;
        if (nPage != 65001) {
            CString strSource;
            strSource.Format("CP%u", nPage);
            s_converters.fromPage = iconv_open("UTF-8", strSource);
        }
    }
    return s_converters.fromPage;
}

bool IsAscii(const CString& str) {
    for (int i = 0; i < str.GetLength(); ++i) {
        if (static_cast<unsigned char>(str[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Runs converter over str; onBad(pIn, nInLeft, strOut) deals with a byte it
// cannot convert and says how many bytes it took.
template <typename F>
CString Convert(iconv_t converter, const CString& str, F onBad) {
    CString strOut;
    char* pIn = const_cast<char*>(str.GetString());
    size_t nInLeft = static_cast<size_t>(str.GetLength());
    char buffer[1024];
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    while (nInLeft > 0) {
        char* pOut = buffer;
        size_t nOutLeft = sizeof(buffer);
        const size_t nResult = iconv(converter, &pIn, &nInLeft, &pOut, &nOutLeft);
        strOut.Append(buffer, static_cast<int>(pOut - buffer));
        if (nResult == static_cast<size_t>(-1) && errno != E2BIG) {
            const size_t nTaken = onBad(pIn, nInLeft, strOut);
            pIn += nTaken;
            nInLeft -= nTaken;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return strOut;
}

CString Utf8ToLocale(const CString& strUtf8) {
    ReadyLocale();
    if (s_converters.toLocale == kNoConverter || IsAscii(strUtf8)) {
        return strUtf8;
    }
    return Convert(s_converters.toLocale, strUtf8,
                   [](const char* p, size_t nLeft, CString& strOut) {
                       // A character the set lacks even approximately: one '?' for all its bytes.
                       strOut.AppendChar('?');
                       size_t n = 1;
                       while (n < nLeft && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) {
                           ++n;
                       }
                       return n;
                   });
}

// The UTF-8 sequence at p (nLeft bytes) as a code point in nCode; its
// length, or 0 when it is no well-formed sequence (overlong, a surrogate,
// past U+10FFFF, cut short).
int DecodeUtf8(const unsigned char* p, size_t nLeft, unsigned int& nCode) {
    const unsigned char b = p[0];
    int nLength = 0;
    unsigned int nMin = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        nLength = 2;
        nCode = b & 0x1Fu;
        nMin = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        nLength = 3;
        nCode = b & 0x0Fu;
        nMin = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        nLength = 4;
        nCode = b & 0x07u;
        nMin = 0x10000;
    } else {
        return 0;
    }
    if (nLeft < static_cast<size_t>(nLength)) {
        return 0;
    }
    for (int i = 1; i < nLength; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return 0;
        }
        nCode = (nCode << 6) | (p[i] & 0x3Fu);
    }
    if (nCode < nMin || nCode > 0x10FFFF || (nCode >= 0xD800 && nCode <= 0xDFFF)) {
        return 0;
    }
    return nLength;
}

// Characters that change how the text after them is shown: the C1
// controls, and the embeddings, overrides and isolates of the bidirectional
// algorithm, which can make text read other than it is.
bool IsHidingCharacter(unsigned int nCode) {
    return (nCode >= 0x80 && nCode <= 0x9F) || (nCode >= 0x202A && nCode <= 0x202E) ||
           (nCode >= 0x2066 && nCode <= 0x2069);
}

}  // namespace

CString AnsiToUtf8(const CString& strAnsi) {
    if (IsAscii(strAnsi)) {
        return strAnsi;
    }
    iconv_t converter = PageConverter();
    if (converter == kNoConverter) {
        return strAnsi;  // UTF-8 already, or no converter: shown as it is, escaped
    }
    const bool b1252 = s_converters.nPage == 1252;
    return Convert(converter, strAnsi, [b1252](const char* p, size_t, CString& strOut) {
        const unsigned char b = static_cast<unsigned char>(*p);
        if (b1252 && b >= 0x80 && b <= 0x9F) {
            // The five bytes 1252 leaves undefined stand for the C1 controls
            // of the same number, as everywhere in the host.
            strOut.AppendChar('\xC2');
        }
        strOut.AppendChar(static_cast<char>(b));
        return size_t{1};
    });
}

CString VisibleText(const CString& strUtf8, bool bLines) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(strUtf8.GetString());
    const size_t nLength = static_cast<size_t>(strUtf8.GetLength());
    // Most values are printable ASCII, which needs no look at each character.
    size_t nPlain = 0;
    while (nPlain < nLength && p[nPlain] >= 0x20 && p[nPlain] < 0x7F) {
        ++nPlain;
    }
    if (nPlain == nLength) {
        return strUtf8;
    }
    CString strOut(strUtf8.GetString(), static_cast<int>(nPlain));
    char szEscape[16];
    for (size_t i = nPlain; i < nLength;) {
        const unsigned char b = p[i];
        if (b >= 0x20 && b < 0x7F) {
            size_t nEnd = i + 1;
            while (nEnd < nLength && p[nEnd] >= 0x20 && p[nEnd] < 0x7F) {
                ++nEnd;
            }
            strOut.Append(reinterpret_cast<const char*>(p + i), static_cast<int>(nEnd - i));
            i = nEnd;
            continue;
        }
        if (b < 0x80) {
            const bool bKept = bLines && (b == '\n' || b == '\t' ||
                                          (b == '\r' && i + 1 < nLength && p[i + 1] == '\n'));
            if (bKept) {
                if (b != '\r') {  // CR LF prints as the LF
                    strOut.AppendChar(static_cast<char>(b));
                }
            } else {
                snprintf(szEscape, sizeof szEscape, "\\x%02X", b);
                strOut += szEscape;
            }
            ++i;
            continue;
        }
        unsigned int nCode = 0;
        const int nSequence = DecodeUtf8(p + i, nLength - i, nCode);
        if (nSequence == 0) {
            snprintf(szEscape, sizeof szEscape, "\\x%02X", b);
            strOut += szEscape;
            ++i;
        } else if (IsHidingCharacter(nCode)) {
            snprintf(szEscape, sizeof szEscape, "\\u%04X", nCode);
            strOut += szEscape;
            i += static_cast<size_t>(nSequence);
        } else {
            strOut.Append(reinterpret_cast<const char*>(p + i), nSequence);
            i += static_cast<size_t>(nSequence);
        }
    }
    return strOut;
}

CString AnsiToTerminal(const CString& strAnsi) {
    return Utf8ToLocale(VisibleText(AnsiToUtf8(strAnsi), true));
}

CString Utf8ToTerminal(const CString& strUtf8) {
    return Utf8ToLocale(VisibleText(strUtf8, true));
}

CString FileNameToTerminal(const CString& strName) {
    return Utf8ToLocale(VisibleText(strName, false));
}

CString MessageToTerminal(const CString& strMessage) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(strMessage.GetString());
    const size_t nLength = static_cast<size_t>(strMessage.GetLength());
    for (size_t i = 0; i < nLength;) {
        unsigned int nCode = 0;
        const int nSequence = p[i] < 0x80 ? 1 : DecodeUtf8(p + i, nLength - i, nCode);
        if (nSequence == 0) {
            return AnsiToTerminal(strMessage);
        }
        i += static_cast<size_t>(nSequence);
    }
    return Utf8ToTerminal(strMessage);
}

CString OneLine(const CString& strText) {
    const char* p = strText.GetString();
    const int nLength = strText.GetLength();
    int nFirst = 0;
    while (nFirst < nLength && p[nFirst] != '\r' && p[nFirst] != '\n' && p[nFirst] != '\t') {
        ++nFirst;
    }
    if (nFirst == nLength) {
        return strText;  // most values: one line already
    }
    CString strOut;
    for (int i = 0; i < strText.GetLength(); ++i) {
        const char ch = strText[i];
        if (ch == '\r' && i + 1 < strText.GetLength() && strText[i + 1] == '\n') {
            continue;  // the LF that follows gives the space
        }
        strOut.AppendChar(ch == '\r' || ch == '\n' || ch == '\t' ? ' ' : ch);
    }
    return strOut;
}

namespace {

bool IsPrintableAscii(char ch) {
    return ch >= 0x20 && ch < 0x7F;
}

// Whether every byte of strText is printable ASCII: one column each in every
// locale a terminal uses, with no character to decode.
bool IsPrintableAsciiText(const CString& strText) {
    const char* p = strText.GetString();
    const int nLength = strText.GetLength();
    for (int i = 0; i < nLength; ++i) {
        if (!IsPrintableAscii(p[i])) {
            return false;
        }
    }
    return true;
}

// Walks strText character by character: the byte length and column width of
// each. An invalid sequence counts as one byte of width one.
template <typename F>
void ForEachChar(const CString& strText, F f) {
    mbstate_t state{};
    bool bShifted = false;  // a stateful set is in a shift state: bytes mean other things
    const char* p = strText.GetString();
    size_t nLeft = static_cast<size_t>(strText.GetLength());
    while (nLeft > 0) {
        // Most characters are printable ASCII, which takes no decoding
        // (measured: a quarter of a long listing went to decoding them).
        if (!bShifted && IsPrintableAscii(*p)) {
            if (!f(p, 1, 1)) {
                return;
            }
            ++p;
            --nLeft;
            continue;
        }
        wchar_t wch = 0;
        size_t nBytes = mbrtowc(&wch, p, nLeft, &state);
        int nWidth = 1;
        if (nBytes == static_cast<size_t>(-1) || nBytes == static_cast<size_t>(-2)) {
            nBytes = 1;
            state = mbstate_t{};
        } else {
            if (nBytes == 0) {
                nBytes = 1;  // an embedded NUL
            }
            nWidth = wcwidth(wch);
            if (nWidth < 0) {
                nWidth = 1;
            }
        }
        bShifted = mbsinit(&state) == 0;
        if (!f(p, static_cast<int>(nBytes), nWidth)) {
            return;
        }
        p += nBytes;
        nLeft -= nBytes;
    }
}

}  // namespace

int DisplayWidth(const CString& strText) {
    if (IsPrintableAsciiText(strText)) {
        return strText.GetLength();
    }
    int nTotal = 0;
    ForEachChar(strText, [&](const char*, int, int nWidth) {
        nTotal += nWidth;
        return true;
    });
    return nTotal;
}

CString FitColumn(const CString& strText, int nWidth) {
    if (nWidth <= 0) {
        return CString();
    }
    CString strOut;
    int nUsed = 0;
    const int nTextWidth = DisplayWidth(strText);
    if (nTextWidth <= nWidth) {
        strOut = strText;
        nUsed = nTextWidth;
    } else {
        ReadyLocale();
        const char* pszMark = s_converters.bUtf8 ? "\xE2\x80\xA6" : "~";
        const int nRoom = nWidth - 1;
        ForEachChar(strText, [&](const char* p, int nBytes, int nCharWidth) {
            if (nUsed + nCharWidth > nRoom) {
                return false;
            }
            strOut.Append(p, nBytes);
            nUsed += nCharWidth;
            return true;
        });
        strOut += pszMark;
        ++nUsed;
    }
    if (nUsed < nWidth) {
        static const std::string s_strSpaces(256, ' ');
        for (int nPad = nWidth - nUsed; nPad > 0; nPad -= 256) {
            strOut.Append(s_strSpaces.data(), nPad < 256 ? nPad : 256);
        }
    }
    return strOut;
}
