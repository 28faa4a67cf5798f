// The LDIF reader over any bytes.
//
// Checked: the reader ends; every entry it meets is a contact, a list or
// counted as skipped; every text of every contact is UTF-8 without CR or
// NUL; the strict reader returns all or nothing; a file read gives what the
// buffer read gives; the raw entries, written and read back, are the same
// entries; and each contact, written and read back twice, gives the same
// bytes the second time as the first (an import of an export exports the
// same file).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/ContactChecks.h"
#include "fuzz/FuzzSupport.h"
#include "ldif/LdifContact.h"
#include "ldif/LdifReader.h"
#include "ldif/LdifWriter.h"

namespace {

void CheckContact(const CVCardContact& contact) {
    fuzz::CheckContactTexts(contact);
    fuzz::CheckContactText(contact.m_birthday.m_strValue, "birthday");
    fuzz::CheckContactText(contact.m_website.m_strValue, "web address");
}

// The dn depends on nothing but the contact, so equal contacts give equal bytes, which the
// comparison in CheckRoundTrip relies on. The common name is escaped because a plain comma in it
// would otherwise end the cn part of the dn.
std::string Written(const CVCardContact& contact) {
    CLdifEntry entry;
    EntryFromContact(contact, "cn=" + EscapeLdifDnValue(CommonNameOf(contact)), entry);
    std::string strOut;
    AppendLdifEntry(strOut, entry);
    return strOut;
}

// The contact of the bytes of one written entry.
CVCardContact ReadBack(const std::string& strBytes) {
    // This reader has default options, so a problem in the entry can show in the issue count while
    // the result is still LdifOK. That is why the result, the number of contacts and the issues
    // are each checked.
    CLdifReader reader;
    std::vector<CVCardContact> back;
    FUZZ_CHECK(reader.ReadBuffer(strBytes.data(), strBytes.size(), back) == LdifOK,
               "the written entry does not read");
    FUZZ_CHECK(back.size() <= 1, "%zu contacts from one written entry", back.size());
    // An issue is accepted when no contact came back, but a contact returned together with an
    // issue fails. The list of issues may be shorter than their count, so the message tests for an
    // empty list before it takes element 0.
    FUZZ_CHECK(reader.GetIssueCount() == 0 || back.empty(), "the written entry has a problem: %s",
               reader.GetIssues().empty() ? "" : reader.GetIssues()[0].m_strMessage.c_str());
    // No contact is a permitted outcome. A default contact then stands in for it, and the caller's
    // next writing starts from that.
    return back.empty() ? CVCardContact() : back[0];
}

// The first writing is not compared with the second, since reading arbitrary input and writing it
// may change its form once. From the second writing on the form must be stable: contact, strFirst,
// second, strSecond, third, strThird, with the last two texts equal.
void CheckRoundTrip(const CVCardContact& contact) {
    const std::string strFirst = Written(contact);
    const CVCardContact second = ReadBack(strFirst);
    const std::string strSecond = Written(second);
    const CVCardContact third = ReadBack(strSecond);
    const std::string strThird = Written(third);
    FUZZ_CHECK(strThird == strSecond, "the export of an import differs: %s then %s",
               fuzz::Visible(strSecond).c_str(), fuzz::Visible(strThird).c_str());
}

// All entries go into one buffer before reading, so the separation between neighbouring entries is
// tested along with their content.
void CheckEntriesRoundTrip(const std::vector<CLdifEntry>& entries) {
    std::string strBytes;
    for (const CLdifEntry& entry : entries) {
        AppendLdifEntry(strBytes, entry);
    }
    CLdifReader reader;
    std::vector<CLdifEntry> back;
    // The element type of the vector picks the overload: with CLdifEntry the reader returns raw
    // entries instead of contacts.
    FUZZ_CHECK(reader.ReadBuffer(strBytes.data(), strBytes.size(), back) == LdifOK,
               "written entries do not read");
    // The counts are compared first because the loop below uses one index for both lists. The
    // attribute counts are compared ahead of the inner loop for the same reason.
    FUZZ_CHECK(back.size() == entries.size(), "%zu entries written, %zu read", entries.size(),
               back.size());
    for (size_t i = 0; i < back.size(); ++i) {
        FUZZ_CHECK(back[i].m_strDn == entries[i].m_strDn, "entry %zu: another dn", i + 1);
        FUZZ_CHECK(back[i].m_attributes.size() == entries[i].m_attributes.size(),
                   "entry %zu: %zu attributes written, %zu read", i + 1,
                   entries[i].m_attributes.size(), back[i].m_attributes.size());
        for (size_t a = 0; a < back[i].m_attributes.size(); ++a) {
            // Attributes are matched by position, so a changed order fails even if the same names
            // and values are present.
            FUZZ_CHECK(
                back[i].m_attributes[a].m_strName == entries[i].m_attributes[a].m_strName &&
                    back[i].m_attributes[a].m_strValue == entries[i].m_attributes[a].m_strValue,
                "entry %zu, attribute %zu differs", i + 1, a + 1);
        }
    }
}

}  // namespace

