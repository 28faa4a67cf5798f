// Loaded records written into a real address table and read back: field
// values, phone labels, custom labels, categories, private flags, the note
// rule, the length cut, the progress count and a table that fills up.
#include <memory>
#include <string>
#include <vector>

#include "host/RecTable.h"
#include "import/GetImportFields.h"
#include "import/ImportDuplicates.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/ScriptedMessageBox.h"
#include "tests/import/ImportTestSupport.h"
#include "textio/CharSet.h"

namespace {

// Format number given to MakeAddressEngine and LoadImportData. The tests that set up plain text
// data with it let the default field order apply: field 0 reads column 0, field 1 reads column 1,
// and so on unless a template or a test moves them.
constexpr int kCSV = 0;
// Control whose text shows the progress. Most tests pass a null dialog along with it, so the
// number matters only where a real dialog is created and the text is read back.
constexpr int kProgressId = 4033;

// Compared byte for byte with the box text, line breaks included. \xAE is the registered sign in
// Windows-1252, so the source stays plain ASCII.
const char kTableFullText[] =
    "Additional records could not be imported because the maximum number of\n"
    "records has been reached. In order to import additional records, you\n"
    "must first delete or archive some records and perform a Tidewell\xAE operation.";

// Each test gets its own empty table, temporary directory and message box recorder, so record
// counts and box counts start from zero. The engine is not a member because its template and
// category have to be chosen when it is made.
class AddressWriterTest : public CImportResourcesTest {
protected:
    // Gives back an engine that already holds the records of data, ready for WriteImportData. The
    // checks inside are EXPECT and not ASSERT because an ASSERT may only be used in a function
    // that returns void; a failed load therefore shows up as a failure but the test runs on.
    std::unique_ptr<CTestImportFields> Load(const std::string& data,
                                            const CString& strTemplate = "", int nCategory = 16) {
        auto pEngine = MakeAddressEngine(kCSV, strTemplate, nCategory);
        EXPECT_EQ(pEngine->LoadImportData(kCSV, m_dir.Write("data.csv", data)), ImpOK);
        return pEngine;
    }
    // The template gets its own file name, so that a test can write both it and data.csv into the
    // one directory without either replacing the other.
    CString Template(const std::string& text) { return m_dir.Write("template.csv", text); }

    // Leaves only field nField importing, from column 0.
    static void OnlyField(CGetImportFields& engine, int nField) {
        for (int i = 0; i < engine.GetFieldCount(); ++i) {
            // No row in these tests has 1000 columns, so the other fields find nothing to read and
            // keep their defaults. With nField 22, field 22 reads column 0 and the rest read none.
            engine.GetField(i)->m_nSortPosition = i == nField ? 0 : 1000;
        }
    }

    // Collects one text member from the records in table order. Taking a pointer to member lets a
    // test compare a whole column with one list, which also checks the number of records.
    std::vector<std::string> Column(CString AddressData::*pMember) const {
        std::vector<std::string> values;
        for (int i = 0; i < m_table.GetRecordCount(); ++i) {
            values.push_back(Bytes(m_table.GetRecordData(i)->*pMember));
        }
        return values;
    }

