// The vCard jobs on a table: bad cards skipped and named, strict mode, the
// record limit and its message, a custom label cut, the custom labels taken
// from the first card that has them; the export's choice and order of
// records, and its failures.
#include "vcard/VCardTransfer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/RecTable.h"
#include "platform/ui/ScriptedMessageBox.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

const char kTwoGoodOneBad[] =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Able;Ann\r\n"
    "X-FERRY-CUSTOM2;X-LABEL=Spouse:Bob\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN;CHARSET=X-NONE:Baker;Bea\r\nthis line has no colon\r\n"
    "END:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Cole;Cy\r\n"
    "X-FERRY-CUSTOM2;X-LABEL=Partner:Di\r\nEND:VCARD\r\n";

// Googletest builds a new fixture for each test, so the table, the counted message boxes and the
// result start afresh and no test depends on another.
class VCardTransferTest : public CImportResourcesTest {
protected:
    // Uses one file name, so a test works with one card file at a time. Callers take c_str() of
    // the returned temporary inside the import call itself, because the pointer dies at the end of
    // that full expression.
    std::string File(const std::string& strBytes) {
        return Bytes(m_dir.Write("cards.vcf", strBytes));
    }
    // Goes by record index, so comparing the result checks the order of the records as well as
    // their names.
    std::vector<std::string> LastNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < m_table.GetRecordCount(); ++i) {
            names.push_back(Bytes(m_table.GetRecordData(i)->m_strNameOnly));
        }
        return names;
    }

    CTempDir m_dir;
    CAddressTable m_table;
    CScriptedMessageBox m_boxes;
    CVCardImportResult m_result;
};

TEST_F(VCardTransferTest, ABadCardIsNamedAndSkippedAndTheRestArrive) {
    ASSERT_EQ(
        ImportVCardFile(File(kTwoGoodOneBad).c_str(), &m_table, CVCardImportOptions(), m_result),
        VCardOK);
    EXPECT_EQ(LastNames(), (std::vector<std::string>{"Able", "Cole"}));
    EXPECT_EQ(m_result.m_nCards, 3);
    EXPECT_EQ(m_result.m_nAdded, 2);
    EXPECT_EQ(m_result.m_nSkipped, 1);
    // Two issues come from the bad lines and the third from the card as a whole. ASSERT ends the
    // test on a wrong size, before the indexing below could run past the end.
    ASSERT_EQ(m_result.m_issues.size(), 3u);
    // rfind with position 0 can match only at the start, so a result of 0 means the message begins
    // with this text; the wording after it is left open.
    EXPECT_EQ(m_result.m_issues[0].rfind("Card 2 (line 8): ", 0), 0u) << m_result.m_issues[0];
    EXPECT_EQ(m_result.m_issues[1].rfind("Card 2 (line 9): ", 0), 0u) << m_result.m_issues[1];
    // The verdict on the whole card gives the line of its BEGIN, 6, not the line of a property.
    EXPECT_EQ(m_result.m_issues[2].rfind("Card 2 (line 6): nothing of a person is left", 0), 0u)
        << m_result.m_issues[2];
    EXPECT_EQ(m_result.m_nPropertiesSkipped, 2);
    // The first card that labels a custom field names it for the table.
    EXPECT_EQ(Bytes(m_table.GetCustomLabel(2)), "Spouse");
    // Labels are numbered from 1 but m_strCustom from 0, so label 2 belongs to index 1. Cole's
    // value arrives although his own label, Partner, was not taken.
    EXPECT_EQ(Bytes(m_table.GetRecordData(1)->m_strCustom[1]), "Di");
    EXPECT_EQ(m_boxes.GetShownCount(), 0);
}

TEST_F(VCardTransferTest, StrictModeEndsAtTheFirstBadCardWithNothingAdded) {
    CVCardImportOptions options;
    options.m_bStrict = true;
    EXPECT_EQ(ImportVCardFile(File(kTwoGoodOneBad).c_str(), &m_table, options, m_result),
              VCardMalformed);
    // Able's card is good and stands before the bad one, so an empty table shows that strict mode
    // adds nothing until the cards have passed.
    EXPECT_EQ(m_table.GetRecordCount(), 0);
    EXPECT_EQ(m_result.m_nAdded, 0);
    ASSERT_EQ(m_result.m_issues.size(), 1u);
    // The label Spouse from the good first card must not reach the table either.
    EXPECT_EQ(Bytes(m_table.GetCustomLabel(2)), "Custom 2");
}

TEST_F(VCardTransferTest, AFullTableStopsTheImportWithItsMessageOnce) {
    // With room for one record, Able fills the table and Cole is the card that meets the limit.
    m_table.SetMaxRecords(1);
    // A full table is no error code: the import returns VCardOK and reports the limit through
    // m_bTableFull and the message box.
    ASSERT_EQ(
        ImportVCardFile(File(kTwoGoodOneBad).c_str(), &m_table, CVCardImportOptions(), m_result),
        VCardOK);
    EXPECT_EQ(LastNames(), (std::vector<std::string>{"Able"}));
    EXPECT_TRUE(m_result.m_bTableFull);
    ASSERT_EQ(m_boxes.GetShownCount(), 1);
    EXPECT_EQ(Bytes(m_boxes.GetText(0)).rfind("Additional records could not be imported", 0), 0u);
}

