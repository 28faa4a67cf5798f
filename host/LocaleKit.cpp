#include "host/LocaleKit.h"

#include <cstring>

#include "platform/base/CodePage.h"
#include "platform/base/Types.h"

namespace {

// Whether the current ANSI page has lead bytes at all; worked out again only
// when the page changes.
bool IsDoubleByteAnsiPage() {
    static UINT s_nPage = 0;
    static bool s_bDoubleByte = false;
    UINT nPage = GetAnsiCodePage();
    if (nPage != s_nPage) {
        s_bDoubleByte = false;
        for (int b = 0; b < 256 && !s_bDoubleByte; ++b) {
            s_bDoubleByte = IsDBCSLeadByte(static_cast<BYTE>(b)) != FALSE;
        }
        s_nPage = nPage;
    }
    return s_bDoubleByte;
}

}  // namespace

int ValidateNumberDec(const char* pszText, int nLimit) {
    if (pszText == nullptr || nLimit <= 0) {
        return 0;
    }
    // A single-byte page cannot split a character: the cut is the shorter of
    // text and limit. Every imported field comes through here.
    if (IsUtf8AnsiPage()) {
        // A character of up to four bytes may cross the limit: look past it.
        const int nSeen = static_cast<int>(strnlen(pszText, static_cast<size_t>(nLimit) + 4));
        return AnsiCutLength(pszText, nSeen, nLimit);
    }
    if (!IsDoubleByteAnsiPage()) {
        return static_cast<int>(strnlen(pszText, static_cast<size_t>(nLimit)));
    }
    int nKeep = 0;
    while (nKeep < nLimit && pszText[nKeep] != '\0') {
        if (IsDBCSLeadByte(static_cast<BYTE>(pszText[nKeep]))) {
            if (nKeep + 2 > nLimit || pszText[nKeep + 1] == '\0') {
                break;
            }
            nKeep += 2;
        } else {
            ++nKeep;
        }
    }
    return nKeep;
}
