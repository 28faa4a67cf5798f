#include "import/RecordColumns.h"

#include "import/ColumnNames.h"

void PlacePhoneSlots(const std::vector<int>& kinds, int rgnSlot[5]) {
    static const int s_rgnSlotKind[5] = {PhoneWork, PhoneHome, PhoneFax, PhoneEMail, PhoneMobile};
    const int nSources = static_cast<int>(kinds.size()) < 5 ? static_cast<int>(kinds.size()) : 5;
    bool placed[5] = {};
    for (int s = 0; s < 5; ++s) {
        rgnSlot[s] = -1;
    }
    for (int i = 0; i < nSources; ++i) {
        int nSameKind = 0;
        for (int k = 0; k < nSources; ++k) {
            nSameKind += kinds[k] == kinds[i] ? 1 : 0;
        }
        // Two of a kind keep their file order in the free slots instead.
        for (int s = 0; s < 5 && nSameKind == 1; ++s) {
            if (rgnSlot[s] < 0 && s_rgnSlotKind[s] == kinds[i]) {
                rgnSlot[s] = i;
                placed[i] = true;
                break;
            }
        }
    }
    // The first slot is the one a list shows: a phone number where there is one.
    for (int nPass = 0; nPass < 2; ++nPass) {
        for (int i = 0; i < nSources; ++i) {
            if (placed[i] || (kinds[i] == PhoneEMail) != (nPass == 1)) {
                continue;
            }
            for (int s = 0; s < 5 && !placed[i]; ++s) {
                if (rgnSlot[s] < 0) {
                    rgnSlot[s] = i;
                    placed[i] = true;
                }
            }
        }
    }
}

void PlanRecordColumns(const CNameArrangement& plan, const CStringArray& loaded, bool bUtf8,
                       int rgnColumn[kPlannedFields], int rgnKind[5], CPlanScratch& scratch) {
    auto HasValue = [&](int nColumn) {
        return nColumn >= 0 && nColumn < loaded.GetSize() && !loaded.GetAt(nColumn).IsEmpty();
    };
    for (int i = 0; i < kPlannedFields; ++i) {
        rgnColumn[i] = -1;
    }
    std::vector<int>& kinds = scratch.kinds;
    std::vector<int>& columns = scratch.columns;
    kinds.clear();
    columns.clear();
    for (const CPhoneSource& phone : plan.phones) {
        if (!HasValue(phone.nColumn)) {
            continue;
        }
        int nKind = phone.nKind;
        if (HasValue(phone.nTypeColumn)) {
            const int nTyped = PhoneKindOfTypeValue(loaded.GetAt(phone.nTypeColumn), bUtf8);
            nKind = nTyped >= 0 ? nTyped : nKind;
        }
        kinds.push_back(nKind);
        columns.push_back(phone.nColumn);
    }
    int rgnSlot[5];
    PlacePhoneSlots(kinds, rgnSlot);
    for (int s = 0; s < 5; ++s) {
        rgnKind[s] = rgnSlot[s] >= 0 ? kinds[rgnSlot[s]] : -1;
        rgnColumn[s] = rgnSlot[s] >= 0 ? columns[rgnSlot[s]] : -1;
    }
    for (const std::array<int, 5>& address : plan.addresses) {
        bool bAny = false;
        for (int nColumn : address) {
            bAny = bAny || HasValue(nColumn);
        }
        if (bAny) {
            for (int k = 0; k < 5; ++k) {
                rgnColumn[5 + k] = address[k];
            }
            break;
        }
    }
}
