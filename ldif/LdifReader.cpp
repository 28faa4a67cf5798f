/*
 * Turns the bytes of an LDIF file into raw entries or into contacts. A run cuts the buffer into
 * physical lines, joins continued ones, parses each logical line into the open entry and hands the
 * finished entry to a callback, which stores it or maps it. List names can be given to contacts
 * only after the run, when every dn is known. Results gather in local vectors and move to the
 * caller's after the checks have passed, while issues and counts stay in the reader until the next
 * read resets them.
 */
#include "ldif/LdifReader.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <unordered_map>

#include "ldif/LdifContact.h"
#include "vcard/VCardEncoding.h"

namespace {

// A logical line may hold this much besides its value: the name, options
// and the colons.
constexpr size_t kMaxNameBytes = 1024;
constexpr size_t kReadChunk = 1 << 20;

std::string Excerpt(const std::string& str) {
    std::string strOut;
    for (unsigned char c : str) {
        if (strOut.size() >= 30) {
            strOut += "...";
            break;
        }
        strOut.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    }
    return strOut;
}

// An attribute description: a name of letters, digits and hyphens (or an
// OID of digits and dots), options after semicolons.
bool IsAttributeDescription(const std::string& str) {
    // A leading semicolon would leave an empty name once the options are cut off.
    if (str.empty() || str[0] == ';') {
        return false;
    }
    for (char ch : str) {
        const bool bOk = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                         (ch >= '0' && ch <= '9') || ch == '-' || ch == '.' || ch == ';' ||
                         ch == '_';
        if (!bOk) {
            return false;
        }
    }
    return true;
}

}  // namespace

// One read of one buffer: physical lines into logical ones, logical lines
// into entries, each entry handed on as it ends.
class CLdifReadRun {
public:
    // deliver gets each entry that was not skipped and the number of its
    // lines that were left out; it returns false to stop the read.
    CLdifReadRun(CLdifReader& reader,
                 const std::function<bool(CLdifEntry&&, size_t nLost)>& deliver)
        : m_reader(reader), m_deliver(deliver) {}

    // Returns false when the read stopped early (strict mode, or deliver).
    bool Run(const char* pch, size_t nLength);

private:
    // Takes one line without its line break. A logical line is known to be complete only when a
    // line that does not continue it arrives, or the buffer ends.
    void Physical(const char* p, size_t n, size_t nLine);
    void FinishLogical();
    void Logical(const std::string& strLine, size_t nLine);
    void StartEntry(size_t nLine);
    void EndEntry();
    // A line or attribute left out.
    void LeaveOut(size_t nLine, const std::string& strWhy);
    // The entry is skipped as a whole; its later lines are not read.
    void BreakEntry(size_t nLine, const std::string& strWhy);
    // Records the issue and, in strict mode, sets m_bStop. Code that goes on after a step that may
    // report has to look at that flag.
    void Problem(size_t nEntry, size_t nLine, const std::string& strText);

    CLdifReader& m_reader;
    // Held by reference, so the function object must outlive the run; both callers keep it in a
    // named local.
    const std::function<bool(CLdifEntry&&, size_t)>& m_deliver;
    bool m_bStop = false;

    // Text of the line being joined; it counts only while m_bHaveLogical is set.
    std::string m_strLogical;
    size_t m_nLogicalLine = 0;
    bool m_bHaveLogical = false;
    bool m_bLogicalTooLong = false;
    bool m_bInComment = false;
    bool m_bOrphanReported = false;  // a run of continuations with nothing before them
    bool m_bFirstLine = true;        // no attribute line read yet

    bool m_bInEntry = false;
    CLdifEntry m_entry;
    // Sum of the value bytes accepted for the entry; names are not counted.
    size_t m_nEntryBytes = 0;
    // Lines left out of this entry. It separates an entry that was empty from one whose content
    // was lost.
    size_t m_nEntryLost = 0;
    bool m_bEntryBroken = false;
    std::string m_strChangeType;  // a change record's changetype other than add
};

