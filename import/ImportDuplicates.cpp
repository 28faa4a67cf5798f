#include "import/ImportDuplicates.h"

#include <algorithm>
#include <cstring>

#include "host/RecTable.h"
#include "import/DuplicateKeys.h"
#include "import/RecordKinds.h"

namespace {

constexpr int kNoteLength = FieldNamed<AddressKind>("Note").maxLength;
constexpr int kNoteField = FieldNamed<AddressKind>("Note").position;
constexpr int kFirstPhone = FirstFieldOf<AddressKind>(FieldPhone);

// The text of a phone label without its colon and what follows it.
CString LabelName(const CAddressTable& table, long nLabel) {
    CString strLabel = table.GetPhoneLabel(nLabel);
    const int nColon = strLabel.Find(':');
    return nColon >= 0 ? strLabel.Left(nColon) : strLabel;
}

// Whether target already holds the phone number or e-mail address strText
// in one of its slots.
bool HoldsContact(const AddressData& target, const CString& strText) {
    const bool bEmail = strText.Find('@') >= 0;
    const std::string email = bEmail ? NormaliseEmail(strText) : std::string();
    const std::string digits = bEmail ? std::string() : PhoneDigits(strText);
    for (const CString& strSlot : target.m_strPhone) {
        if (strSlot.IsEmpty()) {
            continue;
        }
        if (bEmail) {
            if (strSlot.Find('@') >= 0 && NormaliseEmail(strSlot) == email) {
                return true;
            }
        } else if (!digits.empty()) {
            if (strSlot.Find('@') < 0 && SamePhone(PhoneDigits(strSlot), digits)) {
                return true;
            }
        } else if (FoldName(strSlot) == FoldName(strText)) {
            return true;  // neither a number nor an address: the same text
        }
    }
    return false;
}

// Appends a name for the report: "Last, First", or the company when there
// is no name.
void AppendPersonName(std::string& out, const AddressData& data) {
    const size_t nStart = out.size();
    out.append(data.m_strNameOnly.GetString(), data.m_strNameOnly.GetLength());
    if (!data.m_strFirstOnly.IsEmpty()) {
        if (out.size() > nStart) {
            out += ", ";
        }
        out.append(data.m_strFirstOnly.GetString(), data.m_strFirstOnly.GetLength());
    }
    if (out.size() == nStart) {
        out.append(data.m_strCompanyOnly.GetString(), data.m_strCompanyOnly.GetLength());
    }
}

}  // namespace

bool MergeAddressData(AddressData& target, AddressData& incoming, const CAddressTable& table,
                      std::vector<CMergeChange>& changes, void (*pfnBeforeChange)(void* pContext),
                      void* pContext) {
    bool bChanging = false;
    auto Change = [&] {
        if (!bChanging && pfnBeforeChange != nullptr) {
            pfnBeforeChange(pContext);
        }
        bChanging = true;
    };
    for (const AddressKind::Field& field : AddressKind::kFields) {
        if (field.kind != FieldText && field.kind != FieldCustom) {
            continue;  // phones and the note below; the flags stay the target's
        }
        CString* pTarget = AddressKind::Text(target, field);
        CString* pIncoming = AddressKind::Text(incoming, field);
        if (pTarget->IsEmpty() && !pIncoming->IsEmpty()) {
            Change();
            *pTarget = std::move(*pIncoming);
            changes.push_back({field.position});
        }
    }

    bool bNoteChanged = false;
    if (target.m_strNote.IsEmpty() && !incoming.m_strNote.IsEmpty()) {
        Change();
        target.m_strNote = std::move(incoming.m_strNote);
        bNoteChanged = true;
    }
    for (int k = 0; k < RecPhoneCount; ++k) {
        CString& strPhone = incoming.m_strPhone[k];
        if (strPhone.IsEmpty() || HoldsContact(target, strPhone)) {
            continue;
        }
        const long nLabel = incoming.m_nPhoneLabelID[k];
        int nFree = target.m_strPhone[k].IsEmpty() ? k : -1;
        for (int j = 0; nFree < 0 && j < RecPhoneCount; ++j) {
            if (target.m_strPhone[j].IsEmpty()) {
                nFree = j;
            }
        }
        if (nFree >= 0) {
            Change();
            target.m_strPhone[nFree] = std::move(strPhone);
            target.m_nPhoneLabelID[nFree] = nLabel;
            changes.push_back({kFirstPhone + nFree, nLabel});
            continue;
        }
        CString strLine = table.GetPhoneLabel(nLabel);
        if (!strLine.IsEmpty()) {
            strLine += " ";
        }
        strLine += strPhone;
        const int nBreak = target.m_strNote.IsEmpty() ? 0 : 2;
        if (target.m_strNote.GetLength() + nBreak + strLine.GetLength() > kNoteLength) {
            continue;  // the note is full; the number is not written over anything
        }
        Change();
        if (nBreak != 0) {
            target.m_strNote += "\r\n";
        }
        target.m_strNote += strLine;
        bNoteChanged = true;
    }
    if (bNoteChanged) {
        changes.push_back({kNoteField});
    }

    if (!bChanging) {
        return false;
    }
    const int nDisplay = target.m_nDisplayPhone;
    if (nDisplay < 1 || nDisplay > RecPhoneCount || target.m_strPhone[nDisplay - 1].IsEmpty()) {
        for (int k = 0; k < RecPhoneCount; ++k) {
            if (!target.m_strPhone[k].IsEmpty()) {
                target.m_nDisplayPhone = k + 1;
                break;
            }
        }
    }
    return true;
}

