/*
 * Moves text between UTF-8 and the current ANSI page, choosing the method by page at each call: a
 * checked copy for UTF-8, iconv for 932, and the windows-1252 rules for any other. Utf8ToAnsiText
 * and AnsiTextToUtf8 work through a whole text, put '?' where a piece fails and report that
 * through their result. AppendAnsiCharacter handles one code point and leaves the replacement to
 * its caller. The 1252 table and the two iconv converters are shared statics built at first use,
 * and a converter carries state during a call, so calls must not overlap.
 */
#include "platform/base/AnsiText.h"

#include <iconv.h>

#include <cerrno>

#include "platform/base/CodePage.h"
#include "platform/base/TextConvert.h"

namespace {

// The code points that 1252's bytes 0x80 to 0x9F stand for.
struct CCp1252High {
    unsigned int m_anCode[32];
    CCp1252High() {
        std::string strUtf8;
        for (int i = 0; i < 32; ++i) {
            const char ch = static_cast<char>(0x80 + i);
            Windows1252ToUtf8(&ch, 1, strUtf8);
            const unsigned char* p = reinterpret_cast<const unsigned char*>(strUtf8.data());
            // Undoes the UTF-8 to get the code point: 0x80 arrives as E2 82 AC and gives 0x2000 |
            // 0x80 | 0x2C = 0x20AC. strUtf8 is reused without clearing, so this counts on each
            // call replacing its content.
            m_anCode[i] = strUtf8.size() == 2
                              ? ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu)
                              : ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
        }
    }
};

const CCp1252High& Cp1252High() {
    static const CCp1252High s_table;
    return s_table;
}

// The byte of 1252 for nCode, or -1 when the page lacks it.
int Cp1252Byte(unsigned int nCode) {
    // Outside 0x80 to 0x9F the page and Unicode share their numbers. The rest is searched: U+2014
    // sits at index 23 and gives 0x97, while U+0085 gives -1 because byte 0x85 stands for U+2026.
    if (nCode < 0x80 || (nCode >= 0xA0 && nCode <= 0xFF)) {
        return static_cast<int>(nCode);
    }
    const CCp1252High& table = Cp1252High();
    for (int i = 0; i < 32; ++i) {
        if (table.m_anCode[i] == nCode) {
            return 0x80 + i;
        }
    }
    return -1;
}

// One iconv converter for the double-byte page, opened at first use.
class CDoubleByteConverter {
public:
    CDoubleByteConverter(const char* pszTo, const char* pszFrom)
        : m_cd(iconv_open(pszTo, pszFrom)) {}
    ~CDoubleByteConverter() {
        // iconv_open reports failure as -1, which is no descriptor to close. Callers test IsOpen
        // before Convert for the same reason.
        if (IsOpen()) {
            iconv_close(m_cd);
        }
    }
    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts one piece; returns false when it could not, and then nothing
    // was appended.
    bool Convert(const char* pch, size_t nLength, std::string& strOut) {
        // Puts the converter back in its initial state, so a piece that failed earlier cannot
        // affect this one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* pIn = const_cast<char*>(pch);
        size_t nIn = nLength;
        const size_t nBefore = strOut.size();
        char achBuffer[1024];
        while (nIn > 0) {
            char* pOut = achBuffer;
            size_t nOut = sizeof achBuffer;
            const size_t nDone = iconv(m_cd, &pIn, &nIn, &pOut, &nOut);
            strOut.append(achBuffer, static_cast<size_t>(pOut - achBuffer));
            // E2BIG only means that achBuffer is full: iconv has advanced pIn and nIn, and the
            // next round goes on from there. Any other error, including a sequence cut short at
            // the end, takes back what this call appended.
            if (nDone == static_cast<size_t>(-1) && errno != E2BIG) {
                strOut.resize(nBefore);
                return false;
            }
        }
        return true;
    }

private:
    iconv_t m_cd;
};

CDoubleByteConverter& ToCp932() {
    static CDoubleByteConverter s_converter("CP932", "UTF-8");
    return s_converter;
}

CDoubleByteConverter& FromCp932() {
    static CDoubleByteConverter s_converter("UTF-8", "CP932");
    return s_converter;
}

}  // namespace

