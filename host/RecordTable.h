// CRecordTable: the part of a table that keeps its records, shared by the
// address and the memo table: the records in insertion order, the host's
// AddStored and SetSource, the read-only views, and the new empty record
// that CreateRecord asks for. TData is the kind's plain record (AddressData,
// MemoData).
//
// The table owns the records it holds (see host/BaseTable.h); with a source,
// the stored ones stay in the source and the table holds only the one a pass
// is at, and those held for a change (HoldStored), which are not numbered:
// they are reached by pointer, and the host saves those with the changed
// mark over their stored rows. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "host/BaseTable.h"
#include "host/RecTableTypes.h"
#include "host/RecordSource.h"

class CAddressRecord;
class CMemoRecord;
class CAddressIterator;

template <class TData>
class CRecordTable : public CBaseTable {
public:
    int GetRecordCount() const override {
        return GetHeldStart() + static_cast<int>(m_records.size());
    }
    int GetHeldStart() const override { return GetStoredCount() + m_nSunk; }

    // Host side: the table's stored records are the nCount records of
    // pSource, which must outlive the table's use of it; the ids the table
    // gives out start above nLastId. Call it on an empty table.
    void SetSource(IRecordSource<TData>* pSource, int nCount, long nLastId) {
        if (m_bPassOpen && m_pSource != nullptr) {
            m_pSource->EndPass();
        }
        m_bPassOpen = false;
        m_nCurrentStored = -1;
        m_pSource = pSource;
        SetStored(pSource != nullptr ? nCount : 0, nLastId);
    }

    // Whether FindStored can find stored records by their lookup keys now
    // (the source keeps them; see host/RecordSource.h).
    bool CanFindStored() const { return m_pSource != nullptr && m_pSource->CanFindByKeys(); }
    // Replaces found with the stored records that carry one of the nKeys
    // keys, in the order of a pass by insertion; for a record held for a
    // change, the held one. The pointers stay valid until the next call,
    // those to held records as long as the table. For a caller that found
    // CanFindStored true before its lookups. With enough, the lookup stops
    // after the first record (as the table holds it) that enough says true
    // of, which is then the last one found. Returns 0; nonzero, with found
    // empty, when the table has no source or the lookup failed
    // (HasReadFailed then says so).
    int FindStored(const uint32_t* pKeys, int nKeys, std::vector<TData*>& found,
                   const std::function<bool(const TData&)>& enough = {}) {
        found.clear();
        // Whether the keys serve is asked once, by CanFindStored, before a
        // run of lookups: asking the source costs a look at the store.
        if (m_pSource == nullptr) {
            return 1;
        }
        std::function<bool(const TData&)> enoughHeld;
        if (enough) {
            enoughHeld = [&](const TData& read) {
                const auto it = m_heldStored.find(read.m_nId);
                return enough(it != m_heldStored.end() ? it->second : read);
            };
        }
        if (m_pSource->FindByKeys(pKeys, nKeys, m_found, enough ? &enoughHeld : nullptr) != 0) {
            m_bReadFailed = true;
            return 1;
        }
        for (TData& data : m_found) {
            const auto it = m_heldStored.find(data.m_nId);
            found.push_back(it != m_heldStored.end() ? &it->second : &data);
        }
        return 0;
    }
    // Holds the stored record *pFound (from FindStored) for a change of its
    // fields in place, as GetRecordForUpdate gives a held one: returns the
    // held record, which lives as long as the table (the same one each time
    // for one record). A caller that changes it marks it with MarkStoredChanged.
    TData* HoldStored(const TData& found) {
        const auto [it, bNew] = m_heldStored.try_emplace(found.m_nId);
        if (bNew) {
            it->second = found;
            it->second.m_bAdded = FALSE;
            it->second.m_bChanged = FALSE;
        }
        return &it->second;
    }
    // Lets go of stored record nId if HoldStored holds it without the
    // changed mark (a merge found nothing to give it), so that the table
    // holds only what it is to save; a pointer to it is then gone.
    void ReleaseUnchangedStored(long nId) {
        const auto it = m_heldStored.find(nId);
        if (it != m_heldStored.end() && !it->second.m_bChanged) {
            m_heldStored.erase(it);
        }
    }
    // Gives a record HoldStored returned the changed mark: the host then
    // saves it over its stored row.
    void MarkStoredChanged(TData& held) { MarkChanged(held); }
    // The stored records held for a change, by id.
    const std::map<long, TData>& GetHeldStored() const { return m_heldStored; }

    // Host side: from now on the records CreateRecord makes go to pSink (see
    // host/RecordSource.h) as soon as the next one is made; null stops it.
    void SetSink(IRecordSink<TData>* pSink) { m_pSink = pSink; }

