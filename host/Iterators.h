// Iterators over a table's records. FindFirst takes a snapshot of the table's
// order and binds the record object to the first record of it; FindNext moves
// to the next. Deleted and archived records are included: the caller filters.
//
// CMemoIterator and an unsorted CAddressIterator go in insertion order. After
// SubSortByLastName an address iterator goes by last name, then first name,
// then company, each compared byte by byte with ASCII letters folded to lower
// case (other bytes by value); records with an empty last name come after all
// the others, and ties keep insertion order.
//
// The iterator borrows its table, which must outlive it. Records added after
// FindFirst are seen only by the next FindFirst. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <vector>

class CBaseTable;
class CBaseRecord;
class CAddressTable;
class CMemoTable;

// Told by FindFirst and FindNext which record of how many an iteration has
// reached (nPosition from 1 to nCount), so that a host can show how far a
// long walk over a table (an export) has come. Null (the default) for none.
typedef void (*IterationProgress)(void* pContext, int nPosition, int nCount);
void SetIterationProgress(IterationProgress pfnProgress, void* pContext);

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
    // Fills order with the record indices in iteration order.
    virtual void BuildOrder(std::vector<int>& order) const;

    CBaseTable* m_pTable;

private:
    std::vector<int> m_order;
    int m_nPosition = -1;  // in m_order; -1 before FindFirst
};

class CAddressIterator : public CBaseIterator {
public:
    explicit CAddressIterator(CAddressTable* pTable);
    ~CAddressIterator() override;

    // From the next FindFirst on, iterate in last-name order. Returns 0.
    int SubSortByLastName();

protected:
    void BuildOrder(std::vector<int>& order) const override;

private:
    bool m_bSortByLastName = false;
};

class CMemoIterator : public CBaseIterator {
public:
    explicit CMemoIterator(CMemoTable* pTable);
    ~CMemoIterator() override;
};

FERRY_END_EXPORTS
