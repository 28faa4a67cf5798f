// The LDIF reader: one line a case of what a file becomes (the contacts as
// text, the issues), then the limits, strict mode, the lists and the file
// read.
#include "ldif/LdifReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tests/vcard/VCardTestSupport.h"

namespace {

using vcardtest::DescribeAll;

// Three lines, which matters to the line numbers in the expected issues; a class added here would
// shift them.
const char kPerson[] = "objectclass: top\nobjectclass: person\nobjectclass: inetOrgPerson\n";

// One row of the table below. An empty list of issues is a check as well: the input must then be
// read without any complaint.
struct CReadCase {
    const char* pszName;
    std::string strInput;
    std::vector<std::string> contacts;  // as vcardtest::Describe gives them
    std::vector<std::string> issues;
};

std::string Person(const std::string& strLines) {
    return std::string("dn: cn=x\n") + kPerson + strLines;
}

class LdifReadCaseTest : public testing::TestWithParam<CReadCase> {};

TEST_P(LdifReadCaseTest, ReadsAsExpected) {
    const CReadCase& c = GetParam();
    CLdifReader reader;
    std::vector<CVCardContact> contacts;
    // LdifOK is expected even for the rows with broken lines: outside strict mode a problem is
    // recorded as an issue and reading goes on.
    ASSERT_EQ(reader.ReadBuffer(c.strInput.data(), c.strInput.size(), contacts), LdifOK);
    EXPECT_EQ(DescribeAll(contacts), c.contacts);
    std::vector<std::string> issues;
    // Messages are compared in full and in order, so a change of wording, entry number or line
    // number in the reader shows up here.
    for (const CLdifIssue& issue : reader.GetIssues()) {
        issues.push_back(issue.m_strMessage);
    }
    EXPECT_EQ(issues, c.issues);
}

// Unfolding drops the line break and one space: "Ab", " le" gives "Able", while "one", "  two"
// keeps its second space and gives "one two". Base64 is decoded after the lines are joined. "CN:
// ann able" equals the built name apart from case, so it adds no display name, unlike "Other". The
// title decodes to "Boss", a NUL and "XX", and is left out whole instead of being cut at the NUL.
// Eight base64 characters make the 6 bytes of jpegPhoto. A stray continuation before any entry is
// reported by line alone.
const CReadCase kReadCases[] = {
    {"PlainLf",
     Person("sn: Able\ngivenName: Ann\nmail: ann@example.com\n"),
     {"name: Able | Ann\nemail: ann@example.com\n"},
     {}},
    {"CrLf",
     "dn: cn=x\r\nobjectclass: person\r\nsn: Able\r\ngivenName: Ann\r\n\r\n",
     {"name: Able | Ann\n"},
     {}},
    {"FoldedValueLosesOneSpace",
     Person("sn: Ab\n le\ndescription: one\n  two\n"),
     {"name: Able | \nnote: one two\n"},
     {}},
    {"FoldedInsideBase64", Person("sn:: w4Vu\n Z3N0csO2bQ==\n"), {"name: Ångström | \n"}, {}},
    {"Base64Note",
     Person("sn: Able\ndescription:: bGluZSBvbmUNCmxpbmUgdHdv\n"),
     {"name: Able | \nnote: line one\\nline two\n"},
     {}},
    {"CommentsFoldedAndNot",
     "# a comment\n# folded\n over a line\ndn: cn=x\n# inside\nobjectclass: person\nsn: Able\n",
     {"name: Able | \n"},
     {}},
    {"VersionLineAndBom",
     "\xEF\xBB\xBFversion: 1\ndn: cn=x\nobjectclass: person\nsn: Able\n",
     {"name: Able | \n"},
     {}},
    {"OptionsAreDropped",
     Person("sn;lang-de: Able\ncn;lang-ja: Other\n"),
     {"name: Able | \nextra: Display name: Other\n"},
     {}},
    {"NamesCompareWithoutCase",
     Person("SN: Able\nGIVENNAME: Ann\nCN: ann able\n"),
     {"name: Able | Ann\n"},
     {}},
    {"NotUtf8IsWindows1252", Person("sn: Dupr\xE9\n"), {"name: Dupré | \n"}, {}},
    {"EntriesWithoutBlankLine",
     "dn: cn=a\nobjectclass: person\nsn: Able\ndn: cn=b\nobjectclass: person\nsn: Baker\n",
     {"name: Able | \n", "name: Baker | \n"},
     {}},
    {"NoColon",
     Person("sn: Able\nno colon here\n"),
     {"name: Able | \n"},
     {"Entry 1 (line 6): no colon in the line \"no colon here\"; the line is left out."}},
    {"BadName",
     Person("sn: Able\nbad name: x\n"),
     {"name: Able | \n"},
     {"Entry 1 (line 6): no attribute name before the colon in the line \"bad name: x\"; the line "
      "is left out."}},
    {"BrokenBase64",
     Person("sn: Able\nmail:: ***\n"),
     {"name: Able | \n"},
     {"Entry 1 (line 6): broken base64 in the value of mail; mail is left out."}},
    {"ValueByUrlIsNeverRead",
     Person("sn: Able\njpegPhoto:< file:///etc/passwd\n"),
     {"name: Able | \n"},
     {"Entry 1 (line 6): a value by reference (\"jpegPhoto:<\") is not read; jpegPhoto is left "
      "out."}},
    {"NulInText",
     Person("sn: Able\ntitle:: Qm9zcwBYWA==\n"),
     {"name: Able | \n"},
     {"Entry 1 (line 6): a NUL byte in the value of title; title is left out."}},
    {"BinaryUnknownBySize",
     Person("sn: Able\njpegPhoto:: /9j/4AAQ\n"),
     {"name: Able | \nextra: jpegPhoto: 6 bytes\n"},
     {}},
    {"ContinuationFirst",
     " orphan\n\n" + Person("sn: Able\n"),
     {"name: Able | \n"},
     {"Line 1: a continued line (one that begins with a space) with no line before it; the line "
      "is left out."}},
    {"ChangeRecordsAreSkipped",
     "dn: cn=a\nchangetype: modify\nreplace: mail\nmail: x@example.com\n-\n\n"
     "dn: cn=b\nchangetype: add\nobjectclass: person\nsn: Baker\n",
     {"name: Baker | \n"},
     {"Entry 1 (line 1): a change record (changetype: modify) holds no contact; the entry is "
      "skipped."}},
    {"DirectoryEntriesGoQuietly",
     "dn: dc=example,dc=org\nobjectclass: dcObject\nobjectclass: organization\no: Example\n\n"
     "dn: ou=people,dc=example,dc=org\nobjectclass: organizationalUnit\nou: people\n",
     {},
     {}},
    {"NoPersonAndNoPersonClass",
     "dn: cn=printer\nobjectclass: device\nserialNumber: 42\n",
     {},
     {"Entry 1 (line 1): nothing of a person is left (no name, company, phone, e-mail or "
      "address); the entry is skipped."}},
    {"APersonClassKeepsANoteAlone",
     Person("description: only a note\n"),
     {"note: only a note\n"},
     {}},
    {"EmptyPerson",
     Person("mozillaUseHtmlMail: false\nsn:\n"),
     {},
     {"Entry 1 (line 1): the entry holds no value of a contact; it is skipped."}},
    {"EmptyAndBlankFileHoldNothing", "\n\n# only a comment\n\n", {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LdifReadCaseTest, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<CReadCase>& info) {
                             // As the name goes into the test's name, two rows must not share one.
                             return std::string(info.param.pszName);
                         });

TEST(LdifReaderTest, ListsGiveTheirMembersCategoriesInTheirOrder) {
    // The list Friends stands before the person it names, so members can be matched only once
    // later entries are known. VIP names Bob twice, in different case and by two attributes, and
    // the spaces around "=" and the comma in Ann's dn must not matter either.
    const std::string strFile =
        "dn: cn=Friends\nobjectclass: groupOfNames\ncn: Friends\n"
        "member: cn=Ann Able,mail=ann@example.com\nmember: cn=Nobody Here\n\n"
        "dn: cn=Ann Able,mail=ann@example.com\nobjectclass: person\nsn: Able\n\n"
        "dn: cn=Bob Baker\nobjectclass: person\nsn: Baker\n\n"
        "dn: cn=VIP\nobjectclass: groupOfUniqueNames\ncn: VIP\n"
        // Another program's spacing and case name the same entries.
        "uniqueMember: CN=Bob Baker\nuniquemember: cn = ann able , MAIL=ann@example.com\n"
        "member: cn=Bob Baker\n\n"
        "dn: cn=unnamed\nobjectclass: groupOfNames\nmember: cn=Bob Baker\n";
    CLdifReader reader;
    std::vector<CVCardContact> contacts;
    ASSERT_EQ(reader.ReadBuffer(strFile.data(), strFile.size(), contacts), LdifOK);
    ASSERT_EQ(contacts.size(), 2u);
    // Categories follow the order of the lists in the file, so Friends comes before VIP. Bob gets
    // VIP once although two member lines name him.
    EXPECT_EQ(contacts[0].m_categories, (std::vector<std::string>{"Friends", "VIP"}));
    EXPECT_EQ(contacts[1].m_categories, (std::vector<std::string>{"VIP"}));
    // The counts cover different things: all five entries, then the three lists, with the nameless
    // one included. The numbers of the contacts' entries count from 1 and run parallel to the
    // contacts, so Ann is entry 2 and Bob entry 3.
    EXPECT_EQ(reader.GetEntryCount(), 5u);
    EXPECT_EQ(reader.GetListCount(), 3u);
    EXPECT_EQ(reader.GetContactEntryNumbers(), (std::vector<int>{2, 3}));
    ASSERT_EQ(reader.GetIssues().size(), 2u);
    // A missing member is reported at its own line, 5, but a list without a name at the line where
    // its entry begins, 22.
    EXPECT_EQ(reader.GetIssues()[0].m_strMessage,
              "Entry 1 (line 5): the list \"Friends\" names a member that the file does not hold "
              "(cn=Nobody Here).");
    EXPECT_EQ(reader.GetIssues()[1].m_strMessage,
              "Entry 5 (line 22): the list has no name (cn); its members get no category from it.");
}

// A list is one entry however many members it has: one of 12,000 is read
// whole (a regression: a limit of 10,000 attributes skipped such a list).
TEST(LdifReaderTest, ALongListIsReadWhole) {
    std::string strFile = "dn: cn=All\nobjectclass: groupOfNames\ncn: All\n";
    for (int i = 0; i < 12000; ++i) {
        strFile += "member: cn=m" + std::to_string(i) + "\n";
    }
    // The one person in the file is the list's last member. The category therefore reaches it only
    // if the list was read to its end.
    strFile += "\ndn: cn=m11999\nobjectclass: person\nsn: Last\n";
    CLdifReader reader;
    std::vector<CVCardContact> contacts;
    ASSERT_EQ(reader.ReadBuffer(strFile.data(), strFile.size(), contacts), LdifOK);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].m_categories, (std::vector<std::string>{"All"}));
    EXPECT_EQ(reader.GetSkippedCount(), 0u);
    // 12,000 members less the one that is held leaves 11,999 issues. The count goes on past the
    // limit, while the stored messages stop at kLdifMaxIssues, so the two must not be taken for
    // each other.
    EXPECT_EQ(reader.GetIssueCount(), 11999u);  // the members the file does not hold
    EXPECT_EQ(reader.GetIssues().size(), kLdifMaxIssues);
}