    CTempDir m_dir;
    CAddressTable m_table;
    CScriptedMessageBox m_boxes;
};

// The line has 24 values, one for each of the fields 0 to 23, so this test also fixes the field
// numbers used further down: 7 to 11 are the phones, 17 to 20 the custom fields, 21 the note, 22
// the private flag and 23 the category.
TEST_F(AddressWriterTest, EveryFieldReachesItsTargetAndDefaultsFillTheRest) {
    // The category has to be in the table before the write, since the name in the file is looked
    // up there; a name that is not found ends as category 0.
    m_table.GetCategoryManager()->SetCategory(1, "Business");
    auto pEngine = Load(
        "Smith,Sumisu,Anna,Ana,Dr,Acme,Akume,555-1,555-2,555-3,a@b.c,07700,1 High St,Leeds,"
        "Yorks,LS1,UK,c1,c2,c3,c4,\"note\nline\",1,Business\n");
    EXPECT_EQ(pEngine->WriteImportData(0, &m_table, nullptr, kProgressId), ImpOK);
    ASSERT_EQ(m_table.GetRecordCount(), 1);
    const AddressData& r = *m_table.GetRecordData(0);
    EXPECT_EQ(Bytes(r.m_strNameOnly), "Smith");
    EXPECT_EQ(Bytes(r.m_strNameYomi), "Sumisu");
    EXPECT_EQ(Bytes(r.m_strFirstOnly), "Anna");
    EXPECT_EQ(Bytes(r.m_strFirstYomi), "Ana");
    EXPECT_EQ(Bytes(r.m_strTitle), "Dr");
    EXPECT_EQ(Bytes(r.m_strCompanyOnly), "Acme");
    EXPECT_EQ(Bytes(r.m_strCompanyYomi), "Akume");
    const char* pszPhones[] = {"555-1", "555-2", "555-3", "a@b.c", "07700"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(Bytes(r.m_strPhone[k]), pszPhones[k]);
        // GetDefaultPhoneLabelID counts slots from 1 while the record's arrays count from 0, hence
        // k + 1.
        EXPECT_EQ(r.m_nPhoneLabelID[k], m_table.GetDefaultPhoneLabelID(k + 1)) << k;
    }
    EXPECT_EQ(Bytes(r.m_strAddress), "1 High St");
    EXPECT_EQ(Bytes(r.m_strCity), "Leeds");
    EXPECT_EQ(Bytes(r.m_strState), "Yorks");
    EXPECT_EQ(Bytes(r.m_strZipCode), "LS1");
    EXPECT_EQ(Bytes(r.m_strCountry), "UK");
    const char* pszCustom[] = {"c1", "c2", "c3", "c4"};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(Bytes(r.m_strCustom[n]), pszCustom[n]) << n;
    }
    // The file has a bare line feed inside the quotes; the table holds line breaks as carriage
    // return and line feed.
    EXPECT_EQ(Bytes(r.m_strNote), "note\r\nline");
    EXPECT_TRUE(r.m_bPrivate);
    EXPECT_EQ(r.m_nCategoryId, 1);
    // Counted from 1, so this is the slot m_strPhone[0].
    EXPECT_EQ(r.m_nDisplayPhone, 1);
    EXPECT_TRUE(r.m_bAdded);
    EXPECT_EQ(m_boxes.GetShownCount(), 0);
}

// An empty file still loads with ImpOK and gives no records, so the write must end normally
// without a box.
TEST_F(AddressWriterTest, EmptyStoreAddsNothing) {
    auto pEngine = Load("");
    EXPECT_EQ(pEngine->WriteImportData(0, &m_table, nullptr, kProgressId), ImpOK);
    EXPECT_EQ(m_table.GetRecordCount(), 0);
    EXPECT_EQ(m_boxes.GetShownCount(), 0);
}

// A field whose column is absent is different from a skipped field: the record is added with
// default values, whereas EverythingSkippedAddsNothing shows that skipping all the fields adds
// none.
TEST_F(AddressWriterTest, RecordWithEveryColumnMissingIsStillAdded) {
    auto pEngine = Load("a\n");
    for (int i = 0; i < pEngine->GetFieldCount(); ++i) {
        // The only column is number 0, and the positions start at 1, so field 0 looks for column
        // 1, field 1 for column 2, and none finds a value.
        pEngine->GetField(i)->m_nSortPosition = 1 + i;
    }
    ASSERT_EQ(pEngine->WriteImportData(0, &m_table, nullptr, kProgressId), ImpOK);
    ASSERT_EQ(m_table.GetRecordCount(), 1);
    const AddressData& r = *m_table.GetRecordData(0);
    EXPECT_TRUE(r.m_strNameOnly.IsEmpty());
    // With no number in any slot the display phone falls back to the first slot.
    EXPECT_EQ(r.m_nDisplayPhone, 1);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(r.m_nPhoneLabelID[k], m_table.GetDefaultPhoneLabelID(k + 1));
    }
}

