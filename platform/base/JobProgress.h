// IJobProgress: how far a long job has come, told to whoever shows it.
//
// Every job reports through this one interface: the import's reading of its
// file and writing of its records (delimited or vCard), the export's walk
// over the table, the store's saving and loading. A job reports nDone of
// nTotal units of its phase (nTotal 0 or less when it is not known yet); a
// new phase begins with its first report, and OnPhaseEnd says a phase is
// over. The listeners are the import's progress window, the command's
// terminal bar and the tests. The job borrows the listener, which must
// outlive the job. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

enum JobPhase {
    JobReading = 1,    // bytes of the import file read
    JobImporting = 2,  // loaded records written into the table
    JobExporting = 3,  // records of the table walked for the export file
    JobSaving = 4,     // records saved into the database
    JobLoading = 5,    // records of a table read from the database
};

class IJobProgress {
public:
    virtual ~IJobProgress() = default;
    // nDone of nTotal units of nPhase are done.
    virtual void OnProgress(JobPhase nPhase, long long nDone, long long nTotal) = 0;
    // nPhase is over: nothing more of it will be reported.
    virtual void OnPhaseEnd(JobPhase /*nPhase*/) {}
    // A message is about to be written where the progress shows (a notice
    // on the terminal): whatever is drawn there makes room for it.
    virtual void OnMessage() {}
};

FERRY_END_EXPORTS
