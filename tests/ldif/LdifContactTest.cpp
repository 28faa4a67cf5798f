// The mapping between LDIF entries and the contact model: one line a case
// of what an entry's attributes become, then what a contact becomes.
#include "ldif/LdifContact.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vcard/VCardTestSupport.h"

namespace {

// An entry of "name: value" lines (values as bytes, no base64).
CLdifEntry EntryOf(const std::vector<std::pair<const char*, std::string>>& lines) {
    // Builds by hand the kind of entry the mapping takes, so these cases do not depend on the LDIF
    // reader. The dn is the same for each entry, and no expected contact text shows it.
    CLdifEntry entry;
    entry.m_strDn = "cn=x";
    for (const auto& [pszName, strValue] : lines) {
        CLdifAttribute attr;
        attr.m_strName = pszName;
        // m_strKey has to be filled here because no reader does it: the mapping finds "givenName"
        // through the key "givenname". Plain A to Z are lowered without regard to locale, while
        // m_strName keeps its spelling, which the extra line "nsAIMid: zoe_chat" relies on.
        for (char ch : attr.m_strName) {
            attr.m_strKey.push_back(ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a')
                                                           : ch);
        }
        attr.m_strValue = strValue;
        // The order of the lines and repeated names are kept. FurtherValuesAreExtraLines needs
        // both, since the first telephoneNumber fills the work phone and the second becomes the
        // line "Work: 2".
        entry.m_attributes.push_back(attr);
    }
    return entry;
}

// One row of the table below. pszName becomes part of the test's name, so googletest needs it to
// be unique and made of letters, digits or underscores.
struct CMapCase {
    const char* pszName;
    std::vector<std::pair<const char*, std::string>> lines;
    const char* pszContact;  // as vcardtest::Describe gives it
};

class LdifMapCaseTest : public testing::TestWithParam<CMapCase> {};

TEST_P(LdifMapCaseTest, MapsAsExpected) {
    CVCardContact contact;
    // The contact starts out empty, so whatever the description shows has come from the entry. The
    // whole text is compared, which means an extra field fails a case just as a missing one does.
    ContactFromEntry(EntryOf(GetParam().lines), contact);
    EXPECT_EQ(vcardtest::Describe(contact), GetParam().pszContact);
}

// A line break inside a value is shown as a backslash and n, so a real one in the expected text
// ends a field. Worked cases: street "1 Main St" and second line "Floor 3" join into one street of
// two lines; month "3" and day "7" are padded to 1984-03-07, and a missing year turns into "--". A
// home address or home page takes the main field when there is no work one, and otherwise moves to
// an extra line. The lone byte E9 is no valid UTF-8, so it is read as Windows-1252 and gives é.
const CMapCase kMapCases[] = {
    {"Names", {{"givenName", "Ann"}, {"sn", "Able"}, {"cn", "Ann Able"}}, "name: Able | Ann\n"},
    {"CommonNameOnly", {{"cn", "Able, Ann"}}, "name: Able | Ann\n"},
    {"CommonNameOfTheCompanyNamesNoPerson",
     {{"cn", "Harbor Supplies"}, {"o", "Harbor Supplies"}},
     "company: Harbor Supplies\n"},
    {"ADisplayNameOfItsOwnIsKept",
     {{"givenName", "Ben"}, {"sn", "Quill"}, {"cn", "Benjamin Quill"}},
     "name: Quill | Ben\nextra: Display name: Benjamin Quill\n"},
    // The phones come in one order whatever the file's: the display phone
    // and the slots do not depend on it.
    {"PhonesInAFixedOrder",
     {{"mail", "a@example.com"},
      {"pager", "5"},
      {"mobile", "4"},
      {"mozillaSecondEmail", "b@example.com"},
      {"facsimiletelephonenumber", "3"},
      {"homePhone", "2"},
      {"telephoneNumber", "1"}},
     "work: 1\nhome: 2\nfax: 3\nmobile: 4\npager: 5\nemail: a@example.com\nemail: b@example.com\n"},
    {"FurtherValuesAreExtraLines",
     {{"sn", "Able"},
      {"telephoneNumber", "1"},
      {"telephoneNumber", "2"},
      {"mail", "a@x"},
      {"mail", "b@x"},
      {"o", "One"},
      {"o", "Two"}},
     "name: Able | \ncompany: One\nwork: 1\nemail: a@x\nextra: Work: 2\nextra: E-Mail: b@x\n"
     "extra: Company: Two\n"},
    {"WorkAddressWinsAndHomeIsKept",
     {{"street", "1 Main St"},
      {"mozillaWorkStreet2", "Floor 3"},
      {"l", "Town"},
      {"mozillaHomeStreet", "4 Elm"},
      {"mozillaHomeLocalityName", "Village"},
      {"mozillaHomeCountryName", "USA"}},
     "adr: 1 Main St\\nFloor 3 | Town |  |  | \nextra: Address (home): 4 Elm, Village, USA\n"},
    {"HomeAddressAlone",
     {{"mozillaHomeStreet", "4 Elm"},
      {"mozillaHomeStreet2", "Flat 2"},
      {"mozillaHomeLocalityName", "Village"},
      {"mozillaHomeState", "NY"},
      {"mozillaHomePostalCode", "12545"},
      {"mozillaHomeCountryName", "USA"}},
     "adr: 4 Elm\\nFlat 2 | Village | NY | 12545 | USA\n"},
    {"Birthday",
     {{"birthyear", "1984"}, {"birthmonth", "3"}, {"birthday", "7"}},
     "birthday: 1984-03-07\n"},
    {"BirthdayWithoutYear", {{"birthmonth", "11"}, {"birthday", "02"}}, "birthday: --11-02\n"},
    {"BirthYearAlone", {{"birthyear", "1979"}}, "birthday: 1979\n"},
    {"ABirthDayAloneIsALine", {{"birthday", "30"}}, "extra: Birth day: 30\n"},
    {"WebPages",
     {{"mozillaHomeUrl", "http://home.example/"}, {"mozillaWorkUrl", "http://work.example/"}},
     "website: http://work.example/\nextra: Web page (home): http://home.example/\n"},
    {"HomePageAlone",
     {{"mozillaHomeUrl", "http://home.example/"}},
     "website: http://home.example/\n"},
    {"CustomFieldsTitleNote",
     {{"mozillaCustom2", "Badge 4471"},
      {"title", "Engineer"},
      {"description", "one\r\ntwo"},
      {"description", "three"}},
     "title: Engineer\nnote: one\\ntwo\\nthree\ncustom2:  = Badge 4471\n"},
    {"NicknameAndDepartment",
     {{"mozillaNickname", "Zo"}, {"ou", "Research"}},
     "extra: Nickname: Zo\nextra: Department: Research\n"},
    {"UnknownAndIgnoredAttributes",
     {{"nsAIMid", "zoe_chat"},
      {"mozillaUseHtmlMail", "false"},
      {"modifytimestamp", "0"},
      {"objectclass", "person"},
      {"userPassword", "{SSHA}c2VjcmV0"}},
     "extra: nsAIMid: zoe_chat\n"},
    {"EmptyValuesSayNothing", {{"sn", ""}, {"mail", "  "}, {"title", "Boss"}}, "title: Boss\n"},
    {"NotUtf8IsWindows1252", {{"sn", "Dupr\xE9"}}, "name: Dupré | \n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LdifMapCaseTest, testing::ValuesIn(kMapCases),
                         [](const testing::TestParamInfo<CMapCase>& info) {
                             // Without this function googletest would number the cases, and a
                             // failure would show an index instead of the row's name.
                             return std::string(info.param.pszName);
                         });

TEST(LdifContactTest, KindsOfEntries) {
    // One group class among several is enough, wherever it stands: "top" comes first here and does
    // not decide the kind.
    EXPECT_EQ(KindOfEntry(EntryOf({{"objectclass", "top"}, {"objectclass", "groupOfNames"}})),
              LdifEntryList);
    // The class is matched without regard to case in the value as well; EntryOf lowers the
    // attribute's name but leaves GROUPOFUNIQUENAMES as it is.
    EXPECT_EQ(KindOfEntry(EntryOf({{"objectClass", "GROUPOFUNIQUENAMES"}})), LdifEntryList);
    EXPECT_EQ(KindOfEntry(EntryOf({{"objectclass", "inetOrgPerson"}})), LdifEntryContact);
    EXPECT_TRUE(IsDirectoryEntry(EntryOf({{"objectclass", "organizationalUnit"}})));
    // A person class outweighs the directory class. An entry with both has to stay a contact, or a
    // person would be dropped without an issue. An entry with no class at all is no directory
    // entry either.
    EXPECT_FALSE(IsDirectoryEntry(
        EntryOf({{"objectclass", "organizationalUnit"}, {"objectclass", "inetOrgPerson"}})));
    EXPECT_FALSE(IsDirectoryEntry(EntryOf({{"sn", "Able"}})));

    CLdifList list;
    // The list's name is its cn with the outer spaces removed. Members are gathered from member
    // and uniqueMember alike, in the order of the entry.
    ListFromEntry(EntryOf({{"cn", " Friends "}, {"member", "cn=a"}, {"uniqueMember", "cn=b"}}),
                  list);
    EXPECT_EQ(list.m_strName, "Friends");
    EXPECT_EQ(list.m_members, (std::vector<std::string>{"cn=a", "cn=b"}));
}

// What an entry of a contact holds, one "name: value" a line.
std::string Attributes(const CLdifEntry& entry) {
    // Prints m_strName and not the lowered key, so the tests below also pin the spelling that is
    // written, such as givenName.
    std::string strOut = "dn: " + entry.m_strDn + "\n";
    for (const CLdifAttribute& attr : entry.m_attributes) {
        strOut += attr.m_strName + ": " + vcardtest::Visible(attr.m_strValue) + "\n";
    }
    return strOut;
}

TEST(LdifContactTest, AContactBecomesTheAttributesTheClientReads) {
    CVCardContact contact;
    contact.m_strFirstName = "Ann";
    contact.m_strLastName = "Able";
    contact.m_strTitle = "Engineer";
    contact.m_strCompany = "Widgets";
    // The kinds are mixed on purpose, because the output has an order of its own. The first work
    // number goes to telephoneNumber and "1b" to the description; the first two e-mails go to mail
    // and mozillaSecondEmail, and the third to the description.
    contact.m_phones = {{VCardKindHome, "2"},  {VCardKindEmail, "a@x"}, {VCardKindWork, "1"},
                        {VCardKindWork, "1b"}, {VCardKindEmail, "b@x"}, {VCardKindEmail, "c@x"},
                        {VCardKindMain, "9"}};
    // Index 6 is the VCardKindMain number, the last of the list above, so a phone put in before it
    // would shift this. With an empty label the description names the number by its kind, "Main:
    // 9", whereas a label of its own is used as it is, "Boat: 8".
    contact.m_phones[6].m_strLabel = "";
    CVCardPhone labelled(VCardKindOther, "8");
    labelled.m_strLabel = "Boat";
    contact.m_phones.push_back(labelled);
    // Three lines for two attributes: the first goes to street, and the other two go together to
    // mozillaWorkStreet2 with the line break between them kept.
    contact.m_address.m_strStreet = "1 Main St\nFloor 3\nRoom 9";
    contact.m_address.m_strCity = "Town";
    contact.m_address.m_strCountry = "USA";
    contact.m_strNote = "A note";
    contact.m_birthday.m_strValue = "--03-07";
    contact.m_website.m_strValue = "http://example.com/";
    // The array counts from 0 and the attributes from 1, so m_custom[2] is written as
    // mozillaCustom3.
    contact.m_custom[2].m_strValue = "Third";
    contact.m_extraLines = {"Nickname: Annie"};
    CLdifEntry entry;
    // The dn comes from the caller and is written unchanged. The full comparison below fixes the
    // order of the attributes too, and in the description the order is note, phones left over,
    // then extra lines.
    EntryFromContact(contact, "cn=Ann Able,mail=a@x", entry);
    EXPECT_EQ(Attributes(entry),
              "dn: cn=Ann Able,mail=a@x\n"
              "objectclass: top\nobjectclass: person\nobjectclass: organizationalPerson\n"
              "objectclass: inetOrgPerson\nobjectclass: mozillaAbPersonAlpha\n"
              "givenName: Ann\nsn: Able\ncn: Ann Able\n"
              "mail: a@x\nmozillaSecondEmail: b@x\ntelephoneNumber: 1\nhomePhone: 2\n"
              "street: 1 Main St\nmozillaWorkStreet2: Floor 3\\nRoom 9\nl: Town\nc: USA\n"
              "title: Engineer\no: Widgets\nmozillaWorkUrl: http://example.com/\n"
              "birthmonth: 03\nbirthday: 07\nmozillaCustom3: Third\n"
              "description: A note\\nWork: 1b\\nE-Mail: c@x\\nMain: 9\\nBoat: 8\\n"
              "Nickname: Annie\n");

    // A birthday that is no date, and a company alone.
    CVCardContact company;
    company.m_strCompany = "Harbor Supplies";
    company.m_birthday.m_strValue = "spring 1970";
    // With no name of a person, the company serves as the common name. The search wants cn, o and
    // description on adjoining lines, so nothing may be written between them.
    EntryFromContact(company, "cn=Harbor Supplies", entry);
    EXPECT_EQ(CommonNameOf(company), "Harbor Supplies");
    EXPECT_NE(Attributes(entry).find("cn: Harbor Supplies\no: Harbor Supplies\n"
                                     "description: Birthday: spring 1970\n"),
              std::string::npos)
        << Attributes(entry);
}

TEST(LdifContactTest, BirthdaysThatADateIsWriteAsItsParts) {
    struct {
        const char* pszValue;
        // The lines that must follow one another in the entry. They are searched for and not
        // compared whole, because the dn and other attributes stand around them.
        const char* pszParts;
    } const cases[] = {{"1984-03-07", "birthyear: 1984\nbirthmonth: 03\nbirthday: 07\n"},
                       {"19840307", "birthyear: 1984\nbirthmonth: 03\nbirthday: 07\n"},
                       {"--0307", "birthmonth: 03\nbirthday: 07\n"},
                       {"1984-03", "birthyear: 1984\nbirthmonth: 03\n"},
                       {"1984", "birthyear: 1984\n"},
                       {"1984-3-7", "description: Birthday: 1984-3-7\n"}};
    // The forms with and without hyphens give the same parts: "1984-03-07" and "19840307" both
    // give 1984, 03 and 07. Parts that are missing are not written. "1984-3-7" lacks the two-digit
    // month and day, so it is kept whole as a line of the description.
    for (const auto& c : cases) {
        CVCardContact contact;
        contact.m_birthday.m_strValue = c.pszValue;
        CLdifEntry entry;
        EntryFromContact(contact, "cn=", entry);
        EXPECT_NE(Attributes(entry).find(c.pszParts), std::string::npos)
            << c.pszValue << ": " << Attributes(entry);
    }
}

}  // namespace
