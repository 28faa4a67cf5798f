// The LDIF writer: which values go out as they are and which in base64,
// folding at 76 octets, the escapes of a dn, and entries that read back as
// they were written.
#include "ldif/LdifWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ldif/LdifReader.h"

namespace {

struct CLineCase {
    const char* pszValue;
    const char* pszLine;
};

class LdifLineTest : public testing::TestWithParam<CLineCase> {};

TEST_P(LdifLineTest, WritesTheValueSafely) {
    std::string strOut;
    // The function appends, so strOut has to start empty for the comparison with a single line to
    // hold.
    AppendLdifLine(strOut, "cn", GetParam().pszValue);
    EXPECT_EQ(strOut, GetParam().pszLine);
}

// A value goes out in base64, marked by a double colon, if it begins with a space, a colon or "<",
// ends with a space, or holds a line break, a tab or a byte outside ASCII. An empty value stays
// plain, with the space after the colon.
const CLineCase kLineCases[] = {
    {"Ann Able", "cn: Ann Able\r\n"},
    {"", "cn: \r\n"},
    {"a:b<c", "cn: a:b<c\r\n"},  // only the first character matters for these
    {" lead", "cn:: IGxlYWQ=\r\n"},
    {"trail ", "cn:: dHJhaWwg\r\n"},
    {":colon", "cn:: OmNvbG9u\r\n"},
    {"<less", "cn:: PGxlc3M=\r\n"},
    {"Zo\xC3\xAB", "cn:: Wm/Dqw==\r\n"},
    {"two\nlines", "cn:: dHdvCmxpbmVz\r\n"},
    {"tab\there", "cn:: dGFiCWhlcmU=\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LdifLineTest, testing::ValuesIn(kLineCases));

TEST(LdifWriterTest, LongLinesFoldAtSeventySixOctets) {
    std::string strOut;
    AppendLdifLine(strOut, "description", std::string(200, 'x'));
    std::vector<std::string> lines;
    size_t nStart = 0;
    // Only text that a CRLF ends counts as a line; the step of 2 passes over that CRLF.
    for (size_t nEnd; (nEnd = strOut.find("\r\n", nStart)) != std::string::npos;
         nStart = nEnd + 2) {
        lines.push_back(strOut.substr(nStart, nEnd - nStart));
    }
    ASSERT_EQ(lines.size(), 3u);
    // The name, colon and space take 13 octets, which leaves 63 of 76. A continued line spends one
    // on its space and holds 75. The rest is 200 - 63 - 75 = 62.
    EXPECT_EQ(lines[0], "description: " + std::string(63, 'x'));
    EXPECT_EQ(lines[1], " " + std::string(75, 'x'));
    EXPECT_EQ(lines[2], " " + std::string(62, 'x'));
}

TEST(LdifWriterTest, DnValuesEscapeWhatADnMeans) {
    EXPECT_EQ(EscapeLdifDnValue("Able, Ann"), "Able\\, Ann");
    EXPECT_EQ(EscapeLdifDnValue("a+b=c;\"d\"<e>\\"), "a\\+b\\=c\\;\\\"d\\\"\\<e\\>\\\\");
    // "#" is escaped because it comes first and the space because it comes last.
    EXPECT_EQ(EscapeLdifDnValue("#1 "), "\\#1\\ ");
    EXPECT_EQ(EscapeLdifDnValue(" x"), "\\ x");
    EXPECT_EQ(NormalLdifDn("cn=Able\\, Ann,mail=a@b"), NormalLdifDn("CN = Able\\, Ann , MAIL=A@B"));
    // An escaped comma is part of the value and a bare one parts two components, so normalizing
    // must keep the escape, or different dns would match.
    EXPECT_NE(NormalLdifDn("cn=Able\\, Ann"), NormalLdifDn("cn=Able,Ann"));
}

TEST(LdifWriterTest, EntriesReadBackAsWritten) {
    CLdifEntry entry;
    entry.m_strDn = "cn=Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m,mail=zoe@example.com";
    // The photo's length is given because its third byte is NUL, where a plain literal would end.
    const std::vector<std::pair<std::string, std::string>> attributes = {
        {"objectclass", "person"},
        {"cn", "Zo\xC3\xAB"},
        {"description", "line one\nline two, and a long one: " + std::string(120, 'y')},
        {"jpegPhoto", std::string("\xFF\xD8\x00\x01", 4)},
        {"title", " spaced "},
        {"empty", ""}};
    for (const auto& [strName, strValue] : attributes) {
        CLdifAttribute attr;
        attr.m_strName = strName;
        attr.m_strValue = strValue;
        entry.m_attributes.push_back(attr);
    }
    std::string strOut;
    AppendLdifEntry(strOut, entry);
    // Written twice to show that entries are set apart: two must come back, not one merged.
    AppendLdifEntry(strOut, entry);
    EXPECT_EQ(strOut.find('\n'), strOut.find("\r\n") + 1);
    for (size_t i = 0; i < strOut.size(); ++i) {
        // The cast is needed where char is signed, since a byte such as C3 would be negative and
        // pass.
        ASSERT_LT(static_cast<unsigned char>(strOut[i]), 0x80) << "the file is ASCII";
    }

    CLdifReader reader;
    std::vector<CLdifEntry> back;
    ASSERT_EQ(reader.ReadBuffer(strOut.data(), strOut.size(), back), LdifOK);
    EXPECT_EQ(reader.GetIssueCount(), 0u);
    ASSERT_EQ(back.size(), 2u);
    for (const CLdifEntry& read : back) {
        EXPECT_EQ(read.m_strDn, entry.m_strDn);
        ASSERT_EQ(read.m_attributes.size(), attributes.size());
        for (size_t i = 0; i < attributes.size(); ++i) {
            EXPECT_EQ(read.m_attributes[i].m_strName, attributes[i].first);
            EXPECT_EQ(read.m_attributes[i].m_strValue, attributes[i].second) << i;
        }
    }
}

}  // namespace
