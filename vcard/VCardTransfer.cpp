/*
 * Carries contacts between vCard text and the host's address table, in both directions. An import
 * reads its whole input into contacts before the table is touched, then one shared routine turns
 * each contact into a record, names the table's custom fields and asks the duplicate policy what
 * becomes of it. Both exports run on one walk over the table in last-name order, which filters the
 * records and hands each one to a callback as a contact. One export writes the cards to a file in
 * pieces, the other returns them one by one in memory with a UID. A hash of the card's text, taken
 * without that UID, lets an imported record be compared with an exported one.
 */
#include "vcard/VCardTransfer.h"

#include <cstdio>
#include <new>

#include "host/RecTable.h"
#include "host/Settings.h"
#include "import/CategoryRule.h"
#include "import/ImportDuplicates.h"
#include "import/ImportText.h"
#include "platform/base/FileReplacement.h"
#include "platform/ui/MessageBox.h"
#include "resources/ResourceIds.h"
#include "vcard/VCardReader.h"
#include "vcard/VCardRecords.h"
#include "vcard/VCardWriter.h"

namespace {

constexpr UINT kIdsTableFull = 4010;
// The custom-label message that names a vCard file as the label's source.
constexpr UINT kIdsLabelTruncated = 4044;
// In bytes of the code page: a label of 15 bytes is kept whole, one of 16 is cut and reported.
constexpr int kCustomLabelLength = 15;
// Progress is told at most this often (in records), and at the end.
constexpr int kProgressStep = 64;
// The export writes in pieces of about this size.
constexpr size_t kWriteChunk = 1 << 16;

// Takes nDone as a count of finished records, from 1. With a total of 150 the calls that get
// through are 64, 128 and 150.
void TellProgress(IJobProgress* pProgress, JobPhase nPhase, int nDone, int nTotal) {
    if (pProgress != nullptr && (nDone % kProgressStep == 0 || nDone == nTotal)) {
        pProgress->OnProgress(nPhase, nDone, nTotal);
    }
}

}  // namespace

