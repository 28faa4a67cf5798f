// The host's vCard jobs on the address table: importing a vCard file into it
// and exporting it to one. They go through the same record-table calls as
// the address import and the export writer: CreateRecord and the setters,
// the record limit with message 4010 (shown once) when the table is full,
// message 4017 when a custom label had to be cut; the export walks the table
// in last-name order and leaves out deleted, archived and, when asked,
// private records (the export dialog's rule, ReadHidePrivatePreference).
//
// The table and the progress listener are borrowed: an import tells it the
// bytes read (JobReading), then the cards written (JobImporting); an export
// the records walked (JobExporting). The results are plain values
// for the caller's report. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <functional>
#include <string>
#include <vector>

#include "import/ImportOutcome.h"
#include "platform/base/CString.h"
#include "platform/base/JobProgress.h"
#include "vcard/VCardContact.h"
#include "vcard/VCardTypes.h"

class CAddressRecord;
class CAddressTable;
class CImportDuplicates;

// A card that an import made a new record of: where it came from (the
// index of its text for ImportVCardTexts; the card's number for
// ImportVCardFile) and the record's print (VCardRecordPrint, vCard 3.0).
struct CVCardAdded {
    size_t m_nSource = 0;
    std::string m_strPrint;
};

struct CVCardImportOptions {
    bool m_bStrict = false;  // the first problem ends the import, with nothing added
    int m_nCategory = 16;    // 16: the cards' categories by name; else this index
    // With m_nCategory 16: a category that the table lacks is created while
    // the table has room (else the record is Unfiled and keeps the name in
    // its note).
    bool m_bNewCategories = false;
    // The duplicate policy (borrowed, Begin already called on the table; null:
    // every card is added): each record once written goes to its Resolve,
    // with the card's number in the file.
    CImportDuplicates* m_pDuplicates = nullptr;
    // When not null (borrowed), gets an entry for each card that became a
    // new record, in the order the records were added (see CVCardAdded).
    std::vector<CVCardAdded>* m_pAdded = nullptr;
};

// What the import did: the cards met, added and skipped (with the reader's
// messages, "Card 3 (line 17): no colon in the line.", in file order),
// values changed or cut, a full table, a cut custom label.
using CVCardImportResult = CImportOutcome;

// Reads every card of the file at pszPath and adds one record per good card
// to pTable. Returns VCardOK, also when cards or properties were left out,
// no card was found (m_nCards 0) or the table became full (see the result);
// VCardOpenFailed, VCardMalformed (strict mode met a problem),
// VCardReadFailed or VCardOutOfMemory, and then nothing was added.
int ImportVCardFile(const char* pszPath, CAddressTable* pTable, const CVCardImportOptions& options,
                    CVCardImportResult& result, IJobProgress* pProgress = nullptr);

// Writes contacts into pTable (null: nothing) as ImportVCardFile does once
// its file is read: the birthday and web address placed, the custom labels
// from the first contact that has them, the categories by the rule, each
// record to the duplicate policy with its number in the file (numbers[i],
// else i + 1), until the table is full. Adds to result's counts and
// category report; shows the table-full and label-cut messages. Used by
// every import that reads contacts of this model (an LDIF file too).
void WriteVCardContacts(std::vector<CVCardContact>& contacts, const std::vector<int>& numbers,
                        CAddressTable* pTable, const CVCardImportOptions& options,
                        CImportOutcome& result, IJobProgress* pProgress = nullptr);

// One card's text held in memory (a server's resource), with the name the
// messages about it begin with ("contacts/a1.vcf"; empty for none).
struct CVCardText {
    std::string m_strName;
    std::string m_strText;
};

// As ImportVCardFile, from texts each holding one card or more, read in
// order as if one file; a message about a card begins with its text's
// name, and the cards are numbered across the texts. Returns VCardOK (see
// ImportVCardFile); VCardMalformed or VCardOutOfMemory, and then nothing
// was added.
int ImportVCardTexts(const std::vector<CVCardText>& texts, CAddressTable* pTable,
                     const CVCardImportOptions& options, CVCardImportResult& result,
                     IJobProgress* pProgress = nullptr);

struct CVCardExportResult {
    int m_nWritten = 0;  // cards written
    int m_nChanged = 0;  // values that could not be written exactly
};

// Writes the records of pTable as vCard nVersion (VCardVersion30 or
// VCardVersion40) to a new file that takes the place of pszPath once it is
// whole on disk, leaving out private records when bHidePrivate. Returns
// VCardOK; VCardUnsupported, VCardOpenFailed (errno says why),
// VCardWriteFailed, VCardOutOfMemory, or VCardReadFailed when the table's
// host could not read every record (CRecordTable::HasReadFailed), and then
// pszPath is as it was.
int ExportVCardFile(const char* pszPath, CAddressTable* pTable, int nVersion, bool bHidePrivate,
                    CVCardExportResult& result, IJobProgress* pProgress = nullptr);

// One exported record as a card of its own, for a server that keeps a
// resource a card.
struct CVCardRecordCard {
    long m_nRecordId = 0;
    std::string m_strText;   // one card, CR LF line ends, its UID after VERSION
    std::string m_strPrint;  // VCardRecordPrint of the record for the version
};

// A fingerprint of the card an export of the version makes of the record
// record designates on table, without its UID: equal prints, the same card.
// 16 hexadecimal digits; empty when record designates none.
std::string VCardRecordPrint(const CAddressRecord& record, CAddressTable& table, int nVersion);

// Makes the card of every record of pTable that ExportVCardFile would write,
// in the same order and by the same rules, each with the UID that uidOf
// gives its record's id (letters, digits, '-' and '.' only are kept), and
// appends them to cards. Returns VCardOK; VCardUnsupported, VCardOutOfMemory,
// or VCardReadFailed when the host could not read every record, and then
// cards is as it was.
int MakeVCardRecordCards(CAddressTable* pTable, int nVersion, bool bHidePrivate,
                         const std::function<std::string(long)>& uidOf,
                         std::vector<CVCardRecordCard>& cards, CVCardExportResult& result,
                         IJobProgress* pProgress = nullptr);

struct CVCardTextCounts;

// The walk every export of the address table takes: the records of table
// in last-name order, leaving out deleted, archived and (bHidePrivate)
// private ones, each made a contact (its changed values counted in counts)
// and handed to onContact with its record, which returns false to end the walk. Tells
// pProgress (null: nobody) as JobExporting. Whether every record could be
// read is table.HasReadFailed()'s.
void WalkExportContacts(
    CAddressTable& table, bool bHidePrivate, CVCardTextCounts& counts, IJobProgress* pProgress,
    const std::function<bool(const CAddressRecord& record, CVCardContact& contact)>& onContact);

// The readers' file progress callback (m_pfnReadProgress): tells the
// IJobProgress that pContext is nRead of nSize bytes as JobReading.
void TellReadProgress(void* pContext, long long nRead, long long nSize);

// The export dialog's rule: true when the host's Preferences/Private setting
// is 0 (private records hidden); its default is 1.
bool ReadHidePrivatePreference();

FERRY_END_EXPORTS
