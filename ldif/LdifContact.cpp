/*
 * Builds LDIF entries in memory from the contact model and from list names. Attributes are
 * appended as the code reaches them, so the order of the calls is the order in the entry, and
 * empty values are dropped on the way. Whatever finds no attribute of its own is collected as text
 * lines while the contact is walked and joined to the note at the very end, which is why the
 * description has to come last.
 */
#include "ldif/LdifContact.h"

namespace {

const char* KindLabel(VCardPhoneKind nKind) {
    switch (nKind) {
        case VCardKindWork:
            return "Work";
        case VCardKindHome:
            return "Home";
        case VCardKindFax:
            return "Fax";
        case VCardKindMobile:
            return "Mobile";
        case VCardKindPager:
            return "Pager";
        case VCardKindMain:
            return "Main";
        case VCardKindEmail:
            return "E-Mail";
        default:
            return "Other";
    }
}

// True when str is nCount digits.
bool AllDigits(const std::string& str, size_t nCount) {
    if (str.size() != nCount) {
        return false;
    }
    for (char ch : str) {
        if (ch < '0' || ch > '9') {
            return false;
        }
    }
    return true;
}

// One address as the parts the entry gave.
void Add(CLdifEntry& entry, const char* pszName, const std::string& strValue) {
    // Callers pass each field unchecked; an empty one simply leaves no attribute behind.
    if (strValue.empty()) {
        return;
    }
    CLdifAttribute attr;
    attr.m_strName = pszName;
    // The key is derived here so that Find works on a built entry as it does on one that was read.
    attr.m_strKey = LdifLower(pszName);
    attr.m_strValue = strValue;
    entry.m_attributes.push_back(std::move(attr));
}

void AddObjectClasses(CLdifEntry& entry, std::initializer_list<const char*> classes) {
    for (const char* pszClass : classes) {
        Add(entry, "objectclass", pszClass);
    }
}

// Splits "1970-01-31", "--01-31", "1970-01", "1970", "19700131" and
// "--0131" into its parts; false for anything else.
bool SplitBirthday(const std::string& strValue, std::string& strYear, std::string& strMonth,
                   std::string& strDay) {
    // The tests below go by exact length, so blanks at the ends must go first. The outputs are
    // cleared before them, which leaves all three empty on failure.
    const std::string str = LdifTrim(strValue);
    strYear.clear();
    strMonth.clear();
    strDay.clear();
    if (AllDigits(str, 4)) {
        strYear = str;
        return true;
    }
    // Only the shape is tested, not the calendar: "19700131" gives 1970, 01 and 31, but "19709999"
    // is split just as readily.
    if (AllDigits(str, 8)) {
        strYear = str.substr(0, 4);
        strMonth = str.substr(4, 2);
        strDay = str.substr(6, 2);
        return true;
    }
    if (str.size() == 6 && str.compare(0, 2, "--") == 0 && AllDigits(str.substr(2), 4)) {
        strMonth = str.substr(2, 2);
        strDay = str.substr(4, 2);
        return true;
    }
    // "1970-01" and "--01-31" are both seven characters long; the second fails the digit test on
    // its first four and goes on to the check below.
    if (str.size() == 7 && AllDigits(str.substr(0, 4), 4) && str[4] == '-' &&
        AllDigits(str.substr(5), 2)) {
        strYear = str.substr(0, 4);
        strMonth = str.substr(5, 2);
        return true;
    }
    const bool bNoYear = str.size() == 7 && str.compare(0, 2, "--") == 0;
    // Offset of the month: 2 in "--01-31" (dash at 4, day at 5) and 5 in "1970-01-31" (dash at 7,
    // day at 8). The length is tested first in the condition, so the indexing after it stays
    // inside the string.
    const size_t nMonth = bNoYear ? 2 : 5;
    if ((bNoYear || (str.size() == 10 && AllDigits(str.substr(0, 4), 4))) &&
        str[nMonth - 1] == '-' && AllDigits(str.substr(nMonth, 2), 2) && str[nMonth + 2] == '-' &&
        AllDigits(str.substr(nMonth + 3), 2)) {
        strYear = bNoYear ? std::string() : str.substr(0, 4);
        strMonth = str.substr(nMonth, 2);
        strDay = str.substr(nMonth + 3, 2);
        return true;
    }
    return false;
}

}  // namespace

std::string CommonNameOf(const CVCardContact& contact) {
    // The trim also removes the joining blank when one of the names is missing, and leaves nothing
    // when both are, which lets the company step in.
    const std::string strName = LdifTrim(contact.m_strFirstName + " " + contact.m_strLastName);
    return !strName.empty() ? strName : LdifTrim(contact.m_strCompany);
}