    // Host side: appends a record, copied whole, whatever the capacity; the
    // added mark is cleared and an id of 0 (or one already used) is replaced
    // by a fresh one. Returns the new record's index.
    int AddStored(const TData& data) { return AddStored(TData(data)); }
    // The same, taking the record's texts over instead of copying them.
    int AddStored(TData&& data) {
        const long nWanted = data.m_nId;
        m_records.push_back(std::move(data));
        TData& stored = m_records.back();
        stored.m_nId = TakeId(nWanted);
        stored.m_bAdded = FALSE;
        stored.m_bChanged = FALSE;
        return GetRecordCount() - 1;
    }
    // Record nIndex for a change of its fields in place (not its id, flags
    // or marks), or null when the table does not hold it. A caller that
    // changes it gives it the changed mark with MarkRecordChanged.
    TData* GetRecordForUpdate(int nIndex) { return GetMutableData(nIndex); }
    // Whether the last pass over the stored records stopped before it had
    // read them all (the source failed: a damaged file, a failed read), so
    // that what the pass gave out is not the whole table.
    bool HasReadFailed() const { return m_bReadFailed; }
    // Record nIndex (0 to count - 1) as the table holds it, or null (also
    // for a stored record that a pass is not at).
    const TData* GetRecordData(int nIndex) const {
        return const_cast<CRecordTable*>(this)->GetMutableData(nIndex);
    }

protected:
    CRecordTable() = default;

    // What a new empty record holds beside its id; nothing by default.
    virtual void InitEmptyRecord(TData& /*data*/) const {}

    // Makes data a record with nothing in it, as a new TData; a kind may
    // keep the texts' buffers for the next record.
    virtual void ClearRecord(TData& data) const { data = TData(); }

    int AppendEmptyRecord(long nId) override {
        if (m_pSink != nullptr) {
            // Hand the finished records on, and make the last one the new
            // record: its texts' buffers serve the next record's values.
            while (!m_records.empty() && m_records.front().m_bAdded) {
                m_pSink->Take(m_records.front());
                ++m_nSunk;
                if (m_records.size() == 1) {
                    TData& data = m_records.front();
                    ClearRecord(data);
                    data.m_nId = nId;
                    InitEmptyRecord(data);
                    return GetRecordCount() - 1;
                }
                m_records.pop_front();
            }
        }
        TData data;
        data.m_nId = nId;
        InitEmptyRecord(data);
        m_records.push_back(std::move(data));
        return GetRecordCount() - 1;
    }
    void RemoveLastRecord() override { m_records.pop_back(); }
    BaseData* GetBaseData(int nIndex) override { return GetMutableData(nIndex); }

    TData* GetMutableData(int nIndex) {
        const int nHeld = GetHeldStart();
        if (nIndex >= nHeld && nIndex < GetRecordCount()) {
            return &m_records[nIndex - nHeld];
        }
        return nIndex >= 0 && nIndex == m_nCurrentStored ? &m_current : nullptr;
    }

    void RewindStored(bool bByLastName) override {
        m_nCurrentStored = -1;
        m_nPassed = 0;
        m_bPassOpen =
            m_pSource != nullptr && GetStoredCount() > 0 && m_pSource->Rewind(bByLastName) == 0;
        m_bReadFailed = !m_bPassOpen && GetStoredCount() > 0;
    }
    int NextStored() override {
        m_nCurrentStored = -1;
        // No more than were counted: the count is what the table promised.
        if (!m_bPassOpen || m_nPassed >= GetStoredCount()) {
            if (m_bPassOpen) {
                m_pSource->EndPass();  // the source's last step was never taken
            }
            m_bPassOpen = false;
            return -1;
        }
        if (m_pSource->Next(m_current) != 0) {
            m_bPassOpen = false;
            m_bReadFailed = true;  // fewer than were counted
            return -1;
        }
        m_current.m_bAdded = FALSE;
        m_nCurrentStored = m_nPassed++;
        return m_nCurrentStored;
    }

    void ClearHeldStoredMarks() override {
        for (auto& [nId, data] : m_heldStored) {
            data.m_bChanged = FALSE;
        }
    }

    // The records the table holds, after the stored ones in its numbering.
    // A deque: growing it moves no record.
    std::deque<TData> m_records;

private:
    // The record objects and the sorting iterator reach the records directly.
    friend class CAddressRecord;
    friend class CMemoRecord;
    friend class CAddressIterator;

    IRecordSource<TData>* m_pSource = nullptr;
    IRecordSink<TData>* m_pSink = nullptr;
    int m_nSunk = 0;            // records handed to the sink
    TData m_current;            // the stored record a pass is at
    int m_nCurrentStored = -1;  // its index, or -1
    int m_nPassed = 0;          // stored records the pass has handed out
    bool m_bPassOpen = false;
    bool m_bReadFailed = false;
    std::vector<TData> m_found;          // the last FindStored's records, read
    std::map<long, TData> m_heldStored;  // by id: stored records held for a change
};

FERRY_END_EXPORTS
