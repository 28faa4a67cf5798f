// CThreadedPass: one pass over the address records in name order, read on
// several connections at once and handed out in order on the caller's
// thread. A pass in name order visits the table's rows in an order unlike
// their storage, a seek per record, so one connection spends most of an
// export or a listing in SQLite; several of them, each on its own thread,
// keep the caller (the writer of the file or the terminal) busy instead.
//
// The order is cut into chunks of kChunkRows rows; reader w of n reads the
// chunks w, w + n, w + 2n, ..., each one from the place after its previous
// chunk, skipping the others' rows through the name index. A reader packs
// its rows' values into the chunk's bytes; the caller unpacks them (Next
// gives a CPackedRow, which answers as a statement's current row does), so
// no string is shared between threads, and what the unpacking calls
// (FromStoredText, with its buffer) runs on the caller's thread only. A reader keeps at most kAhead
// chunks waiting, so memory stays flat whatever the table's size.
//
// Every connection is opened, and its read transaction begun, by Start on
// the caller's thread; whether they all see the same snapshot as the caller's
// own connection is the caller's to make sure (CStore checks that no commit
// came between). The pass owns its connections and threads; its destructor
// stops the readers and closes them. Next is for the caller's thread only.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/CString.h"

namespace store_detail {

// A row of a chunk, unpacked: the columns of the select, each either an
// integer (a column the record reads as a number) or a text's stored type
// and bytes.
class CPackedRow {
public:
    int ColumnType(int nIndex) const { return m_columns[nIndex].nType; }
    long long ColumnInt(int nIndex) const { return m_columns[nIndex].nValue; }
    const void* ColumnBlob(int nIndex) const { return m_columns[nIndex].p; }
    int ColumnBytes(int nIndex) const { return m_columns[nIndex].n; }

private:
    friend class CThreadedPass;
    struct CColumn {
        int nType = SQLITE_NULL;
        long long nValue = 0;
        const void* p = nullptr;
        int n = 0;
    };
    std::vector<CColumn> m_columns;
};

class CThreadedPass {
public:
    static constexpr int kChunkRows = 1024;
    static constexpr size_t kAhead = 2;

    // The pass over pszTable's rows by (name_key, id) selecting strColumns
    // (a column list), whose columns numbered by textColumns are texts (true)
    // or numbers (false). Opens nReaders connections to strOpen with
    // nOpenFlags (read-only ones) and begins their read transactions. Returns
    // the pass with its readers running, or null when any connection or
    // statement cannot be had (the caller then reads on its own connection).
    static std::unique_ptr<CThreadedPass> Start(const CString& strOpen, int nOpenFlags,
                                                const char* pszTable, const CString& strColumns,
                                                const std::vector<bool>& textColumns, int nReaders);
    ~CThreadedPass();
    CThreadedPass(const CThreadedPass&) = delete;
    CThreadedPass& operator=(const CThreadedPass&) = delete;

    // Points pRow at the next row of the pass (valid until the next call).
    // Returns 0; 1 at the end of the pass; 2 when a reader's step failed
    // (the rows before the failure were given), which FailureCode and
    // FailureMessage then describe.
    int Next(const CPackedRow*& pRow);
    // SQLite's extended code and message of the failed step.
    int FailureCode() const { return m_pCurrent != nullptr ? m_pCurrent->nFailure : 0; }
    const std::string& FailureMessage() const { return m_strFailure; }

private:
    struct CChunk {
        std::string bytes;
        int nRows = 0;
        int nFailure = 0;        // SQLite's code of a failed step, which ends the pass
        std::string strFailure;  // and its message
    };
    struct CReader {
        sqlite3* pDb = nullptr;
        sqlite3_stmt* pFirst = nullptr;      // its first chunk, by offset
        sqlite3_stmt* pAfter = nullptr;      // a chunk after a keyed row
        sqlite3_stmt* pAfterNull = nullptr;  // a chunk after a row without a key
        std::thread thread;
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<std::unique_ptr<CChunk>> ready;   // read, in order, not yet taken
        std::vector<std::unique_ptr<CChunk>> spare;  // taken and given back
        bool bFinished = false;                      // its last chunk is in ready
    };

    CThreadedPass(const std::vector<bool>& textColumns, int nReaders);
    void Read(int nReader);
    // Reads one chunk with select into chunk; returns false at the pass's end
    // (a short chunk or a failure). The last row's key and id go to
    // pKey (a copy, owned) and nId.
    bool ReadChunk(sqlite3_stmt* pSelect, CChunk& chunk, sqlite3_value*& pKey, long long& nId);
    void PackRow(sqlite3_stmt* pSelect, std::string& bytes) const;
    void UnpackRow();
    void Stop();

    std::vector<bool> m_textColumns;
    std::vector<std::unique_ptr<CReader>> m_readers;
    std::atomic<bool> m_bStopping{false};
    // The caller's place: the chunk it reads and where in it.
    int m_nChunk = 0;  // the chunk's number in the order
    std::unique_ptr<CChunk> m_pCurrent;
    size_t m_nAt = 0;
    int m_nRowsLeft = 0;
    bool m_bEnded = false;
    std::string m_strFailure;
    CPackedRow m_row;
};

}  // namespace store_detail