// The first reader's result and contacts are the reference for the strict and the file reading
// that follow. Each pass has its own reader, so the counts and issues compared belong to one
// reading.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    const char* pch = reinterpret_cast<const char*>(pData);

    CLdifReader reader;
    std::vector<CVCardContact> contacts;
    const int nResult = reader.ReadBuffer(pch, nSize, contacts);
    // With default options no input may make the buffer reading fail; bad content has to appear in
    // the counts and issues instead.
    FUZZ_CHECK(nResult == LdifOK, "result %d", nResult);
    // Each entry must fall into exactly one of four groups. For example, 6 entries met may be 3
    // contacts, 1 list, 1 skipped and 1 of the directory.
    FUZZ_CHECK(reader.GetEntryCount() == contacts.size() + reader.GetListCount() +
                                             reader.GetSkippedCount() +
                                             reader.GetDirectoryEntryCount(),
               "%zu entries met, %zu contacts, %zu lists, %zu skipped, %zu of the directory",
               reader.GetEntryCount(), contacts.size(), reader.GetListCount(),
               reader.GetSkippedCount(), reader.GetDirectoryEntryCount());
    FUZZ_CHECK(reader.GetContactEntryNumbers().size() == contacts.size(), "entry numbers");
    FUZZ_CHECK(reader.GetIssues().size() <= reader.GetIssueCount(), "issue counts");
    for (const CLdifIssue& issue : reader.GetIssues()) {
        FUZZ_CHECK(issue.m_nLine >= 1, "an issue without a line: %s", issue.m_strMessage.c_str());
        FUZZ_CHECK(issue.m_nEntry <= reader.GetEntryCount(), "an issue of entry %zu",
                   issue.m_nEntry);
    }

    CLdifReadOptions strict;
    strict.m_bStrict = true;
    CLdifReader strictReader(strict);
    std::vector<CVCardContact> strictContacts;
    const int nStrict = strictReader.ReadBuffer(pch, nSize, strictContacts);
    // Strict success and an issue count of zero must go together, and both directions are tested:
    // success here demands no issues above, and failure demands at least one.
    if (nStrict == LdifOK) {
        FUZZ_CHECK(reader.GetIssueCount() == 0, "strict reading passed what the other reported");
        FUZZ_CHECK(strictContacts == contacts, "strict reading gives other contacts");
    } else {
        FUZZ_CHECK(nStrict == LdifMalformed && strictContacts.empty(), "strict result %d", nStrict);
        FUZZ_CHECK(reader.GetIssueCount() > 0, "strict reading failed where the other did not");
    }

    const std::string strPath = fuzz::ScratchPath("contacts.ldif");
    // The explicit length keeps NUL bytes in the file, so both readings see the same input.
    fuzz::WriteFileBytes(strPath, std::string(pch, nSize));
    CLdifReader fileReader;
    std::vector<CVCardContact> fileContacts;
    FUZZ_CHECK(fileReader.ReadFile(strPath.c_str(), fileContacts) == nResult, "file result");
    FUZZ_CHECK(fileContacts == contacts, "the file gives other contacts than the buffer");

    CLdifReader entryReader;
    std::vector<CLdifEntry> entries;
    FUZZ_CHECK(entryReader.ReadBuffer(pch, nSize, entries) == LdifOK, "entries");
    CheckEntriesRoundTrip(entries);

    for (const CVCardContact& contact : contacts) {
        CheckContact(contact);
        CheckRoundTrip(contact);
    }
    return 0;
}