bool CLdifReadRun::Run(const char* pch, size_t nLength) {
    size_t nPos = 0;
    // A UTF-8 byte order mark is passed over; left in place it would become part of the first
    // attribute name, which would then be refused.
    if (nLength >= 3 && static_cast<unsigned char>(pch[0]) == 0xEF &&
        static_cast<unsigned char>(pch[1]) == 0xBB && static_cast<unsigned char>(pch[2]) == 0xBF) {
        nPos = 3;
    }
    size_t nLine = 0;
    while (nPos < nLength && !m_bStop) {
        const char* pStart = pch + nPos;
        const void* pBreak = std::memchr(pStart, '\n', nLength - nPos);
        size_t nEnd = pBreak != nullptr ? static_cast<const char*>(pBreak) - pch : nLength;
        size_t n = nEnd - nPos;
        // Lines may end in CR LF or in LF alone. A last line without a break runs to the end of
        // the buffer.
        if (n > 0 && pStart[n - 1] == '\r') {
            --n;
        }
        Physical(pStart, n, ++nLine);
        nPos = nEnd + 1;
    }
    // The end of the buffer acts like a blank line: the pending line must be finished first so
    // that its attribute still gets into the last entry. Finishing it may itself stop the run,
    // hence the second test.
    if (!m_bStop) {
        FinishLogical();
    }
    if (!m_bStop) {
        EndEntry();
    }
    return !m_bStop;
}

void CLdifReadRun::Physical(const char* p, size_t n, size_t nLine) {
    // Exactly one leading space marks a continuation and is dropped: "cn: Ma" followed by " ry"
    // gives "cn: Mary". A line holding a single space therefore adds nothing, but does not end the
    // entry either.
    if (n > 0 && p[0] == ' ') {
        if (m_bHaveLogical) {
            // The text stops growing here, while what is held already is kept so that the message
            // can name the attribute.
            if (m_strLogical.size() + n - 1 > kLdifMaxValueBytes + kMaxNameBytes) {
                m_bLogicalTooLong = true;
            } else {
                m_strLogical.append(p + 1, n - 1);
            }
        } else if (!m_bInComment && !m_bOrphanReported) {
            // Reported once for a whole run of such lines; the next line that is no continuation
            // arms it again. Continuations of a comment are part of it and pass silently.
            m_bOrphanReported = true;
            LeaveOut(nLine,
                     "a continued line (one that begins with a space) with no line "
                     "before it; the line is left out");
        }
        return;
    }
    // This has to come before the blank-line test, or the last attribute of an entry would be
    // parsed after the entry had ended.
    FinishLogical();
    m_bOrphanReported = false;
    m_bInComment = false;
    if (n == 0) {
        EndEntry();
        return;
    }
    if (p[0] == '#') {
        // A comment ends the logical line before it but not the entry.
        m_bInComment = true;
        return;
    }
    m_bHaveLogical = true;
    m_nLogicalLine = nLine;
    if (n > kLdifMaxValueBytes + kMaxNameBytes) {
        m_bLogicalTooLong = true;
        n = kMaxNameBytes;  // enough to name the attribute
    }
    m_strLogical.assign(p, n);
}

void CLdifReadRun::FinishLogical() {
    if (!m_bHaveLogical) {
        return;
    }
    m_bHaveLogical = false;
    std::string strLine;
    // The swap hands the text over without copying a value that may be large, and leaves
    // m_strLogical empty for the next line.
    strLine.swap(m_strLogical);
    if (m_bLogicalTooLong) {
        m_bLogicalTooLong = false;
        // The long line may be the first of its entry; opening the entry lets the loss count
        // against it.
        if (!m_bInEntry) {
            StartEntry(m_nLogicalLine);
        }
        const size_t nColon = strLine.find(':');
        const std::string strName = nColon == std::string::npos
                                        ? std::string()
                                        : strLine.substr(0, strLine.find_first_of(":;"));
        LeaveOut(m_nLogicalLine,
                 "a value longer than " + std::to_string(kLdifMaxValueBytes >> 20) + " MiB" +
                     (strName.empty()
                          ? "; the line is left out"
                          : " in " + Excerpt(strName) + "; " + Excerpt(strName) + " is left out"));
        return;
    }
    Logical(strLine, m_nLogicalLine);
}

void CLdifReadRun::StartEntry(size_t nLine) {
    m_bInEntry = true;
    m_entry = CLdifEntry();
    // Each entry begun takes a number, skipped ones too, so that messages agree with the file.
    // EndEntry takes the number back from an entry that held nothing.
    m_entry.m_nNumber = ++m_reader.m_nEntryCount;
    m_entry.m_nLine = nLine;
    m_nEntryBytes = 0;
    m_nEntryLost = 0;
    m_bEntryBroken = false;
    m_strChangeType.clear();
}

