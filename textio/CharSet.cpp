// Character-set conversion of imported text.
#include "textio/CharSet.h"

#include <string>

#include "platform/base/AnsiFromUtf8.h"
#include "platform/base/CodePage.h"
#include "platform/base/TextConvert.h"
#include "platform/text/Charsets.h"

// Not a standard Macintosh mapping: this is the module's own table, and files
// imported before depend on it as it is.
const unsigned char MacToAnsiTable[128] = {
    0x41, 0xC5, 0xC7, 0xC8, 0xD1, 0xF6, 0xDC, 0xE1,  // 80
    0xE0, 0xE2, 0xE4, 0xE3, 0xE5, 0xE7, 0xE9, 0xE8,  // 88
    0xEA, 0xEB, 0xED, 0xEC, 0xEE, 0xEF, 0xF1, 0xF3,  // 90
    0xF2, 0xF4, 0xF6, 0xF5, 0xFA, 0xF9, 0xFB, 0xFC,  // 98
    0x86, 0xB0, 0xA2, 0xA3, 0xA7, 0x95, 0xB6, 0xDF,  // A0
    0xAE, 0xA9, 0x99, 0xB4, 0xA8, 0xA0, 0xC6, 0xD8,  // A8
    0xA0, 0xB1, 0xA0, 0xA0, 0xA5, 0xB5, 0xA0, 0xA0,  // B0
    0xA0, 0xA0, 0xA0, 0xAA, 0xBA, 0xA0, 0xE6, 0xF8,  // B8
    0xBF, 0xA1, 0xAC, 0xA0, 0x83, 0xA0, 0xA0, 0xAB,  // C0
    0xBB, 0x85, 0xA0, 0xC0, 0xC3, 0xD5, 0x8C, 0x9C,  // C8
    0x96, 0x97, 0x93, 0x94, 0x92, 0x91, 0xF7, 0xA0,  // D0
    0xFF, 0x9F, 0x86, 0x86, 0x86, 0x86, 0x86, 0x86,  // D8
    0x86, 0x86, 0x86, 0x86, 0x86, 0x86, 0x86, 0x86,  // E0
    0x86, 0x86, 0x86, 0x86, 0x86, 0x86, 0x86, 0x86,  // E8
    0x86, 0x86, 0x86, 0x86, 0x86, 0x86, 0x86, 0x86,  // F0
    0x86, 0x86, 0x86, 0x86, 0x86, 0x86, 0x86, 0x86,  // F8
};

// For callers that need no count of changed characters; the result is 0, or 1 for a set that is
// not known here.
int ConvertToANSI(int nCharSet, CString& strText) {
    return ConvertToANSICounting(nCharSet, strText, nullptr);
}

bool IsAsciiText(const CString& strText) {
    // Read as unsigned, since where char is signed a byte of 0x80 or more would be negative and
    // pass for ASCII. The loop goes by the stored length, so a NUL inside the text does not end
    // it.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(strText.GetString());
    const int nLength = strText.GetLength();
    for (int i = 0; i < nLength; ++i) {
        if (p[i] >= 0x80) {
            return false;
        }
    }
    return true;
}

// True where the conversion puts one byte in the place of one byte. Under a UTF-8 ANSI page a byte
// of 0x80 or more can become several, so no set qualifies there.
bool ConversionKeepsLength(int nCharSet) {
    return !IsUtf8AnsiPage() &&
           (nCharSet == CharSetANSI || nCharSet == CharSetDOS || nCharSet == CharSetMac);
}

namespace {

// Text of a named set into the ANSI page, by way of UTF-8. Returns the
// number of characters that did not come through as they were.
int ConvertNamed(const char* pszName, CString& strText) {
    std::string strUtf8;
    int nChanged = ConvertCharsetToUtf8(pszName, strText.GetString(),
                                        static_cast<size_t>(strText.GetLength()), strUtf8);
    if (nChanged < 0) {
        return 0;  // unknown: the caller checked the name; nothing to do
    }
    // With a UTF-8 ANSI page the text is already in its final form, and a second conversion is not
    // needed.
    if (IsUtf8AnsiPage()) {
        strText = CString(strUtf8.data(), static_cast<int>(strUtf8.size()));
        return nChanged;
    }
    std::string strOut;
    // Adds the losses of the second step to those of the first: 1 on the way to UTF-8 and 2 on the
    // way to the page give 3.
    nChanged += Utf8ToAnsi(strUtf8.data(), strUtf8.size(), strOut);
    strText = CString(strOut.data(), static_cast<int>(strOut.size()));
    return nChanged;
}

}  // namespace