TEST(LdifReaderTest, StrictModeStopsAtTheFirstProblemWithNothing) {
    CLdifReadOptions options;
    options.m_bStrict = true;
    // Three kinds of problem: a line without a colon, a change record after a good entry, and a
    // list whose member is nowhere in the file. The last can be told only after the person behind
    // the list has been read.
    for (const std::string& strFile :
         {Person("sn: Able\nno colon\n"), Person("sn: Able\n") + "\ndn: cn=a\nchangetype: delete\n",
          "dn: cn=L\nobjectclass: groupOfNames\ncn: L\nmember: cn=gone\n\n" + Person("sn: A\n")}) {
        CLdifReader reader(options);
        std::vector<CVCardContact> contacts;
        EXPECT_EQ(reader.ReadBuffer(strFile.data(), strFile.size(), contacts), LdifMalformed)
            << strFile;
        // The second and third files do hold a good person, yet nothing is handed over: strict
        // mode gives all or nothing. The entry numbers stay empty along with the contacts.
        EXPECT_TRUE(contacts.empty());
        EXPECT_EQ(reader.GetIssues().size(), 1u);
        EXPECT_TRUE(reader.GetContactEntryNumbers().empty());
    }
    // The counterpart: strict mode must still accept a file without problems.
    CLdifReader reader(options);
    std::vector<CVCardContact> contacts;
    const std::string strGood = Person("sn: Able\n");
    EXPECT_EQ(reader.ReadBuffer(strGood.data(), strGood.size(), contacts), LdifOK);
    EXPECT_EQ(contacts.size(), 1u);
}