TEST_F(VCardTransferTest, ACustomLabelPastFifteenBytesIsCutAndSaidSo) {
    const std::string strCard =
        "BEGIN:VCARD\nN:Able\nX-FERRY-CUSTOM1;X-LABEL=A label far too long:x\nEND:VCARD\n";
    ASSERT_EQ(ImportVCardFile(File(strCard).c_str(), &m_table, CVCardImportOptions(), m_result),
              VCardOK);
    // "A label far too" is exactly 15 bytes: 1 + 1 + 5 + 1 + 3 + 1 + 3.
    EXPECT_EQ(Bytes(m_table.GetCustomLabel(1)), "A label far too");
    EXPECT_TRUE(m_result.m_bLabelTruncated);
    ASSERT_EQ(m_boxes.GetShownCount(), 1);
    EXPECT_NE(Bytes(m_boxes.GetText(0)).find("truncated"), std::string::npos);
}

TEST_F(VCardTransferTest, AFileThatCannotBeReadAddsNothing) {
    EXPECT_EQ(ImportVCardFile(m_dir.Path("missing.vcf").c_str(), &m_table, CVCardImportOptions(),
                              m_result),
              VCardOpenFailed);
    // A file of no card is read, and says it found none.
    const std::string strUtf16(
        "\xFF\xFE"
        "B\0E\0",
        6);
    // The literal holds NUL bytes, so its length of 6 is passed; without it the string would end
    // after the B. It is split in two because \xFE followed directly by B would be read as one
    // longer hex escape.
    EXPECT_EQ(ImportVCardFile(File(strUtf16).c_str(), &m_table, CVCardImportOptions(), m_result),
              VCardOK);
    EXPECT_EQ(m_result.m_nCards, 0);
    EXPECT_EQ(m_table.GetRecordCount(), 0);
}

TEST_F(VCardTransferTest, TheExportLeavesOutWhatTheDialogLeavesOutInLastNameOrder) {
    // The names are out of order on purpose, and three of them also choose the flag that their
    // record gets below.
    const char* const apszNames[] = {"Cole", "Able", "Deleted", "Archived", "Private"};
    for (const char* pszName : apszNames) {
        AddressData data;
        data.m_strNameOnly = pszName;
        data.m_bDeleted = std::string(pszName) == "Deleted";
        data.m_bArchived = std::string(pszName) == "Archived";
        data.m_bPrivate = std::string(pszName) == "Private";
        m_table.AddStored(data);
    }
    const std::string strPath = m_dir.Path("out.vcf");
    // Both passes write the same path, so the second export must replace the first file and not
    // add to it.
    for (bool bHide : {true, false}) {
        CVCardExportResult result;
        ASSERT_EQ(ExportVCardFile(strPath.c_str(), &m_table, VCardVersion30, bHide, result),
                  VCardOK);
        // Deleted and Archived stay out in both passes, while bHide decides about Private alone: 2
        // records with it, 3 without.
        EXPECT_EQ(result.m_nWritten, bHide ? 2 : 3);
        // A new table for each pass, so names from the first import cannot show up in the second.
        CAddressTable back;
        ASSERT_EQ(ImportVCardFile(strPath.c_str(), &back, CVCardImportOptions(), m_result),
                  VCardOK);
        std::vector<std::string> names;
        for (int i = 0; i < back.GetRecordCount(); ++i) {
            names.push_back(Bytes(back.GetRecordData(i)->m_strNameOnly));
        }
        const std::vector<std::string> expected =
            bHide ? std::vector<std::string>{"Able", "Cole"}
                  : std::vector<std::string>{"Able", "Cole", "Private"};
        EXPECT_EQ(names, expected);
    }
}

TEST_F(VCardTransferTest, ExportFailuresAreReported) {
    CVCardExportResult result;
    EXPECT_EQ(ExportVCardFile(m_dir.Path("x.vcf").c_str(), &m_table, VCardVersion21, false, result),
              VCardUnsupported);
    EXPECT_EQ(ExportVCardFile(m_dir.Path("no/such/folder.vcf").c_str(), &m_table, VCardVersion30,
                              false, result),
              VCardOpenFailed);
    // /dev/full takes the open and refuses the bytes.
    AddressData data;
    data.m_strNameOnly = "Able";
    m_table.AddStored(data);
    // The probe skips this check on systems without the device. The record added above gives the
    // export something to write.
    if (FILE* pFull = fopen("/dev/full", "wb")) {
        fclose(pFull);
        EXPECT_EQ(ExportVCardFile("/dev/full", &m_table, VCardVersion30, false, result),
                  VCardWriteFailed);
    }
}

}  // namespace
