// CAddressTable: the address table with its phone and custom labels.
//
// Phone labels are numbered 0 to GetPhoneLabelCount() - 1; their texts end in a
// colon ("Work:"). The defaults are Work, Home, Fax, Other, E-Mail, Main, Pager
// and Mobile, and slots 1 to 5 show Work, Home, Fax, E-Mail and Mobile. The
// four custom labels default to "Custom 1" to "Custom 4". A host replaces any
// of them from its store.
//
// The table owns its records (see host/RecordTable.h). UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <vector>

#include "host/RecTableTypes.h"
#include "host/RecordTable.h"
#include "platform/base/CString.h"

class CAddressTable : public CRecordTable<AddressData> {
public:
    CAddressTable();
    ~CAddressTable() override;

    int GetPhoneLabelCount() const { return static_cast<int>(m_phoneLabels.size()); }
    // The text of label nId, or empty outside 0 to count - 1.
    CString GetPhoneLabel(long nId) const;
    // The label id slot nSlot (1 to 5) shows by default, or -1 for another slot.
    long GetDefaultPhoneLabelID(int nSlot) const;
    // Custom label n (1 to 4), or empty for another n.
    CString GetCustomLabel(int n) const;
    // Stores the label as given; returns 0, or nonzero for n outside 1 to 4.
    int SetCustomLabel(int n, const CString& strLabel);

    // Host side. Replaces the phone labels; returns nonzero (nothing changed)
    // for an empty list. A default id past the new list falls back to 0.
    int SetPhoneLabels(const std::vector<CString>& labels);
    // Returns nonzero (nothing changed) for a slot outside 1 to 5 or an id that
    // names no label.
    int SetDefaultPhoneLabelID(int nSlot, long nId);

protected:
    // A new record's phone slots show the slots' default labels.
    void InitEmptyRecord(AddressData& data) const override;
    // Empties every text, keeping its buffer.
    void ClearRecord(AddressData& data) const override;

private:
    std::vector<CString> m_phoneLabels;
    long m_nDefaultPhoneLabelID[RecPhoneCount];
    CString m_strCustomLabels[RecCustomCount];
};

FERRY_END_EXPORTS
