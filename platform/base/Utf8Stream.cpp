#include "platform/base/Utf8Stream.h"

#include <cerrno>
#include <new>

#include "platform/base/AnsiText.h"
#include "platform/base/CodePage.h"

namespace {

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
    auto* c = static_cast<CUtf8Cookie*>(pvCookie);
    int nResult = 0;
    // A lead byte with nothing after it: the text ended inside a character.
    if (!c->m_strPending.empty() &&
        !WriteConverted(c, c->m_strPending.data(), c->m_strPending.size())) {
        nResult = EOF;
    }
    if (fflush(c->m_pTarget) != 0 || ferror(c->m_pTarget)) {
        nResult = EOF;
    }
    delete c;
    return nResult;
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