void CLdifReadRun::Logical(const std::string& strLine, size_t nLine) {
    if (!m_bInEntry) {
        StartEntry(nLine);
    }
    if (m_bEntryBroken) {
        return;
    }
    const size_t nColon = strLine.find(':');
    if (nColon == std::string::npos) {
        // A change record's "-" separators and the like are its own.
        if (m_strChangeType.empty()) {
            LeaveOut(nLine,
                     "no colon in the line \"" + Excerpt(strLine) + "\"; the line is left out");
        }
        return;
    }
    const std::string strDescription = strLine.substr(0, nColon);
    if (!IsAttributeDescription(strDescription)) {
        if (m_strChangeType.empty()) {
            LeaveOut(nLine, "no attribute name before the colon in the line \"" + Excerpt(strLine) +
                                "\"; the line is left out");
        }
        return;
    }
    CLdifAttribute attr;
    // The options are dropped, so "cn;lang-de" is stored as a further value of cn.
    attr.m_strName = strDescription.substr(0, strDescription.find(';'));
    attr.m_strKey = LdifLower(attr.m_strName);
    attr.m_nLine = nLine;
    size_t nPos = nColon + 1;
    bool bUrl = false;
    // The character after the first colon sets the form: "::" is base64, ":<" a reference,
    // anything else a plain value.
    if (nPos < strLine.size() && strLine[nPos] == ':') {
        attr.m_bBase64 = true;
        ++nPos;
    } else if (nPos < strLine.size() && strLine[nPos] == '<') {
        bUrl = true;
        ++nPos;
    }
    while (nPos < strLine.size() && strLine[nPos] == ' ') {
        ++nPos;
    }
    const std::string strName = Excerpt(attr.m_strName);
    // Measured on the text in the line, which for base64 is the encoded form.
    if (strLine.size() - nPos > kLdifMaxValueBytes) {
        LeaveOut(nLine, "a value longer than " + std::to_string(kLdifMaxValueBytes >> 20) +
                            " MiB in " + strName + "; " + strName + " is left out");
        return;
    }
    if (bUrl) {
        // A value by reference would have the import open any file or
        // address the text names: it is never followed.
        LeaveOut(nLine, "a value by reference (\"" + strName + ":<\") is not read; " + strName +
                            " is left out");
        return;
    }
    if (attr.m_bBase64) {
        if (!DecodeBase64(strLine.data() + nPos, strLine.size() - nPos, attr.m_strValue)) {
            LeaveOut(nLine,
                     "broken base64 in the value of " + strName + "; " + strName + " is left out");
            return;
        }
    } else {
        attr.m_strValue = strLine.substr(nPos);
    }
    // A plain value may hold no NUL at all. A base64 value may, as binary data does, unless its
    // attribute is one the contact keeps as text.
    if (attr.m_strValue.find('\0') != std::string::npos &&
        (!attr.m_bBase64 || IsLdifTextAttribute(attr.m_strKey))) {
        LeaveOut(nLine, "a NUL byte in the value of " + strName + "; " + strName + " is left out");
        return;
    }
    // Only a line that has passed the checks above clears the flag. A "version" that comes later
    // is stored like any other attribute.
    const bool bFirst = m_bFirstLine;
    m_bFirstLine = false;
    if (attr.m_strKey == "version" && bFirst) {
        return;  // "version: 1" opens the file
    }
    if (attr.m_strKey == "dn") {
        // An entry that is still empty takes the dn itself, so "version: 1" directly followed by a
        // dn line makes one entry and not two.
        if (!m_entry.m_strDn.empty() || !m_entry.m_attributes.empty()) {
            // A dn after an entry's lines without a blank line between:
            // the next entry all the same.
            EndEntry();
            // Ending the entry may stop the run, through strict mode or the callback; a new entry
            // would then be counted without being read.
            if (m_bStop) {
                return;
            }
            StartEntry(nLine);
        }
        m_entry.m_strDn = attr.m_strValue;
        return;
    }
    if (attr.m_strKey == "changetype") {
        std::string strType = LdifLower(attr.m_strValue);
        while (!strType.empty() && strType.back() == ' ') {
            strType.pop_back();
        }
        // An "add" record goes on as an ordinary entry. An empty type is stored as "?", because an
        // empty m_strChangeType means that this is no change record.
        if (strType != "add") {
            m_strChangeType = strType.empty() ? std::string("?") : strType;
        }
        return;
    }
    // EndEntry skips such an entry as a whole, so its values need not be stored.
    if (!m_strChangeType.empty()) {
        return;
    }
    // Tested before the push, so an entry may hold exactly kLdifMaxEntryAttributes.
    if (m_entry.m_attributes.size() >= kLdifMaxEntryAttributes) {
        BreakEntry(nLine, "more than " + std::to_string(kLdifMaxEntryAttributes) +
                              " attributes; the entry is skipped");
        return;
    }
    m_nEntryBytes += attr.m_strValue.size();
    if (m_nEntryBytes > kLdifMaxEntryBytes) {
        BreakEntry(nLine, "the entry holds more than " + std::to_string(kLdifMaxEntryBytes >> 20) +
                              " MiB; it is skipped");
        return;
    }
    m_entry.m_attributes.push_back(std::move(attr));
}

