/*
 * Checks the vCard writer by exact text and by reading its output back. Most round trips go
 * through WriteAll, which joins the cards of several contacts into one string, and ReadAll, which
 * parses such a string and fails the test on unexpected issues. The exact-text tests fix the order
 * of properties, the folding and the differences between versions 3.0 and 4.0. The round trips
 * rely on the reader too, so a failure there may come from either side.
 */
#include "vcard/VCardWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tests/vcard/VCardTestSupport.h"
#include "vcard/VCardReader.h"

namespace {

using vcardtest::Describe;
using vcardtest::DescribeAll;

// Reads every contact; a card without END is all the corpus may report.
std::vector<CVCardContact> ReadAll(const std::string& strBytes) {
    CVCardReader reader;
    std::vector<CVCardContact> contacts;
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one. On a failure the contacts read so far are still returned.
    EXPECT_EQ(VCardOK, reader.ReadBuffer(strBytes.data(), strBytes.size(), contacts));
    for (const CVCardIssue& issue : reader.GetIssues()) {
        EXPECT_NE(issue.m_strMessage.find("has no END:VCARD"), std::string::npos)
            << issue.m_strMessage;
    }
    return contacts;
}

// AppendVCardContact adds to the end of strOut, so the cards follow one another in the order of
// the contacts, as in a file of many cards.
std::string WriteAll(const std::vector<CVCardContact>& contacts, int nVersion) {
    std::string strOut;
    for (const CVCardContact& contact : contacts) {
        EXPECT_EQ(VCardOK, AppendVCardContact(strOut, contact, nVersion));
    }
    return strOut;
}

// A contact with every field set, and text that needs each escape.
CVCardContact FullContact() {
    CVCardContact contact;
    // The semicolon here and the comma in the first name separate parts in an N line, so they come
    // back whole only when escaped.
    contact.m_strLastName = "O'Neil; Jr.";
    contact.m_strFirstName = "Seán, \"Jack\"";
    contact.m_strTitle = "Head of \\ Back-slashes";
    contact.m_strCompany = "Ünïcødé GmbH";
    // The list has an entry of each kind used here, a second Work entry and an empty number at the
    // end. The round trip compares contacts whole, so the empty entry and the order must survive.
    contact.m_phones = {{VCardKindWork, "+1 555 0100"},
                        {VCardKindHome, "0100"},
                        {VCardKindFax, "0101"},
                        {VCardKindMobile, "0102"},
                        {VCardKindPager, "0103"},
                        {VCardKindMain, "0104"},
                        {VCardKindOther, "0105"},
                        {VCardKindEmail, "sean@example.org"},
                        {VCardKindWork, ""}};
    contact.m_address = {"1 Main St\nApt 2, rear", "Springfield", "IL", "62701", "USA"};
    contact.m_strNote = "Line one\nLine two; with, punctuation\\\n\nafter a blank line";
    // The comma inside the second category must not be taken for the one between categories;
    // otherwise two categories would come back as three.
    contact.m_categories = {"Work", "Golf, Tennis"};
    contact.m_bPrivate = true;
    // Index 1 is left empty, so the fields after it keep their places only if the card carries the
    // number of each.
    contact.m_custom[0] = {"Birthday", "1 April"};
    // Quotes, carets, colons and line breaks cannot stand as they are in a parameter value, and
    // the label is written as one.
    contact.m_custom[2] = {"Label: with \"quotes\", ^carets^ and\nbreak", "v"};
    contact.m_custom[3] = {"", "value without label"};
    // The empty line in the middle must come back as an entry of its own, not vanish.
    contact.m_extraLines = {"URL: https://example.org/", "", "Photo: 12 bytes of data"};
    return contact;
}

TEST(VCardWriterTest, WritesThreePointZeroInAFixedOrder) {
    CVCardContact contact;
    contact.m_strLastName = "Doe";
    contact.m_strFirstName = "Jo";
    contact.m_strCompany = "Acme";
    // The entries are written in list order, not grouped by kind: the e-mail address stays between
    // the two numbers. VCardKindOther gives a TEL without a TYPE.
    contact.m_phones = {
        {VCardKindMobile, "0102"}, {VCardKindEmail, "jo@example.org"}, {VCardKindOther, "0105"}};
    // The city is the fourth of the seven ADR parts, hence three semicolons before Oslo and three
    // after it.
    contact.m_address.m_strCity = "Oslo";
    contact.m_categories = {"A", "B"};
    contact.m_bPrivate = true;
    // Index 1 becomes X-FERRY-CUSTOM2, since the property names count from 1.
    contact.m_custom[1] = {"Shoe size", "44"};
    contact.m_extraLines = {"Birthday: 1970-01-01"};
    std::string strOut;
    // The version is left out here, so this also fixes 3.0 as the default.
    ASSERT_EQ(VCardOK, AppendVCardContact(strOut, contact));
    EXPECT_EQ(
        "BEGIN:VCARD\r\n"
        "VERSION:3.0\r\n"
        "PRODID:-//Ferry//Ferry vCard 1.0//EN\r\n"
        "N:Doe;Jo;;;\r\n"
        "FN:Jo Doe\r\n"
        "ORG:Acme\r\n"
        "TEL;TYPE=cell:0102\r\n"
        "EMAIL;TYPE=internet:jo@example.org\r\n"
        "TEL:0105\r\n"
        "ADR:;;;Oslo;;;\r\n"
        "CATEGORIES:A,B\r\n"
        "CLASS:PRIVATE\r\n"
        "X-FERRY-CUSTOM2;X-LABEL=Shoe size:44\r\n"
        "X-FERRY-EXTRA:Birthday: 1970-01-01\r\n"
        "END:VCARD\r\n",
        strOut);
}

TEST(VCardWriterTest, WritesFourPointZeroOnRequest) {
    CVCardContact contact;
    // Without a person's name, FN takes the company, while N is still written with its five parts
    // empty. In 4.0 the number also gets VALUE=text, and the e-mail line loses the TYPE=internet
    // it has in 3.0.
    contact.m_strCompany = "Acme";
    contact.m_phones = {{VCardKindWork, "0100"}, {VCardKindEmail, "a@example.org"}};
    std::string strOut;
    ASSERT_EQ(VCardOK, AppendVCardContact(strOut, contact, VCardVersion40));
    EXPECT_EQ(
        "BEGIN:VCARD\r\n"
        "VERSION:4.0\r\n"
        "PRODID:-//Ferry//Ferry vCard 1.0//EN\r\n"
        "N:;;;;\r\n"
        "FN:Acme\r\n"
        "ORG:Acme\r\n"
        "TEL;VALUE=text;TYPE=work:0100\r\n"
        "EMAIL:a@example.org\r\n"
        "END:VCARD\r\n",
        strOut);
}

TEST(VCardWriterTest, RefusesVersionsItDoesNotWrite) {
    std::string strOut;
    EXPECT_EQ(VCardUnsupported, AppendVCardContact(strOut, CVCardContact(), VCardVersion21));
    // A refused contact must leave the caller's string as it was, with no half-written card in it.
    EXPECT_TRUE(strOut.empty());
    EXPECT_EQ(VCardUnsupported, WriteVCardFile("/tmp/never-made.vcf", {}, 22));
}

TEST(VCardWriterTest, FoldsAtSeventyFiveOctetsWithoutSplittingACharacter) {
    CVCardContact contact;
    // Two-, three- and four-byte characters in a long note, so that fold
    // points fall inside sequences of every length.
    for (int i = 0; i < 40; ++i) {
        // Adds 2 + 3 + 4 + 1 = 10 bytes a round, 400 in all. The period of 10 does not divide the
        // line length, so the limit meets the pattern at different places.
        contact.m_strNote += "é€𝄞x";
    }
    std::string strOut;
    ASSERT_EQ(VCardOK, AppendVCardContact(strOut, contact));
    size_t nStart = 0;
    int nFolds = 0;
    // Takes the output apart at each CRLF and checks the physical lines, before any unfolding.
    while (nStart < strOut.size()) {
        size_t nEnd = strOut.find("\r\n", nStart);
        ASSERT_NE(std::string::npos, nEnd);
        std::string strLine = strOut.substr(nStart, nEnd - nStart);
        EXPECT_LE(strLine.size(), 75u) << strLine;
        // A piece never ends in the middle of a sequence, nor does the next
        // one start with a continuation byte.
        ASSERT_FALSE(strLine.empty());
        // A leading blank marks a continued line and is not part of the text, so the check below
        // looks at the byte after it. The same 0 or 1 serves to count the folds.
        size_t nBody = strLine[0] == ' ' ? 1 : 0;
        nFolds += static_cast<int>(nBody);
        if (nBody < strLine.size()) {
            // The top two bits of a UTF-8 continuation byte are 10, so masking with 0xC0 gives
            // 0x80 for it and for no lead byte or ASCII byte.
            EXPECT_NE(0x80, static_cast<unsigned char>(strLine[nBody]) & 0xC0) << strLine;
        }
        nStart = nEnd + 2;
    }
    // "NOTE:" and the text make 405 octets. The first line holds at most 75 and a continued one 74
    // after its blank, so at least five folds are needed, more when a cut moves back to a
    // character's start.
    EXPECT_GT(nFolds, 4);
    EXPECT_EQ(contact.m_strNote, ReadAll(strOut).at(0).m_strNote);
}

TEST(VCardWriterTest, ALineOfExactlySeventyFiveOctetsIsNotFolded) {
    CVCardContact contact;
    contact.m_strNote = std::string(70, 'n');  // "NOTE:" and 70 octets
    std::string strOut;
    AppendVCardContact(strOut, contact);
    EXPECT_NE(std::string::npos, strOut.find("\r\nNOTE:" + contact.m_strNote + "\r\nEND:VCARD"));
    contact.m_strNote += "n";
    strOut.clear();
    AppendVCardContact(strOut, contact);
    // At 76 octets the line breaks after the 75th, and the last n stands alone behind the blank of
    // the continued line.
    EXPECT_NE(std::string::npos, strOut.find("\r\nNOTE:" + std::string(70, 'n') + "\r\n n\r\n"));
}

TEST(VCardWriterTest, WriteThenReadGivesTheSameContact) {
    // A contact with neither name nor company must still count as a contact when read back.
    CVCardContact noteOnly;
    noteOnly.m_strNote = "only a note";
    const std::vector<CVCardContact> contacts = {FullContact(), noteOnly};
    for (int nVersion : {VCardVersion30, VCardVersion40}) {
        SCOPED_TRACE(nVersion);
        std::vector<CVCardContact> back = ReadAll(WriteAll(contacts, nVersion));
        EXPECT_EQ(DescribeAll(contacts), DescribeAll(back));
        // Compares the contacts themselves, so the result does not rest on what DescribeAll puts
        // into its text.
        EXPECT_TRUE(back == contacts);
    }
    // A contact of nothing at all makes a card the reader leaves out, said so.
    CVCardReader reader;
    std::vector<CVCardContact> back;
    const std::string strEmpty = WriteAll({CVCardContact()}, VCardVersion30);
    EXPECT_EQ(VCardOK, reader.ReadBuffer(strEmpty.data(), strEmpty.size(), back));
    EXPECT_TRUE(back.empty());
    // An empty result alone could also mean that no card was seen; the count shows that one was
    // read and left out.
    EXPECT_EQ(1u, reader.GetSkippedCount());
}

// A company whose name ended in a blank or held a line break was taken for
// a person's name once FN had been trimmed or its breaks made spaces.
TEST(VCardWriterTest, ACompanyAloneStaysACompany) {
    // One plain name, one ending in a blank and one that starts with a blank and holds a line
    // break. Company and FN must be recognised as the same text for the reader to leave the
    // person's name empty.
    for (const char* pszCompany : {"Example Widgets", "Engines, ", " Two\nLines"}) {
        CVCardContact contact;
        contact.m_strCompany = pszCompany;
        EXPECT_EQ(Describe(contact), Describe(ReadAll(WriteAll({contact}, VCardVersion30)).at(0)));
    }
}

TEST(VCardWriterTest, ReadWriteReadWriteIsByteIdenticalForEveryCorpusFile) {
    for (const char* pszFile :
         {"phone-export-21.vcf", "web-export-30.vcf", "desktop-mail-21.vcf", "contacts-40.vcf",
          "ios-crcrlf-30.vcf", "mac-cr-21.vcf", "crlf-bare-cr-30.vcf", "phone-continued-21.vcf",
          "utf16be-30.vcf", "photos-30-40.vcf", "escapes-and-bad-org.vcf", "pref-email-21.vcf",
          "phonetic-21-40.vcf", "categories-30.vcf"}) {
        for (int nVersion : {VCardVersion30, VCardVersion40}) {
            SCOPED_TRACE(std::string(pszFile) + " " + std::to_string(nVersion));
            std::vector<CVCardContact> first =
                ReadAll(vcardtest::ReadBytes(vcardtest::DataPath(pszFile)));
            std::string strFirst = WriteAll(first, nVersion);
            std::vector<CVCardContact> second = ReadAll(strFirst);
            // The corpus text itself need not come back byte for byte, as its files differ in
            // version, line ends and encoding. What must hold is that one pass settles it: equal
            // contacts, then equal bytes.
            EXPECT_TRUE(first == second);
            EXPECT_EQ(strFirst, WriteAll(second, nVersion));
        }
    }
}

TEST(VCardWriterTest, AFileRoundTrips) {
    // The process id keeps test runs at the same time from writing each other's file.
    const std::string strPath = "/tmp/ferry-vcard-writer-" + std::to_string(getpid()) + ".vcf";
    const std::vector<CVCardContact> contacts = {FullContact(), FullContact()};
    ASSERT_EQ(VCardOK, WriteVCardFile(strPath.c_str(), contacts));
    CVCardReader reader;
    std::vector<CVCardContact> back;
    ASSERT_EQ(VCardOK, reader.ReadFile(strPath.c_str(), back));
    EXPECT_TRUE(back == contacts);
    std::remove(strPath.c_str());
}

TEST(VCardWriterTest, WriteFailuresAreReported) {
    EXPECT_EQ(VCardOpenFailed, WriteVCardFile("/nonexistent/folder/out.vcf", {FullContact()}));
    // A full device takes the buffered bytes and fails at the latest at close.
    EXPECT_EQ(VCardWriteFailed, WriteVCardFile("/dev/full", {FullContact()}));
}

// A label that names the encoding made the reader take a value ending in "="
// for a quoted-printable soft break and swallow the next line; blanks around
// a label were trimmed away.
TEST(VCardWriterTest, CustomLabelsThatLookLikeParametersRoundTrip) {
    CVCardContact contact;
    contact.m_custom[0] = {"QUOTED-PRINTABLE", "ends with ="};
    contact.m_custom[1] = {" padded\t", "x"};
    contact.m_custom[2] = {"ENCODING=b", "not base64"};
    contact.m_strNote = "after";
    for (int nVersion : {VCardVersion30, VCardVersion40}) {
        std::vector<CVCardContact> back = ReadAll(WriteAll({contact}, nVersion));
        EXPECT_EQ(Describe(contact), Describe(back.at(0)));
    }
}

TEST(VCardWriterTest, RawCardsAreWrittenAsTheyStand) {
    const std::string strInput =
        "BEGIN:VCARD\nVERSION:2.1\nitem1.TEL;WORK;X-A=\"p;q\":1\n"
        "NOTE;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:=E9\nPHOTO;ENCODING=BASE64:R0lGOA==\n"
        "END:VCARD\n";
    CVCardReader reader;
    std::vector<CVCard> cards;
    // This overload of ReadBuffer fills raw cards, property by property, instead of contacts.
    ASSERT_EQ(VCardOK, reader.ReadBuffer(strInput.data(), strInput.size(), cards));
    std::string strOut;
    ASSERT_EQ(VCardOK, AppendVCard(strOut, cards.at(0)));
    // The version, the item1 group and the quoted semicolon are kept, and 2.1 is accepted here
    // although contacts are not written in it. The spelling does change: a bare WORK becomes
    // TYPE=WORK, BASE64 becomes b, =E9 in ISO-8859-1 becomes a plain UTF-8 é without its two
    // parameters, and lines end in CRLF.
    EXPECT_EQ(
        "BEGIN:VCARD\r\nVERSION:2.1\r\nitem1.TEL;TYPE=WORK;X-A=\"p;q\":1\r\nNOTE:é\r\n"
        "PHOTO;ENCODING=b:R0lGOA==\r\nEND:VCARD\r\n",
        strOut);
}

TEST(VCardWriterTest, CarriageReturnsInTheModelBecomeNothing) {
    CVCardContact contact;
    contact.m_strNote = "a\r\nb";
    CVCardContact back = ReadAll(WriteAll({contact}, VCardVersion30)).at(0);
    // The line feed survives as the line break of the note, while the carriage return before it is
    // dropped.
    EXPECT_EQ("a\nb", back.m_strNote);
}

}  // namespace