namespace {

// UTF-8 into UTF-8: the well-formed text as it is, each byte that opens no
// sequence as '?'. Returns true when there was none.
bool CopyWellFormedUtf8(const char* pch, size_t nLength, std::string& strOut) {
    strOut.clear();
    if (IsValidUtf8(pch, nLength)) {
        strOut.assign(pch, nLength);
        return true;
    }
    strOut.reserve(nLength);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pch);
    const unsigned char* pEnd = p + nLength;
    while (p < pEnd) {
        unsigned int nCode = 0;
        const size_t nSequence = DecodeUtf8(p, pEnd, nCode);
        if (nSequence == 0) {
            // One '?' for each bad byte, then decoding resumes at the next: 'a', 0xFF, 'b' becomes
            // "a?b".
            strOut.push_back('?');
            ++p;
        } else {
            strOut.append(reinterpret_cast<const char*>(p), nSequence);
            p += nSequence;
        }
    }
    return false;
}

}  // namespace

bool Utf8ToAnsiText(const char* pch, size_t nLength, std::string& strOut) {
    if (IsUtf8AnsiPage()) {
        return CopyWellFormedUtf8(pch, nLength, strOut);
    }
    strOut.clear();
    strOut.reserve(nLength);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pch);
    const unsigned char* pEnd = p + nLength;
    const bool bDoubleByte = GetAnsiCodePage() == 932;
    bool bExact = true;
    while (p < pEnd) {
        if (*p < 0x80) {
            // Most text is ASCII: copy the run at once.
            const unsigned char* pRun = p;
            while (p < pEnd && *p < 0x80) {
                ++p;
            }
            strOut.append(reinterpret_cast<const char*>(pRun), static_cast<size_t>(p - pRun));
            continue;
        }
        unsigned int nCode = 0;
        const size_t nSequence = DecodeUtf8(p, pEnd, nCode);
        if (nSequence == 0) {
            strOut.push_back('?');
            bExact = false;
            ++p;
            continue;
        }
        if (bDoubleByte) {
            // Characters are converted one by one, so one that 932 lacks costs a single '?' and
            // the text around it survives. A converter that did not open turns every non-ASCII
            // character into '?'.
            if (!ToCp932().IsOpen() ||
                !ToCp932().Convert(reinterpret_cast<const char*>(p), nSequence, strOut)) {
                strOut.push_back('?');
                bExact = false;
            }
        } else {
            const int nByte = Cp1252Byte(nCode);
            strOut.push_back(nByte < 0 ? '?' : static_cast<char>(nByte));
            // Once false it stays false. A '?' that was already in the input does not touch it, so
            // the result tells more than a search for '?' would.
            bExact = bExact && nByte >= 0;
        }
        p += nSequence;
    }
    return bExact;
}

bool AppendAnsiCharacter(unsigned int nCode, std::string& strOut) {
    if (nCode < 0x80) {
        strOut.push_back(static_cast<char>(nCode));
        return true;
    }
    if (IsUtf8AnsiPage()) {
        AppendUtf8(strOut, nCode);
        return true;
    }
    if (GetAnsiCodePage() == 932) {
        std::string strChar;
        AppendUtf8(strChar, nCode);
        // Convert takes back its output when it fails, which keeps the promise that nothing is
        // appended on false.
        return ToCp932().IsOpen() && ToCp932().Convert(strChar.data(), strChar.size(), strOut);
    }
    const int nByte = Cp1252Byte(nCode);
    if (nByte < 0) {
        return false;
    }
    strOut.push_back(static_cast<char>(nByte));
    return true;
}

bool AnsiTextToUtf8(const char* pch, size_t nLength, std::string& strOut) {
    if (IsUtf8AnsiPage()) {
        return CopyWellFormedUtf8(pch, nLength, strOut);
    }
    if (GetAnsiCodePage() != 932) {
        Windows1252ToUtf8(pch, nLength, strOut);
        return true;
    }
    strOut.clear();
    // A two-byte kana takes three bytes in UTF-8, hence half as much again. Half-width katakana
    // grow from one byte to three, and then the string simply reallocates.
    strOut.reserve(nLength + nLength / 2);
    bool bExact = true;
    size_t i = 0;
    while (i < nLength) {
        const unsigned char c = static_cast<unsigned char>(pch[i]);
        if (c < 0x80) {
            strOut.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        // A pair must be taken together because its second byte may look like ASCII: 0x83 0x5C is
        // one katakana, not a character and a backslash. A lead byte at the very end goes in
        // alone, fails as incomplete and becomes '?'.
        const size_t nBytes = IsDBCSLeadByte(c) && i + 1 < nLength ? 2 : 1;
        if (!FromCp932().IsOpen() || !FromCp932().Convert(pch + i, nBytes, strOut)) {
            strOut.push_back('?');
            bExact = false;
        }
        i += nBytes;
    }
    return bExact;
}
