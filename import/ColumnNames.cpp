#include "import/ColumnNames.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/AddressTable.h"
#include "import/ColumnNameTable.h"
#include "import/GetImportFields.h"
#include "import/LabelledCustomFields.h"
#include "import/RecordColumns.h"
#include "import/RecordKinds.h"
#include "platform/base/AnsiFromUtf8.h"
#include "platform/base/CodePage.h"
#include "platform/base/TextConvert.h"
#include "platform/text/Charsets.h"
#include "platform/text/UnicodeCase.h"
#include "textio/CharSet.h"

namespace {

std::string Normalise(const std::string& strText) {
    // ICU folds the case and takes the accents off; what remains is kept
    // to letters.
    std::string strUtf8;
    MatchingFormUtf8(strText.data(), strText.size(), strUtf8);
    std::string strOut;
    strOut.reserve(strUtf8.size());
    size_t i = 0;
    while (i < strUtf8.size()) {
        unsigned int nCode = 0;
        const auto* p = reinterpret_cast<const unsigned char*>(strUtf8.data());
        const size_t nBytes = DecodeUtf8(p + i, p + strUtf8.size(), nCode);
        if (nBytes == 0) {
            ++i;
            continue;
        }
        const size_t nStart = i;
        i += static_cast<size_t>(nBytes);
        if (nCode < 0x80) {
            const char ch = static_cast<char>(nCode);
            if (ch >= 'A' && ch <= 'Z') {
                strOut.push_back(static_cast<char>(ch - 'A' + 'a'));
            } else if (ch >= 'a' && ch <= 'z') {
                strOut.push_back(ch);
            }
            continue;
        }
        if (nCode == 0x3000 || (nCode >= 0x2000 && nCode <= 0x206F) || nCode == 0xFEFF ||
            nCode == 0x00A0 || (nCode >= 0x3001 && nCode <= 0x3003) || nCode == 0x30FB) {
            continue;  // spaces and punctuation
        }
        if (const char* pszAscii = ClosestAscii(nCode)) {
            for (const char* p = pszAscii; *p != '\0'; ++p) {
                const char ch = *p;
                if (ch >= 'A' && ch <= 'Z') {
                    strOut.push_back(static_cast<char>(ch - 'A' + 'a'));
                } else if (ch >= 'a' && ch <= 'z') {
                    strOut.push_back(ch);
                }
            }
            continue;
        }
        if (nCode >= 0xFF10 && nCode <= 0xFF19) {
            continue;  // full-width digits
        }
        strOut.append(strUtf8, nStart, static_cast<size_t>(nBytes));
    }
    return strOut;
}

// The set of a file's text that is not UTF-8, while a CColumnNameCharset
// lives; empty for the ANSI page's.
std::string s_strNameCharset;

std::string ToUtf8(const CString& strName, bool bUtf8) {
    const char* pch = strName.GetString();
    const size_t nLength = static_cast<size_t>(strName.GetLength());
    std::string strUtf8;
    if (bUtf8) {
        strUtf8.assign(pch, nLength);
    } else if (!s_strNameCharset.empty()) {
        if (ConvertCharsetToUtf8(s_strNameCharset.c_str(), pch, nLength, strUtf8) < 0) {
            Windows1252ToUtf8(pch, nLength, strUtf8);
        }
    } else if (IsUtf8AnsiPage()) {
        // The file's set is then the box's "Windows (ANSI)": Windows-1252.
        Windows1252ToUtf8(pch, nLength, strUtf8);
    } else if (GetAnsiCodePage() == 932) {
        if (ConvertToUtf8("CP932", pch, nLength, strUtf8) != TextConvertOK) {
            strUtf8.assign(pch, nLength);
        }
    } else {
        Windows1252ToUtf8(pch, nLength, strUtf8);
    }
    return strUtf8;
}

const std::unordered_map<std::string, CColumnMeaning>& NameTable() {
    static const std::unordered_map<std::string, CColumnMeaning> s_table = [] {
        std::unordered_map<std::string, CColumnMeaning> table;
        for (size_t i = 0; i < kColumnNameCount; ++i) {
            const CNameRow& row = kColumnNames[i];
            CColumnMeaning meaning;
            meaning.nTarget = row.nTarget;
            meaning.nGroup = row.nGroup;
            meaning.nPhoneKind = row.nKind;
            meaning.nRank = row.nRank;
            table.emplace(Normalise(row.pszName), meaning);  // the first row of a name wins
        }
        return table;
    }();
    return s_table;
}

// The field index of a single-valued target in the address table, or -1.
int AddressFieldOf(ColumnTarget nTarget) {
    switch (nTarget) {
        case ColLastName:
            return 0;
        case ColLastReading:
            return 1;
        case ColFirstName:
            return 2;
        case ColFirstReading:
            return 3;
        case ColTitle:
            return 4;
        case ColCompany:
            return 5;
        case ColCompanyReading:
            return 6;
        case ColStreet:
            return 12;
        case ColCity:
            return 13;
        case ColState:
            return 14;
        case ColZip:
            return 15;
        case ColCountry:
            return 16;
        case ColNote:
            return 21;
        case ColPrivate:
            return 22;
        case ColCategory:
            return 23;
        default:
            return -1;
    }
}

int MemoFieldOf(ColumnTarget nTarget) {
    switch (nTarget) {
        case ColMemo:
        case ColNote:
            return 0;
        case ColPrivate:
            return 1;
        case ColCategory:
            return 2;
        default:
            return -1;
    }
}

bool IsAddressTarget(ColumnTarget nTarget) {
    return nTarget == ColStreet || nTarget == ColCity || nTarget == ColState || nTarget == ColZip ||
           nTarget == ColCountry;
}

// The table's label for a phone kind without its colon, or the English one.
CString PhoneLabelText(CAddressTable* pTable, int nKind) {
    static const char* const s_rgszKinds[] = {"Work",   "Home", "Fax",   "Other",
                                              "E-Mail", "Main", "Pager", "Mobile"};
    CString strLabel = pTable != nullptr ? pTable->GetPhoneLabel(nKind) : CString();
    const int nColon = strLabel.Find(':');
    if (nColon >= 0) {
        strLabel = strLabel.Left(nColon);
    }
    return strLabel.IsEmpty() ? CString(s_rgszKinds[nKind]) : strLabel;
}

// The words that name a kind of address or phone, in the normal form.
struct CKindWord {
    std::string strKey;
    ColumnGroup nGroup;
};

const std::vector<CKindWord>& KindWords() {
    static const std::vector<CKindWord> s_words = [] {
        static const struct {
            const char* pszWord;
            ColumnGroup nGroup;
        } s_rows[] = {
            {"home", GroupHome},       {"private", GroupHome},       {"personal", GroupHome},
            {"privat", GroupHome},     {"domicile", GroupHome},      {"casa", GroupHome},
            {"particular", GroupHome}, {"abitazione", GroupHome},    {"ab.", GroupHome},
            {"thuis", GroupHome},      {"privé", GroupHome},         {"residencial", GroupHome},
            {"自宅", GroupHome},       {"work", GroupWork},          {"business", GroupWork},
            {"office", GroupWork},     {"geschäftlich", GroupWork},  {"dienstlich", GroupWork},
            {"bureau", GroupWork},     {"professionnel", GroupWork}, {"trabajo", GroupWork},
            {"oficina", GroupWork},    {"ufficio", GroupWork},       {"uff.", GroupWork},
            {"lavoro", GroupWork},     {"werk", GroupWork},          {"zakelijk", GroupWork},
            {"comercial", GroupWork},  {"trabalho", GroupWork},      {"会社", GroupWork},
            {"勤務先", GroupWork},     {"other", GroupOther},        {"weitere", GroupOther},
            {"autre", GroupOther},     {"otro", GroupOther},         {"otra", GroupOther},
            {"altro", GroupOther},     {"altra", GroupOther},        {"ander", GroupOther},
            {"andere", GroupOther},    {"outro", GroupOther},        {"outra", GroupOther},
            {"その他", GroupOther},
        };
        std::vector<CKindWord> words;
        for (const auto& row : s_rows) {
            words.push_back({Normalise(row.pszWord), row.nGroup});
        }
        // The longer word first: "ander" must not take "andere" apart.
        std::stable_sort(words.begin(), words.end(), [](const CKindWord& a, const CKindWord& b) {
            return a.strKey.size() > b.strKey.size();
        });
        return words;
    }();
    return s_words;
}

// The group a kind word names, or -1.
int GroupOfWord(const std::string& strKey) {
    for (const CKindWord& word : KindWords()) {
        if (word.strKey == strKey) {
            return word.nGroup;
        }
    }
    return -1;
}

// A name's kind applied to what the rest of it means: an address part joins
// that address; a phone of no particular kind becomes a home or work phone.
void ApplyGroup(CColumnMeaning& meaning, ColumnGroup nGroup) {
    if (IsAddressTarget(meaning.nTarget)) {
        meaning.nGroup = nGroup;
    } else if (meaning.nTarget == ColPhone && meaning.nPhoneKind == PhoneOther) {
        meaning.nPhoneKind = nGroup == GroupHome   ? PhoneHome
                             : nGroup == GroupWork ? PhoneWork
                                                   : PhoneOther;
    }
}

// strName without its bracketed parts (ASCII or full-width brackets), whose
// text goes to strInside.
std::string WithoutBrackets(const std::string& strName, std::string& strInside) {
    std::string strOut;
    size_t i = 0;
    while (i < strName.size()) {
        const bool bAscii = strName[i] == '(';
        const bool bWide = strName.compare(i, 3, "\xEF\xBC\x88") == 0;  // U+FF08
        if (!bAscii && !bWide) {
            strOut.push_back(strName[i++]);
            continue;
        }
        const size_t nOpen = bAscii ? 1 : 3;
        size_t nClose = strName.find(bAscii ? ")" : "\xEF\xBC\x89", i + nOpen);
        if (nClose == std::string::npos) {
            strOut.append(strName, i, std::string::npos);
            break;
        }
        strInside.append(strName, i + nOpen, nClose - i - nOpen);
        i = nClose + (bAscii ? 1 : 3);
    }
    return strOut;
}

// "Website 1 - Value" names a custom field as "Website 1": the part that
// says which value of a group it is says nothing on a record.
CString CustomLabelOfColumn(const CString& strName) {
    CString strLabel = strName;
    const int nDash = strLabel.Find(" - ");
    if (nDash > 0) {
        CString strTail = strLabel.Mid(nDash + 3);
        strTail.TrimLeft().TrimRight();
        if (strTail.CompareNoCase("Value") == 0) {
            strLabel = strLabel.Left(nDash);
        }
    }
    strLabel.TrimLeft().TrimRight();
    return strLabel;
}

// True when column nColumn names the kind of the value in the next column:
// "E-mail 1 - Type" before "E-mail 1 - Value".
bool IsKindOfNextValue(const CStringArray& header, int nColumn) {
    if (nColumn < 0 || nColumn + 1 >= header.GetSize()) {
        return false;
    }
    const CString& strName = header.GetAt(nColumn);
    const CString& strNext = header.GetAt(nColumn + 1);
    const int nDash = strName.Find(" - ");
    if (nDash <= 0 || strNext.Left(nDash + 3) != strName.Left(nDash + 3)) {
        return false;
    }
    CString strKind = strName.Mid(nDash + 3);
    CString strValue = strNext.Mid(nDash + 3);
    strKind.TrimLeft().TrimRight();
    strValue.TrimLeft().TrimRight();
    return (strKind.CompareNoCase("Type") == 0 || strKind.CompareNoCase("Label") == 0) &&
           strValue.CompareNoCase("Value") == 0;
}

// When column nColumn is "P - Type" (or "- Label") and the columns after it
// begin with "P - ", their range [nFrom, nTo); otherwise both stay -1.
void GroupAfterKind(const CStringArray& header, int nColumn, int& nFrom, int& nTo) {
    const CString& strName = header.GetAt(nColumn);
    const int nDash = strName.Find(" - ");
    if (nDash <= 0) {
        return;
    }
    CString strKind = strName.Mid(nDash + 3);
    strKind.TrimLeft().TrimRight();
    if (strKind.CompareNoCase("Type") != 0 && strKind.CompareNoCase("Label") != 0) {
        return;
    }
    const CString strPrefix = strName.Left(nDash + 3);
    int c = nColumn + 1;
    while (c < header.GetSize() && header.GetAt(c).Left(nDash + 3) == strPrefix) {
        ++c;
    }
    if (c > nColumn + 1) {
        nFrom = nColumn + 1;
        nTo = c;
    }
}

// Whether the file gives birthdays in parts ("Birth Year", "Birth Month",
// "Birth Day"), so that "Birth Day" is a day of the month.
bool HasBirthMonthColumn(const CStringArray& header, bool bUtf8) {
    for (int c = 0; c < header.GetSize(); ++c) {
        const std::string strKey = NormaliseColumnName(header.GetAt(c), bUtf8);
        if (strKey == "birthmonth" || strKey == "geburtsmonat") {
            return true;
        }
    }
    return false;
}

// The value of a column that says nothing, as programs fill the column for
// every contact, lower case; empty when there is none.
std::string DefaultValueOfColumn(const std::string& strKey) {
    static const struct {
        const char* pszKey;
        const char* pszValue;
    } s_defaults[] = {
        {"sensitivity", "normal"},
        {"priority", "normal"},
        {"gender", "unspecified"},
        {"private", "false"},
    };
    for (const auto& row : s_defaults) {
        if (strKey == row.pszKey) {
            return row.pszValue;
        }
    }
    return std::string();
}

}  // namespace

