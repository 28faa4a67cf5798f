// CInsertQueue: hands the records an import makes from the UI thread to one
// thread of the store's, which inserts them while the writer makes the next
// ones. Records travel in batches, each record's values packed into the
// batch's bytes (app/store/StorePackedRecord.h) and unpacked on the store's
// thread into one record of its own, whose buffers serve every record. At
// most kMaxQueued batches wait: when the store falls behind, Push waits, so
// memory stays flat whatever the import's size.
//
// The records are inserted in the order they were pushed, one batch at a
// time, by the function given to the constructor, on the queue's thread
// alone; while the thread runs, nothing else may use what that function
// uses (the connection) except between WaitUntilIdle and the next Push.
// The function returns false once an insert has failed: the thread then
// drops what follows, and Failed says so.
//
// The queue owns its thread and the batches; the function must outlive it.
// Push, Finish and WaitUntilIdle are for one thread, the UI thread.
#pragma once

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
    // Inserts one record; returns false when it could not (the thread then
    // stops inserting).
    using InsertFunction = std::function<bool(const TData&)>;

    // A batch ends at kBatchRecords records or kBatchBytes bytes, whichever
    // comes first (a memo may be long).
    static constexpr size_t kBatchRecords = 256;
    static constexpr size_t kBatchBytes = 256 * 1024;
    static constexpr size_t kMaxQueued = 4;

    explicit CInsertQueue(InsertFunction insert) : m_insert(std::move(insert)) {}
    // Drops what has not been inserted yet and ends the thread.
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

    // Inserts everything pushed so far and ends the thread. Returns true
    // when every insert succeeded.
    bool Finish() {
        Stop(true);
        return !m_bFailed;
    }

    // Waits until the thread has inserted every batch handed to it (not the
    // one still being filled), so that the caller may use the connection
    // until its next Push.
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
    struct Batch {
        std::string bytes;  // the records, packed one after the other
        size_t nCount = 0;
    };

    std::unique_ptr<Batch> TakeFreeBatch() {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_free.empty() && m_nBatches < kMaxQueued + 2) {
            ++m_nBatches;
            auto pBatch = std::make_unique<Batch>();
            pBatch->bytes.reserve(kBatchBytes + 4096);
            return pBatch;
        }
        // Every batch is queued or being inserted: the store is behind.
        m_room.wait(lock, [this] { return !m_free.empty(); });
        std::unique_ptr<Batch> pBatch = std::move(m_free.back());
        m_free.pop_back();
        return pBatch;
    }

    // Hands the batch being filled to the thread, starting it the first time.
    void Submit() {
        if (m_pFilling == nullptr || m_pFilling->nCount == 0) {
            return;
        }
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { Run(); });
        }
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
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queued.clear();
            m_bFailed = true;  // nothing more is inserted
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bStopping = true;
        }
        m_work.notify_one();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    // The store's thread.
    void Run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_work.wait(lock, [this] { return !m_queued.empty() || m_bStopping; });
            if (m_queued.empty()) {
                return;  // stopping, and everything handed on is done
            }
            std::unique_ptr<Batch> pBatch = std::move(m_queued.front());
            m_queued.pop_front();
            m_bBusy = true;
            const bool bFailed = m_bFailed;
            lock.unlock();
            bool bOk = !bFailed;
            const char* p = pBatch->bytes.data();
            for (size_t i = 0; bOk && i < pBatch->nCount; ++i) {
                p = UnpackRecord(p, m_record);
                bOk = m_insert(m_record);
            }
            pBatch->bytes.clear();  // keeps its capacity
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

    InsertFunction m_insert;
    std::unique_ptr<Batch> m_pFilling;  // UI thread's
    TData m_record;                     // the store's thread's
    size_t m_nBatches = 0;              // made so far
    std::thread m_thread;
    // What both threads share, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_work;  // a batch was queued, or the queue stops
    std::condition_variable m_room;  // a batch is free again
    std::condition_variable m_idle;  // the queue ran empty
    std::deque<std::unique_ptr<Batch>> m_queued;
    std::vector<std::unique_ptr<Batch>> m_free;
    bool m_bBusy = false;
    bool m_bStopping = false;
    bool m_bFailed = false;
};

}  // namespace store_detail
