/*
 * Judges the first record in stages, each able to settle the answer. One value without the shape
 * of a name refuses the row; enough recognised column names accept it; otherwise some column below
 * must hold data where the first row holds a word. IsNumberLike serves both ends, ruling values
 * out of the first row and counting them in the rows below, so loosening it moves both tests.
 */
#include "import/HeaderRow.h"

#include <algorithm>
#include <set>
#include <string>

#include "import/ColumnNames.h"
#include "platform/base/CStringArray.h"

namespace {

constexpr int kMaxNameLength = 64;
constexpr int kRowsCompared = 50;

bool HasShapeOfName(const CString& strValue) {
    const int nLength = strValue.GetLength();
    if (nLength == 0 || nLength > kMaxNameLength || IsNumberLike(strValue)) {
        return false;
    }
    for (int i = 0; i < nLength; ++i) {
        const char ch = strValue[i];
        if (ch == '@' || ch == '\r' || ch == '\n') {
            return false;
        }
    }
    // A value of spaces alone passes the checks above, so one other character is required.
    bool bText = false;
    for (int i = 0; i < nLength && !bText; ++i) {
        bText = strValue[i] != ' ';
    }
    return bText;
}

bool IsDataLike(const CString& strValue) {
    return strValue.Find('@') >= 0 || IsNumberLike(strValue);
}

}  // namespace

// At least one digit is needed: "12/05" passes, while "", "-" and "12a" do not.
bool IsNumberLike(const CString& strValue) {
    bool bDigit = false;
    for (int i = 0; i < strValue.GetLength(); ++i) {
        const char ch = strValue[i];
        if (ch >= '0' && ch <= '9') {
            bDigit = true;
        } else if (ch != ' ' && ch != '+' && ch != '-' && ch != '(' && ch != ')' && ch != '.' &&
                   ch != '/') {
            return false;
        }
    }
    return bDigit;
}

bool LooksLikeHeaderRow(const CLoadedRecords& records, bool bUtf8) {
    if (records.IsEmpty()) {
        return false;
    }
    // The rows below are given out one at a time: the first is kept apart.
    CStringArray first;
    records.Give(0, first);
    const CStringArray* pFirst = &first;
    if (pFirst->GetSize() == 0) {
        return false;
    }
    const int nColumns = pFirst->GetSize();
    for (int c = 0; c < nColumns; ++c) {
        if (!HasShapeOfName(pFirst->GetAt(c))) {
            return false;
        }
    }
    const int nRows = std::min(records.GetSize() - 1, kRowsCompared);
    int nKnown = 0;
    std::set<std::string> names;
    for (int c = 0; c < nColumns; ++c) {
        const CString& strValue = pFirst->GetAt(c);
        // Inserted before the skip below so that unknown names count too; raw bytes are compared,
        // so "Name" and "name" are distinct.
        names.insert(std::string(strValue.GetString(), strValue.GetLength()));
        if (LookUpColumnName(strValue, bUtf8).nTarget == ColUnknown) {
            continue;
        }
        // A name that the rows below repeat in its column ("Name1" over
        // "Name2", once digits are ignored) is data, not a column's name.
        const std::string strKey = NormaliseColumnName(strValue, bUtf8);
        bool bRepeated = false;
        for (int r = 1; r <= nRows && !bRepeated; ++r) {
            const auto* pRecord = static_cast<const CStringArray*>(records.GetAt(r));
            bRepeated = pRecord != nullptr && c < pRecord->GetSize() &&
                        NormaliseColumnName(pRecord->GetAt(c), bUtf8) == strKey;
        }
        nKnown += bRepeated ? 0 : 1;
    }
    // Half rounds up: of 5 columns, 3 must be known, since 2 * 2 < 5.
    if (nKnown * 2 >= nColumns) {
        return true;
    }
    const bool bDistinct = static_cast<int>(names.size()) == nColumns;
    if (nKnown == 0 && (!bDistinct || nColumns < 2)) {
        return false;
    }
    // With no rows below, the loop's final test would be 0 >= 0 and accept the record.
    if (nRows < 1) {
        return false;
    }
    // One column is enough. Null and short records still count in nRows, so they weigh against a
    // column: of 5 rows, 3 must be data-like.
    for (int c = 0; c < nColumns; ++c) {
        int nDataLike = 0;
        for (int r = 1; r <= nRows; ++r) {
            const auto* pRecord = static_cast<const CStringArray*>(records.GetAt(r));
            if (pRecord != nullptr && c < pRecord->GetSize() && IsDataLike(pRecord->GetAt(c))) {
                ++nDataLike;
            }
        }
        if (nDataLike * 2 >= nRows) {
            return true;
        }
    }
    return false;
}