void CImportDuplicates::Remember(int nIndex, const AddressData& data) {
    const int nSlot = KnownSlot(nIndex);
    if (nSlot < 0) {
        return;
    }
    if (m_known.size() <= static_cast<size_t>(nSlot)) {
        m_known.resize(nSlot + 1);
    }
    PackPersonKeys(m_keys, m_strPacked);
    const size_t nKeys = m_strPacked.size();
    AppendPersonName(m_strPacked, data);
    char* pch = KnownRoom(m_strPacked.size());
    std::memcpy(pch, m_strPacked.data(), m_strPacked.size());
    // A merged record kept again leaves its old bytes behind: merges are few.
    CKnownRecord& known = m_known[nSlot];
    known.pchKeys = pch;
    known.nKeys = static_cast<uint32_t>(nKeys);
    known.nName = static_cast<uint32_t>(m_strPacked.size() - nKeys);
    known.nId = data.m_nId;
}

void CImportDuplicates::EndIncoming() {
    m_index = CDuplicateIndex();
    m_storedIndex = CDuplicateIndex();
    m_known = std::deque<CKnownRecord>();
    m_knownBytes = std::vector<std::unique_ptr<char[]>>();
    m_nKnownBlockUsed = 0;
    m_nKnownBlockSize = 0;
}

char* CImportDuplicates::KnownRoom(size_t nBytes) {
    // Blocks of 64 KiB, doubling to 1 MiB; a record never spans two.
    if (m_knownBytes.empty() || m_nKnownBlockSize - m_nKnownBlockUsed < nBytes) {
        size_t nSize = m_knownBytes.empty() ? size_t{64} << 10
                                            : std::min(m_nKnownBlockSize * 2, size_t{1} << 20);
        nSize = std::max(nSize, nBytes);
        m_knownBytes.push_back(std::make_unique<char[]>(nSize));
        m_nKnownBlockSize = nSize;
        m_nKnownBlockUsed = 0;
    }
    char* pch = m_knownBytes.back().get() + m_nKnownBlockUsed;
    m_nKnownBlockUsed += nBytes;
    return pch;
}

void CImportDuplicates::Begin(CAddressTable* pTable) {
    m_pTable = pTable;
    m_index = CDuplicateIndex();
    m_storedIndex = CDuplicateIndex();
    m_known.clear();
    m_knownBytes.clear();
    m_nKnownBlockUsed = 0;
    m_nKnownBlockSize = 0;
    m_merged.clear();
    m_found.clear();
    m_mergedBefore.clear();
    m_bSaved.clear();
    m_bByKey = false;
    m_nKnownStart = 0;
    m_nStoredRead = 0;
    if (pTable == nullptr) {
        return;
    }
    const int nCount = pTable->GetRecordCount();
    m_nFirstIncoming = nCount;
    m_bByKey = pTable->CanFindStored();
    // With no stored record a lookup can find nothing.
    m_bNoStored = pTable->GetStoredCount() == 0;
    if (m_bByKey) {
        // The stored records are found by key as the incoming ones need
        // them; only those the table holds are taken now.
        m_nKnownStart = pTable->GetHeldStart();
        for (int nIndex = m_nKnownStart; nIndex < nCount; ++nIndex) {
            const AddressData* pData = pTable->GetRecordData(nIndex);
            if (pData == nullptr || pData->m_bDeleted || pData->m_bArchived) {
                continue;
            }
            MakePersonKeys(*pData, m_keys);
            if (!m_keys.IsAnonymous()) {
                Remember(nIndex, *pData);
                m_index.Add(nIndex, m_keys);
            }
        }
        return;
    }
    m_index.Reserve(static_cast<size_t>(nCount) * 2);  // and as many incoming
    // A pass, so that records a store keeps are read as well as held ones.
    CAddressRecord record(pTable, 1);
    CAddressIterator iterator(pTable);
    for (int nFound = iterator.FindFirst(record, 1); nFound == 0;
         nFound = iterator.FindNext(record, 1)) {
        const AddressData* pData = record.GetData();
        if (pData == nullptr || pData->m_bDeleted || pData->m_bArchived) {
            continue;
        }
        MakePersonKeys(*pData, m_keys);
        if (!m_keys.IsAnonymous()) {
            Remember(record.GetRecordIndex(), *pData);
            m_index.Add(record.GetRecordIndex(), m_keys);
        }
    }
}