void CLdifReadRun::EndEntry() {
    if (!m_bInEntry) {
        return;
    }
    // Cleared before any outcome is chosen, so a second blank line finds no open entry and does
    // nothing.
    m_bInEntry = false;
    // BreakEntry has reported the reason already; only the count is left to do.
    if (m_bEntryBroken) {
        ++m_reader.m_nSkippedCount;
        return;
    }
    if (!m_strChangeType.empty()) {
        ++m_reader.m_nSkippedCount;
        Problem(m_entry.m_nNumber, m_entry.m_nLine,
                "a change record (changetype: " + Excerpt(m_strChangeType) +
                    ") holds no contact; the entry is skipped");
        return;
    }
    if (m_entry.m_strDn.empty() && m_entry.m_attributes.empty()) {
        // Taking the count back keeps the numbering right: after a lone "version: 1" and a blank
        // line, the next entry is still number 1.
        if (m_nEntryLost == 0) {
            --m_reader.m_nEntryCount;  // "version: 1" alone, or nothing at all
            return;
        }
        ++m_reader.m_nSkippedCount;
        Problem(m_entry.m_nNumber, m_entry.m_nLine,
                "nothing of the entry could be read; it is skipped");
        return;
    }
    // m_entry is moved from here; StartEntry assigns a fresh one before the next line is stored.
    if (!m_deliver(std::move(m_entry), m_nEntryLost)) {
        m_bStop = true;
    }
}

void CLdifReadRun::LeaveOut(size_t nLine, const std::string& strWhy) {
    ++m_reader.m_nSkippedLines;
    // Outside an entry the number passed on is 0, which AddIssue turns into a message that names
    // the line only.
    if (m_bInEntry) {
        ++m_nEntryLost;
    }
    Problem(m_bInEntry ? m_entry.m_nNumber : 0, nLine, strWhy);
}

void CLdifReadRun::BreakEntry(size_t nLine, const std::string& strWhy) {
    m_bEntryBroken = true;
    // The values read so far are dropped at once, since the rest of the entry is ignored and may
    // still be long.
    m_entry.m_attributes.clear();
    m_entry.m_attributes.shrink_to_fit();
    Problem(m_entry.m_nNumber, nLine, strWhy);
}

void CLdifReadRun::Problem(size_t nEntry, size_t nLine, const std::string& strText) {
    m_reader.AddIssue(nEntry, nLine, strText);
    if (m_reader.m_options.m_bStrict) {
        m_bStop = true;
    }
}

CLdifReader::CLdifReader(const CLdifReadOptions& options) : m_options(options) {}

void CLdifReader::Reset() {
    m_issues.clear();
    m_nIssueCount = 0;
    m_nEntryCount = 0;
    m_nListCount = 0;
    m_nSkippedCount = 0;
    m_nSkippedLines = 0;
    m_nDirectoryCount = 0;
    m_contactEntries.clear();
}

