#include "ldif/LdifTransfer.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/RecTable.h"
#include "ldif/LdifContact.h"
#include "ldif/LdifReader.h"
#include "ldif/LdifWriter.h"
#include "platform/base/FileReplacement.h"
#include "vcard/VCardRecords.h"

namespace {

// The export writes in pieces of about this size.
constexpr size_t kWriteChunk = 1 << 16;

// The dns an export has given, so that each entry has one of its own.
class CDnSet {
public:
    // "cn=NAME,mail=MAIL" (without mail "cn=NAME"); a name given already
    // gets " (2)", " (3)" ... after it.
    std::string Make(const std::string& strName, const std::string& strMail) {
        for (int n = 1;; ++n) {
            std::string strDn =
                "cn=" +
                EscapeLdifDnValue(n == 1 ? strName : strName + " (" + std::to_string(n) + ")");
            if (!strMail.empty()) {
                strDn += ",mail=" + EscapeLdifDnValue(strMail);
            }
            if (m_given.insert(NormalLdifDn(strDn)).second) {
                return strDn;
            }
        }
    }

private:
    std::unordered_set<std::string> m_given;
};

// A category and the dns of its records, in the order first met.
struct CListMembers {
    std::string m_strName;
    std::vector<std::string> m_members;
    std::vector<size_t> m_next;  // the lists that a record names right after this one
};

// The order to write the lists in. An import gives a record its lists'
// names in the order the lists come in the file, and the first name the
// table has files it, so each record's names must come back in the order
// the record holds them: the lists are sorted so that every record's order
// holds (first met first among the free ones); where records disagree, the
// first met of those left goes next.
std::vector<size_t> ListOrder(const std::vector<CListMembers>& lists) {
    const size_t nLists = lists.size();
    std::vector<size_t> before(nLists, 0);  // how many lists must come before each
    for (const CListMembers& list : lists) {
        for (size_t nNext : list.m_next) {
            ++before[nNext];
        }
    }
    std::vector<bool> done(nLists, false);
    std::vector<size_t> order;
    order.reserve(nLists);
    while (order.size() < nLists) {
        size_t nPick = nLists;
        for (size_t i = 0; i < nLists && nPick == nLists; ++i) {
            if (!done[i] && before[i] == 0) {
                nPick = i;
            }
        }
        for (size_t i = 0; i < nLists && nPick == nLists; ++i) {
            if (!done[i]) {
                nPick = i;  // records disagree: a circle of orders
            }
        }
        done[nPick] = true;
        order.push_back(nPick);
        for (size_t nNext : lists[nPick].m_next) {
            if (before[nNext] > 0) {
                --before[nNext];
            }
        }
    }
    return order;
}

// True when slot nSlot of the table is meant for an e-mail address: its
// default label is E-Mail.
bool IsEmailSlot(const CAddressTable& table, int nSlot) {
    CString strLabel = table.GetPhoneLabel(table.GetDefaultPhoneLabelID(nSlot));
    const int nColon = strLabel.Find(':');
    if (nColon >= 0) {
        strLabel = strLabel.Left(nColon);
    }
    return strLabel.CompareNoCase("E-Mail") == 0;
}

}  // namespace

int ImportLdifFile(const char* pszPath, CAddressTable* pTable, const CVCardImportOptions& options,
                   CLdifImportResult& result, IJobProgress* pProgress) {
    result = CLdifImportResult();
    CLdifReadOptions readOptions;
    readOptions.m_bStrict = options.m_bStrict;
    if (pProgress != nullptr) {
        readOptions.m_pfnReadProgress = &TellReadProgress;
        readOptions.m_pReadContext = pProgress;
    }
    CLdifReader reader(readOptions);
    std::vector<CVCardContact> contacts;
    const int nRead = reader.ReadFile(pszPath, contacts);
    result.m_nCards = static_cast<int>(reader.GetEntryCount());
    result.m_nLists = static_cast<int>(reader.GetListCount());
    result.m_nDirectoryEntries = static_cast<int>(reader.GetDirectoryEntryCount());
    result.m_nSkipped = static_cast<int>(reader.GetSkippedCount());
    result.m_nPropertiesSkipped = static_cast<int>(reader.GetSkippedLineCount());
    result.m_nIssueCount = static_cast<int>(reader.GetIssueCount());
    for (const CLdifIssue& issue : reader.GetIssues()) {
        result.m_issues.push_back(issue.m_strMessage);
    }
    if (nRead != LdifOK) {
        return nRead;
    }
    try {
        WriteVCardContacts(contacts, reader.GetContactEntryNumbers(), pTable, options, result,
                           pProgress);
    } catch (const std::bad_alloc&) {
        return LdifOutOfMemory;
    }
    return LdifOK;
}

