#include "platform/base/Utf8Stream.h"

#include <cerrno>
#include <new>

#include <strings.h>

#include <cstring>
#include <string>

#include "platform/base/AnsiText.h"
#include "platform/base/CodePage.h"
#include "platform/base/TextConvert.h"
#include "platform/text/Charsets.h"

namespace {

// Closes a converting stream: writes what is still pending (the bytes of a
// character the text ended inside) through pfnWrite, flushes the target and
// frees the cookie. Returns 0, or EOF when a write or the flush failed.
template <class TCookie, bool (*pfnWrite)(TCookie*, const char*, size_t)>
int CloseConverting(void* pvCookie) {
    auto* c = static_cast<TCookie*>(pvCookie);
    int nResult = 0;
    if (!c->m_strPending.empty() && !pfnWrite(c, c->m_strPending.data(), c->m_strPending.size())) {
        nResult = EOF;
    }
    if (fflush(c->m_pTarget) != 0 || ferror(c->m_pTarget)) {
        nResult = EOF;
    }
    delete c;
    return nResult;
}

struct CUtf8Cookie {
    FILE* m_pTarget;
    std::string m_strPending;  // a lead byte whose second byte is still to come
    std::string m_strIn;
    std::string m_strOut;
};

bool WriteConverted(CUtf8Cookie* c, const char* pch, size_t nLength) {
    // The result says whether every byte was a character; one that was not
    // is written as '?', which is all a file can be told.
    AnsiTextToUtf8(pch, nLength, c->m_strOut);
    return c->m_strOut.empty() ||
           fwrite(c->m_strOut.data(), 1, c->m_strOut.size(), c->m_pTarget) == c->m_strOut.size();
}

ssize_t Utf8Write(void* pvCookie, const char* pch, size_t nSize) {
    auto* c = static_cast<CUtf8Cookie*>(pvCookie);
    if (IsUtf8AnsiPage()) {
        // The text is UTF-8 already, and a character may span two writes.
        return fwrite(pch, 1, nSize, c->m_pTarget) == nSize ? static_cast<ssize_t>(nSize) : 0;
    }
    if (GetAnsiCodePage() != 932) {
        return WriteConverted(c, pch, nSize) ? static_cast<ssize_t>(nSize) : 0;
    }
    c->m_strIn = c->m_strPending;
    c->m_strIn.append(pch, nSize);
    c->m_strPending.clear();
    // A lead byte at the very end waits for the next write.
    size_t nWhole = c->m_strIn.size();
    for (size_t i = 0; i < c->m_strIn.size();) {
        const unsigned char ch = static_cast<unsigned char>(c->m_strIn[i]);
        if (ch >= 0x80 && IsDBCSLeadByte(ch)) {
            if (i + 1 == c->m_strIn.size()) {
                nWhole = i;
                break;
            }
            i += 2;
        } else {
            ++i;
        }
    }
    c->m_strPending.assign(c->m_strIn, nWhole, std::string::npos);
    return WriteConverted(c, c->m_strIn.data(), nWhole) ? static_cast<ssize_t>(nSize) : 0;
}

int Utf8Close(void* pvCookie) {
    // A lead byte with nothing after it: the text ended inside a character.
    return CloseConverting<CUtf8Cookie, WriteConverted>(pvCookie);
}

}  // namespace

FILE* OpenUtf8WriteStream(FILE* pTarget) {
    if (pTarget == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    auto* pCookie = new (std::nothrow) CUtf8Cookie{pTarget, {}, {}, {}};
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

namespace {

struct CCharsetCookie {
    FILE* m_pTarget;
    std::string m_strCharset;
    CCharsetChanges* m_pChanges;
    std::string m_strPending;  // the start of a character the next write ends
    std::string m_strIn;
    std::string m_strUtf8;
    std::string m_strOut;
};

// The length of the bytes at the end of the nLength at pch that open a
// character whose last bytes are still to come.
size_t IncompleteTail(const char* pch, size_t nLength) {
    if (IsUtf8AnsiPage()) {
        // A lead byte among the last three whose sequence is longer than
        // what follows it.
        for (size_t nBack = 1; nBack <= 3 && nBack <= nLength; ++nBack) {
            const unsigned char c = static_cast<unsigned char>(pch[nLength - nBack]);
            if ((c & 0xC0) == 0x80) {
                continue;  // a trail byte: look further back
            }
            const size_t nNeed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 1;
            return nNeed > nBack ? nBack : 0;
        }
        return 0;
    }
    size_t nTail = 0;
    for (size_t i = 0; i < nLength;) {
        const unsigned char c = static_cast<unsigned char>(pch[i]);
        if (c >= 0x80 && IsDBCSLeadByte(c)) {
            if (i + 1 == nLength) {
                nTail = 1;
                break;
            }
            i += 2;
        } else {
            ++i;
        }
    }
    return nTail;
}

bool WriteInCharset(CCharsetCookie* c, const char* pch, size_t nLength) {
    AnsiTextToUtf8(pch, nLength, c->m_strUtf8);
    const size_t nRoom = c->m_pChanges->m_examples.size() < 5 ? 5 : 0;
    const int nChanged =
        ConvertUtf8ToCharset(c->m_strCharset.c_str(), c->m_strUtf8.data(), c->m_strUtf8.size(),
                             c->m_strOut, nRoom > 0 ? &c->m_pChanges->m_examples : nullptr, 5);
    if (nChanged < 0) {
        return false;
    }
    c->m_pChanges->m_nCharacters += nChanged;
    return c->m_strOut.empty() ||
           fwrite(c->m_strOut.data(), 1, c->m_strOut.size(), c->m_pTarget) == c->m_strOut.size();
}

ssize_t CharsetWrite(void* pvCookie, const char* pch, size_t nSize) {
    auto* c = static_cast<CCharsetCookie*>(pvCookie);
    c->m_strIn = c->m_strPending;
    c->m_strIn.append(pch, nSize);
    const size_t nTail = IncompleteTail(c->m_strIn.data(), c->m_strIn.size());
    const size_t nWhole = c->m_strIn.size() - nTail;
    c->m_strPending.assign(c->m_strIn, nWhole, std::string::npos);
    return WriteInCharset(c, c->m_strIn.data(), nWhole) ? static_cast<ssize_t>(nSize) : 0;
}

int CharsetClose(void* pvCookie) {
    // The text ended inside a character: its bytes are written as they convert.
    return CloseConverting<CCharsetCookie, WriteInCharset>(pvCookie);
}

}  // namespace

FILE* OpenCharsetWriteStream(FILE* pTarget, const char* pszCharset, CCharsetChanges* pChanges) {
    if (pszCharset != nullptr && strcasecmp(pszCharset, "UTF-8") == 0) {
        return OpenUtf8WriteStream(pTarget);
    }
    if (pTarget == nullptr || pszCharset == nullptr || pChanges == nullptr ||
        StandardCharsetName(pszCharset).empty()) {
        errno = EINVAL;
        return nullptr;
    }
    auto* pCookie =
        new (std::nothrow) CCharsetCookie{pTarget, pszCharset, pChanges, {}, {}, {}, {}};
    if (pCookie == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    cookie_io_functions_t functions = {};
    functions.write = CharsetWrite;
    functions.close = CharsetClose;
    FILE* pFile = fopencookie(pCookie, "w", functions);
    if (pFile == nullptr) {
        delete pCookie;
    }
    return pFile;
}
