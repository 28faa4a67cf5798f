// The host's vCard jobs on the address table: importing a vCard file into it
// and exporting it to one. They go through the same record-table calls as
// the address import and the export writer: CreateRecord and the setters,
// the record limit with message 4010 (shown once) when the table is full,
// message 4017 when a custom label had to be cut; the export walks the table
// in last-name order and leaves out deleted, archived and, when asked,
// private records (the export dialog's rule, ReadHidePrivatePreference).
//
// The table and the progress sink are borrowed. The results are plain values
// for the caller's report. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "vcard/VCardTypes.h"

class CAddressTable;
class CImportDuplicates;

// Told how far a job has come: while an import reads its file, nRead bytes
// of nSize (-1 when unknown); then nDone of nTotal records.
class IVCardProgress {
public:
    virtual ~IVCardProgress() = default;
    virtual void OnVCardReading(long long /*nRead*/, long long /*nSize*/) {}
    virtual void OnVCardProgress(int nDone, int nTotal) = 0;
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
};

struct CVCardImportResult {
    int m_nCards = 0;              // cards met in the file
    int m_nAdded = 0;              // records added (not the duplicates skipped or merged)
    int m_nSkipped = 0;            // cards left out: broken, or nothing of a person left
    int m_nPropertiesSkipped = 0;  // unreadable properties left out of the cards
    int m_nChanged = 0;            // values with characters the ANSI code page lacks ('?' now)
    int m_nCut = 0;                // values longer than their field, cut
    bool m_bTableFull = false;
    bool m_bLabelTruncated = false;
    // The reader's messages ("Card 3 (line 17): no colon in the line."), in
    // file order, and how many there were (some may be left out of the list).
    std::vector<std::string> m_issues;
    int m_nIssueCount = 0;
    // What the category rule says (CCategoryRule::FormatReport), and the
    // indices of the categories the import created.
    std::vector<std::string> m_categoryReport;
    std::vector<int> m_createdCategories;
};

// Reads every card of the file at pszPath and adds one record per good card
// to pTable. Returns VCardOK, also when cards or properties were left out,
// no card was found (m_nCards 0) or the table became full (see the result);
// VCardOpenFailed, VCardMalformed (strict mode met a problem),
// VCardReadFailed or VCardOutOfMemory, and then nothing was added.
int ImportVCardFile(const char* pszPath, CAddressTable* pTable, const CVCardImportOptions& options,
                    CVCardImportResult& result, IVCardProgress* pProgress = nullptr);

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
                    CVCardExportResult& result, IVCardProgress* pProgress = nullptr);

// The export dialog's rule: true when the host's Preferences/Private setting
// is 0 (private records hidden); its default is 1.
bool ReadHidePrivatePreference();

FERRY_END_EXPORTS