int ExportLdifFile(const char* pszPath, CAddressTable* pTable, bool bHidePrivate,
                   CLdifExportResult& result, IJobProgress* pProgress) {
    result = CLdifExportResult();
    // The old file stays whole until the new one is on disk (and stays so
    // when the export fails part way).
    CFileReplacement replacement;
    FILE* pFile = pszPath == nullptr ? nullptr : replacement.Open(pszPath, true);
    if (pFile == nullptr) {
        return LdifOpenFailed;
    }
    bool bWritten = true;
    try {
        if (pTable != nullptr) {
            CVCardTextCounts counts;
            std::string strChunk;
            CLdifEntry entry;
            CDnSet dns;
            std::vector<CListMembers> lists;
            auto flush = [&](bool bAll) {
                if (bWritten && (bAll || strChunk.size() >= kWriteChunk) && !strChunk.empty()) {
                    bWritten =
                        std::fwrite(strChunk.data(), 1, strChunk.size(), pFile) == strChunk.size();
                    strChunk.clear();
                }
            };
            WalkExportContacts(
                *pTable, bHidePrivate, counts, pProgress,
                [&](const CAddressRecord&, CVCardContact& contact) {
                    // The address in the slot meant for e-mail is the first one
                    // (mail), as an import puts mail there and the second
                    // address in whichever slot is free.
                    std::stable_partition(contact.m_phones.begin(), contact.m_phones.end(),
                                          [&](const CVCardPhone& phone) {
                                              return phone.m_nKind != VCardKindEmail ||
                                                     IsEmailSlot(*pTable, phone.m_nSlot);
                                          });
                    std::string strMail;
                    for (const CVCardPhone& phone : contact.m_phones) {
                        if (phone.m_nKind == VCardKindEmail && strMail.empty()) {
                            strMail = phone.m_strValue;
                        }
                    }
                    const std::string strDn = dns.Make(CommonNameOf(contact), strMail);
                    EntryFromContact(contact, strDn, entry);
                    AppendLdifEntry(strChunk, entry);
                    ++result.m_nWritten;
                    size_t nPrevious = lists.size();
                    for (const std::string& strCategory : contact.m_categories) {
                        size_t nList = lists.size();
                        for (size_t i = 0; i < lists.size() && nList == lists.size(); ++i) {
                            if (EqualsNoCase(lists[i].m_strName, strCategory.c_str())) {
                                nList = i;
                            }
                        }
                        if (nList == lists.size()) {
                            lists.push_back(CListMembers{strCategory, {}, {}});
                        }
                        lists[nList].m_members.push_back(strDn);
                        if (nPrevious < lists.size() && nPrevious != nList) {
                            std::vector<size_t>& next = lists[nPrevious].m_next;
                            if (std::find(next.begin(), next.end(), nList) == next.end()) {
                                next.push_back(nList);
                            }
                        }
                        nPrevious = nList;
                    }
                    flush(false);
                    return bWritten;
                });
            for (size_t nList : ListOrder(lists)) {
                const CListMembers& list = lists[nList];
                EntryFromList(list.m_strName, dns.Make(list.m_strName, std::string()),
                              list.m_members, entry);
                AppendLdifEntry(strChunk, entry);
                ++result.m_nLists;
                flush(false);
            }
            flush(true);
            result.m_nChanged = counts.m_nChanged;
            if (pTable->HasReadFailed()) {
                // The host could not read every record: the file would pass
                // for the whole table.
                return LdifReadFailed;  // the replacement's end removes the new file
            }
        }
    } catch (const std::bad_alloc&) {
        return LdifOutOfMemory;
    }
    if (!bWritten || !replacement.Commit()) {
        return LdifWriteFailed;
    }
    return LdifOK;
}