// Returns 0 when the set is known and 1 when it is not, in which case strText is left alone.
// Changed characters are no failure; they are reported through pnChanged, which may be null and is
// set to 0 first so that early returns leave a valid count.
int ConvertFromCharSet(int nCharSet, const char* pszName, CString& strText, int* pnChanged) {
    if (pnChanged != nullptr) {
        *pnChanged = 0;
    }
    if (nCharSet == CharSetNamed) {
        // The name is checked here because ConvertNamed reports an unknown one as 0 changes, which
        // would look like success.
        if (pszName == nullptr || StandardCharsetName(pszName).empty()) {
            return 1;
        }
        if (!IsAsciiText(strText)) {
            const int nChanged = ConvertNamed(pszName, strText);
            if (pnChanged != nullptr) {
                *pnChanged = nChanged;
            }
        }
        return 0;
    }
    return ConvertToANSICounting(nCharSet, strText, pnChanged);
}

int ConvertToANSICounting(int nCharSet, CString& strText, int* pnChanged) {
    if (pnChanged != nullptr) {
        *pnChanged = 0;
    }
    // With a UTF-8 page these two sets are handled here and never reach the switch; DOS and UTF-8
    // text still do.
    if (IsUtf8AnsiPage() && (nCharSet == CharSetANSI || nCharSet == CharSetMac)) {
        // The combo box's sets name the file's bytes: Windows-1252 and Mac
        // Roman, which under UTF-8 become their characters.
        if (!IsAsciiText(strText)) {
            std::string strOut;
            if (nCharSet == CharSetANSI) {
                Windows1252ToUtf8(strText.GetString(), static_cast<size_t>(strText.GetLength()),
                                  strOut);
            } else {
                ConvertCharsetToUtf8("macintosh", strText.GetString(),
                                     static_cast<size_t>(strText.GetLength()), strOut);
            }
            strText = CString(strOut.data(), static_cast<int>(strOut.size()));
        }
        return 0;
    }
    switch (nCharSet) {
        case CharSetUTF8: {
            // ASCII bytes are the same in UTF-8 and in the ANSI page, so such text needs no new
            // string.
            if (IsAsciiText(strText)) {
                return 0;
            }
            std::string strOut;
            const int nChanged =
                Utf8ToAnsi(strText.GetString(), static_cast<size_t>(strText.GetLength()), strOut);
            strText = CString(strOut.data(), static_cast<int>(strOut.size()));
            if (pnChanged != nullptr) {
                *pnChanged = nChanged;
            }
            return 0;
        }
        // The text is in the ANSI page already.
        case CharSetANSI:
            return 0;
        case CharSetDOS:
            strText.OemToAnsi();
            return 0;
        // Replaces bytes in place, so the length stays the same, as ConversionKeepsLength
        // promises. MacToAnsiTable covers the upper half alone: byte 0x8A takes entry 10, and
        // bytes below 0x80 stay. Under a UTF-8 page the "macintosh" set above is used instead of
        // this table.
        case CharSetMac: {
            int nLength = strText.GetLength();
            for (int i = 0; i < nLength; ++i) {
                unsigned char c = static_cast<unsigned char>(strText[i]);
                if (c >= 0x80) {
                    strText.SetAt(i, static_cast<char>(MacToAnsiTable[c - 0x80]));
                }
            }
            return 0;
        }
        // Other values, CharSetNamed among them, leave the text unchanged; a named set needs its
        // name and goes through ConvertFromCharSet.
        default:
            return 1;
    }
}
