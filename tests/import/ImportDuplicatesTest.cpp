// The duplicate policies through the address writer: a table filled by one
// file, a second file imported into it with add, skip or merge, and the
// table read back; one line per case. Then what merge does with slots, labels
// and the note, and the index's speed-independent guarantees.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/RecTable.h"
#include "import/DuplicateIndex.h"
#include "import/ImportDuplicates.h"
#include "import/RecordKinds.h"
#include "platform/ui/ScriptedMessageBox.h"
#include "tests/import/ImportTestSupport.h"

namespace {

// Most tests here import twice into one table: Existing fills it without a policy and clears the
// added marks, then Import runs a second file with a CImportDuplicates object attached to the
// write context. Summary and Table turn the stored records into text, so that a case can state the
// whole table it expects. The policy object is read after the import for what it found, merged or
// skipped. The last two tests leave the importer out and work on CDuplicateIndex directly, with
// keys made from records in memory.
constexpr int kCSV = 0;
// Columns of the default field order.
constexpr int kLast = 0;
// Columns 1, 3 and 6 are the reading fields, hence the gaps. The phones run from 7 to 11, so the
// bare 8, 9 and 10 used in some cases are Phone 2, 3 and 4.
constexpr int kFirst = 2;
constexpr int kTitle = 4;
constexpr int kCompany = 5;
constexpr int kPhone1 = 7;
constexpr int kPhone2 = 8;
constexpr int kPhone5 = 11;
constexpr int kCity = 13;
constexpr int kNote = 21;

// One CSV line of the default field order from (column, text) pairs.
std::string Line(const std::map<int, std::string>& values) {
    std::string line;
    // The map is sorted by column, so its last key is the highest one used, and the line stops
    // there. An empty map gives a bare line end.
    const int nLast = values.empty() ? 0 : values.rbegin()->first;
    for (int c = 0; c <= nLast; ++c) {
        if (c > 0) {
            line += ',';
        }
        const auto it = values.find(c);
        if (it != values.end()) {
            // Columns without a value stay empty between their commas: 0 "Smith" and 2 "Anna" give
            // "Smith",,"Anna". Quotes inside a value are not doubled, so a value must not contain
            // one.
            line += '"' + it->second + '"';
        }
    }
    return line + "\n";
}

const std::string kAnna = Line({{kLast, "Smith"}, {kFirst, "Anna"}, {kPhone1, "020 7946 0958"}});
const std::string kBob = Line({{kLast, "Jones"}, {kFirst, "Bob"}, {kPhone1, "555 0101"}});

// The expected list is compared as a whole, so it also fixes the order of the records and shows
// that nothing else was added. The found count covers duplicates under every policy, including
// those that add keeps.
struct PolicyCase {
    const char* pszName;
    std::string existing;  // imported first, with no policy
    std::string incoming;
    DupPolicy nPolicy;
    std::vector<std::string> expected;  // the table afterwards, Summary of each record
    int nFound;
};

// The cases are built at start-up in order of definition, so kAnna and kBob must stay above them.
// In the first case the two numbers are written differently but share their last ten digits,
// 2079460958, and count as one phone.
const PolicyCase kPolicyCases[] = {
    {"same person, another phone format: skipped",
     kAnna + kBob,
     Line({{kLast, "SMITH"}, {kFirst, "anna"}, {kPhone1, "+44 20 7946-0958"}}),
     DupSkip,
     {"Last Name=Smith|First Name=Anna|Phone 1=Work:020 7946 0958",
      "Last Name=Jones|First Name=Bob|Phone 1=Work:555 0101"},
     1},
    {"same person, e-mail in another case: skipped",
     Line({{kLast, "Smith"}, {kFirst, "Anna"}, {10, "Anna@Example.com"}}),
     Line({{kLast, "Smith"}, {kFirst, "Anna"}, {10, "anna@example.COM"}}),
     DupSkip,
     {"Last Name=Smith|First Name=Anna|Phone 4=E-Mail:Anna@Example.com"},
     1},
    {"accents on one side: skipped",
     Line({{kLast, "Ren\xE9"}, {kFirst, "\xC9lodie"}, {kPhone1, "0142 685 300"}}),
     Line({{kLast, "Rene"}, {kFirst, "Elodie"}, {kPhone1, "0142685300"}}),
     DupSkip,
     {"Last Name=Ren\xE9|First Name=\xC9lodie|Phone 1=Work:0142 685 300"},
     1},
    {"two people of one name with different phones: both kept",
     kAnna,
     Line({{kLast, "Smith"}, {kFirst, "Anna"}, {kPhone1, "0161 496 0000"}}),
     DupSkip,
     {"Last Name=Smith|First Name=Anna|Phone 1=Work:020 7946 0958",
      "Last Name=Smith|First Name=Anna|Phone 1=Work:0161 496 0000"},
     0},
    {"a duplicate inside one file: the first is kept",
     "",
     kAnna + kBob + Line({{kLast, "Smith "}, {kFirst, " Anna"}, {kPhone2, "02079460958"}}),
     DupSkip,
     {"Last Name=Smith|First Name=Anna|Phone 1=Work:020 7946 0958",
      "Last Name=Jones|First Name=Bob|Phone 1=Work:555 0101"},
     1},
    {"add keeps every record and still counts",
     kAnna,
     kAnna,
     DupAdd,
     {"Last Name=Smith|First Name=Anna|Phone 1=Work:020 7946 0958",
      "Last Name=Smith|First Name=Anna|Phone 1=Work:020 7946 0958"},
     1},
    {"merge fills empty fields and adds a phone with its label",
     kAnna,
     Line({{kLast, "Smith"},
           {kFirst, "Anna"},
           {kTitle, "Editor"},
           {kPhone1, "020 7946 0958"},
           {kPhone5, "07700 900123"},
           {kCity, "London"},
           {kNote, "met at the fair"}}),
     DupMerge,
     {"Last Name=Smith|First Name=Anna|Title=Editor|Phone 1=Work:020 7946 0958|Phone "
      "5=Mobile:07700 900123|City=London|Note=met at the fair"},
     1},
    {"merge never overwrites",
     Line({{kLast, "Smith"},
           {kFirst, "Anna"},
           {kCompany, "Acme"},
           {kPhone1, "020 7946 0958"},
           {kNote, "old note"}}),
     Line({{kLast, "Smith"},
           {kFirst, "Anna"},
           {kCompany, "Globex"},
           {kPhone1, "+44 20 7946 0958"},
           {kNote, "new note"}}),
     DupMerge,
     {"Last Name=Smith|First Name=Anna|Company=Acme|Phone 1=Work:020 7946 0958|Note=old note"},
     1},
    {"skip leaves the table as it was",
     kAnna + kBob,
     kBob + kAnna,
     DupSkip,
     {"Last Name=Smith|First Name=Anna|Phone 1=Work:020 7946 0958",
      "Last Name=Jones|First Name=Bob|Phone 1=Work:555 0101"},
     2},
};

class ImportDuplicatesTest : public CImportResourcesTest {
protected:
    // Imports csv into the table, with dups deciding when it is not null.
    void Import(const std::string& csv, CImportDuplicates* pDups) {
        auto pEngine = MakeAddressEngine(kCSV);
        // A failed assertion in this helper leaves only the helper, and the calling test runs on
        // with whatever the table holds by then.
        ASSERT_EQ(pEngine->LoadImportData(kCSV, m_dir.Write("in.csv", csv)), ImpOK);
        CImportWriteContext context;
        if (pDups != nullptr) {
            // Begin is given the table before the write adds anything to it, so records meant to
            // count as existing have to be there already.
            pDups->Begin(&m_table);
            context.pDuplicates = pDups;
        }
        CImportOutcome outcome;
        ASSERT_EQ(pEngine->WriteImportData(0, &m_table, context, outcome), ImpOK);
    }