AddressData* CImportDuplicates::FindStoredByKey() {
    if (m_bNoStored) {
        return nullptr;
    }
    uint32_t hashes[kMaxDuplicateHashes];
    const int nHashes = DuplicateHashes(m_keys, hashes);
    if (nHashes == 0) {
        return nullptr;
    }
    AddressData* pFound = nullptr;
    // The candidates come in the order of a pass, so the first that is the
    // same person is the one a pass would have found: the lookup reads no
    // record after it.
    bool bSame = false;
    long nSameId = 0;
    const auto IsTheSamePerson = [&](const AddressData& candidate) {
        if (!bSame && !candidate.m_bDeleted && !candidate.m_bArchived) {
            MakePersonKeys(candidate, m_candidate);
            bSame = SamePerson(m_candidate, m_keys);
            nSameId = candidate.m_nId;
        }
        return bSame;
    };
    if (m_pTable->FindStored(hashes, nHashes, m_candidates, IsTheSamePerson) == 0) {
        m_nStoredRead += static_cast<long long>(m_candidates.size());
        for (AddressData* pCandidate : m_candidates) {
            if (bSame && pCandidate->m_nId == nSameId) {
                pFound = pCandidate;
                break;
            }
        }
    }
    // A record a merge gave a phone or an address is the same person as
    // those who share it, which its stored keys do not know yet.
    m_storedIndex.Find(m_keys, [&](int nMerged) {
        AddressData* pMerged = m_merged[nMerged];
        if (pFound == nullptr || pMerged->m_nId < pFound->m_nId) {
            MakePersonKeys(*pMerged, m_candidate);
            if (SamePerson(m_candidate, m_keys)) {
                pFound = pMerged;
            }
        }
        return false;  // every one is looked at: the lowest id wins
    });
    return pFound;
}

int CImportDuplicates::CreatePastLimit(CAddressRecord& record) {
    if (m_pTable == nullptr || record.GetTable() != m_pTable || m_nPolicy == DupAdd ||
        !m_pTable->IsFull()) {
        return 1;
    }
    const int nMaxRecords = m_pTable->GetMaxRecords();
    m_pTable->SetMaxRecords(-1);
    const int nResult = m_pTable->CreateRecord(record);
    m_pTable->SetMaxRecords(nMaxRecords);
    m_bPastLimit = nResult == 0;
    return nResult;
}

