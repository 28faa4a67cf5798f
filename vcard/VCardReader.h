// The vCard reader: every card of a file or a buffer, as raw cards or as
// contacts, with a report of each property and card it had to leave out.
//
// Reads vCard 2.1, 3.0 and 4.0: folded lines (and 2.1's quoted-printable soft
// breaks, and the trailing backslash with which some phones continue a
// value), the line ends of CVCardLineSource (CR LF, LF, CR, CR CR LF, a lone
// CR inside a value), UTF-16 as well as UTF-8 or 8-bit input, groups,
// parameters with and without names, quoted-printable and base64 values,
// CHARSET (converted to UTF-8; text without one that is not UTF-8 is read as
// windows-1252), several cards per file, a card without END (it ends at the
// next BEGIN or at the end of the input, and is reported) and a UTF-8
// byte-order mark.
//
// A property that cannot be read (a line without a colon, an unknown
// encoding or character set, broken quoted-printable or base64, a NUL byte,
// a property past a limit of VCardTypes.h) gives one issue naming the card's
// number, the line and the property, and is left out; the card keeps the
// rest. A card is skipped, with an issue, only when it is broken as a whole
// (a card inside a card, an unknown version, too many properties or bytes)
// or nothing of a person is left (no name, organisation, phone, e-mail or
// address; an empty card too). In strict mode the first problem of any kind,
// a card without END included, ends the read with VCardMalformed and nothing
// is returned. Text outside any card is reported too, but no card is
// skipped for it.
//
// The reader owns its issues; the caller owns the vectors it passes in, which
// it appends to. One reader may be used for several reads; each read starts
// its counts afresh. Memory: about two cards at a time, within the limits,
// besides what is returned. UI thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "vcard/VCardContact.h"
#include "vcard/VCardProperty.h"
#include "vcard/VCardTypes.h"

class CVCardLineSource;

struct CVCardIssue {
    size_t m_nCard = 0;  // the card's number in the input, from 1; 0 outside any card
    size_t m_nLine = 0;  // the line of the fault, from 1
    // A whole sentence for the user: "Card 3 (line 17): no colon in the line."
    std::string m_strMessage;
};

struct CVCardReadOptions {
    bool m_bStrict = false;
    // ReadFile tells this, after each chunk it reads, how many bytes of the
    // file it has read and the file's size at open (-1 when unknown). Null
    // for none; m_pReadContext is passed back.
    void (*m_pfnReadProgress)(void* pContext, long long nRead, long long nSize) = nullptr;
    void* m_pReadContext = nullptr;
};

class CVCardReader {
public:
    explicit CVCardReader(const CVCardReadOptions& options = CVCardReadOptions());

    // Reads every card of the nLength bytes at pch and appends the good ones
    // to contacts (or cards). Returns VCardOK, also when cards or properties
    // were left out (see GetSkippedCount); VCardMalformed in strict mode at
    // the first problem, or VCardOutOfMemory, and then nothing is appended.
    int ReadBuffer(const char* pch, size_t nLength, std::vector<CVCardContact>& contacts);
    int ReadBuffer(const char* pch, size_t nLength, std::vector<CVCard>& cards);

    // As ReadBuffer, from the file at pszPath, read in chunks. Returns also
    // VCardOpenFailed (nothing appended), or VCardReadFailed when the stream
    // failed: the cards read before the failure are appended.
    int ReadFile(const char* pszPath, std::vector<CVCardContact>& contacts);
    int ReadFile(const char* pszPath, std::vector<CVCard>& cards);

    // The issues of the last read, at most kVCardMaxIssues of them, in input
    // order; GetIssueCount counts those left out too.
    const std::vector<CVCardIssue>& GetIssues() const { return m_issues; }
    size_t GetIssueCount() const { return m_nIssueCount; }
    // Cards met by the last read (every BEGIN:VCARD), and those skipped.
    // Without strict mode, cards met = cards returned + cards skipped.
    size_t GetCardCount() const { return m_nCardCount; }
    size_t GetSkippedCount() const { return m_nSkippedCount; }
    // Properties the last read left out of the cards it kept or skipped.
    size_t GetSkippedPropertyCount() const { return m_nSkippedProperties; }
    // The card number (from 1, counting skipped cards) of each contact the
    // last read of contacts appended, in their order.
    const std::vector<int>& GetContactCardNumbers() const { return m_contactCards; }

    // The issues as text, one per line, for a message to the user.
    std::string FormatIssues() const;

private:
    friend class CVCardReadRun;

    int Run(CVCardLineSource& source, const std::function<int(CVCard&&, bool)>& deliver);
    int ReadContacts(CVCardLineSource& source, std::vector<CVCardContact>& contacts);
    int ReadCards(CVCardLineSource& source, std::vector<CVCard>& cards);

    CVCardReadOptions m_options;
    std::vector<CVCardIssue> m_issues;
    size_t m_nIssueCount = 0;
    size_t m_nCardCount = 0;
    size_t m_nSkippedCount = 0;
    size_t m_nSkippedProperties = 0;
    std::vector<int> m_contactCards;
};
