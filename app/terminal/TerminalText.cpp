#include "app/terminal/TerminalText.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <cwchar>

#include "platform/base/CodePage.h"

namespace {

iconv_t s_converter = reinterpret_cast<iconv_t>(-1);
bool s_bConverterReady = false;
bool s_bUtf8 = false;

iconv_t Converter() {
    if (!s_bConverterReady) {
        s_bConverterReady = true;
        const char* pszTarget = nl_langinfo(CODESET);
        s_bUtf8 = pszTarget != nullptr && strcmp(pszTarget, "UTF-8") == 0;
        CString strSource;
        strSource.Format("CP%u", GetAnsiCodePage());
        if (pszTarget != nullptr && strcmp(pszTarget, "ANSI_X3.4-1968") != 0) {
            s_converter = iconv_open(pszTarget, strSource);
        }
    }
    return s_converter;
}

}  // namespace

CString AnsiToTerminal(const CString& strAnsi) {
    iconv_t converter = Converter();
    if (converter == reinterpret_cast<iconv_t>(-1) || strAnsi.IsEmpty()) {
        return strAnsi;
    }
    CString strOut;
    char* pIn = const_cast<char*>(strAnsi.GetString());
    size_t nInLeft = static_cast<size_t>(strAnsi.GetLength());
    char buffer[1024];
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    while (nInLeft > 0) {
        char* pOut = buffer;
        size_t nOutLeft = sizeof(buffer);
        const size_t nResult = iconv(converter, &pIn, &nInLeft, &pOut, &nOutLeft);
        strOut.Append(buffer, static_cast<int>(pOut - buffer));
        if (nResult == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                continue;
            }
            // A byte the page does not define (or a cut double-byte pair).
            strOut.AppendChar('?');
            ++pIn;
            --nInLeft;
        }
    }
    return strOut;
}

CString OneLine(const CString& strText) {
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

// Walks strText character by character: the byte length and column width of
// each. An invalid sequence counts as one byte of width one.
template <typename F>
void ForEachChar(const CString& strText, F f) {
    mbstate_t state{};
    const char* p = strText.GetString();
    size_t nLeft = static_cast<size_t>(strText.GetLength());
    while (nLeft > 0) {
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
        if (!f(p, static_cast<int>(nBytes), nWidth)) {
            return;
        }
        p += nBytes;
        nLeft -= nBytes;
    }
}

}  // namespace

int DisplayWidth(const CString& strText) {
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
    if (DisplayWidth(strText) <= nWidth) {
        strOut = strText;
        nUsed = DisplayWidth(strText);
    } else {
        Converter();
        const char* pszMark = s_bUtf8 ? "\xE2\x80\xA6" : "~";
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
    while (nUsed < nWidth) {
        strOut.AppendChar(' ');
        ++nUsed;
    }
    return strOut;
}