namespace {

// Writes the contacts the reader gave into pTable, one record each, through
// the duplicate policy; cardNumbers[i] names contact i's card in the input
// for the duplicates' report. Fills the write's part of result.
// The print of a card's text: 64-bit FNV-1a, in hexadecimal.
std::string PrintOf(const std::string& strText) {
    unsigned long long nHash = 1469598103934665603ull;
    // Read as unsigned, so that a UTF-8 byte above 0x7F is not sign-extended into the upper bits
    // of the hash.
    for (unsigned char ch : strText) {
        // The product wraps modulo 2^64, which is well defined only because the type is unsigned.
        nHash = (nHash ^ ch) * 1099511628211ull;
    }
    // Sixteen hexadecimal digits and the terminating null. The format pads with zeros, so every
    // print has the same length.
    char sz[17];
    std::snprintf(sz, sizeof sz, "%016llx", nHash);
    return sz;
}

// sources[i] says where contact i came from for options.m_pAdded (null: the
// card numbers).
void WriteContacts(std::vector<CVCardContact>& contacts, const std::vector<int>& cardNumbers,
                   CAddressTable* pTable, const CVCardImportOptions& options,
                   CVCardImportResult& result, IJobProgress* pProgress,
                   const std::vector<size_t>* pSources = nullptr) {
    CVCardTextCounts counts;
    // One rule object serves the whole run, so the report and the list of created categories at
    // the end cover all the cards.
    CCategoryRule categories(pTable->GetCategoryManager(), options.m_bNewCategories);
    bool bLabelSet[RecCustomCount] = {};
    CAddressRecord record(pTable, 1);
    const int nTotal = static_cast<int>(contacts.size());
    for (int i = 0; i < nTotal; ++i) {
        CVCardContact& contact = contacts[i];
        // Must come before the label loop and RecordFromContact. It fills m_custom and clears the
        // birthday and web address; without it the loop would miss their labels and
        // RecordFromContact would put both values into the note. It sees the labels as earlier
        // cards of this run have left them.
        PlaceLabelledValues(contact, *pTable);
        // A full table still lets a duplicate be skipped or merged.
        if (pTable->CreateRecord(record) != 0 &&
            (options.m_pDuplicates == nullptr ||
             options.m_pDuplicates->CreatePastLimit(record) != 0)) {
            // The records written so far stay; this card and those after it are not written.
            result.m_bTableFull = true;
            break;
        }
        // The first card that labels a custom field names it for the table,
        // as the first record of a template import does.
        for (int n = 1; n <= RecCustomCount; ++n) {
            // An empty label does not use up the field's turn, so a later card can still name it.
            if (bLabelSet[n - 1] || contact.m_custom[n - 1].m_strLabel.empty()) {
                continue;
            }
            bLabelSet[n - 1] = true;
            CString strLabel = CustomLabelOf(contact, n, counts);
            if (strLabel.GetLength() > kCustomLabelLength) {
                strLabel = CutToLength(strLabel, kCustomLabelLength);
                result.m_bLabelTruncated = true;
            }
            // Done before the duplicate policy decides, so a card that ends up skipped or merged
            // has still named the field.
            pTable->SetCustomLabel(n, strLabel);
        }
        // Comes before Resolve, which is handed the filled record. The changed and cut values are
        // counted here whatever the policy then decides.
        RecordFromContact(contact, *pTable, options.m_nCategory, &categories, record, counts);
        // The card's number can run ahead of the contact's index: with numbers 1 and 3, the second
        // contact is reported as card 3. Without a number the position, counted from 1, stands in.
        const int nCard = i < static_cast<int>(cardNumbers.size()) ? cardNumbers[i] : i + 1;
        const DupOutcome nOutcome = options.m_pDuplicates == nullptr
                                        ? DupNew
                                        : options.m_pDuplicates->Resolve(record, nCard);
        if (nOutcome == DupTableFull) {
            result.m_bTableFull = true;
            break;
        }
        // Only outcomes that leave a new record count as added, and only these are listed for the
        // caller.
        if (nOutcome == DupNew || nOutcome == DupAddedAgain) {
            ++result.m_nAdded;
            if (options.m_pAdded != nullptr) {
                CVCardAdded added;
                added.m_nSource = pSources != nullptr && i < static_cast<int>(pSources->size())
                                      ? (*pSources)[i]
                                      : static_cast<size_t>(nCard);
                // Taken from the record, not from the card, because the code page and the field
                // lengths may have changed the text on the way in. The version is fixed at 3.0, so
                // compare it only with prints made for that version.
                added.m_strPrint = VCardRecordPrint(record, *pTable, VCardVersion30);
                options.m_pAdded->push_back(std::move(added));
            }
        }
        TellProgress(pProgress, JobImporting, i + 1, nTotal);
    }
    // These two replace what result held, while the added count and the category report go on from
    // it. That matters to a caller that passes a result already in use.
    result.m_nChanged = counts.m_nChanged;
    result.m_nCut = counts.m_nCut;
    for (const CString& strLine : categories.FormatReport()) {
        result.m_categoryReport.emplace_back(strLine.GetString(), strLine.GetLength());
    }
    result.m_createdCategories = categories.GetCreated();
    // The messages wait until the loop is over, so each is shown at most once per import.
    if (result.m_bTableFull) {
        AfxMessageBox(kIdsTableFull, MB_OK);
    }
    if (result.m_bLabelTruncated) {
        AfxMessageBox(kIdsLabelTruncated, MB_OK | MB_ICONEXCLAMATION);
    }
}

// Adds the reader's counts and messages of its last read to result; each
// message begins with strPrefix.
void TakeReaderReport(const CVCardReader& reader, const std::string& strPrefix,
                      CVCardImportResult& result) {
    result.m_nCards += static_cast<int>(reader.GetCardCount());
    result.m_nSkipped += static_cast<int>(reader.GetSkippedCount());
    result.m_nPropertiesSkipped += static_cast<int>(reader.GetSkippedPropertyCount());
    result.m_nIssueCount += static_cast<int>(reader.GetIssueCount());
    for (const CVCardIssue& issue : reader.GetIssues()) {
        // The limit holds for the list over all texts together; m_nIssueCount above goes on
        // counting past it.
        if (result.m_issues.size() < kVCardMaxIssues) {
            result.m_issues.push_back(strPrefix + issue.m_strMessage);
        }
    }
}

}  // namespace

