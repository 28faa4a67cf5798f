// The LDIF jobs on a table: the record limit and its message, the export's
// choice of records, its dns of their own, its lists in an order every
// record keeps, and its failures.
#include "ldif/LdifTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/RecTable.h"
#include "ldif/LdifReader.h"
#include "platform/ui/ScriptedMessageBox.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

const char kThree[] =
    "dn: cn=Ann Able\nobjectclass: person\nsn: Able\n\n"
    "dn: cn=Bob Baker\nobjectclass: person\nsn: Baker\n\n"
    "dn: cn=Cy Cole\nobjectclass: person\nsn: Cole\n";

class LdifTransferTest : public CImportResourcesTest {
protected:
    std::string File(const std::string& strBytes) {
        return Bytes(m_dir.Write("in.ldif", strBytes));
    }
    // Exports m_table and reads the file back as raw entries.
    std::vector<CLdifEntry> ExportedEntries(bool bHidePrivate = false) {
        const std::string strPath = m_dir.Path("out.ldif");
        CLdifExportResult result;
        EXPECT_EQ(ExportLdifFile(strPath.c_str(), &m_table, bHidePrivate, result), LdifOK);
        FILE* pFile = fopen(strPath.c_str(), "rb");
        std::string strFile;
        char buf[4096];
        size_t n;
        while (pFile != nullptr && (n = fread(buf, 1, sizeof buf, pFile)) > 0) {
            strFile.append(buf, n);
        }
        if (pFile != nullptr) {
            fclose(pFile);
        }
        CLdifReader reader;
        std::vector<CLdifEntry> entries;
        EXPECT_EQ(reader.ReadBuffer(strFile.data(), strFile.size(), entries), LdifOK);
        return entries;
    }
    void Add(const char* pszLast, const char* pszFirst, const char* pszNote = "") {
        AddressData data;
        data.m_strNameOnly = pszLast;
        data.m_strFirstOnly = pszFirst;
        data.m_strNote = pszNote;
        m_table.AddStored(data);
    }

    CTempDir m_dir;
    CAddressTable m_table;
    CScriptedMessageBox m_boxes;
    CLdifImportResult m_result;
};

TEST_F(LdifTransferTest, AFullTableStopsTheImportWithItsMessageOnce) {
    m_table.SetMaxRecords(2);
    ASSERT_EQ(ImportLdifFile(File(kThree).c_str(), &m_table, CVCardImportOptions(), m_result),
              LdifOK);
    EXPECT_EQ(m_table.GetRecordCount(), 2);
    EXPECT_EQ(m_result.m_nAdded, 2);
    EXPECT_TRUE(m_result.m_bTableFull);
    ASSERT_EQ(m_boxes.GetShownCount(), 1);
    EXPECT_EQ(Bytes(m_boxes.GetText(0)).rfind("Additional records could not be imported", 0), 0u);
}

TEST_F(LdifTransferTest, TheExportLeavesOutWhatTheDialogLeavesOut) {
    for (const char* pszName : {"Cole", "Able", "Deleted", "Archived", "Private"}) {
        AddressData data;
        data.m_strNameOnly = pszName;
        data.m_bDeleted = std::string(pszName) == "Deleted";
        data.m_bArchived = std::string(pszName) == "Archived";
        data.m_bPrivate = std::string(pszName) == "Private";
        m_table.AddStored(data);
    }
    for (bool bHide : {true, false}) {
        std::vector<std::string> dns;
        for (const CLdifEntry& entry : ExportedEntries(bHide)) {
            dns.push_back(entry.m_strDn);
        }
        const std::vector<std::string> expected =
            bHide ? std::vector<std::string>{"cn=Able", "cn=Cole"}
                  : std::vector<std::string>{"cn=Able", "cn=Cole", "cn=Private"};
        EXPECT_EQ(dns, expected);
    }
}

// Two records of one name get dns of their own, so that a list names each;
// a list named as a record is no clash either.
TEST_F(LdifTransferTest, EveryEntryHasADnOfItsOwn) {
    Add("Able", "Ann", "Categories: Ann Able");
    Add("Able", "Ann", "Categories: Ann Able");
    std::vector<std::string> dns;
    std::vector<std::string> members;
    for (const CLdifEntry& entry : ExportedEntries()) {
        dns.push_back(entry.m_strDn);
        for (const CLdifAttribute& attr : entry.m_attributes) {
            if (attr.m_strKey == "member") {
                members.push_back(attr.m_strValue);
            }
        }
    }
    EXPECT_EQ(dns, (std::vector<std::string>{"cn=Ann Able", "cn=Ann Able (2)", "cn=Ann Able (3)"}));
    EXPECT_EQ(members, (std::vector<std::string>{"cn=Ann Able", "cn=Ann Able (2)"}));
}

// Records that name their lists in orders that cannot all hold still get
// every list, each once.
TEST_F(LdifTransferTest, ListsInOrdersThatDisagreeAreAllWritten) {
    Add("Able", "", "Categories: A, B");
    Add("Baker", "", "Categories: B, C");
    Add("Cole", "", "Categories: C, A");
    Add("Dunn", "", "Categories: D, A");
    std::vector<std::string> lists;
    for (const CLdifEntry& entry : ExportedEntries()) {
        if (entry.m_strDn.rfind("cn=", 0) == 0 && entry.m_strDn.size() == 4) {
            lists.push_back(entry.m_strDn.substr(3));
        }
    }
    ASSERT_EQ(lists.size(), 4u);
    // D before A, as the one record that names D says.
    EXPECT_LT(std::find(lists.begin(), lists.end(), "D"),
              std::find(lists.begin(), lists.end(), "A"));
}

TEST_F(LdifTransferTest, ExportFailuresAreReported) {
    CLdifExportResult result;
    EXPECT_EQ(ExportLdifFile(m_dir.Path("no/such/folder.ldif").c_str(), &m_table, false, result),
              LdifOpenFailed);
    Add("Able", "Ann");
    // /dev/full takes the open and refuses the bytes.
    if (FILE* pFull = fopen("/dev/full", "wb")) {
        fclose(pFull);
        EXPECT_EQ(ExportLdifFile("/dev/full", &m_table, false, result), LdifWriteFailed);
    }
    EXPECT_EQ(ImportLdifFile(m_dir.Path("missing.ldif").c_str(), &m_table, CVCardImportOptions(),
                             m_result),
              LdifOpenFailed);
}

}  // namespace
