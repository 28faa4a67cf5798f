// The vCard reader over any bytes.
//
// Checked: the reader ends; every card it meets is either returned or
// counted as skipped; every text of every contact is UTF-8 without CR or
// NUL; the strict reader returns all or nothing; a file read gives what the
// buffer read gives; and each contact, written as 3.0 and as 4.0 and read
// back, is the same contact, whose second writing is byte for byte the
// first.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/ContactChecks.h"
#include "fuzz/FuzzSupport.h"
#include "vcard/VCardReader.h"
#include "vcard/VCardWriter.h"

namespace {

void CheckContact(const CVCardContact& contact) {
    fuzz::CheckContactTexts(contact);
    for (const CVCardCustom& custom : contact.m_custom) {
        fuzz::CheckContactText(custom.m_strLabel, "custom label");
    }
}

void CheckRoundTrip(const CVCardContact& contact, int nVersion) {
    std::string strFirst;
    FUZZ_CHECK(AppendVCardContact(strFirst, contact, nVersion) == VCardOK, "write failed");
    CVCardReadOptions options;
    options.m_bStrict = true;
    CVCardReader reader(options);
    std::vector<CVCardContact> back;
    FUZZ_CHECK(reader.ReadBuffer(strFirst.data(), strFirst.size(), back) == VCardOK,
               "the written card does not read: %s", reader.FormatIssues().c_str());
    FUZZ_CHECK(back.size() == 1, "%zu contacts from one written card", back.size());
    FUZZ_CHECK(back[0] == contact, "version %d: the contact read back differs; written: %s",
               nVersion, fuzz::Visible(strFirst).c_str());
    std::string strSecond;
    AppendVCardContact(strSecond, back[0], nVersion);
    FUZZ_CHECK(strSecond == strFirst, "the second writing differs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    const char* pch = reinterpret_cast<const char*>(pData);

    CVCardReader reader;
    std::vector<CVCardContact> contacts;
    const int nResult = reader.ReadBuffer(pch, nSize, contacts);
    FUZZ_CHECK(nResult == VCardOK || nResult == VCardMalformed, "result %d", nResult);
    if (nResult == VCardOK) {
        FUZZ_CHECK(reader.GetCardCount() == contacts.size() + reader.GetSkippedCount(),
                   "%zu cards met, %zu returned, %zu skipped", reader.GetCardCount(),
                   contacts.size(), reader.GetSkippedCount());
    } else {
        FUZZ_CHECK(contacts.empty(), "contacts with result %d", nResult);
    }
    FUZZ_CHECK(reader.GetIssues().size() <= reader.GetIssueCount(), "issue counts");
    for (const CVCardIssue& issue : reader.GetIssues()) {
        FUZZ_CHECK(issue.m_nLine >= 1, "an issue without a line: %s", issue.m_strMessage.c_str());
        FUZZ_CHECK(issue.m_nCard <= reader.GetCardCount(), "an issue of card %zu", issue.m_nCard);
    }

    CVCardReadOptions strict;
    strict.m_bStrict = true;
    CVCardReader strictReader(strict);
    std::vector<CVCardContact> strictContacts;
    const int nStrict = strictReader.ReadBuffer(pch, nSize, strictContacts);
    if (nStrict == VCardOK) {
        FUZZ_CHECK(reader.GetIssueCount() == 0, "strict reading passed what the other reported");
        FUZZ_CHECK(strictContacts == contacts, "strict reading gives other contacts");
    } else {
        FUZZ_CHECK(nStrict == VCardMalformed && strictContacts.empty(), "strict result %d",
                   nStrict);
        FUZZ_CHECK(reader.GetIssueCount() > 0, "strict reading failed where the other did not");
    }

    const std::string strPath = fuzz::ScratchPath("contacts.vcf");
    fuzz::WriteFileBytes(strPath, std::string(pch, nSize));
    CVCardReader fileReader;
    std::vector<CVCardContact> fileContacts;
    FUZZ_CHECK(fileReader.ReadFile(strPath.c_str(), fileContacts) == nResult, "file result");
    FUZZ_CHECK(fileContacts == contacts, "the file gives other contacts than the buffer");

    for (const CVCardContact& contact : contacts) {
        CheckContact(contact);
        CheckRoundTrip(contact, VCardVersion30);
        CheckRoundTrip(contact, VCardVersion40);
    }
    return 0;
}