// Reads everything first, so a read error returns with the table untouched and the reader's report
// already in result. A null table makes it a reading only: the cards are counted and checked, and
// nothing is added.
int ImportVCardFile(const char* pszPath, CAddressTable* pTable, const CVCardImportOptions& options,
                    CVCardImportResult& result, IJobProgress* pProgress) {
    result = CVCardImportResult();
    CVCardReadOptions readOptions;
    readOptions.m_bStrict = options.m_bStrict;
    if (pProgress != nullptr) {
        readOptions.m_pfnReadProgress = &TellReadProgress;
        // TellReadProgress casts this pointer back to IJobProgress, so exactly that type must go
        // in.
        readOptions.m_pReadContext = pProgress;
    }
    CVCardReader reader(readOptions);
    std::vector<CVCardContact> contacts;
    const int nRead = reader.ReadFile(pszPath, contacts);
    TakeReaderReport(reader, std::string(), result);
    // A stream that failed part way gives no import: the file is not what
    // was read of it.
    if (nRead != VCardOK) {
        return nRead;
    }
    if (pTable == nullptr) {
        return VCardOK;
    }
    WriteContacts(contacts, reader.GetContactCardNumbers(), pTable, options, result, pProgress);
    return VCardOK;
}

// Writes contacts that were read elsewhere. It does not reset result, and it alters contacts, as
// the labelled values are moved into their fields.
void WriteVCardContacts(std::vector<CVCardContact>& contacts, const std::vector<int>& numbers,
                        CAddressTable* pTable, const CVCardImportOptions& options,
                        CImportOutcome& result, IJobProgress* pProgress) {
    if (pTable != nullptr) {
        WriteContacts(contacts, numbers, pTable, options, result, pProgress);
    }
}

int ImportVCardTexts(const std::vector<CVCardText>& texts, CAddressTable* pTable,
                     const CVCardImportOptions& options, CVCardImportResult& result,
                     IJobProgress* pProgress) {
    result = CVCardImportResult();
    CVCardReadOptions readOptions;
    readOptions.m_bStrict = options.m_bStrict;
    CVCardReader reader(readOptions);
    std::vector<CVCardContact> contacts;
    std::vector<int> cardNumbers;
    std::vector<size_t> sources;
    int nCardsBefore = 0;
    for (const CVCardText& text : texts) {
        // Marks where this text's contacts begin in the shared list.
        const size_t nBefore = contacts.size();
        const int nRead = reader.ReadBuffer(text.m_strText.data(), text.m_strText.size(), contacts);
        TakeReaderReport(reader, text.m_strName.empty() ? std::string() : text.m_strName + ": ",
                         result);
        if (nRead != VCardOK) {
            return nRead;  // strict, or out of memory: nothing is added
        }
        for (size_t i = nBefore; i < contacts.size(); ++i) {
            const std::vector<int>& numbers = reader.GetContactCardNumbers();
            const size_t nOwn = i - nBefore;
            // Numbers run on across the texts: if the first text held 3 cards, cards 1 and 3 of
            // the second become 4 and 6.
            cardNumbers.push_back(nCardsBefore + (nOwn < numbers.size()
                                                      ? numbers[nOwn]
                                                      : static_cast<int>(nOwn) + 1));
            // The text's index, from its address in the vector. The loop variable has to stay a
            // reference, as a copy would have an unrelated address.
            sources.push_back(static_cast<size_t>(&text - texts.data()));
        }
        // Updated only after the loop above, which needs the total without this text. The total
        // includes skipped cards if the reader counts them.
        nCardsBefore = result.m_nCards;
    }
    if (pTable == nullptr) {
        return VCardOK;
    }
    WriteContacts(contacts, cardNumbers, pTable, options, result, pProgress, &sources);
    return VCardOK;
}

