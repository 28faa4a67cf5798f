/*
 * Checks how the heading of a column in a contact file is turned into the field it fills. A
 * heading is first reduced to its bare letters, then looked up to give a target, an address group
 * and a phone kind; a separate column that holds a phone's type is read by PhoneKindOfTypeValue.
 * The kinds found in this way are what PlacePhoneSlots takes to share out the five phone slots of
 * a record. The functions are called directly with literal text, mostly UTF-8, and the tests share
 * no state.
 */
#include "import/ColumnNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/RecordColumns.h"

namespace {

TEST(ColumnNamesTest, NamesCompareWithoutCaseSpacesPunctuationDigitsOrAccents) {
    // The hyphen, the spaces and the 2 all go, so numbered headings such as E-mail 2 Address and
    // E-mail 3 Address become the same name.
    EXPECT_EQ(NormaliseColumnName("E-mail 2 Address", false), "emailaddress");
    // \x65 and \x66 are the plain letters e and f. Written as letters right after a hex escape
    // they would be read as more digits of it. The flag says whether the text is UTF-8; the second
    // name is plain ASCII, so both settings must give the same result, with sharp s as ss.
    EXPECT_EQ(NormaliseColumnName("Stra\xC3\x9F\x65 gesch\xC3\xA4\x66tlich", true),
              NormaliseColumnName("STRASSE Geschaftlich", false));
    // Here the flag is false and \xE9 is a single byte for e acute, so accents have to be dropped
    // in text that is not UTF-8 too.
    EXPECT_EQ(NormaliseColumnName("T\xE9l\xE9phone bureau", false), "telephonebureau");
    // Japanese names keep their characters, without the spaces and brackets.
    EXPECT_EQ(NormaliseColumnName("\xE5\xA7\x93 (\xE3\x83\x95)", true), "\xE5\xA7\x93\xE3\x83\x95");
}

// One heading and what it should mean. Home and work go into nGroup for parts of an address but
// into nKind for a phone.
struct NameCase {
    const char* pszName;  // UTF-8, as a program writes it
    ColumnTarget nTarget;
    ColumnGroup nGroup;
    // Compared only for phones and e-mails; the other rows carry PhoneOther to fill the place.
    PhoneKind nKind;
};

TEST(ColumnNamesTest, KnowsTheNamesOfTheCommonProgramsInEachLanguage) {
    // Business Fax is a fax and not a work phone, so the fax word outranks the place. Middle Name
    // gives ColKnownUnused and not ColUnknown: the heading is recognised, but it is kept apart
    // from those that mean nothing here.
    const NameCase cases[] = {
        {"Given Name", ColFirstName, GroupPlain, PhoneOther},
        {"Family Name", ColLastName, GroupPlain, PhoneOther},
        {"Mobile Phone", ColPhone, GroupPlain, PhoneMobile},
        {"Business Fax", ColPhone, GroupPlain, PhoneFax},
        {"E-mail 3 Address", ColEmail, GroupPlain, PhoneEMail},
        {"Home Postal Code", ColZip, GroupHome, PhoneOther},
        {"Business Country/Region", ColCountry, GroupWork, PhoneOther},
        {"Group Membership", ColCategory, GroupPlain, PhoneOther},
        {"Web Page", ColWebPage, GroupPlain, PhoneOther},
        {"Custom 3", ColCustom, GroupPlain, PhoneOther},
        {"Middle Name", ColKnownUnused, GroupPlain, PhoneOther},
        {"Nachname", ColLastName, GroupPlain, PhoneOther},
        {"Telefon gesch\xC3\xA4\x66tlich", ColPhone, GroupPlain, PhoneWork},
        {"Pr\xC3\xA9nom", ColFirstName, GroupPlain, PhoneOther},
        {"T\xC3\xA9l. mobile", ColPhone, GroupPlain, PhoneMobile},
        {"Apellidos", ColLastName, GroupPlain, PhoneOther},
        {"Tel\xC3\xA9\x66ono m\xC3\xB3vil", ColPhone, GroupPlain, PhoneMobile},
        {"Cognome", ColLastName, GroupPlain, PhoneOther},
        {"Cellulare", ColPhone, GroupPlain, PhoneMobile},
        {"Achternaam", ColLastName, GroupPlain, PhoneOther},
        {"Mobiele telefoon", ColPhone, GroupPlain, PhoneMobile},
        {"Sobrenome", ColLastName, GroupPlain, PhoneOther},
        {"Celular", ColPhone, GroupPlain, PhoneMobile},
        {"\xE5\xA7\x93", ColLastName, GroupPlain, PhoneOther},
        {"\xE6\x90\xBA\xE5\xB8\xAF\xE9\x9B\xBB\xE8\xA9\xB1", ColPhone, GroupPlain, PhoneMobile},
    };
    for (const NameCase& c : cases) {
        const CColumnMeaning meaning = LookUpColumnName(c.pszName, true);
        EXPECT_EQ(meaning.nTarget, c.nTarget) << c.pszName;
        EXPECT_EQ(meaning.nGroup, c.nGroup) << c.pszName;
        // For other targets the kind has no meaning, so it is not held to a value.
        if (c.nTarget == ColPhone || c.nTarget == ColEmail) {
            EXPECT_EQ(meaning.nPhoneKind, c.nKind) << c.pszName;
        }
    }
    EXPECT_EQ(LookUpColumnName("Shoe Size", true).nTarget, ColUnknown);
    // An empty heading must not match a table entry by being part of it.
    EXPECT_EQ(LookUpColumnName("", true).nTarget, ColUnknown);
}

// Spellings beyond the table: the kind in brackets, a kind word before or
// after the name, whole names.
TEST(ColumnNamesTest, KindsInBracketsAndKindWordsAreRead) {
    // The same word acts by what it stands with: (privat) makes Telefon a home phone, puts Straße
    // in the home address group, and changes nothing for E-Mail, whose kind stays PhoneEMail.
    // Homepage is a web page although it starts with Home, and Home Shoe Size stays unknown.
    const NameCase cases[] = {
        {"Email Home", ColEmail, GroupPlain, PhoneEMail},
        {"Home Email", ColEmail, GroupPlain, PhoneEMail},
        {"Email Work", ColEmail, GroupPlain, PhoneEMail},
        {"E-mail 2 Address", ColEmail, GroupPlain, PhoneEMail},
        {"E-mail Address 2", ColEmail, GroupPlain, PhoneEMail},
        {"Home Phone 2", ColPhone, GroupPlain, PhoneHome},
        {"Phone Work", ColPhone, GroupPlain, PhoneWork},
        {"Cell", ColPhone, GroupPlain, PhoneMobile},
        {"Handy", ColPhone, GroupPlain, PhoneMobile},
        {"Street Business", ColStreet, GroupWork, PhoneOther},
        {"Telefon (privat)", ColPhone, GroupPlain, PhoneHome},
        {"Telefon (gesch\xC3\xA4\x66tlich)", ColPhone, GroupPlain, PhoneWork},
        {"Telefon (mobil)", ColPhone, GroupPlain, PhoneMobile},
        {"Fax (gesch\xC3\xA4\x66tlich)", ColPhone, GroupPlain, PhoneFax},
        {"E-Mail (privat)", ColEmail, GroupPlain, PhoneEMail},
        {"Stra\xC3\x9F\x65 (privat)", ColStreet, GroupHome, PhoneOther},
        {"PLZ (gesch\xC3\xA4\x66tlich)", ColZip, GroupWork, PhoneOther},
        // 市町村 (自宅), 国 (自宅)/地域, 住所 (会社)
        {"\xE5\xB8\x82\xE7\x94\xBA\xE6\x9D\x91 (\xE8\x87\xAA\xE5\xAE\x85)", ColCity, GroupHome,
         PhoneOther},
        {"\xE5\x9B\xBD (\xE8\x87\xAA\xE5\xAE\x85)/\xE5\x9C\xB0\xE5\x9F\x9F", ColCountry, GroupHome,
         PhoneOther},
        {"\xE4\xBD\x8F\xE6\x89\x80 (\xE4\xBC\x9A\xE7\xA4\xBE)", ColStreet, GroupWork, PhoneOther},
        // 市町村 (自宅) with full-width brackets
        {"\xE5\xB8\x82\xE7\x94\xBA\xE6\x9D\x91\xEF\xBC\x88\xE8\x87\xAA\xE5\xAE\x85\xEF\xBC\x89",
         ColCity, GroupHome, PhoneOther},
        {"Name", ColFullName, GroupPlain, PhoneOther},
        {"Full Name", ColFullName, GroupPlain, PhoneOther},
        {"Display Name", ColFullName, GroupPlain, PhoneOther},
        {"Anzeigename", ColFullName, GroupPlain, PhoneOther},
        {"Nom complet", ColFullName, GroupPlain, PhoneOther},
        // A kind word alone with what is no phone, e-mail or address stays unknown.
        {"Home Shoe Size", ColUnknown, GroupPlain, PhoneOther},
        {"Homepage", ColWebPage, GroupPlain, PhoneOther},
    };
    for (const NameCase& c : cases) {
        const CColumnMeaning meaning = LookUpColumnName(c.pszName, true);
        EXPECT_EQ(meaning.nTarget, c.nTarget) << c.pszName;
        EXPECT_EQ(meaning.nGroup, c.nGroup) << c.pszName;
        if (c.nTarget == ColPhone || c.nTarget == ColEmail) {
            EXPECT_EQ(meaning.nPhoneKind, c.nKind) << c.pszName;
        }
    }
}

// These are values from the rows, not headings. A leading star is ignored, fax outranks home, and
// of several types joined by ::: the first decides. A type that is not known gives -1, which keeps
// it apart from the real kind PhoneOther.
TEST(ColumnNamesTest, PhoneTypeValuesNameTheirKind) {
    EXPECT_EQ(PhoneKindOfTypeValue("Mobile", true), PhoneMobile);
    EXPECT_EQ(PhoneKindOfTypeValue("* Work", true), PhoneWork);
    EXPECT_EQ(PhoneKindOfTypeValue("Home Fax", true), PhoneFax);
    EXPECT_EQ(PhoneKindOfTypeValue("Mobile ::: Work", true), PhoneMobile);
    EXPECT_EQ(PhoneKindOfTypeValue("Handy", true), PhoneMobile);
    EXPECT_EQ(PhoneKindOfTypeValue("Satellite", true), -1);
}

struct SlotCase {
    const char* pszName;
    // In the order of the source columns; the position in this list is the index that slots refers
    // to.
    std::vector<int> kinds;
    std::vector<int> slots;  // the source index in each of the five slots
};

TEST(PlacePhoneSlotsTest, KindsTakeTheirSlotsAndTheRestFillInOrder) {
    // The slots prefer work, home, fax, e-mail and mobile, in that order. With e-mail, e-mail and
    // other, the first e-mail (0) takes the fourth slot, the other phone (2) the first free one,
    // and the second e-mail (1) the next: 2, 1, -1, 0, -1. With seven sources, the second work
    // phone (1) and the other phone (3) find no slot and are left out.
    const SlotCase cases[] = {
        {"each kind its slot",
         {PhoneFax, PhoneWork, PhoneHome, PhoneMobile, PhoneEMail},
         {1, 2, 0, 4, 3}},
        {"the first e-mail its slot, other phones before further e-mails",
         {PhoneEMail, PhoneEMail, PhoneOther},
         {2, 1, -1, 0, -1}},
        {"the first of a kind its slot", {PhoneHome, PhoneEMail, PhoneEMail}, {2, 0, -1, 1, -1}},
        {"four e-mails and two phones",
         {PhoneEMail, PhoneEMail, PhoneEMail, PhoneEMail, PhoneWork, PhoneMobile},
         {4, 1, 2, 0, 5}},
        {"more phones than slots keep the e-mail",
         {PhoneWork, PhoneWork, PhoneHome, PhoneOther, PhoneMobile, PhoneFax, PhoneEMail},
         {0, 2, 5, 6, 4}},
        {"past five left out",
         {PhoneOther, PhoneOther, PhoneOther, PhoneOther, PhoneOther, PhoneOther},
         {0, 1, 2, 3, 4}},
        {"none", {}, {-1, -1, -1, -1, -1}},
    };
    for (const SlotCase& c : cases) {
        // Not initialised on purpose of the check: PlacePhoneSlots has to write all five entries,
        // with -1 for an empty slot, even when the list of kinds is empty.
        int rgnSlot[5];
        PlacePhoneSlots(c.kinds, rgnSlot);
        // Copied into a vector so that the whole result is compared at once and printed when it
        // differs.
        EXPECT_EQ(std::vector<int>(rgnSlot, rgnSlot + 5), c.slots) << c.pszName;
    }
}

}  // namespace
