// The mapping between contacts and address records: where phones go and
// which labels they get, what the note collects, categories by name, the
// code page and length changes counted, and a record's fields on the way out.
#include "vcard/VCardRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/RecTable.h"
#include "tests/support/TestSupport.h"

namespace {

// Drives RecordFromContact and ContactFromRecord against a CAddressTable and checks the outcome
// field by field. Import gives the table a new record, fills it from a contact and hands back the
// stored data, which Slots can turn into one line of text. The way out starts from an AddressData
// put straight into the table, so it does not lean on the way in. Table and counts belong to the
// fixture: each test starts with new ones, and several imports within one test share them.
class VCardRecordsTest : public testing::Test {
protected:
    // The record a contact becomes in m_table.
    const AddressData& Import(const CVCardContact& contact, int nCategory = 16) {
        // CreateRecord has to come first: RecordFromContact fills the record it made, and
        // GetRecordIndex then finds it in the table. The checks are EXPECT because ASSERT cannot
        // be used in a function that returns a value.
        CAddressRecord record(&m_table, 1);
        EXPECT_EQ(m_table.CreateRecord(record), 0);
        EXPECT_TRUE(RecordFromContact(contact, m_table, nCategory, nullptr, record, m_counts));
        return *m_table.GetRecordData(record.GetRecordIndex());
    }
    // "slot: number label" for every filled slot, and the display phone.
    std::string Slots(const AddressData& data) const {
        // The slot number is the array index plus one, while m_nDisplayPhone already counts from
        // 1. Table labels bring their own colon, so "h" at index 1 with the label "Home:" gives
        // "2:h Home: ", and the display phone follows the last space.
        std::string str;
        for (int i = 0; i < RecPhoneCount; ++i) {
            if (!data.m_strPhone[i].IsEmpty()) {
                str += std::to_string(i + 1) + ":" + Bytes(data.m_strPhone[i]) + " " +
                       Bytes(m_table.GetPhoneLabel(data.m_nPhoneLabelID[i])) + " ";
            }
        }
        return str + "display " + std::to_string(data.m_nDisplayPhone);
    }