CColumnNameCharset::CColumnNameCharset(const CString& strCharset) : m_strBefore(s_strNameCharset) {
    s_strNameCharset.assign(strCharset.GetString(), static_cast<size_t>(strCharset.GetLength()));
}

CColumnNameCharset::~CColumnNameCharset() {
    s_strNameCharset = m_strBefore;
}

std::string ColumnTextToUtf8(const CString& strText, bool bUtf8) {
    return ToUtf8(strText, bUtf8);
}

std::string NormaliseColumnName(const CString& strName, bool bUtf8) {
    return Normalise(ToUtf8(strName, bUtf8));
}

CColumnMeaning LookUpColumnName(const CString& strName, bool bUtf8) {
    const std::string strUtf8 = ToUtf8(strName, bUtf8);
    CColumnMeaning meaning = LookUpNormalisedName(Normalise(strUtf8));
    if (meaning.nTarget != ColUnknown) {
        return meaning;
    }
    // The kind in brackets, wherever it stands: "市町村 (自宅)", "国 (自宅)/地域".
    std::string strInside;
    const std::string strOutside = WithoutBrackets(strUtf8, strInside);
    if (strInside.empty()) {
        return meaning;
    }
    const std::string strInsideKey = Normalise(strInside);
    const int nGroup = GroupOfWord(strInsideKey);
    meaning = LookUpNormalisedName(Normalise(strOutside));
    if (nGroup >= 0) {
        ApplyGroup(meaning, static_cast<ColumnGroup>(nGroup));
    } else if (meaning.nTarget == ColPhone && meaning.nPhoneKind == PhoneOther) {
        // "Telefon (mobil)": the brackets name the phone's kind.
        const CColumnMeaning inside = LookUpNormalisedName(strInsideKey);
        if (inside.nTarget == ColPhone) {
            meaning.nPhoneKind = inside.nPhoneKind;
        }
    }
    return meaning;
}

