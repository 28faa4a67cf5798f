// CRecordNote: what of one loaded record goes into its note beside the
// file's own note: the values of named columns that no field took, each a
// line "Column name: value" ("Phone 3 - Value (Mobile): ..." when a column
// beside it names the value's kind).
//
// Left out: an empty value, a value that only says the column's default
// ("Sensitivity: Normal", a birthday of "0/0/00"), a phone number or e-mail
// address that a field already holds as it is, and any other value of four
// bytes or more whose words the record already holds in the fields it took
// (a display name made of the first and last name, a formatted address). The writer tells it,
// record by record, which columns the fields took. It keeps its room from record to record. UI
// thread only.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "import/RecordColumns.h"
#include "platform/base/CString.h"
#include "platform/base/CStringArray.h"

class CRecordNote {
public:
    // Starts a record.
    void Begin(int nColumns);
    // A field took column nColumn, whose value is strValue.
    void Take(int nColumn, const CString& strValue);
    // Whether a field took the column.
    bool IsTaken(int nColumn) const;
    // Appends to lines, for each of the plan's note sources that no field
    // took and that has something to say, its column and its line (in the
    // file's bytes, not converted).
    void Collect(const CNameArrangement& plan, const CStringArray& header,
                 const CStringArray& loaded, std::vector<std::pair<int, CString>>& lines) const;

private:
    // Whether a column of the source's group holds a value no field took.
    bool AnyLeftOver(const CNoteSource& source, const CStringArray& loaded) const;

    std::vector<char> m_taken;
    std::set<std::string> m_words;   // of the values taken, ASCII letters in lower case
    std::set<std::string> m_values;  // the values taken, whole, without surrounding blanks
};

// The words of a value: runs between spaces, line breaks and punctuation,
// ASCII letters in lower case; appended to words.
void ValueWords(const CString& strValue, std::set<std::string>& words);
