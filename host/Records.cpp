/*
 * Reads and writes the fields of one table record through an object that keeps a table pointer and
 * an index. Each call looks the record up afresh, by GetBase for the fields every kind shares or
 * by Data for those of one kind. Setters, and getters with an output argument, return 0 when done
 * and 1 when the record cannot be reached or a checked argument is out of range. No setter touches
 * m_bChanged: the caller marks the record through the table.
 */
#include "host/Records.h"

#include <utility>

#include "host/AddressTable.h"
#include "host/BaseTable.h"
#include "host/MemoTable.h"

namespace {

// Slots count from 1 and the array from 0: slot 5 lands in element 4, and slot 0 must be refused,
// as it would index element -1.
bool ValidPhoneSlot(int nSlot) {
    return nSlot >= 1 && nSlot <= RecPhoneCount;
}
bool ValidCustom(int n) {
    return n >= 1 && n <= RecCustomCount;
}

}  // namespace

// CBaseRecord

CBaseRecord::CBaseRecord(CBaseTable* pTable, int /*nMode*/) : m_pTable(pTable) {}

CBaseRecord::~CBaseRecord() = default;

// Null without a table, with a negative index, or when the table cannot reach the record now. A
// stored record is reachable only while a pass is at it: with 3 stored, none sunk and the pass at
// 1, index 1 works, 0 and 2 give null, and 3 is the first record held in m_records.
BaseData* CBaseRecord::GetBase() const {
    if (!m_pTable || m_nIndex < 0) {
        return nullptr;
    }
    return m_pTable->GetBaseData(m_nIndex);
}

long CBaseRecord::GetRecordId() const {
    BaseData* p = GetBase();
    return p ? p->m_nId : 0;
}

int CBaseRecord::SetCategoryId(int nIndex) {
    BaseData* p = GetBase();
    if (!p) {
        return 1;
    }
    p->m_nCategoryId = nIndex;
    return 0;
}

// On failure nIndex keeps its old value, so test the result before using it.
int CBaseRecord::GetCategoryId(int& nIndex) const {
    BaseData* p = GetBase();
    if (!p) {
        return 1;
    }
    nIndex = p->m_nCategoryId;
    return 0;
}

int CBaseRecord::SetPrivate(int bPrivate) {
    BaseData* p = GetBase();
    if (!p) {
        return 1;
    }
    p->m_bPrivate = bPrivate ? TRUE : FALSE;
    return 0;
}

// An unreachable record also gives 0, the same answer as one that is not private.
int CBaseRecord::IsPrivate() const {
    BaseData* p = GetBase();
    return p ? p->m_bPrivate : 0;
}

int CBaseRecord::IsDeleted() const {
    BaseData* p = GetBase();
    return p ? p->m_bDeleted : 0;
}

int CBaseRecord::IsArchived() const {
    BaseData* p = GetBase();
    return p ? p->m_bArchived : 0;
}

// Sets the mark only: the record stays in the table and no index shifts.
int CBaseRecord::SetDeleted(int bDeleted) {
    BaseData* p = GetBase();
    if (!p) {
        return 1;
    }
    p->m_bDeleted = bDeleted ? TRUE : FALSE;
    return 0;
}

int CBaseRecord::SetArchived(int bArchived) {
    BaseData* p = GetBase();
    if (!p) {
        return 1;
    }
    p->m_bArchived = bArchived ? TRUE : FALSE;
    return 0;
}

// CAddressRecord

CAddressRecord::CAddressRecord(CAddressTable* pTable, int nMode) : CBaseRecord(pTable, nMode) {}

CAddressRecord::~CAddressRecord() = default;

AddressData* CAddressRecord::Data() const {
    if (!m_pTable || m_nIndex < 0) {
        return nullptr;
    }
    // The constructor only accepts an address table.
    return static_cast<CAddressTable*>(m_pTable)->GetMutableData(m_nIndex);
}

// Points into the table, not at a copy: the next step of a pass overwrites a stored record seen
// this way.
const AddressData* CAddressRecord::GetData() const {
    return Data();
}

int CAddressRecord::SetText(CString AddressData::*pField, const CString& str) {
    AddressData* p = Data();
    if (!p) {
        return 1;
    }
    p->*pField = str;
    return 0;
}