DupOutcome CImportDuplicates::Resolve(CAddressRecord& record, int nIncoming) {
    const bool bPastLimit = m_bPastLimit;
    m_bPastLimit = false;
    const AddressData* pIncoming = record.GetData();
    if (m_pTable == nullptr || pIncoming == nullptr || record.GetTable() != m_pTable) {
        return DupNew;
    }
    const int nIndex = record.GetRecordIndex();
    MakePersonKeys(*pIncoming, m_keys);
    // Every stored record comes before every held one in the table.
    AddressData* pStored = m_bByKey ? FindStoredByKey() : nullptr;
    const int nExisting = pStored != nullptr ? -1 : m_index.Find(m_keys, [this](int nCandidate) {
        const int nSlot = KnownSlot(nCandidate);
        if (nSlot < 0 || static_cast<size_t>(nSlot) >= m_known.size()) {
            return false;
        }
        const CKnownRecord& known = m_known[nSlot];
        UnpackPersonKeys(std::string_view(known.pchKeys, known.nKeys), m_candidate);
        return SamePerson(m_candidate, m_keys);
    });
    if (pStored == nullptr && nExisting < 0) {
        if (bPastLimit) {
            m_pTable->DiscardNewestRecord(record);
            return DupTableFull;
        }
        if (!m_keys.IsAnonymous()) {
            Remember(nIndex, *pIncoming);
            m_index.Add(nIndex, m_keys);
        }
        return DupNew;
    }
    CDuplicateFound found;
    found.m_nIncoming = nIncoming;
    if (pStored != nullptr) {
        found.m_nExistingId = pStored->m_nId;
        std::string strName;
        AppendPersonName(strName, *pStored);
        found.m_strExisting = CString(strName.c_str(), static_cast<int>(strName.size()));
    } else {
        const CKnownRecord& existing = m_known[KnownSlot(nExisting)];
        found.m_nExistingId = existing.nId;
        found.m_bInFile = nExisting >= m_nFirstIncoming;
        found.m_strExisting =
            existing.pchKeys == nullptr
                ? CString()
                : CString(existing.pchKeys + existing.nKeys, static_cast<int>(existing.nName));
    }

    // Only the newest record can be taken out again, and only a record the
    // table holds (or holds for it, when found by key) can be merged into
    // (a store's records are held by a table for a merging import);
    // otherwise the record is kept.
    DupPolicy nPolicy = nIndex == m_pTable->GetRecordCount() - 1 ? m_nPolicy : DupAdd;
    if (nPolicy == DupMerge && pStored == nullptr &&
        m_pTable->GetRecordForUpdate(nExisting) == nullptr) {
        nPolicy = DupAdd;
    }
    switch (nPolicy) {
        case DupAdd:
            // Not indexed: later records of this person find the first one,
            // as they do when it was skipped, and a file of one person many
            // times does not pile up entries under one hash.
            found.m_nOutcome = DupAddedAgain;
            break;
        case DupSkip:
            found.m_nOutcome = DupSkipped;
            m_pTable->DiscardNewestRecord(record);
            break;
        case DupMerge: {
            found.m_nOutcome = DupMerged;
            // The record there changes in place, once MergeAddressData has
            // kept its values before (KeepBefore).
            AddressData& incoming = *m_pTable->GetRecordForUpdate(nIndex);  // thrown away below
            if (pStored != nullptr) {
                AddressData* pTarget = m_pTable->HoldStored(*pStored);
                m_nMerging = -1;
                m_pMergingStored = pTarget;
                m_bMergingInFile = false;
                if (MergeAddressData(*pTarget, incoming, *m_pTable, found.m_changes, &KeepBefore,
                                     this)) {
                    MakePersonKeys(*pTarget, m_keys);
                    m_storedIndex.Add(static_cast<int>(m_merged.size()), m_keys);
                    m_merged.push_back(pTarget);
                } else {
                    // Nothing new: the stored record serves as it is.
                    m_pTable->ReleaseUnchangedStored(pTarget->m_nId);
                }
                m_pMergingStored = nullptr;
            } else {
                m_nMerging = nExisting;
                m_bMergingInFile = found.m_bInFile;
                AddressData& target = *m_pTable->GetRecordForUpdate(nExisting);
                if (MergeAddressData(target, incoming, *m_pTable, found.m_changes, &KeepBefore,
                                     this)) {
                    MakePersonKeys(target, m_keys);
                    Remember(nExisting, target);
                    m_index.Add(nExisting, m_keys);
                }
            }
            m_pTable->DiscardNewestRecord(record);
            break;
        }
    }
    m_found.push_back(std::move(found));
    return m_found.back().m_nOutcome;
}

void CImportDuplicates::KeepBefore(void* pContext) {
    auto* pThis = static_cast<CImportDuplicates*>(pContext);
    if (AddressData* pHeld = pThis->m_pMergingStored) {
        // Its first merge keeps its values before; the mark tells.
        if (!pHeld->m_bChanged) {
            pThis->m_mergedBefore.push_back({-1, *pHeld});
            pThis->m_pTable->MarkStoredChanged(*pHeld);
        }
        return;
    }
    const int nIndex = pThis->m_nMerging;
    pThis->m_pTable->MarkRecordChanged(nIndex);
    // A record this import added has no values before it to go back to, and
    // one merged into before keeps those of its first merge.
    if (pThis->m_bMergingInFile) {
        return;
    }
    std::vector<bool>& saved = pThis->m_bSaved;
    if (saved.size() <= static_cast<size_t>(nIndex)) {
        saved.resize(nIndex + 1, false);
    }
    if (!saved[nIndex]) {
        saved[nIndex] = true;
        pThis->m_mergedBefore.push_back({nIndex, *pThis->m_pTable->GetRecordData(nIndex)});
    }
}

std::vector<CString> CImportDuplicates::DescribeChanges(const CDuplicateFound& found) const {
    std::vector<CString> texts;
    for (const CMergeChange& change : found.m_changes) {
        if (change.m_nField < 0 ||
            change.m_nField >= static_cast<int>(AddressKind::kFields.size())) {
            continue;
        }
        const AddressKind::Field& field = AddressKind::kFields[change.m_nField];
        CString strText = field.heading;
        if (field.kind == FieldPhone && m_pTable != nullptr) {
            strText += " (";
            strText += LabelName(*m_pTable, change.m_nLabel);
            strText += ")";
        }
        texts.push_back(strText);
    }
    return texts;
}

int CImportDuplicates::GetCount(DupOutcome nOutcome) const {
    return static_cast<int>(std::count_if(
        m_found.begin(), m_found.end(),
        [nOutcome](const CDuplicateFound& found) { return found.m_nOutcome == nOutcome; }));
}
