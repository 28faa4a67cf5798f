/*
 * Turns a contact into the ordered property list of a 3.0 or 4.0 card, and decides whether a
 * contact holds a person or any value at all. CardFromContact builds every property through
 * MakeProperty, with text values passed through Escaped or AppendEscaped first, and hangs
 * version-dependent parameters on it before moving it into the card. IsEmptyContact builds on
 * ContactHoldsAPerson and adds the fields that do not identify anyone. These two tests take a
 * field of blanks for nothing, whereas CardFromContact and CVCardAddress::IsEmpty look only at
 * length, so a field of blanks is still written. Nothing is kept between calls.
 */
#include "vcard/VCardContact.h"

namespace {

// Puts the separator only between two non-empty texts: "Ann" and "Lee" with " " give "Ann Lee",
// while an empty first text gives "Lee" without a leading blank.
void AppendLine(std::string& strText, const std::string& strLine, const char* pszSeparator) {
    if (strLine.empty()) {
        return;
    }
    if (!strText.empty()) {
        strText += pszSeparator;
    }
    strText += strLine;
}

// Stores strValue as it is, so the caller must have escaped it already.
CVCardProperty MakeProperty(const char* pszName, std::string strValue) {
    CVCardProperty prop;
    prop.m_strName = pszName;
    prop.m_strValue = std::move(strValue);
    return prop;
}

std::string Escaped(const std::string& strText) {
    std::string strOut;
    AppendEscaped(strOut, strText);
    return strOut;
}

// True when str holds more than blanks.
bool HasText(const std::string& str) {
    return str.find_first_not_of(" \t\n") != std::string::npos;
}

}  // namespace

bool CVCardAddress::IsEmpty() const {
    return m_strStreet.empty() && m_strCity.empty() && m_strRegion.empty() &&
           m_strPostalCode.empty() && m_strCountry.empty();
}

bool ContactHoldsAPerson(const CVCardContact& contact) {
    const CVCardAddress& a = contact.m_address;
    // A title, a reading, a note or a category does not count here: none of them says who the
    // contact is.
    bool bPerson = HasText(contact.m_strLastName) || HasText(contact.m_strFirstName) ||
                   HasText(contact.m_strCompany) || HasText(a.m_strStreet) ||
                   HasText(a.m_strCity) || HasText(a.m_strRegion) || HasText(a.m_strPostalCode) ||
                   HasText(a.m_strCountry);
    for (const CVCardPhone& phone : contact.m_phones) {
        bPerson = bPerson || HasText(phone.m_strValue);
    }
    return bPerson;
}

bool IsEmptyContact(const CVCardContact& contact) {
    // Categories and the private flag count by mere presence, without a look at their text. Phones
    // and the address are covered by ContactHoldsAPerson.
    bool bEmpty = !ContactHoldsAPerson(contact) && !HasText(contact.m_strTitle) &&
                  !HasText(contact.m_strLastNameReading) &&
                  !HasText(contact.m_strFirstNameReading) &&
                  !HasText(contact.m_strCompanyReading) && !HasText(contact.m_strNote) &&
                  contact.m_categories.empty() && !contact.m_bPrivate &&
                  !HasText(contact.m_birthday.m_strValue) && !HasText(contact.m_website.m_strValue);
    for (const CVCardCustom& custom : contact.m_custom) {
        // Only the value is tested, so a custom field with just a label leaves the contact empty.
        bEmpty = bEmpty && !HasText(custom.m_strValue);
    }
    for (const std::string& strLine : contact.m_extraLines) {
        bEmpty = bEmpty && !HasText(strLine);
    }
    return bEmpty;
}

const char* PhoneKindType(VCardPhoneKind nKind) {
    switch (nKind) {
        case VCardKindWork:
            return "work";
        case VCardKindHome:
            return "home";
        case VCardKindFax:
            return "fax";
        case VCardKindMobile:
            return "cell";
        case VCardKindPager:
            return "pager";
        case VCardKindMain:
            return "main";
        // Other and e-mail end here; the null tells CardFromContact to add no kind to TYPE.
        default:
            return nullptr;
    }
}

