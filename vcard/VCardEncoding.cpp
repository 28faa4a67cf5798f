/*
 * Converts between raw bytes and the two text encodings of card values, quoted-printable and
 * base64. Both decoders clear their output first and then append to it, so the input must not
 * point into strOut. They stop at the first invalid character and return false, which can leave
 * part of the result behind. The base64 encoder cannot fail and adds to what its output already
 * holds.
 */
#include "vcard/VCardEncoding.h"

namespace {

int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The inverse of kBase64Digits: the value returned is the index of c in that table, so the two
// must change together.
int Base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

const char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

bool DecodeQuotedPrintable(const char* pch, size_t nLength, std::string& strOut) {
    strOut.clear();
    strOut.reserve(nLength);
    for (size_t i = 0; i < nLength; ++i) {
        unsigned char c = static_cast<unsigned char>(pch[i]);
        if (c != '=') {
            strOut.push_back(static_cast<char>(c));
            continue;
        }
        // Looks past blanks without moving i, so that "=" followed only by blanks up to the end
        // counts as a soft break. Blanks with more text after them fail the digit test below.
        size_t nRest = i + 1;
        while (nRest < nLength && (pch[nRest] == ' ' || pch[nRest] == '\t')) {
            ++nRest;
        }
        if (nRest == nLength) {
            return true;  // a soft break (trailing blanks allowed) ends the text
        }
        // Reading i + 1 stays in range, since nRest stopped before the end; only the second digit
        // needs its own check.
        int nHigh = HexValue(static_cast<unsigned char>(pch[i + 1]));
        int nLow = i + 2 < nLength ? HexValue(static_cast<unsigned char>(pch[i + 2])) : -1;
        if (nHigh < 0 || nLow < 0) {
            return false;
        }
        // "=41" gives 4 * 16 + 1 = 65, the letter "A". The loop's own step passes the "=", and the
        // added 2 passes the digits.
        strOut.push_back(static_cast<char>(nHigh * 16 + nLow));
        i += 2;
    }
    return true;
}

bool DecodeBase64(const char* pch, size_t nLength, std::string& strOut) {
    strOut.clear();
    strOut.reserve(nLength / 4 * 3 + 3);
    unsigned int nBits = 0;
    int nHeld = 0;  // characters of the current group
    size_t i = 0;
    for (; i < nLength; ++i) {
        unsigned char c = static_cast<unsigned char>(pch[i]);
        if (IsBlank(c)) {
            continue;
        }
        if (c == '=') {
            break;
        }
        int nValue = Base64Value(c);
        if (nValue < 0) {
            return false;
        }
        // Each character adds 6 bits at the low end, so four make 24 bits, or three bytes: "TWFu"
        // collects 0x4D616E, which is "Man".
        nBits = (nBits << 6) | static_cast<unsigned int>(nValue);
        if (++nHeld == 4) {
            strOut.push_back(static_cast<char>((nBits >> 16) & 0xFF));
            strOut.push_back(static_cast<char>((nBits >> 8) & 0xFF));
            strOut.push_back(static_cast<char>(nBits & 0xFF));
            nBits = 0;
            nHeld = 0;
        }
    }
    // Only padding and blanks may follow the first "=".
    for (; i < nLength; ++i) {
        unsigned char c = static_cast<unsigned char>(pch[i]);
        if (c != '=' && !IsBlank(c)) {
            return false;
        }
    }
    // One leftover character carries 6 bits, too few for a byte.
    if (nHeld == 1) {
        return false;
    }
    // Two characters hold 12 bits: one byte and 4 spare bits, which the shift drops. "TQ==" gives
    // 1232, and 1232 >> 4 is 77, "M". Three hold 18 bits: two bytes and 2 spare bits.
    if (nHeld == 2) {
        strOut.push_back(static_cast<char>((nBits >> 4) & 0xFF));
    } else if (nHeld == 3) {
        strOut.push_back(static_cast<char>((nBits >> 10) & 0xFF));
        strOut.push_back(static_cast<char>((nBits >> 2) & 0xFF));
    }
    return true;
}

void AppendBase64(std::string& strOut, const std::string& strBytes) {
    // Unsigned bytes matter here: a signed byte from 0x80 up would spread its sign over the
    // neighbouring bits. The pointer looks into strBytes, so strOut must be a different string.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(strBytes.data());
    size_t n = strBytes.size();
    size_t i = 0;
    // Written as i + 3 <= n because n - 3 would wrap around for fewer than three bytes.
    for (; i + 3 <= n; i += 3) {
        unsigned int nBits = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        strOut.push_back(kBase64Digits[(nBits >> 18) & 63]);
        strOut.push_back(kBase64Digits[(nBits >> 12) & 63]);
        strOut.push_back(kBase64Digits[(nBits >> 6) & 63]);
        strOut.push_back(kBase64Digits[nBits & 63]);
    }
    // One or two bytes remain. They sit at the top of the 24 bits with zeros below, and "="
    // replaces the digits that carry no data: "M" becomes "TQ==", "Ma" becomes "TWE=".
    if (i < n) {
        unsigned int nBits = p[i] << 16;
        if (i + 1 < n) {
            nBits |= p[i + 1] << 8;
        }
        strOut.push_back(kBase64Digits[(nBits >> 18) & 63]);
        strOut.push_back(kBase64Digits[(nBits >> 12) & 63]);
        strOut.push_back(i + 1 < n ? kBase64Digits[(nBits >> 6) & 63] : '=');
        strOut.push_back('=');
    }
}
