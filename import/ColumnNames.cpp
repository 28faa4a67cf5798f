#include "import/ColumnNames.h"

#include <algorithm>
#include <unordered_map>

#include "host/AddressTable.h"
#include "import/ColumnNameTable.h"
#include "import/GetImportFields.h"
#include "import/RecordColumns.h"
#include "import/RecordKinds.h"
#include "platform/base/AnsiFromUtf8.h"
#include "platform/base/CodePage.h"
#include "platform/base/TextConvert.h"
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

std::string ToUtf8(const CString& strName, bool bUtf8) {
    const char* pch = strName.GetString();
    const size_t nLength = static_cast<size_t>(strName.GetLength());
    std::string strUtf8;
    if (bUtf8) {
        strUtf8.assign(pch, nLength);
    } else if (IsUtf8AnsiPage()) {
        strUtf8.assign(pch, nLength);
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

}  // namespace

std::string ColumnTextToUtf8(const CString& strText, bool bUtf8) {
    return ToUtf8(strText, bUtf8);
}

std::string NormaliseColumnName(const CString& strName, bool bUtf8) {
    return Normalise(ToUtf8(strName, bUtf8));
}

CColumnMeaning LookUpColumnName(const CString& strName, bool bUtf8) {
    const std::string strKey = NormaliseColumnName(strName, bUtf8);
    if (strKey.empty()) {
        return {};
    }
    const auto& table = NameTable();
    const auto it = table.find(strKey);
    return it != table.end() ? it->second : CColumnMeaning();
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
            } else if (m.nTarget == ColBirthday || m.nTarget == ColWebPage) {
                labelledCustom.push_back(c);
            } else {
                Assign(AddressFieldOf(m.nTarget), c, m.nRank);
            }
        } else {
            Assign(MemoFieldOf(m.nTarget), c, m.nRank);
        }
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
            engine.m_rgnPhoneTypeColumn[s] = -1;
            if (rgnSlotColumn[s] < 0) {
                continue;
            }
            const CPhoneColumn& phone = chosen[rgnSlotColumn[s]];
            const int nField = kFirstPhoneField + s;
            Assign(nField, phone.nColumn, 0);
            if (ImportFlds* pField = engine.GetField(nField)) {
                pField->m_strLabel = PhoneLabelText(pTable, phone.nKind);
            }
            engine.m_rgnPhoneTypeColumn[s] = phone.nTypeColumn;
        }
        engine.m_bPhoneLabelsFromFields = 1;

        // Custom fields: the explicit ones in order, then birthday and web
        // page in the slots left, each named after its column where the
        // slot still carries the table's default label.
        int nSlot = 0;
        for (int c : customs) {
            if (nSlot < RecCustomCount) {
                Assign(kFirstCustomField + nSlot++, c, 0);
            }
        }
        for (int c : labelledCustom) {
            if (nSlot >= RecCustomCount) {
                break;
            }
            const int nField = kFirstCustomField + nSlot++;
            Assign(nField, c, 0);
            ImportFlds* pField = engine.GetField(nField);
            CString strDefault;
            strDefault.Format("Custom %d", nSlot);
            if (pField != nullptr &&
                (pField->m_strLabel.IsEmpty() || pField->m_strLabel == strDefault)) {
                CString strLabel = header.GetAt(c);
                ConvertToANSI(bUtf8 ? CharSetUTF8 : CharSetANSI, strLabel);
                pField->m_strLabel = strLabel;
            }
        }
    }

    // What each record decides for itself: its phones and its address.
    CNameArrangement& plan = engine.m_names;
    plan = CNameArrangement();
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
    }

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
