// The LDIF reader: every entry of a file or a buffer, as raw entries or as
// contacts of the vCard contact model (LdifContact.h has the mapping), with a
// report of each line, attribute and entry it had to leave out.
//
// Reads LDIF as address books write it (RFC 2849's content records): lines
// ended by LF or CR LF, folded lines (a line that begins with one space
// continues the one before), comments (# ..., folded too), "version: 1",
// "attr: text", "attr:: base64" and options after the name (cn;lang-de),
// entries separated by blank lines (an entry whose dn follows another's
// lines without one starts all the same), a UTF-8 byte-order mark. Values are
// UTF-8; one that is not is read as windows-1252.
//
// A line that cannot be read (no colon, a continuation with nothing before
// it, broken base64, a value by URL ("attr:< file:///..."), which is never
// opened, a NUL byte in text, a value past kLdifMaxValueBytes) gives one issue
// naming the entry, the line and the attribute, and is left out; the entry
// keeps the rest. An entry is skipped, with an issue, when it is a change
// record (changetype other than add), passes a limit of LdifTypes.h, or holds
// nothing of a person (no name, company, phone, e-mail or address) and is no
// person by its objectclass or lost attributes. The directory's own entries
// (a domain, an organisational unit) are left out without an issue.
// A list (groupOfNames) is no contact: its name becomes a category of each
// contact whose dn it names as a member, in the order the lists come; a
// member that no entry of the file has is reported. In strict mode the first
// problem of any kind ends the read with LdifMalformed and nothing is
// returned.
//
// The reader owns its issues; the caller owns the vectors it passes in, which
// it appends to. One reader may be used for several reads; each read starts
// its counts afresh. Memory: the file's bytes and what is returned. UI thread
// only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ldif/LdifEntry.h"
#include "ldif/LdifTypes.h"
#include "vcard/VCardContact.h"

struct CLdifIssue {
    size_t m_nEntry = 0;  // the entry's number in the input, from 1; 0 outside any entry
    size_t m_nLine = 0;   // the line of the fault, from 1
    // A whole sentence for the user: "Entry 3 (line 17): no colon in the line ...".
    std::string m_strMessage;
};

struct CLdifReadOptions {
    bool m_bStrict = false;
    // ReadFile tells this, after each chunk it reads, how many bytes of the
    // file it has read and the file's size at open (-1 when unknown). Null
    // for none; m_pReadContext is passed back.
    void (*m_pfnReadProgress)(void* pContext, long long nRead, long long nSize) = nullptr;
    void* m_pReadContext = nullptr;
};

class CLdifReader {
public:
    explicit CLdifReader(const CLdifReadOptions& options = CLdifReadOptions());

    // Reads every entry of the nLength bytes at pch and appends them to
    // entries (every entry the reader did not skip, lists too), or the
    // contacts, with the lists' names as categories, to contacts. Returns
    // LdifOK, also when entries or lines were left out; LdifMalformed in
    // strict mode at the first problem, or LdifOutOfMemory, and then nothing
    // is appended.
    int ReadBuffer(const char* pch, size_t nLength, std::vector<CLdifEntry>& entries);
    int ReadBuffer(const char* pch, size_t nLength, std::vector<CVCardContact>& contacts);

    // As ReadBuffer, from the file at pszPath. Returns also LdifOpenFailed,
    // or LdifReadFailed when the stream failed; then nothing is appended.
    int ReadFile(const char* pszPath, std::vector<CVCardContact>& contacts);

    // The issues of the last read, at most kLdifMaxIssues of them, in input
    // order; GetIssueCount counts those left out too.
    const std::vector<CLdifIssue>& GetIssues() const { return m_issues; }
    size_t GetIssueCount() const { return m_nIssueCount; }
    // Entries met by the last read (lists included), the lists among them,
    // and the entries skipped.
    size_t GetEntryCount() const { return m_nEntryCount; }
    size_t GetListCount() const { return m_nListCount; }
    size_t GetSkippedCount() const { return m_nSkippedCount; }
    // The entries of the directory itself (domains, organisational units;
    // see IsDirectoryEntry) that the last read of contacts left out without
    // an issue. Entries met = contacts + lists + skipped + these.
    size_t GetDirectoryEntryCount() const { return m_nDirectoryCount; }
    // Lines and attributes the last read left out of the entries it kept or
    // skipped.
    size_t GetSkippedLineCount() const { return m_nSkippedLines; }
    // The entry number of each contact the last read of contacts appended.
    const std::vector<int>& GetContactEntryNumbers() const { return m_contactEntries; }

private:
    friend class CLdifReadRun;

    void Reset();
    int ReadEntries(const char* pch, size_t nLength, std::vector<CLdifEntry>& entries);
    void AddIssue(size_t nEntry, size_t nLine, const std::string& strText);

    CLdifReadOptions m_options;
    std::vector<CLdifIssue> m_issues;
    size_t m_nIssueCount = 0;
    size_t m_nEntryCount = 0;
    size_t m_nListCount = 0;
    size_t m_nSkippedCount = 0;
    size_t m_nSkippedLines = 0;
    size_t m_nDirectoryCount = 0;
    std::vector<int> m_contactEntries;
};
