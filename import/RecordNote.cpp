/*
 * Gathers the values of a record that no field took into labelled lines for its note. Begin clears
 * the state for a new record, then Take must be told of each value a field received, and only then
 * can Collect tell left-over values from repeats. It does so by the columns marked in m_taken, the
 * lower-cased words in m_words and the trimmed whole values in m_values.
 */
#include "import/RecordNote.h"

#include <cstring>

namespace {

constexpr int kShortestWhole = 4;  // shorter values are never taken for repeats

bool IsWordBreak(char ch) {
    return strchr(" \t\r\n,;:()/\"'<>[]-", ch) != nullptr || ch == '\0';
}

// Folds A to Z alone and leaves other bytes as they are; the result serves for comparing, not for
// the note.
std::string Lower(const CString& strValue) {
    std::string str(strValue.GetString(), static_cast<size_t>(strValue.GetLength()));
    for (char& ch : str) {
        if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch - 'A' + 'a');
        }
    }
    return str;
}

}  // namespace

// Adds to words without clearing it, so Take can pool the words of several fields. "Orsi, Ada"
// adds "orsi" and "ada".
void ValueWords(const CString& strValue, std::set<std::string>& words) {
    std::string strWord;
    const std::string str = Lower(strValue);
    for (char ch : str) {
        if (IsWordBreak(ch)) {
            if (!strWord.empty()) {
                words.insert(strWord);
                strWord.clear();
            }
        } else {
            strWord.push_back(ch);
        }
    }
    if (!strWord.empty()) {
        words.insert(strWord);
    }
}

void CRecordNote::Begin(int nColumns) {
    m_taken.assign(static_cast<size_t>(nColumns > 0 ? nColumns : 0), 0);
    m_words.clear();
    m_values.clear();
}

void CRecordNote::Take(int nColumn, const CString& strValue) {
    if (nColumn >= 0 && nColumn < static_cast<int>(m_taken.size())) {
        m_taken[static_cast<size_t>(nColumn)] = 1;
    }
    // Done even when nColumn is out of range: the column is not marked, but the value still counts
    // as held.
    ValueWords(strValue, m_words);
    CString strTrimmed = strValue;
    strTrimmed.TrimLeft().TrimRight();
    m_values.emplace(strTrimmed.GetString(), static_cast<size_t>(strTrimmed.GetLength()));
}

bool CRecordNote::IsTaken(int nColumn) const {
    return nColumn >= 0 && nColumn < static_cast<int>(m_taken.size()) &&
           m_taken[static_cast<size_t>(nColumn)] != 0;
}

// True when some column of the source's group has a value that no field took.
bool CRecordNote::AnyLeftOver(const CNoteSource& source, const CStringArray& loaded) const {
    for (int c = source.nGroupFrom; c < source.nGroupTo && c < loaded.GetSize(); ++c) {
        if (!IsTaken(c) && !loaded.GetAt(c).IsEmpty()) {
            return true;
        }
    }
    return false;
}

void CRecordNote::Collect(const CNameArrangement& plan, const CStringArray& header,
                          const CStringArray& loaded,
                          std::vector<std::pair<int, CString>>& lines) const {
    std::set<std::string> words;
    for (const CNoteSource& source : plan.notes) {
        const int c = source.nColumn;
        // A column beyond the header has no name to label its line with, so it is passed over too.
        if (c >= loaded.GetSize() || c >= header.GetSize() || IsTaken(c)) {
            continue;
        }
        const CString& strValue = loaded.GetAt(c);
        if (strValue.IsEmpty()) {
            continue;
        }
        CString strTrimmed = strValue;
        strTrimmed.TrimLeft().TrimRight();
        // "0/0/00" is one program's date of no date, "SMTP" its kind of
        // every e-mail address.
        if (strTrimmed.IsEmpty() || strTrimmed == "0/0/00" || strTrimmed == "SMTP" ||
            (!source.strDefault.empty() && Lower(strTrimmed) == source.strDefault)) {
            continue;
        }
        if (source.nGroupFrom >= 0 && !AnyLeftOver(source, loaded)) {
            continue;  // the kind of a group whose values the fields all took
        }
        if (source.bExact) {
            if (m_values.count(std::string(strTrimmed.GetString(),
                                           static_cast<size_t>(strTrimmed.GetLength()))) != 0) {
                continue;  // a field has this very number or address
            }
        } else if (strTrimmed.GetLength() >= kShortestWhole) {
            // The words may come from different fields: "Ada Orsi" is a repeat once "Ada" and
            // "Orsi" were taken separately. One word not held keeps the whole value.
            words.clear();
            ValueWords(strTrimmed, words);
            // A value of separators alone has no words and must not pass for held, so it goes into
            // the note.
            bool bHeld = !words.empty();
            for (const std::string& strWord : words) {
                bHeld = bHeld && m_words.count(strWord) != 0;
            }
            if (bHeld) {
                continue;  // the record says it already
            }
        }
        CString strLine = header.GetAt(c);
        strLine.TrimLeft().TrimRight();
        // Header "Phone 3 - Value", kind "Work" and value "555" give "Phone 3 - Value (Work):
        // 555".
        if (source.nTypeColumn >= 0 && source.nTypeColumn < loaded.GetSize()) {
            CString strKind = loaded.GetAt(source.nTypeColumn);
            strKind.TrimLeft().TrimRight();
            if (!strKind.IsEmpty()) {
                strLine += " (" + strKind + ")";
            }
        }
        strLine += ": ";
        strLine += strValue;
        // The column number goes with the line, so the caller can tell which column it came from.
        lines.emplace_back(c, strLine);
    }
}
