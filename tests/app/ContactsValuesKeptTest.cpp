// Every file of the contacts corpus (tests/data/contacts/), whatever its
// separator, imported with no option but its name: each non-empty value of
// a column with a name is kept in its own record, in a field, as a label or
// category, or in the note labelled by its column; and a named file's
// records have their names in the name fields.
//
// The files are read here by a small reader of this test's own, so that a
// fault of the import's reader does not hide itself.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/base/AnsiFromUtf8.h"
#include "platform/base/AnsiText.h"
#include "platform/base/CodePage.h"
#include "platform/base/TextConvert.h"
#include "tests/app/FerryRunner.h"

namespace {

using FerryValuesKeptTest = CFerryTest;

using Rows = std::vector<std::vector<std::string>>;

std::string Corpus(const std::string& strName) {
    return std::string(FERRY_SOURCE_DIR) + "/tests/data/contacts/" + strName;
}

// The separator each file uses, as its writer wrote it.
char SeparatorOf(const std::string& strName) {
    if (strName == "spreadsheet-semicolon-de.csv") {
        return ';';
    }
    if (strName == "address-book-tab.csv") {
        return '\t';
    }
    if (strName == "phone-list-pipe.csv") {
        return '|';
    }
    return ',';
}

// The code page the file's names need.
const char* CodePageOf(const std::string& strName) {
    return strName.find("-ja") != std::string::npos || strName == "name-only.csv" ? "932" : "1252";
}

// Quoted fields, doubled quotes, line breaks inside quotes, blank lines.
Rows ReadDelimited(std::string strBytes, char chSeparator) {
    if (strBytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        strBytes.erase(0, 3);
    }
    Rows rows;
    std::vector<std::string> row;
    std::string strField;
    bool bQuoted = false;
    bool bAny = false;
    for (size_t i = 0; i < strBytes.size(); ++i) {
        const char ch = strBytes[i];
        if (bQuoted) {
            if (ch == '"' && i + 1 < strBytes.size() && strBytes[i + 1] == '"') {
                strField += '"';
                ++i;
            } else if (ch == '"') {
                bQuoted = false;
            } else {
                strField += ch;
            }
        } else if (ch == '"') {
            bQuoted = true;
            bAny = true;
        } else if (ch == chSeparator) {
            row.push_back(strField);
            strField.clear();
            bAny = true;
        } else if (ch == '\r' || ch == '\n') {
            if (bAny || !strField.empty()) {
                row.push_back(strField);
                rows.push_back(row);
            }
            row.clear();
            strField.clear();
            bAny = false;
        } else {
            strField += ch;
            bAny = true;
        }
    }
    if (bAny || !strField.empty()) {
        row.push_back(strField);
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> SplitAt(const std::string& str, char ch) {
    std::vector<std::string> parts;
    size_t nStart = 0;
    for (size_t i = 0; i <= str.size(); ++i) {
        if (i == str.size() || str[i] == ch) {
            parts.push_back(str.substr(nStart, i - nStart));
            nStart = i + 1;
        }
    }
    return parts;
}

// A value as the listing shows it: in the code page, line breaks as CR LF
// written \r\n, without the spaces around it.
std::string AsListed(std::string strValue, bool bUtf8) {
    while (!strValue.empty() && strValue.front() == ' ') {
        strValue.erase(0, 1);
    }
    while (!strValue.empty() && strValue.back() == ' ') {
        strValue.pop_back();
    }
    if (bUtf8) {
        std::string strAnsi;
        Utf8ToAnsi(strValue.data(), strValue.size(), strAnsi);
        strValue = strAnsi;
    }
    // The listing prints what the page kept, in UTF-8.
    std::string strListed;
    AnsiTextToUtf8(strValue.data(), strValue.size(), strListed);
    strValue = strListed;
    std::string strOut;
    for (size_t i = 0; i < strValue.size(); ++i) {
        const char ch = strValue[i];
        if (ch == '\r' && i + 1 < strValue.size() && strValue[i + 1] == '\n') {
            continue;
        }
        if (ch == '\r' || ch == '\n') {
            strOut += "\\r\\n";
        } else if (ch == '\t') {
            strOut += "\\t";
        } else if (ch == '\\') {
            strOut += "\\\\";
        } else {
            strOut += ch;
        }
    }
    return strOut;
}

std::set<std::string> Words(std::string str) {
    for (size_t nAt = str.find("\\r\\n"); nAt != std::string::npos; nAt = str.find("\\r\\n")) {
        str.replace(nAt, 4, " ");  // a line break as listed
    }
    std::set<std::string> words;
    std::string strWord;
    for (char ch : str + " ") {
        if (std::string(" \t\r\n,;:()/\"'<>[]-").find(ch) != std::string::npos) {
            if (!strWord.empty()) {
                words.insert(strWord);
            }
            strWord.clear();
        } else {
            strWord += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
        }
    }
    return words;
}

bool EndsWith(const std::string& str, const std::string& strEnd) {
    return str.size() >= strEnd.size() &&
           str.compare(str.size() - strEnd.size(), strEnd.size(), strEnd) == 0;
}

// Whether the listed record holds the value of the named column.
bool IsKept(const std::vector<std::string>& listed, const std::string& strNote,
            const std::string& strColumn, const std::string& strValue) {
    for (std::string strCell : listed) {
        if (EndsWith(strCell, ":")) {
            strCell.pop_back();  // a phone label
        }
        if (strCell == strValue) {
            return true;
        }
    }
    if (strNote.compare(0, strValue.size(), strValue) == 0) {
        return true;  // the file's own note, before the lines the import added
    }
    if (strNote.find(strColumn) != std::string::npos &&
        strNote.find(": " + strValue) != std::string::npos) {
        return true;  // "Column: value" or "Column (kind): value"
    }
    // A category column's names: the record's category, or kept in the
    // note by the category rule ("* myContacts" says nothing and is left out).
    std::vector<std::string> names;
    for (std::string strPart : SplitAt(strValue, ';')) {
        for (size_t nAt = strPart.find(":::"); nAt != std::string::npos;
             nAt = strPart.find(":::")) {
            names.push_back(strPart.substr(0, nAt));
            strPart.erase(0, nAt + 3);
        }
        names.push_back(strPart);
    }
    bool bNamesHeld = true;
    for (std::string strName : names) {
        while (!strName.empty() && strName.front() == ' ') {
            strName.erase(0, 1);
        }
        while (!strName.empty() && strName.back() == ' ') {
            strName.pop_back();
        }
        if (strName == "* myContacts") {
            continue;
        }
        if (strName.compare(0, 2, "* ") == 0) {
            strName.erase(0, 2);
        }
        const bool bInNote = strNote.find("Categories: ") != std::string::npos &&
                             strNote.find(strName) != std::string::npos;
        bNamesHeld = bNamesHeld && (listed[1] == strName || bInNote);
    }
    if (bNamesHeld) {
        return true;
    }
    // The record holds every word of it: a display name made of the first
    // and last name, a formatted address, a whole name split in two.
    std::set<std::string> held;
    for (const std::string& strCell : listed) {
        for (const std::string& strWord : Words(strCell)) {
            held.insert(strWord);
        }
    }
    const std::set<std::string> words = Words(strValue);
    return !words.empty() && std::all_of(words.begin(), words.end(),
                                         [&](const std::string& w) { return held.count(w) != 0; });
}

// A column that says which kind the value beside it is ("E-mail 1 - Type",
// "Phone 1 - Type"): the value's label or its line in the note says it.
bool IsKindColumn(const std::string& strName) {
    return EndsWith(strName, " - Type") || EndsWith(strName, " - Label");
}

// Values that only say their column's default, left out on purpose.
bool SaysNothing(const std::string& strValue) {
    return strValue == "0/0/00" || strValue == "SMTP" || strValue == "Normal" ||
           strValue == "Unspecified";
}

std::vector<std::string> CorpusFiles() {
    std::vector<std::string> files;
    DIR* pDir = opendir(Corpus("").c_str());
    EXPECT_NE(pDir, nullptr);
    while (pDir != nullptr) {
        const dirent* pEntry = readdir(pDir);
        if (pEntry == nullptr) {
            break;
        }
        const std::string strName = pEntry->d_name;
        if (EndsWith(strName, ".csv")) {
            files.push_back(strName);
        }
    }
    if (pDir != nullptr) {
        closedir(pDir);
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(FerryValuesKeptTest, EveryValueOfANamedColumnIsKeptInItsRecord) {
    const std::vector<std::string> files = CorpusFiles();
    ASSERT_GE(files.size(), 21u);
    int nValues = 0;
    for (const std::string& strName : files) {
        SCOPED_TRACE(strName);
        const std::map<std::string, std::string> env = {
            {"FERRY_ANSI_CODEPAGE", CodePageOf(strName)}};
        const std::string strDb = Path(strName + ".db");
        const CRunResult imported = Run({"--db", strDb, "import", Corpus(strName)}, "", env);
        ASSERT_EQ(imported.nStatus, 0) << imported.strErr;
        const CRunResult listing = Run({"--db", strDb, "list", "--tsv"}, "", env);
        ASSERT_EQ(listing.nStatus, 0) << listing.strErr;
        Rows listed;
        for (const std::string& strLine : SplitAt(listing.strOut, '\n')) {
            if (!strLine.empty()) {
                listed.push_back(SplitAt(strLine, '\t'));
            }
        }
        ASSERT_FALSE(listed.empty());
        std::map<std::string, size_t> heading;
        for (size_t k = 0; k < listed[0].size(); ++k) {
            heading[listed[0][k]] = k;
        }
        std::map<std::string, const std::vector<std::string>*> byId;
        for (size_t r = 1; r < listed.size(); ++r) {
            byId[listed[r][heading["Id"]]] = &listed[r];
        }

        const UINT nPage = static_cast<UINT>(std::stoi(CodePageOf(strName)));
        ASSERT_TRUE(SetCodePagePair(nPage, nPage == 932 ? 932 : 850));
        std::string strBytes = ReadFile(Corpus(strName));
        if (strBytes.compare(0, 2, "\xFF\xFE") == 0 || strBytes.compare(0, 2, "\xFE\xFF") == 0) {
            std::string strUtf8;
            Utf16ToUtf8(strBytes.data() + 2, strBytes.size() - 2, strBytes[0] == '\xFE', strUtf8);
            strBytes = strUtf8;
        }
        const bool bUtf8 = IsValidUtf8(strBytes.data(), strBytes.size());
        const Rows rows = ReadDelimited(strBytes, SeparatorOf(strName));
        const bool bHeader =
            imported.strOut.find("The first record holds column names") != std::string::npos;
        ASSERT_EQ(byId.size(), rows.size() - (bHeader ? 1 : 0));
        if (!bHeader) {
            continue;  // no column has a name; the columns go by position
        }
        const std::vector<std::string>& header = rows[0];
        for (size_t r = 1; r < rows.size(); ++r) {
            const auto* pListed = byId[std::to_string(r)];
            ASSERT_NE(pListed, nullptr) << "record " << r;
            const std::vector<std::string>& record = *pListed;
            EXPECT_FALSE(record[heading["Last Name"]].empty() &&
                         record[heading["First Name"]].empty())
                << "record " << r << " has no name";
            const std::string& strNote = record[heading["Note"]];
            for (size_t c = 0; c < rows[r].size() && c < header.size(); ++c) {
                const std::string strValue = AsListed(rows[r][c], bUtf8);
                if (strValue.empty() || header[c].empty() || IsKindColumn(header[c]) ||
                    SaysNothing(strValue)) {
                    continue;
                }
                ++nValues;
                EXPECT_TRUE(IsKept(record, strNote, AsListed(header[c], bUtf8), strValue))
                    << "record " << r << ", column " << c + 1 << " \"" << header[c] << "\": \""
                    << strValue << "\"";
            }
        }
    }
    ResetCodePagePairForTesting();
    EXPECT_GT(nValues, 300);
}

}  // namespace
