// CLoadedRecords: the import engine's record store, the loaded records of
// the import file in file order, each a list of field texts indexed by column.
//
// A loaded file is held in about its own size: each record is a packed run of
// its fields (CStringArray::WriteRun: a field costs its bytes and two more,
// an empty one a byte) in large blocks of the store's own, and the store keeps
// one pointer a record. A record is given out as a CStringArray whose strings
// borrow the store's bytes (Give), so reading one copies nothing. Freeing the
// store frees a few blocks, not a record at a time.
//
// The store owns its blocks. A record given out stays valid until the store
// changes (Add does not count: blocks never move) or until it is given out
// again into the same array; its strings must not be shortened in place.
// GetAt gives out into one array of the store's own, so it holds one record
// at a time. A writer that reads each record once may give the records
// behind it back (ReleaseBefore); those then read as empty. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstddef>
#include <vector>

#include "platform/base/CStringArray.h"
#include "platform/base/Types.h"

class CLoadedRecords {
public:
    CLoadedRecords() = default;
    ~CLoadedRecords();
    CLoadedRecords(const CLoadedRecords&) = delete;
    CLoadedRecords& operator=(const CLoadedRecords&) = delete;

    int GetSize() const { return static_cast<int>(m_records.size()); }
    BOOL IsEmpty() const { return m_records.empty(); }

    // Appends a record of the first nCount strings of fields (all of them
    // when nCount is larger), copied. When memory runs out, throws
    // std::bad_alloc and the store is as it was.
    void Add(const CStringArray& fields, int nCount);
    void Add(const CStringArray& fields) { Add(fields, fields.GetSize()); }
    // Puts a record of fields in front of the others.
    void InsertFirst(const CStringArray& fields);
    // Takes the first record out (its bytes stay until the store goes).
    void RemoveFirst();
    // Deletes the records from nFirst on (all of them for 0).
    void RemoveFrom(int nFirst);

    // The number of fields of record nIndex (0 for one given back).
    int GetFieldCount(int nIndex) const;
    // Makes record into record nIndex (see the header for how long it holds).
    void Give(int nIndex, CStringArray& record) const;
    // Record nIndex in the store's own array, or null when nIndex is not a
    // record's index; valid until the next GetAt.
    CStringArray* GetAt(int nIndex) const;

    // Gives back the blocks that hold only records before nIndex; those
    // records read as empty from now on. An array given one of them must have
    // been given another record since (the strings it borrows go). Returns
    // how many bytes went.
    size_t ReleaseBefore(int nIndex);
    // Gives back the room kept for more records, once a load is done.
    void Compact();
    // The bytes the store holds for its records, and of them the bytes of
    // its blocks, which are pages of their own (malloc does not count them).
    size_t GetBytes() const;
    size_t GetBlockBytes() const;

private:
    struct CBlock {
        char* pchData = nullptr;
        size_t nUsed = 0;
        size_t nCapacity = 0;
        int nFirstRecord = 0;  // the index of its first record
    };
    // Room for nBytes at the end of the last block, making a new block when
    // there is none; throws std::bad_alloc.
    char* Room(size_t nBytes);
    void FreeBlocksFrom(size_t nBlock);

    std::vector<char*> m_records;  // each record's run; null once given back
    std::vector<CBlock> m_blocks;
    int m_nReleased = 0;     // records before this were given back
    bool m_bInOrder = true;  // each block's records follow the block before's
    mutable CStringArray m_view;
};

FERRY_END_EXPORTS
