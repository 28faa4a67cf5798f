/*
 * Counts, for each candidate separator, how many fields the leading records of a text would have,
 * and keeps the separator whose counts agree best. CountFields walks the bytes once per candidate
 * and fills a map from field count to number of records; DetectSeparator reduces that map to a
 * score and compares it with the best so far. Nothing is kept between calls, and no field value is
 * stored, since only the counts matter.
 */
#include "import/SeparatorDetection.h"

#include <map>

namespace {

constexpr int kRecordsLooked = 50;
constexpr char kCandidates[] = {',', ';', '\t', '|'};

inline bool IsLineEnd(char ch) {
    return ch == '\r' || ch == '\n';
}

// The number of fields of each of the first records of the text as the
// field reader reads it with chSeparator.
void CountFields(const char* pch, size_t nLength, bool bComplete, char chSeparator,
                 std::map<int, int>& records) {
    size_t i = 0;
    int nSeen = 0;
    while (i < nLength && nSeen < kRecordsLooked) {
        while (i < nLength && (IsLineEnd(pch[i]) || pch[i] == ' ')) {
            ++i;  // blank lines and the spaces that begin a record
        }
        if (i >= nLength) {
            break;
        }
        int nFields = 0;
        bool bCut = false;
        for (;;) {
            while (i < nLength && pch[i] == ' ') {
                ++i;
            }
            if (i >= nLength) {
                bCut = !bComplete;
                break;
            }
            const char ch = pch[i];
            if (IsLineEnd(ch)) {
                break;
            }
            ++nFields;
            // The count goes up where a field begins, so in "a,,b" the second comma is itself met
            // at a field's start and counts as the empty field: three in all. After "a,b," the
            // line end comes first, which leaves two.
            if (ch == chSeparator) {
                ++i;  // an empty field
                continue;
            }
            if (ch == '"') {
                bool bClosed = false;
                // A doubled quote is stepped over as a pair, and line ends in here belong to the
                // value, so a quoted line break does not split the record.
                for (++i; i < nLength && !bClosed; ++i) {
                    if (pch[i] == '"') {
                        if (i + 1 < nLength && pch[i + 1] == '"') {
                            ++i;
                        } else {
                            bClosed = true;
                        }
                    }
                }
                if (!bClosed) {
                    bCut = !bComplete;
                    break;
                }
            }
            while (i < nLength && pch[i] != chSeparator && !IsLineEnd(pch[i])) {
                ++i;
            }
            if (i >= nLength) {
                bCut = !bComplete;
                break;
            }
            if (pch[i] == chSeparator) {
                ++i;
            }
        }
        if (bCut) {
            break;  // the sample ends inside this record
        }
        ++records[nFields];
        ++nSeen;
    }
}

}  // namespace

char DetectSeparator(const char* pch, size_t nLength, bool bComplete) {
    char chBest = ',';
    int nBestScore = 0;
    int nBestFields = 0;
    for (char chCandidate : kCandidates) {
        std::map<int, int> records;
        CountFields(pch, nLength, bComplete, chCandidate, records);
        int nScore = 0;
        int nFields = 0;
        for (const auto& [nCount, nRecords] : records) {
            if (nCount >= 2 && (nRecords > nScore || (nRecords == nScore && nCount > nFields))) {
                nScore = nRecords;
                nFields = nCount;
            }
        }
        // For the single line "Name;Phone;Note, etc" the comma scores 1 with two fields and the
        // semicolon 1 with three, so the semicolon wins the tie.
        if (nScore > nBestScore || (nScore == nBestScore && nScore > 0 && nFields > nBestFields)) {
            chBest = chCandidate;
            nBestScore = nScore;
            nBestFields = nFields;
        }
    }
    return chBest;
}

const char* SeparatorName(char chSeparator) {
    switch (chSeparator) {
        case ',':
            return "comma";
        case ';':
            return "semicolon";
        case '\t':
            return "tab";
        case '|':
            return "vertical bar";
        default:
            return nullptr;
    }
}