TEST_F(AddressWriterTest, EverythingSkippedAddsNothing) {
    auto pEngine = Load("a\nb\n");
    for (int i = 0; i < pEngine->GetFieldCount(); ++i) {
        // The positions stay valid here, so the skip flag alone is what keeps both records out of
        // the table.
        pEngine->GetField(i)->m_nSkip = 1;
    }
    EXPECT_EQ(pEngine->WriteImportData(0, &m_table, nullptr, kProgressId), ImpOK);
    EXPECT_EQ(m_table.GetRecordCount(), 0);
}

TEST_F(AddressWriterTest, SkippedFieldAndOutOfRangePositionsAreNotWritten) {
    auto pEngine = Load("Smith,Anna\n");
    pEngine->GetField(0)->m_nSkip = 1;
    // A negative position counts as no column, so the first name stays empty and nothing is read
    // from before the start of the row.
    pEngine->GetField(2)->m_nSortPosition = -5;
    pEngine->GetField(4)->m_nSortPosition = 1;  // Title takes column 1
    ASSERT_EQ(pEngine->WriteImportData(0, &m_table, nullptr, kProgressId), ImpOK);
    const AddressData& r = *m_table.GetRecordData(0);
    EXPECT_TRUE(r.m_strNameOnly.IsEmpty());
    EXPECT_TRUE(r.m_strFirstOnly.IsEmpty());
    EXPECT_EQ(Bytes(r.m_strTitle), "Anna");
}

TEST_F(AddressWriterTest, OnlyTheTextOneMakesARecordPrivate) {
    auto pEngine = Load("0\nyes\ntrue\n\"\"\n1\n 1\n");
    // Field 22 is the private flag; the name and all else stay empty, yet each line still makes a
    // record.
    OnlyField(*pEngine, 22);
    ASSERT_EQ(pEngine->WriteImportData(0, &m_table, nullptr, kProgressId), ImpOK);
    // ASSERT, because the loop below dereferences records 0 to 5 and a short table would give it
    // nothing to read.
    ASSERT_EQ(m_table.GetRecordCount(), 6);
    std::vector<int> flags;
    for (int i = 0; i < 6; ++i) {
        flags.push_back(m_table.GetRecordData(i)->m_bPrivate ? 1 : 0);
    }
    // The reader drops the leading space of " 1", so that one is "1" too.
    EXPECT_EQ(flags, (std::vector<int>{0, 0, 0, 0, 1, 1}));
}

TEST_F(AddressWriterTest, CategoryIsMatchedByName) {
    m_table.GetCategoryManager()->SetCategory(1, "Business");
    m_table.GetCategoryManager()->SetCategory(2, "Personal");
    // Case is ignored, so Business and business both give 1. A name the table lacks, an empty
    // value and Unfiled itself all give 0, and the missing name is not created.
    auto pEngine = Load("Personal\nBusiness\nbusiness\nNo such\n\"\"\nUnfiled\n");
    OnlyField(*pEngine, 23);
    ASSERT_EQ(pEngine->WriteImportData(0, &m_table, nullptr, kProgressId), ImpOK);
    std::vector<int> ids;
    for (int i = 0; i < m_table.GetRecordCount(); ++i) {
        ids.push_back(m_table.GetRecordData(i)->m_nCategoryId);
    }
    EXPECT_EQ(ids, (std::vector<int>{2, 1, 1, 0, 0, 0}));
}

TEST_F(AddressWriterTest, NoteOfOnlyALineBreakIsStoredEmpty) {
    // The text holds five quoted values: a line break, a break between two letters, two spaces, a
    // space and a break, and two breaks. Only a value that is a single break, or blanks alone,
    // ends up empty; two breaks are kept as two.
    auto pEngine = Load("\"\n\"\n\"a\nb\"\n\"  \"\n\" \n\"\n\"\n\n\"\n");
    OnlyField(*pEngine, 21);
    ASSERT_EQ(pEngine->WriteImportData(0, &m_table, nullptr, kProgressId), ImpOK);
    EXPECT_EQ(Column(&AddressData::m_strNote),
              (std::vector<std::string>{"", "a\r\nb", "", " \r\n", "\r\n\r\n"}));
}