TEST(LdifReaderTest, LimitsLeaveOutTheValueOrTheEntryAndKeepTheRest) {
    // A value past the limit, folded or on one line.
    const std::string strLong(kLdifMaxValueBytes + 10, 'x');
    std::string strFolded;
    // Cuts the value into pieces of 1,000 bytes. The space after each line break belongs to the
    // fold and is dropped in reading, so both forms stand for the same value. The limit has to
    // hold for the joined value, as no single piece comes near it.
    for (size_t i = 0; i < strLong.size(); i += 1000) {
        strFolded += (i == 0 ? "" : "\n ") + strLong.substr(i, 1000);
    }
    for (const std::string& strValue : {strLong, strFolded}) {
        const std::string strFile = Person("sn: Able\ndescription: " + strValue + "\nmail: a@b\n");
        CLdifReader reader;
        std::vector<CVCardContact> contacts;
        ASSERT_EQ(reader.ReadBuffer(strFile.data(), strFile.size(), contacts), LdifOK);
        ASSERT_EQ(contacts.size(), 1u);
        EXPECT_TRUE(contacts[0].m_strNote.empty());
        // The entry count is kept among the phones, where e-mails are stored too: the one item is
        // a@b, which shows that reading picks up again after the value left out.
        EXPECT_EQ(contacts[0].m_phones.size(), 1u);
        // One issue for the value, even when it is spread over thousands of folded lines.
        ASSERT_EQ(reader.GetIssues().size(), 1u);
        EXPECT_EQ(reader.GetIssues()[0].m_strMessage,
                  "Entry 1 (line 6): a value longer than 4 MiB in description; description is "
                  "left out.");
    }
    // Too many attributes: the entry goes, the next one stays.
    std::string strMany = Person("sn: Many\n");
    // Person already gives four attributes, three classes and sn, so the entry ends up four past
    // the limit: 100,004 against 100,000.
    for (size_t i = 0; i < kLdifMaxEntryAttributes; ++i) {
        strMany += "x-a: 1\n";
    }
    // The blank line ends the entry that is too large. The person after it has to come through,
    // which shows that the reader finds the next entry again.
    strMany += "\n" + Person("sn: Next\n");
    CLdifReader reader;
    std::vector<CVCardContact> contacts;
    ASSERT_EQ(reader.ReadBuffer(strMany.data(), strMany.size(), contacts), LdifOK);
    EXPECT_EQ(DescribeAll(contacts), (std::vector<std::string>{"name: Next | \n"}));
    EXPECT_EQ(reader.GetSkippedCount(), 1u);
    ASSERT_EQ(reader.GetIssues().size(), 1u);
    EXPECT_NE(reader.GetIssues()[0].m_strMessage.find("more than 100000 attributes"),
              std::string::npos);
}

TEST(LdifReaderTest, TheFileReadsAsTheBufferAndAMissingOneFails) {
    CTempDir dir;
    const std::string strBytes = Person("sn: Able\n") + "\n" + Person("sn: Baker\n");
    const CString strPath = dir.Write("a.ldif", strBytes);
    CLdifReader reader;
    std::vector<CVCardContact> contacts;
    EXPECT_EQ(reader.ReadFile(strPath.GetString(), contacts), LdifOK);
    EXPECT_EQ(contacts.size(), 2u);
    // The three calls share one vector. A file that is not there fails on opening, while a folder
    // can be opened on Linux and fails on the first read, hence the different results.
    EXPECT_EQ(reader.ReadFile(dir.Path("missing.ldif").c_str(), contacts), LdifOpenFailed);
    EXPECT_EQ(reader.ReadFile(dir.Path("").c_str(), contacts), LdifReadFailed);  // a folder
    // A failed read leaves the caller's contacts as they were: still the two from the first call.
    EXPECT_EQ(contacts.size(), 2u);
}

}  // namespace