CColumnMeaning LookUpNormalisedName(const std::string& strKey) {
    if (strKey.empty()) {
        return {};
    }
    const auto& table = NameTable();
    const auto it = table.find(strKey);
    if (it != table.end()) {
        return it->second;
    }
    // A kind word before or after a known name: "emailhome", "homeemail".
    for (const CKindWord& word : KindWords()) {
        const size_t nWord = word.strKey.size();
        if (strKey.size() <= nWord) {
            continue;
        }
        std::string strRest;
        if (strKey.compare(0, nWord, word.strKey) == 0) {
            strRest = strKey.substr(nWord);
        } else if (strKey.compare(strKey.size() - nWord, nWord, word.strKey) == 0) {
            strRest = strKey.substr(0, strKey.size() - nWord);
        } else {
            continue;
        }
        const auto itRest = table.find(strRest);
        if (itRest == table.end() || itRest->second.nGroup != GroupPlain) {
            continue;
        }
        CColumnMeaning meaning = itRest->second;
        if (meaning.nTarget != ColPhone && meaning.nTarget != ColEmail &&
            !IsAddressTarget(meaning.nTarget)) {
            continue;  // "Home" before "Page" is no kind of a home page
        }
        ApplyGroup(meaning, word.nGroup);
        return meaning;
    }
    return {};
}

