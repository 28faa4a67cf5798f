// What counts as the same person: one line per pair of records, and the
// pieces the comparison is made of (folding, phone digits, e-mail case).
#include <gtest/gtest.h>

#include <utility>

#include <string>
#include <vector>

#include "import/DuplicateKeys.h"
#include "platform/base/CodePage.h"

namespace {

// A record as the cases write it: names, company, and up to five phone slots
// (an e-mail address is a slot's text with an '@').
struct Person {
    const char* pszLast;
    const char* pszFirst;
    const char* pszCompany;
    // The position in the list is the slot, so an empty text leaves a gap, and an empty list means
    // a person with no contacts.
    std::vector<const char*> slots;
};

// Fields that a case does not mention keep the defaults of AddressData, so only names, company and
// phone slots can influence the result.
AddressData MakeData(const Person& person) {
    AddressData data;
    data.m_strNameOnly = person.pszLast;
    data.m_strFirstOnly = person.pszFirst;
    data.m_strCompanyOnly = person.pszCompany;
    // Bounded by both sizes: a short list leaves the remaining slots empty, and entries past the
    // record's slots are ignored.
    for (size_t i = 0; i < person.slots.size() && i < RecPhoneCount; ++i) {
        data.m_strPhone[i] = person.slots[i];
    }
    return data;
}

struct SamePersonCase {
    // Used in failure messages and also turned into the test's name, so it has to be different for
    // each case.
    const char* pszName;
    Person a;
    Person b;
    bool bSame;
};

// \xE9 is e acute, \xC9 E acute, \xDF sharp s, \xF1 n tilde (Windows-1252).
const SamePersonCase kSamePersonCases[] = {
    {"identical", {"Smith", "Anna", "", {"555 0101"}}, {"Smith", "Anna", "", {"555 0101"}}, true},
    {"phone format differs",
     {"Smith", "Anna", "", {"(020) 7946-0958"}},
     {"Smith", "Anna", "", {"020 7946 0958"}},
     true},
    {"country code on one side, trunk 0 on the other",
     {"Smith", "Anna", "", {"+44 20 7946 0958"}},
     {"Smith", "Anna", "", {"020 7946 0958"}},
     true},
    {"00 written for plus, a trunk 0 in brackets",
     {"Smith", "Anna", "", {"0044 20 7946 0958"}},
     {"Smith", "Anna", "", {"+44 (0)20 7946 0958"}},
     true},
    {"country code without a plus",
     {"Smith", "Anna", "", {"1 555 867 5309"}},
     {"Smith", "Anna", "", {"555-867-5309"}},
     true},
    {"two different country codes",
     {"Smith", "Anna", "", {"+44 20 7946 0958"}},
     {"Smith", "Anna", "", {"+33 20 7946 0958"}},
     false},
    {"one shared number among others",
     {"Smith", "Anna", "", {"111111111", "555 0101 22"}},
     {"Smith", "Anna", "", {"999999999", "", "5550101 22"}},
     true},
    {"different phones: two people of one name",
     {"Smith", "Anna", "", {"555 0101"}},
     {"Smith", "Anna", "", {"555 0199"}},
     false},
    {"too short to carry a country code",
     {"Smith", "Anna", "", {"12345"}},
     {"Smith", "Anna", "", {"4412345"}},
     false},
    {"e-mail case differs",
     {"Smith", "Anna", "", {"Anna.Smith@Example.COM"}},
     {"Smith", "Anna", "", {" anna.smith@example.com "}},
     true},
    {"different e-mails",
     {"Smith", "Anna", "", {"anna@example.com"}},
     {"Smith", "Anna", "", {"asmith@example.com"}},
     false},
    {"phone on one side, e-mail on the other: not comparable",
     {"Smith", "Anna", "", {"555 0101"}},
     {"Smith", "Anna", "", {"anna@example.com"}},
     false},
    {"contact on one side only",
     {"Smith", "Anna", "Acme", {"555 0101"}},
     {"Smith", "Anna", "Acme", {}},
     false},
    {"names differ in case and surrounding spaces",
     {"  SMITH ", "anna\t", "", {"555 0101"}},
     {"Smith", "Anna", "", {"5550101"}},
     true},
    {"accents on one side",
     {"Ren\xE9", "\xC9lodie", "", {"a@b.fr"}},
     {"RENE", "elodie", "", {"A@B.FR"}},
     true},
    {"sharp s and n tilde",
     {"Stra\xDF"
      "e",
      "Nu\xF1o",
      "",
      {"1234567"}},
     {"Strasse", "Nuno", "", {"1234567"}},
     true},
    {"first names differ",
     {"Smith", "Anna", "", {"555 0101"}},
     {"Smith", "Anne", "", {"555 0101"}},
     false},
    {"names swapped",
     {"Anna", "Smith", "", {"555 0101"}},
     {"Smith", "Anna", "", {"555 0101"}},
     false},
    {"no contacts, same company",
     {"Smith", "Anna", "ACME ", {}},
     {"smith", "anna", "Acme", {}},
     true},
    {"no contacts, different companies",
     {"Smith", "Anna", "Acme", {}},
     {"Smith", "Anna", "Globex", {}},
     false},
    {"no contacts, no companies", {"Smith", "Anna", "", {}}, {"Smith", "Anna", "", {}}, true},
    {"nothing names either record", {"", "", "", {}}, {"", "", "", {}}, false},
    {"no names: same phone, different firms",
     {"", "", "Acme", {"555 0100"}},
     {"", "", "Globex", {"555 0100"}},
     false},
    {"no names: same phone, same firm",
     {"", "", "Acme", {"555 0100"}},
     {"", "", "acme", {"555-0100"}},
     true},
    {"a slot with no digits is no phone",
     {"Smith", "Anna", "Acme", {"n/a"}},
     {"Smith", "Anna", "Acme", {}},
     true},
};

class SamePersonTest : public testing::TestWithParam<SamePersonCase> {};

// The cases together give the rule. Both names must agree; then, if both records have contacts of
// the same sort, one shared phone or e-mail decides. Contacts on one side only, or a phone against
// an e-mail, are no match. With no contacts at all the company decides, and without names both the
// phone and the company must agree.
TEST_P(SamePersonTest, DecidesAsTheCaseSays) {
    const SamePersonCase& c = GetParam();
    CPersonKeys a;
    CPersonKeys b;
    // The comparison sees only these keys, so folding of names and cleaning of phone numbers
    // happen once per record and not once per pair.
    MakePersonKeys(MakeData(c.a), a);
    MakePersonKeys(MakeData(c.b), b);
    EXPECT_EQ(SamePerson(a, b), c.bSame) << c.pszName;
    // The answer must not depend on which record was already in the table, so each pair is also
    // tried the other way round.
    EXPECT_EQ(SamePerson(b, a), c.bSame) << c.pszName << " (turned round)";
}

INSTANTIATE_TEST_SUITE_P(Cases, SamePersonTest, testing::ValuesIn(kSamePersonCases),
                         [](const testing::TestParamInfo<SamePersonCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and wants them unique. "no contacts, same company" becomes
                             // no_contacts__same_company; two cases that differ only in
                             // punctuation would collide.
                             std::string name;
                             for (const char* p = info.param.pszName; *p != '\0'; ++p) {
                                 const char ch = *p;
                                 // Written as plain ranges so the result does not depend on the
                                 // locale, and a char with a negative value is simply replaced.
                                 const bool bAlnum = (ch >= 'a' && ch <= 'z') ||
                                                     (ch >= 'A' && ch <= 'Z') ||
                                                     (ch >= '0' && ch <= '9');
                                 name += bAlnum ? ch : '_';
                             }
                             return name;
                         });

TEST(DuplicateKeysTest, PhoneDigitsKeepsTheCountryCodeMark) {
    // The bracketed 0 is dialled only inside the country, so it is dropped when a country code
    // stands in front.
    EXPECT_EQ(PhoneDigits("+44 (0)20-7946 0958"), "+442079460958");
    EXPECT_EQ(PhoneDigits(" +1 555 867 5309"), "+15558675309");
    // A leading 00 is the written form of the plus, so both spellings must give the same text.
    EXPECT_EQ(PhoneDigits("0044 20 7946 0958"), "+442079460958");
    // A single leading 0 is kept, as nothing here says which country it belongs to; matching it
    // with +44 is left to SamePhone.
    EXPECT_EQ(PhoneDigits("020 7946 0958"), "02079460958");
    // A plus counts as the country mark only before the first digit; after 12 it is dropped like
    // other punctuation.
    EXPECT_EQ(PhoneDigits("ext. 12 + 3"), "123");
    EXPECT_EQ(PhoneDigits("none"), "");
}

TEST(DuplicateKeysTest, EveryMatchingPairSharesItsIndexPart) {
    // The index finds candidates by this part only, so SamePhone must never
    // accept two numbers whose parts differ.
    const char* pszNumbers[] = {"+44 20 7946 0958", "020 7946 0958", "2079460958", "+1 5558675309",
                                "555 867 5309",     "12345",         "012345",     "4412345"};
    // Goes through all ordered pairs, each number with itself included, so both directions of
    // SamePhone are covered.
    for (const char* pszA : pszNumbers) {
        for (const char* pszB : pszNumbers) {
            const std::string a = PhoneDigits(pszA);
            const std::string b = PhoneDigits(pszB);
            // Only this direction matters. Two different numbers may share a part, which merely
            // costs one more comparison, but a match with different parts would never be found
            // through the index.
            if (SamePhone(a, b)) {
                EXPECT_EQ(PhoneIndexPart(a), PhoneIndexPart(b)) << pszA << " / " << pszB;
            }
        }
    }
}

TEST(DuplicateKeysTest, FoldNameDropsTheAccentsOfTheWindows1252Page) {
    // A E I O U C N with accents, AE, OE, S and Z caron, Y diaeresis, sharp
    // s and thorn; the multiplication sign is no letter and stays.
    EXPECT_EQ(FoldName("\xC0\xC9\xCE\xD5\xDC\xC7\xD1\xC6\x8C\x8A\x8E\x9F\xDF\xDE\xD7"),
              "aeioucnaeoeszyssth\xD7");
    // The small letters give the same folded text as their capitals, with \xFF as y and \xFE as
    // th; the division sign \xF7 is no letter and stays.
    EXPECT_EQ(FoldName("\xE0\xE9\xEE\xF5\xFC\xE7\xF1\xE6\x9C\x9A\x9E\xFF\xFE\xF7"),
              "aeioucnaeoeszyth\xF7");
}

TEST(DuplicateKeysTest, FoldNameOnTheDoubleBytePageLeavesTrailBytesAlone) {
    // The code page is shared by the whole process and FoldName depends on it, so it has to be set
    // before the first call.
    ASSERT_TRUE(SetCodePagePair(932, 932));
    // 0x83 0x41 is katakana A: its trail byte is 'A' and must stay upper case;
    // 0xE9 is a lead byte there, not an accented letter.
    EXPECT_EQ(FoldName(" \x83\x41"
                       "Bc "),
              "\x83\x41"
              "bc");
    // Under Windows-1252 this would be e acute and A and fold to ea; on page 932 the two bytes are
    // one character and stay as they are.
    EXPECT_EQ(FoldName("\xE9\x41"), "\xE9\x41");
    // Puts the pair back for the tests that run later in the same process. The checks above are
    // EXPECT, so this line is reached even when one of them fails.
    SetCodePagePair(1252, 850);
}

TEST(DuplicateKeysTest, FoldNameUnderUtf8FoldsEveryAlphabet) {
    ASSERT_TRUE(SetCodePagePair(65001, 850));
    // The two sides are folded and compared with each other, so the test does not fix what the
    // folded form looks like. Some literals are split because a following e would otherwise be
    // read as part of the hex escape.
    const std::pair<const char*, const char*> sameNames[] = {
        {" \xC3\x89mile ", "EMILE"},  // Émile
        {"\xC5\xA0ime\xC4\x8D"
         "ek",
         "simecek"},                                               // Šimeček
        {"\xD0\x9E\xD0\x9B\xD0\xAF", "\xD0\xBE\xD0\xBB\xD1\x8F"},  // ОЛЯ, оля
        {"\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7",
         "\xCE\xB5\xCE\xBB\xCE\xB5\xCE\xBD\xCE\xB7"},  // Ελένη
        {"Stra\xC3\x9F"
         "e",
         "STRASSE"},
        {"e\xCC\x81mile", "\xC3\xA9mile"},  // decomposed and composed
    };
    for (const auto& [pszA, pszB] : sameNames) {
        EXPECT_EQ(FoldName(pszA), FoldName(pszB)) << pszA << " / " << pszB;
    }
    // Kana that differ by their voicing mark are other names.
    EXPECT_NE(FoldName("\xE3\x83\x8F\xE3\x83\xA9"), FoldName("\xE3\x83\x90\xE3\x83\xA9"));
    // Folding must not go so far that names differing in a plain letter become equal.
    EXPECT_NE(FoldName("Anna"), FoldName("Anne"));
    // Without this the later tests would read their single byte literals as UTF-8.
    SetCodePagePair(1252, 850);
}

}  // namespace
