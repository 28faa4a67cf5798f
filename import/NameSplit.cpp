/*
 * Splits a one-line personal name into last and first name. SplitWholeName takes the first rule
 * that fits: a comma, a single word, East Asian script, then Western order, where the last name is
 * grown leftwards from the end of the word list. Each rule works on the output of Words and
 * rebuilds its parts with Join, so runs of spaces in the input come out as one space.
 */
#include "import/NameSplit.h"

#include <string>
#include <vector>

#include "import/ColumnNames.h"
#include "platform/base/TextConvert.h"

namespace {

// Whether the name is written in Chinese, Japanese or Korean characters.
bool IsFamilyNameFirst(const CString& strName, bool bUtf8) {
    // One character from these ranges anywhere in the name decides it. The ideographic space,
    // U+3000, lies below them and does not count.
    const std::string strUtf8 = ColumnTextToUtf8(strName, bUtf8);
    const auto* p = reinterpret_cast<const unsigned char*>(strUtf8.data());
    const auto* pEnd = p + strUtf8.size();
    while (p < pEnd) {
        unsigned int nCode = 0;
        const size_t nBytes = DecodeUtf8(p, pEnd, nCode);
        if (nBytes == 0) {
            // Undecodable bytes are stepped over singly, so the loop still ends and the rest of
            // the name is examined.
            ++p;
            continue;
        }
        if ((nCode >= 0x3040 && nCode <= 0x30FF) || (nCode >= 0x3400 && nCode <= 0x9FFF) ||
            (nCode >= 0xAC00 && nCode <= 0xD7AF) || (nCode >= 0x1100 && nCode <= 0x11FF) ||
            (nCode >= 0xF900 && nCode <= 0xFAFF)) {
            return true;
        }
        p += nBytes;
    }
    return false;
}

// The words of the name: runs of bytes between ASCII spaces and the
// ideographic space (U+3000 in UTF-8, 0x81 0x40 in code page 932).
std::vector<std::string> Words(const CString& strName) {
    std::vector<std::string> words;
    const std::string strText(strName.GetString(), static_cast<size_t>(strName.GetLength()));
    std::string strWord;
    for (size_t i = 0; i < strText.size(); ++i) {
        size_t nSpace = strText[i] == ' ' || strText[i] == '\t' ? 1 : 0;
        if (strText.compare(i, 3, "\xE3\x80\x80") == 0) {
            nSpace = 3;
        }
        if (nSpace == 0) {
            strWord.push_back(strText[i]);
            continue;
        }
        if (!strWord.empty()) {
            words.push_back(strWord);
            strWord.clear();
        }
        // The loop's own ++i adds the last byte of the separator.
        i += nSpace - 1;
    }
    if (!strWord.empty()) {
        words.push_back(strWord);
    }
    return words;
}

std::string Join(const std::vector<std::string>& words, size_t nFrom, size_t nTo) {
    std::string strOut;
    for (size_t i = nFrom; i < nTo; ++i) {
        strOut += (strOut.empty() ? "" : " ") + words[i];
    }
    return strOut;
}

// The comparison is case-sensitive: "van" is a particle, "Van" an ordinary word.
bool IsParticle(const std::string& strWord) {
    static const char* const s_particles[] = {"van", "von", "de",  "da",  "di", "del", "della",
                                              "der", "den", "du",  "la",  "le", "ter", "ten",
                                              "dos", "das", "bin", "ibn", "al", "zu",  "y"};
    for (const char* psz : s_particles) {
        if (strWord == psz) {
            return true;
        }
    }
    return false;
}

bool IsSuffix(const std::string& strWord) {
    static const char* const s_suffixes[] = {"Jr.", "Jr",  "Sr.", "Sr",   "II",   "III",
                                             "IV",  "PhD", "MD",  "Esq.", "jun.", "sen."};
    for (const char* psz : s_suffixes) {
        if (strWord == psz) {
            return true;
        }
    }
    return false;
}

CString ToCString(const std::string& str) {
    CString strOut;
    strOut.Append(str.data(), static_cast<int>(str.size()));
    return strOut;
}

}  // namespace

// strName must not be the same object as either output, because both are emptied before it is
// read.
void SplitWholeName(const CString& strName, bool bUtf8, CString& strLast, CString& strFirst) {
    strLast.Empty();
    strFirst.Empty();
    // The first comma decides and later ones stay in the first name: "Berg, Anna, MD" gives "Berg"
    // and "Anna, MD".
    const int nComma = strName.Find(',');
    if (nComma >= 0) {
        const std::vector<std::string> last = Words(strName.Left(nComma));
        const std::vector<std::string> first = Words(strName.Mid(nComma + 1));
        strLast = ToCString(Join(last, 0, last.size()));
        strFirst = ToCString(Join(first, 0, first.size()));
        return;
    }
    const std::vector<std::string> words = Words(strName);
    if (words.empty()) {
        return;
    }
    if (words.size() == 1) {
        strLast = ToCString(words[0]);
        return;
    }
    if (IsFamilyNameFirst(strName, bUtf8)) {
        strLast = ToCString(words[0]);
        strFirst = ToCString(Join(words, 1, words.size()));
        return;
    }
    // nLast is the index where the last name starts. Both steps stop at 1, so at least one word
    // remains for the first name. "Anna van der Berg Jr." starts at 4, the suffix moves it to 3,
    // "der" and "van" to 1, giving "Anna" and "van der Berg Jr.".
    size_t nLast = words.size() - 1;
    if (IsSuffix(words[nLast]) && nLast > 1) {
        --nLast;
    }
    while (nLast > 1 && IsParticle(words[nLast - 1])) {
        --nLast;
    }
    strFirst = ToCString(Join(words, 0, nLast));
    strLast = ToCString(Join(words, nLast, words.size()));
}
