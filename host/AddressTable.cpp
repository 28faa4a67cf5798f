#include "host/AddressTable.h"

namespace {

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
    if (labels.empty()) {
        return 1;
    }
    m_phoneLabels = labels;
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

void CAddressTable::InitEmptyRecord(AddressData& data) const {
    for (int i = 0; i < RecPhoneCount; ++i) {
        data.m_nPhoneLabelID[i] = m_nDefaultPhoneLabelID[i];
    }
}