TEST_F(AddressWriterTest, LongValuesAreCutToTheFieldLength) {
    const std::string strLong(300, 'n');
    const std::string strNote(5000, 'x');
    // The x values fill the columns between, which puts the long note into column 21, the note
    // field. Both values are longer than their field: 300 bytes are cut to 255 and 5000 to 4096,
    // and the write still reports ImpOK.
    auto pEngine = Load(strLong + ",x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x," + strNote + "\n");
    ASSERT_EQ(pEngine->WriteImportData(0, &m_table, nullptr, kProgressId), ImpOK);
    EXPECT_EQ(m_table.GetRecordData(0)->m_strNameOnly.GetLength(), 255);
    EXPECT_EQ(m_table.GetRecordData(0)->m_strNote.GetLength(), 4096);
}

TEST_F(AddressWriterTest, SourceCharacterSetIsConverted) {
    // \x8E is e acute in the Mac character set and \xE9 is the same letter in Windows-1252. The
    // set is named to WriteImportData and not to the load, so the loaded records still hold the
    // source bytes.
    auto pEngine = Load("Caf\x8E\n");
    ASSERT_EQ(pEngine->WriteImportData(CharSetMac, &m_table, nullptr, kProgressId), ImpOK);
    EXPECT_EQ(Column(&AddressData::m_strNameOnly), (std::vector<std::string>{"Caf\xE9"}));
}

TEST_F(AddressWriterTest, DisplayPhoneIsTheFirstSlotWithANumber) {
    // 333 stands in column 9, which is the third phone field (7, 8, 9), so the display phone is 3
    // although the first two slots are empty and a fourth number follows.
    auto pEngine = Load("x,,,,,,,,,333,444\n");
    ASSERT_EQ(pEngine->WriteImportData(0, &m_table, nullptr, kProgressId), ImpOK);
    EXPECT_EQ(m_table.GetRecordData(0)->m_nDisplayPhone, 3);
}

// In a template the phone fields take two lines each, the column and then the label: 7 and 8 for
// the first phone, 9 and 10 for the second, 11 and 12 for the third. A label is matched with the
// table's own without regard to case, and one the table lacks leaves the slot its default label.
TEST_F(AddressWriterTest, TemplatePhoneLabelsChooseTheTablesLabels) {
    auto pEngine = Load("Smith,111,222,333\n",
                        Template("CSV,t\n0,0\n7,1\n8,work\n9,2\n10,Pager\n11,3\n12,No such\n"));
    ASSERT_EQ(pEngine->WriteImportData(0, &m_table, nullptr, kProgressId), ImpOK);
    const AddressData& r = *m_table.GetRecordData(0);
    EXPECT_EQ(Bytes(r.m_strPhone[0]), "111");
    EXPECT_EQ(Bytes(m_table.GetPhoneLabel(r.m_nPhoneLabelID[0])), "Work:");
    EXPECT_EQ(Bytes(m_table.GetPhoneLabel(r.m_nPhoneLabelID[1])), "Pager:");
    EXPECT_EQ(r.m_nPhoneLabelID[2], m_table.GetDefaultPhoneLabelID(3));
    // The template says nothing of the last two slots, so they too keep their defaults.
    EXPECT_EQ(r.m_nPhoneLabelID[3], m_table.GetDefaultPhoneLabelID(4));
    EXPECT_EQ(r.m_nPhoneLabelID[4], m_table.GetDefaultPhoneLabelID(5));
}