    // The records as the store would see them: loaded, with no marks.
    void Existing(const std::string& csv) {
        if (!csv.empty()) {
            Import(csv, nullptr);
        }
        // Without this the starting records would still count as added, and the GetAddedCount
        // checks would include them. It runs for an empty start as well.
        m_table.ClearAddedMarks();
    }

    std::string Summary(const AddressData& data) const {
        std::string out;
        auto Add = [&](const std::string& item) { out += (out.empty() ? "" : "|") + item; };
        // The order of kFields decides the order of the text, whatever order the values arrived
        // in. Empty fields are left out, so a case lists only what is filled.
        for (const AddressKind::Field& field : AddressKind::kFields) {
            const CString* pText = AddressKind::Text(data, field);
            if (pText == nullptr || pText->IsEmpty()) {
                continue;
            }
            std::string item = std::string(field.heading) + "=";
            if (field.kind == FieldPhone) {
                // Slots are numbered from 1 and the label array from 0. The label text brings its
                // own colon, which is why "Work" and the number need no separator here.
                CString strLabel = m_table.GetPhoneLabel(data.m_nPhoneLabelID[field.slot - 1]);
                item += Bytes(strLabel);
            }
            Add(item + Bytes(*pText));
        }
        return out;
    }

    std::vector<std::string> Table() const {
        std::vector<std::string> records;
        for (int i = 0; i < m_table.GetRecordCount(); ++i) {
            records.push_back(Summary(*m_table.GetRecordData(i)));
        }
        return records;
    }

