// The contact model of the vCard reader and writer, independent of any table:
// one person or company with names, phones and e-mails, one postal address,
// note, categories, private flag, four labelled custom fields, and the lines
// for the note that stand for properties without a field.
//
// All text is UTF-8 with line breaks as LF; it never holds a CR or a NUL (the
// reader guarantees it, the writer drops CRs). CVCardContact is a plain value.
// ContactFromCard maps a raw card onto it, CardFromContact the other way, so
// that a contact written and read again compares equal. UI thread only.
//
// How properties map:
//   N            last name = family name; first name = given and additional
//                names; prefixes and suffixes become extra lines; its
//                SORT-AS (family, given) fills readings still empty
//   SOUND;X-IRMC-N   the readings of the names (family;given), where
//                X-PHONETIC-* gave none
//   FN           used only when N gives no name: "Last, First", else the last
//                word is the last name; an FN equal to ORG names no person
//   ORG          company = the first unit; further units: extra line; its
//                SORT-AS fills the company's reading when still empty
//   X-PHONETIC-LAST-NAME, X-PHONETIC-FIRST-NAME, X-PHONETIC-ORG   the readings
//   TITLE        title
//   TEL, EMAIL   m_phones in file order; the kind from the TYPE values (fax,
//                then cell, pager, main, work, home; else other), or from an
//                X-ABLabel of the same group when TYPE says nothing; pref
//                (TYPE=pref or PREF=) marks the preferred one; a ferry export
//                adds X-FERRY-SLOT=n (the slot it came from) and X-LABEL=text
//                (a label the kind does not name)
//   ADR          the first with TYPE=pref or PREF=, else the first; street is
//                street, extended address and post-office box on lines of
//                their own; every further ADR: extra line
//   NOTE         note (several are joined by line breaks)
//   CATEGORIES   categories, trimmed, without empty or repeated names
//   CLASS        private when PRIVATE or CONFIDENTIAL
//   X-FERRY-CUSTOM1..4;X-LABEL=label:value   the custom fields
//   X-FERRY-EXTRA:text                       an extra line, verbatim
//   BDAY, URL    the birthday and the web address (the first of each;
//                later ones are extra lines), with X-LABEL and X-FERRY-SLOT
//                as a ferry export writes them
//   VERSION, PRODID, REV, UID, KIND, SORT-STRING, X-ABLABEL and CLIENTPIDMAP
//   carry nothing for the model, nor does LABEL when the card has an ADR;
//   every other property with a value becomes an extra line "Label: text"
//   (binary data: its size; a data: URI its media type and length).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vcard/VCardProperty.h"
#include "vcard/VCardTypes.h"

struct CVCardPhone {
    CVCardPhone() = default;
    CVCardPhone(VCardPhoneKind nKind, std::string strValue)
        : m_nKind(nKind), m_strValue(std::move(strValue)) {}

    VCardPhoneKind m_nKind = VCardKindOther;
    std::string m_strValue;
    int m_nSlot = 0;  // the slot (1 to 5) a ferry export took it from; 0 when unknown
    bool m_bPreferred = false;
    std::string m_strLabel;  // a label its kind does not name; usually empty
    bool operator==(const CVCardPhone&) const = default;
};

struct CVCardAddress {
    std::string m_strStreet;  // may hold line breaks
    std::string m_strCity;
    std::string m_strRegion;
    std::string m_strPostalCode;
    std::string m_strCountry;
    bool IsEmpty() const;
    bool operator==(const CVCardAddress&) const = default;
};

struct CVCardCustom {
    std::string m_strLabel;
    std::string m_strValue;
    bool operator==(const CVCardCustom&) const = default;
};

constexpr int kVCardCustomFields = 4;

// A birthday or a web address: a value that an import keeps in a labelled
// custom field (import/LabelledCustomFields.h).
struct CVCardLabelled {
    std::string m_strValue;
    std::string m_strLabel;  // the custom field's label when not the default one; usually empty
    int m_nSlot = 0;  // the custom field (1 to 4) a ferry export took it from; 0 when unknown
    bool operator==(const CVCardLabelled&) const = default;
};

// The properties a ferry export writes for what other programs have no
// property for: X-FERRY-CUSTOM1 to 4 with the label in X-LABEL, and one
// X-FERRY-EXTRA per extra line.
constexpr char kCustomPrefix[] = "X-FERRY-CUSTOM";
constexpr char kExtraName[] = "X-FERRY-EXTRA";
constexpr char kLabelParam[] = "X-LABEL";
constexpr char kSlotParam[] = "X-FERRY-SLOT";

class CVCardContact {
public:
    std::string m_strLastName;
    std::string m_strFirstName;
    std::string m_strTitle;
    std::string m_strCompany;
    // How the names are read aloud (the phonetic form, as for Japanese names).
    std::string m_strLastNameReading;
    std::string m_strFirstNameReading;
    std::string m_strCompanyReading;
    std::vector<CVCardPhone> m_phones;  // phones and e-mails, in file order
    CVCardAddress m_address;
    std::string m_strNote;
    std::vector<std::string> m_categories;
    bool m_bPrivate = false;
    CVCardCustom m_custom[kVCardCustomFields];
    CVCardLabelled m_birthday;  // BDAY
    CVCardLabelled m_website;   // URL
    // Properties without a field, one line each ("Birthday: 1970-01-01"),
    // for the host to append to the note.
    std::vector<std::string> m_extraLines;

    bool operator==(const CVCardContact&) const = default;
};

// Fills contact (replaced) from the properties of card. Never fails: every
// value the reader accepted has a place. (In ContactFromCard.cpp.)
void ContactFromCard(const CVCard& card, CVCardContact& contact);

// Builds the properties of contact for nVersion (VCardVersion30 or 40) into
// card (replaced), in the writer's fixed order.
void CardFromContact(const CVCardContact& contact, int nVersion, CVCard& card);

// Fills the names of contact from a formatted name (FN, or an LDIF entry's
// cn) when nothing else gave them: "Last, First", else the last word is the
// last name; a formatted name equal to the company names no person and sets
// nothing. (In ContactFromCard.cpp.)
void NamesFromFormatted(const std::string& strFormatted, CVCardContact& contact);

// True when contact holds a person: a name, a company, a phone or e-mail
// address, or part of a postal address (more than blanks).
bool ContactHoldsAPerson(const CVCardContact& contact);
// True when contact holds no value a card of it would carry (blank phones,
// labels without a value and blank lines say nothing).
bool IsEmptyContact(const CVCardContact& contact);

// The TYPE value the writer gives a phone kind, or null for other and e-mail.
const char* PhoneKindType(VCardPhoneKind nKind);
