#include "platform/text/UnicodeCase.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <cstring>

namespace {

// A UTF-8 text as ICU's UTF-16; an ill-formed byte becomes U+FFFD there,
// which callers that must keep it avoid by checking first.
icu::UnicodeString FromUtf8(const char* pch, size_t nLength) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(pch, static_cast<int32_t>(nLength)));
}

// The next code point of a NUL-terminated text, case-folded, or 0x110000 +
// the byte for a byte that opens no well-formed sequence, so that such bytes
// sort after every character, in their own order, and compare exactly.
int32_t NextFolded(const unsigned char*& p, UChar32* pchExtra, int32_t& nExtra) {
    nExtra = 0;
    int32_t i = 0;
    UChar32 c = 0;
    const int32_t nLength = static_cast<int32_t>(strnlen(reinterpret_cast<const char*>(p), 4));
    U8_NEXT(p, i, nLength, c);
    if (c < 0) {
        const int32_t nByte = *p;
        p += 1;
        return 0x110000 + nByte;
    }
    p += i;
    // Full folding may give more than one code point (ß -> ss).
    UChar achIn[2];
    int32_t nIn = 0;
    U16_APPEND_UNSAFE(achIn, nIn, c);
    UChar achOut[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t nOut = u_strFoldCase(achOut, 8, achIn, nIn, U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status) || nOut <= 0) {
        return u_foldCase(c, U_FOLD_CASE_DEFAULT);
    }
    int32_t j = 0;
    UChar32 first = 0;
    U16_NEXT(achOut, j, nOut, first);
    while (j < nOut && nExtra < 3) {
        UChar32 next = 0;
        U16_NEXT(achOut, j, nOut, next);
        pchExtra[nExtra++] = next;
    }
    return first;
}

}  // namespace

int CompareUtf8NoCase(const char* a, const char* b) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a != nullptr ? a : "");
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b != nullptr ? b : "");
    // Pending code points of a folding that gave several.
    UChar32 achP[3], achQ[3];
    int32_t nP = 0, nQ = 0, iP = 0, iQ = 0;
    for (;;) {
        int32_t c1, c2;
        if (iP < nP) {
            c1 = achP[iP++];
        } else if (*p == 0) {
            c1 = 0;
        } else {
            c1 = NextFolded(p, achP, nP);
            iP = 0;
        }
        if (iQ < nQ) {
            c2 = achQ[iQ++];
        } else if (*q == 0) {
            c2 = 0;
        } else {
            c2 = NextFolded(q, achQ, nQ);
            iQ = 0;
        }
        if (c1 != c2) {
            return c1 < c2 ? -1 : 1;
        }
        if (c1 == 0) {
            return 0;
        }
    }
}

void FoldUtf8(const char* pch, size_t nLength, std::string& strOut) {
    strOut.clear();
    FromUtf8(pch, nLength).foldCase(U_FOLD_CASE_DEFAULT).toUTF8String(strOut);
}

void MatchingFormUtf8(const char* pch, size_t nLength, std::string& strOut) {
    strOut.clear();
    bool bAscii = true;
    for (size_t i = 0; i < nLength && bAscii; ++i) {
        bAscii = static_cast<unsigned char>(pch[i]) < 0x80;
    }
    if (bAscii) {
        strOut.assign(pch, nLength);
        for (char& ch : strOut) {
            ch = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
        }
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* pNfkd = icu::Normalizer2::getNFKDInstance(status);
    const icu::Normalizer2* pNfc = icu::Normalizer2::getNFCInstance(status);
    icu::UnicodeString text = FromUtf8(pch, nLength);
    if (U_FAILURE(status)) {
        text.foldCase(U_FOLD_CASE_DEFAULT).toUTF8String(strOut);
        return;
    }
    icu::UnicodeString decomposed = pNfkd->normalize(text, status);
    // Accents go from the alphabets that write them as marks on a letter;
    // a kana's voicing mark or an Indic vowel sign is part of the letter.
    icu::UnicodeString kept;
    UScriptCode base = USCRIPT_COMMON;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        i += U16_LENGTH(c);
        if (u_charType(c) == U_NON_SPACING_MARK &&
            (base == USCRIPT_LATIN || base == USCRIPT_GREEK || base == USCRIPT_CYRILLIC)) {
            continue;
        }
        if (u_charType(c) != U_NON_SPACING_MARK) {
            UErrorCode scriptStatus = U_ZERO_ERROR;
            base = uscript_getScript(c, &scriptStatus);
        }
        kept.append(c);
    }
    icu::UnicodeString composed = pNfc->normalize(kept, status);
    if (U_FAILURE(status)) {
        composed = kept;
    }
    composed.foldCase(U_FOLD_CASE_DEFAULT).toUTF8String(strOut);
}

bool IsLetterOrDigit(unsigned int nCode) {
    return u_isalnum(static_cast<UChar32>(nCode)) != 0;
}
