// CImportDuplicates: what an address import does with an incoming record
// that is a person the table already has (import/DuplicateKeys.h says when
// two records are the same person): add it all the same (DupAdd, the
// default, as imports always did), leave it out (DupSkip), or merge it into
// the record already there (DupMerge).
//
// A writer makes each incoming record in the table as usual and hands it to
// Resolve when it is complete; the records the table held when Begin ran and
// the records the import kept before it are the ones compared with. When the
// table's stored records can be found by key (CRecordTable::FindStored),
// each incoming record reads only the stored records that share one of its
// index hashes (import/DuplicateIndex.h), so an import costs what it
// imports whatever the table holds; otherwise Begin reads them all. Skipping
// or merging takes the new record out of the table again
// (CBaseTable::DiscardNewestRecord), so the table is as if it was never made.
//
// A merge never overwrites: the existing record gains the incoming record's
// non-empty values for its empty fields; each phone and e-mail address it
// lacks goes into a free phone slot (the slot it came from when that one is
// free) with its label, and what finds no free slot goes into the note, one
// line each ("Mobile: 555 0101"), as long as the note's 4096 bytes hold it.
// The category and the private flag stay the existing record's.
//
// The object borrows the table given to Begin, which must outlive its use.
// It keeps what it found for the caller's report, and the values of every
// record a merge changed as they were before, so that the import can be
// taken back; a merge into a stored record found by key has the table hold
// that record (CRecordTable::HoldStored), and only those. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "host/RecTableTypes.h"
#include "import/DuplicateIndex.h"
#include "platform/base/CString.h"

class CAddressRecord;
class CAddressTable;

// What an import does with a duplicate; the order of the dialog's list.
enum DupPolicy : int {
    DupAdd = 0,
    DupSkip = 1,
    DupMerge = 2,
};

// What Resolve did with one incoming record.
enum DupOutcome : int {
    DupNew = 0,     // no one of that person yet: kept
    DupAddedAgain,  // a duplicate, kept all the same (DupAdd)
    DupSkipped,     // a duplicate, taken out again (DupSkip)
    DupMerged,      // a duplicate, merged into the record there and taken out (DupMerge)
    DupTableFull,   // a new person, made past a full table's limit (CreatePastLimit): taken out
};

// One field a merge gave a value: its position in the address field table
// (import/RecordKinds.h); for a phone slot also the label it came with.
struct CMergeChange {
    int m_nField = 0;
    long m_nLabel = -1;
    bool operator==(const CMergeChange&) const = default;
};

// One incoming record that was found to be a person already there.
struct CDuplicateFound {
    int m_nIncoming = 0;     // the incoming record's number in the file, from 1
    long m_nExistingId = 0;  // the record it is the same person as
    BOOL m_bInFile = FALSE;  // that record came from this import, earlier in the file
    CString m_strExisting;   // that record's "Last, First" (or its company)
    DupOutcome m_nOutcome = DupAddedAgain;
    // What the merge gave the existing record, one item per field (see
    // CImportDuplicates::DescribeChanges); empty for the other outcomes and
    // for a merge that had nothing to add.
    std::vector<CMergeChange> m_changes;
};

// A record a merge changed, as it was before the import.
struct CMergedRecord {
    int m_nIndex = -1;  // in the table; -1 for a stored record found by key (its id is m_before's)
    AddressData m_before;
};

class CImportDuplicates {
public:
    explicit CImportDuplicates(DupPolicy nPolicy = DupAdd) : m_nPolicy(nPolicy) {}
    CImportDuplicates(const CImportDuplicates&) = delete;
    CImportDuplicates& operator=(const CImportDuplicates&) = delete;

    DupPolicy GetPolicy() const { return m_nPolicy; }

    // Forgets what an earlier import found and takes the records pTable
    // holds now (but deleted and archived ones, which the user no longer
    // sees) as the ones to compare with.
    void Begin(CAddressTable* pTable);

    // For a writer that hands over no more records: frees what the
    // comparisons kept (the records' keys and the index), keeping what was
    // found. A Resolve after it finds no duplicate among the table's records.
    void EndIncoming();

    // For a writer whose CreateRecord failed: when the table is full and the
    // policy takes duplicates out again (skip, merge), makes the record past
    // the limit, so that a duplicate is still skipped or merged; Resolve then
    // takes a new person out again (DupTableFull), and the writer stops as
    // at a full table. Returns 0 when record designates the new record;
    // nonzero, making nothing, otherwise.
    int CreatePastLimit(CAddressRecord& record);

