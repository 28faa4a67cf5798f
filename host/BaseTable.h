// CBaseTable: what the address and memo tables share: record creation with a
// capacity, the category manager, record ids and the "added" and "changed"
// marks by which a host tells which records an import made or changed.
//
// A table owns its records; record objects (host/Records.h) and iterators
// (host/Iterators.h) only designate them and must not outlive the table.
// Records are never removed from a table, so a designation of a record held
// in memory stays valid while the table lives. A table whose stored records
// come from a source (host/RecordSource.h) numbers them first, 0 to
// GetStoredCount() - 1, and holds only the one an iterator is at: a
// designation of another stored record designates nothing. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "host/Category.h"
#include "host/IdRuns.h"
#include "host/RecTableTypes.h"

class CBaseRecord;

class CBaseTable {
public:
    CBaseTable();
    virtual ~CBaseTable();
    CBaseTable(const CBaseTable&) = delete;
    CBaseTable& operator=(const CBaseTable&) = delete;

    // Adds a new empty record and makes record designate it; returns 0. Returns
    // nonzero, adding nothing and leaving record as it was, when the table is
    // full or record was constructed on another table.
    virtual int CreateRecord(CBaseRecord& record);

    CCategoryMgr* GetCategoryManager() { return &m_categoryMgr; }

    // Every record, deleted and archived ones included.
    virtual int GetRecordCount() const = 0;

    // The most records CreateRecord lets the table hold (stored ones count
    // too); a negative value, the default, means no limit. Records the host
    // stores with AddStored are never refused, so a table may hold more.
    void SetMaxRecords(int nMaxRecords) { m_nMaxRecords = nMaxRecords; }
    int GetMaxRecords() const { return m_nMaxRecords; }
    BOOL IsFull() const { return m_nMaxRecords >= 0 && GetRecordCount() >= m_nMaxRecords; }

    // Takes back the newest record, which CreateRecord made and record
    // designates: the table is as it was before that call (its id is free
    // again) and record designates nothing. Returns 0; nonzero, changing
    // nothing, when record does not designate the newest record or that one
    // is not an added record.
    int DiscardNewestRecord(CBaseRecord& record);

    // How many records carry the added mark (made by CreateRecord since the
    // table was filled or the marks were last cleared).
    int GetAddedCount() const { return m_nAddedCount; }
    // Gives the record at nIndex the changed mark, unless it is an added
    // record or has the mark already: the host then saves it over its old
    // values.
    void MarkRecordChanged(int nIndex);
    // How many records carry the changed mark.
    int GetChangedCount() const { return m_nChangedCount; }
    // Clears the added and the changed marks.
    void ClearAddedMarks();
    // Host side: the category the records CreateRecord makes from now on
    // start in (Unfiled by default).
    void SetNewRecordCategory(int nIndex) { m_nNewCategory = nIndex; }

    // The records a source keeps for the table (0 without one); they come
    // first in the table's numbering.
    int GetStoredCount() const { return m_nStoredCount; }
    // The index of the first record the table holds: those before it are
    // the stored ones and those handed to a sink.
    virtual int GetHeldStart() const { return m_nStoredCount; }

protected:
    friend class CBaseRecord;
    friend class CBaseIterator;

    // A source's records: the table counts nCount of them, and the ids it
    // gives out start above nLastId.
    void SetStored(int nCount, long nLastId);
    // A pass over the stored records for an iterator: starts it (bByLastName
    // as IRecordSource::Rewind), and moves to the next record, which the
    // table then holds. NextStored returns that record's index, or -1 at the
    // end. Without a source a pass is empty.
    virtual void RewindStored(bool /*bByLastName*/) {}
    virtual int NextStored() { return -1; }

    // Appends a default record with id nId and returns its index.
    virtual int AppendEmptyRecord(long nId) = 0;
    // Removes the last record.
    virtual void RemoveLastRecord() = 0;
    // The shared part of record nIndex, or null outside 0 to count - 1.
    virtual BaseData* GetBaseData(int nIndex) = 0;

    // Clears the changed marks of the stored records the table holds for a
    // change (CRecordTable::HoldStored).
    virtual void ClearHeldStoredMarks() {}
    // Gives data the changed mark, as MarkRecordChanged does.
    void MarkChanged(BaseData& data);

    // The id a new record gets: nWanted when it is positive and not yet
    // given out, else one above every id given out so far.
    long TakeId(long nWanted);

private:
    CCategoryMgr m_categoryMgr;
    int m_nMaxRecords = -1;
    int m_nAddedCount = 0;
    int m_nChangedCount = 0;
    int m_nStoredCount = 0;
    int m_nNewCategory = RecCategoryUnfiled;
    long m_nNextId = 1;
    CIdRuns m_usedIds;
};

FERRY_END_EXPORTS
