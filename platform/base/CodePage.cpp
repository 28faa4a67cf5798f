// The system code-page pair, its OEM-to-ANSI table and the double-byte helpers.
#include "platform/base/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/base/TextConvert.h"
#include "platform/text/Charsets.h"
#include "platform/text/UnicodeCase.h"

namespace {

const UINT kDefaultAnsi = 1252;
const UINT kDefaultOem = 850;
// What a character without a single-byte counterpart becomes, as the system's
// own conversions do.
const unsigned char kFallbackByte = '?';

// The lasting state of the module. Most functions below call ChoosePair before they read s_nAnsi
// or s_nOem, since until then these hold only the built-in defaults. s_achOemToAnsi is valid only
// while s_bTableBuilt is set, so code that changes the pair must clear that flag.
UINT s_nDefaultAnsi = kDefaultAnsi;
bool s_bPairChosen = false;
UINT s_nAnsi = kDefaultAnsi;
UINT s_nOem = kDefaultOem;
bool s_bTableBuilt = false;
unsigned char s_achOemToAnsi[256];

const UINT kUtf8 = 65001;

bool IsSupportedAnsi(UINT n) {
    return n == 1252 || n == 932 || n == kUtf8;
}
bool IsSupportedOem(UINT n) {
    return n == 850 || n == 932;
}

bool IsDoubleBytePage(UINT n) {
    return n == 932;
}

bool IsLeadByteOf(UINT nPage, unsigned char b) {
    return IsDoubleBytePage(nPage) && ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC));
}

// The pair only ever holds pages that passed IsSupportedAnsi or IsSupportedOem, or the defaults,
// so the calls in this file never pass on null. A page added to those tests needs a name here too.
const char* IconvName(UINT nPage) {
    switch (nPage) {
        case 1252:
            return "CP1252";
        case 850:
            return "CP850";
        case 932:
            return "CP932";
        case kUtf8:
            return "UTF-8";
        default:
            return nullptr;
    }
}

// A page number from the environment, or 0 when the variable is unset or not
// a plain decimal number.
UINT PageFromEnvironment(const char* pszName) {
    const char* psz = std::getenv(pszName);
    // strtoul would skip leading blanks and accept a sign, turning "-1" into a huge number, so the
    // first character must be a digit.
    if (psz == nullptr || *psz < '0' || *psz > '9') {
        return 0;
    }
    char* pEnd = nullptr;
    // strtoul reports overflow only through errno and leaves it alone on success, so an older
    // error must be cleared first. The test of *pEnd then rejects trailing text such as "1252x".
    errno = 0;
    unsigned long n = std::strtoul(psz, &pEnd, 10);
    if (errno != 0 || *pEnd != '\0' || n > 65535) {
        return 0;
    }
    return static_cast<UINT>(n);
}

void ChoosePair() {
    if (s_bPairChosen) {
        return;
    }
    s_bPairChosen = true;
    UINT nAnsi = PageFromEnvironment("FERRY_ANSI_CODEPAGE");
    UINT nOem = PageFromEnvironment("FERRY_OEM_CODEPAGE");
    // Each side is judged by itself: 932 for ANSI with an unsupported 437 for OEM gives the pair
    // 932/850. The 0 of an unset variable is no supported page, so it takes the default as well.
    s_nAnsi = IsSupportedAnsi(nAnsi) ? nAnsi : s_nDefaultAnsi;
    s_nOem = IsSupportedOem(nOem) ? nOem : kDefaultOem;
}