void CardFromContact(const CVCardContact& contact, int nVersion, CVCard& card) {
    card = CVCard();
    card.m_nVersion = nVersion;
    auto& props = card.m_properties;
    // VERSION goes first because 4.0 requires it directly after BEGIN. Every nVersion other than
    // VCardVersion40 is written as "3.0".
    props.push_back(MakeProperty("VERSION", nVersion == VCardVersion40 ? "4.0" : "3.0"));
    props.push_back(MakeProperty("PRODID", "-//Ferry//Ferry vCard 1.0//EN"));
    // Each name is escaped on its own before the joining semicolons are added, so these remain the
    // separators. The last three parts (additional names, prefixes, suffixes) stay empty:
    // "Lee;Ann;;;".
    props.push_back(MakeProperty(
        "N", Escaped(contact.m_strLastName) + ";" + Escaped(contact.m_strFirstName) + ";;;"));
    std::string strFormatted = contact.m_strFirstName;
    AppendLine(strFormatted, contact.m_strLastName, " ");
    // FN is mandatory in both versions, so a contact without a name shows its company. The reader
    // takes an FN equal to ORG for no person, so the company does not come back as a name. With no
    // company either, FN is written empty.
    if (strFormatted.empty()) {
        strFormatted = contact.m_strCompany;
    }
    props.push_back(MakeProperty("FN", Escaped(strFormatted)));
    if (!contact.m_strLastNameReading.empty()) {
        props.push_back(
            MakeProperty("X-PHONETIC-LAST-NAME", Escaped(contact.m_strLastNameReading)));
    }
    if (!contact.m_strFirstNameReading.empty()) {
        props.push_back(
            MakeProperty("X-PHONETIC-FIRST-NAME", Escaped(contact.m_strFirstNameReading)));
    }
    if (!contact.m_strCompany.empty()) {
        props.push_back(MakeProperty("ORG", Escaped(contact.m_strCompany)));
    }
    if (!contact.m_strCompanyReading.empty()) {
        props.push_back(MakeProperty("X-PHONETIC-ORG", Escaped(contact.m_strCompanyReading)));
    }
    if (!contact.m_strTitle.empty()) {
        props.push_back(MakeProperty("TITLE", Escaped(contact.m_strTitle)));
    }
    for (const CVCardPhone& phone : contact.m_phones) {
        const bool bEmail = phone.m_nKind == VCardKindEmail;
        // The kind picks the property name; the parameters below follow in a fixed order. A
        // preferred mobile number gets TYPE=cell,pref in 3.0, but VALUE=text, TYPE=cell and PREF=1
        // in 4.0.
        CVCardProperty prop = MakeProperty(bEmail ? "EMAIL" : "TEL", Escaped(phone.m_strValue));
        std::vector<std::string> types;
        if (bEmail && nVersion != VCardVersion40) {
            types.push_back("internet");
        }
        if (!bEmail && nVersion == VCardVersion40) {
            // A 4.0 TEL is a tel: URI unless it says otherwise; numbers as
            // people type them are text.
            prop.m_params.push_back({"VALUE", {"text"}});
        }
        if (const char* pszType = bEmail ? nullptr : PhoneKindType(phone.m_nKind)) {
            types.push_back(pszType);
        }
        // 4.0 says which is preferred with PREF; 3.0 with a TYPE value.
        if (phone.m_bPreferred && nVersion != VCardVersion40) {
            types.push_back("pref");
        }
        // With no kind and no 3.0 mark the list is empty, and TYPE is left out rather than written
        // without a value.
        if (!types.empty()) {
            prop.m_params.push_back({"TYPE", types});
        }
        if (phone.m_bPreferred && nVersion == VCardVersion40) {
            prop.m_params.push_back({"PREF", {"1"}});
        }
        if (phone.m_nSlot > 0) {
            prop.m_params.push_back({kSlotParam, {std::to_string(phone.m_nSlot)}});
        }
        if (!phone.m_strLabel.empty()) {
            // The label is a parameter value and goes in as it is, not through Escaped, which
            // serves property values.
            prop.m_params.push_back({kLabelParam, {phone.m_strLabel}});
        }
        props.push_back(std::move(prop));
    }
    if (!contact.m_address.IsEmpty()) {
        const CVCardAddress& address = contact.m_address;
        // The two empty parts in front are the post-office box and the extended address. The model
        // keeps both inside the street, so the whole street, line breaks included, goes into the
        // third part.
        props.push_back(MakeProperty(
            "ADR", ";;" + Escaped(address.m_strStreet) + ";" + Escaped(address.m_strCity) + ";" +
                       Escaped(address.m_strRegion) + ";" + Escaped(address.m_strPostalCode) + ";" +
                       Escaped(address.m_strCountry)));
    }
    const struct {
        const char* pszName;
        // A reference into contact, not a copy; the table lives no longer than this call.
        const CVCardLabelled& value;
    } labelled[] = {{"BDAY", contact.m_birthday}, {"URL", contact.m_website}};
    for (const auto& entry : labelled) {
        if (entry.value.m_strValue.empty()) {
            continue;
        }
        CVCardProperty prop = MakeProperty(entry.pszName, Escaped(entry.value.m_strValue));
        // Digits, "-", "T", ":", "Z" and "+" are the characters taken for a date or time, so
        // "1970-01-01" passes without VALUE. This tests characters only, not whether the date
        // exists.
        if (nVersion == VCardVersion40 && std::string(entry.pszName) == "BDAY" &&
            entry.value.m_strValue.find_first_not_of("0123456789-T:Z+") != std::string::npos) {
            prop.m_params.push_back({"VALUE", {"text"}});  // "1 April" is no 4.0 date
        }
        if (entry.value.m_nSlot > 0) {
            prop.m_params.push_back({kSlotParam, {std::to_string(entry.value.m_nSlot)}});
        }
        if (!entry.value.m_strLabel.empty()) {
            prop.m_params.push_back({kLabelParam, {entry.value.m_strLabel}});
        }
        props.push_back(std::move(prop));
    }
    if (!contact.m_strNote.empty()) {
        props.push_back(MakeProperty("NOTE", Escaped(contact.m_strNote)));
    }
    if (!contact.m_categories.empty()) {
        std::string strValue;
        for (size_t i = 0; i < contact.m_categories.size(); ++i) {
            if (i > 0) {
                strValue.push_back(',');
            }
            // Each category is escaped before it is joined, so a comma inside a name stays
            // distinct from the bare comma between two names.
            AppendEscaped(strValue, contact.m_categories[i]);
        }
        props.push_back(MakeProperty("CATEGORIES", strValue));
    }
    if (contact.m_bPrivate) {
        props.push_back(MakeProperty("CLASS", "PRIVATE"));
    }
    for (int i = 0; i < kVCardCustomFields; ++i) {
        const CVCardCustom& custom = contact.m_custom[i];
        // A field with only a label is still written, so that the label survives a round trip.
        if (custom.m_strLabel.empty() && custom.m_strValue.empty()) {
            continue;
        }
        // The number comes from the position, not from a count of the fields written: if only the
        // first and third are filled, the names end in 1 and 3, and each value returns to its own
        // field.
        std::string strName = kCustomPrefix + std::to_string(i + 1);
        CVCardProperty prop = MakeProperty(strName.c_str(), Escaped(custom.m_strValue));
        if (!custom.m_strLabel.empty()) {
            prop.m_params.push_back({kLabelParam, {custom.m_strLabel}});
        }
        props.push_back(std::move(prop));
    }
    for (const std::string& strLine : contact.m_extraLines) {
        props.push_back(MakeProperty(kExtraName, Escaped(strLine)));
    }
}
