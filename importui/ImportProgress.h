// CImportProgress: the import's progress window (template 4017), shown while
// the Specify Import Fields dialog's OK writes the records.
//
// It listens to the write's progress as the next listener after the running
// number (import/ProgressNumber.h, which puts "41,200 of 100,000" into its
// control 4033): a few times a second it paints itself at once, while the
// job runs, and takes the input that is waiting, so that its Cancel button
// and its close box answer during the job. Cancel asks the write to stop
// (GetCancelFlag, for CImportWriteContext::pbCancel); the window stays until
// the write returns. Every report goes on to the next listener.
//
// The owner (the import dialog, disabled meanwhile by its caller) and the
// next listener are borrowed and must outlive the window; the object owns
// its window and destroys it with itself. UI thread only.
#pragma once

#include <chrono>

#include "platform/base/JobProgress.h"
#include "platform/ui/CDialog.h"

class CImportProgress : public CDialog, public IJobProgress {
public:
    CImportProgress() = default;
    ~CImportProgress() override;
    CImportProgress(const CImportProgress&) = delete;
    CImportProgress& operator=(const CImportProgress&) = delete;

    // Builds the window owned by pOwner, centres, shows and paints it.
    // Returns FALSE when it cannot be built; the import then runs without one.
    BOOL Open(CWnd* pOwner, IJobProgress* pNext);

    // True once the person pressed Cancel or the close box.
    const bool* GetCancelFlag() const { return &m_bCancelled; }

    void OnProgress(JobPhase nPhase, long long nDone, long long nTotal) override;
    void OnPhaseEnd(JobPhase nPhase) override;
    void OnMessage() override;

protected:
    // Enter does nothing; Escape, Cancel and the close box ask the write to stop.
    void OnOK() override {}
    void OnCancel() override;

private:
    IJobProgress* m_pNext = nullptr;
    bool m_bCancelled = false;
    std::chrono::steady_clock::time_point m_nextPaint;
};
