/*
 * Chooses, one record at a time, the column that feeds each phone slot and address field, and
 * words those choices for the preview. PlanRecordColumns reduces the plan's phone sources to those
 * with a value, has PlacePhoneSlots spread them over the slots, and turns the result back into
 * columns and label ids before it picks an address. DescribeUnplacedColumn sees the plan but no
 * record, so its texts name the possible places.
 */
#include "import/RecordColumns.h"

#include "import/ColumnNames.h"

void PlacePhoneSlots(const std::vector<int>& kinds, int rgnSlot[5]) {
    static const int s_rgnSlotKind[5] = {PhoneWork, PhoneHome, PhoneFax, PhoneEMail, PhoneMobile};
    const int nSources = static_cast<int>(kinds.size());
    std::vector<bool> placed(kinds.size(), false);
    for (int s = 0; s < 5; ++s) {
        rgnSlot[s] = -1;
    }
    // The first phone of each kind that has a slot of its own, and the
    // first e-mail address, take that slot.
    for (int i = 0; i < nSources; ++i) {
        for (int s = 0; s < 5; ++s) {
            // A second source of a kind finds the slot taken and waits for the passes below. For
            // Work, Work, E-Mail, source 0 takes slot 0 and source 2 slot 3; source 1 later gets
            // slot 1, the first one free.
            if (rgnSlot[s] < 0 && s_rgnSlotKind[s] == kinds[i]) {
                rgnSlot[s] = i;
                placed[i] = true;
                break;
            }
        }
    }
    // Then the other phones, then the further e-mail addresses, in the free
    // slots in file order; what finds no slot is left for the note.
    for (int nPass = 0; nPass < 2; ++nPass) {
        for (int i = 0; i < nSources; ++i) {
            // Pass 0 steps over the e-mail addresses and pass 1 over everything else.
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
        // Covers both a column of -1 and a record with fewer columns than the plan expects.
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
        // Empty sources are dropped before placing, so the indices in rgnSlot count the entries of
        // kinds and columns, not those of plan.phones. The two vectors must grow together.
        if (!HasValue(phone.nColumn)) {
            continue;
        }
        int nKind = phone.nKind;
        if (HasValue(phone.nTypeColumn)) {
            const int nTyped = PhoneKindOfTypeValue(loaded.GetAt(phone.nTypeColumn), bUtf8);
            // A negative result means the label gave no kind, and the column's own kind stands.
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
            // All five columns come from the same address, even those empty in this record, so a
            // street is not joined to another address's city. If no address has a value, the
            // fields stay at -1.
            for (int k = 0; k < 5; ++k) {
                rgnColumn[5 + k] = address[k];
            }
            break;
        }
    }
}

const char* DescribeUnplacedColumn(const CNameArrangement& plan, int nColumn) {
    for (const CPhoneSource& phone : plan.phones) {
        if (phone.nTypeColumn == nColumn && plan.bActive) {
            return "the label of the phone beside it";
        }
    }
    for (const CNoteSource& source : plan.notes) {
        if (source.nTypeColumn == nColumn && plan.bKeepRest) {
            return "the kind of the value beside it, when that goes into the note";
        }
    }
    // Phones and addresses are looked up before the notes, so a column listed in both gets the
    // text that puts the note second.
    for (const CPhoneSource& phone : plan.phones) {
        if (phone.nColumn == nColumn && plan.bActive) {
            return plan.bKeepRest ? "a free phone slot, record by record, else the note"
                                  : "a free phone slot, record by record";
        }
    }
    for (const std::array<int, 5>& address : plan.addresses) {
        for (int c : address) {
            if (c == nColumn && plan.bActive) {
                return plan.bKeepRest ? "the address of a record without the first one, else "
                                        "the note"
                                      : "the address of a record without the first one";
            }
        }
    }
    if (!plan.bKeepRest) {
        return "";
    }
    for (const CNoteSource& source : plan.notes) {
        if (source.nColumn == nColumn) {
            if (source.bWhole) {
                return "the note, where the record's fields do not hold its words";
            }
            return source.bKnown ? "the note (a known column no field takes)"
                                 : "the note (a column name this import does not know)";
        }
    }
    return "";
}