    // Decides on the complete incoming record that record designates, the
    // newest of the table given to Begin, with nIncoming its number in the
    // file. On DupSkipped, DupMerged and DupTableFull the record has left the
    // table and record designates nothing. Without Begin, or with a record of another
    // table, every record is DupNew.
    DupOutcome Resolve(CAddressRecord& record, int nIncoming);

    const std::vector<CDuplicateFound>& GetFound() const { return m_found; }
    int GetFoundCount() const { return static_cast<int>(m_found.size()); }
    // How many found records had each outcome.
    int GetCount(DupOutcome nOutcome) const;
    // found's changes as the user reads them: "First Name", "Phone 3
    // (Mobile)", "Note" (the field's heading, and a phone's label from the
    // table given to Begin, which must still be alive).
    std::vector<CString> DescribeChanges(const CDuplicateFound& found) const;
    // The records that merges changed, as they were before, in the order of
    // their first change; records this import added are not among them.
    const std::vector<CMergedRecord>& GetMergedBefore() const { return m_mergedBefore; }

    // Whether Begin found the table's stored records findable by key, so
    // that no pass read them.
    bool FindsStoredByKey() const { return m_bByKey; }
    // How many stored records the lookups by key have read since Begin.
    long long GetStoredReadCount() const { return m_nStoredRead; }

private:
    // Called by MergeAddressData before it changes record m_nMerging, or
    // the held stored record m_pMergingStored.
    static void KeepBefore(void* pContext);
    // The stored record found by key that is the lowest (the first of a
    // pass) to be the same person as m_keys, or null.
    AddressData* FindStoredByKey();
    // The slot of record nIndex in m_known, or -1 before its start.
    int KnownSlot(int nIndex) const { return nIndex - m_nKnownStart; }

    DupPolicy m_nPolicy;
    CAddressTable* m_pTable = nullptr;
    int m_nFirstIncoming = 0;  // table index of the import's first record
    // What the comparison and the report need of a record it may meet
    // again: its keys packed into one text, its id and its name. Kept here,
    // because a table whose records stay in a store holds none of them
    // after the pass.
    // The bytes (PackPersonKeys, then the name for the report) live in
    // m_knownBytes' blocks: a record costs its bytes and this, not a string
    // and its allocation.
    struct CKnownRecord {
        const char* pchKeys = nullptr;  // null: not kept
        uint32_t nKeys = 0;             // the packed keys' bytes, then the name's
        uint32_t nName = 0;
        long nId = 0;
    };
    // Keeps record nIndex: data, whose keys m_keys holds.
    void Remember(int nIndex, const AddressData& data);
    // Room for nBytes in m_knownBytes' last block.
    char* KnownRoom(size_t nBytes);
    std::deque<CKnownRecord> m_known;  // by table index, from m_nKnownStart
    std::vector<std::unique_ptr<char[]>> m_knownBytes;
    size_t m_nKnownBlockUsed = 0;
    size_t m_nKnownBlockSize = 0;
    std::string m_strPacked;  // reused by Remember
    int m_nKnownStart = 0;
    CDuplicateIndex m_index;
    // Found by key: the table's stored records are not in m_index, but those
    // a merge changed are in m_storedIndex (by their place in m_merged), so
    // that what they gained finds them too.
    bool m_bByKey = false;
    bool m_bNoStored = false;                // the table had no stored record at Begin
    std::vector<AddressData*> m_candidates;  // reused for each incoming record
    std::vector<AddressData*> m_merged;      // held by the table
    CDuplicateIndex m_storedIndex;
    AddressData* m_pMergingStored = nullptr;
    long long m_nStoredRead = 0;
    CPersonKeys m_keys;       // reused for each incoming record
    CPersonKeys m_candidate;  // reused for each record the index offers
    std::vector<CDuplicateFound> m_found;
    std::vector<CMergedRecord> m_mergedBefore;
    std::vector<bool> m_bSaved;  // by table index: its values before are kept
    int m_nMerging = -1;         // the record a merge is changing
    bool m_bPastLimit = false;   // the record at hand was made by CreatePastLimit
    bool m_bMergingInFile = false;
};

// Merges incoming into target as DupMerge does (see above), with the labels
// of table for the note's lines; the values target takes are moved out of
// incoming, which is left to be thrown away. Appends to changes what target
// gained. pfnBeforeChange, when not null, is called with pContext once, just
// before the first change. Returns true when target changed.
bool MergeAddressData(AddressData& target, AddressData& incoming, const CAddressTable& table,
                      std::vector<CMergeChange>& changes,
                      void (*pfnBeforeChange)(void* pContext) = nullptr, void* pContext = nullptr);

FERRY_END_EXPORTS
