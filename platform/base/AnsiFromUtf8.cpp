/*
 * Converts Unicode text to the ANSI page with as little loss as it can, and counts what it had to
 * change. Utf8ToAnsi decodes one character at a time, merges a combining accent into the letter
 * already written, and offers any other character to AppendAnsiCharacter; only when the page
 * refuses it does ClosestAscii supply a plain text, or '?' stand in. Utf16ToUtf8 is a separate
 * step that yields UTF-8, the form Utf8ToAnsi takes. Both clear strOut before they read, so the
 * input must not lie inside it.
 */
#include "platform/base/AnsiFromUtf8.h"

#include <cstring>

#include "platform/base/AnsiText.h"
#include "platform/base/CodePage.h"
#include "platform/base/TextConvert.h"

namespace {

// windows-1252 at 0x80 to 0x9F; 0 where the page defines nothing.
const unsigned short kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The base letters of U+00C0 to U+00FF (Latin-1's letters) and of U+0100 to
// U+017F (Latin Extended-A); '*' where there is no single plain letter.
const char kLatin1Base[] =
    "AAAAAA*CEEEEIIIIDNOOOOO*OUUUUYT*"
    "aaaaaa*ceeeeiiiidnooooo*ouuuuyty";
// Indexed by code point minus 0x100: U+0142 is index 66, an 'l'. The two '*' pairs fall on
// U+0132/U+0133 and U+0152/U+0153, which kClosest spells with two letters.
const char kLatinExtABase[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi**JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo**"
    "RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
// ClosestAscii indexes both tables by position alone, so a letter lost or added would shift every
// one after it. The sizes match U+00C0 to U+00FF and U+0100 to U+017F.
static_assert(sizeof kLatin1Base - 1 == 64);
static_assert(sizeof kLatinExtABase - 1 == 128);

// Plain replacements outside the Latin letters.
struct CClosest {
    unsigned int nCode;
    const char* pszText;
};
// An empty text means that the character is dropped, while a code that is absent makes
// ClosestAscii return null and ends as '?'. The search is linear and each code appears once, so
// the order of the entries does not matter.
const CClosest kClosest[] = {
    {0x00A0, " "},  {0x00AB, "\""},  {0x00BB, "\""}, {0x00C6, "AE"}, {0x00E6, "ae"},
    {0x00D7, "x"},  {0x00DF, "ss"},  {0x0132, "IJ"}, {0x0133, "ij"}, {0x0152, "OE"},
    {0x0153, "oe"}, {0x0192, "f"},   {0x02BC, "'"},  {0x02C6, "^"},  {0x02DC, "~"},
    {0x2002, " "},  {0x2003, " "},   {0x2004, " "},  {0x2005, " "},  {0x2006, " "},
    {0x2007, " "},  {0x2008, " "},   {0x2009, " "},  {0x200A, " "},  {0x200B, ""},
    {0x200C, ""},   {0x200D, ""},    {0x200E, ""},   {0x200F, ""},   {0x2010, "-"},
    {0x2011, "-"},  {0x2012, "-"},   {0x2013, "-"},  {0x2014, "-"},  {0x2015, "-"},
    {0x2018, "'"},  {0x2019, "'"},   {0x201A, "'"},  {0x201B, "'"},  {0x201C, "\""},
    {0x201D, "\""}, {0x201E, "\""},  {0x201F, "\""}, {0x2022, "*"},  {0x2026, "..."},
    {0x202F, " "},  {0x2032, "'"},   {0x2033, "\""}, {0x2039, "<"},  {0x203A, ">"},
    {0x2060, ""},   {0x20AC, "EUR"}, {0x2122, "TM"}, {0x2212, "-"},  {0x3000, " "},
    {0xFEFF, ""},
};

// Combining accents (U+0300 to U+0308, U+030A, U+0327) on a base letter:
// the precomposed Latin-1 letter, found by the accent's column.
struct CCompose {
    char chBase;
    // The order must match the numbers AccentColumn returns; 0 marks a pair without a composed
    // letter. The values are code points, not page bytes: U+0178 becomes byte 0x9F in
    // windows-1252.
    unsigned short rgnComposed[7];  // grave, acute, circumflex, tilde, diaeresis, ring, cedilla
};
const CCompose kCompose[] = {
    {'A', {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0}},
    {'a', {0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0}},
    {'E', {0xC8, 0xC9, 0xCA, 0, 0xCB, 0, 0}},
    {'e', {0xE8, 0xE9, 0xEA, 0, 0xEB, 0, 0}},
    {'I', {0xCC, 0xCD, 0xCE, 0, 0xCF, 0, 0}},
    {'i', {0xEC, 0xED, 0xEE, 0, 0xEF, 0, 0}},
    {'O', {0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0, 0}},
    {'o', {0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0, 0}},
    {'U', {0xD9, 0xDA, 0xDB, 0, 0xDC, 0, 0}},
    {'u', {0xF9, 0xFA, 0xFB, 0, 0xFC, 0, 0}},
    {'Y', {0, 0xDD, 0, 0, 0x178, 0, 0}},
    {'y', {0, 0xFD, 0, 0, 0xFF, 0, 0}},
    {'N', {0, 0, 0, 0xD1, 0, 0, 0}},
    {'n', {0, 0, 0, 0xF1, 0, 0, 0}},
    {'C', {0, 0, 0, 0, 0, 0, 0xC7}},
    {'c', {0, 0, 0, 0, 0, 0, 0xE7}},
};

int AccentColumn(unsigned int nCode) {
    switch (nCode) {
        case 0x0300:
            return 0;
        case 0x0301:
            return 1;
        case 0x0302:
            return 2;
        case 0x0303:
            return 3;
        case 0x0308:
            return 4;
        case 0x030A:
            return 5;
        case 0x0327:
            return 6;
        default:
            return -1;
    }
}

// Wider than AccentColumn on purpose of coverage: U+0304 is combining but has no column, so
// Utf8ToAnsi drops it and counts a change.
bool IsCombining(unsigned int nCode) {
    return (nCode >= 0x0300 && nCode <= 0x036F) || (nCode >= 0x1AB0 && nCode <= 0x1AFF) ||
           (nCode >= 0x20D0 && nCode <= 0x20FF);
}

}  // namespace

// The result points to a literal or to static storage, so the caller must not free it. Each letter
// has its own slot, so a later call for another code leaves an earlier result intact.
const char* ClosestAscii(unsigned int nCode) {
    static char s_achLetter[0x180 - 0xC0][2];
    if (nCode >= 0xC0 && nCode < 0x180) {
        const char ch = nCode < 0x100 ? kLatin1Base[nCode - 0xC0] : kLatinExtABase[nCode - 0x100];
        // A '*' falls through to kClosest: U+00C6 is found there as "AE", while U+00F7 is not
        // listed and gives null.
        if (ch != '*') {
            char* psz = s_achLetter[nCode - 0xC0];
            psz[0] = ch;
            psz[1] = '\0';
            return psz;
        }
    }
    if (nCode >= 0xFF01 && nCode <= 0xFF5E) {
        static char s_achWide[0x5E][2];
        char* psz = s_achWide[nCode - 0xFF01];
        // Full-width forms run parallel to ASCII from '!': U+FF21 gives 0x20 + 0x21 = 0x41, 'A'.
        psz[0] = static_cast<char>(nCode - 0xFF01 + 0x21);
        psz[1] = '\0';
        return psz;
    }
    for (const CClosest& entry : kClosest) {
        if (entry.nCode == nCode) {
            return entry.pszText;
        }
    }
    return nullptr;
}

int Utf8ToAnsi(const char* pch, size_t nLength, std::string& strOut) {
    strOut.clear();
    strOut.reserve(nLength);
    int nChanged = 0;
    if (IsUtf8AnsiPage()) {
        // The page holds every character: only bytes that are no UTF-8 change,
        // each read as windows-1252.
        if (IsValidUtf8(pch, nLength)) {
            strOut.assign(pch, nLength);
            return 0;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(pch);
        size_t i = 0;
        while (i < nLength) {
            unsigned int nCode = 0;
            const size_t nBytes = DecodeUtf8(p + i, p + nLength, nCode);
            // A length of 0 marks a byte that starts no valid sequence. Only that one byte is
            // consumed, so decoding picks up again at the next: a lone 0xE9 becomes the two bytes
            // C3 A9 and counts as one change.
            if (nBytes == 0) {
                std::string strByte;
                Windows1252ToUtf8(pch + i, 1, strByte);
                strOut += strByte;
                ++nChanged;
                ++i;
            } else {
                strOut.append(pch + i, nBytes);
                i += nBytes;
            }
        }
        return nChanged;
    }
    size_t i = 0;
    while (i < nLength) {
        const unsigned char c = static_cast<unsigned char>(pch[i]);
        if (c < 0x80) {
            strOut.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        unsigned int nCode = 0;
        const auto* p = reinterpret_cast<const unsigned char*>(pch);
        size_t nBytes = DecodeUtf8(p + i, p + nLength, nCode);
        if (nBytes == 0) {
            // Not UTF-8 here: the byte is read as windows-1252.
            nCode = c;
            // Byte 0x80 becomes U+20AC. A byte the table marks 0, such as 0x81, keeps its own
            // number as code point, as do those from 0xA0 up.
            if (c >= 0x80 && c <= 0x9F && kCp1252High[c - 0x80] != 0) {
                nCode = kCp1252High[c - 0x80];
            }
            nBytes = 1;
        }
        i += static_cast<size_t>(nBytes);
        // Must come before the page lookup below: an accent the page lacks has no entry in
        // kClosest and would leave a '?' after its letter.
        if (IsCombining(nCode)) {
            // Composed with the letter before it when the page has the result.
            const int nColumn = AccentColumn(nCode);
            bool bComposed = false;
            if (nColumn >= 0 && !strOut.empty()) {
                const char chBase = strOut.back();
                for (const CCompose& entry : kCompose) {
                    const unsigned int nComposed = entry.rgnComposed[nColumn];
                    // In windows-1252, 'e' followed by U+0301 finds 0xE9, which replaces the 'e'.
                    // A second accent then finds no base letter and is dropped.
                    if (entry.chBase == chBase && nComposed != 0) {
                        std::string strComposed;
                        // Written to a scratch string first, so that the letter in strOut stays as
                        // it is when the page lacks the composed one.
                        if (AppendAnsiCharacter(nComposed, strComposed)) {
                            strOut.back() = strComposed[0];
                            strOut.append(strComposed, 1, std::string::npos);
                            bComposed = true;
                        }
                        break;
                    }
                }
            }
            // A combined letter is no change; a dropped accent is one.
            nChanged += bComposed ? 0 : 1;
            continue;
        }
        if (AppendAnsiCharacter(nCode, strOut)) {
            continue;
        }
        // Counted even when the closest text is empty, since the character is lost from the
        // output. The failed append left nothing behind, so the replacement stands alone.
        ++nChanged;
        const char* pszClosest = ClosestAscii(nCode);
        strOut += pszClosest != nullptr ? pszClosest : "?";
    }
    return nChanged;
}

int Utf16ToUtf8(const char* pch, size_t nLength, bool bBigEndian, std::string& strOut) {
    strOut.clear();
    strOut.reserve(nLength);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pch);
    int nRepairs = 0;
    auto Unit = [&](size_t i) -> unsigned int {
        return bBigEndian ? (p[i] << 8) | p[i + 1] : (p[i + 1] << 8) | p[i];
    };
    size_t i = 0;
    for (; i + 1 < nLength; i += 2) {
        unsigned int nCode = Unit(i);
        // The low half needs two more bytes, hence i + 3. D83D DE00 gives 0x10000 + 0xF400 + 0x200
        // = U+1F600, and i moves past the second unit as well.
        if (nCode >= 0xD800 && nCode <= 0xDBFF && i + 3 < nLength) {
            const unsigned int nLow = Unit(i + 2);
            if (nLow >= 0xDC00 && nLow <= 0xDFFF) {
                nCode = 0x10000 + ((nCode - 0xD800) << 10) + (nLow - 0xDC00);
                i += 2;
            }
        }
        // A joined pair is above 0xFFFF by now, so what is still in this range is a half without
        // its partner. Only that unit is replaced; the one after it is read on its own.
        if (nCode >= 0xD800 && nCode <= 0xDFFF) {
            nCode = 0xFFFD;
            ++nRepairs;
        }
        AppendUtf8(strOut, nCode);
    }
    // The loop takes whole units, so a byte is left here only when nLength is odd.
    if (i < nLength) {
        ++nRepairs;
    }
    return nRepairs;
}
