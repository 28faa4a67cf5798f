// What the vCard tests share: a contact described as text, one field to a
// line, so that a table of expected contacts reads like the files beside it
// and a mismatch shows as a text difference; and file helpers.
//
// Header-only. One thread.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "vcard/VCardContact.h"

namespace vcardtest {

// Turns contacts into text that tests can compare, and loads the bytes of files. Describe builds
// the text for one contact and passes each value through Visible, which writes line breaks as \n
// and \r so that a value cannot spill onto a second line; DescribeAll does the same for a list.
// DataPath and ReadBytes stand apart from this: one makes the path of a test data file, the other
// reads any file unchanged.
inline std::string Visible(const std::string& str) {
    std::string strOut;
    for (char ch : str) {
        if (ch == '\n') {
            strOut += "\\n";
        } else if (ch == '\r') {
            strOut += "\\r";
        } else {
            strOut.push_back(ch);
        }
    }
    return strOut;
}

inline const char* KindName(VCardPhoneKind nKind) {
    // Indexed by the value of the kind, so the names must stay in the order of the enum, with
    // email last. A kind added after it shows as "?" until both the list and the check below are
    // extended.
    static const char* const s_apszNames[] = {"work",  "home", "fax",   "mobile",
                                              "pager", "main", "other", "email"};
    return nKind >= 0 && nKind <= VCardKindEmail ? s_apszNames[nKind] : "?";
}

// Every field that is not empty, in a fixed order, one per line.
inline std::string Describe(const CVCardContact& contact) {
    std::string strOut;
    auto line = [&strOut](const std::string& strLabel, const std::string& strValue) {
        strOut += strLabel + ": " + Visible(strValue) + "\n";
    };
    // One filled half is enough for the line, and the bar stays: "Smith" without a first name
    // gives "name: Smith | ".
    if (!contact.m_strLastName.empty() || !contact.m_strFirstName.empty()) {
        line("name", contact.m_strLastName + " | " + contact.m_strFirstName);
    }
    if (!contact.m_strLastNameReading.empty() || !contact.m_strFirstNameReading.empty()) {
        line("reading", contact.m_strLastNameReading + " | " + contact.m_strFirstNameReading);
    }
    if (!contact.m_strTitle.empty()) {
        line("title", contact.m_strTitle);
    }
    if (!contact.m_strCompany.empty()) {
        line("company", contact.m_strCompany);
    }
    if (!contact.m_strCompanyReading.empty()) {
        line("company reading", contact.m_strCompanyReading);
    }
    for (const CVCardPhone& phone : contact.m_phones) {
        // Only kind and value are shown. Slot, preferred mark and label are left out, so a test
        // that cares about those has to compare the phones themselves.
        line(KindName(phone.m_nKind), phone.m_strValue);
    }
    const CVCardAddress& a = contact.m_address;
    if (!a.IsEmpty()) {
        line("adr", a.m_strStreet + " | " + a.m_strCity + " | " + a.m_strRegion + " | " +
                        a.m_strPostalCode + " | " + a.m_strCountry);
    }
    if (!contact.m_strNote.empty()) {
        line("note", contact.m_strNote);
    }
    for (const std::string& strName : contact.m_categories) {
        line("category", strName);
    }
    if (contact.m_bPrivate) {
        strOut += "private\n";
    }
    for (int i = 0; i < kVCardCustomFields; ++i) {
        const CVCardCustom& custom = contact.m_custom[i];
        // Either half is enough, and the number keeps the field's place: the label "Spouse"
        // without a value in the second field gives "custom2: Spouse = ".
        if (!custom.m_strLabel.empty() || !custom.m_strValue.empty()) {
            line("custom" + std::to_string(i + 1), custom.m_strLabel + " = " + custom.m_strValue);
        }
    }
    // The first pair spells out its type so that the second can be a plain braced list; the
    // reference in it avoids copying the fields.
    for (const auto& [pszName, value] :
         {std::pair<const char*, const CVCardLabelled&>("birthday", contact.m_birthday),
          {"website", contact.m_website}}) {
        // A label or slot without a value is not shown. The value "1970-01-01" with the label
        // "Born" and slot 3 gives "birthday: 1970-01-01 (Born) slot 3".
        if (!value.m_strValue.empty()) {
            line(pszName, value.m_strValue +
                              (value.m_strLabel.empty() ? "" : " (" + value.m_strLabel + ")") +
                              (value.m_nSlot > 0 ? " slot " + std::to_string(value.m_nSlot) : ""));
        }
    }
    for (const std::string& strLine : contact.m_extraLines) {
        line("extra", strLine);
    }
    return strOut;
}

// Keeps the order of the contacts, so a contact in the wrong place counts as a mismatch.
inline std::vector<std::string> DescribeAll(const std::vector<CVCardContact>& contacts) {
    std::vector<std::string> out;
    for (const CVCardContact& contact : contacts) {
        out.push_back(Describe(contact));
    }
    return out;
}

inline std::string DataPath(const std::string& strName) {
    // FERRY_SOURCE_DIR is a macro that must be defined when a test using this header is compiled.
    return std::string(FERRY_SOURCE_DIR) + "/tests/data/vcard/" + strName;
}

inline std::string ReadBytes(const std::string& strPath) {
    std::string strOut;
    // Binary mode leaves line ends as they are in the file. A missing file gives an empty string,
    // not an error, so a wrong name shows up only in the checks that follow.
    FILE* pFile = std::fopen(strPath.c_str(), "rb");
    if (pFile == nullptr) {
        return strOut;
    }
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pFile)) > 0) {
        strOut.append(buf, n);
    }
    std::fclose(pFile);
    return strOut;
}

}  // namespace vcardtest