// Fills s_achOemToAnsi for the current pair, one byte at a time, so that the
// conversion can never change a text's length. Without a converter (iconv
// unable to open the pair) ASCII passes and every other byte falls back.
void BuildTable() {
    for (int i = 0; i < 256; ++i) {
        s_achOemToAnsi[i] = static_cast<unsigned char>(i);
    }
    s_bTableBuilt = true;
    if (s_nOem == s_nAnsi) {
        return;
    }
    iconv_t cd = iconv_open(IconvName(s_nAnsi), IconvName(s_nOem));
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (int i = 0x80; i < 256; ++i) {
            s_achOemToAnsi[i] = kFallbackByte;
        }
        return;
    }
    for (int i = 0; i < 256; ++i) {
        if (IsLeadByteOf(s_nOem, static_cast<unsigned char>(i))) {
            // Pairs pass unchanged; only a lead byte that ends the text alone
            // is looked up, and it is no character.
            s_achOemToAnsi[i] = kFallbackByte;
            continue;
        }
        char chIn = static_cast<char>(i);
        char achOut[8];
        char* pIn = &chIn;
        // Each byte is converted alone and kept only if iconv accepts it, consumes it and yields
        // exactly one byte. From 850 to 1252, 0x82 (e acute) yields 0xE9. With UTF-8 as the
        // target, a character of two or more bytes fails the length test and falls back.
        size_t nIn = 1;
        char* pOut = achOut;
        size_t nOut = sizeof(achOut);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        size_t r = iconv(cd, &pIn, &nIn, &pOut, &nOut);
        size_t nWritten = sizeof(achOut) - nOut;
        if (r != static_cast<size_t>(-1) && nIn == 0 && nWritten == 1) {
            s_achOemToAnsi[i] = static_cast<unsigned char>(achOut[0]);
        } else {
            s_achOemToAnsi[i] = kFallbackByte;
        }
    }
    iconv_close(cd);
}

inline unsigned char FoldLower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

}  // namespace

BOOL SetCodePagePair(UINT nAnsi, UINT nOem) {
    if (!IsSupportedAnsi(nAnsi) || !IsSupportedOem(nOem)) {
        return FALSE;
    }
    // Marks the pair as chosen, so that a later ChoosePair does not replace it from the
    // environment.
    s_bPairChosen = true;
    if (nAnsi != s_nAnsi || nOem != s_nOem) {
        s_nAnsi = nAnsi;
        s_nOem = nOem;
        // The table is rebuilt on the next OemToAnsiBuffer that needs it; setting the same pair
        // again keeps it.
        s_bTableBuilt = false;
    }
    return TRUE;
}

BOOL SetDefaultAnsiCodePage(UINT nAnsi) {
    if (!IsSupportedAnsi(nAnsi)) {
        return FALSE;
    }
    // ChoosePair reads this value once, so a call made after the pair is chosen leaves the pair as
    // it is.
    s_nDefaultAnsi = nAnsi;
    return TRUE;
}

void ResetCodePagePairForTesting() {
    s_nDefaultAnsi = kDefaultAnsi;
    s_bPairChosen = false;
    s_nAnsi = kDefaultAnsi;
    s_nOem = kDefaultOem;
    s_bTableBuilt = false;
}

UINT GetAnsiCodePage() {
    ChoosePair();
    return s_nAnsi;
}

UINT GetOemCodePage() {
    ChoosePair();
    return s_nOem;
}

BOOL IsDBCSLeadByte(BYTE b) {
    ChoosePair();
    return IsLeadByteOf(s_nAnsi, b) ? TRUE : FALSE;
}

std::string AnsiCodePageCharsetName() {
    ChoosePair();
    if (s_nAnsi == kUtf8) {
        return "UTF-8";
    }
    if (s_nAnsi == 1252) {
        return "windows-1252";
    }
    return StandardCharsetName(IconvName(s_nAnsi));
}

BOOL IsUtf8AnsiPage() {
    ChoosePair();
    return s_nAnsi == kUtf8 ? TRUE : FALSE;
}

int AnsiCharLength(const char* pch, int nLength) {
    if (pch == nullptr || nLength <= 0) {
        return 0;
    }
    const unsigned char c = static_cast<unsigned char>(pch[0]);
    // ASCII is one byte long in each supported page, so the pair need not be looked up.
    if (c < 0x80) {
        return 1;
    }
    ChoosePair();
    if (s_nAnsi == kUtf8) {
        unsigned int nCode = 0;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(pch);
        const size_t n = DecodeUtf8(p, p + nLength, nCode);
        // A sequence that does not decode counts as one byte, so a caller stepping through text
        // always advances.
        return n == 0 ? 1 : static_cast<int>(n);
    }
    return IsLeadByteOf(s_nAnsi, c) && nLength >= 2 ? 2 : 1;
}