TEST_F(AddressWriterTest, PhoneListThroughItsTemplate) {
    const CString strData = FERRY_SOURCE_DIR "/tests/data/import/phone-list.csv";
    auto pEngine = MakeAddressEngine(kCSV, FERRY_SOURCE_DIR "/tests/data/import/phone-list.tpl");
    ASSERT_EQ(pEngine->IsTemplateValid(), 1);
    // Checked before anything is loaded, so a template that was misread shows here and not as a
    // wrong label in the table later on.
    EXPECT_EQ(Bytes(pEngine->GetField(7)->m_strLabel), "Mobile");
    ASSERT_EQ(pEngine->LoadImportData(kCSV, strData), ImpOK);
    ASSERT_EQ(pEngine->WriteImportData(0, &m_table, nullptr, kProgressId), ImpOK);

    EXPECT_EQ(Column(&AddressData::m_strNameOnly),
              (std::vector<std::string>{"Smith", "Jones", "O'Neil, Jr."}));
    EXPECT_EQ(Column(&AddressData::m_strFirstOnly),
              (std::vector<std::string>{"Anna", "Bob", "Cara"}));
    // Line breaks at the end of an address are kept, and each one is stored as carriage return and
    // line feed.
    EXPECT_EQ(Column(&AddressData::m_strAddress),
              (std::vector<std::string>{"1 High Street\r\nFlat 2", "22 Acacia Avenue\r\n",
                                        "The Mill\r\nMill Lane\r\n"}));
    // The label from the template has to reach all three records, not just the first one written.
    for (int i = 0; i < 3; ++i) {
        const AddressData& r = *m_table.GetRecordData(i);
        EXPECT_EQ(Bytes(m_table.GetPhoneLabel(r.m_nPhoneLabelID[0])), "Mobile:") << i;
        EXPECT_EQ(r.m_nPhoneLabelID[1], m_table.GetDefaultPhoneLabelID(2)) << i;
        EXPECT_TRUE(r.m_strCompanyOnly.IsEmpty());
    }
    EXPECT_EQ(Bytes(m_table.GetRecordData(0)->m_strPhone[0]), "07700 900123");
    EXPECT_EQ(m_table.GetRecordData(2)->m_nDisplayPhone, 1);
}

// The result is the index of a label in the table, or -1. The table's labels end in a colon, which
// is left out of the comparison: work finds "Work:", but "Work:" finds nothing because its colon
// is compared with text that has none. An empty text and a null table also give -1.
TEST_F(AddressWriterTest, GetAddrPhoneIDComparesTheTextBeforeTheColon) {
    auto pEngine = MakeAddressEngine(kCSV);
    EXPECT_EQ(pEngine->GetAddrPhoneID("work", &m_table), 0);
    EXPECT_EQ(pEngine->GetAddrPhoneID("E-MAIL", &m_table), 4);
    EXPECT_EQ(pEngine->GetAddrPhoneID("Work:", &m_table), -1);
    EXPECT_EQ(pEngine->GetAddrPhoneID("", &m_table), -1);
    EXPECT_EQ(pEngine->GetAddrPhoneID("Pager", nullptr), -1);
}