int CAddressRecord::SetText(CString AddressData::*pField, CString&& str) {
    AddressData* p = Data();
    if (!p) {
        return 1;
    }
    // The swap leaves the field's former text in str, so a caller reusing str must set it again
    // first.
    std::swap(p->*pField, str);
    return 0;
}

int CAddressRecord::GetText(CString AddressData::*pField, CString& str) const {
    const AddressData* p = Data();
    if (!p) {
        return 1;
    }
    str = p->*pField;
    return 0;
}

int CAddressRecord::SetPhone(int nSlot, const CString& str) {
    AddressData* p = Data();
    if (!p || !ValidPhoneSlot(nSlot)) {
        return 1;
    }
    p->m_strPhone[nSlot - 1] = str;
    return 0;
}

int CAddressRecord::SetPhone(int nSlot, CString&& str) {
    AddressData* p = Data();
    if (!p || !ValidPhoneSlot(nSlot)) {
        return 1;
    }
    std::swap(p->m_strPhone[nSlot - 1], str);
    return 0;
}

int CAddressRecord::GetPhone(int nSlot, CString& str) const {
    const AddressData* p = Data();
    if (!p || !ValidPhoneSlot(nSlot)) {
        return 1;
    }
    str = p->m_strPhone[nSlot - 1];
    return 0;
}

int CAddressRecord::SetPhoneLabelID(int nSlot, long nId) {
    AddressData* p = Data();
    if (!p || !ValidPhoneSlot(nSlot)) {
        return 1;
    }
    const CAddressTable* pTable = static_cast<const CAddressTable*>(m_pTable);
    if (nId < 0 || nId >= pTable->GetPhoneLabelCount()) {
        return 1;
    }
    p->m_nPhoneLabelID[nSlot - 1] = nId;
    return 0;
}

// Failure is -1 because 0 is itself a label id that SetPhoneLabelID can store.
long CAddressRecord::GetPhoneLabelID(int nSlot) const {
    const AddressData* p = Data();
    if (!p || !ValidPhoneSlot(nSlot)) {
        return -1;
    }
    return p->m_nPhoneLabelID[nSlot - 1];
}

int CAddressRecord::SetDisplayPhone(int nSlot) {
    AddressData* p = Data();
    if (!p || !ValidPhoneSlot(nSlot)) {
        return 1;
    }
    p->m_nDisplayPhone = nSlot;
    return 0;
}

// Slots start at 1, so 0 can only mean that no record was reached.
int CAddressRecord::GetDisplayPhone() const {
    const AddressData* p = Data();
    return p ? p->m_nDisplayPhone : 0;
}

int CAddressRecord::SetCustom(int n, const CString& str) {
    AddressData* p = Data();
    if (!p || !ValidCustom(n)) {
        return 1;
    }
    p->m_strCustom[n - 1] = str;
    return 0;
}

int CAddressRecord::SetCustom(int n, CString&& str) {
    AddressData* p = Data();
    if (!p || !ValidCustom(n)) {
        return 1;
    }
    std::swap(p->m_strCustom[n - 1], str);
    return 0;
}

int CAddressRecord::GetCustom(int n, CString& str) const {
    const AddressData* p = Data();
    if (!p || !ValidCustom(n)) {
        return 1;
    }
    str = p->m_strCustom[n - 1];
    return 0;
}

// CMemoRecord

CMemoRecord::CMemoRecord(CMemoTable* pTable, int nMode) : CBaseRecord(pTable, nMode) {}

CMemoRecord::~CMemoRecord() = default;

MemoData* CMemoRecord::Data() const {
    if (!m_pTable || m_nIndex < 0) {
        return nullptr;
    }
    // The constructor only accepts a memo table.
    return static_cast<CMemoTable*>(m_pTable)->GetMutableData(m_nIndex);
}

const MemoData* CMemoRecord::GetData() const {
    return Data();
}

int CMemoRecord::SetMemo(const CString& str) {
    MemoData* p = Data();
    if (!p) {
        return 1;
    }
    p->m_strMemo = str;
    return 0;
}

// An empty memo returns 0 with str empty; an unreachable one returns 1 and leaves str alone.
int CMemoRecord::GetMemo(CString& str) const {
    const MemoData* p = Data();
    if (!p) {
        return 1;
    }
    str = p->m_strMemo;
    return 0;
}