int AnsiCutLength(const char* pch, int nLength, int nLimit) {
    if (pch == nullptr || nLimit <= 0 || nLength <= 0) {
        return 0;
    }
    if (nLength <= nLimit) {
        return nLength;
    }
    ChoosePair();
    if (!IsDoubleBytePage(s_nAnsi) && s_nAnsi != kUtf8) {
        return nLimit;
    }
    // Walks from the start, because in 932 a trail byte can have the value of a lead byte or a
    // letter, and looking back from the limit could not tell them apart.
    int nKeep = 0;
    while (nKeep < nLimit) {
        // Measures against the whole text, not the limit; otherwise a lead byte just before the
        // limit would count as a single byte and be kept. In 932, the bytes 41 83 41 42 with limit
        // 2 give steps of 1 and 2; the second would reach 3, so 1 is returned.
        const int nStep = AnsiCharLength(pch + nKeep, nLength - nKeep);
        if (nKeep + nStep > nLimit) {
            break;
        }
        nKeep += nStep;
    }
    return nKeep;
}

void OemToAnsiBuffer(char* pch, int nLength) {
    if (pch == nullptr || nLength <= 0) {
        return;
    }
    ChoosePair();
    if (s_nOem == s_nAnsi) {
        return;
    }
    if (!s_bTableBuilt) {
        BuildTable();
    }
    unsigned char* p = reinterpret_cast<unsigned char*>(pch);
    if (!IsDoubleBytePage(s_nOem)) {
        for (int i = 0; i < nLength; ++i) {
            p[i] = s_achOemToAnsi[p[i]];
        }
        return;
    }
    for (int i = 0; i < nLength; ++i) {
        // Skipping the trail byte keeps it from being looked up as a character of its own. A lead
        // byte in last place has no partner and goes through the table, which holds '?' for it.
        if (IsLeadByteOf(s_nOem, p[i]) && i + 1 < nLength) {
            ++i;  // the pair stays as it is
        } else {
            p[i] = s_achOemToAnsi[p[i]];
        }
    }
}

void OemToAnsiText(const char* pch, int nLength, std::string& strOut) {
    // Emptied before pch is read, so pch must not point into strOut. Null or empty input leaves it
    // empty.
    strOut.clear();
    if (pch == nullptr || nLength <= 0) {
        return;
    }
    ChoosePair();
    if (s_nAnsi != kUtf8) {
        strOut.assign(pch, static_cast<size_t>(nLength));
        OemToAnsiBuffer(strOut.data(), nLength);
        return;
    }
    // The table gives one byte for one byte, so text for UTF-8 bypasses it and is converted whole.
    ConvertCharsetToUtf8(IconvName(s_nOem), pch, static_cast<size_t>(nLength), strOut);
}

int CompareNoCaseDBCS(const char* a, const char* b) {
    ChoosePair();
    if (s_nAnsi == kUtf8) {
        return CompareUtf8NoCase(a, b);
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a != nullptr ? a : "");
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b != nullptr ? b : "");
    const bool bDoubleByte = IsDoubleBytePage(s_nAnsi);
    for (;;) {
        unsigned char c1 = *p++;
        unsigned char c2 = *q++;
        // Folding is needed only where the bytes differ. "a" against "B" compares 0x61 with 0x62
        // and gives -1, though the raw 'B' is the smaller byte.
        if (c1 != c2) {
            unsigned char f1 = FoldLower(c1);
            unsigned char f2 = FoldLower(c2);
            if (f1 != f2) {
                return f1 < f2 ? -1 : 1;
            }
        }
        // Folding never yields 0 from another byte, so here both strings end together.
        if (c1 == 0) {
            return 0;
        }
        // Equal after folding, and a lead byte is no letter: both open a pair,
        // whose trail bytes must match exactly.
        if (bDoubleByte && IsLeadByteOf(s_nAnsi, c1)) {
            unsigned char t1 = *p;
            unsigned char t2 = *q;
            // In 932, 83 41 and 83 61 are different characters; folding the trail bytes would make
            // them equal.
            if (t1 != t2) {
                return t1 < t2 ? -1 : 1;
            }
            // Both strings end in a lone lead byte; stepping on would read past the NUL.
            if (t1 == 0) {
                return 0;
            }
            ++p;
            ++q;
        }
    }
}