void EntryFromContact(const CVCardContact& contact, const std::string& strDn, CLdifEntry& entry) {
    entry = CLdifEntry();
    entry.m_strDn = strDn;
    AddObjectClasses(
        entry, {"top", "person", "organizationalPerson", "inetOrgPerson", "mozillaAbPersonAlpha"});
    Add(entry, "givenName", contact.m_strFirstName);
    Add(entry, "sn", contact.m_strLastName);
    Add(entry, "cn", CommonNameOf(contact));

    // Each phone to the attribute of its kind while that one is free; the
    // rest to lines of the description, where an import finds them again.
    const char* rgpszPhone[] = {"telephoneNumber", "homePhone", "facsimiletelephonenumber", "pager",
                                "mobile"};
    // rgpszPhone, rgnKinds and rgstrPhones are read with the same index, so a further kind needs
    // its place in each of them and in the loop bounds.
    const VCardPhoneKind rgnKinds[] = {VCardKindWork, VCardKindHome, VCardKindFax, VCardKindPager,
                                       VCardKindMobile};
    std::string rgstrPhones[5];
    std::string strMail;
    std::string strSecondMail;
    std::vector<std::string> lines;
    for (const CVCardPhone& phone : contact.m_phones) {
        if (phone.m_strValue.empty()) {
            continue;
        }
        std::string* pTarget = nullptr;
        if (phone.m_nKind == VCardKindEmail) {
            // The first address goes to mail, the second to mozillaSecondEmail; from the third on
            // there is no target and the value becomes a description line.
            pTarget = strMail.empty() ? &strMail : strSecondMail.empty() ? &strSecondMail : nullptr;
        }
        // A number with a label of its own takes no attribute, since the attribute could not carry
        // the label; it is written below as "label: number".
        for (int i = 0; i < 5 && phone.m_strLabel.empty(); ++i) {
            if (rgnKinds[i] == phone.m_nKind && rgstrPhones[i].empty()) {
                pTarget = &rgstrPhones[i];
            }
        }
        // A value with a line feed goes to the description even when its attribute is free, and
        // the attribute stays free for the next phone of that kind.
        if (pTarget != nullptr && phone.m_strValue.find('\n') == std::string::npos) {
            *pTarget = phone.m_strValue;
        } else {
            lines.push_back((phone.m_strLabel.empty() ? std::string(KindLabel(phone.m_nKind))
                                                      : phone.m_strLabel) +
                            ": " + phone.m_strValue);
        }
    }
    Add(entry, "mail", strMail);
    Add(entry, "mozillaSecondEmail", strSecondMail);
    for (int i = 0; i < 5; ++i) {
        Add(entry, rgpszPhone[i], rgstrPhones[i]);
    }

    // The street's first line, then the rest as the second street line.
    const CVCardAddress& address = contact.m_address;
    // Without a line feed nBreak is npos and substr takes the whole street. Any further line feeds
    // stay inside the second value.
    const size_t nBreak = address.m_strStreet.find('\n');
    Add(entry, "street", address.m_strStreet.substr(0, nBreak));
    if (nBreak != std::string::npos) {
        Add(entry, "mozillaWorkStreet2", address.m_strStreet.substr(nBreak + 1));
    }
    Add(entry, "l", address.m_strCity);
    Add(entry, "st", address.m_strRegion);
    Add(entry, "postalCode", address.m_strPostalCode);
    Add(entry, "c", address.m_strCountry);
    Add(entry, "title", contact.m_strTitle);
    Add(entry, "o", contact.m_strCompany);
    Add(entry, "mozillaWorkUrl", contact.m_website.m_strValue);
    std::string strYear;
    std::string strMonth;
    std::string strDay;
    // Missing parts are empty and add nothing: "1970-01" gives birthyear and birthmonth only.
    if (SplitBirthday(contact.m_birthday.m_strValue, strYear, strMonth, strDay)) {
        Add(entry, "birthyear", strYear);
        Add(entry, "birthmonth", strMonth);
        Add(entry, "birthday", strDay);
    } else if (!contact.m_birthday.m_strValue.empty()) {
        lines.push_back("Birthday: " + contact.m_birthday.m_strValue);
    }
    static const char* const s_apszCustom[] = {"mozillaCustom1", "mozillaCustom2", "mozillaCustom3",
                                               "mozillaCustom4"};
    // The index is kept, so the third field is mozillaCustom3 even when the first two are empty.
    // s_apszCustom must have a name for each of the kVCardCustomFields fields.
    for (int i = 0; i < kVCardCustomFields; ++i) {
        Add(entry, s_apszCustom[i], contact.m_custom[i].m_strValue);
    }
    std::string strDescription = contact.m_strNote;
    // Added after the leftover phones and birthday, so the contact's own extra lines end the
    // description.
    for (const std::string& strLine : contact.m_extraLines) {
        lines.push_back(strLine);
    }
    for (const std::string& strLine : lines) {
        // The line feed goes between lines only: with an empty note the first line starts the
        // text, and the second one gets the break.
        strDescription += (strDescription.empty() ? "" : "\n") + strLine;
    }
    Add(entry, "description", strDescription);
}

void EntryFromList(const std::string& strName, const std::string& strDn,
                   const std::vector<std::string>& members, CLdifEntry& entry) {
    entry = CLdifEntry();
    entry.m_strDn = strDn;
    AddObjectClasses(entry, {"top", "groupOfNames"});
    Add(entry, "cn", strName);
    // One attribute for each member, in the order given; an empty dn is dropped.
    for (const std::string& strMember : members) {
        Add(entry, "member", strMember);
    }
}
