// Iterators over a table's records. FindFirst takes a snapshot of the order
// of the records the table holds and binds the record object to the first
// record; FindNext moves to the next. A table's stored records, when a
// source keeps them (host/RecordSource.h), are read from it one at a time as
// the pass reaches them, in the same order, merged with the held ones; a
// record object bound to one designates nothing once the pass has moved on.
// Deleted and archived records are included: the caller filters.
//
// CMemoIterator and an unsorted CAddressIterator go in insertion order. After
// SubSortByLastName an address iterator goes by last name, then first name,
// then company, each compared by its name key: by default the name's bytes
// with ASCII letters folded to lower case (other bytes by value), or the key
// a host's collation gives (SetNameKeyFunction); records with an empty last
// name come after all the others, and ties keep insertion order.
//
// The iterator borrows its table, which must outlive it. Records added after
// FindFirst are seen only by the next FindFirst. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <vector>

#include "platform/base/CString.h"

class CBaseTable;
class CBaseRecord;
class CAddressTable;
class CMemoTable;

// Told by FindFirst and FindNext which record of how many an iteration has
// reached (nPosition from 1 to nCount), so that a host can show how far a
// long walk over a table (an export) has come. Null (the default) for none.
typedef void (*IterationProgress)(void* pContext, int nPosition, int nCount);
void SetIterationProgress(IterationProgress pfnProgress, void* pContext);

// Appends to key the sort key of one name (a last name, first name or
// company in the host's ANSI code page): comparing two keys byte by byte
// must compare the names as the host's order wants them.
typedef void (*NameKeyFunction)(const CString& strName, std::vector<unsigned char>& key);
// Makes pfnKey the name key of the last-name order, process-wide; null
// gives back the default (ASCII letters folded, other bytes by value). A
// host that keeps a stored order (its records' keys beside them) sets it
// before any iteration, so that held and stored records agree.
void SetNameKeyFunction(NameKeyFunction pfnKey);
NameKeyFunction GetNameKeyFunction();

// Appends to key the last-name order's key of a record with these names: a
// flag that puts an empty last name last, then the three names' keys, each
// encoded so that a name sorts before every longer name it begins (a 0 byte
// of a name's key is written 0 1, and each name ends with 0 0). Comparing
// two such keys byte by byte (shorter first on a tie) is the order.
void AppendLastNameKey(const CString& strLast, const CString& strFirst, const CString& strCompany,
                       std::vector<unsigned char>& key);

class CBaseIterator {
public:
    explicit CBaseIterator(CBaseTable* pTable);
    virtual ~CBaseIterator();
    CBaseIterator(const CBaseIterator&) = delete;
    CBaseIterator& operator=(const CBaseIterator&) = delete;

    // nMode is the library's constant 1; every value behaves the same.
    // Returns 0 when record now designates the first (next) record. Returns
    // nonzero when there is none, leaving record designating nothing, and when
    // record belongs to another table, leaving it unchanged. FindNext before
    // any FindFirst finds nothing.
    int FindFirst(CBaseRecord& record, int nMode = 1);
    int FindNext(CBaseRecord& record, int nMode = 1);

protected:
    // Fills order with the indices of the records the table holds, in
    // iteration order.
    virtual void BuildOrder(std::vector<int>& order) const;
    // Whether the stored record nStored comes before the held record nHeld;
    // in insertion order it always does.
    virtual bool StoredBefore(int /*nStored*/, int /*nHeld*/) const { return true; }
    // Whether the pass reads the stored records by last name.
    virtual bool ByLastName() const { return false; }

    CBaseTable* m_pTable;

private:
    // Binds record to whichever comes first of the pending stored record and
    // the next held one. Returns 0, or 1 when both are exhausted.
    int Yield(CBaseRecord& record);

    std::vector<int> m_order;
    int m_nPosition = -1;         // the next held record, in m_order; -1 before FindFirst
    int m_nStored = -1;           // the pending stored record, or -1
    bool m_bStoredTaken = false;  // it was handed out: FindNext reads the next one
    int m_nYielded = 0;           // records the pass has handed out
    int m_nPassCount = 0;         // records the pass will hand out, for the progress
};

class CAddressIterator : public CBaseIterator {
public:
    explicit CAddressIterator(CAddressTable* pTable);
    ~CAddressIterator() override;

    // From the next FindFirst on, iterate in last-name order. Returns 0.
    int SubSortByLastName();

protected:
    void BuildOrder(std::vector<int>& order) const override;
    bool StoredBefore(int nStored, int nHeld) const override;
    bool ByLastName() const override { return m_bSortByLastName; }

private:
    bool m_bSortByLastName = false;
};

class CMemoIterator : public CBaseIterator {
public:
    explicit CMemoIterator(CMemoTable* pTable);
    ~CMemoIterator() override;
};

FERRY_END_EXPORTS