// Builds the new file beside the old one and commits it as the last step, so every earlier return
// leaves the old file in place. A null table commits an empty file.
int ExportVCardFile(const char* pszPath, CAddressTable* pTable, int nVersion, bool bHidePrivate,
                    CVCardExportResult& result, IJobProgress* pProgress) {
    result = CVCardExportResult();
    if (nVersion != VCardVersion30 && nVersion != VCardVersion40) {
        return VCardUnsupported;
    }
    // The old file stays whole until the new one is on disk (and stays so
    // when the export fails part way).
    CFileReplacement replacement;
    FILE* pFile = pszPath == nullptr ? nullptr : replacement.Open(pszPath, true);
    if (pFile == nullptr) {
        return VCardOpenFailed;
    }
    int nResult = VCardOK;
    // Kept apart from nResult: this one records a failed disk write, nResult a card that could not
    // be made or a table that could not be read.
    bool bWritten = true;
    if (pTable != nullptr) {
        CVCardTextCounts counts;
        std::string strChunk;
        WalkExportContacts(*pTable, bHidePrivate, counts, pProgress,
                           [&](const CAddressRecord&, CVCardContact& contact) {
                               nResult = AppendVCardContact(strChunk, contact, nVersion);
                               if (nResult != VCardOK) {
                                   return false;
                               }
                               // Counted when the card enters the chunk, so after a failure the
                               // count can exceed what reached the disk.
                               ++result.m_nWritten;
                               // Tested after a whole card, so a piece can be larger than the
                               // limit but does not split a card.
                               if (strChunk.size() >= kWriteChunk) {
                                   bWritten = std::fwrite(strChunk.data(), 1, strChunk.size(),
                                                          pFile) == strChunk.size();
                                   strChunk.clear();
                               }
                               return bWritten;
                           });
        // Writes the last, partly filled piece. After a failed write there is nothing more to try.
        if (bWritten && !strChunk.empty()) {
            bWritten = std::fwrite(strChunk.data(), 1, strChunk.size(), pFile) == strChunk.size();
        }
        result.m_nChanged = counts.m_nChanged;
        if (nResult == VCardOK && pTable->HasReadFailed()) {
            // The host could not read every record: the file would pass for
            // the whole table.
            nResult = VCardReadFailed;
        }
    }
    if (nResult != VCardOK) {
        return nResult;  // the replacement's end removes the new file
    }
    // After a short write the commit is not attempted, so an incomplete file cannot replace the
    // old one.
    if (!bWritten || !replacement.Commit()) {
        return VCardWriteFailed;
    }
    return VCardOK;
}

// Appends to cards and keeps what the caller had there: on any failure the list is cut back to its
// length on entry, so it gains all the cards or none.
int MakeVCardRecordCards(CAddressTable* pTable, int nVersion, bool bHidePrivate,
                         const std::function<std::string(long)>& uidOf,
                         std::vector<CVCardRecordCard>& cards, CVCardExportResult& result,
                         IJobProgress* pProgress) {
    result = CVCardExportResult();
    if (nVersion != VCardVersion30 && nVersion != VCardVersion40) {
        return VCardUnsupported;
    }
    if (pTable == nullptr) {
        return VCardOK;
    }
    const size_t nBefore = cards.size();
    try {
        CVCardTextCounts counts;
        CVCard card;
        bool bOutOfMemory = false;
        WalkExportContacts(*pTable, bHidePrivate, counts, pProgress,
                           [&](const CAddressRecord& record, CVCardContact& contact) {
                               CardFromContact(contact, nVersion, card);
                               // The UID is the card's name on a server: only characters that
                               // need no escape in a vCard or a path.
                               std::string strUid;
                               // Other characters are dropped, not replaced: "a_b/1" gives "ab1".
                               // The ids from uidOf must therefore still differ without them.
                               for (char ch : uidOf(record.GetRecordId())) {
                                   if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                                       (ch >= '0' && ch <= '9') || ch == '-' || ch == '.') {
                                       strUid.push_back(ch);
                                   }
                               }
                               CVCardRecordCard made;
                               made.m_nRecordId = record.GetRecordId();
                               std::string strPrintText;
                               AppendVCard(strPrintText, card);
                               // Taken before the UID goes in, since VCardRecordPrint has no UID
                               // to include; otherwise the two prints of one record would differ.
                               made.m_strPrint = PrintOf(strPrintText);
                               CVCardProperty uid;
                               uid.m_strName = "UID";
                               uid.m_strValue = strUid;
                               // The UID goes right behind VERSION, because vCard 4.0 wants
                               // VERSION to be the first property. A card without VERSION gets the
                               // UID in front.
                               auto it = card.m_properties.begin();
                               while (it != card.m_properties.end() && it->m_strName != "VERSION") {
                                   ++it;
                               }
                               card.m_properties.insert(it == card.m_properties.end()
                                                            ? card.m_properties.begin()
                                                            : it + 1,
                                                        std::move(uid));
                               if (AppendVCard(made.m_strText, card) != VCardOK) {
                                   // Returning false only stops the walk, which reports nothing
                                   // back, so the flag carries the reason out.
                                   bOutOfMemory = true;
                                   return false;
                               }
                               cards.push_back(std::move(made));
                               ++result.m_nWritten;
                               return true;
                           });
        if (bOutOfMemory) {
            cards.resize(nBefore);
            return VCardOutOfMemory;
        }
        result.m_nChanged = counts.m_nChanged;
    } catch (const std::bad_alloc&) {
        cards.resize(nBefore);
        return VCardOutOfMemory;
    }
    // Asked after the walk, which has no result of its own. A partial set is dropped, as it would
    // pass for the whole table.
    if (pTable->HasReadFailed()) {
        cards.resize(nBefore);
        return VCardReadFailed;
    }
    return VCardOK;
}

