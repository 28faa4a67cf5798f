// CLoadedRecordWalk: the walk over the record store that both import writers
// make: one record object on the table for the whole walk, the loaded
// records from the first on, the progress count after each, and message 4010
// when the table became full.
//
// The walk borrows the engine and the table, which must outlive it; it
// moves the engine's record cursor. UI thread only.
#pragma once

#include "import/GetImportFields.h"
#include "import/ImportText.h"
#include "platform/base/CStringArray.h"
#include "platform/ui/MessageBox.h"

template <class TRecord>
class CLoadedRecordWalk {
public:
    // Starts at the first loaded record; with a null table there is none.
    template <class TTable>
    CLoadedRecordWalk(CGetImportFields& engine, TTable* pTable)
        : m_engine(engine), m_record(pTable, 1) {
        if (pTable != nullptr) {
            engine.FindFirstRecord(m_pLoaded);
        }
    }
    CLoadedRecordWalk(const CLoadedRecordWalk&) = delete;
    CLoadedRecordWalk& operator=(const CLoadedRecordWalk&) = delete;

    TRecord& Record() { return m_record; }
    // The loaded record at hand, or null when the walk is over.
    CStringArray* Loaded() const { return m_pLoaded; }

    // Steps to the next loaded record and shows nCount in control
    // nProgressId of pProgress (nothing when it is null).
    void Next(CDialog* pProgress, int nProgressId, int nCount) {
        m_engine.FindNextRecord(m_pLoaded);
        ShowProgress(pProgress, nProgressId, nCount);
    }

    // Tells the user, once per walk, that records were left out because the
    // table is full.
    static void ReportFull() { AfxMessageBox(kIdsTableFull, MB_OK); }

private:
    static constexpr UINT kIdsTableFull = 4010;

    CGetImportFields& m_engine;
    TRecord m_record;
    CStringArray* m_pLoaded = nullptr;
};