void CLdifReader::AddIssue(size_t nEntry, size_t nLine, const std::string& strText) {
    // Counted even when the list of issues is full, so m_nIssueCount can be larger than
    // m_issues.size().
    ++m_nIssueCount;
    if (m_issues.size() >= kLdifMaxIssues) {
        return;
    }
    CLdifIssue issue;
    issue.m_nEntry = nEntry;
    issue.m_nLine = nLine;
    if (nEntry == 0) {
        issue.m_strMessage = "Line " + std::to_string(nLine) + ": " + strText + ".";
    } else {
        issue.m_strMessage = "Entry " + std::to_string(nEntry) + " (line " + std::to_string(nLine) +
                             "): " + strText + ".";
    }
    m_issues.push_back(std::move(issue));
}

// Hands over raw entries: lists and directory entries are among them, and a list is also counted.
int CLdifReader::ReadBuffer(const char* pch, size_t nLength, std::vector<CLdifEntry>& entries) {
    Reset();
    try {
        std::vector<CLdifEntry> read;
        const std::function<bool(CLdifEntry&&, size_t)> deliver = [&](CLdifEntry&& entry, size_t) {
            if (KindOfEntry(entry) == LdifEntryList) {
                ++m_nListCount;
            }
            read.push_back(std::move(entry));
            return true;
        };
        CLdifReadRun run(*this, deliver);
        if (!run.Run(pch, nLength)) {
            return LdifMalformed;
        }
        // Appended to what the caller's vector already holds.
        for (CLdifEntry& entry : read) {
            entries.push_back(std::move(entry));
        }
    } catch (const std::bad_alloc&) {
        return LdifOutOfMemory;
    }
    return LdifOK;
}

int CLdifReader::ReadBuffer(const char* pch, size_t nLength, std::vector<CVCardContact>& contacts) {
    Reset();
    try {
        std::vector<CVCardContact> read;
        // dns, read and m_contactEntries grow together, so one index stands for the same contact
        // in all three.
        std::vector<std::string> dns;  // of each contact read, as compared
        struct CReadList {
            CLdifList m_list;
            size_t m_nEntry;
            size_t m_nLine;
        };
        // Lists wait here until the run is over, because a list may stand before its members in
        // the file.
        std::vector<CReadList> lists;
        const std::function<bool(CLdifEntry&&, size_t)> deliver = [&](CLdifEntry&& entry,
                                                                      size_t nLost) {
            // Lists and directory entries are sorted out before the mapping, which would otherwise
            // take any entry for a contact.
            if (KindOfEntry(entry) == LdifEntryList) {
                ++m_nListCount;
                CReadList list;
                ListFromEntry(entry, list.m_list);
                list.m_nEntry = entry.m_nNumber;
                list.m_nLine = entry.m_nLine;
                lists.push_back(std::move(list));
                return true;
            }
            if (IsDirectoryEntry(entry)) {
                ++m_nDirectoryCount;
                return true;
            }
            CVCardContact contact;
            ContactFromEntry(entry, contact);
            // A contact without a person is kept while the entry says it is
            // one and lost nothing; a directory's own entries are skipped.
            const bool bKept = ContactHoldsAPerson(contact) ||
                               (!IsEmptyContact(contact) && nLost == 0 && NamesAPerson(entry));
            if (!bKept) {
                ++m_nSkippedCount;
                AddIssue(entry.m_nNumber, entry.m_nLine,
                         IsEmptyContact(contact) && nLost == 0
                             ? "the entry holds no value of a contact; it is skipped"
                             : "nothing of a person is left (no name, company, phone, e-mail "
                               "or address); the entry is skipped");
                // The issue goes straight to the reader and not through the run, so strict mode
                // has to stop the run by the return value.
                return !m_options.m_bStrict;
            }
            read.push_back(std::move(contact));
            dns.push_back(NormalLdifDn(entry.m_strDn));
            m_contactEntries.push_back(static_cast<int>(entry.m_nNumber));
            return true;
        };
        CLdifReadRun run(*this, deliver);
        if (!run.Run(pch, nLength)) {
            // The entry numbers belong to contacts that are not handed over, so they go as well.
            m_contactEntries.clear();
            return LdifMalformed;
        }

        // Each list's name becomes a category of its members, in the
        // order the lists come.
        std::unordered_map<std::string, std::vector<size_t>> byDn;
        // A dn may occur more than once, and then each contact under it gets the category.
        // Contacts without a dn stay out of the map, so an empty member value matches none of
        // them.
        for (size_t i = 0; i < dns.size(); ++i) {
            if (!dns[i].empty()) {
                byDn[dns[i]].push_back(i);
            }
        }
        // In strict mode the loop still goes through all lists, so that each problem is reported
        // before the read is refused.
        bool bStopped = false;
        for (const CReadList& list : lists) {
            const std::string& strName = list.m_list.m_strName;
            if (strName.empty()) {
                AddIssue(list.m_nEntry, list.m_nLine,
                         "the list has no name (cn); its members get no category from it");
                bStopped = bStopped || m_options.m_bStrict;
                continue;
            }
            for (size_t m = 0; m < list.m_list.m_members.size(); ++m) {
                // Both sides pass through NormalLdifDn, so "CN=A, O=X" in a list finds "cn=a,o=x".
                // The map holds kept contacts only; a member that is itself a list is not found.
                auto it = byDn.find(NormalLdifDn(list.m_list.m_members[m]));
                if (it == byDn.end()) {
                    AddIssue(list.m_nEntry, list.m_list.m_memberLines[m],
                             "the list \"" + Excerpt(strName) +
                                 "\" names a member that the file "
                                 "does not hold (" +
                                 Excerpt(list.m_list.m_members[m]) + ")");
                    bStopped = bStopped || m_options.m_bStrict;
                    continue;
                }
                for (size_t i : it->second) {
                    std::vector<std::string>& categories = read[i].m_categories;
                    bool bHave = false;
                    // A category is given once, even if a list names the member twice or two lists
                    // share a name; the spelling that came first stays.
                    for (const std::string& strHave : categories) {
                        bHave = bHave || EqualsNoCase(strHave, strName.c_str());
                    }
                    if (!bHave) {
                        categories.push_back(strName);
                    }
                }
            }
        }
        if (bStopped) {
            m_contactEntries.clear();
            return LdifMalformed;
        }
        for (CVCardContact& contact : read) {
            contacts.push_back(std::move(contact));
        }
    } catch (const std::bad_alloc&) {
        m_contactEntries.clear();
        return LdifOutOfMemory;
    }
    return LdifOK;
}

