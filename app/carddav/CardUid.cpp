/*
 * Walks a card's text once, joining folded lines into one buffer, and returns the value of the
 * first line whose name is UID.
 */
#include "app/carddav/CardUid.h"

std::string CardUid(const std::string& strCard) {
    // Unfolds: a line end followed by a blank continues the line.
    std::string strLine;
    size_t i = 0;
    const size_t n = strCard.size();
    while (i <= n) {
        const bool bEnd = i == n || strCard[i] == '\n' || strCard[i] == '\r';
        if (!bEnd) {
            strLine.push_back(strCard[i++]);
            continue;
        }
        size_t nNext = i;
        if (nNext < n && strCard[nNext] == '\r') {
            ++nNext;
        }
        if (nNext < n && strCard[nNext] == '\n') {
            ++nNext;
        }
        // "UID:ab", a line end and " cd" become "UID:abcd": the line end and a single blank are
        // dropped and the buffer is kept.
        if (nNext < n && (strCard[nNext] == ' ' || strCard[nNext] == '\t')) {
            i = nNext + 1;
            continue;
        }
        // A whole line: [group.]UID[;params]:value
        const size_t nColon = strLine.find(':');
        if (nColon != std::string::npos) {
            std::string strName = strLine.substr(0, strLine.find_first_of(";:"));
            const size_t nDot = strName.rfind('.');
            if (nDot != std::string::npos) {
                strName = strName.substr(nDot + 1);
            }
            if (strName.size() == 3 && (strName[0] | 0x20) == 'u' && (strName[1] | 0x20) == 'i' &&
                (strName[2] | 0x20) == 'd') {
                return strLine.substr(nColon + 1);
            }
        }
        strLine.clear();
        // The loop runs to i == n so that a last line without a line end is still looked at;
        // without this break i would stay at n for good.
        if (i == n) {
            break;
        }
        i = nNext;
    }
    return std::string();
}