TEST_F(AddressWriterTest, LongCustomLabelIsCutOnTheFirstRecordAndReported) {
    // Custom fields also take two template lines, column then label: 22 and 23 for Custom 1, 24
    // and 25 for Custom 2. Here 25 comes before 24, so the order of the lines must not matter.
    auto pEngine =
        Load("x,y\nz\n", Template("h\n22,0\n23,ABCDEFGHIJKLMNOP\n25,Exactly15 bytes\n24,1\n"));
    // A cut label is a warning and not a failure: the result differs from ImpOK, but both records
    // are written.
    EXPECT_EQ(pEngine->WriteImportData(0, &m_table, nullptr, kProgressId), ImpLabelTruncated);
    EXPECT_EQ(Bytes(m_table.GetCustomLabel(1)), "ABCDEFGHIJKLMNO");
    // The engine's own copy of the label is shortened as well, from 16 bytes to the 15 that the
    // table keeps.
    EXPECT_EQ(Bytes(pEngine->GetField(17)->m_strLabel), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(Bytes(m_table.GetCustomLabel(2)), "Exactly15 bytes");
    ASSERT_EQ(m_table.GetRecordCount(), 2);
    EXPECT_EQ(Bytes(m_table.GetRecordData(0)->m_strCustom[0]), "x");
    EXPECT_EQ(Bytes(m_table.GetRecordData(0)->m_strCustom[1]), "y");
    EXPECT_EQ(Bytes(m_table.GetRecordData(1)->m_strCustom[0]), "z");
}

// The boundary of the cut: 15 bytes fit whole, so the result must stay ImpOK.
TEST_F(AddressWriterTest, CustomLabelOfFifteenBytesIsNotReported) {
    auto pEngine = Load("x\n", Template("h\n22,0\n23,Exactly15 bytes\n"));
    EXPECT_EQ(pEngine->WriteImportData(0, &m_table, nullptr, kProgressId), ImpOK);
    EXPECT_EQ(Bytes(m_table.GetCustomLabel(1)), "Exactly15 bytes");
}

TEST_F(AddressWriterTest, CustomLabelsAreNotLookedAtAfterTheFirstRecord) {
    // The first record has no Custom 1 column, so the label is never set.
    auto pEngine = Load("a\na,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,Custom value\n");
    // Field 17 is Custom 1. The second record does have a value in column 17, so a write that
    // looked at labels again there would rename the table's label to Birthday.
    pEngine->GetField(17)->m_strLabel = "Birthday";
    EXPECT_EQ(pEngine->WriteImportData(0, &m_table, nullptr, kProgressId), ImpOK);
    EXPECT_EQ(Bytes(m_table.GetCustomLabel(1)), "Custom 1");
    EXPECT_EQ(Bytes(m_table.GetRecordData(1)->m_strCustom[0]), "Custom value");
}

TEST_F(AddressWriterTest, FullTableBeforeTheFirstRecordShowsTheMessageOnce) {
    // No room even for one record. Three records are waiting, so a box for each refused one would
    // show as a count of 3.
    m_table.SetMaxRecords(0);
    auto pEngine = Load("a\nb\nc\n");
    EXPECT_EQ(pEngine->WriteImportData(0, &m_table, nullptr, kProgressId), ImpOK);
    EXPECT_EQ(m_table.GetRecordCount(), 0);
    ASSERT_EQ(m_boxes.GetShownCount(), 1);
    EXPECT_EQ(Bytes(m_boxes.GetText(0)), kTableFullText);
    // The type also carries icon and button flags; the mask leaves only the set of buttons.
    EXPECT_EQ(m_boxes.GetType(0) & MB_TYPEMASK, MB_OK);
}

TEST_F(AddressWriterTest, TableFillingUpKeepsTheRecordsBefore) {
    m_table.SetMaxRecords(2);
    auto pEngine = Load("a\nb\nc\nd\n", Template("h\n0,0\n22,0\n23,A label that is too long\n"));
    // The label is cut on the first record, so the result says so even though
    // the table filled up afterwards.
    EXPECT_EQ(pEngine->WriteImportData(0, &m_table, nullptr, kProgressId), ImpLabelTruncated);
    EXPECT_EQ(Column(&AddressData::m_strNameOnly), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(m_boxes.GetShownCount(), 1);
    // The cursor counts from 0 and stays on the first record that did not fit: a and b were
    // written as 0 and 1, and c is 2.
    EXPECT_EQ(pEngine->m_nRecordCursor, 2);
}

TEST_F(AddressWriterTest, ProgressShowsTheNumberOfTheNextRecord) {
    CDialog progress(4017);
    // The window has to exist before the write, because the progress text is kept by its control
    // and read back from there.
    ASSERT_TRUE(progress.Create(4017, nullptr));
    auto pEngine = Load("a\nb\nc\n");
    ASSERT_EQ(pEngine->WriteImportData(0, &m_table, &progress, kProgressId), ImpOK);
    CString strShown;
    progress.GetDlgItemText(kProgressId, strShown);
    // The next record's number, which never passes the total.
    EXPECT_EQ(Bytes(strShown), "3 of 3");
    progress.DestroyWindow();
}

TEST_F(AddressWriterTest, ArbitraryBytesNeverBreakTheImport) {
    for (unsigned nSeed = 1; nSeed <= 4; ++nSeed) {
        const std::string junk = JunkBytes(200000, nSeed);
        for (int nFormat : {0, 1, 3}) {
            // The template is made of junk bytes as well, so neither a broken template nor broken
            // data may stop the import.
            auto pEngine = MakeAddressEngine(nFormat, m_dir.Write("t.csv", JunkBytes(3000, nSeed)));
            ASSERT_EQ(pEngine->LoadImportData(nFormat, m_dir.Write("junk", junk)), ImpOK);
            // A table of its own for each round, since the count below is compared with the
            // records of this one load.
            CAddressTable table;
            const ImpError nResult = pEngine->WriteImportData(2, &table, nullptr, kProgressId);
            // Junk in the template can happen to give a custom label that is too long, so the
            // warning is accepted beside ImpOK.
            EXPECT_TRUE(nResult == ImpOK || nResult == ImpLabelTruncated);
            EXPECT_EQ(table.GetRecordCount(), pEngine->GetRecordCount());
        }
    }
}

// A write that gives the loaded records back behind it (as the dialog's does)
// writes the same records and finds the same duplicates, over many blocks of
// the store and records that reach the next block.
TEST_F(AddressWriterTest, AWriteThatGivesBackWhatItWroteWritesTheSame) {
    // Each line fills columns 0, 2, 5, 7 and 10 (names, company, phone and e-mail), then the note
    // in column 21. The note's length runs from 0 to 299, so the records differ in size and do not
    // line up with the blocks of the store.
    std::string data;
    for (int i = 0; i < 30000; ++i) {
        const int nPerson = i % 9000;  // a third of the records are duplicates
        data += "Last" + std::to_string(nPerson) + ",,First,,,Company,,555 01" +
                std::to_string(nPerson) + ",,,p" + std::to_string(nPerson) + "@example.com";
        data += ",,,,,,,,,,,\"" + std::string(static_cast<size_t>(i % 300), 'n') + "\",0,\n";
    }
    // Holds copies of the text, because the table and the engine they come from are gone when the
    // lambda returns.
    struct Written {
        std::vector<std::string> names, phones, notes;
        int nFound = 0;
        int nAdded = 0;
        size_t nBytesAfter = 0;
    };
    // Does the whole import from the load onwards, so that the two runs differ in bGiveBackWritten
    // and nothing else.
    auto Write = [&](bool bGiveBack, size_t& nBytesBefore) {
        auto pEngine = Load(data);
        nBytesBefore = pEngine->m_records.GetBytes();
        CAddressTable table;
        CImportDuplicates duplicates(DupSkip);
        // Begin is given the table while it is empty, so each duplicate counted is one of a record
        // added in this same run.
        duplicates.Begin(&table);
        CImportWriteContext context;
        context.pDuplicates = &duplicates;
        context.bGiveBackWritten = bGiveBack;
        CImportOutcome outcome;
        EXPECT_EQ(pEngine->WriteImportData(0, &table, context, outcome), ImpOK);
        Written w;
        for (int i = 0; i < table.GetRecordCount(); ++i) {
            const AddressData* pData = table.GetRecordData(i);
            w.names.push_back(Bytes(pData->m_strNameOnly));
            w.phones.push_back(Bytes(pData->m_strPhone[0]));
            w.notes.push_back(Bytes(pData->m_strNote));
        }
        w.nFound = duplicates.GetFoundCount();
        w.nAdded = outcome.m_nAdded;
        w.nBytesAfter = pEngine->m_records.GetBytes();
        // Giving records back frees their bytes but does not lower the count: all 30000 are still
        // reported.
        EXPECT_EQ(pEngine->GetRecordCount(), 30000);
        return w;
    };
    size_t nBefore = 0;
    const Written kept = Write(false, nBefore);
    // This run overwrites nBefore. Both runs load the same data, so the one value serves for both
    // size checks below.
    const Written given = Write(true, nBefore);
    EXPECT_EQ(given.names, kept.names);
    EXPECT_EQ(given.phones, kept.phones);
    EXPECT_EQ(given.notes, kept.notes);
    // 30000 records for 9000 persons: the first 9000 are added and the other 21000 are found as
    // duplicates.
    EXPECT_EQ(given.nFound, 21000);
    EXPECT_EQ(given.nFound, kept.nFound);
    EXPECT_EQ(given.nAdded, 9000);
    EXPECT_EQ(kept.nBytesAfter, nBefore);
    EXPECT_LT(given.nBytesAfter, nBefore / 2);  // all but the last block and the index
}

}  // namespace
