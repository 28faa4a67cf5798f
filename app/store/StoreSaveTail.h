// CSaveTail: the checkpoint after a large save, run on a thread and a
// connection of its own so that the copy of the log into the database file
// overlaps what the UI thread does meanwhile (the command's report, the
// freeing of its tables). The save is durable before it starts: the commit
// synced the log. A checkpoint that is killed or fails leaves the log whole,
// and the next command to open the file copies it.
//
// One checkpoint at a time: Checkpoint waits for the one before. The owner
// (CStore) calls Wait before it checkpoints or opens a file itself, and its
// end waits, so that a command's end still leaves the file alone holding
// every saved record. The UI thread only.
#pragma once

#include <thread>

#include "platform/base/CString.h"

class CSaveTail {
public:
    CSaveTail() = default;
    CSaveTail(const CSaveTail&) = delete;
    CSaveTail& operator=(const CSaveTail&) = delete;
    ~CSaveTail() { Wait(); }

    // Copies the log of the database strPath into the file and empties it
    // (a TRUNCATE checkpoint), without waiting for a reader or a writer;
    // what cannot be done now is left for the next command.
    void Checkpoint(const CString& strPath);
    // Returns once the checkpoint started last has ended.
    void Wait();

private:
    std::thread m_thread;
};
