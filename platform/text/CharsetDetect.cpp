/*
 * Guesses the character set of a run of bytes and accepts the guess only after decoding all of
 * them with it. DetectCharset drops guesses that count as Windows-1252's family, puts the rest
 * into ICU's spelling, and lets Read decode the text and tally its non-ASCII characters in a
 * CReading. That tally either rejects the set or becomes the confidence. Short texts in Latin
 * letters get a second Read as Windows-1252, and the guess stands only if that reading is worse.
 */
#include "platform/text/CharsetDetect.h"

#include <uchardet/uchardet.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <strings.h>

#include <cstring>

#include "platform/text/Charsets.h"

namespace {

constexpr int kMinConfidence = 90;
constexpr int kMinLatinCharacters = 20;

// The detector's names that ICU spells otherwise.
const char* IcuName(const char* pszDetected) {
    struct CAlias {
        const char* pszDetected;
        const char* pszIcu;
    };
    static const CAlias s_aliases[] = {
        {"UHC", "windows-949"},
        {"MAC-CENTRALEUROPE", "x-mac-centraleurroman"},
        {"MAC-CYRILLIC", "x-mac-cyrillic"},
        {"ISO-8859-8", "ISO-8859-8-I"},  // Hebrew text in files is in logical order
    };
    for (const CAlias& alias : s_aliases) {
        if (strcasecmp(alias.pszDetected, pszDetected) == 0) {
            return alias.pszIcu;
        }
    }
    return pszDetected;
}

bool IsWindows1252Family(const char* pszName) {
    static const char* const s_names[] = {"ASCII",       "WINDOWS-1252", "ISO-8859-1",
                                          "ISO-8859-15", "UTF-8",        ""};
    for (const char* psz : s_names) {
        if (strcasecmp(psz, pszName) == 0) {
            return true;
        }
    }
    return false;
}

struct CReading {
    int m_nNonAscii = 0;
    // Also counts marks and punctuation, so the share made from it can reach 100 in a text with no
    // letters.
    int m_nLetters = 0;
    int m_nBad = 0;
    bool m_bLatin = true;  // every letter it read is a Latin one
};

// Reads the text in set pszName and counts what it finds.
bool Read(const char* pszName, const char* pch, size_t nLength, CReading& reading) {
    std::string strUtf8;
    reading.m_nBad = ConvertCharsetToUtf8(pszName, pch, nLength, strUtf8);
    if (reading.m_nBad < 0) {
        return false;
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(strUtf8.data());
    const int32_t n = static_cast<int32_t>(strUtf8.size());
    for (int32_t i = 0; i < n;) {
        UChar32 c = 0;
        U8_NEXT(p, i, n, c);
        // This also passes over the negative value U8_NEXT gives for an ill-formed byte.
        if (c < 0x80) {
            continue;
        }
        ++reading.m_nNonAscii;
        if (u_isalnum(c)) {
            ++reading.m_nLetters;
            UErrorCode status = U_ZERO_ERROR;
            // One non-Latin letter is enough to clear the flag; punctuation leaves it alone.
            if (uscript_getScript(c, &status) != USCRIPT_LATIN) {
                reading.m_bLatin = false;
            }
        } else if (u_charType(c) == U_NON_SPACING_MARK || c == 0x00B7 || c == 0x0387 ||
                   u_hasBinaryProperty(c, UCHAR_DASH) || u_ispunct(c)) {
            // Punctuation of the script's own (a Greek ano teleia, a
            // Japanese full stop) is as expected as a letter.
            ++reading.m_nLetters;
        }
    }
    return true;
}

}  // namespace

bool DetectCharset(const char* pch, size_t nLength, CDetectedCharset& detected) {
    if (pch == nullptr || nLength == 0) {
        return false;
    }
    uchardet_t pDetector = uchardet_new();
    if (pDetector == nullptr) {
        return false;
    }
    std::string strGuess;
    if (uchardet_handle_data(pDetector, pch, nLength) == 0) {
        uchardet_data_end(pDetector);
        const char* psz = uchardet_get_charset(pDetector);
        // Copied, since the detector owns the name and is deleted below.
        strGuess = psz != nullptr ? psz : "";
    }
    uchardet_delete(pDetector);
    if (IsWindows1252Family(strGuess.c_str())) {
        return false;
    }
    const std::string strName = StandardCharsetName(IcuName(strGuess.c_str()));
    if (strName.empty()) {
        return false;
    }
    CReading reading;
    // A text of pure ASCII stops here, which also keeps the division below from dividing by zero.
    if (!Read(strName.c_str(), pch, nLength, reading) || reading.m_nBad > 0 ||
        reading.m_nNonAscii == 0) {
        return false;
    }
    // Whole percent, rounded down: 89 letters among 99 characters give 89 and fail, 90 among 99
    // give 90 and pass.
    const int nConfidence = reading.m_nLetters * 100 / reading.m_nNonAscii;
    if (nConfidence < kMinConfidence) {
        return false;
    }
    if (reading.m_bLatin && reading.m_nNonAscii < kMinLatinCharacters) {
        // A few accented letters read as letters in many Latin pages: the
        // file's own page is then Windows-1252 unless that reads worse.
        CReading ansi;
        // A tie goes to Windows-1252: if 10 accented characters all read as letters in both sets,
        // 100 >= 100 and the guess is dropped. If only 8 do in Windows-1252, 80 < 100 and it
        // stands.
        if (Read("windows-1252", pch, nLength, ansi) && ansi.m_nBad == 0 &&
            ansi.m_nLetters * 100 / (ansi.m_nNonAscii > 0 ? ansi.m_nNonAscii : 1) >= nConfidence) {
            return false;
        }
    }
    detected.m_strName = strName;
    detected.m_nConfidence = nConfidence;
    detected.m_nCharacters = reading.m_nNonAscii;
    return true;
}
