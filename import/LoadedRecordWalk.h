// CLoadedRecordWalk: the walk over the record store that both import writers
// make: one record object on the table for the whole walk, the loaded
// records from the first on, the progress after each (the records done, told
// to the progress window's number and through it to the context's
// listener), and message 4010 when the table became full, which the outcome
// then records.
//
// The walk borrows the engine, the table, the context and the outcome, which
// must outlive it; it moves the engine's record cursor. UI thread only.
#pragma once

#include "import/GetImportFields.h"
#include "import/ImportText.h"
#include "import/ProgressNumber.h"
#include "platform/base/CStringArray.h"
#include "platform/ui/MessageBox.h"

template <class TRecord>
class CLoadedRecordWalk {
public:
    // Starts at the first loaded record; with a null table there is none.
    // nAhead: what the window's number adds to the records done.
    template <class TTable>
    CLoadedRecordWalk(CGetImportFields& engine, TTable* pTable, const CImportWriteContext& context,
                      int nAhead, CImportOutcome& outcome)
        : m_engine(engine),
          m_record(pTable, 1),
          m_number(context.pProgressWindow, context.nProgressId, nAhead, context.pProgress),
          m_outcome(outcome),
          m_pbCancel(context.pbCancel),
          m_bGiveBack(context.bGiveBackWritten) {
        if (pTable != nullptr) {
            engine.FindFirstRecord(m_pLoaded);
        }
    }
    CLoadedRecordWalk(const CLoadedRecordWalk&) = delete;
    CLoadedRecordWalk& operator=(const CLoadedRecordWalk&) = delete;

    TRecord& Record() { return m_record; }
    // The loaded record at hand, or null when the walk is over.
    CStringArray* Loaded() const { return m_pLoaded; }

    // Steps to the next loaded record and tells the listeners that nDone
    // records are done. A stop the person asked for (while the listeners
    // were told) ends the walk.
    void Next(int nDone) {
        m_engine.FindNextRecord(m_pLoaded);
        if (m_bGiveBack && m_pLoaded != nullptr) {
            m_engine.m_records.ReleaseBefore(m_engine.m_nRecordCursor);
        }
        m_number.OnProgress(JobImporting, nDone, m_engine.GetRecordCount());
        if (m_pbCancel != nullptr && *m_pbCancel) {
            m_outcome.m_bCancelled = true;
            m_pLoaded = nullptr;
        }
    }

    // Tells the user, once per walk, that records were left out because the
    // table is full, and records it in the outcome.
    void ReportFull() {
        m_outcome.m_bTableFull = true;
        AfxMessageBox(kIdsTableFull, MB_OK);
    }

private:
    static constexpr UINT kIdsTableFull = 4010;

    CGetImportFields& m_engine;
    TRecord m_record;
    CProgressNumber m_number;
    CImportOutcome& m_outcome;
    const bool* m_pbCancel;
    bool m_bGiveBack;
    CStringArray* m_pLoaded = nullptr;
};
