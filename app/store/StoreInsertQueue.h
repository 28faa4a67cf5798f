// CInsertQueue: hands the records an import makes from the UI thread to one
// thread of the store's, which inserts them while the writer makes the next
// ones. Records travel in batches, each record's values packed into the
// batch's bytes (app/store/StorePackedRecord.h). Between the two, a few
// worker threads unpack each batch into a record of their own and prepare
// it (the store's values made ahead: app/store/StorePreparedRecord.h), so
// that the store's thread only binds and steps. Batches are inserted in the
// order they were pushed, whichever worker prepared them. At most
// kMaxBatches batches exist: when the store falls behind, Push waits, so
// memory stays flat whatever the import's size.
//
// The records are inserted by the function given to the constructor, on the
// queue's store thread alone; while the threads run, nothing else may use
// what that function uses (the connection) except between WaitUntilIdle and
// the next Push. The prepare functions run on the workers, each its own,
// and must not share what they change with any other thread. The insert
// function returns false once an insert has failed: the threads then drop
// what follows, and Failed says so.
//
// The queue owns its threads and the batches; the functions must outlive
// it. Push, Finish and WaitUntilIdle are for one thread, the UI thread.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/store/StorePackedRecord.h"

namespace store_detail {

template <class TData>
class CInsertQueue {
public:
    // Appends what the insert function reads of one record to prepared.
    using PrepareFunction = std::function<void(const TData& data, std::string& prepared)>;
    // Makes one worker's prepare function (on the UI thread).
    using MakePrepare = std::function<PrepareFunction()>;
    // Inserts the nCount records prepared one after the other at p, whose
    // bytes are reused once it returns. Returns false when one could not be
    // inserted (the thread then stops inserting).
    using InsertFunction = std::function<bool(const char* p, size_t nCount)>;

    // A batch ends at kBatchRecords records or kBatchBytes bytes, whichever
    // comes first (a memo may be long).
    static constexpr size_t kBatchRecords = 256;
    static constexpr size_t kBatchBytes = 256 * 1024;
    // Two workers keep ahead of the store's thread (measured: one was as
    // busy as the store's thread, a third gained nothing).
    static constexpr int kWorkers = 2;
    // One filling, one per worker, one inserting, and a few waiting.
    static constexpr size_t kMaxBatches = kWorkers + 6;

    CInsertQueue(MakePrepare makePrepare, InsertFunction insert)
        : m_makePrepare(std::move(makePrepare)), m_insert(std::move(insert)) {}
    // Drops what has not been inserted yet and ends the threads.
    ~CInsertQueue() { Stop(false); }
    CInsertQueue(const CInsertQueue&) = delete;
    CInsertQueue& operator=(const CInsertQueue&) = delete;

    // Takes a copy of data's values for insertion.
    void Push(const TData& data) {
        if (m_pFilling == nullptr) {
            m_pFilling = TakeFreeBatch();
        }
        PackRecord(data, m_pFilling->bytes);
        if (++m_pFilling->nCount == kBatchRecords || m_pFilling->bytes.size() >= kBatchBytes) {
            Submit();
        }
    }

    // Inserts everything pushed so far and ends the threads. Returns true
    // when every insert succeeded.
    bool Finish() {
        Stop(true);
        return !m_bFailed;
    }

    // Waits until the store's thread has inserted every batch handed on
    // (not the one still being filled), so that the caller may use the
    // connection until its next Push.
    void WaitUntilIdle() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return m_queued.empty() && !m_bBusy; });
    }

    // Whether an insert failed so far.
    bool Failed() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bFailed;
    }

