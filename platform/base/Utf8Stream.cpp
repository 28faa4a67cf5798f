#include "platform/base/Utf8Stream.h"

#include <cerrno>
#include <new>

#include "platform/base/CodePage.h"
#include "platform/base/TextConvert.h"

namespace {

struct CUtf8Cookie {
    FILE* m_pTarget;
    std::string m_strPending;  // a lead byte whose second byte is still to come
    std::string m_strOut;
};

// One double-byte character at a time, so that a pair the page lacks costs
// only itself.
void Append932(const char* pch, size_t nLength, std::string& strOut) {
    size_t i = 0;
    while (i < nLength) {
        const unsigned char ch = static_cast<unsigned char>(pch[i]);
        if (ch < 0x80) {
            strOut.push_back(static_cast<char>(ch));
            ++i;
            continue;
        }
        const size_t nBytes = IsDBCSLeadByte(ch) && i + 1 < nLength ? 2 : 1;
        std::string strChar;
        if (ConvertToUtf8("CP932", pch + i, nBytes, strChar) == TextConvertOK) {
            strOut += strChar;
        } else {
            strOut += "\xEF\xBF\xBD";
        }
        i += nBytes;
    }
}

ssize_t Utf8Write(void* pvCookie, const char* pch, size_t nSize) {
    auto* c = static_cast<CUtf8Cookie*>(pvCookie);
    c->m_strOut.clear();
    if (GetAnsiCodePage() == 932) {
        std::string strIn = c->m_strPending;
        strIn.append(pch, nSize);
        c->m_strPending.clear();
        // A lead byte at the very end waits for the next write.
        size_t i = 0;
        size_t nWhole = strIn.size();
        while (i < strIn.size()) {
            const unsigned char ch = static_cast<unsigned char>(strIn[i]);
            if (ch >= 0x80 && IsDBCSLeadByte(ch)) {
                if (i + 1 == strIn.size()) {
                    nWhole = i;
                    break;
                }
                i += 2;
            } else {
                ++i;
            }
        }
        c->m_strPending.assign(strIn, nWhole, std::string::npos);
        Append932(strIn.data(), nWhole, c->m_strOut);
    } else {
        Windows1252ToUtf8(pch, nSize, c->m_strOut);
    }
    if (!c->m_strOut.empty() &&
        fwrite(c->m_strOut.data(), 1, c->m_strOut.size(), c->m_pTarget) != c->m_strOut.size()) {
        return 0;
    }
    return static_cast<ssize_t>(nSize);
}

int Utf8Close(void* pvCookie) {
    auto* c = static_cast<CUtf8Cookie*>(pvCookie);
    int nResult = 0;
    if (!c->m_strPending.empty()) {
        // A lead byte with nothing after it: the text ended inside a character.
        if (fwrite("\xEF\xBF\xBD", 1, 3, c->m_pTarget) != 3) {
            nResult = EOF;
        }
    }
    if (fflush(c->m_pTarget) != 0 || ferror(c->m_pTarget)) {
        nResult = EOF;
    }
    delete c;
    return nResult;
}

}  // namespace

void AnsiToUtf8(const char* pch, size_t nLength, std::string& strOut) {
    strOut.clear();
    if (GetAnsiCodePage() == 932) {
        Append932(pch, nLength, strOut);
    } else {
        Windows1252ToUtf8(pch, nLength, strOut);
    }
}

FILE* OpenUtf8WriteStream(FILE* pTarget) {
    if (pTarget == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    auto* pCookie = new (std::nothrow) CUtf8Cookie{pTarget, {}, {}};
    if (pCookie == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    cookie_io_functions_t functions = {};
    functions.write = Utf8Write;
    functions.close = Utf8Close;
    FILE* pFile = fopencookie(pCookie, "w", functions);
    if (pFile == nullptr) {
        delete pCookie;
    }
    return pFile;
}
