// Generated address records with every field filled, for the vCard round
// trips and the import benchmark: names, readings, title and company with the
// characters a vCard must escape (comma, semicolon, backslash, colon) and
// letters of the ANSI code page (Windows-1252 bytes), five phones under labels
// and a display phone that vary from record to record, an address and a note
// over several lines (CR LF), four custom fields, a category and the private
// flag. The same count gives the same records on every machine.
//
// Header-only. One thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/RecTable.h"

namespace vcardtest {

// The phone labels of the generated set: the defaults, with "Other:" renamed
// to a label that no vCard type names.
inline std::vector<CString> GeneratedPhoneLabels() {
    return {"Work:", "Home:", "Fax:", "Car phone:", "E-Mail:", "Main:", "Pager:", "Mobile:"};
}

// The categories, phone and custom labels the generated records expect of a
// table.
inline void PrepareGeneratedTable(CAddressTable& table) {
    table.SetPhoneLabels(GeneratedPhoneLabels());
    table.GetCategoryManager()->SetCategory(1, "Business");
    table.GetCategoryManager()->SetCategory(2, "Personal");
    table.GetCategoryManager()->SetCategory(3, "Caf\xE9s");
    table.SetCustomLabel(1, "Birthday");
    table.SetCustomLabel(2, "Spouse, name");
    table.SetCustomLabel(3,
                         "Gr\xFC\xDF"
                         "e");
    table.SetCustomLabel(4, "Shoe;size");
}

// Record number n (from 0) of the generated set.
inline AddressData GeneratedRecord(int n) {
    static const char* const s_apszLast[] = {"Smith",
                                             "O'Neil",
                                             "M\xFCller",
                                             "Garc\xED"
                                             "a",
                                             "Nguyen, Jr.",
                                             "Back\\slash",
                                             "Semi;colon"};
    static const char* const s_apszFirst[] = {"Anna", "Jean-Luc", "Fran\xE7ois", "Zo\xEB",
                                              "Mary Ann"};
    uint32_t nState = static_cast<uint32_t>(n) * 2654435761u + 12345u;
    auto next = [&nState](uint32_t nRange) {
        nState = nState * 1103515245u + 12345u;
        return (nState >> 8) % nRange;
    };
    const std::string strN = std::to_string(n);
    AddressData data;
    auto set = [](CString& str, const std::string& strValue) { str = strValue.c_str(); };
    set(data.m_strNameOnly, s_apszLast[n % 7] + std::string(" ") + strN);
    set(data.m_strNameYomi, "yomi " + strN);
    set(data.m_strFirstOnly, s_apszFirst[n % 5]);
    set(data.m_strFirstYomi, "firstyomi:" + strN);
    set(data.m_strTitle, n % 11 == 0 ? " Head of \"Sales\", EMEA " : "Head of \"Sales\", EMEA");
    set(data.m_strCompanyOnly, "Company " + strN + ", Inc.; Ltd \x80 \x93quoted\x94");
    set(data.m_strCompanyYomi, "kanpani " + strN);
    for (int nSlot = 1; nSlot <= RecPhoneCount; ++nSlot) {
        set(data.m_strPhone[nSlot - 1],
            "+1 (555) " + std::to_string(1000 + next(9000)) + " x" + std::to_string(nSlot));
        data.m_nPhoneLabelID[nSlot - 1] = static_cast<long>(next(8));
    }
    data.m_nDisplayPhone = 1 + static_cast<int>(next(5));
    set(data.m_strAddress, strN + " High Street\r\nFlat 2; back door\r\nc/o \"Smith\"");
    set(data.m_strCity, "Springfield");
    set(data.m_strState, "Z\xFCrich");
    set(data.m_strZipCode, std::to_string(10000 + next(90000)));
    set(data.m_strCountry, "Schweiz, Suisse");
    set(data.m_strCustom[0], std::to_string(1 + next(28)) + " May");
    set(data.m_strCustom[1], "Pat, the " + strN + "th");
    set(data.m_strCustom[2], "value \\ with; every: kind, of \xA7 mark");
    set(data.m_strCustom[3], std::to_string(36 + next(12)));
    set(data.m_strNote, "First line of note " + strN +
                            "\r\nsecond, with a comma; a semicolon \\ and a colon:\r\n\r\n"
                            "\x80uro line after an empty one");
    data.m_nCategoryId = static_cast<int>(next(4));
    data.m_bPrivate = next(7) == 0 ? TRUE : FALSE;
    return data;
}

inline void FillGeneratedTable(CAddressTable& table, int nRecords) {
    PrepareGeneratedTable(table);
    for (int n = 0; n < nRecords; ++n) {
        table.AddStored(GeneratedRecord(n));
    }
}

}  // namespace vcardtest