private:
    enum BatchState { Packed, Preparing, Prepared };

    struct Batch {
        std::string bytes;     // the records, packed one after the other
        std::string prepared;  // the same, prepared
        size_t nCount = 0;
        BatchState nState = Packed;
    };

    std::unique_ptr<Batch> TakeFreeBatch() {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_free.empty() && m_nBatches < kMaxBatches) {
            ++m_nBatches;
            auto pBatch = std::make_unique<Batch>();
            pBatch->bytes.reserve(kBatchBytes + 4096);
            return pBatch;
        }
        // Every batch is queued or being worked on: the store is behind.
        m_room.wait(lock, [this] { return !m_free.empty(); });
        std::unique_ptr<Batch> pBatch = std::move(m_free.back());
        m_free.pop_back();
        return pBatch;
    }

    // Hands the batch being filled on, starting the threads the first time.
    void Submit() {
        if (m_pFilling == nullptr || m_pFilling->nCount == 0) {
            return;
        }
        if (!m_store.joinable()) {
            for (int i = 0; i < kWorkers; ++i) {
                m_workers.emplace_back([this, prepare = m_makePrepare()] { Work(prepare); });
            }
            m_store = std::thread([this] { Run(); });
        }
        m_pFilling->nState = Packed;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queued.push_back(std::move(m_pFilling));
        }
        m_work.notify_one();
    }

    // bInsert: what was pushed is inserted first; else it is dropped.
    void Stop(bool bInsert) {
        if (bInsert) {
            Submit();
        } else {
            // The threads skip what is queued; a worker may be preparing one
            // of those batches, so they stay until the threads are done.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bFailed = true;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bStopping = true;
        }
        m_work.notify_all();
        m_ready.notify_all();
        for (std::thread& worker : m_workers) {
            worker.join();
        }
        m_workers.clear();
        if (m_store.joinable()) {
            m_store.join();
        }
    }

    // A worker thread: prepares the first batch that waits for it.
    void Work(const PrepareFunction& prepare) {
        TData record;  // this worker's, its buffers reused for every record
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            Batch* pBatch = nullptr;
            m_work.wait(lock, [&] {
                const auto it = std::find_if(m_queued.begin(), m_queued.end(),
                                             [](const auto& p) { return p->nState == Packed; });
                pBatch = it != m_queued.end() ? it->get() : nullptr;
                return pBatch != nullptr || m_bStopping;
            });
            if (pBatch == nullptr) {
                return;  // stopping, and nothing is left to prepare
            }
            pBatch->nState = Preparing;
            const bool bSkip = m_bFailed;
            lock.unlock();
            if (!bSkip) {
                const char* p = pBatch->bytes.data();
                for (size_t i = 0; i < pBatch->nCount; ++i) {
                    p = UnpackRecord(p, record);
                    prepare(record, pBatch->prepared);
                }
            }
            lock.lock();
            pBatch->nState = Prepared;
            m_ready.notify_one();
        }
    }

    // The store's thread: inserts the batches in their order.
    void Run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_ready.wait(lock, [this] {
                return m_queued.empty() ? m_bStopping : m_queued.front()->nState == Prepared;
            });
            if (m_queued.empty()) {
                return;  // stopping, and everything handed on is done
            }
            std::unique_ptr<Batch> pBatch = std::move(m_queued.front());
            m_queued.pop_front();
            m_bBusy = true;
            const bool bFailed = m_bFailed;
            lock.unlock();
            const bool bOk = !bFailed && m_insert(pBatch->prepared.data(), pBatch->nCount);
            pBatch->bytes.clear();  // keeps its capacity
            pBatch->prepared.clear();
            pBatch->nCount = 0;
            lock.lock();
            m_bFailed = m_bFailed || !bOk;
            m_bBusy = false;
            m_free.push_back(std::move(pBatch));
            m_room.notify_one();
            if (m_queued.empty()) {
                m_idle.notify_all();
            }
        }
    }

    MakePrepare m_makePrepare;
    InsertFunction m_insert;
    std::unique_ptr<Batch> m_pFilling;  // UI thread's
    size_t m_nBatches = 0;              // made so far
    std::vector<std::thread> m_workers;
    std::thread m_store;
    // What the threads share, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_work;   // a batch was queued, or the queue stops
    std::condition_variable m_ready;  // a batch was prepared, or the queue stops
    std::condition_variable m_room;   // a batch is free again
    std::condition_variable m_idle;   // the queue ran empty
    // In the order pushed: those waiting for a worker, being prepared, and
    // prepared; a batch being inserted has left it.
    std::deque<std::unique_ptr<Batch>> m_queued;
    std::vector<std::unique_ptr<Batch>> m_free;
    bool m_bBusy = false;
    bool m_bStopping = false;
    bool m_bFailed = false;
};

}  // namespace store_detail