// Visits the records in last-name order until the callback returns false or no record is left.
// Callers check HasReadFailed on the table themselves.
void WalkExportContacts(
    CAddressTable& table, bool bHidePrivate, CVCardTextCounts& counts, IJobProgress* pProgress,
    const std::function<bool(const CAddressRecord& record, CVCardContact& contact)>& onContact) {
    CAddressRecord record(&table, 1);
    CAddressIterator iterator(&table);
    iterator.SubSortByLastName();
    const int nTotal = table.GetRecordCount();
    int nSeen = 0;
    // One contact is reused for every record: ContactFromRecord replaces it, so the callback may
    // change it but must not keep a reference to it.
    CVCardContact contact;
    for (int nFound = iterator.FindFirst(record, 1); nFound == 0;
         nFound = iterator.FindNext(record, 1)) {
        // Counts the records passed over below as well, because the total is that of the whole
        // table.
        TellProgress(pProgress, JobExporting, ++nSeen, nTotal);
        if (record.IsDeleted() || record.IsArchived() || (record.IsPrivate() && bHidePrivate)) {
            continue;
        }
        ContactFromRecord(record, table, contact, counts);
        if (!onContact(record, contact)) {
            return;
        }
    }
}

// Called by the reader with the context set in ImportVCardFile, which must not be null here.
void TellReadProgress(void* pContext, long long nRead, long long nSize) {
    static_cast<IJobProgress*>(pContext)->OnProgress(JobReading, nRead, nSize);
}

// Hashes the card the record would export as, so equal prints need the same nVersion. A record
// that designates nothing gives an empty string, which no real print is.
std::string VCardRecordPrint(const CAddressRecord& record, CAddressTable& table, int nVersion) {
    CVCardContact contact;
    CVCardTextCounts counts;  // the print's own: the import counts its own changes
    if (!ContactFromRecord(record, table, contact, counts)) {
        return std::string();
    }
    CVCard card;
    CardFromContact(contact, nVersion, card);
    std::string strText;
    AppendVCard(strText, card);
    return PrintOf(strText);
}

bool ReadHidePrivatePreference() {
    CString strSection;
    CString strKey;
    strSection.LoadString(IDS_PREFERENCES_SECTION);
    strKey.LoadString(IDS_PRIVATE_KEY);
    int nShowPrivate = 1;
    ReadSettingInt(strSection, strKey, &nShowPrivate, 1);
    // The setting says whether private records are shown, so the answer is turned round: 0 means
    // hide, and the starting value of 1 means show.
    return nShowPrivate == 0;
}