int CLdifReader::ReadFile(const char* pszPath, std::vector<CVCardContact>& contacts) {
    // Reset here as well, so that a file that cannot be opened does not leave the results of an
    // earlier read.
    Reset();
    FILE* pFile = pszPath != nullptr ? std::fopen(pszPath, "rb") : nullptr;
    if (pFile == nullptr) {
        return LdifOpenFailed;
    }
    // The size, for the progress and the buffer, of a regular file only.
    long long nSize = -1;
    struct stat st;
    // For a pipe or a device nSize stays -1, and the progress function is given that value as the
    // total.
    if (fstat(fileno(pFile), &st) == 0 && S_ISREG(st.st_mode)) {
        nSize = static_cast<long long>(st.st_size);
    }
    std::string strBytes;
    bool bFailed = false;
    try {
        if (nSize > 0) {
            // Inside the try because a large size may fail to allocate; the handler then closes
            // the file.
            strBytes.reserve(static_cast<size_t>(nSize));
        }
        // A small file needs no large buffer (the fuzzer reads thousands).
        const size_t nChunk = nSize >= 0 && static_cast<size_t>(nSize) < kReadChunk
                                  ? static_cast<size_t>(nSize) + 1
                                  : kReadChunk;
        std::string strChunk(nChunk, '\0');
        size_t n;
        while ((n = std::fread(strChunk.data(), 1, strChunk.size(), pFile)) > 0) {
            strBytes.append(strChunk.data(), n);
            if (m_options.m_pfnReadProgress != nullptr) {
                m_options.m_pfnReadProgress(m_options.m_pReadContext,
                                            static_cast<long long>(strBytes.size()), nSize);
            }
        }
        // fread returns 0 at the end of the file and on an error alike; only ferror tells them
        // apart, and it must be asked before the file is closed.
        bFailed = std::ferror(pFile) != 0;
    } catch (const std::bad_alloc&) {
        std::fclose(pFile);
        return LdifOutOfMemory;
    }
    std::fclose(pFile);  // read only: nothing to lose
    if (bFailed) {
        return LdifReadFailed;
    }
    // The whole file is in memory by now, so the progress function covers the loading and not the
    // parsing.
    return ReadBuffer(strBytes.data(), strBytes.size(), contacts);
}
