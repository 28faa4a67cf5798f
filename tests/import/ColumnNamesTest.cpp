#include "import/ColumnNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/RecordColumns.h"

namespace {

TEST(ColumnNamesTest, NamesCompareWithoutCaseSpacesPunctuationDigitsOrAccents) {
    EXPECT_EQ(NormaliseColumnName("E-mail 2 Address", false), "emailaddress");
    EXPECT_EQ(NormaliseColumnName("Stra\xC3\x9F\x65 gesch\xC3\xA4\x66tlich", true),
              NormaliseColumnName("STRASSE Geschaftlich", false));
    EXPECT_EQ(NormaliseColumnName("T\xE9l\xE9phone bureau", false), "telephonebureau");
    // Japanese names keep their characters, without the spaces and brackets.
    EXPECT_EQ(NormaliseColumnName("\xE5\xA7\x93 (\xE3\x83\x95)", true), "\xE5\xA7\x93\xE3\x83\x95");
}

struct NameCase {
    const char* pszName;  // UTF-8, as a program writes it
    ColumnTarget nTarget;
    ColumnGroup nGroup;
    PhoneKind nKind;
};

TEST(ColumnNamesTest, KnowsTheNamesOfTheCommonProgramsInEachLanguage) {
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
        if (c.nTarget == ColPhone || c.nTarget == ColEmail) {
            EXPECT_EQ(meaning.nPhoneKind, c.nKind) << c.pszName;
        }
    }
    EXPECT_EQ(LookUpColumnName("Shoe Size", true).nTarget, ColUnknown);
    EXPECT_EQ(LookUpColumnName("", true).nTarget, ColUnknown);
}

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
    std::vector<int> kinds;
    std::vector<int> slots;  // the source index in each of the five slots
};

TEST(PlacePhoneSlotsTest, KindsTakeTheirSlotsAndTheRestFillInOrder) {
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
        int rgnSlot[5];
        PlacePhoneSlots(c.kinds, rgnSlot);
        EXPECT_EQ(std::vector<int>(rgnSlot, rgnSlot + 5), c.slots) << c.pszName;
    }
}

}  // namespace