    CAddressTable m_table;
    CVCardTextCounts m_counts;
};

// Slot 0 means the card names no slot and the mapping chooses one. The helper serves both
// directions: as input for the imports and as the expected value for the export.
CVCardPhone Phone(VCardPhoneKind nKind, const char* pszValue, int nSlot = 0,
                  bool bPreferred = false, const char* pszLabel = "") {
    CVCardPhone phone(nKind, pszValue);
    phone.m_nSlot = nSlot;
    phone.m_bPreferred = bPreferred;
    phone.m_strLabel = pszLabel;
    return phone;
}

struct PhoneCase {
    const char* pszName;
    std::vector<CVCardPhone> phones;
    const char* pszSlots;
    // Does double duty: besides being the expected note, a text that is not empty makes the test
    // give the contact a note and an extra line.
    const char* pszNote;
};

TEST_F(VCardRecordsTest, PhonesFindTheirSlotsAndLabels) {
    // By default slots 1 to 5 are Work, Home, Fax, E-Mail and Mobile. With two e-mail addresses
    // the preferred e2 is placed first and gets slot 4; e1 finds it taken, goes to slot 1 and
    // brings the label E-Mail along. Without slots from the card a preferred address yields the
    // display to a phone; with them it keeps it.
    const PhoneCase cases[] = {
        {"a phone's card fills the slots whose labels match",
         {Phone(VCardKindMobile, "m"), Phone(VCardKindHome, "h"), Phone(VCardKindFax, "f"),
          Phone(VCardKindEmail, "e")},
         "2:h Home: 3:f Fax: 4:e E-Mail: 5:m Mobile: display 5",  // the first phone of the card
         ""},
        {"a kind without a slot of its own takes the first free one",
         {Phone(VCardKindPager, "p"), Phone(VCardKindMain, "n"), Phone(VCardKindOther, "o")},
         "1:p Pager: 2:n Main: 3:o Other: display 1",
         ""},
        {"the preferred phone takes the first slot and is the display phone",
         {Phone(VCardKindWork, "w1"), Phone(VCardKindWork, "w2", 0, true)},
         "1:w2 Work: 2:w1 Work: display 1",
         ""},
        {"a preferred e-mail address is no display phone while there is a phone",
         {Phone(VCardKindEmail, "e", 0, true), Phone(VCardKindHome, "h")},
         "2:h Home: 4:e E-Mail: display 2",
         ""},
        {"the preferred e-mail address takes the E-Mail slot",
         {Phone(VCardKindEmail, "e1"), Phone(VCardKindEmail, "e2", 0, true)},
         "1:e1 E-Mail: 4:e2 E-Mail: display 4",
         ""},
        {"an e-mail address is the display phone when there is no phone",
         {Phone(VCardKindEmail, "e")},
         "4:e E-Mail: display 4",
         ""},
        {"the slots of a ferry export win",
         {Phone(VCardKindWork, "w", 5), Phone(VCardKindMobile, "m", 1),
          Phone(VCardKindEmail, "e", 4, true)},
         "1:m Mobile: 4:e E-Mail: 5:w Work: display 4",
         ""},
        {"a label the table has wins over the kind",
         {Phone(VCardKindOther, "c", 2, false, "pager")},
         "2:c Pager: display 2",
         ""},
        {"an empty phone is no phone",
         {Phone(VCardKindWork, ""), Phone(VCardKindHome, "h")},
         "2:h Home: display 2",
         ""},
        {"phones past the fifth go into the note",
         {Phone(VCardKindWork, "1"), Phone(VCardKindHome, "2"), Phone(VCardKindFax, "3"),
          Phone(VCardKindEmail, "4"), Phone(VCardKindMobile, "5"), Phone(VCardKindPager, "6"),
          Phone(VCardKindEmail, "7"), Phone(VCardKindOther, "8", 0, false, "Boat")},
         "1:1 Work: 2:2 Home: 3:3 Fax: 4:4 E-Mail: 5:5 Mobile: display 1",
         "card note\r\nPager: 6\r\nE-Mail: 7\r\nBoat: 8\r\nBirthday: 1970-01-01"},
    };
    // The cases share one table, a record each, so no case may count on a certain record index.
    for (const PhoneCase& c : cases) {
        CVCardContact contact;
        contact.m_phones = c.phones;
        // The expected order is fixed: the card's note, the phones that found no slot, then the
        // extra lines, joined by CR LF. "Boat" comes from the card's own label, the other two
        // names from the table.
        if (*c.pszNote != '\0') {
            contact.m_strNote = "card note";
            contact.m_extraLines = {"Birthday: 1970-01-01"};
        }
        const AddressData& data = Import(contact);
        EXPECT_EQ(Slots(data), c.pszSlots) << c.pszName;
        EXPECT_EQ(Bytes(data.m_strNote), c.pszNote) << c.pszName;
    }
}

TEST_F(VCardRecordsTest, NoPhonesLeaveTheDefaultLabelsAndDisplayPhoneOne) {
    const AddressData& data = Import(CVCardContact());
    for (int nSlot = 1; nSlot <= RecPhoneCount; ++nSlot) {
        // Slots count from 1, the array from 0.
        EXPECT_EQ(data.m_nPhoneLabelID[nSlot - 1], m_table.GetDefaultPhoneLabelID(nSlot));
    }
    EXPECT_EQ(data.m_nDisplayPhone, 1);
}

TEST_F(VCardRecordsTest, CategoriesMatchByNameOrTheChosenOneIsTaken) {
    m_table.GetCategoryManager()->SetCategory(2, "Business");
    m_table.GetCategoryManager()->SetCategory(3, "Friends");
    struct {
        // The card's order decides, not the table's: "myContacts" is unknown, "friends" comes next
        // and gives 3, so Business at 2 is not reached.
        std::vector<std::string> names;
        // 16 asks for a match by the card's names; if none is known, or the card has none, the
        // result is 0.
        int nCategory;
        int nExpected;
    } const cases[] = {
        {{"Friends"}, 16, 3},
        {{"myContacts", "friends", "Business"}, 16, 3},  // the first that exists, any case
        {{"Nobody"}, 16, 0},
        {{}, 16, 0},
        {{"Friends"}, 2, 2},  // --category NAME: the cards' own are not looked at
    };
    for (const auto& c : cases) {
        CVCardContact contact;
        contact.m_categories = c.names;
        EXPECT_EQ(Import(contact, c.nCategory).m_nCategoryId, c.nExpected);
    }
}

TEST_F(VCardRecordsTest, TextIsConvertedCutAndCounted) {
    CVCardContact contact;
    contact.m_strLastName = "M\xC3\xBCller \xE2\x82\xAC";  // both in 1252
    contact.m_strFirstName = "\xE6\x97\xA5\xE6\x9C\xAC";   // not in 1252
    contact.m_strTitle = std::string(300, 'x');            // past 255 bytes
    contact.m_address.m_strStreet = "1 High St\nFlat 2";   // LF becomes CR LF
    contact.m_strNote = "\n";                              // a bare line break
    // Ł and ź are not in 1252: their letters are; ó and the curly quotes are.
    contact.m_strCompany =
        "\xC5\x81\xC3\xB3"
        "d\xC5\xBA \xE2\x80\x9CNord\xE2\x80\x9D";
    const AddressData& data = Import(contact);
    // ü goes from the two bytes C3 BC to FC, and € from the three bytes E2 82 AC to 80.
    EXPECT_EQ(Bytes(data.m_strNameOnly), "M\xFCller \x80");
    // One question mark for each character, not for each of its three UTF-8 bytes.
    EXPECT_EQ(Bytes(data.m_strFirstOnly), "??");
    EXPECT_EQ(data.m_strTitle.GetLength(), 255);
    EXPECT_EQ(Bytes(data.m_strAddress), "1 High St\r\nFlat 2");
    EXPECT_EQ(Bytes(data.m_strNote), "");
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, the d
    // would become part of the number.
    EXPECT_EQ(Bytes(data.m_strCompanyOnly),
              "L\xF3"
              "dz \x93Nord\x94");
    // Counted by field, not by character: the first name and the company each have two characters
    // replaced, which makes 2 and not 4. The new line break in the street and the emptied note do
    // not count.
    EXPECT_EQ(m_counts.m_nChanged, 2);
    EXPECT_EQ(m_counts.m_nCut, 1);
}

TEST_F(VCardRecordsTest, ARecordGoesOutWithEveryFieldItsLabelsAndItsCategory) {
    m_table.GetCategoryManager()->SetCategory(4, "Caf\xE9s");
    // A phone label ID is an index from 0 into this list, so 3 below is Car and 4 is E-Mail.
    m_table.SetPhoneLabels(
        {"Work:", "Home:", "Fax:", "Car:", "E-Mail:", "Main:", "Pager:", "Mobile:"});
    // Custom labels count from 1 and the values from 0, so this one belongs to m_strCustom[1].
    m_table.SetCustomLabel(2, "Spouse");
    AddressData stored;
    stored.m_strNameOnly = "Gr\xFCn";
    stored.m_strNameYomi = "guryun";
    stored.m_strFirstOnly =
        "Ren\xE9"
        "e";
    stored.m_strPhone[1] = "555";
    stored.m_nPhoneLabelID[1] = 3;  // Car: no vCard type says so
    stored.m_strPhone[3] = "r@example.com";
    stored.m_nPhoneLabelID[3] = 4;
    stored.m_nDisplayPhone = 4;
    stored.m_strCustom[1] = "Pat";
    stored.m_strNote = "one\r\ntwo\rthree";  // a lone CR has no place in a card
    stored.m_nCategoryId = 4;
    stored.m_bPrivate = TRUE;
    m_table.AddStored(stored);

    CAddressRecord record(&m_table, 1);
    CAddressIterator iterator(&m_table);
    // The record designates nothing until FindFirst ties it to the stored one.
    ASSERT_EQ(iterator.FindFirst(record, 1), 0);
    CVCardContact contact;
    ASSERT_TRUE(ContactFromRecord(record, m_table, contact, m_counts));
    EXPECT_EQ(contact.m_strLastName, "Gr\xC3\xBCn");
    EXPECT_EQ(contact.m_strLastNameReading, "guryun");
    EXPECT_EQ(contact.m_strFirstName,
              "Ren\xC3\xA9"
              "e");
    ASSERT_EQ(contact.m_phones.size(), 2u);
    // The label goes out as text without its colon, and the slot goes with it, so an import can
    // put the phone back in the same place.
    EXPECT_EQ(contact.m_phones[0], Phone(VCardKindOther, "555", 2, false, "Car"));
    // The kind already says E-Mail, so no label is needed. Display phone 4 has become the
    // preferred mark on the phone in slot 4.
    EXPECT_EQ(contact.m_phones[1], Phone(VCardKindEmail, "r@example.com", 4, true));
    EXPECT_EQ(contact.m_custom[1].m_strLabel, "Spouse");
    EXPECT_EQ(contact.m_custom[1].m_strValue, "Pat");
    EXPECT_TRUE(contact.m_custom[0].m_strLabel.empty());  // no value: no label either
    EXPECT_EQ(contact.m_strNote, "one\ntwo\nthree");
    EXPECT_EQ(contact.m_categories, (std::vector<std::string>{"Caf\xC3\xA9s"}));
    EXPECT_TRUE(contact.m_bPrivate);
    // The one change is the note, whose lone CR would not come back as it was. CR LF to LF is not
    // counted.
    EXPECT_EQ(m_counts.m_nChanged, 1);

    // An object that designates no record gives no contact.
    CAddressRecord unbound(&m_table, 1);
    EXPECT_FALSE(ContactFromRecord(unbound, m_table, contact, m_counts));
}

}  // namespace