int PhoneKindOfTypeValue(const CString& strValue, bool bUtf8) {
    static const std::unordered_map<std::string, int> s_types = [] {
        std::unordered_map<std::string, int> types;
        for (size_t i = 0; i < kPhoneTypeValueCount; ++i) {
            const CTypeRow& row = kPhoneTypeValues[i];
            types.emplace(Normalise(row.pszName), row.nKind);
        }
        return types;
    }();
    const std::string strKey = NormaliseColumnName(strValue, bUtf8);
    const auto it = s_types.find(strKey);
    if (it != s_types.end()) {
        return it->second;
    }
    // "Mobile ::: Work" and the like: the first kind named wins.
    const int nSplit = strValue.Find(":::");
    if (nSplit > 0) {
        return PhoneKindOfTypeValue(strValue.Left(nSplit), bUtf8);
    }
    return -1;
}

std::vector<CColumnMatch> ArrangeByColumnNames(CGetImportFields& engine, const CStringArray& header,
                                               CAddressTable* pTable, bool bUtf8) {
    const int nColumns = header.GetSize();
    const bool bAddress = engine.m_appId == AppAddress;
    std::vector<CColumnMeaning> meanings(nColumns);
    std::vector<int> filled(nColumns, 0);  // records with a value in the column
    for (int c = 0; c < nColumns; ++c) {
        meanings[c] = LookUpColumnName(header.GetAt(c), bUtf8);
    }
    for (int r = 0; r < engine.m_records.GetSize(); ++r) {
        const auto* pRecord = static_cast<const CStringArray*>(engine.m_records.GetAt(r));
        for (int c = 0; pRecord != nullptr && c < nColumns && c < pRecord->GetSize(); ++c) {
            filled[c] += pRecord->GetAt(c).IsEmpty() ? 0 : 1;
        }
    }

    // Of the addresses a file holds, the one with the most data.
    int rgnGroupScore[4] = {-1, -1, -1, -1};
    for (int c = 0; c < nColumns; ++c) {
        if (IsAddressTarget(meanings[c].nTarget)) {
            int& nScore = rgnGroupScore[meanings[c].nGroup];
            nScore = std::max(nScore, 0) + filled[c];
        }
    }
    int nGroup = 0;
    for (int g = 1; g < 4; ++g) {
        if (rgnGroupScore[g] > rgnGroupScore[nGroup]) {
            nGroup = g;
        }
    }

    const int nFields = engine.GetFieldCount();
    std::vector<int> fieldColumn(nFields, -1);
    std::vector<int> fieldRank(nFields, 0);
    std::vector<int> columnField(nColumns, -1);
    auto Assign = [&](int nField, int nColumn, int nRank) {
        if (nField < 0 || nField >= nFields) {
            return;
        }
        if (fieldColumn[nField] >= 0 && fieldRank[nField] <= nRank) {
            return;  // an earlier column of the same or a better name keeps it
        }
        if (fieldColumn[nField] >= 0) {
            columnField[fieldColumn[nField]] = -1;
        }
        fieldColumn[nField] = nColumn;
        fieldRank[nField] = nRank;
        columnField[nColumn] = nField;
    };

    struct CPhoneColumn {
        int nColumn;
        int nKind;
        int nTypeColumn;
    };
    std::vector<CPhoneColumn> phones;
    std::vector<int> customs;         // explicit custom columns
    std::vector<int> labelledCustom;  // birthday, web page
    std::vector<int> fullNames;       // whole names, in file order
    for (int c = 0; c < nColumns; ++c) {
        const CColumnMeaning& m = meanings[c];
        if (bAddress) {
            if (IsAddressTarget(m.nTarget) && m.nGroup != nGroup) {
                continue;
            }
            if (m.nTarget == ColPhone || m.nTarget == ColEmail) {
                const int nType = c > 0 && meanings[c - 1].nTarget == ColPhoneType ? c - 1 : -1;
                phones.push_back({c, m.nTarget == ColEmail ? PhoneEMail : m.nPhoneKind, nType});
            } else if (m.nTarget == ColCustom) {
                customs.push_back(c);
            } else if (m.nTarget == ColBirthday && HasBirthMonthColumn(header, bUtf8)) {
                continue;  // "Birth Day" beside "Birth Month": a part, for the note
            } else if (m.nTarget == ColBirthday || m.nTarget == ColWebPage) {
                labelledCustom.push_back(c);
            } else if (m.nTarget == ColFullName) {
                fullNames.push_back(c);
            } else {
                Assign(AddressFieldOf(m.nTarget), c, m.nRank);
            }
        } else {
            Assign(MemoFieldOf(m.nTarget), c, m.nRank);
        }
    }

    int nSplitName = -1;
    if (bAddress && !fullNames.empty() && fieldColumn[0] < 0) {
        // A whole name where no column gives the last name: beside a first
        // name it is the last name ("Name;Vorname"); alone it is split.
        Assign(0, fullNames[0], 0);
        nSplitName = fieldColumn[2] < 0 ? fullNames[0] : -1;
    }

    if (bAddress) {
        // The five phone slots: the columns with the most data, then the
        // slot whose default label is the column's kind, then the first free.
        std::vector<CPhoneColumn> chosen = phones;
        std::stable_sort(chosen.begin(), chosen.end(),
                         [&](const CPhoneColumn& a, const CPhoneColumn& b) {
                             return filled[a.nColumn] > filled[b.nColumn];
                         });
        if (chosen.size() > 5) {
            chosen.resize(5);
        }
        std::sort(chosen.begin(), chosen.end(), [](const CPhoneColumn& a, const CPhoneColumn& b) {
            return a.nColumn < b.nColumn;
        });
        std::vector<int> kinds;
        for (const CPhoneColumn& phone : chosen) {
            kinds.push_back(phone.nKind);
        }
        int rgnSlotColumn[RecPhoneCount];
        PlacePhoneSlots(kinds, rgnSlotColumn);
        for (int s = 0; s < RecPhoneCount; ++s) {
            engine.SetPhoneTypeColumn(s + 1, -1);
            if (rgnSlotColumn[s] < 0) {
                continue;
            }
            const CPhoneColumn& phone = chosen[rgnSlotColumn[s]];
            const int nField = kFirstPhoneField + s;
            Assign(nField, phone.nColumn, 0);
            if (ImportFlds* pField = engine.GetField(nField)) {
                pField->m_strLabel = PhoneLabelText(pTable, phone.nKind);
            }
            engine.SetPhoneTypeColumn(s + 1, phone.nTypeColumn);
        }
        engine.SetPhoneLabelsFromFields();

        // Custom fields: the explicit ones in order, then birthday and web
        // page in the slots left, each named after its column where the
        // slot still carries the table's default label.
        int nSlot = 0;
        for (int c : customs) {
            if (nSlot < RecCustomCount) {
                Assign(kFirstCustomField + nSlot++, c, 0);
            }
        }
        // Birthday and web page by the rule the vCard import keeps BDAY and
        // URL by: a field already named for them, else a free one still
        // carrying its default label, which then takes the column's name.
        CString rgstrLabels[RecCustomCount];
        bool rgbUsed[RecCustomCount] = {};
        for (int n = 1; n <= RecCustomCount; ++n) {
            const ImportFlds* pField = engine.GetField(kFirstCustomField + n - 1);
            rgstrLabels[n - 1] = pField != nullptr ? pField->m_strLabel : CString();
            rgbUsed[n - 1] = n <= nSlot;
        }
        for (int c : labelledCustom) {
            const LabelledKind nKind =
                meanings[c].nTarget == ColBirthday ? LabelledBirthday : LabelledWebsite;
            const int n = ChooseLabelledCustomField(nKind, rgstrLabels, rgbUsed, false);
            if (n == 0) {
                break;
            }
            rgbUsed[n - 1] = true;
            const int nField = kFirstCustomField + n - 1;
            Assign(nField, c, 0);
            ImportFlds* pField = engine.GetField(nField);
            if (pField != nullptr && IsDefaultCustomLabel(pField->m_strLabel, n)) {
                CString strLabel = CustomLabelOfColumn(header.GetAt(c));
                const int nSet = engine.GetSourceCharSet() == CharSetNamed ? CharSetNamed
                                 : bUtf8                                   ? CharSetUTF8
                                                                           : CharSetANSI;
                ConvertFromCharSet(nSet, engine.GetSourceCharSetName(), strLabel, nullptr);
                pField->m_strLabel = strLabel;
                rgstrLabels[n - 1] = strLabel;
            }
        }
    }

    // What each record decides for itself: its phones and its address.
    CNameArrangement plan;
    if (bAddress) {
        // Only phone and address columns have anything to decide per record.
        plan.bActive = !phones.empty() || rgnGroupScore[nGroup] >= 0;
        for (const CPhoneColumn& phone : phones) {
            plan.phones.push_back({phone.nColumn, phone.nKind, phone.nTypeColumn});
        }
        std::vector<int> groups;
        for (int g = 0; g < 4; ++g) {
            if (rgnGroupScore[g] >= 0) {
                groups.push_back(g);
            }
        }
        std::stable_sort(groups.begin(), groups.end(), [&](int a, int b) {
            return (a == nGroup) != (b == nGroup) ? a == nGroup
                                                  : rgnGroupScore[a] > rgnGroupScore[b];
        });
        for (int g : groups) {
            std::array<int, 5> address = {-1, -1, -1, -1, -1};
            std::array<int, 5> ranks = {};
            for (int c = 0; c < nColumns; ++c) {
                const CColumnMeaning& m = meanings[c];
                if (!IsAddressTarget(m.nTarget) || m.nGroup != g) {
                    continue;
                }
                const int k = AddressFieldOf(m.nTarget) - kFirstAddressField;
                if (address[k] < 0 || m.nRank < ranks[k]) {
                    address[k] = c;
                    ranks[k] = m.nRank;
                }
            }
            plan.addresses.push_back(address);
        }
        for (int c = 0; c < nColumns; ++c) {
            if (meanings[c].nTarget == ColBirthday) {
                plan.dateColumns.push_back(c);
            }
        }
        for (int i = 0; i < kPlannedFields; ++i) {
            plan.rgnFieldColumn[i] = fieldColumn[kFirstPhoneField + i];
        }
        plan.nSplitNameColumn = nSplitName;
        // Every other named column keeps its values in the note.
        plan.bKeepRest = true;
        for (int c = 0; c < nColumns; ++c) {
            const CColumnMeaning& m = meanings[c];
            const std::string strKey = NormaliseColumnName(header.GetAt(c), bUtf8);
            if (strKey.empty() || m.nTarget == ColPhoneType || IsKindOfNextValue(header, c)) {
                continue;  // no name, or the kind of the value beside it
            }
            int nType = -1;
            if (m.nTarget == ColPhone || m.nTarget == ColEmail) {
                nType = c > 0 && meanings[c - 1].nTarget == ColPhoneType ? c - 1 : -1;
            }
            if (nType < 0 && IsKindOfNextValue(header, c - 1)) {
                nType = c - 1;
            }
            const bool bWhole = IsAddressTarget(m.nTarget) || m.nTarget == ColFullName ||
                                m.nTarget == ColLastName || m.nTarget == ColFirstName;
            CNoteSource source{c, nType, m.nTarget != ColUnknown, bWhole,
                               DefaultValueOfColumn(strKey)};
            source.bExact = m.nTarget == ColPhone || m.nTarget == ColEmail;
            GroupAfterKind(header, c, source.nGroupFrom, source.nGroupTo);
            plan.notes.push_back(source);
        }
    }
    engine.SetNameArrangement(std::move(plan));

    // Matched fields take their columns; the others are cleared and wait
    // below the file's columns.
    int nSpare = nColumns;
    for (int f = 0; f < nFields; ++f) {
        ImportFlds* pField = engine.GetField(f);
        if (pField == nullptr) {
            continue;
        }
        if (fieldColumn[f] >= 0) {
            pField->m_nSortPosition = fieldColumn[f];
            pField->m_nSkip = 0;
        } else {
            pField->m_nSortPosition = nSpare++;
            pField->m_nSkip = 1;
        }
    }

    std::vector<CColumnMatch> matches;
    for (int c = 0; c < nColumns; ++c) {
        matches.push_back({c, header.GetAt(c), columnField[c]});
    }
    return matches;
}
