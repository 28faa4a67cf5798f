// Record objects: CBaseRecord and its address and memo forms. A record object
// is a cursor on one table, not a record: it designates no record until the
// table's CreateRecord or an iterator's FindFirst/FindNext binds it, and then
// its setters and getters act on the designated record of the table. One
// object can serve a whole import or export.
//
// The object borrows its table, which must outlive it. Texts are stored as
// given, with no length limit. Every setter and getter returns 0 on success
// and nonzero, changing nothing (neither the record nor the caller's string),
// when the object designates no record or an argument is out of range. UI
// thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "host/RecTableTypes.h"
#include "platform/base/CString.h"

class CBaseTable;
class CAddressTable;
class CMemoTable;

class CBaseRecord {
public:
    // nMode is the library's constant 1; every value behaves the same.
    CBaseRecord(CBaseTable* pTable, int nMode = 1);
    virtual ~CBaseRecord();
    CBaseRecord(const CBaseRecord&) = delete;
    CBaseRecord& operator=(const CBaseRecord&) = delete;

    CBaseTable* GetTable() const { return m_pTable; }
    BOOL IsBound() const { return m_nIndex >= 0; }
    // Index of the designated record in its table, or -1.
    int GetRecordIndex() const { return m_nIndex; }
    // Id of the designated record, or 0.
    long GetRecordId() const;
    void Unbind() { m_nIndex = -1; }

    // Stores any index as given; the category manager decides what it names.
    int SetCategoryId(int nIndex);
    int GetCategoryId(int& nIndex) const;
    // Nonzero makes the record private.
    int SetPrivate(int bPrivate);

    // Nonzero means yes; an unbound object answers 0.
    int IsPrivate() const;
    int IsDeleted() const;
    int IsArchived() const;
    // Host side: a host restores these flags from its store.
    int SetDeleted(int bDeleted);
    int SetArchived(int bArchived);

protected:
    friend class CBaseTable;
    friend class CBaseIterator;

    void Bind(int nIndex) { m_nIndex = nIndex; }
    // The designated record's shared part, or null.
    BaseData* GetBase() const;

    CBaseTable* m_pTable;
    int m_nIndex = -1;
};

class CAddressRecord : public CBaseRecord {
public:
    CAddressRecord(CAddressTable* pTable, int nMode = 1);
    ~CAddressRecord() override;

    int SetNameOnly(const CString& str) { return SetText(&AddressData::m_strNameOnly, str); }
    int SetNameYomi(const CString& str) { return SetText(&AddressData::m_strNameYomi, str); }
    int SetFirstOnly(const CString& str) { return SetText(&AddressData::m_strFirstOnly, str); }
    int SetFirstYomi(const CString& str) { return SetText(&AddressData::m_strFirstYomi, str); }
    int SetTitle(const CString& str) { return SetText(&AddressData::m_strTitle, str); }
    int SetCompanyOnly(const CString& str) { return SetText(&AddressData::m_strCompanyOnly, str); }
    int SetCompanyYomi(const CString& str) { return SetText(&AddressData::m_strCompanyYomi, str); }
    int SetAddress(const CString& str) { return SetText(&AddressData::m_strAddress, str); }
    int SetCity(const CString& str) { return SetText(&AddressData::m_strCity, str); }
    int SetState(const CString& str) { return SetText(&AddressData::m_strState, str); }
    int SetZipCode(const CString& str) { return SetText(&AddressData::m_strZipCode, str); }
    int SetCountry(const CString& str) { return SetText(&AddressData::m_strCountry, str); }
    int SetNote(const CString& str) { return SetText(&AddressData::m_strNote, str); }

    int GetNameOnly(CString& str) const { return GetText(&AddressData::m_strNameOnly, str); }
    int GetNameYomi(CString& str) const { return GetText(&AddressData::m_strNameYomi, str); }
    int GetFirstOnly(CString& str) const { return GetText(&AddressData::m_strFirstOnly, str); }
    int GetFirstYomi(CString& str) const { return GetText(&AddressData::m_strFirstYomi, str); }
    int GetTitle(CString& str) const { return GetText(&AddressData::m_strTitle, str); }
    int GetCompanyOnly(CString& str) const { return GetText(&AddressData::m_strCompanyOnly, str); }
    int GetCompanyYomi(CString& str) const { return GetText(&AddressData::m_strCompanyYomi, str); }
    int GetAddress(CString& str) const { return GetText(&AddressData::m_strAddress, str); }
    int GetCity(CString& str) const { return GetText(&AddressData::m_strCity, str); }
    int GetState(CString& str) const { return GetText(&AddressData::m_strState, str); }
    int GetZipCode(CString& str) const { return GetText(&AddressData::m_strZipCode, str); }
    int GetCountry(CString& str) const { return GetText(&AddressData::m_strCountry, str); }
    int GetNote(CString& str) const { return GetText(&AddressData::m_strNote, str); }

    // The text field that pField names (a CString member of AddressData), for
    // a caller that reaches the fields through a table of them.
    int SetText(CString AddressData::*pField, const CString& str);
    // The same, taking str's text instead of copying it: str gets the
    // field's old buffer, whatever it holds, for the caller to reuse.
    int SetText(CString AddressData::*pField, CString&& str);
    int GetText(CString AddressData::*pField, CString& str) const;

    // Slots 1 to 5.
    int SetPhone(int nSlot, const CString& str);
    int SetPhone(int nSlot, CString&& str);  // as SetText's taking one
    int GetPhone(int nSlot, CString& str) const;
    // nId must be one of the table's phone label ids (0 to count - 1).
    int SetPhoneLabelID(int nSlot, long nId);
    // The label id of slot nSlot, or -1 when unbound or nSlot is out of range.
    long GetPhoneLabelID(int nSlot) const;
    int SetDisplayPhone(int nSlot);
    // The slot shown in lists (1 to 5), or 0 when unbound.
    int GetDisplayPhone() const;

    // Fields 1 to 4.
    int SetCustom(int n, const CString& str);
    int SetCustom(int n, CString&& str);  // as SetText's taking one
    int GetCustom(int n, CString& str) const;

    // The whole designated record, or null when unbound.
    const AddressData* GetData() const;

private:
    AddressData* Data() const;
};

class CMemoRecord : public CBaseRecord {
public:
    CMemoRecord(CMemoTable* pTable, int nMode = 1);
    ~CMemoRecord() override;

    int SetMemo(const CString& str);
    int GetMemo(CString& str) const;

    // The whole designated record, or null when unbound.
    const MemoData* GetData() const;

private:
    MemoData* Data() const;
};

FERRY_END_EXPORTS
