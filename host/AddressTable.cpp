/*
 * Keeps the phone labels, the custom labels and the default phone label of each slot, and uses
 * them to prepare address records. Phone slots and custom numbers count from 1 and are reduced by
 * one for the arrays, while label ids count from 0 and index the label list directly. The setters
 * return 0 on success, or 1 with nothing changed, and they keep every default id inside the list.
 * ClearRecord sets a record's label ids to 0, so InitEmptyRecord has to run after it if the
 * defaults are wanted.
 */
#include "host/AddressTable.h"

namespace {

// The position in this list is the label id, so reordering it would change what the default ids
// below refer to.
const char* const s_rgszPhoneLabels[] = {
    "Work:", "Home:", "Fax:", "Other:", "E-Mail:", "Main:", "Pager:", "Mobile:",
};
// Slots 1 to 5: Work, Home, Fax, E-Mail, Mobile.
const long s_rgnDefaultPhoneLabel[RecPhoneCount] = {0, 1, 2, 4, 7};

bool ValidPhoneSlot(int nSlot) {
    return nSlot >= 1 && nSlot <= RecPhoneCount;
}
bool ValidCustom(int n) {
    return n >= 1 && n <= RecCustomCount;
}

}  // namespace

CAddressTable::CAddressTable() {
    for (const char* psz : s_rgszPhoneLabels) {
        m_phoneLabels.emplace_back(psz);
    }
    for (int i = 0; i < RecPhoneCount; ++i) {
        m_nDefaultPhoneLabelID[i] = s_rgnDefaultPhoneLabel[i];
    }
    for (int n = 1; n <= RecCustomCount; ++n) {
        m_strCustomLabels[n - 1].Format("Custom %d", n);
    }
}

CAddressTable::~CAddressTable() = default;

CString CAddressTable::GetPhoneLabel(long nId) const {
    if (nId < 0 || nId >= GetPhoneLabelCount()) {
        return CString();
    }
    return m_phoneLabels[nId];
}

// A bad slot gives -1, which cannot be mistaken for a label id since those start at 0.
long CAddressTable::GetDefaultPhoneLabelID(int nSlot) const {
    return ValidPhoneSlot(nSlot) ? m_nDefaultPhoneLabelID[nSlot - 1] : -1;
}

CString CAddressTable::GetCustomLabel(int n) const {
    return ValidCustom(n) ? m_strCustomLabels[n - 1] : CString();
}

int CAddressTable::SetCustomLabel(int n, const CString& strLabel) {
    if (!ValidCustom(n)) {
        return 1;
    }
    m_strCustomLabels[n - 1] = strLabel;
    return 0;
}

int CAddressTable::SetPhoneLabels(const std::vector<CString>& labels) {
    // An empty list is refused because even the fallback id 0 would then point at nothing.
    if (labels.empty()) {
        return 1;
    }
    m_phoneLabels = labels;
    // A shorter list can leave defaults past its end, and those fall back to 0. With four labels,
    // the initial defaults 0, 1, 2, 4, 7 become 0, 1, 2, 0, 0.
    for (long& nId : m_nDefaultPhoneLabelID) {
        if (nId >= GetPhoneLabelCount()) {
            nId = 0;
        }
    }
    return 0;
}

int CAddressTable::SetDefaultPhoneLabelID(int nSlot, long nId) {
    if (!ValidPhoneSlot(nSlot) || nId < 0 || nId >= GetPhoneLabelCount()) {
        return 1;
    }
    m_nDefaultPhoneLabelID[nSlot - 1] = nId;
    return 0;
}

// Only the label ids are written; texts already in the record stay as they are.
void CAddressTable::InitEmptyRecord(AddressData& data) const {
    for (int i = 0; i < RecPhoneCount; ++i) {
        data.m_nPhoneLabelID[i] = m_nDefaultPhoneLabelID[i];
    }
}

void CAddressTable::ClearRecord(AddressData& data) const {
    // Every member of AddressData: one added there must be cleared here too.
    static_assert(sizeof(AddressData) == sizeof(BaseData) + 22 * sizeof(CString) +
                                             sizeof(data.m_nPhoneLabelID) + sizeof(int) + 4,
                  "AddressData changed: clear its new members here");
    auto Clear = [](CString& str) {
        if (!str.IsEmpty()) {
            str.GetBufferSetLength(0);
        }
    };
    CString* texts[] = {&data.m_strNameOnly,    &data.m_strNameYomi, &data.m_strFirstOnly,
                        &data.m_strFirstYomi,   &data.m_strTitle,    &data.m_strCompanyOnly,
                        &data.m_strCompanyYomi, &data.m_strAddress,  &data.m_strCity,
                        &data.m_strState,       &data.m_strZipCode,  &data.m_strCountry,
                        &data.m_strNote};
    for (CString* pText : texts) {
        Clear(*pText);
    }
    for (CString& str : data.m_strPhone) {
        Clear(str);
    }
    for (CString& str : data.m_strCustom) {
        Clear(str);
    }
    // Assigning through the base reference resets the BaseData part alone and leaves the members
    // that AddressData adds to the lines around it.
    static_cast<BaseData&>(data) = BaseData();
    for (long& nId : data.m_nPhoneLabelID) {
        nId = 0;
    }
    data.m_nDisplayPhone = 1;
}