    CTempDir m_dir;
    CAddressTable m_table;
    // Its count of boxes shown runs on over all imports of one test.
    CScriptedMessageBox m_boxes;
};

// The base fixture is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second test base.
class DuplicatePolicyTest : public ImportDuplicatesTest,
                            public testing::WithParamInterface<PolicyCase> {};

TEST_P(DuplicatePolicyTest, TheTableEndsAsTheCaseSays) {
    const PolicyCase& c = GetParam();
    Existing(c.existing);
    CImportDuplicates dups(c.nPolicy);
    Import(c.incoming, &dups);
    EXPECT_EQ(Table(), c.expected);
    EXPECT_EQ(dups.GetFoundCount(), c.nFound);
}

INSTANTIATE_TEST_SUITE_P(Cases, DuplicatePolicyTest, testing::ValuesIn(kPolicyCases),
                         [](const testing::TestParamInfo<PolicyCase>& info) {
                             std::string name;
                             for (const char* p = info.param.pszName; *p != '\0'; ++p) {
                                 // Test names may hold only letters, digits and underscores, so
                                 // "person, another" becomes "person__another". Two case names
                                 // must still differ after this. The cast is needed because
                                 // isalnum is undefined for negative values.
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST_F(ImportDuplicatesTest, SkipLeavesNoTraceInTheTable) {
    Existing(kAnna);
    // The table holds one record here, so its id plus one is the id that the next stored record
    // should get.
    const long nNextIdBefore = m_table.GetRecordData(0)->m_nId + 1;
    CImportDuplicates dups(DupSkip);
    Import(kAnna + kBob, &dups);
    ASSERT_EQ(m_table.GetRecordCount(), 2);
    EXPECT_EQ(m_table.GetAddedCount(), 1);
    EXPECT_EQ(m_table.GetChangedCount(), 0);
    // The skipped record's id was given back: Bob takes the next one.
    EXPECT_EQ(m_table.GetRecordData(1)->m_nId, nNextIdBefore);
    ASSERT_EQ(dups.GetFoundCount(), 1);
    const CDuplicateFound& found = dups.GetFound()[0];
    // Incoming records are counted from 1, so this is Anna, the first line of the file.
    EXPECT_EQ(found.m_nIncoming, 1);
    EXPECT_EQ(found.m_nExistingId, m_table.GetRecordData(0)->m_nId);
    EXPECT_EQ(Bytes(found.m_strExisting), "Smith, Anna");
    // The match was with a record stored before this import, not with an earlier line of the same
    // file.
    EXPECT_FALSE(found.m_bInFile);
    EXPECT_EQ(found.m_nOutcome, DupSkipped);
}

TEST_F(ImportDuplicatesTest, MergeMarksTheRecordChangedAndKeepsItsValuesBefore) {
    // Anna is placed second so that the index 1 expected below cannot be mistaken for a default of
    // 0.
    Existing(kBob + kAnna);
    // This has to be a copy, since the merge changes the record in the table itself.
    const AddressData before = *m_table.GetRecordData(1);
    CImportDuplicates dups(DupMerge);
    Import(
        Line({{kLast, "Smith"}, {kFirst, "Anna"}, {kPhone1, "020 7946 0958"}, {kCity, "Leeds"}}) +
            Line({{kLast, "Smith"}, {kFirst, "Anna"}, {kPhone1, "020 7946 0958"}, {kTitle, "Dr"}}),
        &dups);
    ASSERT_EQ(m_table.GetRecordCount(), 2);
    EXPECT_EQ(m_table.GetAddedCount(), 0);
    // Both incoming lines merge into the same record, so one record is changed although two
    // duplicates are found.
    EXPECT_EQ(m_table.GetChangedCount(), 1);
    EXPECT_TRUE(m_table.GetRecordData(1)->m_bChanged);
    EXPECT_EQ(Summary(*m_table.GetRecordData(1)),
              "Last Name=Smith|First Name=Anna|Title=Dr|Phone 1=Work:020 7946 0958|City=Leeds");
    // Kept once, as it was before the first merge, for taking the import back.
    ASSERT_EQ(dups.GetMergedBefore().size(), 1u);
    EXPECT_EQ(dups.GetMergedBefore()[0].m_nIndex, 1);
    EXPECT_EQ(Summary(dups.GetMergedBefore()[0].m_before), Summary(before));
    ASSERT_EQ(dups.GetFoundCount(), 2);
    // Each found entry lists only what its own merge filled: the city from the first line, the
    // title from the second.
    EXPECT_EQ(dups.DescribeChanges(dups.GetFound()[0]), std::vector<CString>({"City"}));
    EXPECT_EQ(dups.DescribeChanges(dups.GetFound()[1]), std::vector<CString>({"Title"}));
    EXPECT_EQ(dups.GetCount(DupMerged), 2);
}

TEST_F(ImportDuplicatesTest, MergePutsPhonesInFreeSlotsWithTheirLabelsThenInTheNote) {
    // Every slot of the existing record but two is taken; the incoming record
    // brings three new numbers, one a number the record already has.
    Existing(Line({{kLast, "Smith"},
                   {kFirst, "Anna"},
                   {kPhone1, "111111"},
                   {8, "222222"},
                   {kPhone5, "07700 900123"}}));
    CImportDuplicates dups(DupMerge);
    Import(Line({{kLast, "Smith"},
                 {kFirst, "Anna"},
                 {kPhone1, "111 111"},
                 {9, "333333"},
                 {10, "anna@example.com"},
                 {kPhone5, "07700 900999"}}),
           &dups);
    ASSERT_EQ(m_table.GetRecordCount(), 1);
    // Slots 1, 2 and 5 were taken. "111 111" equals the number in slot 1 and is not added, the fax
    // number and the address fill 3 and 4, and the second mobile number finds no slot left, so it
    // goes to the note with its label in front.
    EXPECT_EQ(Summary(*m_table.GetRecordData(0)),
              "Last Name=Smith|First Name=Anna|Phone 1=Work:111111|Phone 2=Home:222222|"
              "Phone 3=Fax:333333|Phone 4=E-Mail:anna@example.com|Phone 5=Mobile:07700 900123|"
              "Note=Mobile: 07700 900999");
    EXPECT_EQ(dups.DescribeChanges(dups.GetFound()[0]),
              std::vector<CString>({"Phone 3 (Fax)", "Phone 4 (E-Mail)", "Note"}));
}

TEST_F(ImportDuplicatesTest, AMergedPhoneGoesToTheFirstFreeSlotWithItsOwnLabel) {
    Existing(Line({{kLast, "Smith"}, {kFirst, "Anna"}, {kPhone5, "07700 900123"}}));
    CImportDuplicates dups(DupMerge);
    // The first line brings nothing new. The second adds the work number, which takes slot 1, the
    // first one free. The third matches by that number, and its mobile number moves from column
    // Phone 5 to slot 2 but keeps the label Mobile.
    Import(Line({{kLast, "Smith"}, {kFirst, "Anna"}, {kPhone5, "07700 900123"}}) +
               Line({{kLast, "Smith"},
                     {kFirst, "Anna"},
                     {kPhone5, "07700 900123"},
                     {kPhone1, "020 7946 0958"}}) +
               Line({{kLast, "Smith"},
                     {kFirst, "Anna"},
                     {kPhone1, "020 7946 0958"},
                     {kPhone5, "07700 555555"}}),
           &dups);
    ASSERT_EQ(m_table.GetRecordCount(), 1);
    const AddressData& data = *m_table.GetRecordData(0);
    EXPECT_EQ(Summary(data),
              "Last Name=Smith|First Name=Anna|Phone 1=Work:020 7946 0958|Phone 2=Mobile:07700 "
              "555555|Phone 5=Mobile:07700 900123");
    // Slot 5 was the only one filled at the start, and the display phone is expected there even
    // though the merges fill slots 1 and 2.
    EXPECT_EQ(data.m_nDisplayPhone, 5);
}

TEST_F(ImportDuplicatesTest, AFullTableStillSkipsAndMergesDuplicates) {
    // Regression: a table at its record limit refused every record of the
    // file, so a skip reported a full table for records it would not add,
    // and a merge could fill nothing.
    Existing(kAnna + kBob);
    // The limit equals the number of records already stored, so not one more can be added.
    m_table.SetMaxRecords(2);
    CImportDuplicates dups(DupMerge);
    const std::string cara = Line({{kLast, "Brown"}, {kFirst, "Cara"}, {kPhone1, "555 0199"}});
    Import(
        Line({{kLast, "Smith"}, {kFirst, "Anna"}, {kPhone1, "020 7946 0958"}, {kCity, "Leeds"}}) +
            cara + kBob,
        &dups);
    EXPECT_EQ(Table(), (std::vector<std::string>{
                           "Last Name=Smith|First Name=Anna|Phone 1=Work:020 7946 0958|City=Leeds",
                           "Last Name=Jones|First Name=Bob|Phone 1=Work:555 0101"}));
    EXPECT_EQ(m_table.GetAddedCount(), 0);
    // Cara, a new person, meets the full table: the import stops there, once.
    EXPECT_EQ(m_boxes.GetShownCount(), 1);
    // Only Anna was found. Bob comes after Cara in the file and is not reached once the import has
    // stopped.
    EXPECT_EQ(dups.GetFoundCount(), 1);

    // A second policy object starts its own counts, while the table is still at its limit.
    CImportDuplicates skip(DupSkip);
    Import(kBob + kAnna, &skip);
    EXPECT_EQ(m_table.GetRecordCount(), 2);
    EXPECT_EQ(m_boxes.GetShownCount(), 1) << "nothing to add, so no full table";
    EXPECT_EQ(skip.GetCount(DupSkipped), 2);
}

TEST_F(ImportDuplicatesTest, DeletedAndArchivedRecordsAreNotComparedWith) {
    // With no policy both copies are stored, which gives one to mark as deleted and one to mark as
    // archived.
    Existing(kAnna + kAnna);
    CAddressRecord record(&m_table);
    CAddressIterator iterator(&m_table);
    ASSERT_EQ(iterator.FindFirst(record), 0);
    record.SetDeleted(TRUE);
    ASSERT_EQ(iterator.FindNext(record), 0);
    record.SetArchived(TRUE);
    CImportDuplicates dups(DupSkip);
    Import(kAnna, &dups);
    // Marked records still count: the two old ones and the newly added Anna make 3.
    EXPECT_EQ(m_table.GetRecordCount(), 3);
    EXPECT_EQ(dups.GetFoundCount(), 0);
}

TEST(DuplicateIndexTest, FindsTheLowestRecordTheCallerAcceptsAndTakesNewKeys) {
    // Eight entries make the record numbers 3, 5 and 7 used below valid indexes.
    std::vector<AddressData> records(8);
    auto Keys = [](const AddressData& data) {
        CPersonKeys keys;
        MakePersonKeys(data, keys);
        return keys;
    };
    auto Same = [&](const CPersonKeys& keys) {
        // The index offers a record number and this callback decides by comparing full keys. It
        // holds the caller's keys by reference, so with a temporary, as in Same(Keys(incoming)),
        // it may be used only within that same expression.
        return [&records, &keys](int nRecord) {
            CPersonKeys candidate;
            MakePersonKeys(records[nRecord], candidate);
            return SamePerson(candidate, keys);
        };
    };
    CDuplicateIndex index;
    for (int n : {7, 3, 5}) {
        records[n].m_strNameOnly = "Smith";
        records[n].m_strFirstOnly = "Anna";
        records[n].m_strPhone[0] = "020 7946 0958";
    }
    records[5].m_strPhone[0] = "016 1446 0958";  // another number, the same last six digits
    // Adding 7 first makes sure that the lowest number is not simply the first one added.
    for (int n : {7, 3, 5}) {
        index.Add(n, Keys(records[n]));
    }
    AddressData incoming = records[7];
    incoming.m_strPhone[0] = "+44 20 7946 0958";
    // Records 3 and 7 both have this number and 3 is the lower. Record 5 shares the name and the
    // last six digits, but SamePerson must turn it down.
    EXPECT_EQ(index.Find(Keys(incoming), Same(Keys(incoming))), 3);
    incoming.m_strPhone[0] = "anna@example.com";
    // The name still matches three records, but none has this address, so the name alone is not
    // enough.
    EXPECT_EQ(index.Find(Keys(incoming), Same(Keys(incoming))), -1);
    // Record 5 gains the address and is added again: it is found by it now,
    // and its old entries are not doubled.
    const size_t nEntries = index.GetEntryCount();
    records[5].m_strPhone[1] = "anna@example.com";
    index.Add(5, Keys(records[5]));
    // Only the new address adds an entry; the keys that record 5 already had are recognised.
    EXPECT_EQ(index.GetEntryCount(), nEntries + 1);
    EXPECT_EQ(index.Find(Keys(incoming), Same(Keys(incoming))), 5);
    // A record with nothing to name it is never indexed, nor found.
    const CPersonKeys none = Keys(AddressData());
    index.Add(1, none);
    EXPECT_EQ(index.GetEntryCount(), nEntries + 1);
    // The callback accepts everything, so the -1 can only come from the empty keys.
    EXPECT_EQ(index.Find(none, [](int) { return true; }), -1);
}

TEST(DuplicateIndexTest, GrowsPastItsReserveAndFindsEveryRecord) {
    CDuplicateIndex index;
    // Room is asked for 4 records and 5000 are added, so the index has to grow many times over
    // while keeping earlier entries reachable.
    index.Reserve(4);
    std::vector<CPersonKeys> keys(5000);
    for (int i = 0; i < 5000; ++i) {
        AddressData data;
        // Each of the 50 names is shared by 100 records, while the phone numbers all differ.
        // Record 499, for example, is "Name49" with 5551000499.
        data.m_strNameOnly = ("Name" + std::to_string(i % 50)).c_str();
        data.m_strPhone[0] = ("555" + std::to_string(1000000 + i)).c_str();
        MakePersonKeys(data, keys[i]);
        index.Add(i, keys[i]);
    }
    // The step samples eleven records, from 0 to 4990. As no two share a number, the search must
    // return exactly the record the keys came from.
    for (int i = 0; i < 5000; i += 499) {
        EXPECT_EQ(index.Find(keys[i], [&](int n) { return SamePerson(keys[n], keys[i]); }), i);
    }
}

}  // namespace
